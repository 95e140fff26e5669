// The payments' summary voucher F001 over a register of 10 000 and of
// 100 000 payments (ten settlement kinds over four accounts: 40 groups), on
// each engine:
//   service/<engine>/<n>  ledger::make_voucher_from_settlements, what the
//                         register's voucher button runs: the grouping
//                         query before the question and again under the
//                         voucher lock, the templates once per kind, the
//                         rows' cover marked in one update, the voucher
//                         written, one transaction
//   group/<engine>/<n>    the one grouping query over the same table
//                         ("select jsfs,ccode,skkm,sum(je) ... group by")
//                         through the same connection
// A register is built once per engine and size and copied for each run
// before the clock starts, so every run finds the same rows and no F001.
// Both sides must end on the same total. The closing ratios: service /
// group for each engine and size. The server is MORVANTIS_BENCH_PG_URI or
// MORVANTIS_TEST_PG_URI; without one its runs are left out.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book_builder.h"
#include "ledger/close/settlement_voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr int kRepetitions = 5;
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

using BookKey = std::pair<BookEngine, int>;

CopiedBook* book_of(BookEngine engine, int payments, std::string& why) {
    return made_once<CopiedBook>(
        BookKey{engine, payments},
        [&] {
            return std::make_unique<CopiedBook>(engine, "payments" + std::to_string(payments),
                                                [payments](db::Connection& c) { write_payments(c, payments); });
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

void run_side(benchmark::State& state, BookEngine engine, int payments, bool service) {
    std::string why;
    CopiedBook* book = book_of(engine, payments, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::string total;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            book->make_copy();
            auto connection = book->connect();
            if (engine == BookEngine::Server) connection->execute("vacuum analyze");
            state.ResumeTiming();
            if (service) {
                const ledger::SettlementVoucherRequest request{"fkd", "付款单", "", "付款单",
                                                               "F", CivilDate{2024, 3, 31}, "张三"};
                auto result = ledger::make_voucher_from_settlements(*connection, request, [] { return true; });
                if (!result.made()) throw std::runtime_error(result.message);
            } else {
                Decimal sum;
                for (const db::Row& row : connection->query(kGroupQuery).rows) sum += row[3].decimal_or_zero();
                total = sum.fixed(2);
            }
            state.PauseTiming();
            if (service) total = ledger::read_voucher(*connection, "F001")->header.debit_total->fixed(2);
            connection.reset();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    check_total(state, service ? "service" : "group", {engine, payments}, total);
    state.SetItemsProcessed(state.iterations() * payments);
}

std::string case_name(const char* side, BookEngine engine, int payments) {
    return std::string(side) + "/" + engine_name(engine) + "/" + std::to_string(payments);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (int payments : {10000, 100000}) {
            for (bool service : {true, false})
                benchmark::RegisterBenchmark(case_name(service ? "service" : "group", engine, payments).c_str(),
                                             run_side, engine, payments, service)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(1)
                    ->Repetitions(kRepetitions)
                    ->DisplayAggregatesOnly(true);
            ratios.emplace_back(case_name("service", engine, payments), case_name("group", engine, payments));
        }
    }
    return run_with_ratios(argc, argv, ratios, true);
}
