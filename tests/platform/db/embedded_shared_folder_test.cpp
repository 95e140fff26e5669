// Programs sharing one embedded data folder, each a process of its own:
// whatever one program does beside its login's connection (another
// connection of its own, a check whether the database is in use, its files
// named for a backup), every
// commit of every program stays and every new connection works; a database
// another program uses is still refused to a drop or a replace; and a run
// of programs that write and open and close connections at random keeps
// every committed row in a sound file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "platform/db/backup_file.h"
#include "support/child_process.h"
#include "support/shared_folder_programs.h"
#include "support/test_databases.h"

namespace morvantis::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Program Q holding a connection to the database: it leaves the file
// `held` once connected and lets go when the file `release` appears.
const ChildRoutineRegistration holds_until_released(
    "shared folder: hold until released", [](const std::vector<std::string>& a) {
        auto link = db::open_server(a.at(0))->connect(a.at(1));
        shared_rows(*link);
        std::ofstream(a.at(2)) << "held";
        for (int i = 0; i < 6000 && !fs::exists(a.at(3)); ++i) std::this_thread::sleep_for(10ms);
    });

// One program of the random run: commits the rows first, first + 1, ...
// through its login's connection or an extra one, opening and closing extra
// connections at random, until `count` rows or `seconds` have gone; then
// writes how many it committed to `report`.
void write_at_random(const std::string& data_source, const std::string& name, std::int64_t first, int count,
                     int seconds, unsigned seed, const std::string& report) {
    auto server = db::open_server(data_source);
    auto login = server->connect(name);
    std::mt19937 random(seed);
    std::vector<std::unique_ptr<db::Connection>> extra;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int committed = 0;
    while (committed < count && std::chrono::steady_clock::now() < deadline) {
        switch (random() % 5) {
            case 0:
                if (extra.size() < 3) extra.push_back(server->connect(name));
                break;
            case 1:
                if (!extra.empty()) extra.erase(extra.begin() + static_cast<long>(random() % extra.size()));
                break;
            case 2:
                if (!extra.empty()) {
                    commit_shared_row(*extra[random() % extra.size()], first + committed);
                    ++committed;
                }
                break;
            case 3: server->connect(name)->query("select count(*) from shared_rows"); break;
            default:
                commit_shared_row(*login, first + committed);
                ++committed;
        }
    }
    extra.clear();
    login.reset();
    std::ofstream(report) << committed;
}

const ChildRoutineRegistration writes_at_random("shared folder: write at random",
                                                [](const std::vector<std::string>& a) {
                                                    write_at_random(a.at(0), a.at(1), std::stoll(a.at(2)),
                                                                    std::stoi(a.at(3)), std::stoi(a.at(4)),
                                                                    static_cast<unsigned>(std::stoul(a.at(5))),
                                                                    a.at(6));
                                                });

class EmbeddedSharedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        name = test_server.unique_name("shared");
        server().create_empty(name);
    }
    db::Server& server() { return test_server.server(); }
    const std::string& folder() { return test_server.data_source(); }

    TestServer test_server{"sqlite"};
    std::string name;
};

TEST_F(EmbeddedSharedFolder, CommitsOfBothProgramsStayWhateverTheOneDoesBesideItsLogin) {
    const std::string other = test_server.unique_name("other");
    server().create_empty(other);
    using SecondUse = std::function<void(db::Connection& login, const std::string& set)>;
    const std::vector<std::pair<std::string, SecondUse>> uses{
        {"a second connection", [&](db::Connection&, const std::string& set) { server().connect(set)->query("select 1"); }},
        // As the SQL box runs its text: on a connection of its own.
        {"the SQL box's connection",
         [&](db::Connection& login, const std::string&) {
             auto own = db::open_connection(login.connection_string());
             db::Transaction transaction(*own);
             own->execute_script("create table box_made (x integer)");
             transaction.commit();
         }},
        {"a drop refused as in use",
         [&](db::Connection&, const std::string& set) {
             EXPECT_FALSE(server().drop_if_unused(set));
             EXPECT_THROW(server().drop(set), db::DbError);
         }},
        // The operator naming the database's own files for a backup to read
        // or to write: refused before the file is opened.
        {"a database file taken for a backup",
         [&](db::Connection& login, const std::string& set) {
             const std::string file = folder() + "/" + set + ".sqlite";
             for (const std::string& path : {file, file + "-wal", file + "-shm"}) {
                 EXPECT_THROW(db::check_backup(path), db::DbError) << path;
                 EXPECT_THROW(db::restore_database(server(), other, path, true), db::DbError) << path;
             }
             EXPECT_THROW(db::write_backup(login, file), db::DbError);
             EXPECT_THROW(db::write_backup(login, file + "-shm"), db::DbError);
         }},
        {"a replace refused as in use",
         [&](db::Connection&, const std::string& set) {
             EXPECT_THROW(server().move_database(other, set, true), db::DbError);
         }},
    };
    for (const auto& [use, second_use] : uses) {
        SCOPED_TRACE(use);
        const std::string set = test_server.unique_name("set");
        server().create_empty(set);
        auto login = server().connect(set);
        make_shared_rows(*login);
        expect_commits_of_both_programs_kept(folder(), set, std::move(login), 1,
                                             [&](db::Connection& login) { second_use(login, set); });
    }
}

TEST_F(EmbeddedSharedFolder, ADatabaseAnotherProgramUsesIsRefusedToADropAndAReplace) {
    TempFolder signals;
    const std::string held = signals.path() + "/held", release = signals.path() + "/release";
    {
        auto login = server().connect(name);
        make_shared_rows(*login);
    }
    const std::string other = test_server.unique_name("other");
    server().create_empty(other);
    ChildEnd end;
    std::thread program([&] { end = run_child_routine("shared folder: hold until released", {folder(), name, held, release}); });
    for (int i = 0; i < 3000 && !fs::exists(held); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(fs::exists(held)) << "the other program never connected";

    EXPECT_FALSE(server().drop_if_unused(name));
    try {
        server().move_database(other, name, true);
        ADD_FAILURE() << "replaced while another program uses it";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::InUse) << e.what();
    }
    try {
        server().move_database(name, test_server.unique_name("moved"), false);
        ADD_FAILURE() << "moved while another program uses it";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbError::Kind::InUse) << e.what();
    }

    std::ofstream(release) << "go";
    program.join();
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_TRUE(server().drop_if_unused(name)) << "once the other program has gone";
    EXPECT_FALSE(server().exists(name));
    for (const auto& entry : fs::directory_iterator(folder()))
        EXPECT_EQ(entry.path().filename().string().find(name), std::string::npos)
            << "left by the dropped database: " << entry.path();
}

TEST_F(EmbeddedSharedFolder, ProgramsWritingAndConnectingAtRandomKeepEveryCommittedRow) {
    {
        auto login = server().connect(name);
        make_shared_rows(*login);
    }
    TempFolder reports;
    constexpr int kPrograms = 3, kRows = 2000, kSeconds = 8;
    std::vector<std::thread> others;
    std::vector<ChildEnd> ends(kPrograms - 1);
    for (int p = 1; p < kPrograms; ++p)
        others.emplace_back([&, p] {
            ends[p - 1] = run_child_routine("shared folder: write at random",
                                            {folder(), name, std::to_string(p * 1000000), std::to_string(kRows),
                                             std::to_string(kSeconds), std::to_string(p * 7919),
                                             reports.path() + "/" + std::to_string(p)});
        });
    // This process is one of the programs too.
    write_at_random(folder(), name, 0, kRows, kSeconds, 17, reports.path() + "/0");
    for (auto& program : others) program.join();

    std::set<std::int64_t> committed;
    for (int p = 0; p < kPrograms; ++p) {
        if (p > 0) {
            EXPECT_EQ(ends[p - 1].exit_code, 0) << "program " << p;
        }
        int count = 0;
        std::ifstream(reports.path() + "/" + std::to_string(p)) >> count;
        EXPECT_GT(count, 0) << "program " << p;
        for (int i = 0; i < count; ++i) committed.insert(std::int64_t{p} * 1000000 + i);
    }
    auto fresh = server().connect(name);
    const auto rows = shared_rows(*fresh);
    EXPECT_EQ(std::set<std::int64_t>(rows.begin(), rows.end()), committed);
    EXPECT_EQ(integrity_of(*fresh), "ok");
}

}  // namespace
}  // namespace morvantis::testing
