// Inserting the same 100 000 rows through Connection with bound parameters
// and through raw sqlite3 calls, in one transaction each, durably committed
// on both sides. The ratio of the two is the cost of the database layer
// (its statement cache, binding, and the decimal check of every row the
// layer's tables carry). The same rows through execute_many and through
// multi-row inserts show what the set-based calls cost.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/db/server.h"
#include "ratio_reporter.h"

namespace fs = std::filesystem;
using namespace morvantis;
using namespace morvantis::db;

namespace {

constexpr int kRows = 100000;

struct Folder {
    Folder() {
        path = (fs::temp_directory_path() / ("morvantis-bench-" + std::to_string(::getpid()))).string();
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string path;
};

const TableDef kTable{"bench_rows",
                      {{"ID", ColumnType::identity()},
                       {"xh", ColumnType::text(20)},
                       {"sl", ColumnType::decimal(18, 2)},
                       {"je", ColumnType::decimal(18, 2)}}};

Params bench_row(int i) { return {"SP" + std::to_string(i % 1000), Decimal(i % 50), Decimal::from_units(i, 2)}; }

// A fresh database with the table for each round, made outside the timing.
template <typename Insert>
void insert_through_connection(benchmark::State& state, Insert insert) {
    Folder folder;
    auto server = open_server(folder.path);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string name = "b" + std::to_string(round++);
        server->create_empty(name);
        server->connect(name)->create_table(kTable);
        state.ResumeTiming();
        // Opening and closing count, as on the raw side.
        auto connection = server->connect(name);
        insert(*connection);
        connection.reset();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertThroughConnection(benchmark::State& state) {
    insert_through_connection(state, [](Connection& connection) {
        Transaction transaction(connection);
        for (int i = 0; i < kRows; ++i)
            connection.execute("insert into bench_rows (xh, sl, je) values (?, ?, ?)", bench_row(i));
        transaction.commit();
    });
}

void BM_InsertManyThroughConnection(benchmark::State& state) {
    insert_through_connection(state, [](Connection& connection) {
        std::vector<Params> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) rows.push_back(bench_row(i));
        connection.execute_many("insert into bench_rows (xh, sl, je) values (?, ?, ?)", rows);
    });
}

void BM_InsertRowsThroughConnection(benchmark::State& state) {
    insert_through_connection(state, [](Connection& connection) {
        std::vector<Row> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) rows.push_back(bench_row(i));
        connection.insert_rows("bench_rows", {"xh", "sl", "je"}, std::move(rows));
    });
}

// The raw side makes a plain table of the same columns through its own
// handle: a table made through Connection has the embedded engine's rounding
// triggers, which call a function only the project's connections register.
const char* kRawTable =
    "create table bench_rows (ID integer primary key autoincrement, xh varchar(20), sl numeric(18,2),"
    " je numeric(18,2))";

// A failed sqlite3 call, with SQLite's message.
struct RawFailure {
    std::string message;
};

void require(sqlite3* db, int rc, int expected, const char* what) {
    if (rc != expected) throw RawFailure{std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

void insert_raw(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    try {
        require(db, sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                SQLITE_OK, "open");
        require(db, sqlite3_exec(db, "pragma journal_mode=WAL; pragma synchronous=FULL", nullptr, nullptr, nullptr),
                SQLITE_OK, "pragmas");
        require(db, sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr), SQLITE_OK, "begin");
        require(db, sqlite3_prepare_v2(db, "insert into bench_rows (xh, sl, je) values (?, ?, ?)", -1, &stmt, nullptr),
                SQLITE_OK, "prepare");
        for (int i = 0; i < kRows; ++i) {
            std::string xh = "SP" + std::to_string(i % 1000);
            require(db, sqlite3_bind_text(stmt, 1, xh.c_str(), static_cast<int>(xh.size()), SQLITE_TRANSIENT),
                    SQLITE_OK, "bind");
            require(db, sqlite3_bind_int64(stmt, 2, i % 50), SQLITE_OK, "bind");
            require(db, sqlite3_bind_double(stmt, 3, i / 100.0), SQLITE_OK, "bind");
            require(db, sqlite3_step(stmt), SQLITE_DONE, "insert");
            require(db, sqlite3_reset(stmt), SQLITE_OK, "reset");
        }
        require(db, sqlite3_finalize(stmt), SQLITE_OK, "finalize");
        stmt = nullptr;
        require(db, sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), SQLITE_OK, "commit");
        require(db, sqlite3_close(db), SQLITE_OK, "close");
    } catch (...) {
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
        throw;
    }
}

void BM_InsertThroughRawSqlite(benchmark::State& state) {
    Folder folder;
    int round = 0;
    for (auto _ : state) {
        std::string file = folder.path + "/r" + std::to_string(round++) + ".sqlite";
        try {
            state.PauseTiming();
            sqlite3* db = nullptr;
            require(db, sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                    SQLITE_OK, "open");
            int rc = sqlite3_exec(db, kRawTable, nullptr, nullptr, nullptr);
            sqlite3_close(db);
            require(nullptr, rc, SQLITE_OK, "create table");
            state.ResumeTiming();
            insert_raw(file);
        } catch (const RawFailure& failure) {
            state.SkipWithError(("raw sqlite3 " + failure.message).c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

// Five runs of each, all runs in one shuffled order; the ratios compare
// medians (a run is a tenth of a second, and the machine's disk and load
// drift from one to the next).
#define INSERT_BENCHMARK(name) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->DisplayAggregatesOnly(true)
INSERT_BENCHMARK(BM_InsertThroughConnection);
INSERT_BENCHMARK(BM_InsertManyThroughConnection);
INSERT_BENCHMARK(BM_InsertRowsThroughConnection);
INSERT_BENCHMARK(BM_InsertThroughRawSqlite);

int main(int argc, char** argv) {
    return morvantis::bench::run_with_ratios(argc, argv,
                                             {{"BM_InsertThroughConnection", "BM_InsertThroughRawSqlite"},
                                              {"BM_InsertManyThroughConnection", "BM_InsertThroughRawSqlite"},
                                              {"BM_InsertRowsThroughConnection", "BM_InsertThroughRawSqlite"}},
                                             true);
}
