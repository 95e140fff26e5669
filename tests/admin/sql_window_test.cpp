/*
 * Drives the metadata editor's command box and its recalculation button through the real widgets.
 * Each text is put into Text1 and run by a click on Command3; the outcome is then read from two
 * sides, the captured messages and the bmda rows seen by the test's own connection. Failures are
 * recognised by one message prefix, while success shows nothing. Some tests also ask
 * refused_sql_word directly, where an empty answer means that the text may run.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>

#include "admin/metadata_editor_window.h"
#include "admin/sql_window.h"
#include "common/decimal.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using admin::MetadataEditorWindow;

class SqlWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = std::make_unique<MetadataEditorWindow>(*catalog);
        // The unique_ptr owns the window; with delete on close Qt would free it as well.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->load();
    }
    void run(const std::string& text) {
        // Cleared for each text, so that the message counts after a run belong to that run alone.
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
    // rfind with start 0 can match only at the very beginning, so this is a prefix test; the
    // engine's own text follows after the line break.
    EXPECT_EQ(messages->shown[0].text.rfind("命令错误!\n", 0), 0u) << messages->shown[0].text;
    EXPECT_NE(messages->shown[0].text.find("no_such_table"), std::string::npos) << messages->shown[0].text;
    EXPECT_EQ(departments(), before);
    // The text stays for the next try; a good text runs and shows nothing.
    EXPECT_TRUE(window->Text1->toPlainText().startsWith("insert into bmda"));
    run("insert into bmda (bmbm, BMMC) values ('T1', '甲'); update bmda set BMMC = '乙' where bmbm = 'T1'");
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(c().scalar("select BMMC from bmda where bmbm='T1'").text(), "乙");
    // A query that returns rows is accepted too, and its result brings up no message.
    run("select * from bmda");
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(SqlWindowTest, TransactionAndConnectionControlIsRefusedBeforeAnythingRuns) {
    const auto before = departments();
    // The spellings vary on purpose: capitals, leading blanks, a blank before the semicolon, and a
    // control word placed second. The insert of T2 would raise the count if the text were run up
    // to its rollback and kept.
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
    // Guarantees at least one row, since on an empty table a committed delete would leave the
    // count unchanged and go unnoticed.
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
        // Only the common prefix is asked for, so a text may fail either by refusal or by an error
        // while running; what matters is that the delete does not last.
        EXPECT_EQ(messages->shown[0].text.rfind("命令错误!\n", 0), 0u) << text;
        EXPECT_EQ(departments(), before) << text;
        EXPECT_FALSE(c().in_transaction()) << text;
    }
    // The comment in front is skipped, and the word found is what comes back.
    EXPECT_EQ(admin::refused_sql_word("/* x */ set search_path = pg_catalog", c().engine()), "set");
    // Two words are matched as one entry: the double blank and the capital S come back as "alter
    // system".
    EXPECT_EQ(admin::refused_sql_word("alter  System set search_path = pg_catalog", c().engine()), "alter system");
    // Both semicolons before a control word lie inside a comment or a literal, so neither starts a
    // new statement.
    EXPECT_EQ(admin::refused_sql_word("select 1 /* ; commit */; select '; rollback'", c().engine()), "");
}

TEST_P(SqlWindowTest, NothingTheTextSetsOutlivesTheBox) {
    // A setting of the session that the words do not show.
    const bool server = c().engine() == db::Engine::PostgreSql;
    // Both texts begin with a harmless word and still change the session: one moves the schema
    // search path, the other makes an SQLite connection refuse writes. Left on the program's
    // connection, either would make the insert of K2 below fail.
    run(server ? "select set_config('search_path', 'pg_catalog', false)" : "pragma query_only = 1");
    EXPECT_TRUE(messages->shown.empty());
    run("/* x */ set search_path = pg_catalog");
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text.rfind("命令错误!\n", 0), 0u);
    // The program's own connection goes on as before.
    c().execute("insert into bmda (bmbm, BMMC) values ('K2', '乙')");
    EXPECT_EQ(c().scalar("select BMMC from bmda where bmbm = 'K2'").text(), "乙");
}

TEST_P(SqlWindowTest, TheRecalculationRuns) {
    // The item starts with xysl 1 while its only entry in sptz carries 10, so the 10 expected at
    // the end can come only from the recalculation.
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
