/*
 * Translates a ledger kind's name into the movement that a replay applies. The table is built from
 * the stock facets of the document kinds, using the same two functions that derive a pass's and a
 * product's movement, and is then only read.
 */
#include "stock/ledger_movements.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/text.h"
#include "kinds/document_kinds.h"
#include "kinds/stock_facet.h"

namespace morvantis::stock {

namespace {

// Looked up by the kind as read, uncopied; hashed rather than ordered, since
// a replay looks up every ledger row's kind.
struct KindHash {
    using is_transparent = void;
    // Hashes a view as std::string would be hashed; together with std::equal_to<> this lets find
    // take a view without building a string.
    std::size_t operator()(std::string_view kind) const { return std::hash<std::string_view>()(kind); }
};
using LedgerKinds = std::unordered_map<std::string, MovementKind, KindHash, std::equal_to<>>;

LedgerKinds make_ledger_kinds() {
    LedgerKinds kinds_by_ledger;
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        if (!kind.stock) continue;
        for (const kinds::StockPass& pass : kind.stock->passes) {
            // emplace keeps the first entry, so a ledger name met again does not change its
            // movement.
            kinds_by_ledger.emplace(std::string(pass.ledger), lines_movement(pass));
            if (!pass.return_ledger.empty())
                kinds_by_ledger.emplace(std::string(pass.return_ledger), lines_movement(pass));
        }
        if (kind.stock->has_product())
            kinds_by_ledger.emplace(std::string(kind.stock->product_ledger), product_movement(*kind.stock));
    }
    kinds_by_ledger.emplace(kCostAdjustmentLedger, MovementKind::CostChange);
    return kinds_by_ledger;
}

}  // namespace

MovementKind lines_movement(const kinds::StockPass& pass) {
    // A receipt's valuation is not looked at; for issues, anything other than AtAmount goes out at
    // cost.
    if (pass.direction == kinds::Direction::Receipt) return MovementKind::Receipt;
    return pass.valuation == kinds::Valuation::AtAmount ? MovementKind::IssueAtAmount : MovementKind::IssueAtCost;
}

MovementKind product_movement(const kinds::StockPosting& stock) {
    // Needs at least one pass, since front() on an empty list is undefined.
    return stock.passes.front().direction == kinds::Direction::Issue ? MovementKind::Receipt
                                                                     : MovementKind::ProductIssue;
}

std::optional<MovementKind> ledger_movement(std::string_view ledger_kind) {
    // Built on the first call and kept for the life of the program; the language makes this
    // initialisation thread-safe.
    static const auto kinds_by_ledger = make_ledger_kinds();
    // Without a copy: a replay asks once for every ledger row.
    auto it = kinds_by_ledger.find(trimmed_view(ledger_kind));
    if (it == kinds_by_ledger.end()) return std::nullopt;
    return it->second;
}

}  // namespace morvantis::stock
