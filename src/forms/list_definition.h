#pragma once
// A list window as data (forms/list_window.h shows it), and what its
// window reads and shows from it.
#include <string>

namespace morvantis::session {
struct LoginContext;
}

namespace morvantis::forms {

// A list window as data: its caption, title, table, order, print right and
// template.
struct ListDefinition {
    std::string window;         // the window's name in the catalogue ("frmckda")
    std::string caption;        // the window caption
    std::string title;          // the title text after the company name
    std::string table;          // the table handed over, spelled as the add window compares it
    std::string order;          // appended to the select, empty for none
    std::string print_right;    // empty: printing checks no right
    std::string print_template; // as the print code names it ("ckda.xls")
    std::string right;          // the right its menu entry checks, empty for none
    bool read_only = false;     // the expense limits: print and close only
    bool footer_at_load = true; // the summaries show no footer until a deletion
    bool footer = true;         // an editable list's footer of totals; without it the list takes its room
    std::string fixed_select;   // a read-only list's own select
    std::string footer_text;    // printed under the rows
};

// The list's record source: the table's select of its shown fields under
// their captions, directly followed by the order clause; the fixed select of
// a read-only list. Throws FormsError when the table's rows are unusable.
std::string list_record_source(session::LoginContext& context, const ListDefinition& list);

// The title label: the trimmed company name followed by the title text.
std::string list_title(const std::string& company_name, const std::string& title);

}  // namespace morvantis::forms
