// The tests' own harness: a fixture whose set-up failed tears down without
// a crash of its own, and the databases and folders of a run carry the run,
// so that a run that ended without cleaning up (a crash, a kill) neither
// stops a later run under the same process id nor stays behind for good.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <filesystem>

#include "support/test_databases.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

namespace fs = std::filesystem;

TEST(TestHarness, AWindowTestWhoseSetUpNeverMadeItsCatalogueTearsDown) {
    struct Probe : WindowTest {
        void TestBody() override {}
        using WindowTest::TearDown;
        using WindowTest::catalog;
    };
    Probe probe;
    probe.TearDown();
    EXPECT_FALSE(probe.catalog);
}

// A process id that no process holds any more.
long ended_process() {
    pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}

class TestHarnessTest : public EngineTest {};

TEST_P(TestHarnessTest, NamesCarryTheRunAndWhatEndedRunsLeftIsRemoved) {
    const std::string own = run_token();
    const std::string own_pid = std::to_string(::getpid());
    ASSERT_EQ(own.rfind(own_pid + "s", 0), 0u) << own;
    EXPECT_EQ(test_server->unique_name("x").rfind("t" + own + "_", 0), 0u);

    const std::string ended = std::to_string(ended_process());
    const std::string parent = run_token_of_process(static_cast<long>(::getppid()));
    ASSERT_FALSE(parent.empty());
    struct Case {
        std::string token;
        bool removed;
    };
    const Case cases[] = {
        {ended + "s1", true},           // its process is gone
        {ended, true},                  // a name from before run tokens, its process gone
        {own_pid + "s0", true},         // the same id, another start: an earlier run
        {own, false},                   // this run
        {parent, false},                // another live run
        {own_pid, false},               // a bare id that a live process holds: kept
    };
    EXPECT_TRUE(run_has_ended(ended));
    EXPECT_FALSE(run_has_ended(own));

    if (GetParam() == "postgresql") {
        db::Server& server = test_server->server();
        std::vector<std::string> names;
        for (const Case& c : cases) {
            names.push_back("t" + c.token + "_0_left");
            ASSERT_EQ(run_token_of_database(names.back()), c.token);
            try {
                server.create_empty(names.back());
            } catch (const std::exception&) {
                // Another test process starting meanwhile drops what ended
                // runs left, these stand-ins too, even while they are made.
                if (!c.removed) throw;
            }
        }
        drop_databases_of_ended_runs(server);
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(server.exists(names[i]), !cases[i].removed) << names[i];
            if (!cases[i].removed) server.drop(names[i]);
        }
    } else {
        TempFolder parent_folder;
        for (const Case& c : cases) {
            const std::string name = "morvantis-test-" + c.token + "-0";
            fs::create_directories(fs::path(parent_folder.path()) / name / "inner");
            ASSERT_EQ(run_token_of_folder(name), c.token);
        }
        remove_folders_of_ended_runs(parent_folder.path());
        for (const Case& c : cases)
            EXPECT_EQ(fs::exists(fs::path(parent_folder.path()) / ("morvantis-test-" + c.token + "-0")), !c.removed)
                << c.token;
    }
    // Names of anything else are never taken for a run's.
    for (const char* other : {"acct", "t12_x", "tabc_1_acct", "morvantis-test-12", "morvantis-test-x-1"}) {
        EXPECT_EQ(run_token_of_database(other), "") << other;
        EXPECT_EQ(run_token_of_folder(other), "") << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TestHarnessTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
