// The distributor rebate run over 10 000 and 100 000 stock-out lines (a
// year of days, 200 customers of class 经销商, 10 brands, 50 models, 5
// regions; rates for every customer and brand in three brackets, a model
// rate beside each customer's first brand, one brand without rates), on
// each engine:
//   service/<engine>/<n>  finance::rebates::compute_rebates, what the
//                         window's compute button runs: the daily sums by
//                         two grouped inserts, each credited to its best
//                         rate key, the brackets, the accumulators and the
//                         result, one transaction
//   group/<engine>/<n>    the one grouping query of the same lines ("select
//                         rq,dq1,dq2,khbm,khmc,pp,xh,sum(je) ... group by")
//                         through the same connection
// A book is built once per engine and size and copied for each run before
// the clock starts. Both sides must end on the same total (the daily sums'
// and the grouping's). The closing ratios: service / group for each engine
// and size; linear when they stay level from 10 000 to 100 000. The server is
// MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI; without one its runs are
// left out.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book_builder.h"
#include "finance/rebates/rebate_computation.h"
#include "platform/db/sql_script.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr int kRepetitions = 5;
constexpr int kCustomers = 200;
constexpr int kBrands = 10;
const std::string kGroupQuery =
    "select rq,dq1,dq2,khbm,khmc,pp,xh,sum(je) as sumje from CCD2 where djlx='出仓单' and jhxs='正常出库' and "
    "khlb='经销商' group by rq,dq1,dq2,khbm,khmc,pp,xh";

const finance::rebates::RebateKind& kind() {
    return finance::rebates::rebate_kind(finance::rebates::RebateKindId::Distributor);
}

std::string customer(int i) { return "K" + std::to_string(1000 + i); }
std::string brand(int i) { return "P" + std::to_string(i); }

void write_rates(db::Connection& c) {
    if (!c.has_table("jxsfll"))
        db::run_script(c, "create table jxsfll (rq1 date, rq2 date, dq varchar(30), khbm varchar(20), khmc "
                          "varchar(60), pp varchar(30), xh varchar(30), chje1 numeric(20,2), chje2 numeric(20,2), "
                          "fdl numeric(20,6), ID identity)");
    const char* brackets[][3] = {{"0", "9999.99", "0.01"}, {"10000", "49999.99", "0.02"}, {"50000", "999999999", "0.03"}};
    std::vector<db::Row> rows;
    for (int k = 0; k < kCustomers; ++k) {
        for (int b = 0; b + 1 < kBrands; ++b)  // the last brand has no rate
            for (auto& bracket : brackets)
                rows.push_back({"2024-01-01", "2024-12-31", "", customer(k), "客户" + customer(k), brand(b), "",
                                Decimal::from(bracket[0]), Decimal::from(bracket[1]), Decimal::from(bracket[2])});
        rows.push_back({"2024-01-01", "2024-12-31", "", customer(k), "客户" + customer(k), brand(0), "M1",
                        Decimal::from("0"), Decimal::from("999999999"), Decimal::from("0.05")});
    }
    c.insert_rows("jxsfll", {"rq1", "rq2", "dq", "khbm", "khmc", "pp", "xh", "chje1", "chje2", "fdl"},
                  std::move(rows));
}

void write_lines(db::Connection& c, int lines) {
    db::Transaction transaction(c);
    write_rates(c);
    const std::vector<std::string> columns{"rq",   "dq1",  "dq2", "khbm", "khmc", "pp",
                                           "xh",   "je",   "djlx", "jhxs", "bm",   "khlb"};
    std::vector<db::Row> rows;
    for (int i = 0; i < lines; ++i) {
        const int day = i % 365, month = day / 31 % 12 + 1, date = day % 28 + 1;
        char rq[32];
        std::snprintf(rq, sizeof rq, "2024-%02d-%02d", month, date);
        const int k = (i / 7) % kCustomers;
        rows.push_back({std::string(rq), "地区" + std::to_string(i % 5), "二级", customer(k), "客户" + customer(k),
                        brand(i % kBrands), "M" + std::to_string(i % 50), Decimal::from_units(1000 + i % 90000, 2),
                        "出仓单", "正常出库", "门市部", "经销商"});
        if (rows.size() == 1000) {
            c.insert_rows("CCD2", columns, std::move(rows));
            rows.clear();
        }
    }
    if (!rows.empty()) c.insert_rows("CCD2", columns, std::move(rows));
    transaction.commit();
}

using BookKey = std::pair<BookEngine, int>;

CopiedBook* book_of(BookEngine engine, int lines, std::string& why) {
    return made_once<CopiedBook>(
        BookKey{engine, lines},
        [&] {
            return std::make_unique<CopiedBook>(engine, "rebates" + std::to_string(lines),
                                                [lines](db::Connection& c) { write_lines(c, lines); });
        },
        why);
}

// Fails the run when the other side ended on another total for this book.
void check_total(benchmark::State& state, const std::string& side, const BookKey& key, const std::string& total) {
    static std::map<BookKey, std::map<std::string, std::string>> by_book;
    by_book[key][side] = total;
    for (auto& [other_side, other] : by_book[key])
        if (other != total) {
            state.SkipWithError(("the total differs from " + other_side + "'s: " + total + " / " + other).c_str());
            return;
        }
}

void run_side(benchmark::State& state, BookEngine engine, int lines, bool service) {
    std::string why;
    CopiedBook* book = book_of(engine, lines, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::string total;
    std::size_t notices = 0;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            book->make_copy();
            auto connection = book->connect();
            if (engine == BookEngine::Server) connection->execute("vacuum analyze");
            state.ResumeTiming();
            if (service) {
                notices = finance::rebates::compute_rebates(*connection, kind()).notices.size();
            } else {
                Decimal sum;
                for (const db::Row& row : connection->query(kGroupQuery).rows) sum += row[7].decimal_or_zero();
                total = sum.fixed(2);
            }
            state.PauseTiming();
            if (service) total = connection->scalar("select sum(je) from jxsflCCD").decimal_or_zero().fixed(2);
            connection.reset();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    check_total(state, service ? "service" : "group", {engine, lines}, total);
    if (service) state.counters["notices"] = static_cast<double>(notices);
    state.SetItemsProcessed(state.iterations() * lines);
}

std::string case_name(const char* side, BookEngine engine, int lines) {
    return std::string(side) + "/" + engine_name(engine) + "/" + std::to_string(lines);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (int lines : {10000, 100000}) {
            for (bool service : {true, false})
                benchmark::RegisterBenchmark(case_name(service ? "service" : "group", engine, lines).c_str(),
                                             run_side, engine, lines, service)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(1)
                    ->Repetitions(kRepetitions)
                    ->DisplayAggregatesOnly(true);
            ratios.emplace_back(case_name("service", engine, lines), case_name("group", engine, lines));
        }
    }
    return run_with_ratios(argc, argv, ratios, true);
}
