#pragma once
// The main menu's entry of a name, at any depth, for tests that open a
// window as the operator does: through its entry, with the entry's right.
#include <string>
#include <vector>

#include "shell/menu_table.h"

namespace morvantis::testing {

inline const shell::MenuEntry* find_menu_entry(const std::vector<shell::MenuEntry>& entries, const std::string& name) {
    for (auto& entry : entries) {
        if (entry.name == name) return &entry;
        if (auto* found = find_menu_entry(entry.children, name)) return found;
    }
    return nullptr;
}

inline const shell::MenuEntry* find_menu_entry(const std::string& name) {
    for (auto& menu : shell::main_menus())
        if (auto* found = find_menu_entry(menu.entries, name)) return found;
    return nullptr;
}

}  // namespace morvantis::testing
