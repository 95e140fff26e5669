#include "support/test_databases.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>

#include "common/text.h"
#include "platform/db/backup_file.h"
#include <libpq-fe.h>

#include "platform/db/postgresql/postgresql_connection.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/db/postgresql/postgresql_sql.h"

namespace fs = std::filesystem;

namespace morvantis::testing {

namespace {

// The start time of a process (clock ticks since boot, the 22nd field of
// /proc/<pid>/stat), nullopt when there is no such process.
std::optional<unsigned long long> process_start(long pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!stat || !std::getline(stat, text)) return std::nullopt;
    // The command name in parentheses may hold blanks: count from after it.
    auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field)) return std::nullopt;
    try {
        return std::stoull(field);
    } catch (...) {
        return std::nullopt;
    }
}

std::string base36(unsigned long long value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36]);
        value /= 36;
    } while (value);
    return digits;
}

// "<pid>" (names from before run tokens) or "<pid>s<start>".
const char* const kTokenPattern = "([0-9]+(?:s[0-9a-z]+)?)";

std::string token_matched(const std::string& name, const std::regex& pattern) {
    std::smatch match;
    return std::regex_match(name, match, pattern) ? match[1].str() : std::string();
}

// Whether what a run left behind may go: another run's, and that run over.
bool left_by_ended_run(const std::string& token) { return !token.empty() && token != run_token() && run_has_ended(token); }

}  // namespace

std::string run_token_of_process(long pid) {
    auto start = process_start(pid);
    return start ? std::to_string(pid) + "s" + base36(*start) : std::string();
}

std::string run_token() {
    static const std::string token = run_token_of_process(static_cast<long>(::getpid()));
    return token;
}

bool run_has_ended(const std::string& token) {
    static const std::regex pattern("([0-9]+)(?:s([0-9a-z]+))?");
    std::smatch match;
    if (!std::regex_match(token, match, pattern)) return false;
    long pid = 0;
    try {
        pid = std::stol(match[1].str());
    } catch (...) {
        return false;
    }
    auto start = process_start(pid);
    if (!start) return true;
    // A live process of that id: the same run only when it started then.
    return match[2].matched && base36(*start) != match[2].str();
}

std::string run_token_of_database(const std::string& name) {
    static const std::regex pattern(std::string("t") + kTokenPattern + "_[0-9]+_.*");
    return token_matched(name, pattern);
}

std::string run_token_of_folder(const std::string& name) {
    static const std::regex pattern(std::string("morvantis-test-") + kTokenPattern + "-[0-9]+");
    return token_matched(name, pattern);
}

std::vector<std::string> drop_databases_of_ended_runs(db::Server& server) {
    std::vector<std::string> dropped;
    auto* pg = dynamic_cast<db::PgServer*>(&server);
    for (const db::DatabaseInfo& database : server.databases()) {
        if (!left_by_ended_run(run_token_of_database(database.name))) continue;
        try {
            if (pg) pg->drop_forcefully(database.name);
            else server.drop(database.name);
            dropped.push_back(database.name);
        } catch (...) {
            // Another run may be dropping it at the same time.
        }
    }
    return dropped;
}

std::vector<std::string> remove_folders_of_ended_runs(const std::string& parent) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(parent, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory(ec) || !left_by_ended_run(run_token_of_folder(name))) continue;
        fs::remove_all(entry.path(), ec);
        if (!ec) removed.push_back(name);
    }
    return removed;
}

TempFolder::TempFolder() {
    static std::once_flag leftovers;
    std::call_once(leftovers, [] { remove_folders_of_ended_runs(fs::temp_directory_path().string()); });
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() / ("morvantis-test-" + run_token() + "-" + std::to_string(counter++));
    fs::create_directories(p);
    path_ = p.string();
}

TempFolder::~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string template_path() { return MORVANTIS_TEMPLATE_PATH; }

bool postgresql_configured() {
    const char* uri = std::getenv("MORVANTIS_TEST_PG_URI");
    return uri && *uri;
}

std::vector<std::string> test_engines() {
    std::vector<std::string> engines{"sqlite"};
    const char* uri = std::getenv("MORVANTIS_TEST_PG_URI");
    if (uri && *uri) engines.push_back("postgresql");
    return engines;
}

TestServer::TestServer(const std::string& engine) : engine_(engine) {
    if (engine == "postgresql") {
        data_source_ = std::getenv("MORVANTIS_TEST_PG_URI");
    } else {
        folder_ = std::make_unique<TempFolder>();
        data_source_ = folder_->path();
    }
    server_ = db::open_server(data_source_);
    if (engine == "postgresql") {
        static std::once_flag leftovers;
        std::call_once(leftovers, [this] { drop_databases_of_ended_runs(*server_); });
    }
}

TestServer::~TestServer() {
    if (engine_ == "postgresql") {
        // A test may still hold connections (members of its fixture outlive
        // TearDown): their sessions are ended so no database is left behind.
        auto* pg = dynamic_cast<db::PgServer*>(server_.get());
        for (auto& name : made_) {
            try {
                if (pg) pg->drop_forcefully(name);
                else if (server_->exists(name)) server_->drop(name);
            } catch (...) {
            }
        }
    }
}

std::string TestServer::unique_name(const std::string& stem) {
    static std::atomic<int> counter{0};
    std::string name = "t" + run_token() + "_" + std::to_string(counter++) + "_" + stem;
    made_.push_back(name);
    return name;
}

namespace {

// On PostgreSQL, restoring the template costs the server a second or more
// for each test (two thousand statements); copying a database restored from
// it once (CREATE DATABASE ... TEMPLATE) a small part of that. The restored
// copy is named for the template file's size and time, made once on a
// server by whichever test process comes first (the others wait on an
// advisory lock), and kept for later runs; a new template's copy replaces
// older ones.
std::string template_copy_name() {
    const fs::path path = template_path();
    const auto size = fs::file_size(path);
    const auto time = fs::last_write_time(path).time_since_epoch().count();
    return "morvantis_test_template_" + base36(size) + "_" + base36(static_cast<unsigned long long>(time));
}

// The server's maintenance database, which the program itself never opens,
// on a plain session: CREATE DATABASE runs in no transaction.
class MaintenanceSession {
public:
    explicit MaintenanceSession(const std::string& uri) : conn_(db::pg::connect_to(uri, "postgres")) {}
    ~MaintenanceSession() { PQfinish(conn_); }
    PGconn* connection() const { return conn_; }
    void run(const std::string& sql) {
        PGresult* result = PQexec(conn_, sql.c_str());
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
        const std::string error = ok ? "" : PQresultErrorMessage(result);
        PQclear(result);
        if (!ok) throw std::runtime_error(sql + ": " + error);
    }

private:
    PGconn* conn_;
};

// The server folds the names the program gives it to lower case.
std::string quoted(const std::string& name) { return db::pg::quote_name(ascii_lower(name)); }

// The copies are made under the advisory lock held shared, so that many
// test processes copy at once; the restore, and the drop of an older
// template's copy, under it held exclusively, so no copy is dropped while
// another process copies it.
void copy_of_template(db::Server& server, const std::string& uri, const std::string& name) {
    static const std::string copy = template_copy_name();
    MaintenanceSession maintenance(uri);
    // Copying the files is several times quicker than writing the copy
    // through the log, the default since version 15, which knows the choice.
    std::string create = "create database " + quoted(name) + " template " + quoted(copy);
    if (PQserverVersion(maintenance.connection()) >= 150000) create += " strategy file_copy";
    // The locks go with the session, also when a statement fails.
    maintenance.run("select pg_advisory_lock_shared(1297044321)");
    if (!server.exists(copy)) {
        maintenance.run("select pg_advisory_unlock_shared(1297044321)");
        maintenance.run("select pg_advisory_lock(1297044321)");
        if (!server.exists(copy)) {
            for (const db::DatabaseInfo& database : server.databases())
                if (database.name.rfind("morvantis_test_template_", 0) == 0) try {
                        server.drop(database.name);
                    } catch (...) {
                        // In use by another run: left for a later run.
                    }
            db::restore_database(server, copy, template_path(), false);
        }
        maintenance.run("select pg_advisory_unlock(1297044321)");
        maintenance.run("select pg_advisory_lock_shared(1297044321)");
    }
    maintenance.run(create);
}

}  // namespace

std::string TestServer::create_from_template(const std::string& stem) {
    std::string name = unique_name(stem);
    if (engine_ == "postgresql") copy_of_template(*server_, data_source_, name);
    else db::restore_database(*server_, name, template_path(), false);
    return name;
}

void EngineTest::TearDown() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    test_server.reset();
}

}  // namespace morvantis::testing
