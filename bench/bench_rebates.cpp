// The distributor rebate run over 10 000 and 100 000 stock-out lines (a
// year of days, 200 customers of class 经销商, 10 brands, 50 models, 5
// regions; rates for every customer and brand in three brackets, a model
// rate beside each customer's first brand, one brand without rates), on
// each engine, against the one grouping query (bench_support.h):
//   service/<engine>/<n>  finance::rebates::compute_rebates, what the
//                         window's compute button runs: the daily sums by
//                         two grouped inserts, each credited to its best
//                         rate key, the brackets, the accumulators and the
//                         result, one transaction
//   group/<engine>/<n>    "select rq,dq1,dq2,khbm,khmc,pp,xh,sum(je) ...
//                         group by" over the same lines
// The total compared: the daily sums'. The service's notices are counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "finance/rebates/rebate_computation.h"
#include "platform/db/sql_script.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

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

}  // namespace

int main(int argc, char** argv) {
    ServiceAgainstGroup bench{"rebates", write_lines, {}, kGroupQuery};
    bench.services.push_back({"service", {},
                              [](db::Connection& c) {
                                  const auto notices = finance::rebates::compute_rebates(c, kind()).notices.size();
                                  return std::map<std::string, double>{{"notices", static_cast<double>(notices)}};
                              },
                              [](db::Connection& c) {
                                  return c.scalar("select sum(je) from jxsflCCD").decimal_or_zero();
                              }});
    return run_service_against_group(argc, argv, bench);
}
