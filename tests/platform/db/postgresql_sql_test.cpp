// The PostgreSQL dialect pieces that need no server.
#include <gtest/gtest.h>

#include "platform/db/postgresql/postgresql_sql.h"
#include "support/test_databases.h"

using namespace morvantis::db::pg;

TEST(PostgresqlSql, NumbersPlaceholdersOutsideQuotesAndComments) {
    auto t = translate_sql("select a, '?', \"b?\" from t where x = ? and y = ? -- what?\n and z = ? /* ? */");
    EXPECT_EQ(t.parameters, 3);
    EXPECT_EQ(t.text, "select a, '?', \"b?\" from t where x = $1 and y = $2 -- what?\n and z = $3 /* ? */");
}

TEST(PostgresqlSql, SkipsDoubledQuotesEscapeStringsAndDollarQuotes) {
    auto t = translate_sql("select 'it''s ?', E'a\\'?', $$ ? $$, $tag$ it's ? $tag$, ?");
    EXPECT_EQ(t.parameters, 1);
    EXPECT_EQ(t.text, "select 'it''s ?', E'a\\'?', $$ ? $$, $tag$ it's ? $tag$, $1");
}

TEST(PostgresqlSql, NestedBlockComments) {
    auto t = translate_sql("select /* a /* ? */ ? */ ?");
    EXPECT_EQ(t.parameters, 1);
    EXPECT_EQ(t.text, "select /* a /* ? */ ? */ $1");
}

TEST(PostgresqlSql, LikeBecomesIlikeOnlyAsAWord) {
    auto t = translate_sql("select likes, 'like' from t where a LIKE ? and b not like 'x%' and c ilike ?");
    EXPECT_EQ(t.text, "select likes, 'like' from t where a ilike $1 and b not ilike 'x%' and c ilike $2");
}

TEST(PostgresqlSql, TellsSchemaChanges) {
    EXPECT_TRUE(translate_sql("create table t (a integer)").changes_schema);
    EXPECT_TRUE(translate_sql("  -- note\n DROP table t").changes_schema);
    EXPECT_TRUE(translate_sql("do $x$ begin end $x$").changes_schema);
    EXPECT_FALSE(translate_sql("select * from created").changes_schema);
    EXPECT_FALSE(translate_sql("update t set alter_by = ?").changes_schema);
}

TEST(PostgresqlSql, QuotesNamesFoldedToLowerCase) {
    EXPECT_EQ(quote_name("ID"), "\"id\"");
    EXPECT_EQ(quote_name("X0"), "\"x0\"");
    EXPECT_EQ(quote_name("帐套名称"), "\"帐套名称\"");
    EXPECT_EQ(quote_name("Name A/B"), "\"name a/b\"");
    EXPECT_EQ(quote_name("a\"b"), "\"a\"\"b\"");
}

TEST(PostgresqlSql, TextParametersAreRightTrimmed) {
    EXPECT_EQ(parameter_text("abc  "), "abc");
    EXPECT_EQ(parameter_text("  abc"), "  abc");
    EXPECT_EQ(parameter_text("   "), "");
    EXPECT_EQ(parameter_text("中文 "), "中文");
}

TEST(PostgresqlSql, HidesPasswordsWhenShown) {
    EXPECT_EQ(uri_for_display("postgresql://user:secret@host:5432"), "postgresql://user@host:5432");
    EXPECT_EQ(uri_for_display("postgresql://user@host:5432"), "postgresql://user@host:5432");
    EXPECT_EQ(uri_for_display("postgresql://host/?password=x&sslmode=disable"), "postgresql://host/?sslmode=disable");
    // What a connection failure's reason is masked of.
    EXPECT_EQ(uri_passwords("postgresql://user:s%40cret@host:5432/db?sslmode=disable&PASSWORD=two"),
              (std::vector<std::string>{"s%40cret", "two"}));
    EXPECT_EQ(uri_passwords("postgresql://user@host/?a=b:c@d"), std::vector<std::string>{});
}

// Tells the run's log whether the PostgreSQL cases ran.
TEST(PostgresqlServer, ConfiguredForThisRun) {
    if (!morvantis::testing::postgresql_configured())
        GTEST_SKIP() << "MORVANTIS_TEST_PG_URI not set: the PostgreSQL cases were skipped (SQLite only)";
    SUCCEED() << "PostgreSQL cases run against " << std::getenv("MORVANTIS_TEST_PG_URI");
}
