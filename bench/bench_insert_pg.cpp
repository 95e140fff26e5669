// The insert benchmark of bench_insert.cpp on the PostgreSQL engine: the same
// 100 000 rows through Connection with bound parameters and through raw
// libpq calls (one prepared statement, a round trip per row), in one
// transaction each. The ratio of the two is the cost of the database layer
// on the server engine; execute_many (pipelined) and insert_rows (multi-row
// inserts) show what sending many rows at once saves.
//
// Needs a server: MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI (for
// instance from scripts/start-test-postgres.sh); without one it says so and
// skips.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/db/postgresql/postgresql_server.h"
#include "bench_common.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::bench::server_uri;

namespace {

constexpr int kRows = 100000;

const TableDef kTable{"bench_rows",
                      {{"ID", ColumnType::identity()},
                       {"xh", ColumnType::text(20)},
                       {"sl", ColumnType::decimal(18, 2)},
                       {"je", ColumnType::decimal(18, 2)}}};


// A database of its own for one round, dropped at the end.
struct BenchDatabase {
    BenchDatabase(PgServer& server, const std::string& stem) : server(server) {
        name = "bench_" + std::to_string(::getpid()) + "_" + stem;
        if (server.exists(name)) server.drop_forcefully(name);
        server.create_empty(name);
        auto connection = server.connect(name);
        connection->create_table(kTable);
    }
    ~BenchDatabase() {
        try {
            server.drop_forcefully(name);
        } catch (...) {
        }
    }
    PgServer& server;
    std::string name;
};

Params bench_row(int i) { return {"SP" + std::to_string(i % 1000), Decimal(i % 50), Decimal::from_units(i, 2)}; }

// A database of its own for each round, made and connected to outside the timing.
template <typename Insert>
void insert_through_connection(benchmark::State& state, const char* stem, Insert insert) {
    std::string uri = server_uri();
    if (uri.empty()) {
        state.SkipWithError("no PostgreSQL server: set MORVANTIS_BENCH_PG_URI");
        return;
    }
    PgServer server(uri);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDatabase database(server, stem + std::to_string(round++));
        auto connection = server.connect(database.name);
        state.ResumeTiming();
        insert(*connection);
        state.PauseTiming();
        connection.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertThroughConnectionPg(benchmark::State& state) {
    insert_through_connection(state, "c", [](Connection& connection) {
        Transaction transaction(connection);
        for (int i = 0; i < kRows; ++i)
            connection.execute("insert into bench_rows (xh, sl, je) values (?, ?, ?)", bench_row(i));
        transaction.commit();
    });
}

// The same rows through execute_many: pipelined, a round trip per chunk.
void BM_InsertManyThroughConnectionPg(benchmark::State& state) {
    insert_through_connection(state, "m", [](Connection& connection) {
        std::vector<Params> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) rows.push_back(bench_row(i));
        connection.execute_many("insert into bench_rows (xh, sl, je) values (?, ?, ?)", rows);
    });
}

// The same rows through multi-row inserts.
void BM_InsertRowsThroughConnectionPg(benchmark::State& state) {
    insert_through_connection(state, "i", [](Connection& connection) {
        std::vector<Row> rows;
        rows.reserve(kRows);
        for (int i = 0; i < kRows; ++i) rows.push_back(bench_row(i));
        connection.insert_rows("bench_rows", {"xh", "sl", "je"}, std::move(rows));
    });
}

void BM_InsertThroughRawLibpq(benchmark::State& state) {
    std::string uri = server_uri();
    if (uri.empty()) {
        state.SkipWithError("no PostgreSQL server: set MORVANTIS_BENCH_PG_URI");
        return;
    }
    PgServer server(uri);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchDatabase database(server, "r" + std::to_string(round++));
        const char* keys[] = {"dbname", "dbname", nullptr};
        const char* values[] = {uri.c_str(), database.name.c_str(), nullptr};
        PGconn* conn = PQconnectdbParams(keys, values, 1);
        state.ResumeTiming();
        PQclear(PQexec(conn, "begin"));
        PQclear(PQprepare(conn, "ins", "insert into bench_rows (xh, sl, je) values ($1, $2, $3)", 3, nullptr));
        char sl[32], je[32];
        for (int i = 0; i < kRows; ++i) {
            std::string xh = "SP" + std::to_string(i % 1000);
            std::snprintf(sl, sizeof sl, "%d", i % 50);
            std::snprintf(je, sizeof je, "%d.%02d", i / 100, i % 100);
            const char* params[] = {xh.c_str(), sl, je};
            PQclear(PQexecPrepared(conn, "ins", 3, params, nullptr, nullptr, 0));
        }
        PQclear(PQexec(conn, "commit"));
        state.PauseTiming();
        PQfinish(conn);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(BM_InsertThroughConnectionPg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertManyThroughConnectionPg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertRowsThroughConnectionPg)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertThroughRawLibpq)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    if (server_uri().empty())
        std::printf("bench_insert_pg: no PostgreSQL server (MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI): skipped\n");
    return morvantis::bench::run_with_ratios(argc, argv,
                                             {{"BM_InsertThroughConnectionPg", "BM_InsertThroughRawLibpq"},
                                              {"BM_InsertManyThroughConnectionPg", "BM_InsertThroughRawLibpq"},
                                              {"BM_InsertRowsThroughConnectionPg", "BM_InsertThroughRawLibpq"}});
}
