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
//                              and loads a few rows at a time, so this
//                              stays below 256 MB whatever the file's size
//                              (file_mb).
// Beside them, on the server, the server's own bulk copy of the same rows
// through libpq, what a backup and a restore cannot beat:
//   copy_out                   "copy <table> to stdout" of the same tables,
//                              the rows written to a file as they come
//   copy_in                    the same tables made in an empty database,
//                              their rows (the text copy_out gave) loaded by
//                              "copy <table> from stdin", then their
//                              indexes; one transaction
// The closing ratios: each way through the temporary database against the
// plain one, and on the server the plain ones against the server's own copy
// (backup/plain against copy_out, restore/plain against copy_in), then the
// restores' peak memory; rows per second in the counters. Repetitions run
// in one shuffled order, so that a change in the machine's load falls on
// both sides of a ratio alike. A failure of any step ends its benchmark with
// the error's message, never the program.
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "admin/partial_backup.h"
#include "admin/restore_backup.h"
#include "admin/temporary_database.h"
#include "book_builder.h"
#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection_string.h"
#include "platform/db/postgresql/postgresql_connection.h"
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

// A libpq session of its own on database `name` of the server `source`.
struct RawSession {
    RawSession(const std::string& source, const std::string& name) : conn(db::pg::connect_to(source, name)) {}
    ~RawSession() { PQfinish(conn); }
    RawSession(const RawSession&) = delete;
    RawSession& operator=(const RawSession&) = delete;

    void run(const std::string& sql) {
        PGresult* result = PQexec(conn, sql.c_str());
        const auto status = PQresultStatus(result);
        std::string message = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK ? "" : PQresultErrorMessage(result);
        PQclear(result);
        if (!message.empty()) throw std::runtime_error(sql + ": " + message);
    }
    // After a copy's data: its own result.
    void finish_copy(const std::string& sql) {
        std::string message;
        while (PGresult* result = PQgetResult(conn)) {
            if (PQresultStatus(result) != PGRES_COMMAND_OK && message.empty()) message = PQresultErrorMessage(result);
            PQclear(result);
        }
        if (!message.empty()) throw std::runtime_error(sql + ": " + message);
    }

    PGconn* conn;
};

// "copy <table> to stdout", each row's text handed to `out`.
template <class Out>
void copy_out_table(RawSession& session, const std::string& quoted_table, Out&& out) {
    const std::string sql = "copy " + quoted_table + " to stdout";
    PGresult* started = PQexec(session.conn, sql.c_str());
    const bool copying = PQresultStatus(started) == PGRES_COPY_OUT;
    std::string message = copying ? "" : PQresultErrorMessage(started);
    PQclear(started);
    if (!copying) throw std::runtime_error(sql + ": " + message);
    char* line = nullptr;
    int length = 0;
    while ((length = PQgetCopyData(session.conn, &line, 0)) > 0) {
        out(line, static_cast<std::size_t>(length));
        PQfreemem(line);
    }
    if (length == -2) throw std::runtime_error(sql + ": " + PQerrorMessage(session.conn));
    session.finish_copy(sql);
}

// The server's name of the book's database and its server.
std::string server_database(db::Connection& connection) { return ascii_lower(connection.database()); }
std::string server_source(db::Connection& connection) {
    return db::ConnectionString::parse(connection.connection_string()).data_source;
}

void copy_out(benchmark::State& state, BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    auto& account = book->connection();
    const auto tables = trade_tables(account);
    const long long rows = trade_rows(account);
    RawSession session(server_source(account), server_database(account));
    for (auto _ : state) {
        std::ofstream file(bench_file("copy-out"), std::ios::binary | std::ios::trunc);
        for (auto& table : tables)
            copy_out_table(session, account.quote_identifier(table),
                           [&](const char* line, std::size_t length) { file.write(line, static_cast<std::streamsize>(length)); });
        file.flush();
        if (!file) throw std::runtime_error("cannot write " + bench_file("copy-out"));
    }
    set_rows_per_second(state, rows);
}

void copy_in(benchmark::State& state, BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    auto& account = book->connection();
    auto server = server_of(account);
    const auto tables = trade_tables(account);
    const long long rows = trade_rows(account);
    // Each table's definition (as the restore makes it: its columns, then
    // its indexes) and its rows as the server's copy text, before the clock.
    struct Table {
        std::string create;
        std::vector<std::string> indexes;
        std::string copy;
        std::string file;
    };
    std::vector<Table> loads;
    {
        RawSession source(server_source(account), server_database(account));
        for (auto& name : tables) {
            db::TableDef def = db::require_table_def(account, name);
            Table table;
            db::TableDef columns_only = def;
            columns_only.indexes.clear();
            table.create = account.create_table_sql(columns_only);
            for (auto& index : def.indexes) table.indexes.push_back(account.create_index_sql(def.name, index));
            table.copy = "copy " + account.quote_identifier(def.name) + " from stdin";
            table.file = bench_file(("copy-in-" + def.name).c_str());
            std::ofstream out(table.file, std::ios::binary | std::ios::trunc);
            copy_out_table(source, account.quote_identifier(def.name),
                           [&](const char* line, std::size_t length) { out.write(line, static_cast<std::streamsize>(length)); });
            loads.push_back(std::move(table));
        }
    }
    const std::string target = "bench_copy_" + std::to_string(::getpid());
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        state.PauseTiming();
        if (server->exists(target)) server->drop(target);
        server->create_empty(target);
        state.ResumeTiming();
        RawSession session(server_source(account), target);
        session.run("begin");
        for (auto& table : loads) {
            session.run(table.create);
            PGresult* started = PQexec(session.conn, table.copy.c_str());
            const bool copying = PQresultStatus(started) == PGRES_COPY_IN;
            std::string message = copying ? "" : PQresultErrorMessage(started);
            PQclear(started);
            if (!copying) throw std::runtime_error(table.copy + ": " + message);
            std::ifstream in(table.file, std::ios::binary);
            while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0)
                if (PQputCopyData(session.conn, buffer.data(), static_cast<int>(in.gcount())) != 1)
                    throw std::runtime_error(table.copy + ": " + PQerrorMessage(session.conn));
            if (PQputCopyEnd(session.conn, nullptr) != 1) throw std::runtime_error(table.copy + ": " + PQerrorMessage(session.conn));
            session.finish_copy(table.copy);
            for (auto& index : table.indexes) session.run(index);
        }
        session.run("commit");
    }
    if (server->exists(target)) server->drop(target);
    for (auto& table : loads) fs::remove(table.file);
    set_rows_per_second(state, rows);
}

// The peak memory of each engine's restore, for the closing lines.
std::map<std::string, std::pair<double, double>> peak_memory_mb;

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
    peak_memory_mb[engine_name(engine)] = {state.counters["peak_rss_mb"], state.counters["file_mb"]};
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
        if (engine == BookEngine::Server) {
            add("copy_out/" + e, reported<copy_out>);
            add("copy_in/" + e, reported<copy_in>);
            ratios.emplace_back("backup/plain/" + e, "copy_out/" + e);
            ratios.emplace_back("restore/plain/" + e, "copy_in/" + e);
        }
    }
    int result = run_with_ratios(argc, argv, ratios, true);
    for (auto& [engine, memory] : peak_memory_mb)
        std::printf("peak memory of restore/peak_memory/%s: %.1f MB for a file of %.1f MB\n", engine.c_str(),
                    memory.first, memory.second);
    drop_bench_temporaries();
    Books::close();
    for (auto* what : {"groups", "plain", "whole", "copy-out"}) fs::remove(bench_file(what));
    return result;
}
