#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include <sqlite3.h>

#include "admin/windows/metadata_editor_window.h"
#include "admin/sql_command.h"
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

// Pragmas whose effect reaches past the box's own connection: settings of
// the whole program (heap limits, folders) or of the database file for every
// connection (its journal, locking, pages, header and schema), however the
// statement spells them, explained, or as table-valued functions. Refused
// before anything runs, their words alike on either engine; the pragmas that
// only read, and query_only of the box's own connection, run.
TEST_P(SqlWindowTest, PragmasReachingPastTheBoxsConnectionAreRefusedAndReadingOnesRun) {
    testing::TempFolder folder;
    const std::string f = folder.path();
    const bool embedded = c().engine() == db::Engine::Embedded;
    const sqlite3_int64 hard_limit = sqlite3_hard_heap_limit64(-1);
    const sqlite3_int64 soft_limit = sqlite3_soft_heap_limit64(-1);
    const std::string temp_directory = sqlite3_temp_directory ? sqlite3_temp_directory : "";
    const std::string journal = embedded ? c().scalar("pragma journal_mode").text() : "";
    const auto before = departments();
    for (const std::string& text : std::vector<std::string>{
             "pragma hard_heap_limit=100000",
             "PRAGMA Soft_Heap_Limit = 100000",
             "pragma temp_store_directory='" + f + "'",
             "pragma data_store_directory = '" + f + "'",
             "pragma journal_mode=delete",
             "pragma main . journal_mode ( 'truncate' )",
             "pragma /* x */ locking_mode\n(exclusive)",
             "pragma writable_schema=on",
             "pragma schema_version = 1",
             "pragma user_version=7",
             "pragma application_id = 7",
             "pragma page_size=1024",
             "pragma auto_vacuum=full",
             "pragma default_cache_size = 10",
             "pragma wal_checkpoint(truncate)",
             "pragma wal_autocheckpoint = 0",
             "pragma journal_size_limit = 0",
             "pragma mmap_size = 268435456",
             "pragma ignore_check_constraints = 1",
             "pragma trusted_schema = 1",
             "pragma optimize",
             "pragma incremental_vacuum",
             "insert into bmda (bmbm, BMMC) values ('P0', '甲'); pragma hard_heap_limit=100000",
             // Quoted names, and a schema named as text.
             "pragma 'hard_heap_limit' = 100000",
             "pragma \"soft_heap_limit\"(100000)",
             "pragma [temp_store_directory] = '" + f + "'",
             "pragma `main`.`journal_mode` = delete",
             "pragma 'main'.hard_heap_limit = 100000",
             "pragma",
             // A pragma acts when its statement is read: explained too.
             "explain pragma hard_heap_limit = 100000",
             "select 1; explain query plan pragma soft_heap_limit = 100000",
             // The same pragmas as table-valued functions.
             "select * from pragma_hard_heap_limit",
             "select * from \"pragma_journal_mode\"",
             "select * from main.PRAGMA_USER_VERSION",
             "insert into bmda (bmbm, BMMC) select 'P1', journal_mode from pragma_journal_mode()",
         }) {
        EXPECT_THROW(admin::run_sql_command(c(), text), admin::SqlCommandRefused) << text;
        EXPECT_FALSE(c().in_transaction()) << text;
    }
    EXPECT_EQ(departments(), before);
    run("pragma hard_heap_limit = 100000");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, std::string(admin::kSqlCommandError) + "\n" +
                                           "不能执行超出帐套范围的命令: pragma hard_heap_limit");
    if (!embedded) return;

    // Nothing of them reached the program: its limits and folders, the
    // file's journal and header, its own connection and a new login.
    EXPECT_EQ(sqlite3_hard_heap_limit64(-1), hard_limit);
    EXPECT_EQ(sqlite3_soft_heap_limit64(-1), soft_limit);
    EXPECT_EQ(sqlite3_temp_directory ? sqlite3_temp_directory : "", temp_directory);
    c().execute("insert into bmda (bmbm, BMMC) values ('K5', '戊')");
    auto login = db::open_connection(c().connection_string());
    login->execute("insert into bmda (bmbm, BMMC) values ('K6', '己')");
    EXPECT_EQ(login->scalar("select count(*) from bmda where bmbm in ('K5', 'K6')").integer(), 2);
    EXPECT_EQ(login->scalar("pragma journal_mode").text(), journal);
    EXPECT_EQ(login->scalar("pragma user_version").integer(), 0);
    EXPECT_EQ(login->scalar("pragma integrity_check").text(), "ok");

    // The reading pragmas run, in every form.
    for (const char* text : {"pragma table_info(bmda)", "PRAGMA main.table_xinfo('bmda')", "pragma index_list([bmda])",
                             "pragma foreign_key_list(bmda)", "pragma foreign_key_check", "pragma integrity_check",
                             "pragma quick_check", "pragma database_list", "pragma compile_options",
                             "pragma query_only = 1",
                             "select name from pragma_table_info('bmda') where name = 'bmbm'",
                             "insert into bmda (bmbm, BMMC) select 'P2', count(*) "
                             "from \"pragma_table_xinfo\"('bmda')"}) {
        run(text);
        EXPECT_TRUE(messages->shown.empty()) << text << ": " << messages->shown.front().text;
    }
    EXPECT_EQ(c().scalar("select count(*) from bmda where bmbm = 'P2'").integer(), 1);

    // The program's settings back as they were, so that a failure here does
    // not fail every later test of the program.
    sqlite3_hard_heap_limit64(hard_limit);
    sqlite3_soft_heap_limit64(soft_limit);
    if (temp_directory.empty()) c().execute("pragma temp_store_directory = ''");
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
        // Functions that read a table, schema, database or cursor named in
        // quoted text: the server's catalogues, other sessions and other
        // databases would come into the set.
        "create table h55 as select table_to_xml('pg_authid', true, false, '')::text as x",
        insert + "insert into bmda (bmbm, BMMC) select 'H3', left(table_to_xml('pg_stat_activity', true, false, "
                 "'')::text, 20)",
        "create table h55 as select \"table_to_xml_and_xmlschema\"('pg_catalog.pg_database', true, false, '') as x",
        "create table h55 as select Table_To_XmlSchema('pg_authid', true, false, '') as x",
        "create table h55 as select schema_to_xmlschema('pg_catalog', true, false, '') as x",
        "select schema_to_xml('pg_catalog', true, false, '')",
        "select schema_to_xml_and_xmlschema('information_schema', true, false, '')",
        "create table h55 as select database_to_xml(true, false, '') as x",
        "select database_to_xmlschema(true, false, '')",
        "select database_to_xml_and_xmlschema(true, false, '')",
        "declare h55c cursor for select 1; create table h55 as select cursor_to_xml('h55c', 10, true, false, '') as x",
        "declare h55c cursor for select 1; select cursor_to_xmlschema('h55c', true, false, '')",
        "select shobj_description(1, 'pg_database')",
        "select * from connectby('bmda', 'bmbm', 'BMMC', 'x', 0) as t(a text, b text, c int)",
        "select * from xpath_table('bmbm', 'BMMC', 'bmda', '/a', 'true') as t(a text, b text)",
        "select get_raw_page('pg_authid', 0)",
        "select * from bt_page_items('pg_authid_rolname_index', 1)",
        "select * from pgrowlocks('pg_authid')",
        "select * from pgstattuple('bmda')",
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
        "select fts3_tokenizer('simple', x'0000000000000000')",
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
