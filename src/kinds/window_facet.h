#pragma once
// The window facet every document kind carries: which family of document
// windows opens it, and the names the one business document window hands
// on for it (the print templates of its two lists, the signature line of
// the print). What a family does beyond these lives in the family's own
// folder, keyed by the kind.
#include <string_view>

namespace morvantis::kinds {

// The families of document windows: each adds its own steps to the shared
// window (documents/windows/document_family.h).
enum class WindowFamily {
    Trade,     // purchase order, stock-in, sales order, stock-out
    Internal,  // damage, assembly, split, transfer
    Expense,   // expense claim, other income, the two current-account expenses
};

// The end of every query result template's name, after the queried table.
inline constexpr std::string_view kQueryTemplateSuffix = "cxjg.xls";

struct DocumentWindowFacet {
    WindowFamily family = WindowFamily::Trade;
    // The template of the query of its lines ("CCD2cxjg.xls"): the result
    // window names its print after the queried table, so the query opens
    // over the lines table as this template spells it (query_table()).
    std::string_view query_template;
    // The template of the print of the document list ("CCD1djbrow.xls").
    std::string_view list_template;
    std::string_view signature;  // the signature line handed to the print

    // The lines table as the query template spells it ("CCD2").
    constexpr std::string_view query_table() const {
        return query_template.substr(0, query_template.size() - kQueryTemplateSuffix.size());
    }
};

}  // namespace morvantis::kinds
