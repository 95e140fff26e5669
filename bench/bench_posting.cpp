// Posting at the engine's own cost, measured cold. Each run posts 1 000
// stock-outs of 20 lines (the stock step: balances, ledger, the lines' kept
// issue cost, the header's cost total and state) in a book made afresh for
// that run, so no page the run touches was touched before by a posting:
//   posting/<engine>/<size>  the system's posting, one document a transaction
//                            (on the server with the round trips it waited
//                            for, a document), with the median and the
//                            slowest document's time (median_ms,
//                            slowest_ms; the aggregate "max" row gives the
//                            slowest of every repetition); the small book
//                            also on a durable server (durable_server)
//   posting_beside_vacuum/server/small
//                            the same while another client vacuums the
//                            stock balances, 200 ms after the end of its
//                            last vacuum, each at the pace of a vacuum the
//                            server paces to spare its disks (as its own
//                            upkeep does under steady posting): a posting
//                            that waited for a vacuum shows as the slowest;
//                            `vacuums`, how many ran
//   raw/embedded/<size>      raw sqlite3 calls doing the same writes in the
//                            same book: per document 20 balance updates, 20
//                            ledger inserts, the 20 lines and the header,
//                            each a statement prepared once and bound per
//                            row, in one durable transaction
// The small book holds 1 000 goods and an empty ledger; the large one 5 000
// goods and 1 000 000 ledger rows. Both sides end on the same figures (a run
// that does not is reported as failed). The closing ratios: posting / raw
// calls in each book, large / small for each side, server / embedded (a
// document on the server costs at most twice what it costs on the embedded
// engine), and the same on the durable server, printed only.
//
// The test server syncs nothing to disk, while the embedded engine's
// commits reach its log file; a durable server (fsync and synchronous_commit
// on: scripts/start-test-postgres.sh FOLDER --durable) syncs every commit, as
// an office's server does. It is MORVANTIS_BENCH_PG_DURABLE_URI; without one
// its run is left out. `make bench` starts both servers when none is named.
//
// A book is built once per program run and copied for each run (the
// embedded engine's file written to disk before the clock starts; on the
// server a database made from it as template). The server is
// MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI; without one its runs are
// left out.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "book_builder.h"
#include "documents/posting/document_posting.h"
#include "documents/posting/document_posting_stock.h"
#include "documents/posting/posted_tables.h"
#include "kinds/document_kinds.h"
#include "platform/db/postgresql/postgresql_connection.h"
#include "platform/db/sqlite/sqlite_connection.h"
#include "stock/stock_balance.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr int kDocuments = 1000;
constexpr int kLines = 20;
constexpr int kRepetitions = 5;
constexpr const char* kDate = "2024-03-05";

struct ColdShape {
    int goods;
    int ledger_rows;
};
ColdShape shape_of(BookSize size) { return size == BookSize::Small ? ColdShape{1000, 0} : ColdShape{5000, 1000000}; }

std::string document_number(int d) { return detail::code("C", 6, d + 1); }

// --- The books ---

// Goods with stock in both warehouses at a unit cost of 10, the documents
// (unposted, 20 distinct goods each, from the first warehouse), and in the
// large book years of ledger rows over every goods item.
void write_cold_book(db::Connection& c, const ColdShape& shape) {
    // The account set as the login makes it ready.
    documents::keep_room_in_posted_tables(c);
    db::Transaction transaction(c);
    c.execute("insert into ckda (ckbm, CKMC) values ('01', '一号库'), ('02', '二号库')");
    {
        detail::BulkRows goods(c, "spda", detail::kGoodsColumns);
        detail::BulkRows balances(c, "spdamx", detail::kBalanceColumns);
        for (int n = 1; n <= shape.goods; ++n) {
            goods.add(detail::goods_row(detail::goods_code(n), n));
            for (const char* warehouse : {"一号库", "二号库"})
                balances.add(detail::balance_row(warehouse, detail::goods_code(n), n));
        }
        goods.flush();
        balances.flush();
    }
    if (shape.ledger_rows > 0) {
        auto ledger = c.table_def("sptz");
        for (auto& index : ledger->indexes) c.execute("drop index " + c.quote_identifier(index.name));
        detail::BulkRows rows(c, "sptz", detail::kLedgerColumns);
        detail::Sequence random{20240305};
        for (int r = 0; r < shape.ledger_rows; ++r) {
            const int g = 1 + static_cast<int>(random.next(shape.goods));
            const std::int64_t q = 1 + random.next(20), p = 500 + random.next(9500);
            const std::string date = detail::date_after(r / 550);
            rows.add({r % 3 ? "一号库" : "二号库", r % 5 ? "出仓蓝单" : "入库蓝单", detail::compact(date) + "001", "",
                      detail::goods_code(g), detail::money(q * 100), detail::money(p), detail::money(q * p),
                      detail::money(0), detail::money(0), detail::money(0), r + 1});
        }
        rows.flush();
        c.create_indexes(*ledger);
    }
    detail::DocumentWriter writer(c);
    detail::Sequence random{7};
    std::vector<detail::LineValues> lines;
    for (int d = 0; d < kDocuments; ++d) {
        lines.clear();
        std::set<int> taken;
        while (static_cast<int>(lines.size()) < kLines) {
            const int g = 1 + static_cast<int>(random.next(shape.goods));
            if (!taken.insert(g).second) continue;
            lines.push_back({detail::goods_code(g), g, 1 + random.next(20), 500 + random.next(9500)});
        }
        writer.stock_out(document_number(d), kDate, "一号库", 1 + d % 10, lines, false);
    }
    writer.flush();
    for (auto& table : {"CCD1", "CCD2", "sptz"}) c.reset_identity(table);
    transaction.commit();
}

// A built book of one engine and size; fresh() gives each run a copy.
class MasterBook {
public:
    MasterBook(BookEngine engine, BookSize size)
        : start_(std::chrono::steady_clock::now()),
          book_(engine, std::string("cold_") + size_name(size),
                [size](db::Connection& c) { write_cold_book(c, shape_of(size)); }) {
        std::fprintf(stderr, "[book] %s %s built in %.1f s\n", engine_name(engine), size_name(size),
                     detail::seconds_since(start_));
    }

    // A copy of the built book, as the last run did not touch it; the
    // previous copy is dropped.
    std::unique_ptr<db::Connection> fresh() {
        book_.make_copy();
        return book_.connect();
    }
    std::string copy_file() const { return book_.copy_file(); }
    // Another client of the current copy.
    std::unique_ptr<db::Connection> client() { return book_.connect(); }

private:
    std::chrono::steady_clock::time_point start_;
    CopiedBook book_;
};

MasterBook* master(BookEngine engine, BookSize size, std::string& why) {
    return made_once<MasterBook>(std::pair{engine, size},
                                 [&] { return std::make_unique<MasterBook>(engine, size); }, why);
}

// The figures a run ends on: the balances, the ledger, the lines' kept costs
// and the headers' totals and states.
std::string figures_of(db::Connection& c) {
    std::string figures;
    for (const char* sql : {"select count(*), sum(xysl), sum(xydj), sum(xyje), sum(sl2), sum(je2), min(rq), max(rq) "
                            "from spdamx",
                            "select count(*), sum(sl), sum(dj), sum(je), sum(cbdj), sum(frz), sum(xh_id) from sptz",
                            "select count(*), sum(cbdj) from CCD2 where rzzt='已入帐'",
                            "select count(*), sum(cbje) from CCD1 where rzzt='已入帐'"}) {
        const db::ResultSet result = c.query(sql);
        for (const db::Value& v : result.rows.front()) figures += v.text() + " ";
        figures += "| ";
    }
    return figures;
}

// Each side's figures by book size, to compare the sides.
std::map<std::pair<std::string, BookSize>, std::string>& figures_by_side() {
    static std::map<std::pair<std::string, BookSize>, std::string> figures;
    return figures;
}

// Fails the run when another side ended on other figures in this book size.
void check_figures(benchmark::State& state, const std::string& side, BookSize size, const std::string& figures) {
    figures_by_side()[{side, size}] = figures;
    for (auto& [key, other] : figures_by_side())
        if (key.second == size && other != figures) {
            state.SkipWithError(("the figures differ from " + key.first + "'s: " + figures + " / " + other).c_str());
            return;
        }
}

// --- The system's posting ---

// `vacuum spdamx` on a client of its own, paced (a pause of 10 ms after
// the work of every few pages, as the server's own vacuum pauses on a busy
// book), one 200 ms after the other, from its start until it goes.
class VacuumLoop {
public:
    explicit VacuumLoop(std::unique_ptr<db::Connection> client)
        : client_(std::move(client)), thread_([this] { run(); }) {}
    ~VacuumLoop() { stop(); }
    VacuumLoop(const VacuumLoop&) = delete;
    VacuumLoop& operator=(const VacuumLoop&) = delete;
    // Ends the loop after its vacuum under way.
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // After stop(): the vacuums run, and the failure that ended the loop
    // (empty when none did).
    int vacuums() const { return vacuums_; }
    const std::string& failure() const { return failure_; }

private:
    void run() {
        try {
            client_->execute("set vacuum_cost_delay = 10");
            client_->execute("set vacuum_cost_limit = 20");
            while (!stop_) {
                client_->execute("vacuum spdamx");
                ++vacuums_;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
    }

    std::unique_ptr<db::Connection> client_;
    std::atomic<bool> stop_{false};
    std::atomic<int> vacuums_{0};
    std::string failure_;
    std::thread thread_;
};

void run_posting(benchmark::State& state, BookEngine engine, BookSize size, bool beside_vacuum) {
    std::string why;
    MasterBook* book = master(engine, size, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    auto connection = book->fresh();
    const kinds::DocumentKind& stock_out = *kinds::find_document_kind("出仓单");
    documents::PostingSteps steps;
    steps.push_back(documents::stock_posting_step());
    auto* server = dynamic_cast<db::PgConnection*>(connection.get());
    const std::int64_t trips_before = server ? server->round_trips() : 0;
    // Each document's time, from the call to its return.
    std::vector<double> document_ms;
    document_ms.reserve(kDocuments);
    std::unique_ptr<VacuumLoop> vacuum;
    if (beside_vacuum) vacuum = std::make_unique<VacuumLoop>(book->client());
    for (auto _ : state) {
        try {
            for (int d = 0; d < kDocuments; ++d) {
                const auto start = std::chrono::steady_clock::now();
                documents::run_posting(*connection, stock_out, document_number(d), documents::PostingAction::Post,
                                       "张三", {}, steps);
                document_ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    if (vacuum) {
        vacuum->stop();
        if (!vacuum->failure().empty()) {
            state.SkipWithError(("the vacuum failed: " + vacuum->failure()).c_str());
            return;
        }
        state.counters["vacuums"] = vacuum->vacuums();
    }
    if (server)
        state.counters["round_trips_per_document"] =
            static_cast<double>(server->round_trips() - trips_before) / kDocuments;
    std::sort(document_ms.begin(), document_ms.end());
    if (!document_ms.empty()) {
        state.counters["median_ms"] = document_ms[document_ms.size() / 2];
        state.counters["slowest_ms"] = document_ms.back();
    }
    check_figures(state, std::string(beside_vacuum ? "posting_beside_vacuum/" : "posting/") + engine_name(engine),
                  size, figures_of(*connection));
    state.SetItemsProcessed(kDocuments);
}

// --- The same writes as raw sqlite3 calls ---

struct RawLine {
    std::int64_t id;
    std::int64_t balance;  // index into the balances
    Decimal quantity, price, amount;
    std::string goods;
};
struct RawDocument {
    std::string number;
    std::vector<RawLine> lines;
};
struct RawBalance {
    std::int64_t id;
    stock::Balance figures;
};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int i, const Decimal& d) {
        // As the database layer binds a decimal: whole numbers as integers.
        auto whole = d.to_int64();
        whole ? sqlite3_bind_int64(stmt_, i, *whole) : sqlite3_bind_double(stmt_, i, d.to_double());
        return *this;
    }
    Statement& bind(int i, std::int64_t n) {
        sqlite3_bind_int64(stmt_, i, n);
        return *this;
    }
    Statement& bind(int i, const std::string& text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    void run() {
        const int rc = sqlite3_step(stmt_);
        sqlite3_reset(stmt_);
        if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
}

// The raw side's timed writes: every document in a durable transaction of
// its own. Kept out of line, so that a profiler counts it apart from the
// reading before the clock.
class RawWriter {
public:
    explicit RawWriter(sqlite3* db)
        : db_(db),
          balance_(db, "update spdamx set xysl=?, xydj=?, xyje=?, sl1=?, je1=?, sl2=?, je2=?, rq=? where id=?"),
          ledger_(db,
                  "insert into sptz (ck, zy, dh, ydh, xh, sl, dj, je, jcsl, JCDj, jcje, xh_id, cbdj, frz) "
                  "values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, ?, ?, 0)"),
          line_(db, "update CCD2 set cbdj=?, rzzt=? where ID=?"),
          header_(db, "update CCD1 set cbje=?, rzzt=? where dh=?") {}

    [[gnu::noinline]] void post(const std::vector<RawDocument>& documents, std::vector<RawBalance>& balances) {
        for (const RawDocument& document : documents) {
            exec(db_, "begin immediate");
            Decimal total;
            for (const RawLine& l : document.lines) {
                RawBalance& b = balances[l.balance];
                const Decimal cost = b.figures.xydj.rounded(6);
                stock::apply(b.figures, {stock::MovementKind::IssueAtCost, l.quantity, l.amount, cost, false});
                const stock::Balance& f = b.figures;
                balance_.bind(1, f.xysl).bind(2, f.xydj).bind(3, f.xyje).bind(4, f.sl1).bind(5, f.je1);
                balance_.bind(6, f.sl2).bind(7, f.je2).bind(8, date_).bind(9, b.id).run();
                line_.bind(1, cost).bind(2, posted_).bind(3, l.id).run();
                ledger_.bind(1, warehouse_).bind(2, ledger_kind_).bind(3, document.number).bind(4, blank_);
                ledger_.bind(5, l.goods).bind(6, l.quantity).bind(7, l.price).bind(8, l.amount);
                ledger_.bind(9, l.id).bind(10, cost).run();
                total += cost * l.quantity;
            }
            header_.bind(1, total.rounded(2)).bind(2, posted_).bind(3, document.number).run();
            exec(db_, "commit");
        }
    }

private:
    sqlite3* db_;
    Statement balance_, ledger_, line_, header_;
    const std::string warehouse_ = "一号库", ledger_kind_ = "出仓蓝单", posted_ = "已入帐", blank_ = "", date_ = kDate;
};

// What the raw side knows before its clock starts: the documents' lines and
// the balances they move, read through the database layer.
void read_raw_work(db::Connection& c, std::vector<RawDocument>& documents, std::vector<RawBalance>& balances) {
    std::map<std::string, std::int64_t> balance_of;
    for (const db::Row& r :
         c.query("select id, xh, xysl, xydj, xyje, sl1, je1, sl2, je2 from spdamx where ck='一号库' order by id").rows) {
        if (balance_of.count(r[1].text())) continue;
        balance_of[r[1].text()] = static_cast<std::int64_t>(balances.size());
        balances.push_back({*r[0].integer(),
                            {r[2].decimal_or_zero(), r[3].decimal_or_zero(), r[4].decimal_or_zero(),
                             r[5].decimal_or_zero(), r[6].decimal_or_zero(), r[7].decimal_or_zero(),
                             r[8].decimal_or_zero()}});
    }
    for (int d = 0; d < kDocuments; ++d) {
        RawDocument document{document_number(d), {}};
        for (const db::Row& r : c.query("select ID, xh, sl, dj, je from CCD2 where dh=? order by ID", {document.number}).rows)
            document.lines.push_back({*r[0].integer(), balance_of.at(r[1].text()), r[2].decimal_or_zero(),
                                      r[3].decimal_or_zero(), r[4].decimal_or_zero(), r[1].text()});
        documents.push_back(std::move(document));
    }
}

void run_raw(benchmark::State& state, BookSize size) {
    std::string why;
    MasterBook* book = master(BookEngine::Embedded, size, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::vector<RawDocument> documents;
    std::vector<RawBalance> balances;
    read_raw_work(*book->fresh(), documents, balances);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(book->copy_file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the book");
        return;
    }
    db::SqliteConnection::configure(db);
    try {
        RawWriter writer(db);
        for (auto _ : state) writer.post(documents, balances);
    } catch (const std::exception& e) {
        sqlite3_close(db);
        state.SkipWithError(e.what());
        return;
    }
    sqlite3_close(db);
    auto check = db::open_server(fs::path(book->copy_file()).parent_path().string())
                     ->connect(fs::path(book->copy_file()).stem().string());
    check_figures(state, "raw/embedded", size, figures_of(*check));
    state.SetItemsProcessed(kDocuments);
}

std::string name_of(const char* side, BookEngine engine, BookSize size) { return book_case_name(side, engine, size); }

}  // namespace

int main(int argc, char** argv) {
    const BookSize sizes[] = {BookSize::Small, BookSize::Large};
    auto each = [](benchmark::internal::Benchmark* b) {
        // The slowest of every repetition beside their median.
        b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRepetitions)->DisplayAggregatesOnly(true);
        b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
    };
    for (BookSize size : sizes) {
        for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server})
            each(benchmark::RegisterBenchmark(name_of("posting", engine, size).c_str(), run_posting, engine, size,
                                              false));
        each(benchmark::RegisterBenchmark(name_of("raw", BookEngine::Embedded, size).c_str(), run_raw, size));
    }
    each(benchmark::RegisterBenchmark(name_of("posting_beside_vacuum", BookEngine::Server, BookSize::Small).c_str(),
                                      run_posting, BookEngine::Server, BookSize::Small, true));
    each(benchmark::RegisterBenchmark(name_of("posting", BookEngine::DurableServer, BookSize::Small).c_str(),
                                      run_posting, BookEngine::DurableServer, BookSize::Small, false));
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookSize size : sizes)
        ratios.emplace_back(name_of("posting", BookEngine::Embedded, size), name_of("raw", BookEngine::Embedded, size));
    for (const char* side : {"posting", "raw"})
        ratios.emplace_back(name_of(side, BookEngine::Embedded, BookSize::Large),
                            name_of(side, BookEngine::Embedded, BookSize::Small));
    ratios.emplace_back(name_of("posting", BookEngine::Server, BookSize::Large),
                        name_of("posting", BookEngine::Server, BookSize::Small));
    for (BookSize size : sizes)
        ratios.emplace_back(name_of("posting", BookEngine::Server, size), name_of("posting", BookEngine::Embedded, size));
    ratios.emplace_back(name_of("posting", BookEngine::DurableServer, BookSize::Small),
                        name_of("posting", BookEngine::Embedded, BookSize::Small));
    return run_with_ratios(argc, argv, ratios, true);
}
