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

TEST_P(BackupTest, DamagedFileChangesNothing) {
    TempFolder files;
    std::string name = test_server->create_from_template("keep");
    std::string file = files.path() + "/bad.bak";
    {
        std::ofstream out(file);
        out << "MORVANTIS BACKUP 1\nTABLE ztgl\nCOLUMN ID identity\nROW 1\n";  // no END
    }
    EXPECT_THROW(restore_database(test_server->server(), name, file, true), DbError);
    EXPECT_TRUE(test_server->server().exists(name));
    EXPECT_TRUE(test_server->connect(name)->has_table("qxszmx"));
    EXPECT_THROW(restore_database(test_server->server(), name, files.path() + "/missing.bak", true), DbError);
    EXPECT_THROW(restore_database(test_server->server(), "bad/name", morvantis::testing::template_path(), false), DbError);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
