#include "finance/rebates/rebate_computation.h"

#include <string>
#include <utility>

#include "finance/rebates/rebate_run_matching.h"
#include "metadata/table_rebuild.h"
#include "platform/db/connection.h"

namespace morvantis::finance::rebates {

namespace {

// The region of a stock-in or stock-out line that the rates are matched against.
constexpr const char* kLineRegion = "dq1";

std::string run_column(const char* name) { return std::string(name); }

// The partner, brand and model columns the daily sums are grouped by, after
// the day and the regions.
std::string daily_grouping(const RebateKind& kind) {
    std::string regions = kLineRegion;
    if (*kind.second_region) regions += "," + run_column(kind.second_region);
    return "rq," + regions + "," + kind.partner_code + "," + kind.partner_name + ",pp,xh";
}

// The kind's lines of one document type summed per day, regions, partner,
// brand and model into the daily sums: one grouped insert.
void insert_daily_sums(db::Connection& c, const RebateKind& kind, const char* document_type) {
    const std::string grouping = daily_grouping(kind);
    std::string sql = "insert into " + run_column(kind.daily_table) + " select 0," + grouping + ",sum(je) from " +
                      kind.line_table + " where djlx=? and jhxs=?";
    db::Params params{document_type, kind.form};
    if (*kind.filter_column) {
        sql += " and " + run_column(kind.filter_column) + "=?";
        params.emplace_back(kind.filter_value);
    }
    c.execute(sql + " group by " + grouping, params);
}

// The rate keys of the rate table, in the order of their columns.
std::vector<RateKey> read_rate_keys(db::Connection& c, const RebateKind& kind) {
    const std::string key = "rq1,rq2,dq," + run_column(kind.partner_code) + "," + kind.partner_name + ",pp,xh";
    std::vector<RateKey> keys;
    for (db::Row& row : c.query("select " + key + " from " + kind.rate_table + " group by " + key + " order by " + key)
                            .rows)
        keys.push_back({std::move(row), Decimal::from_units(0, 2), Decimal(), Decimal()});
    return keys;
}

std::vector<RateBracket> read_brackets(db::Connection& c, const RebateKind& kind) {
    std::vector<RateBracket> brackets;
    const auto rows = c.query("select rq1,rq2,dq," + run_column(kind.partner_code) + ",pp,xh," + kind.lower_bound + "," +
                              kind.upper_bound + ",fdl,ID from " + kind.rate_table)
                          .rows;
    brackets.reserve(rows.size());
    for (const db::Row& r : rows)
        brackets.push_back({r[0], r[1], r[2], r[3], r[4], r[5], r[6].decimal(), r[7].decimal(), r[8].decimal(),
                            r[9].integer().value_or(0)});
    return brackets;
}

// Each daily sum credited to its best rate key, by day and key; the notices
// of those no key takes, in that order. A null amount is passed over.
std::vector<std::string> credit_daily_sums(db::Connection& c, const RebateKind& kind, std::vector<RateKey>& keys) {
    const RateKeyMatcher matcher(keys);
    const std::string columns = "rq," + run_column(kind.daily_region) + "," + kind.partner_code + "," +
                                kind.partner_name + ",pp,xh";
    std::vector<std::string> notices;
    for (db::Row& r : c.query("select " + columns + ",je from " + kind.daily_table + " order by " + columns).rows) {
        DailySum sum{std::move(r[0]), std::move(r[1]), std::move(r[2]), std::move(r[3]),
                     std::move(r[4]), std::move(r[5]), r[6].decimal()};
        auto key = matcher.best_key(sum);
        if (!key) notices.push_back(undefined_rate_notice(sum, kind.partner_label));
        else if (sum.amount) keys[*key].amount = (keys[*key].amount + *sum.amount).rounded(2);
    }
    return notices;
}

void insert_accumulators(db::Connection& c, const RebateKind& kind, std::vector<RateKey>& keys) {
    std::vector<db::Row> rows;
    rows.reserve(keys.size());
    for (RateKey& key : keys) {
        db::Row row{0};
        for (db::Value& v : key.values) row.push_back(std::move(v));
        row.insert(row.end(), {key.amount, key.rate, key.rebate});
        rows.push_back(std::move(row));
    }
    c.insert_rows(kind.accumulator_table,
                  {"flag", "rq1", "rq2", "dq", kind.partner_code, kind.partner_name, "pp", "xh", "je", "fdl", "FLJE"},
                  std::move(rows));
}

// The accumulators collapsed per region, partner name, brand and model; the
// effective rate is the rebate over the amount where the amount is not 0.
void fill_result(db::Connection& c, const RebateKind& kind) {
    const std::string grouping = result_key_columns(kind);
    c.execute("insert into " + run_column(kind.result_table) + " select " + grouping + ",sum(je),0,sum(FLJE),'' from " +
              kind.accumulator_table + " group by " + grouping);
    // "* 1.0": the embedded engine keeps whole amounts as whole numbers,
    // which would divide as integers.
    c.execute("update " + run_column(kind.result_table) + " set fdl=je*1.0/" + kind.amount_column + " where " +
              kind.amount_column + "<>0");
}

}  // namespace

std::string result_key_columns(const RebateKind& kind) { return "dq," + run_column(kind.partner_name) + ",pp,xh"; }

RebateRun compute_rebates(db::Connection& connection, const RebateKind& kind) {
    RebateRun run;
    // The run's own work and result tables: an archive computes them too.
    db::WorkTableWrites run_tables(connection);
    db::Transaction transaction(connection);
    metadata::create_table_from_gridoption(connection, kind.daily_table);
    insert_daily_sums(connection, kind, kind.delivery_type);
    insert_daily_sums(connection, kind, kReturnType);

    std::vector<RateKey> keys = read_rate_keys(connection, kind);
    run.notices = credit_daily_sums(connection, kind, keys);
    apply_brackets(keys, read_brackets(connection, kind));

    metadata::create_table_from_gridoption(connection, kind.accumulator_table);
    insert_accumulators(connection, kind, keys);
    metadata::create_table_from_gridoption(connection, kind.result_table);
    fill_result(connection, kind);
    transaction.commit();
    return run;
}

}  // namespace morvantis::finance::rebates
