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
#include "platform/db/backup_unique_keys.h"
#include "platform/db/work_databases.h"
#include "support/child_process.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineTest;
using morvantis::testing::TempFolder;
using morvantis::testing::TestServer;

namespace {

class BackupTest : public EngineTest {
protected:
    // The backup, in `files`, of a new account set holding the mark "from
    // the backup".
    std::string marked_backup(const TempFolder& files) {
        const std::string source_name = test_server->create_from_template("src");
        test_server->connect(source_name)->execute("insert into ztgl (mc) values (?)", {"from the backup"});
        const std::string file = files.path() + "/src.bak";
        write_backup(*test_server->connect(source_name), file);
        return file;
    }
};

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

// A value that does not fit its column, a name or type that the engines
// would not make alike, or rows that a unique index cannot both hold make
// the file damaged, identically on both engines: the refusal names table,
// row (or line) and field, and comes before any database is dropped or
// created.
TEST_P(BackupTest, FilesAreCheckedWholeBeforeAnyDatabaseIsTouched) {
    TempFolder files;
    auto& server = test_server->server();
    const std::string name = test_server->create_from_template("keep");
    const auto databases = own_databases(server);
    const std::string file = files.path() + "/bad.bak";
    const std::string head =
        "MORVANTIS BACKUP 2\nTABLE t_bad\nCOLUMN ID identity\nCOLUMN je numeric(20,2)\nCOLUMN sl integer\n"
        "COLUMN rq date\nCOLUMN mc varchar(20)\nROW 1\t1.50\t2\t2024-01-31\t甲\n";
    const std::string nul(1, '\0');
    // Names of 70 bytes that share their first 63.
    const std::string long_a = "t_" + std::string(61, 'x') + "_aaaaaaa";
    const std::string long_b = "t_" + std::string(61, 'x') + "_bbbbbbb";
    struct Case {
        std::string file;
        std::vector<std::string> named;  // what the refusal names
    };
    auto second_row = [&](const std::string& row, const std::string& field) {
        return Case{head + row + "\nEND\n", {"t_bad", field, "第2行"}};
    };
    auto table = [](const std::string& lines) { return "MORVANTIS BACKUP 2\n" + lines + "END\n"; };
    for (const Case& k : std::vector<Case>{
             second_row("ROW 2\t2O00\t1\t2024-01-31\tx", "je"),
             second_row("ROW 2\tabc\t1\t2024-01-31\tx", "je"),
             second_row("ROW 2\t1e309\t1\t2024-01-31\tx", "je"),
             second_row("ROW 2\t99999999999999.99\t1\t2024-01-31\tx", "je"),  // 16 digits: more than the column keeps
             second_row("ROW 2\t1\t1.5\t2024-01-31\tx", "sl"),
             second_row("ROW 2\t1\t99999999999999999999\t2024-01-31\tx", "sl"),
             second_row("ROW 2\t1\t1\t2024-02-30\tx", "rq"),
             second_row("ROW 2\t1\t1\t31.01.2024\tx", "rq"),
             second_row("ROW 2\t1\t1\t2024-01-31\ta" + nul + "b", "mc"),
             second_row("ROW 2\t1\t1\t2024-01-31\ta\xff\xfe", "mc"),
             // 21 characters in a column of 20.
             second_row("ROW 2\t1\t1\t2024-01-31\t一二三四五六七八九十一二三四五六七八九十一", "mc"),
             second_row("ROW 2\t1\t1\t2024-01-31\t" + std::string(100000, 'x'), "mc"),
             {head + "ROW 1\t1\t1\t2024-01-31\tx\nEND\n", {"t_bad", "ID"}},  // twice in a row
             {head + "ROW \\N\t1\t1\t2024-01-31\tx\nEND\n", {"t_bad", "ID"}},
             {head + "ROW 3\t1\t1\t\\N\tx\nROW 1\t1\t1\t\\N\ty\nEND\n", {"t_bad", "ID"}},  // out of order, then twice
             // Types no engine makes, or only one.
             {table("TABLE t_bad\nCOLUMN ID identity\nCOLUMN je numeric(99999999999,2)\n"), {"t_bad", "je", "第4行"}},
             {table("TABLE t_bad\nCOLUMN ID identity\nCOLUMN mc varchar(99999999999)\n"), {"t_bad", "mc", "第4行"}},
             {table("TABLE t_bad\nCOLUMN ID identity\nCOLUMN je numeric(1001,2)\n"), {"t_bad", "je", "第4行"}},
             {table("TABLE t_bad\nCOLUMN ID identity\nCOLUMN id2 identity\n"), {"t_bad", "id2", "第4行"}},
             // Names: not UTF-8, kept by an engine, one name once cut to
             // the server's 63 bytes, or one name with what the server makes
             // and names itself.
             {table("TABLE t_\xff\xfe\nCOLUMN mc text\n"), {"表名", "t_\\xFF\\xFE", "第2行"}},
             {table("TABLE t_bad\nCOLUMN m\xff\xfe text\n"), {"t_bad", "m\\xFF\\xFE", "第3行"}},
             {table("TABLE sqlite_bad\nCOLUMN mc text\n"), {"sqlite_bad", "第2行"}},
             {table("TABLE pg_bad\nCOLUMN mc text\n"), {"pg_bad", "第2行"}},
             {table("TABLE CITEXT\nCOLUMN mc text\n"), {"CITEXT", "第2行"}},
             {table("TABLE t_bad\nCOLUMN mc text\nCOLUMN xmin integer\n"), {"t_bad", "xmin", "第4行"}},
             {table("TABLE " + long_a + "\nCOLUMN mc text\nTABLE " + long_b + "\nCOLUMN mc text\n"),
              {long_a, long_b, "第4行"}},
             {table("TABLE t_bad\nCOLUMN " + long_a + " text\nCOLUMN " + long_b + " text\n"),
              {"t_bad", long_a, long_b, "第4行"}},
             {table("TABLE t_bad\nCOLUMN mc text\nINDEX ix_same mc\nTABLE t_bad2\nCOLUMN mc text\nINDEX ix_same mc\n"),
              {"t_bad", "t_bad2", "ix_same", "第5行"}},
             {table("TABLE t_bad\nCOLUMN mc text\nINDEX ix_t_bad_mc mc\nINDEX 另一个 mc\n"), {"t_bad", "另一个", "ix_t_bad_mc"}},
             {table("TABLE t_bad\nCOLUMN mc text\nINDEX t_bad2 mc\nTABLE t_bad2\nCOLUMN mc text\n"),
              {"t_bad", "t_bad2", "第5行"}},
             {table("TABLE t_bad\nCOLUMN mc text\nINDEX sqlite_ix mc\n"), {"t_bad", "sqlite_ix"}},
             {table("TABLE t_bad\nCOLUMN ID identity\nTABLE t_bad_pkey\nCOLUMN mc text\n"), {"t_bad_pkey", "第4行"}},
             {table("TABLE t_bad\nCOLUMN ID identity\nTABLE t_bad_id_seq\nCOLUMN mc text\n"), {"t_bad_id_seq", "第4行"}},
             // Rows a unique index cannot both hold: equal without regard
             // to ASCII letter case and trailing blanks, numbers by value.
             {table("TABLE t_bad\nCOLUMN ID identity\nCOLUMN mc varchar(20)\nINDEX ix_bad_mc mc UNIQUE\n"
                    "ROW 1\tabc\nROW 2\tx\nROW 3\tABC  \n"),
              {"t_bad", "ix_bad_mc", "mc", "第3行", "第1行"}},
             {"MORVANTIS BACKUP 2\nTABLE t_bad\nCOLUMN mc varchar(20)\nCOLUMN je numeric(20,2)\n"
              "INDEX ix_bad_mc_je mc,je UNIQUE\nROW a\t1.5\nROW a\t2\nROW A \t1.50\nEND\n",
              {"t_bad", "ix_bad_mc_je", "mc, je", "第3行", "第1行"}},
         }) {
        SCOPED_TRACE(k.file.substr(0, 300));
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << k.file;
        }
        try {
            restore_database(server, name, file, true);
            ADD_FAILURE() << "restored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Invalid) << e.what();
            EXPECT_THAT(e.what(), ::testing::HasSubstr("备份文件已损坏或格式不正确")) << e.what();
            for (auto& named : k.named) EXPECT_THAT(e.what(), ::testing::HasSubstr(named)) << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not refused as a damaged file: " << e.what();
        }
        EXPECT_EQ(own_databases(server), databases);
        auto kept = test_server->connect(name);
        EXPECT_TRUE(kept->has_table("qxszmx"));
        EXPECT_FALSE(kept->has_table("t_bad"));
    }
    // No fault: rows out of ID order; a text of 20 characters (60 bytes) in
    // a column of 20; keys that differ in a letter beyond ASCII, in a leading
    // blank or in a null; a long name alone; a table named as another's
    // primary key would be, made before that table.
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << head
            << "ROW 9\t1\t1\t\\N\t一二三四五六七八九十一二三四五六七八九十\nROW 5\t1\t1\t\\N\ty\n"
               "TABLE t_keys\nCOLUMN mc varchar(20)\nCOLUMN sl integer\nINDEX ix_keys_mc mc,sl UNIQUE\n"
               "ROW É\t1\nROW é\t1\nROW a\t1\nROW  a\t1\nROW \\N\t1\nROW \\N\t1\nROW a\t\\N\nROW a\t\\N\n"
               "TABLE t_good_pkey\nCOLUMN mc text\nTABLE t_good\nCOLUMN ID identity\nCOLUMN mc text\n"
               "TABLE "
            << long_a << "\nCOLUMN mc text\nROW x\nEND\n";
    }
    restore_database(server, name, file, true);
    auto restored = test_server->connect(name);
    EXPECT_EQ(restored->scalar("select sum(ID) from t_bad").integer(), 15);
    EXPECT_EQ(restored->scalar("select count(*) from t_keys").integer(), 8);
    EXPECT_EQ(restored->insert_row("t_good", {{"mc", "x"}}), 1);
}

// What the file could not give back is refused by the backup itself, which
// then leaves no file.
TEST_P(BackupTest, TheBackupRefusesAValueItCouldNotRestore) {
    TempFolder files;
    const std::string name = test_server->unique_name("src");
    test_server->server().create_empty(name);
    auto source = test_server->connect(name);
    struct Case {
        std::string table;
        ColumnDef column;
        std::string good;
        std::string bad;
    };
    for (const Case& k : std::vector<Case>{
             {"t_dates", {"rq", ColumnType::date()}, "2024-01-31", "2024-13-01"},
             // Neither engine holds a text to its column's length itself.
             {"t_texts", {"mc", ColumnType::text(3)}, "一二三", "一二三四"},
         }) {
        SCOPED_TRACE(k.table);
        source->create_table({k.table, {{"ID", ColumnType::identity()}, k.column}});
        const std::string insert = "insert into " + k.table + " (" + k.column.name + ") values (?)";
        source->execute(insert, {k.good});
        source->execute(insert, {k.bad});
        const std::string file = files.path() + "/" + k.table + ".bak";
        try {
            write_backup(*source, file, {k.table});
            ADD_FAILURE() << "written";
        } catch (const DbError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(k.table)) << e.what();
            EXPECT_THAT(e.what(), ::testing::HasSubstr(k.column.name)) << e.what();
            EXPECT_THAT(e.what(), ::testing::HasSubstr(k.bad)) << e.what();
        }
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_FALSE(std::filesystem::exists(file + ".part"));
    }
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
    const std::string file = marked_backup(files);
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
    // (Another test's restore on this server may have dropped it first.)
    for (auto& left : own_databases(server))
        if (std::find(databases.begin(), databases.end(), left) == databases.end()) try {
                server.drop(left);
            } catch (const DbError&) {
                if (server.exists(left)) throw;
            }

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
    // A new account set's database may take none of these forms, nor an
    // archive's of any account set.
    for (const std::string& name : {loading_database_name("zt2024"), parked_database_name("zt2024"),
                                    archive_database_name("zt2024"), archive_database_name(std::string(60, 'a')),
                                    std::string("zt_ARCHIVE_2023_12")}) {
        EXPECT_TRUE(is_work_database_name_form(name)) << name;
        EXPECT_LE(name.size(), 60u) << name;
    }
    EXPECT_TRUE(is_archive_database_name(archive_database_name("zt2024"), "zt2024"));
    EXPECT_FALSE(is_archive_database_name(archive_database_name("zt2024"), "zt"));
    for (const std::string name : {"zt2024", "zt_archive_", "_archive_12_3", "zt_archive12_3", "zt_archive_12",
                                   "zt_archive_12_3a", "zt_rs12_3_copy"})
        EXPECT_FALSE(is_work_database_name_form(name)) << name;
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
    const std::string file = marked_backup(files);
    const std::string name = test_server->create_from_template("keep");
    const auto databases = own_databases(server);

    const morvantis::testing::ChildEnd end =
        morvantis::testing::run_child_routine("restore killed midway", {test_server->data_source(), name, file});
    ASSERT_FALSE(end.timed_out) << "the restore neither reached its middle nor ended";
    ASSERT_EQ(end.signal, SIGKILL) << "the restore ended before it was killed";
    std::vector<std::string> killed;
    for (auto& left : own_databases(server))
        if (std::find(databases.begin(), databases.end(), left) == databases.end()) killed.push_back(left);
    // Other tests restore on the same server at the same time: one of them
    // may already have dropped what the killed restore left.
    ASSERT_LE(killed.size(), 1u) << "the killed restore left more than its half-loaded database";
    for (auto& left : killed) {
        EXPECT_TRUE(is_work_database_name(left)) << left;
        ASSERT_TRUE(wait_until_left_behind(*test_server, left, name));
    }

    // A replaced database set aside by a restore that ended before it could
    // drop it; one a client is in; one another process is making. Each is
    // marked and made under its name's hold, as a restore makes it, so that the other
    // tests' restores on this server leave it alone until the hold goes.
    const std::string parked = parked_database_name(name);
    const std::string with_client = loading_database_name(name);
    const std::string being_made = loading_database_name(name);
    auto other_process = open_server(test_server->data_source());
    std::vector<std::unique_ptr<NameHold>> making;
    for (auto* made : {&parked, &with_client, &being_made}) {
        making.push_back(other_process->try_hold(*made));
        ASSERT_NE(making.back(), nullptr) << *made;
        server.create_work_database(*made, {*made});
    }
    auto client = test_server->connect(with_client);
    auto hold = std::move(making.back());
    making.clear();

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
    ASSERT_TRUE(wait_until_left_behind(*test_server, with_client, name));
    restore_database(server, name, file, true);
    EXPECT_EQ(own_databases(server), databases);
}

// Keys are compared whole wherever their hashes meet: keys that only share
// a hash are no duplicate, and a real one is found among them.
TEST(BackupUniqueKeys, KeysThatOnlyShareAHashAreNoDuplicates) {
    const TableDef table{"t", {{"mc", ColumnType::text(20)}, {"sl", ColumnType::integer()}}, {{"ix_t", {"mc"}, true}}};
    auto check = [&](const std::vector<Row>& rows) {
        UniqueKeys keys([](std::string_view) -> std::uint64_t { return 7; });
        keys.start(table);
        for (auto& row : rows) keys.note(row);
        return keys.finish([&](const UniqueKeys::RowVisitor& visit) {
            for (auto& row : rows)
                if (!visit(row)) return;
        });
    };
    EXPECT_FALSE(check({{"a", 1}, {"b", 1}, {"a b", 1}, {Value(), 1}, {Value(), 2}}));
    auto duplicate = check({{"a", 1}, {"b", 1}, {"B  ", 2}, {"a", 3}});
    ASSERT_TRUE(duplicate);
    EXPECT_EQ(duplicate->index, &table.indexes[0]);
    EXPECT_EQ(duplicate->first_row, 2);
    EXPECT_EQ(duplicate->row, 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
