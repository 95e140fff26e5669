// Backup and restore of the large book's trade documents (the groups of the
// purchase orders, stock-in and stock-out documents: 1 250 000 lines under
// 75 000 headers) on the embedded engine and on the server:
//   backup/through_temporary   write_partial_backup: the temporary database
//                              rebuilt and filled group by group, each
//                              copied table's rows counted, written to the
//                              file and the file read back and checked
//   backup/plain               write_backup of the same tables of the book
//   restore/through_temporary  the upload of that file into the temporary
//                              database and the restore of its groups over
//                              the book's (structure and rows, IDs kept)
//   restore/plain              load_backup of the plain file into an empty
//                              database
// The closing ratios: each way through the temporary database against the
// plain one; rows per second in the counters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "admin/partial_backup.h"
#include "admin/restore_backup.h"
#include "admin/temporary_database.h"
#include "book_builder.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection_string.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kTradeGroups{"cgd1", "jcd1", "ccd1"};

std::string bench_file(const char* what) {
    return (fs::temp_directory_path() / ("morvantis-bench-backup-" + std::to_string(::getpid()) + "-" + what)).string();
}
std::string bench_temporary() { return "bench_temp_" + std::to_string(::getpid()); }

// The servers the benchmarks made a temporary database on, to drop it at the end.
std::vector<std::string> bench_servers;

std::unique_ptr<db::Server> server_of(db::Connection& connection) {
    const std::string source = db::ConnectionString::parse(connection.connection_string()).data_source;
    bench_servers.push_back(source);
    return db::open_server(source);
}

void drop_bench_temporaries() {
    for (auto& source : bench_servers) {
        try {
            auto server = db::open_server(source);
            if (server->exists(bench_temporary())) server->drop(bench_temporary());
        } catch (const std::exception&) {
        }
    }
}

std::vector<std::string> trade_tables(db::Connection& connection) {
    std::vector<std::string> tables;
    for (auto& group : kTradeGroups)
        for (auto& table : admin::group_tables(connection, group)) tables.push_back(table);
    return tables;
}

long long trade_rows(db::Connection& connection) {
    long long rows = 0;
    for (auto& table : trade_tables(connection))
        rows += *connection.scalar("select count(*) from " + connection.quote_identifier(table)).integer();
    return rows;
}

void set_rows_per_second(benchmark::State& state, long long rows) {
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void backup_through_temporary(benchmark::State& state, BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    auto& account = book->connection();
    auto server = server_of(account);
    const long long rows = trade_rows(account);
    for (auto _ : state) {
        admin::write_partial_backup(*server, account,
                                    {account.database(), bench_file("groups"), kTradeGroups, bench_temporary()});
    }
    set_rows_per_second(state, rows);
}

void backup_plain(benchmark::State& state, BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    auto& account = book->connection();
    const auto tables = trade_tables(account);
    const long long rows = trade_rows(account);
    for (auto _ : state) db::write_backup(account, bench_file("plain"), tables);
    set_rows_per_second(state, rows);
}

void restore_through_temporary(benchmark::State& state, BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    auto& account = book->connection();
    auto server = server_of(account);
    const long long rows = trade_rows(account);
    const std::string file = bench_file("groups");
    if (!fs::exists(file))
        admin::write_partial_backup(*server, account, {account.database(), file, kTradeGroups, bench_temporary()});
    for (auto _ : state) {
        admin::upload_backup(*server, file, bench_temporary());
        auto temporary = server->connect(bench_temporary());
        admin::restore_backup_groups(*temporary, account, {true, true});
    }
    set_rows_per_second(state, rows);
}

void restore_plain(benchmark::State& state, BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    auto& account = book->connection();
    auto server = server_of(account);
    const long long rows = trade_rows(account);
    const std::string file = bench_file("plain");
    if (!fs::exists(file)) db::write_backup(account, file, trade_tables(account));
    const std::string target = "bench_plain_" + std::to_string(::getpid());
    for (auto _ : state) {
        state.PauseTiming();
        if (server->exists(target)) server->drop(target);
        server->create_empty(target);
        state.ResumeTiming();
        auto connection = server->connect(target);
        db::load_backup(*connection, file);
    }
    if (server->exists(target)) server->drop(target);
    set_rows_per_second(state, rows);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    for (auto engine : {BookEngine::Embedded, BookEngine::Server}) {
        const std::string e = engine_name(engine);
        auto add = [&](const std::string& name, void (*run)(benchmark::State&, BookEngine)) {
            benchmark::RegisterBenchmark(name.c_str(), run, engine)
                ->Unit(benchmark::kSecond)
                ->UseRealTime()
                ->Iterations(1)
                ->Repetitions(3);
        };
        add("backup/through_temporary/" + e, backup_through_temporary);
        add("backup/plain/" + e, backup_plain);
        add("restore/through_temporary/" + e, restore_through_temporary);
        add("restore/plain/" + e, restore_plain);
        ratios.emplace_back("backup/through_temporary/" + e, "backup/plain/" + e);
        ratios.emplace_back("restore/through_temporary/" + e, "restore/plain/" + e);
    }
    int result = run_with_ratios(argc, argv, ratios);
    drop_bench_temporaries();
    Books::close();
    for (auto* what : {"groups", "plain"}) fs::remove(bench_file(what));
    return result;
}
