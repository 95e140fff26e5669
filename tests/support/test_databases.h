#pragma once
// Databases for tests, on every engine the run has: the embedded engine
// always, PostgreSQL when MORVANTIS_TEST_PG_URI names a server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/server.h"

namespace morvantis::testing {

// This run of the tests: its process id and the process's start time, so
// that a later run under the same (reused) process id is another run.
// Every folder and database a run makes is named with it
// ("t<pid>s<start>_..."), and what a run that has ended left behind (a
// crash, a kill) is removed by the next run: a run is over when no process
// of that id with that start time is alive.
std::string run_token();
// The run token of the live process `pid`; "" when there is none.
std::string run_token_of_process(long pid);
// Whether the process of a run token (or of the bare process id that names
// from before run tokens carry) has ended. False for anything else.
bool run_has_ended(const std::string& token);
// The run token a test database or folder name carries ("t<token>_...",
// "morvantis-test-<token>-..."), or "" when it is no name of a test run.
std::string run_token_of_database(const std::string& name);
std::string run_token_of_folder(const std::string& name);
// Drops the databases of the server, and removes the folders under the
// temporary directory, that runs which have ended left behind; another
// live run's are kept. Returns the names dropped or removed.
std::vector<std::string> drop_databases_of_ended_runs(db::Server& server);
std::vector<std::string> remove_folders_of_ended_runs(const std::string& parent);

// A folder of its own, removed at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The template backup the build made.
std::string template_path();

// True when MORVANTIS_TEST_PG_URI names a PostgreSQL server for this run.
bool postgresql_configured();

// The engines of this run, as test parameters ("sqlite", "postgresql").
std::vector<std::string> test_engines();

// A server on `engine` for one test: a fresh folder for the embedded engine,
// database names with a unique prefix on PostgreSQL (dropped at the end).
class TestServer {
public:
    explicit TestServer(const std::string& engine);
    ~TestServer();
    db::Server& server() { return *server_; }
    const std::string& data_source() const { return data_source_; }
    // A unique database name for this test.
    std::string unique_name(const std::string& stem);
    // A new database made from the template; returns its name.
    std::string create_from_template(const std::string& stem = "acct");
    std::unique_ptr<db::Connection> connect(const std::string& name) { return server_->connect(name); }

private:
    std::string engine_;
    std::unique_ptr<TempFolder> folder_;
    std::string data_source_;
    std::unique_ptr<db::Server> server_;
    std::vector<std::string> made_;
};

// Parameterised over the engines: TEST_P(X, ...) with
// INSTANTIATE_TEST_SUITE_P(Engines, X, EngineValues(), EngineName).
class EngineTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { test_server = std::make_unique<TestServer>(GetParam()); }
    // Runs the deletions that closed windows have posted, while the fixture
    // and the login context those windows refer to are still there.
    void TearDown() override;
    std::unique_ptr<TestServer> test_server;
};

// An EngineTest with a fresh empty database and a connection to it.
class EngineDatabaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        name = test_server->unique_name("db");
        test_server->server().create_empty(name);
        connection = test_server->connect(name);
    }
    void TearDown() override {
        connection.reset();
        EngineTest::TearDown();
    }
    db::Connection& c() { return *connection; }

    std::string name;
    std::unique_ptr<db::Connection> connection;
};

// A test of the PostgreSQL engine alone: skipped (and says so) without a server.
class PostgresqlTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!postgresql_configured()) GTEST_SKIP() << "MORVANTIS_TEST_PG_URI not set: PostgreSQL case skipped";
        test_server = std::make_unique<TestServer>("postgresql");
    }
    void TearDown() override { test_server.reset(); }
    std::unique_ptr<TestServer> test_server;
};

inline auto EngineValues() { return ::testing::ValuesIn(test_engines()); }
inline std::string EngineName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace morvantis::testing
