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
//   restore/peak_memory        the whole book backed up (every table, the
//                              backup a close or an archive is) and restored
//                              by restore_database in a process that does
//                              nothing else; its peak resident memory
//                              (VmHWM, which starts afresh with the process)
//                              is the counter peak_rss_mb: a restore reads
//                              and loads in chunks, so this stays below
//                              256 MB whatever the file's size (file_mb).
// The closing ratios: each way through the temporary database against the
// plain one; rows per second in the counters. A failure of any step ends its
// benchmark with the error's message, never the program.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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
        admin::restore_backup_groups(*server, account, {true, true}, bench_temporary());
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

// The peak resident memory of this process so far, in kilobytes.
long peak_resident_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The child's side: restores `file` as database `name` of `source`, then
// writes its peak memory (or the error) to `out`.
int restore_child(const std::string& source, const std::string& name, const std::string& file, const std::string& out) {
    std::ofstream report(out, std::ios::trunc);
    try {
        auto server = db::open_server(source);
        db::restore_database(*server, name, file, true);
        report << peak_resident_kb() << '\n';
        return 0;
    } catch (const std::exception& e) {
        report << "error: " << e.what() << '\n';
        return 1;
    }
}

// Runs restore_child in a new process of this program; returns its peak
// memory in kilobytes.
long restore_in_child(const std::string& source, const std::string& name, const std::string& file) {
    const std::string out = bench_file("child-report");
    std::vector<std::string> words{"bench_backup_restore", "--restore-child", source, name, file, out};
    std::vector<char*> args;
    for (auto& word : words) args.push_back(word.data());
    args.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, args.data(), environ) != 0)
        throw std::runtime_error(std::string("cannot start the restore: ") + std::strerror(errno));
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream report(out);
    std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    fs::remove(out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty() || text.rfind("error", 0) == 0)
        throw std::runtime_error("the restore failed: " + text);
    return std::stol(text);
}

void restore_peak_memory(benchmark::State& state, BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    auto& account = book->connection();
    const std::string source = db::ConnectionString::parse(account.connection_string()).data_source;
    const std::string file = bench_file("whole");
    if (!fs::exists(file)) db::write_backup(account, file);
    const std::string target = "bench_whole_" + std::to_string(::getpid());
    long peak_kb = 0;
    for (auto _ : state) peak_kb = std::max(peak_kb, restore_in_child(source, target, file));
    auto server = db::open_server(source);
    if (server->exists(target)) server->drop(target);
    state.counters["peak_rss_mb"] = static_cast<double>(peak_kb) / 1024.0;
    state.counters["file_mb"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
    fs::remove(file);
}

// A benchmark whose step fails is skipped with the failure's message.
template <void (*Run)(benchmark::State&, BookEngine)>
void reported(benchmark::State& state, BookEngine engine) {
    try {
        Run(state, engine);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--restore-child") return restore_child(argv[2], argv[3], argv[4], argv[5]);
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
        add("backup/through_temporary/" + e, reported<backup_through_temporary>);
        add("backup/plain/" + e, reported<backup_plain>);
        add("restore/through_temporary/" + e, reported<restore_through_temporary>);
        add("restore/plain/" + e, reported<restore_plain>);
        benchmark::RegisterBenchmark(("restore/peak_memory/" + e).c_str(), reported<restore_peak_memory>, engine)
            ->Unit(benchmark::kSecond)
            ->UseRealTime()
            ->Iterations(1);
        ratios.emplace_back("backup/through_temporary/" + e, "backup/plain/" + e);
        ratios.emplace_back("restore/through_temporary/" + e, "restore/plain/" + e);
    }
    int result = run_with_ratios(argc, argv, ratios);
    drop_bench_temporaries();
    Books::close();
    for (auto* what : {"groups", "plain", "whole"}) fs::remove(bench_file(what));
    return result;
}
