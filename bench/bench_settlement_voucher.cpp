// The payments' summary voucher F001 over a register of 10 000 and of
// 100 000 payments (ten settlement kinds over four accounts: 40 groups), on
// each engine, against the one grouping query (bench_support.h):
//   service/<engine>/<n>  ledger::make_voucher_from_settlements, what the
//                         register's voucher button runs: the grouping
//                         query before the question and again under the
//                         voucher lock, the templates once per kind, the
//                         rows' cover marked in one update, the voucher
//                         written, one transaction; every run finds no F001
//   again/<engine>/<n>    the same once more over a register whose rows an
//                         unposted F001 covers: replaced after Yes
//   group/<engine>/<n>    "select jsfs,ccode,skkm,sum(je) ... group by"
// The total compared: F001's debit total.
#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "ledger/voucher_makers/settlement_voucher.h"
#include "ledger/vouchers/voucher_store.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr const char* kKinds[] = {"现金", "银行存款", "坏帐", "冲应付款", "现金冲欠款",
                                  "银行冲返利", "返利冲欠款", "冲返利", "现金", "银行存款"};
constexpr const char* kAccounts[] = {"101", "102001", "102002", "113"};
const std::string kGroupQuery = "select jsfs, ccode, skkm, sum(je) as fkje from fkd group by jsfs, ccode, skkm";

void write_payments(db::Connection& c, int payments) {
    db::Transaction transaction(c);
    std::vector<db::Row> rows;
    for (int i = 0; i < payments; ++i) {
        rows.push_back({"P" + std::to_string(100000000 + i), "2024-03-05", "G" + std::to_string(1000 + i % 500),
                        "供应商" + std::to_string(i % 500), Decimal::from_units(1000 + i % 9000, 2),
                        std::string(kKinds[i % 10]), std::string(kAccounts[(i / 10) % 4])});
        if (rows.size() == 1000) {
            c.insert_rows("fkd", {"dh", "rq", "gysbm", "gysmc", "je", "jsfs", "ccode"}, std::move(rows));
            rows.clear();
        }
    }
    if (!rows.empty()) c.insert_rows("fkd", {"dh", "rq", "gysbm", "gysmc", "je", "jsfs", "ccode"}, std::move(rows));
    transaction.commit();
}

}  // namespace

int main(int argc, char** argv) {
    const ledger::SettlementVoucherRequest request{"fkd", "付款单", "", "付款单", "F", CivilDate{2024, 3, 31}, "张三"};
    auto make_f001 = [&request](db::Connection& c) {
        auto result = ledger::make_voucher_from_settlements(c, request, [] { return true; });
        if (!result.made()) throw std::runtime_error(result.message);
        return std::map<std::string, double>{};
    };
    auto f001_total = [](db::Connection& c) { return *ledger::read_voucher(c, "F001")->header.debit_total; };
    ServiceAgainstGroup bench{"payments", write_payments, {}, kGroupQuery};
    bench.services.push_back({"service", {}, make_f001, f001_total});
    bench.services.push_back({"again", [&make_f001](db::Connection& c) { make_f001(c); }, make_f001, f001_total});
    return run_service_against_group(argc, argv, bench);
}
