#pragma once
// The internal family's constants of each of its kinds: what the damage,
// assembly, split and transfer documents do differently in the one
// business document window, beyond the window facet every kind has.
#include <string_view>

namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::documents {

struct InternalSteps {
    // The header column whose warehouse the goods of the lines come from, and
    // what is said when its field is empty.
    std::string_view warehouse_column;
    std::string_view no_warehouse_message;
    // The header column of a second warehouse the posting moves (the
    // transfer's 调入库): the post refuses with no_warehouse_message while
    // either is empty. Empty: none.
    std::string_view target_warehouse_column{};
    // The save refuses a line whose brand is empty or blank (a null brand passes).
    bool checks_brands = false;
    // The header column whose amount the save spreads over the lines by
    // quantity (each line's price then follows); empty: none. The refusal of
    // an amount that is no number names it spread_amount_name.
    std::string_view spread_amount_column{};
    std::string_view spread_amount_name{};
    // The header column whose lookup button lists the stock of the header's
    // warehouse (the product taken apart); empty: none.
    std::string_view product_column{};
};

// The internal steps of `kind`; nullptr for a kind outside the internal family.
const InternalSteps* internal_steps(const kinds::DocumentKind& kind);

}  // namespace morvantis::documents
