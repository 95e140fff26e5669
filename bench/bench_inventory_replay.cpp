// The stock ledger replay and the stock recalculation over a book of 10 000
// stock balance rows and 1 000 000 ledger rows (100 per pair, the pairs'
// rows interleaved as a year of postings leaves them), against a raw read of
// the same rows in the same order (goods model, warehouse, posting order):
// on the embedded engine through prepared sqlite3 statements, and on the
// server engine (when MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI names
// one) through libpq. Each benchmark's name ends in its engine:
// - BM_RawLedgerRead: the raw read of the ledger rows and the balance rows;
// - BM_ReplayLedger: a recalculation run over a book already recalculated:
//   every ledger row read and replayed, every figure compared, nothing to
//   write (the replay of 1 000 000 rows);
// - BM_RecalculateBook: a recalculation run over a book whose current
//   figures and running balances are all wrong: the same, plus 1 000 000
//   running balances and 10 000 balance rows written;
// - BM_ReplayOnePair: what the inventory ledger does on a double-click,
//   the replay of one pair's 100 rows in the large book.
// The ratios against the raw read are printed at the end.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "inventory/stock_recalculation.h"
#include "inventory/stock_replay.h"
#include "platform/db/server.h"
#include "platform/db/sql_script.h"
#include "bench_common.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using namespace morvantis;
using namespace morvantis::db;
using morvantis::bench::server_uri;

namespace {

constexpr int kPairs = 10000;
constexpr int kRowsPerPair = 100;
constexpr std::int64_t kLedgerRows = std::int64_t{kPairs} * kRowsPerPair;


std::string goods_of(int p) {
    char text[16];
    std::snprintf(text, sizeof text, "SP%05d", p / 2);
    return text;
}
const char* warehouse_of(int p) { return p % 2 ? "分仓" : "总仓"; }

// Row t of pair p: the opening stock, then receipts, issues at the running
// cost and at a recorded cost, transfers out and cost changes in turn.
Row ledger_row(int p, int t) {
    Decimal price = Decimal::from_units(1000 + p % 700, 2);
    Row row{warehouse_of(p), Value(), Value("D" + std::to_string(t)), goods_of(p), Value(), Value(), Value(),
            Value(), Value(), Value(), Value(), Value()};
    auto set = [&](const char* kind, Decimal sl, Decimal je, std::optional<Decimal> cbdj) {
        row[1] = Value(kind);
        row[4] = sl;
        row[5] = je;
        if (cbdj) row[6] = *cbdj;
        row[7] = Decimal();
        row[8] = Decimal();
        row[9] = Decimal();
    };
    if (t == 0) {
        set("期初库存", Decimal(50), (price * Decimal(50)).rounded(2), std::nullopt);
        row[7] = Decimal(50);
        row[8] = price;
        row[9] = (price * Decimal(50)).rounded(2);
        return row;
    }
    switch (t % 5) {
        case 0: set("入库蓝单", Decimal(6), (price * Decimal(6) + Decimal(t)).rounded(2), std::nullopt); break;
        case 1: set("出仓蓝单", Decimal(2), Decimal(), std::nullopt); break;
        case 2: set("出仓蓝单", Decimal(1), Decimal(), price); break;
        case 3: set("调拨调出", Decimal(1), price, price); break;
        default: set("成本调整", Decimal(40), Decimal(4), price + Decimal(1)); break;
    }
    return row;
}


struct Book {
    explicit Book(bool on_server) : server_engine(on_server) {
        name = "bench_replay_" + std::to_string(::getpid());
        if (server_engine) {
            uri = server_uri();
            server = open_server(uri);
        } else {
            folder = (fs::temp_directory_path() / ("morvantis-bench-replay-" + std::to_string(::getpid()))).string();
            fs::remove_all(folder);
            fs::create_directories(folder);
            server = open_server(folder);
        }
        if (server->exists(name)) server->drop(name);
        server->create_empty(name);
        connection = server->connect(name);
        run_script(*connection, bench::kStockTables);
        Transaction transaction(*connection);
        std::vector<Row> balances;
        for (int p = 0; p < kPairs; ++p)
            balances.push_back({warehouse_of(p), goods_of(p), Decimal(), Decimal(), Decimal(), Decimal(), Decimal(),
                                Decimal(), Decimal()});
        connection->insert_rows("spdamx", {"ck", "xh", "xysl", "xydj", "xyje", "sl1", "je1", "sl2", "je2"},
                                std::move(balances));
        const std::vector<std::string> columns{"ck", "zy", "dh", "xh", "sl", "je", "cbdj", "jcsl", "JCDj", "jcje",
                                               "frz", "ydh"};
        for (int t = 0; t < kRowsPerPair; ++t) {
            std::vector<Row> rows;
            rows.reserve(kPairs);
            for (int p = 0; p < kPairs; ++p) rows.push_back(ledger_row(p, t));
            connection->insert_rows("sptz", columns, std::move(rows));
        }
        transaction.commit();
        connection->execute("create index ix_spdamx_xh_ck on spdamx (xh, ck)");
        connection->execute("create index ix_sptz_xh_ck on sptz (xh, ck)");
        if (server_engine) connection->execute("analyze");
    }
    ~Book() {
        connection.reset();
        try {
            server->drop(name);
        } catch (const std::exception&) {
        }
        server.reset();
        if (!folder.empty()) fs::remove_all(folder);
    }
    std::string file() const { return folder + "/" + name + ".sqlite"; }
    // Every current figure and running balance wrong.
    void scramble() {
        Transaction transaction(*connection);
        connection->execute("update spdamx set xysl=1, xydj=1, xyje=1");
        connection->execute("update sptz set jcsl=0, JCDj=0, jcje=0 where zy<>'期初库存'");
        transaction.commit();
    }

    bool server_engine;
    std::string uri;
    std::string name;
    std::string folder;
    std::unique_ptr<Server> server;
    std::unique_ptr<Connection> connection;
};

Book& book(bool server_engine) {
    static std::unique_ptr<Book> books[2];
    auto& slot = books[server_engine ? 1 : 0];
    if (!slot) slot = std::make_unique<Book>(server_engine);
    return *slot;
}

const char* kRawLedgerRead = "select id, zy, dh, sl, je, cbdj, frz, jcsl, JCDj, jcje, xh, ck from sptz order by xh, ck, id";
const char* kRawBalanceRead = "select id, ck, xh, xysl, xyje, xydj from spdamx order by xh, ck, id";

int compare_ci(void*, int la, const void* a, int lb, const void* b) {
    auto* pa = static_cast<const unsigned char*>(a);
    auto* pb = static_cast<const unsigned char*>(b);
    while (la > 0 && pa[la - 1] == ' ') --la;
    while (lb > 0 && pb[lb - 1] == ' ') --lb;
    for (int i = 0; i < la && i < lb; ++i) {
        unsigned char ca = pa[i], cb = pb[i];
        if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return la == lb ? 0 : (la < lb ? -1 : 1);
}

void raw_read_embedded(benchmark::State& state) {
    Book& b = book(false);
    sqlite3* db = nullptr;
    sqlite3_open(b.file().c_str(), &db);
    sqlite3_create_collation_v2(db, "CI", SQLITE_UTF8, nullptr, compare_ci, nullptr);
    sqlite3_stmt* ledger = nullptr;
    sqlite3_stmt* balances = nullptr;
    sqlite3_prepare_v2(db, kRawLedgerRead, -1, &ledger, nullptr);
    sqlite3_prepare_v2(db, kRawBalanceRead, -1, &balances, nullptr);
    std::int64_t rows = 0;
    double sum = 0;
    for (auto _ : state) {
        rows = 0;
        for (sqlite3_stmt* stmt : {ledger, balances}) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ++rows;
                int n = sqlite3_column_count(stmt);
                for (int i = 0; i < n; ++i) {
                    if (sqlite3_column_type(stmt, i) == SQLITE_TEXT)
                        sum += sqlite3_column_bytes(stmt, i);
                    else
                        sum += sqlite3_column_double(stmt, i);
                }
            }
            sqlite3_reset(stmt);
        }
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(ledger);
    sqlite3_finalize(balances);
    sqlite3_close(db);
    if (rows != kLedgerRows + kPairs) state.SkipWithError("rows missing");
}

void raw_read_server(benchmark::State& state) {
    Book& b = book(true);
    std::string target = b.uri;
    if (auto query = target.find('?'); query != std::string::npos) target.insert(query, "/" + b.name);
    else target += "/" + b.name;
    PGconn* conn = PQconnectdb(target.c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        state.SkipWithError(PQerrorMessage(conn));
        PQfinish(conn);
        return;
    }
    std::int64_t rows = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        rows = 0;
        for (const char* sql : {kRawLedgerRead, kRawBalanceRead}) {
            PGresult* result = PQexec(conn, sql);
            int n = PQntuples(result), fields = PQnfields(result);
            for (int r = 0; r < n; ++r)
                for (int f = 0; f < fields; ++f) bytes += static_cast<std::size_t>(PQgetlength(result, r, f));
            rows += n;
            PQclear(result);
        }
        benchmark::DoNotOptimize(bytes);
    }
    PQfinish(conn);
    if (rows != kLedgerRows + kPairs) state.SkipWithError("rows missing");
}

void BM_RawLedgerRead(benchmark::State& state, bool server_engine) {
    if (server_engine)
        raw_read_server(state);
    else
        raw_read_embedded(state);
    state.counters["ledger_rows_per_second"] =
        benchmark::Counter(static_cast<double>(kLedgerRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayLedger(benchmark::State& state, bool server_engine) {
    Book& b = book(server_engine);
    inventory::recalculate_stock_balances(*b.connection);
    inventory::RecalculationResult result;
    for (auto _ : state) result = inventory::recalculate_stock_balances(*b.connection);
    if (result.ledger_rows != kLedgerRows || result.ledger_rows_changed != 0) state.SkipWithError("not a replay");
    state.counters["ledger_rows_per_second"] =
        benchmark::Counter(static_cast<double>(kLedgerRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_RecalculateBook(benchmark::State& state, bool server_engine) {
    Book& b = book(server_engine);
    inventory::RecalculationResult result;
    for (auto _ : state) {
        state.PauseTiming();
        b.scramble();
        state.ResumeTiming();
        result = inventory::recalculate_stock_balances(*b.connection);
    }
    if (result.balance_rows != kPairs || result.balance_rows_changed != kPairs ||
        result.ledger_rows_changed < kLedgerRows / 2)
        state.SkipWithError("not a full recalculation");
    state.counters["ledger_rows_per_second"] =
        benchmark::Counter(static_cast<double>(kLedgerRows), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ReplayOnePair(benchmark::State& state, bool server_engine) {
    Book& b = book(server_engine);
    int p = 0;
    for (auto _ : state) {
        auto result = inventory::replay_stock_ledger(*b.connection, warehouse_of(p), goods_of(p));
        if (result.rows != kRowsPerPair) state.SkipWithError("rows missing");
        p = (p + 7919) % kPairs;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    std::vector<bool> engines{false};
    if (!server_uri().empty()) engines.push_back(true);
    for (bool server_engine : engines) {
        std::string engine = server_engine ? "_server" : "_embedded";
        int full_runs = server_engine ? 1 : 2;
        benchmark::RegisterBenchmark(("BM_RawLedgerRead" + engine).c_str(), BM_RawLedgerRead, server_engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(("BM_ReplayLedger" + engine).c_str(), BM_ReplayLedger, server_engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(full_runs);
        benchmark::RegisterBenchmark(("BM_RecalculateBook" + engine).c_str(), BM_RecalculateBook, server_engine)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(full_runs);
        benchmark::RegisterBenchmark(("BM_ReplayOnePair" + engine).c_str(), BM_ReplayOnePair, server_engine)
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        ratios.emplace_back("BM_ReplayLedger" + engine, "BM_RawLedgerRead" + engine);
        ratios.emplace_back("BM_RecalculateBook" + engine, "BM_RawLedgerRead" + engine);
    }
    return morvantis::bench::run_with_ratios(argc, argv, ratios);
}
