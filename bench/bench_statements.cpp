// The statements over a chart of 10 000 accounts, on each engine:
//   balance_sheet/<engine>   ledger::statements::refresh_balance_sheet of the
//                            template's sheet: every formula evaluated from
//                            one read of the chart, the value cells written
//                            in one transaction
//   detail_ledger/<engine>   ledger::statements::refresh_detail_ledger: four
//                            formulas per account, 10 000 rows and the
//                            totals row rewritten in one transaction
//   sum/<engine>             the one query that sums x1 to x6 over the chart
// The chart is the template's with sub-accounts under every level-1 account
// up to 10 000 accounts, each with whole balances. The detail ledger's
// closing total must equal the chart's x1 - x2 + x3 - x4 from the sum.
// The closing ratios: balance_sheet / sum and detail_ledger / sum for each
// engine. The server is MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI;
// without one its runs are left out.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "book_builder.h"
#include "ledger/statements/account_statements.h"
#include "ledger/statements/balance_statements.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr int kRepetitions = 5;
constexpr int kAccounts = 10000;

const char* const kSumQuery =
    "select sum(x1), sum(x2), sum(x3), sum(x4), sum(x5), sum(x6), count(*) from km_code1";

// Sub-accounts (level 2, six-digit codes) under the template's level-1
// accounts in turn, until the chart holds kAccounts accounts.
void write_chart(db::Connection& c) {
    db::Transaction transaction(c);
    auto existing = c.query("select ccode, cclass, yefx from km_code1 where igrade = 1 order by ccode").rows;
    auto total = c.scalar("select count(*) from km_code1").integer().value_or(0);
    // Every account gets balances, the template's too.
    c.execute("update km_code1 set x1 = 100, x2 = 20, x3 = 30, x4 = 10, x5 = 5, x6 = 2, x7 = 0");
    std::vector<db::Row> rows;
    for (int n = 0; total < kAccounts; ++n) {
        const auto& parent = existing[n % existing.size()];
        const int serial = 100 + n / static_cast<int>(existing.size());  // after the template's own 001, 002...
        const std::string code = parent[0].text() + std::to_string(1000 + serial).substr(1);
        rows.push_back({code, "明细" + std::to_string(n), 2, parent[1], parent[2], 0, Decimal(), Decimal(n % 500),
                        Decimal(n % 37), Decimal(n % 211), Decimal(n % 97), Decimal(n % 53), Decimal(n % 29),
                        Decimal()});
        ++total;
    }
    c.insert_rows("km_code1",
                  {"ccode", "ccode_name", "igrade", "cclass", "yefx", "bmhs", "kmsx", "x1", "x2", "x3", "x4", "x5",
                   "x6", "x7"},
                  std::move(rows));
    transaction.commit();
}

enum class Case { BalanceSheet, DetailLedger, Sum };

const char* case_word(Case c) {
    switch (c) {
    case Case::BalanceSheet: return "balance_sheet";
    case Case::DetailLedger: return "detail_ledger";
    case Case::Sum: return "sum";
    }
    return "";
}

CopiedBook* chart_of(BookEngine engine, std::string& why) {
    return made_once<CopiedBook>(
        engine,
        [&] {
            auto book = std::make_unique<CopiedBook>(engine, "statements", write_chart);
            book->make_copy();
            return book;
        },
        why);
}

// The chart's x1 - x2 + x3 - x4 and its size, from the one query.
std::pair<Decimal, std::int64_t> chart_closing(db::Connection& c) {
    auto row = c.query(kSumQuery).rows.front();
    Decimal closing = row[0].decimal_or_zero() - row[1].decimal_or_zero() + row[2].decimal_or_zero() -
                      row[3].decimal_or_zero();
    return {closing, row[6].integer().value_or(0)};
}

void run_case(benchmark::State& state, BookEngine engine, Case what) {
    std::string why;
    CopiedBook* book = chart_of(engine, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    try {
        auto connection = book->connect();
        auto& c = *connection;
        for (auto _ : state) {
            switch (what) {
            case Case::BalanceSheet: ledger::statements::refresh_balance_sheet(c, {}); break;
            case Case::DetailLedger: ledger::statements::refresh_detail_ledger(c, {}); break;
            case Case::Sum: benchmark::DoNotOptimize(c.query(kSumQuery)); break;
            }
        }
        auto [closing, accounts] = chart_closing(c);
        if (accounts != kAccounts) state.SkipWithError(("the chart holds " + std::to_string(accounts)).c_str());
        if (what == Case::DetailLedger) {
            auto totals = ledger::statements::detail_ledger_totals(c);
            if (totals.size() != 4 || totals[3].value != closing)
                state.SkipWithError(("the closing total differs from the chart's: " +
                                     (totals.size() == 4 ? totals[3].value.to_string() : std::string("none")) +
                                     " / " + closing.to_string())
                                        .c_str());
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.SetItemsProcessed(state.iterations() * kAccounts);
}

std::string case_name(Case what, BookEngine engine) {
    return std::string(case_word(what)) + "/" + engine_name(engine);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (Case what : {Case::BalanceSheet, Case::DetailLedger, Case::Sum})
            benchmark::RegisterBenchmark(case_name(what, engine).c_str(), run_case, engine, what)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(kRepetitions)
                ->DisplayAggregatesOnly(true);
        ratios.emplace_back(case_name(Case::BalanceSheet, engine), case_name(Case::Sum, engine));
        ratios.emplace_back(case_name(Case::DetailLedger, engine), case_name(Case::Sum, engine));
    }
    return run_with_ratios(argc, argv, ratios, true);
}
