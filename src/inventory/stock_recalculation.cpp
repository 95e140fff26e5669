/*
 * Rebuilds the stored stock figures from the ledger, one group of balance rows per transaction.
 * Each round reads a group under the stock book's lock, replays the ledger rows between the
 * previous group's last pair and its own last pair, and writes what differs. A range excludes its
 * lower bound and includes its upper one; the first has no lower bound and the last no upper one,
 * so pairs without a balance row fall into a range too. The database orders and bounds the ranges,
 * while balances and replayed pairs are matched in memory by folded names.
 */
#include "inventory/stock_recalculation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/text.h"
#include "inventory/stock_replay.h"
#include "platform/db/connection.h"
#include "stock/stock_book.h"

namespace morvantis::inventory {

namespace {

// A pair as the database compares names: ASCII letter case and trailing
// blanks ignored.
std::string fold_pair_name(std::string_view text) {
    // Only blanks at the end go: "AB-1  " becomes "ab-1", but " AB-1" keeps its leading blank.
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return ascii_lower(text.substr(0, end));
}

// The names stay unfolded because they are bound into SQL, where the database's own comparison has
// to place them.
struct RangeBound {
    std::string goods;      // as stored: the bound of the next range
    std::string warehouse;
};

// The separator keeps pairs apart that would otherwise join alike, such as "ab" with "c" and "a"
// with "bc".
std::string folded_pair_key(std::string_view goods, std::string_view warehouse) {
    return fold_pair_name(goods) + '\x1f' + fold_pair_name(warehouse);
}

// The figures are optional so that a stored NULL stays distinct from 0 and is rewritten.
struct RecalculatedRow {
    std::int64_t id;
    RangeBound pair;
    std::optional<Decimal> xysl, xyje, xydj;
};

class BalanceRecalculation {
public:
    BalanceRecalculation(db::Connection& connection, int group) : connection_(connection), group_(group) {
        std::string text = connection.typed_parameter(db::ColumnType::text());
        // The comparison goes by goods first and then by warehouse, as the "order by" clauses do:
        // ("A", "2") lies after ("A", "1") and before ("B", "1"). Changing one order without the
        // other would skip or repeat pairs.
        after_ = "(xh, ck) > (" + text + ", " + text + ")";
        up_to_ = "(xh, ck) <= (" + text + ", " + text + ")";
    }

    RecalculationResult run(const RecalculationProgress& progress) {
        RecalculationResult result;
        std::int64_t total = connection_.scalar("select count(*) from spdamx").integer().value_or(0);
        // Progress is also asked once before the first group, so a false answer here ends the run
        // with nothing written.
        if (progress && !progress(0, total)) {
            result.cancelled = true;
            return result;
        }
        std::optional<RangeBound> lower;
        std::int64_t reported = 0;
        while (true) {
            db::Transaction transaction(connection_);
            stock::lock_stock_book(connection_);
            std::vector<RecalculatedRow> balances = read_balances(lower);
            // A group short of the limit means that no further pair follows. A full one always
            // leads to another round, even if that finds no balance row: with 400 rows of
            // different pairs and groups of 200, the third round still handles the rows without a
            // pair and the ledger pairs after the last bound.
            bool last = static_cast<int>(balances.size()) < group_;
            std::optional<RangeBound> upper;
            if (!last) upper = balances.back().pair;
            if (last) balances_without_pair(balances);
            recalculate(balances, lower, upper, result);
            transaction.commit();
            result.balance_rows += static_cast<std::int64_t>(balances.size());
            if (last) break;
            lower = upper;
            reported = result.balance_rows;
            if (progress && !progress(reported, total)) {
                result.cancelled = true;
                return result;
            }
        }
        // The last group leaves the loop unreported, so it is reported here, and the answer no
        // longer matters. The maximum keeps done from exceeding a total that was counted before
        // the first lock.
        if (progress && result.balance_rows != reported) progress(result.balance_rows, std::max(total, result.balance_rows));
        return result;
    }

private:
    static RecalculatedRow balance_row(const db::Row& row) {
        return {row.at(0).integer().value_or(0), {row.at(2).text(), row.at(1).text()}, row.at(3).decimal(),
                row.at(4).decimal(), row.at(5).decimal()};
    }

    // The next group of balance rows after `lower`, in the order of goods
    // model and warehouse; all rows of the group's last pair, so that a
    // pair stored twice is never split between two groups.
    std::vector<RecalculatedRow> read_balances(const std::optional<RangeBound>& lower) {
        static const std::string columns = "select id, ck, xh, xysl, xyje, xydj from spdamx ";
        db::Params params;
        std::string sql = columns + "where xh is not null and ck is not null";
        if (lower) {
            sql += " and " + after_;
            params = {lower->goods, lower->warehouse};
        }
        sql += " order by xh, ck, id limit " + std::to_string(group_);
        std::vector<RecalculatedRow> rows;
        for (const db::Row& row : connection_.query(sql, params).rows) rows.push_back(balance_row(row));
        // The next range starts strictly after this pair, so duplicates cut off by the limit would
        // be skipped if they were not fetched here. Ids above the last one are enough because id
        // is the final sort key.
        if (static_cast<int>(rows.size()) == group_) {
            const RecalculatedRow& back = rows.back();
            auto more = connection_.query(columns + "where xh=? and ck=? and id>? order by id",
                                          {back.pair.goods, back.pair.warehouse, back.id});
            for (const db::Row& row : more.rows) rows.push_back(balance_row(row));
        }
        return rows;
    }

    // Rows without a goods model or a warehouse have no ledger: with the
    // last group they get 0, 0, 0.
    void balances_without_pair(std::vector<RecalculatedRow>& rows) {
        auto orphans =
            connection_.query("select id, ck, xh, xysl, xyje, xydj from spdamx where xh is null or ck is null");
        for (const db::Row& row : orphans.rows) {
            RecalculatedRow balance = balance_row(row);
            balance.pair = {"\x1f", "\x1f"};  // matches no ledger pair
            rows.push_back(std::move(balance));
        }
    }

    void recalculate(const std::vector<RecalculatedRow>& balances, const std::optional<RangeBound>& lower,
                     const std::optional<RangeBound>& upper, RecalculationResult& result) {
        std::string sql = std::string("select ") + kLedgerColumns +
                          ", xh, ck from sptz where xh is not null and ck is not null";
        db::Params params;
        if (lower) {
            sql += " and " + after_;
            params.insert(params.end(), {lower->goods, lower->warehouse});
        }
        if (upper) {
            sql += " and " + up_to_;
            params.insert(params.end(), {upper->goods, upper->warehouse});
        }
        sql += " order by xh, ck, id";

        // One replay per run of rows of one pair, each row applied as it is
        // read, into one entry refilled row after row. A row spelling its
        // pair as the row before it does is of the same pair, unfolded.
        std::map<std::string, stock::Balance> replayed;
        std::vector<RowRewrite> rewrites;
        PairReplay replay;
        bool pair_has_rows = false;
        LedgerEntry entry;
        std::string current;
        std::string last_goods, last_warehouse;
        bool first = true;
        std::int64_t rows_read = 0;
        // Files the balance under the key still in `current`, so it must run before `current`
        // changes and once more after the last row. Without rows it does nothing, which covers the
        // first pair and an empty range.
        auto finish_pair = [&] {
            if (!pair_has_rows) return;
            replayed[current] = replay.balance();
            replay = PairReplay();
            pair_has_rows = false;
        };
        connection_.query_typed(sql, params, [&](const db::TypedRow& row) {
            // Positions 10 and 11 are xh and ck, which the statement appends after the ten columns
            // of kLedgerColumns.
            const std::string_view goods = row.text(10), warehouse = row.text(11);
            if (first || goods != last_goods || warehouse != last_warehouse) {
                std::string key = folded_pair_key(goods, warehouse);
                // A mere change of spelling, such as "ab-1" to "AB-1", folds to the same key, and
                // the running replay goes on.
                if (key != current) {
                    finish_pair();
                    current = std::move(key);
                }
                last_goods.assign(goods);
                last_warehouse.assign(warehouse);
                first = false;
            }
            read_ledger_entry(row, entry);
            replay_row(replay, entry, &rewrites);
            pair_has_rows = true;
            ++rows_read;
        });
        finish_pair();
        result.ledger_rows += rows_read;
        result.ledger_rows_changed += write_running_balances(connection_, rewrites);

        std::vector<stock::RecalculatedBalance> updates;
        for (const RecalculatedRow& balance : balances) {
            stock::Balance figures;
            // Balance rows that store the same pair twice both find the one replayed entry and get
            // the same figures.
            if (auto it = replayed.find(folded_pair_key(balance.pair.goods, balance.pair.warehouse)); it != replayed.end())
                figures = it->second;
            // A missing figure counts as different, so NULL is replaced even where the replay
            // gives 0. Quantity and amount are compared at 2 places and the unit cost at 6.
            bool same = balance.xysl && balance.xysl->rounded(2) == figures.xysl && balance.xyje &&
                        balance.xyje->rounded(2) == figures.xyje && balance.xydj &&
                        balance.xydj->rounded(6) == figures.xydj;
            if (!same) updates.push_back({balance.id, figures.xysl, figures.xyje, figures.xydj});
        }
        result.balance_rows_changed += stock::write_recalculated_balances(connection_, updates);
    }

    db::Connection& connection_;
    int group_;
    std::string after_;
    std::string up_to_;
};

}  // namespace

RecalculationResult recalculate_stock_balances(db::Connection& connection, const RecalculationProgress& progress,
                                               int balance_rows_per_group) {
    // The group size is at least 1, because a limit of 0 would return no rows and still count as a
    // full group whose last row is taken.
    return BalanceRecalculation(connection, std::max(1, balance_rows_per_group)).run(progress);
}

}  // namespace morvantis::inventory
