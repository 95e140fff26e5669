// Inserting the same 100 000 rows through Connection with bound parameters
// and through raw sqlite3 calls, in one transaction each. The ratio of the
// two is the cost of the database layer.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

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

void BM_InsertThroughConnection(benchmark::State& state) {
    Folder folder;
    auto server = open_server(folder.path);
    int round = 0;
    for (auto _ : state) {
        std::string name = "b" + std::to_string(round++);
        server->create_empty(name);
        auto connection = server->connect(name);
        connection->create_table(kTable);
        Transaction transaction(*connection);
        for (int i = 0; i < kRows; ++i)
            connection->execute("insert into bench_rows (xh, sl, je) values (?, ?, ?)",
                                {"SP" + std::to_string(i % 1000), Decimal(i % 50), Decimal::from_units(i, 2)});
        transaction.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertThroughRawSqlite(benchmark::State& state) {
    Folder folder;
    auto server = open_server(folder.path);
    int round = 0;
    for (auto _ : state) {
        std::string name = "r" + std::to_string(round++);
        server->create_empty(name);
        {
            auto connection = server->connect(name);
            connection->create_table(kTable);
        }
        sqlite3* db = nullptr;
        sqlite3_open((folder.path + "/" + name + ".sqlite").c_str(), &db);
        sqlite3_exec(db, "pragma journal_mode=WAL; pragma synchronous=NORMAL; begin immediate", nullptr, nullptr,
                     nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "insert into bench_rows (xh, sl, je) values (?, ?, ?)", -1, &stmt, nullptr);
        for (int i = 0; i < kRows; ++i) {
            std::string xh = "SP" + std::to_string(i % 1000);
            sqlite3_bind_text(stmt, 1, xh.c_str(), static_cast<int>(xh.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 2, i % 50);
            sqlite3_bind_double(stmt, 3, i / 100.0);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_InsertThroughConnection)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InsertThroughRawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    return morvantis::bench::run_with_ratios(argc, argv,
                                             {{"BM_InsertThroughConnection", "BM_InsertThroughRawSqlite"}});
}
