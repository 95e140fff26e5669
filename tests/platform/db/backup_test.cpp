#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/db/work_databases.h"
#include "support/child_process.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineTest;
using morvantis::testing::TempFolder;
using morvantis::testing::TestServer;

namespace {

class BackupTest : public EngineTest {};

ResultSet all_rows(Connection& c, const std::string& table) {
    return c.query("select * from " + table + " order by ID");
}

TEST_P(BackupTest, RestoreGivesTheSameRows) {
    TempFolder files;
    std::string source_name = test_server->create_from_template("src");
    auto source = test_server->connect(source_name);
    source->create_table({"t_goods",
                          {{"ID", ColumnType::identity()},
                           {"mc", ColumnType::text(40)},
                           {"je", ColumnType::decimal(18, 2)},
                           {"dj", ColumnType::decimal(18, 6)},
                           {"rq", ColumnType::date()},
                           {"note", ColumnType::text()}}});
    source->execute("insert into t_goods (mc, je, dj, rq, note) values (?, ?, ?, ?, ?)",
                    {"甲\t乙", Decimal::from("2.675"), Decimal::from("0.333333"), "2026-01-31", "line1\nline2\\"});
    source->execute("insert into t_goods (mc, je, dj, rq, note) values (?, ?, ?, ?, ?)",
                    {"", Value(), Decimal::from("-1.5"), Value(), ""});
    source->execute("insert into t_goods (mc) values ('gone')");
    source->execute("delete from t_goods where mc='gone'");  // leaves a gap in the IDs

    std::string file = files.path() + "/backup.bak";
    write_backup(*source, file);
    std::string copy = test_server->unique_name("copy");
    restore_database(test_server->server(), copy, file, false);
    auto restored = test_server->connect(copy);
    if (GetParam() == "sqlite") {
        // Nothing of the database the restore loaded first stays beside the
        // restored one (its writers' lock file neither).
        for (const auto& entry : std::filesystem::directory_iterator(test_server->data_source()))
            EXPECT_EQ(entry.path().filename().string().find("_rs"), std::string::npos) << entry.path();
    }

    for (auto* table : {"t_goods", "ztgl", "record"}) {
        auto a = all_rows(*source, table);
        auto b = all_rows(*restored, table);
        ASSERT_EQ(a.rows.size(), b.rows.size()) << table;
        for (std::size_t i = 0; i < a.rows.size(); ++i)
            for (std::size_t j = 0; j < a.rows[i].size(); ++j)
                EXPECT_EQ(a.rows[i][j], b.rows[i][j]) << table << " row " << i << " col " << j;
    }
    EXPECT_EQ(source->query("select * from qxszmx").rows.size(), restored->query("select * from qxszmx").rows.size());
    EXPECT_EQ(restored->table_def("t_goods"), source->table_def("t_goods"));
    // New rows continue after the largest restored ID.
    auto next = restored->insert_row("t_goods", {{"mc", Value("new")}});
    EXPECT_EQ(next, 3);
}

void write_file(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file written before backups carried indexes: version 1, no INDEX lines.
TEST_P(BackupTest, FilesWithoutIndexLinesStillRestore) {
    TempFolder files;
    std::string file = files.path() + "/old.bak";
    write_file(file,
               "MORVANTIS BACKUP 1\nTABLE spdamx\nCOLUMN ck varchar(40)\nCOLUMN xh varchar(30)\n"
               "COLUMN xysl numeric(20,2)\nCOLUMN id identity\nROW 总仓\tSP1\t2.50\t3\nROW 总仓\tSP1\t1.00\t7\nEND\n");
    std::string name = test_server->unique_name("old");
    restore_database(test_server->server(), name, file, false);
    auto restored = test_server->connect(name);
    EXPECT_EQ(restored->scalar("select sum(xysl) from spdamx where xh=?", {"sp1"}).decimal(), Decimal::from("3.5"));
    EXPECT_TRUE(restored->table_def("spdamx")->indexes.empty());
    EXPECT_EQ(restored->insert_row("spdamx", {{"xh", "SP2"}}), 8);
}

TEST_P(BackupTest, DamagedFileChangesNothing) {
    TempFolder files;
    std::string name = test_server->create_from_template("keep");
    std::string file = files.path() + "/bad.bak";
    const std::string table = "MORVANTIS BACKUP 2\nTABLE ztgl\nCOLUMN ID identity\nCOLUMN mc varchar(50)\n";
    for (const std::string& text : std::vector<std::string>{
             table + "ROW 1\tx\n",                              // no END
             table + "INDEX ix_ztgl_dh dh\nEND\n",               // a column the table lacks
             table + "INDEX ix_ztgl_mc mc UNIQ\nEND\n",          // neither unique nor plain
             table + "INDEX ix_ztgl_mc\nEND\n",                  // no columns
             table + "ROW 1\tx\nINDEX ix_ztgl_mc mc\nEND\n",    // after the rows
             table + "INDEX ix_ztgl_mc mc\nCOLUMN bz text\nEND\n",  // before a column
             "MORVANTIS BACKUP 4\nEND\n",                       // a later version
         }) {
        write_file(file, text);
        EXPECT_THROW(restore_database(test_server->server(), name, file, true), DbError) << text;
    }
    EXPECT_TRUE(test_server->server().exists(name));
    EXPECT_TRUE(test_server->connect(name)->has_table("qxszmx"));
    EXPECT_THROW(restore_database(test_server->server(), name, files.path() + "/missing.bak", true), DbError);
    EXPECT_THROW(restore_database(test_server->server(), "bad/name", morvantis::testing::template_path(), false), DbError);
}

// The databases of this test process on its server (the server may be
// shared by other runs).
std::vector<std::string> own_databases(Server& server) {
    const std::string prefix = "t" + morvantis::testing::run_token() + "_";
    std::vector<std::string> names;
    for (auto& info : server.databases())
        if (info.name.rfind(prefix, 0) == 0) names.push_back(ascii_lower(info.name));
    std::sort(names.begin(), names.end());
    return names;
}

// A value that does not fit its column makes the file damaged, identically
// on both engines: the refusal names table, row and field, and comes before
// any database is dropped or created.
TEST_P(BackupTest, ValuesAreCheckedAgainstTheirColumnsBeforeAnyDatabaseIsTouched) {
    TempFolder files;
    auto& server = test_server->server();
    const std::string name = test_server->create_from_template("keep");
    const auto databases = own_databases(server);
    const std::string file = files.path() + "/bad.bak";
    const std::string head =
        "MORVANTIS BACKUP 2\nTABLE t_bad\nCOLUMN ID identity\nCOLUMN je numeric(20,2)\nCOLUMN sl integer\n"
        "COLUMN rq date\nCOLUMN mc varchar(20)\nROW 1\t1.50\t2\t2024-01-31\t甲\n";
    const std::string nul(1, '\0');
    struct Case {
        std::string row;  // the second row
        std::string named;
    };
    for (const Case& k : std::vector<Case>{
             {"ROW 2\t2O00\t1\t2024-01-31\tx", "je"},
             {"ROW 2\tabc\t1\t2024-01-31\tx", "je"},
             {"ROW 2\t1e309\t1\t2024-01-31\tx", "je"},
             {"ROW 2\t99999999999999.99\t1\t2024-01-31\tx", "je"},  // 16 digits: more than the column keeps
             {"ROW 2\t1\t1.5\t2024-01-31\tx", "sl"},
             {"ROW 2\t1\t99999999999999999999\t2024-01-31\tx", "sl"},
             {"ROW 2\t1\t1\t2024-02-30\tx", "rq"},
             {"ROW 2\t1\t1\t31.01.2024\tx", "rq"},
             {"ROW 2\t1\t1\t2024-01-31\ta" + nul + "b", "mc"},
             {"ROW 2\t1\t1\t2024-01-31\ta\xff\xfe", "mc"},
             {"ROW 1\t1\t1\t2024-01-31\tx", "ID"},       // twice in a row
             {"ROW \\N\t1\t1\t2024-01-31\tx", "ID"},
             {"ROW 3\t1\t1\t\\N\tx\nROW 1\t1\t1\t\\N\ty", "ID"},  // out of order, then twice
         }) {
        SCOPED_TRACE(k.row);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << head << k.row << "\nEND\n";
        }
        try {
            restore_database(server, name, file, true);
            ADD_FAILURE() << "restored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Invalid) << e.what();
            EXPECT_THAT(e.what(), ::testing::HasSubstr("t_bad")) << e.what();
            EXPECT_THAT(e.what(), ::testing::HasSubstr(k.named)) << e.what();
            if (k.named != "ID") {
                EXPECT_THAT(e.what(), ::testing::HasSubstr("第2行")) << e.what();
            }
        }
        EXPECT_EQ(own_databases(server), databases);
        auto kept = test_server->connect(name);
        EXPECT_TRUE(kept->has_table("qxszmx"));
        EXPECT_FALSE(kept->has_table("t_bad"));
    }
    // Rows out of ID order are no fault.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << head << "ROW 9\t1\t1\t\\N\tx\nROW 5\t1\t1\t\\N\ty\nEND\n";
    }
    restore_database(server, name, file, true);
    EXPECT_EQ(test_server->connect(name)->scalar("select sum(ID) from t_bad").integer(), 15);
}

// What the file could not give back is refused by the backup itself, which
// then leaves no file.
TEST_P(BackupTest, TheBackupRefusesAValueItCouldNotRestore) {
    TempFolder files;
    const std::string name = test_server->unique_name("src");
    test_server->server().create_empty(name);
    auto source = test_server->connect(name);
    source->create_table({"t_dates", {{"ID", ColumnType::identity()}, {"rq", ColumnType::date()}}});
    source->execute("insert into t_dates (rq) values (?)", {"2024-01-31"});
    source->execute("insert into t_dates (rq) values (?)", {"2024-13-01"});
    const std::string file = files.path() + "/dates.bak";
    try {
        write_backup(*source, file);
        FAIL() << "written";
    } catch (const DbError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("t_dates")) << e.what();
        EXPECT_THAT(e.what(), ::testing::HasSubstr("rq")) << e.what();
        EXPECT_THAT(e.what(), ::testing::HasSubstr("2024-13-01")) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(file + ".part"));
}

// Column names with blanks (a pivot's brands), commas or a leading quote are
// written quoted, in a file of version 3; a file without them is version 2
// as before, and in version 2 a quote is part of a bare name.
TEST_P(BackupTest, ColumnNamesWithBlanksAreQuoted) {
    TempFolder files;
    const std::string name = test_server->unique_name("src");
    test_server->server().create_empty(name);
    auto source = test_server->connect(name);
    const TableDef pivot{"t_pivot",
                         {{"M品牌", ColumnType::text(40)},
                          {"MNippon Paint", ColumnType::decimal(20, 2)},
                          {"M销售 一部", ColumnType::decimal(20, 2)},
                          {"MA,B", ColumnType::integer()},
                          {"\"Q\"", ColumnType::text()},
                          {"MA\"B", ColumnType::text()},
                          {"ID", ColumnType::identity()}},
                         {{"", {"MA,B", "MNippon Paint"}, false}}};
    source->create_table(pivot);
    source->execute("insert into t_pivot (" + source->quote_identifier("M品牌") + ", " +
                        source->quote_identifier("MNippon Paint") + ", " + source->quote_identifier("M销售 一部") +
                        ", " + source->quote_identifier("MA,B") + ", " + source->quote_identifier("\"Q\"") + ", " +
                        source->quote_identifier("MA\"B") + ") values (?, ?, ?, ?, ?, ?)",
                    {"Nippon Paint", Decimal::from("12.50"), Value(), 3, "q", "b"});
    const std::string file = files.path() + "/pivot.bak";
    write_backup(*source, file);
    auto first_line = [&] {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        return line;
    };
    EXPECT_EQ(first_line(), "MORVANTIS BACKUP 3");
    const std::string copy = test_server->unique_name("copy");
    restore_database(test_server->server(), copy, file, false);
    auto restored = test_server->connect(copy);
    EXPECT_EQ(restored->table_def("t_pivot"), source->table_def("t_pivot"));
    EXPECT_EQ(restored->query("select * from t_pivot").rows, source->query("select * from t_pivot").rows);

    source->create_table(TableDef{"t_plain", {{"mc", ColumnType::text(10)}, {"ID", ColumnType::identity()}}, {}});
    write_backup(*source, file, {"t_plain"});
    EXPECT_EQ(first_line(), "MORVANTIS BACKUP 2");

    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "MORVANTIS BACKUP 2\nTABLE t_old\nCOLUMN \"x numeric(20,2)\nROW 1.5\nEND\n";
    }
    const std::string old = test_server->unique_name("old");
    restore_database(test_server->server(), old, file, false);
    EXPECT_EQ(test_server->connect(old)->table_def("t_old")->columns.front().name.front(), '"');
}

// A restore in a process of its own that kills itself midway: arguments
// data source, database name, backup file.
const morvantis::testing::ChildRoutineRegistration restore_killed_midway(
    "restore killed midway", [](const std::vector<std::string>& a) {
        restore_database(*open_server(a.at(0)), a.at(1), a.at(2), true, [](int done, int total) {
            if (done * 2 > total) std::raise(SIGKILL);
        });
    });

// The database a restore replaces stays as it was until the new one is
// whole: a failure midway, or the process killed midway, leaves it.
TEST_P(BackupTest, AStoppedRestoreLeavesTheDatabaseItWouldReplace) {
    TempFolder files;
    auto& server = test_server->server();
    const std::string source_name = test_server->create_from_template("src");
    test_server->connect(source_name)->execute("insert into ztgl (mc) values (?)", {"from the backup"});
    const std::string file = files.path() + "/src.bak";
    write_backup(*test_server->connect(source_name), file);
    const std::string name = test_server->create_from_template("keep");
    test_server->connect(name)->execute("insert into ztgl (mc) values (?)", {"kept"});
    const auto databases = own_databases(server);
    auto marks = [&] {
        std::vector<std::string> found;
        for (auto& row : test_server->connect(name)->query("select mc from ztgl where mc in (?, ?) order by mc",
                                                           {"from the backup", "kept"})
                             .rows)
            found.push_back(row[0].text());
        return found;
    };

    EXPECT_THROW(restore_database(server, name, file, true,
                                  [](int done, int total) {
                                      if (done * 2 > total) throw std::runtime_error("stopped midway");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(marks(), std::vector<std::string>{"kept"});
    EXPECT_EQ(own_databases(server), databases);

    const morvantis::testing::ChildEnd end =
        morvantis::testing::run_child_routine("restore killed midway", {test_server->data_source(), name, file});
    ASSERT_FALSE(end.timed_out) << "the restore neither reached its middle nor ended";
    ASSERT_EQ(end.signal, SIGKILL) << "the restore ended before it was killed";
    EXPECT_EQ(marks(), std::vector<std::string>{"kept"});
    // What the killed restore had loaded is no database the name reaches;
    // it is dropped here, as an administrator would.
    for (auto& left : own_databases(server))
        if (std::find(databases.begin(), databases.end(), left) == databases.end()) server.drop(left);

    restore_database(server, name, file, true);
    EXPECT_EQ(marks(), std::vector<std::string>{"from the backup"});
    EXPECT_EQ(own_databases(server), databases);
}

// What restores name their work databases, and nothing an operator would
// name an account set's database, is taken for one.
TEST(WorkDatabaseNames, OnlyTheNamesRestoresGiveAreTakenForWorkDatabases) {
    for (const std::string& name : {loading_database_name("zt2024"), parked_database_name("zt2024"),
                                    loading_database_name(std::string(60, 'a')), std::string("ZT_RS12_3"),
                                    std::string("zt_old7_0")})
        EXPECT_TRUE(is_work_database_name(name)) << name;
    EXPECT_EQ(loading_database_name(std::string(60, 'a')).size(), 60u);
    for (const std::string name : {"zt2024", "zt_old", "zt_rs", "zt_rs12", "zt_rs_3", "zt_rs12_", "_rs12_3", "rs12_3",
                                   "zt_old12_3a", "zt_archive_12_3", "zt_rsx12_3"})
        EXPECT_FALSE(is_work_database_name(name)) << name;
}

// Waits until the server has seen the end of a killed process that was
// making database `name`: nobody holds the name any more and, on the
// server engine, no session is left in it. False after 20 s.
bool wait_until_left_behind(TestServer& test_server, const std::string& name, const std::string& watcher) {
    auto watching = test_server.connect(watcher);
    for (int i = 0; i < 2000; ++i) {
        const bool held = test_server.server().try_hold(name) == nullptr;
        const bool sessions =
            watching->engine() == Engine::PostgreSql &&
            watching->scalar("select count(*) from pg_stat_activity where datname = ?", {ascii_lower(name)})
                    .integer()
                    .value_or(0) > 0;
        if (!held && !sessions) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// What restores killed midway left (the database they were loading, a
// replaced database set aside) goes with the next restore on the server;
// a database of such a name that a client is in, or whose name another
// process holds because it is making it, stays until it is left.
TEST_P(BackupTest, TheNextRestoreDropsWhatKilledRestoresLeftButNothingInUse) {
    TempFolder files;
    auto& server = test_server->server();
    const std::string source_name = test_server->create_from_template("src");
    test_server->connect(source_name)->execute("insert into ztgl (mc) values (?)", {"from the backup"});
    const std::string file = files.path() + "/src.bak";
    write_backup(*test_server->connect(source_name), file);
    const std::string name = test_server->create_from_template("keep");
    const auto databases = own_databases(server);

    const morvantis::testing::ChildEnd end =
        morvantis::testing::run_child_routine("restore killed midway", {test_server->data_source(), name, file});
    ASSERT_FALSE(end.timed_out) << "the restore neither reached its middle nor ended";
    ASSERT_EQ(end.signal, SIGKILL) << "the restore ended before it was killed";
    std::vector<std::string> killed;
    for (auto& left : own_databases(server))
        if (std::find(databases.begin(), databases.end(), left) == databases.end()) killed.push_back(left);
    ASSERT_EQ(killed.size(), 1u) << "the killed restore left its half-loaded database";
    EXPECT_TRUE(is_work_database_name(killed[0])) << killed[0];
    ASSERT_TRUE(wait_until_left_behind(*test_server, killed[0], source_name));

    // A replaced database set aside by a restore that ended before it could
    // drop it; one a client is in; one another process is making.
    const std::string parked = parked_database_name(name);
    const std::string with_client = loading_database_name(name);
    const std::string being_made = loading_database_name(name);
    for (auto* made : {&parked, &with_client, &being_made}) server.create_empty(*made);
    auto client = test_server->connect(with_client);
    auto other_process = open_server(test_server->data_source());
    auto hold = other_process->try_hold(being_made);
    ASSERT_NE(hold, nullptr);

    restore_database(server, name, file, true);
    auto expected = databases;
    expected.push_back(ascii_lower(with_client));
    expected.push_back(ascii_lower(being_made));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(own_databases(server), expected);
    EXPECT_EQ(*test_server->connect(name)->scalar("select count(*) from ztgl where mc=?", {"from the backup"}).integer(),
              1);

    // Once left, they go with the next restore too.
    client.reset();
    hold.reset();
    ASSERT_TRUE(wait_until_left_behind(*test_server, with_client, source_name));
    restore_database(server, name, file, true);
    EXPECT_EQ(own_databases(server), databases);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
