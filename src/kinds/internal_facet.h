#pragma once
// The internal window facet of a document kind: the constants of the
// internal stock document window (documents/internal) in which the damage,
// assembly, split and transfer documents differ beyond their names, and the
// steps that only some of them add to the shared window.
#include <string_view>

namespace morvantis::kinds {

struct InternalWindow {
    std::string_view caller_tag;   // the stock picker's opener tag
    std::string_view query_table;  // the lines table handed to the query window
    std::string_view signature;    // the signature line handed to the print
    // The header field whose warehouse the goods of the lines come from, and
    // what is said when it is empty.
    std::string_view warehouse_caption;
    std::string_view no_warehouse_message;
    // The header field of a second warehouse the posting moves (the
    // transfer's 调入库): the post refuses with no_warehouse_message while
    // either is empty. Empty: none.
    std::string_view target_warehouse_caption{};
    // The save refuses a line whose brand is empty or blank (a null brand passes).
    bool checks_brands = false;
    // The header field whose amount the save spreads over the lines by
    // quantity (each line's price then follows); empty: none.
    std::string_view spread_amount_caption{};
    // The header column whose lookup button lists the stock of the header's
    // warehouse (the product taken apart); empty: none.
    std::string_view product_column{};
};

}  // namespace morvantis::kinds
