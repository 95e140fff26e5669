#include <gtest/gtest.h>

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
