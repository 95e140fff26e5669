#pragma once
// The window facet every document kind carries: which family of document
// windows opens it, and the names the one business document window hands
// on for it (the lines table of the query, the signature line of the
// print). What a family does beyond these lives
// in the family's own folder, keyed by the kind.
#include <string_view>

namespace morvantis::kinds {

// The families of document windows: each adds its own steps to the shared
// window (documents/document_family.h).
enum class WindowFamily {
    Trade,     // purchase order, stock-in, sales order, stock-out
    Internal,  // damage, assembly, split, transfer
    Expense,   // expense claim, other income, the two current-account expenses
};

struct DocumentWindowFacet {
    WindowFamily family = WindowFamily::Trade;
    std::string_view query_table;  // the lines table handed to the query window
    std::string_view signature;    // the signature line handed to the print
};

}  // namespace morvantis::kinds
