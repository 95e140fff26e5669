#pragma once
// The base-data list windows as data: one row per window with its caption,
// title, table, order, print right and template. One list-window class
// (BaseDataListWindow) shows any of them; a later list of the same pattern
// only adds a row here, or builds a BaseDataList of its own and hands it to
// the class.
#include <string>
#include <string_view>
#include <vector>

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::basedata {

struct BaseDataList {
    std::string window;         // the window's name in the catalogue ("frmckda")
    std::string caption;        // the window caption
    std::string title;          // the title text after the company name
    std::string table;          // the table handed over, spelled as the add window compares it
    std::string order;          // appended to the select, empty for none
    std::string print_right;    // empty: printing checks no right
    std::string print_template; // as the print code names it ("ckda.xls")
    std::string right;          // the right its menu entry checks, empty for none
    bool read_only = false;     // the expense limits: print and close only
    bool system_start = false;  // the opening stock: system start and un-start
    bool footer_at_load = true; // the summaries show no footer until a deletion
    bool adds_per_goods_item = false;  // the price list: an add stores one row per matching goods item
    std::string fixed_select;   // a read-only list's own select
    std::string footer_text;    // printed under the rows
};

// The fourteen lists, in menu order with the summaries and expense limits last.
const std::vector<BaseDataList>& basedata_lists();
// nullptr for a name that is no base-data list.
const BaseDataList* find_basedata_list(std::string_view window);

// The list's record source: the table's select of its shown fields under
// their captions, directly followed by the order clause; the fixed select of
// a read-only list. Throws FormsError when the table's rows are unusable.
std::string list_record_source(session::LoginContext& context, const BaseDataList& list);

// The title label: the trimmed company name followed by the title text.
std::string list_title(const std::string& company_name, const std::string& title);

}  // namespace morvantis::basedata
