#include "finance/rebates/rebate_totals.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/decimal.h"
#include "common/text.h"
#include "metadata/table_rebuild.h"
#include "platform/db/connection.h"

namespace morvantis::finance::rebates {

namespace {

// A partner name as the lookups compare it: the totals row's name trimmed
// against the stored name, letter case and trailing blanks ignored, so a
// stored name with leading blanks is not matched.
std::string stored_name(const db::Value& name) { return ascii_lower(trim_right(name.text())); }
std::string looked_up_name(const db::Value& name) { return ascii_lower(trim(name.text())); }

using SumsByName = std::unordered_map<std::string, Decimal>;

// The sums of `je` per partner name over the rows of `table` whose `column`
// holds `value`: one grouped query. Null sums are left out.
SumsByName sums_by_name(db::Connection& c, const RebateKind& kind, const char* table, const char* where_column,
                        const char* value) {
    SumsByName sums;
    const std::string name = kind.partner_name;
    for (const db::Row& row : c.query("select " + name + ",sum(je) from " + table + " where " + where_column +
                                          "=? group by " + name,
                                      {value})
                                  .rows) {
        if (row[0].is_null()) continue;
        if (auto sum = row[1].decimal()) {
            auto [it, added] = sums.emplace(stored_name(row[0]), *sum);
            if (!added) it->second += *sum;
        }
    }
    return sums;
}

// The opening rebate of each partner name: the `yffl` of its first opening
// row (by `ID`), null when that row has none.
std::unordered_map<std::string, std::optional<Decimal>> opening_rebates(db::Connection& c, const RebateKind& kind) {
    std::unordered_map<std::string, std::optional<Decimal>> first;
    for (const db::Row& row :
         c.query("select " + std::string(kind.partner_name) + ",yffl from " + kind.opening_table + " order by ID").rows)
        if (!row[0].is_null()) first.emplace(stored_name(row[0]), row[1].decimal());
    return first;
}

}  // namespace

void total_rebates(db::Connection& connection, const RebateKind& kind) {
    // The totals' own table: an archive computes it too.
    db::WorkTableWrites totals_table(connection);
    db::Transaction transaction(connection);
    metadata::create_table_from_gridoption(connection, kind.totals_table);

    const std::string name = kind.partner_name;
    const auto results = connection.query("select " + name + ",sum(" + kind.amount_column + "),sum(je) from " +
                                          kind.result_table + " group by " + name + " order by " + name);
    const auto opening = opening_rebates(connection, kind);
    const SumsByName rewards = sums_by_name(connection, kind, kind.line_table, "jhxs", kind.reward_form);
    const SumsByName offsets = sums_by_name(connection, kind, kind.offset_table, "jsfs", kRebateOffset);

    std::vector<db::Row> rows;
    rows.reserve(results.rows.size());
    for (const db::Row& r : results.rows) {
        const std::string key = looked_up_name(r[0]);
        Decimal opening_rebate = Decimal::from_units(0, 2);
        if (auto it = opening.find(key); it != opening.end() && it->second) opening_rebate = *it->second;
        Decimal settled = Decimal::from_units(0, 2);
        if (auto it = rewards.find(key); it != rewards.end()) settled += it->second;
        if (auto it = offsets.find(key); it != offsets.end()) settled += it->second;
        // An empty rebate leaves the rebate still owed empty.
        const auto earned = r[2].decimal();
        db::Value owed = earned ? db::Value((opening_rebate + *earned - settled).rounded(2)) : db::Value();
        rows.push_back({r[0], opening_rebate, r[1], r[2], settled, std::move(owed), ""});
    }
    connection.insert_rows(kind.totals_table, {name, "qcfl", kind.amount_column, "je", "jsje", "yfje", "bz"},
                           std::move(rows));
    transaction.commit();
}

}  // namespace morvantis::finance::rebates
