#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/db/backup_file.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::db;
using morvantis::testing::EngineTest;
using morvantis::testing::TempFolder;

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
             "MORVANTIS BACKUP 3\nEND\n",                       // a later version
         }) {
        write_file(file, text);
        EXPECT_THROW(restore_database(test_server->server(), name, file, true), DbError) << text;
    }
    EXPECT_TRUE(test_server->server().exists(name));
    EXPECT_TRUE(test_server->connect(name)->has_table("qxszmx"));
    EXPECT_THROW(restore_database(test_server->server(), name, files.path() + "/missing.bak", true), DbError);
    EXPECT_THROW(restore_database(test_server->server(), "bad/name", morvantis::testing::template_path(), false), DbError);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
