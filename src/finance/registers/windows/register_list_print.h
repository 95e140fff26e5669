#pragma once
// The list print of a register: its rows through the list template in mode
// "3", with the footer totals as the text of the total row.
#include <string>

namespace morvantis::forms {
class ListWindow;
}
namespace morvantis::db {
class Connection;
}

namespace morvantis::finance {

// Prints the window's grid under its title through `template_name`, with
// the signature line given (empty: none). False when the print failed (the
// print has shown why).
bool print_register_list(db::Connection& connection, forms::ListWindow& window,
                         const std::string& template_name, const std::string& signature = {});

}  // namespace morvantis::finance
