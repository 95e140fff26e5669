// A restore killed while the server runs its "create database": the server
// finishes the statement after its client has died, and what it made must
// be a database the next restore knows for a leftover of the program's own.
// (The embedded engine writes its mark before it makes the database file.)
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_connection.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "platform/db/postgresql/postgresql_sql.h"
#include "platform/db/work_database_names.h"
#include "support/child_process.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::PostgresqlTest;
using morvantis::testing::TempFolder;

namespace {

// A session of the server's maintenance database, for what the program's
// own layer does not do: read the server's list of sessions, hold a lock.
class Maintenance {
public:
    explicit Maintenance(const std::string& uri) : conn_(pg::connect_to(uri, "postgres")) {}
    ~Maintenance() { PQfinish(conn_); }
    Maintenance(const Maintenance&) = delete;
    Maintenance& operator=(const Maintenance&) = delete;

    // The first field of each row.
    std::vector<std::string> column(const std::string& sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        for (const std::string& p : params) values.push_back(p.c_str());
        PGresult* result = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(),
                                        nullptr, nullptr, 0);
        const auto status = PQresultStatus(result);
        std::vector<std::string> rows;
        if (status == PGRES_TUPLES_OK)
            for (int i = 0; i < PQntuples(result); ++i) rows.push_back(PQgetvalue(result, i, 0));
        const std::string error = PQresultErrorMessage(result);
        PQclear(result);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(sql + ": " + error);
        return rows;
    }

private:
    PGconn* conn_;
};

// The start of a create statement of a loading database for `name`, as a
// pattern of "like": made by process `pid` when given.
std::string create_of_loading_database(const std::string& name, const std::string& pid = "") {
    std::string pattern;
    for (char c : "create database \"" + ascii_lower(name) + "_rs" + pid) {
        if (c == '_' || c == '%' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// A restore whose process kills itself once the server runs its "create
// database" of the loading database and waits inside it for a lock: a
// thread of its own watches the server's sessions. Arguments: data source,
// database name, backup file.
const morvantis::testing::ChildRoutineRegistration restore_killed_inside_create(
    "restore killed inside create database", [](const std::vector<std::string>& a) {
        const std::string uri = a.at(0);
        const std::string pattern = create_of_loading_database(a.at(1), std::to_string(::getpid()) + "_");
        std::thread([uri, pattern] {
            Maintenance watching(uri);
            for (;;) {
                if (!watching
                         .column("select pid from pg_stat_activity where wait_event_type = 'Lock' and query like $1",
                                 {pattern})
                         .empty())
                    std::raise(SIGKILL);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }).detach();
        restore_database(*open_server(uri), a.at(1), a.at(2), true);
    });

class KilledRestore : public PostgresqlTest {};

TEST_F(KilledRestore, WhatTheServerMadeAfterTheRestoreDiedGoesWithTheNextRestore) {
    TempFolder files;
    auto& server = test_server->server();
    const std::string name = test_server->create_from_template("keep");
    const std::string file = files.path() + "/keep.bak";
    write_backup(*test_server->connect(name), file);
    // A restore that ends: whatever the server needs for restores is there.
    restore_database(server, name, file, true);

    Maintenance maintenance(test_server->data_source());
    // Every database the server copies a new one from stays locked while
    // the restore runs (a comment changed in a transaction still open, which
    // a copy of that database waits for): its "create database" waits.
    maintenance.column("begin");
    for (const std::string& source : maintenance.column("select datname from pg_database where datistemplate"))
        maintenance.column("comment on database " + pg::quote_name(source) + " is null");
    const morvantis::testing::ChildEnd end = morvantis::testing::run_child_routine(
        "restore killed inside create database", {test_server->data_source(), name, file});
    ASSERT_FALSE(end.timed_out) << "the restore never waited inside its create database";
    ASSERT_EQ(end.signal, SIGKILL) << "the restore ended before it was killed";
    // The server runs the create on, its client gone, and then ends the
    // session, and with it the hold of the database's name.
    const std::vector<std::string> creating =
        maintenance.column("select query from pg_stat_activity where query like $1", {create_of_loading_database(name)});
    ASSERT_EQ(creating.size(), 1u);
    const std::string quoted_name = creating.front().substr(creating.front().find('"') + 1);
    const std::string leftover = quoted_name.substr(0, quoted_name.find('"'));
    maintenance.column("rollback");
    // Held here from the moment the session is gone, so that no other
    // test's restore on this server drops it first.
    std::unique_ptr<NameHold> hold;
    for (int i = 0; i < 30000 && !hold; ++i) {
        hold = server.try_hold(leftover);
        if (!hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(hold, nullptr) << "the server did not end the killed restore's session";
    ASSERT_TRUE(server.exists(leftover)) << "the server did not finish the create: " << leftover;
    hold.reset();

    restore_database(server, name, file, true);
    const bool left_behind = server.exists(leftover);
    if (left_behind) dynamic_cast<PgServer&>(server).drop_forcefully(leftover);
    EXPECT_FALSE(left_behind) << leftover;
}

}  // namespace
