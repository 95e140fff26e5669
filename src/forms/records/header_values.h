#pragma once
// A document header as plain values: what each slot of the window's header
// shows, read before a save and shown again after it, so that the save
// itself works without the window.
#include <string>
#include <vector>

namespace morvantis::rules {
class RuleHost;
}

namespace morvantis::forms {

struct HeaderSlot {
    std::string caption;
    std::string text;
    bool visible = true;
    bool enabled = true;
};

// Slot i is the window's header field i.
using HeaderValues = std::vector<HeaderSlot>;

HeaderValues read_header_values(const rules::RuleHost& form);

// Writes each slot's text into the window's field, in slot order; a text
// that differs from the field's is a change of the field, as typing is.
void show_header_values(rules::RuleHost& form, const HeaderValues& values);

}  // namespace morvantis::forms
