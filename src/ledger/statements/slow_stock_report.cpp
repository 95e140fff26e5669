/*
 * Rebuilds `jyb` from the rows of `spdamx` that belong to one warehouse. One query gives those
 * rows in `id` order, a second the stock of their models over every warehouse, and the two are
 * joined in memory through a folded model key. Each output row is a stock row with its share and a
 * blank remark added at the end.
 */
#include "ledger/statements/slow_stock_report.h"

#include <map>
#include <optional>

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::ledger::statements {

namespace {

constexpr const char* kSlowStockWarehouse = "积压仓";
constexpr int kSlowStockShareScale = 2;

// The model's key as the database compares models: letter case and
// trailing blanks aside.
std::string slow_stock_model_key(const db::Value& model) { return ascii_lower(trim_right(model.text())); }

// The stock of each model held in the slow-moving warehouse, summed over all
// warehouses: one grouped read.
std::map<std::string, Decimal> slow_stock_model_totals(db::Connection& connection) {
    // The inner select picks the models with a row in this warehouse; the outer one has no `ck`
    // condition, so its sums take in the other warehouses too.
    auto result = connection.query(
        "select xh, sum(xysl) from spdamx where xh in (select xh from spdamx where ck = ?) group by xh",
        {kSlowStockWarehouse});
    std::map<std::string, Decimal> totals;
    // Added, not assigned: two groups the server returns apart may fold to the same key here.
    for (auto& row : result.rows) totals[slow_stock_model_key(row[0])] += row[1].decimal_or_zero();
    return totals;
}

}  // namespace

RefreshOutcome refresh_slow_stock(db::Connection& connection, const ProgressReport&) {
    auto stock = connection.query("select pp, xh, sh, jb, gg, dw, xysl, xydj, xyje from spdamx where ck = ? order by id",
                                  {kSlowStockWarehouse});
    auto totals = slow_stock_model_totals(connection);
    std::vector<db::Row> rows;
    rows.reserve(stock.rows.size());
    for (auto& line : stock.rows) {
        Decimal share;
        auto total = totals.find(slow_stock_model_key(line[1]));
        // With 5 of the model's 20 in this row the share is 0.25, a fraction and not a percentage.
        if (total != totals.end() && !total->second.is_zero())
            share = line[6].decimal_or_zero().divided(total->second, kSlowStockShareScale).value_or(Decimal());
        // The nine selected columns, then the share and the remark, must keep the order of the
        // column list given to insert_rows().
        db::Row row(line.begin(), line.end());
        row.push_back(share.rounded(kSlowStockShareScale));
        row.push_back(" ");
        rows.push_back(std::move(row));
    }

    // The report's own table: an archive shows it too.
    db::WorkTableWrites result_table(connection);
    db::Transaction transaction(connection);
    connection.execute("delete from jyb");
    // With no stock rows the delete is still committed, so the table ends up empty.
    if (!rows.empty())
        connection.insert_rows("jyb", {"pp", "xh", "sh", "jb", "gg", "dw", "sl", "dj", "je", "bzhong", "clyj"},
                               std::move(rows));
    transaction.commit();

    RefreshOutcome outcome;
    outcome.done_message = "数据重建完成。";
    return outcome;
}

}  // namespace morvantis::ledger::statements
