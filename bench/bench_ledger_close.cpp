// The month-end close over a ledger of posted voucher lines, on the
// embedded engine and on the server:
//   month_close      close_month over every posted line: the state and
//                    account checks, JZ001 to JZ003, the roll into the
//                    chart and the move of every line to closed
//   summing_query    one query summing the same posted lines grouped by
//                    account code, the least a close has to read
//   summing_query_and_moves
//                    the same query and the two updates that move the
//                    posted lines and headers to closed, in one
//                    transaction: the least a close has to read and write
// over 1 000 000 lines (100 000 vouchers of 10 lines) on 500 accounts, and
// over 100 000 lines on the same accounts.
// The closing ratios: the close against the summing query over 1 000 000
// lines (what the close costs beyond reading the lines once) and against
// the query with the moves (beyond reading and writing them once), and
// 1 000 000 lines against 100 000 for each (linear growth is a ratio near
// 10). Each case runs 5 times in one shuffled order with the others; a
// ratio is of the medians.
//
// Each ledger is made from the template backup in a database of its own,
// dropped at the end. After each round of month_close or of the moves the
// lines are put back to posted and the balances to 0, untimed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_common.h"
#include "ledger/close/ledger_close.h"
#include "ledger/vouchers/voucher_states.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

namespace fs = std::filesystem;

enum class Engine { Embedded, Server };
constexpr int kAccounts = 500;
constexpr int kLinesPerVoucher = 10;
constexpr std::int64_t kLarge = 1000000;
constexpr std::int64_t kSmall = 100000;

const char* engine_name(Engine e) { return e == Engine::Embedded ? "embedded" : "server"; }
std::string case_name(const char* what, Engine e, std::int64_t lines) {
    return std::string(what) + "/" + engine_name(e) + "/" + std::to_string(lines) + "_lines";
}

// The template's accounts and enough more (sub-accounts of the expense and
// income accounts among them) to make kAccounts.
std::vector<std::string> make_accounts(db::Connection& c) {
    std::vector<std::string> codes;
    for (auto& row : c.query("select CCODE from km_code1 order by CCODE").rows) codes.push_back(row[0].text());
    const char* parents[] = {"551", "517", "501", "571", "123", "113", "202", "129"};
    std::vector<db::Row> rows;
    for (int n = 1; static_cast<int>(codes.size()) < kAccounts; ++n) {
        char code[16];
        std::snprintf(code, sizeof code, "%s%03d", parents[n % 8], 100 + n / 8);
        codes.emplace_back(code);
        rows.push_back({std::string(code), std::string("科目") + code, 2, std::string("损益"), std::string("借方"), 0,
                        Decimal(), Decimal(), Decimal(), Decimal(), Decimal(), Decimal(), Decimal()});
    }
    c.insert_rows("km_code1", {"CCODE", "ccode_name", "igrade", "cclass", "yefx", "bmhs", "x1", "x2", "x3", "x4", "x5", "x6", "x7"},
                  std::move(rows));
    return codes;
}

void write_ledger(db::Connection& c, std::int64_t lines) {
    db::Transaction transaction(c);
    const std::vector<std::string> codes = make_accounts(c);
    const std::string posted(ledger::kPosted);
    std::vector<db::Row> headers;
    std::vector<db::Row> rows;
    constexpr std::int64_t kBatch = 100000;
    for (std::int64_t i = 0; i < lines; ++i) {
        const std::string number = "B" + std::to_string(i / kLinesPerVoucher);
        if (i % kLinesPerVoucher == 0)
            headers.push_back({number, std::string("2024-03-05"), std::string("转帐凭证"), posted,
                               Decimal::from("500"), Decimal::from("500")});
        const Decimal amount = Decimal::from_units(100 + i % 997, 2);
        const bool debit = i % 2 == 0;
        rows.push_back({number, posted, std::string("2024-03-05"), codes[i % codes.size()], std::string("摘要"),
                        debit ? amount : Decimal(), debit ? Decimal() : amount});
        if (static_cast<std::int64_t>(rows.size()) == kBatch || i + 1 == lines) {
            c.insert_rows("jzpz2", {"j0", "flag", "rq", "km_code", "j2", "j28", "j29"}, std::move(rows));
            c.insert_rows("jzpz1", {"j1", "j2", "LB", "flag", "J7", "J8"}, std::move(headers));
            rows.clear();
            headers.clear();
        }
    }
    transaction.commit();
}

// One ledger of this run, in a database of its own.
class Ledger {
public:
    Ledger(Engine engine, std::int64_t lines) : engine_(engine) {
        name_ = "bench_close_" + std::to_string(::getpid()) + "_" + std::to_string(lines);
        if (engine == Engine::Embedded) {
            folder_ = (fs::temp_directory_path() / ("morvantis-close-" + std::to_string(::getpid()))).string();
            fs::create_directories(folder_);
            server_ = db::open_server(folder_);
        } else {
            const std::string uri = server_uri();
            if (uri.empty()) throw std::runtime_error("no PostgreSQL server: set MORVANTIS_BENCH_PG_URI");
            server_ = db::open_server(uri);
        }
        auto start = std::chrono::steady_clock::now();
        db::restore_database(*server_, name_, MORVANTIS_TEMPLATE_PATH, true);
        connection_ = server_->connect(name_);
        write_ledger(*connection_, lines);
        settle();
        std::fprintf(stderr, "[ledger] %s %lld lines ready in %.1f s\n", engine_name(engine),
                     static_cast<long long>(lines),
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    ~Ledger() {
        connection_.reset();
        try {
            server_->drop(name_);
        } catch (...) {
        }
        server_.reset();
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    db::Connection& connection() { return *connection_; }

    // Back to before the close: every line posted, the balances 0.
    void reopen() {
        db::Transaction transaction(*connection_);
        const db::Params states{std::string(ledger::kPosted), std::string(ledger::kClosed)};
        connection_->execute("update jzpz2 set flag=? where flag=?", states);
        connection_->execute("update jzpz1 set flag=? where flag=?", states);
        connection_->execute("update km_code1 set x1=0, x2=0, x3=0, x4=0, x5=0, x6=0");
        transaction.commit();
        settle();
    }

private:
    // What the server's background worker would have done to a ledger in use.
    void settle() {
        if (engine_ == Engine::Server) connection_->execute("vacuum analyze");
    }

    Engine engine_;
    std::string name_;
    std::string folder_;
    std::unique_ptr<db::Server> server_;
    std::unique_ptr<db::Connection> connection_;
};

Ledger* ledger_or_skip(benchmark::State& state, Engine engine, std::int64_t lines) {
    static std::map<std::pair<Engine, std::int64_t>, std::unique_ptr<Ledger>> ledgers;
    static std::map<std::pair<Engine, std::int64_t>, std::string> failures;
    auto key = std::pair(engine, lines);
    if (!ledgers[key] && failures[key].empty()) {
        try {
            ledgers[key] = std::make_unique<Ledger>(engine, lines);
        } catch (const std::exception& e) {
            failures[key] = e.what();
        }
    }
    if (!ledgers[key]) state.SkipWithError(failures[key].c_str());
    return ledgers[key].get();
}

void month_close(benchmark::State& state, Engine engine, std::int64_t lines) {
    Ledger* ledger = ledger_or_skip(state, engine, lines);
    if (!ledger) return;
    const ledger::CloseVoucherStamp stamp{CivilDate{2024, 3, 31}, "张三"};
    for (auto _ : state) {
        try {
            auto start = std::chrono::steady_clock::now();
            ledger::CloseOutcome outcome = ledger::close_month(ledger->connection(), stamp);
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (!outcome.closed) {
                state.SkipWithError(outcome.refusal.c_str());
                break;
            }
            ledger->reopen();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

constexpr const char* kSummingQuery = "select km_code, sum(j28), sum(j29) from jzpz2 where flag = ? group by km_code";

void summing_query(benchmark::State& state, Engine engine, std::int64_t lines) {
    Ledger* ledger = ledger_or_skip(state, engine, lines);
    if (!ledger) return;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto result = ledger->connection().query(kSummingQuery, {std::string(ledger::kPosted)});
        benchmark::DoNotOptimize(result.rows.size());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void summing_query_and_moves(benchmark::State& state, Engine engine, std::int64_t lines) {
    Ledger* ledger = ledger_or_skip(state, engine, lines);
    if (!ledger) return;
    db::Connection& c = ledger->connection();
    const db::Params states{std::string(ledger::kClosed), std::string(ledger::kPosted)};
    for (auto _ : state) {
        try {
            auto start = std::chrono::steady_clock::now();
            db::Transaction transaction(c);
            auto result = c.query(kSummingQuery, {std::string(ledger::kPosted)});
            benchmark::DoNotOptimize(result.rows.size());
            c.execute("update jzpz1 set flag=? where flag=?", states);
            const std::int64_t moved = c.execute("update jzpz2 set flag=? where flag=?", states);
            transaction.commit();
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            if (moved < lines) {  // and the carry-forward vouchers' lines after a close
                state.SkipWithError("lines missing");
                break;
            }
            ledger->reopen();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    auto each = [](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(5)->DisplayAggregatesOnly(true);
    };
    for (Engine engine : {Engine::Embedded, Engine::Server}) {
        for (std::int64_t lines : {kSmall, kLarge}) {
            each(benchmark::RegisterBenchmark(case_name("month_close", engine, lines).c_str(), month_close, engine,
                                              lines));
            each(benchmark::RegisterBenchmark(case_name("summing_query", engine, lines).c_str(), summing_query,
                                              engine, lines));
            each(benchmark::RegisterBenchmark(case_name("summing_query_and_moves", engine, lines).c_str(),
                                              summing_query_and_moves, engine, lines));
        }
        ratios.emplace_back(case_name("month_close", engine, kLarge), case_name("summing_query", engine, kLarge));
        ratios.emplace_back(case_name("month_close", engine, kLarge),
                            case_name("summing_query_and_moves", engine, kLarge));
        ratios.emplace_back(case_name("month_close", engine, kLarge), case_name("month_close", engine, kSmall));
        ratios.emplace_back(case_name("summing_query", engine, kLarge), case_name("summing_query", engine, kSmall));
    }
    return run_with_ratios(argc, argv, ratios, true);
}
