#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "admin/windows/metadata_editor_window.h"
#include "admin/windows/sql_window.h"
#include "common/decimal.h"
#include "support/test_databases.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using admin::MetadataEditorWindow;

class SqlWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = std::make_unique<MetadataEditorWindow>(*catalog);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->load();
    }
    void run(const std::string& text) {
        messages->clear();
        window->Text1->setPlainText(QString::fromStdString(text));
        window->Command3->click();
    }
    std::int64_t departments() { return *c().scalar("select count(*) from bmda").integer(); }
    std::unique_ptr<MetadataEditorWindow> window;
};

TEST_P(SqlWindowTest, TheTextRunsAllOrNothingAndAnErrorShowsTheServersText) {
    const auto before = departments();
    run("insert into bmda (bmbm, BMMC) values ('T1', '甲'); insert into no_such_table values (1)");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text.rfind("命令错误!\n", 0), 0u) << messages->shown[0].text;
    EXPECT_NE(messages->shown[0].text.find("no_such_table"), std::string::npos) << messages->shown[0].text;
    EXPECT_EQ(departments(), before);
    // The text stays for the next try; a good text runs and shows nothing.
    EXPECT_TRUE(window->Text1->toPlainText().startsWith("insert into bmda"));
    run("insert into bmda (bmbm, BMMC) values ('T1', '甲'); update bmda set BMMC = '乙' where bmbm = 'T1'");
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(c().scalar("select BMMC from bmda where bmbm='T1'").text(), "乙");
    run("select * from bmda");
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(SqlWindowTest, TransactionAndConnectionControlIsRefusedBeforeAnythingRuns) {
    const auto before = departments();
    for (const char* text : {"commit", "  COMMIT ;", "insert into bmda (bmbm) values ('T2'); rollback", "begin transaction",
                             "end", "savepoint a", "release a", "attach database 'x.db' as x", "detach x",
                             "set session characteristics as transaction read only", "start transaction"}) {
        run(text);
        ASSERT_EQ(messages->shown.size(), 1u) << text;
        EXPECT_EQ(messages->shown[0].text.rfind("命令错误!\n", 0), 0u) << text;
        EXPECT_FALSE(c().in_transaction()) << text;
    }
    EXPECT_EQ(departments(), before);
    // Words inside a statement do not count.
    EXPECT_EQ(admin::refused_sql_word("update bmda set BMMC = 'commit' where bmbm = 'x'", c().engine()), "");
}

TEST_P(SqlWindowTest, NoCommentOrQuoteHidesAStatementThatWouldCommitHalfway) {
    c().execute("insert into bmda (bmbm, BMMC) values ('K1', '甲')");
    const auto before = departments();
    // Each commits the delete on some reading of the text; none may.
    for (const char* text : {
             "delete from bmda; /* x */ commit; select * from no_such_table",
             "delete from bmda;\n-- x\ncommit",
             "delete from bmda; /* a */ /* ; */ (end)",
             // Block comments nest on the server: the quote is inside the comment.
             "delete from bmda; /* /* */ ' */ commit; select '1'",
             // Dollar quotes and escape strings on the server.
             "delete from bmda; select $$'$$; commit; select 1",
             "delete from bmda; select E'\\''; commit; select 1",
             "delete from bmda; select '\\'; commit; select 1",
             // Names in brackets on the embedded engine.
             "delete from bmda; select 1 as [x']; commit; select '1]'",
         }) {
        run(text);
        ASSERT_EQ(messages->shown.size(), 1u) << text;
        EXPECT_EQ(messages->shown[0].text.rfind("命令错误!\n", 0), 0u) << text;
        EXPECT_EQ(departments(), before) << text;
        EXPECT_FALSE(c().in_transaction()) << text;
    }
    EXPECT_EQ(admin::refused_sql_word("/* x */ set search_path = pg_catalog", c().engine()), "set");
    EXPECT_EQ(admin::refused_sql_word("alter  System set search_path = pg_catalog", c().engine()), "alter system");
    EXPECT_EQ(admin::refused_sql_word("select 1 /* ; commit */; select '; rollback'", c().engine()), "");
}

TEST_P(SqlWindowTest, NothingTheTextSetsOutlivesTheBox) {
    // A setting of the session that the words do not show.
    const bool server = c().engine() == db::Engine::PostgreSql;
    run(server ? "select set_config('search_path', 'pg_catalog', false)" : "pragma query_only = 1");
    EXPECT_TRUE(messages->shown.empty());
    run("/* x */ set search_path = pg_catalog");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text.rfind("命令错误!\n", 0), 0u);
    // The program's own connection goes on as before.
    c().execute("insert into bmda (bmbm, BMMC) values ('K2', '乙')");
    EXPECT_EQ(c().scalar("select BMMC from bmda where bmbm = 'K2'").text(), "乙");
}

// Texts that would reach past the account set (the server's files and
// programs, the settings of later sessions, other databases and roles) or
// that the box cannot read, wherever their words stand. On the embedded
// engine the same words are refused alike.
TEST_P(SqlWindowTest, WhatReachesPastTheAccountSetIsRefusedBeforeAnythingRuns) {
    testing::TempFolder folder;
    const std::string f = folder.path();
    const auto before = departments();
    const std::string insert = "insert into bmda (bmbm, BMMC) values ('H1', '甲'); ";
    std::vector<std::string> texts = {
        "do $$ begin execute 'alter database ' || quote_ident(current_database()) || "
        "' set default_transaction_read_only = on'; end $$",
        insert + "\n/* x */ DO\n$body$ begin execute 'alter role morvantis_no_role set search_path = nowhere'; "
                 "end $body$",
        "select 1; do language plpgsql 'begin null; end'",
        "copy (select 1) to program 'touch " + f + "/ran'",
        insert + "Copy bmda to '" + f + "/bmda.txt'",
        "copy bmda from stdin",
        insert + "insert into bmda (bmbm, BMMC) select 'H2', left(pg_catalog.pg_read_file('PG_VERSION'), 2)",
        "select \"pg_ls_dir\"('.')",
        "select lo_export(lo_from_bytea(0, 'x'), '" + f + "/lo.txt')",
        "select lo_import('PG_VERSION')",
        "select * from query_to_xml('select 1', true, true, '')",
        "select dblink_exec('dbname=postgres', 'select 1')",
        "select pg_terminate_backend(pid) from pg_stat_activity where pid = 0",
        "create table h55 (a varchar(20) default pg_read_file('PG_VERSION'))",
        "create function h55() returns int language plpgsql as $$ begin execute 'select 1'; return 1; end $$",
        insert + "create or replace procedure h55p() language sql as 'select 1'",
        "create extension if not exists file_fdw",
        "load 'auto_explain'",
        // The settings of later sessions and whole-server objects, wherever
        // they stand.
        "with a as (select 1) alter role morvantis_no_role set search_path = nowhere",
        "select 1; (alter database morvantis_no_db set work_mem = '1MB')",
        "with a as (select 1 as x) set session authorization default",
        "grant set on parameter work_mem to public",
        "grant morvantis_no_role to current_user",
        insert + "create role morvantis_no_role",
        // What the embedded engine would open beside the account set.
        "select 1; -- x\n attach database '" + f + "/x.db' as x",
        "select load_extension('" + f + "/x')",
    };
    // A name spelled with Unicode escapes, on the server (the embedded
    // engine reads U & "..." as two operands).
    if (c().engine() == db::Engine::PostgreSql) texts.push_back("select U&\"\\0070g_stat_file\"('PG_VERSION')");
    for (const std::string& text : texts) {
        EXPECT_THROW(admin::run_sql_command(c(), text), admin::SqlCommandRefused) << text;
        EXPECT_FALSE(c().in_transaction()) << text;
    }
    EXPECT_EQ(departments(), before);
    EXPECT_FALSE(c().has_table("h55"));
    for (const char* file : {"ran", "bmda.txt", "lo.txt", "x.db"})
        EXPECT_FALSE(std::filesystem::exists(f + "/" + file)) << file;
    // The window shows why.
    run(texts[0]);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, std::string(admin::kSqlCommandError) + "\n不能执行超出帐套范围的命令: do");

    // The program's own connection and a new login write as before.
    c().execute("insert into bmda (bmbm, BMMC) values ('K3', '丙')");
    auto login = db::open_connection(c().connection_string());
    login->execute("insert into bmda (bmbm, BMMC) values ('K4', '丁')");
    EXPECT_EQ(login->scalar("select count(*) from bmda where bmbm in ('K3', 'K4')").integer(), 2);

    // The same words in quoted text, or as parts of other names, run.
    for (const char* text : {"update bmda set BMMC = 'do' where bmbm = 'pg_read_file(''x'')'",
                             "create view v55 as select bmbm as lo, BMMC as do_name from bmda; drop view v55",
                             "with a as (select 1 as x) select * from a"}) {
        run(text);
        EXPECT_TRUE(messages->shown.empty()) << text << ": " << messages->shown.front().text;
    }
}

TEST_P(SqlWindowTest, TheRecalculationRuns) {
    c().insert_row("spdamx", {{"ck", "总仓"}, {"xh", "G1"}, {"xysl", Decimal::from("1")}, {"xydj", Decimal::from("1")},
                              {"xyje", Decimal::from("1")}, {"sl1", Decimal()}, {"je1", Decimal()},
                              {"sl2", Decimal()}, {"je2", Decimal()}});
    c().insert_row("sptz", {{"ck", "总仓"}, {"zy", "期初库存"}, {"xh", "G1"}, {"sl", Decimal::from("10")},
                            {"dj", Decimal::from("2")}, {"je", Decimal::from("20")}, {"jcsl", Decimal::from("10")},
                            {"JCDj", Decimal::from("2")}, {"jcje", Decimal::from("20")}});
    window->Command4->click();
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(c().scalar("select xysl from spdamx where ck='总仓' and xh='G1'").decimal(), Decimal::from("10"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SqlWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
