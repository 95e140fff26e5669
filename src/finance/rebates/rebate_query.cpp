/*
 * Adds up one kind's result rows under the query panel's condition in a single select and turns
 * both sums into display text; a linear search over the kinds leads from a tab caption back to its
 * kind.
 */
#include "finance/rebates/rebate_query.h"

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::finance::rebates {

RebateQuerySums rebate_query_sums(db::Connection& connection, const RebateKind& kind,
                                  const metadata::SqlCondition& where) {
    // The condition text follows the table name directly, so a non-empty one must bring its own
    // `where`.
    const std::string sql = "select sum(" + connection.quote_identifier(kind.amount_column) + "), sum(" +
                            connection.quote_identifier("je") + ") from " +
                            connection.quote_identifier(kind.result_table) + where.text;
    db::ResultSet result = connection.query(sql, where.params);
    RebateQuerySums sums;
    if (!result.rows.empty()) {
        // A sum over no row is null: the box shows 0.
        sums.amount = result.rows.front().at(0).decimal_or_zero();
        sums.rebate = result.rows.front().at(1).decimal_or_zero();
    }
    sums.amount_text = plain_decimal_text(sums.amount);
    sums.rebate_text = plain_decimal_text(sums.rebate);
    return sums;
}

const RebateKind* rebate_kind_of_tab(std::string_view caption) {
    const std::string wanted = trim(caption);
    // The pointer returned is into the constexpr table, so it never dangles.
    for (const RebateKind& kind : kRebateKinds)
        if (wanted == kind.tab_caption) return &kind;
    return nullptr;
}

std::string plain_decimal_text(const Decimal& value) { return value.normalized().to_string(); }

}  // namespace morvantis::finance::rebates
