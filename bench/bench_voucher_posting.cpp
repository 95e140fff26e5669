// Posting vouchers to the ledger: 10 000 approved vouchers of 10 lines
// (100 000 lines) moved to "已登帐" with the poster, beside 1 000 vouchers
// in review that stay as they are, on each engine:
//   service/<engine>  ledger::post_vouchers, the posting window's service:
//                     one transaction, the voucher lock, the header and the
//                     lines moved by their state with bound values
//   raw/<engine>      the same two updates as literal statements through the
//                     engine's own library (sqlite3, libpq) in one
//                     transaction: the header's poster and state, then the
//                     lines' state
// A book is built once per engine and copied for each run before the clock
// starts (the embedded engine's file written to disk; on the server a
// database made from it as template), so every run moves the same rows.
// Both sides must end on the same figures. The closing ratios: service /
// raw on each engine. The server is MORVANTIS_BENCH_PG_URI or
// MORVANTIS_TEST_PG_URI; without one its runs are left out.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "book_builder.h"
#include "ledger/vouchers/voucher_posting.h"
#include "ledger/vouchers/voucher_states.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr int kApprovedVouchers = 10000;
constexpr int kVouchersInReview = 1000;
constexpr int kLinesPerVoucher = 10;
constexpr int kRepetitions = 7;
constexpr const char* kPoster = "张三";

// The vouchers, approved first, then those in review; each line one amount.
void write_vouchers(db::Connection& c) {
    db::Transaction transaction(c);
    std::vector<db::Row> headers, lines;
    auto flush = [&] {
        if (!lines.empty())
            c.insert_rows("jzpz2", {"j0", "flag", "rq", "km_code", "j3", "j2", "j28", "j29", "j4", "j5"},
                          std::move(lines));
        if (!headers.empty())
            c.insert_rows("jzpz1", {"j1", "j2", "LB", "j3", "j6", "J7", "J8", "flag"}, std::move(headers));
        lines.clear();
        headers.clear();
    };
    for (int v = 0; v < kApprovedVouchers + kVouchersInReview; ++v) {
        const std::string number = "PZ" + std::to_string(100000 + v);
        const std::string state(v < kApprovedVouchers ? ledger::kApproved : ledger::kUnreviewed);
        const Decimal amount = Decimal::from_units(10000 + v, 2);
        for (int l = 0; l < kLinesPerVoucher; ++l) {
            const bool debit = l % 2 == 0;
            lines.push_back({number, state, "2024-03-05", debit ? "101" : "501", debit ? "现金" : "主营业务收入",
                             "第" + std::to_string(l + 1) + "行", debit ? amount : Decimal(), debit ? Decimal() : amount,
                             "RMB", Decimal(1)});
        }
        const Decimal total = amount * Decimal(kLinesPerVoucher / 2);
        headers.push_back({number, "2024-03-05", "转帐凭证", std::int64_t{1}, "李四", total, total, state});
        if (headers.size() == 500) flush();
    }
    flush();
    transaction.commit();
}

// A built book of one engine; make_copy() gives each run a copy, its
// statistics made afresh on the server.
class VoucherBook {
public:
    explicit VoucherBook(BookEngine engine) : engine_(engine), book_(engine, "vouchers", write_vouchers) {}

    void make_copy() {
        book_.make_copy();
        if (engine_ == BookEngine::Server) book_.connect()->execute("vacuum analyze");
    }
    std::unique_ptr<db::Connection> connect() { return book_.connect(); }
    const std::string& copy_name() const { return book_.copy_name(); }
    std::string copy_file() const { return book_.copy_file(); }
    const std::string& uri() const { return book_.uri(); }

private:
    BookEngine engine_;
    CopiedBook book_;
};

VoucherBook* book_of(BookEngine engine, std::string& why) {
    return made_once<VoucherBook>(engine, [&] { return std::make_unique<VoucherBook>(engine); }, why);
}

// What a run ends on: headers and lines by state and poster.
std::string figures_of(db::Connection& c) {
    std::string figures;
    for (const char* sql : {"select flag, j4, count(*) from jzpz1 group by flag, j4 order by flag, j4",
                            "select flag, count(*) from jzpz2 group by flag order by flag"})
        for (const db::Row& row : c.query(sql).rows) {
            for (const db::Value& value : row) figures += (value.is_null() ? "NULL" : value.text()) + " ";
            figures += "| ";
        }
    return figures;
}

// Fails the run when the other side ended on other figures on this engine.
void check_figures(benchmark::State& state, const std::string& side, BookEngine engine, const std::string& figures) {
    static std::map<std::pair<BookEngine, std::string>, std::string> by_side;
    by_side[{engine, side}] = figures;
    for (auto& [key, other] : by_side)
        if (key.first == engine && other != figures) {
            state.SkipWithError(("the figures differ from " + key.second + "'s: " + figures + " / " + other).c_str());
            return;
        }
}

const std::string kPostedText(ledger::kPosted), kApprovedText(ledger::kApproved);
const std::string kRawHeaders = std::string("update jzpz1 set j4='") + kPoster + "', flag='" + kPostedText +
                                "' where flag='" + kApprovedText + "'";
const std::string kRawLines = "update jzpz2 set flag='" + kPostedText + "' where flag='" + kApprovedText + "'";

sqlite3* open_embedded(const std::string& file) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        throw std::runtime_error("cannot open " + file);
    }
    db::SqliteConnection::configure(handle);
    return handle;
}

void run_embedded_raw(sqlite3* handle) {
    for (const std::string& sql : {std::string("begin immediate"), kRawHeaders, kRawLines, std::string("commit")})
        if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(handle));
}

void run_server_raw(PGconn* conn) {
    for (const std::string& sql : {std::string("begin"), kRawHeaders, kRawLines, std::string("commit")}) {
        PGresult* result = PQexec(conn, sql.c_str());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!ok) throw std::runtime_error(sql + ": " + PQerrorMessage(conn));
    }
}

void run_side(benchmark::State& state, BookEngine engine, bool service) {
    std::string why;
    VoucherBook* book = book_of(engine, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::string figures;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            book->make_copy();
            std::unique_ptr<db::Connection> connection;
            PGconn* raw_server = nullptr;
            sqlite3* raw_embedded = nullptr;
            if (service) {
                connection = book->connect();
            } else if (engine == BookEngine::Server) {
                const char* keys[] = {"dbname", "dbname", nullptr};
                const char* values[] = {book->uri().c_str(), book->copy_name().c_str(), nullptr};
                raw_server = PQconnectdbParams(keys, values, 1);
            } else {
                raw_embedded = open_embedded(book->copy_file());
            }
            state.ResumeTiming();
            if (service) {
                if (ledger::post_vouchers(*connection, kPoster) != kApprovedVouchers)
                    throw std::runtime_error("not every approved voucher was posted");
            } else if (engine == BookEngine::Server) {
                run_server_raw(raw_server);
            } else {
                run_embedded_raw(raw_embedded);
            }
            state.PauseTiming();
            if (raw_server) PQfinish(raw_server);
            if (raw_embedded) sqlite3_close(raw_embedded);
            connection.reset();
            figures = figures_of(*book->connect());
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    check_figures(state, service ? "service" : "raw", engine, figures);
    state.SetItemsProcessed(state.iterations() * kApprovedVouchers * kLinesPerVoucher);
}

std::string case_name(const char* side, BookEngine engine) { return std::string(side) + "/" + engine_name(engine); }

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (bool service : {true, false})
            benchmark::RegisterBenchmark(case_name(service ? "service" : "raw", engine).c_str(), run_side, engine,
                                         service)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(kRepetitions)
                ->DisplayAggregatesOnly(true);
        ratios.emplace_back(case_name("service", engine), case_name("raw", engine));
    }
    return run_with_ratios(argc, argv, ratios, true);
}
