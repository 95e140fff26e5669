#include <gtest/gtest.h>

#include "common/text.h"
#include "platform/db/sql_script.h"

using namespace morvantis::db;

TEST(SqlScript, SplitsAtSemicolonsOutsideQuotesAndComments) {
    auto parts = split_sql_statements(
        "-- a comment; with a semicolon\ninsert into t values ('a;b', 'it''s');\n\n select 1 ;  ;\nselect 2");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0], "insert into t values ('a;b', 'it''s')");
    EXPECT_EQ(parts[1], "select 1");
    EXPECT_EQ(parts[2], "select 2");
}

TEST(SqlScript, ReadsNeutralCreateTable) {
    auto def = parse_create_table("create table gridoption (\n  xh integer,\n  je Numeric(18, 2),\n  mc VarChar(40),\n  id identity\n)");
    ASSERT_TRUE(def.has_value());
    EXPECT_EQ(def->name, "gridoption");
    ASSERT_EQ(def->columns.size(), 4u);
    EXPECT_EQ(def->columns[1].type, ColumnType::decimal(18, 2));
    EXPECT_EQ(def->columns[2].type, ColumnType::text(40));
    EXPECT_TRUE(def->has_identity());
    EXPECT_FALSE(parse_create_table("create table x (a blob)").has_value());
    EXPECT_FALSE(parse_create_table("insert into x values (1)").has_value());
}

TEST(SqlScript, ReadsNeutralCreateIndex) {
    struct Case {
        const char* statement;
        bool read;
        const char* table = "";
        const char* name = "";
        std::vector<std::string> columns{};
        bool unique = false;
    };
    const Case cases[] = {
        {"create index spdamx_goods on spdamx (xh, ck)", true, "spdamx", "spdamx_goods", {"xh", "ck"}, false},
        {"CREATE UNIQUE INDEX on JCD1\n  (dh)", true, "JCD1", "", {"dh"}, true},
        {"create\tindex on comparetable (\n  tablename,\n  Ctablename\n)", true, "comparetable", "", {"tablename", "Ctablename"}, false},
        {"create index x on t (lower(a))", false},
        {"create index x on t (a) where a > 1", false},
        {"create index if not exists x on t (a)", false},
        {"create index x on t ()", false},
        {"create index x t (a)", false},
        {"create table t (a integer)", false},
    };
    for (auto& c : cases) {
        auto parsed = parse_create_index(c.statement);
        ASSERT_EQ(parsed.has_value(), c.read) << c.statement;
        if (!parsed) continue;
        EXPECT_EQ(parsed->table, c.table);
        EXPECT_EQ(parsed->index, (IndexDef{c.name, c.columns, c.unique})) << c.statement;
    }
}

TEST(SqlScript, IndexNamesArePortable) {
    EXPECT_EQ(IndexDef::derived_name("JCD2", {"dh"}), "ix_jcd2_dh");
    EXPECT_EQ((IndexDef{"", {"xh", "ck"}}).name_on("spdamx"), "ix_spdamx_xh_ck");
    EXPECT_EQ((IndexDef{"SpdaMx_Goods", {"xh"}}).name_on("spdamx"), "spdamx_goods");
    // PostgreSQL cuts names after 63 bytes: long and non-plain names get a
    // head and a hash, so two such indexes still differ.
    std::vector<std::string> many{"first_long_column_name", "second_long_column_name", "third_long_column_name"};
    std::string long_name = IndexDef::derived_name("a_rather_long_table_name", many);
    EXPECT_EQ(long_name.size(), 63u);
    EXPECT_EQ(long_name, IndexDef::derived_name("a_rather_long_table_name", many));
    many.back() = "other_long_column_name";
    EXPECT_NE(long_name, IndexDef::derived_name("a_rather_long_table_name", many));
    for (auto name : {long_name, IndexDef::derived_name("t", {"名称"}), (IndexDef{"bad name", {"a"}}).name_on("t"),
                      (IndexDef{std::string(64, 'n'), {"a"}}).name_on("t")}) {
        EXPECT_TRUE(morvantis::is_plain_identifier(name)) << name;
        EXPECT_LE(name.size(), 63u) << name;
    }
}
