// System start and un-start from the opening stock, on both engines.
#include <gtest/gtest.h>

#include "basedata/windows/system_start_actions.h"
#include "platform/ui/messages.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {
namespace {

using namespace basedata;

// Runs the start and un-start on the account set without any window. The helpers turn table
// contents into strings, so a test can compare a whole table at once, or take a copy before an
// action and show that nothing changed.
class SystemStartTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // Two balance rows with opening stock and stale current and period values.
        c().execute(
            "insert into spdamx (ck, xh, pp, QCSL, QCDJ, qcje, xysl, xydj, xyje, sl1, je1, sl2, je2) values "
            "('总仓', 'A1', '恒远', 10, 2.5, 25, 99, 9, 891, 5, 50, 6, 60)");
        // The second row has zero opening stock but ones everywhere else, so a start that skipped
        // empty rows would leave the stale ones behind.
        c().execute(
            "insert into spdamx (ck, xh, pp, QCSL, QCDJ, qcje, xysl, xydj, xyje, sl1, je1, sl2, je2) values "
            "('门市仓', 'B2', '雅石', 0, 0, 0, 1, 1, 1, 1, 1, 1, 1)");
    }
    std::vector<std::string> balances() {
        std::vector<std::string> out;
        for (auto& r : c().query("select xh, QCSL, QCDJ, qcje, xysl, xydj, xyje, sl1, je1, sl2, je2 from spdamx "
                                 "order by id")
                           .rows) {
            std::string line = r[0].text();
            // Columns 2 and 5 are the prices QCDJ and xydj, shown with six decimals; the rest get
            // two. Row A1 starts as "A1 10.00 2.500000 25.00 99.00 9.000000 891.00 5.00 50.00 6.00
            // 60.00".
            for (int k = 1; k < 11; ++k) line += " " + r[k].decimal_or_zero().fixed(k == 2 || k == 5 ? 6 : 2);
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> ledger() {
        std::vector<std::string> out;
        // The left join keeps ledger rows whose xh_id matches no balance row; their m.id is null
        // and the line ends in "no-source". Ordering by id shows the rows in the order they were
        // written.
        for (auto& r : c().query("select s.zy, s.ck, s.xh, s.sl, s.dj, s.je, s.jcsl, s.JCDj, s.jcje, s.xh_id, m.id "
                                 "from sptz s left join spdamx m on m.id=s.xh_id order by s.id")
                           .rows)
            out.push_back(r[0].text() + " " + r[1].text() + " " + r[2].text() + " " +
                          r[3].decimal_or_zero().fixed(2) + " " + r[4].decimal_or_zero().fixed(6) + " " +
                          r[5].decimal_or_zero().fixed(2) + " " + r[6].decimal_or_zero().fixed(2) + " " +
                          r[7].decimal_or_zero().fixed(6) + " " + r[8].decimal_or_zero().fixed(2) +
                          (r[10].is_null() ? " no-source" : ""));
        return out;
    }
    std::vector<int> flags() {
        std::vector<int> out;
        // Sorted by xh, so the positions are stable. A missing flag row shortens the result
        // instead of counting as 0, and a value that does not convert shows as -1.
        for (auto& r : c().query("select appreadonly from gridoption where tablename='spdamx' and "
                                 "fieldname in ('QCSL','QCDJ') order by xh")
                           .rows)
            out.push_back(static_cast<int>(r[0].decimal_or_zero().to_int64().value_or(-1)));
        return out;
    }

    // Gtest builds a new fixture for each test, so scripted answers and recorded texts do not
    // carry over.
    ui::ScopedScriptedMessages messages;
};

TEST_P(SystemStartTest, StartTurnsTheOpeningStockIntoCurrentStockAndLedgerRows) {
    // A row already in the ledger stays in front of the opening rows.
    c().execute("insert into sptz (ck, zy, xh, sl) values ('总仓', '入库蓝单', 'A1', 1)");
    messages->answers = {ui::Answer::Yes};
    EXPECT_EQ(start_system(c()), StartOutcome::Done);
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{kStartQuestion, kStartDoneMessage}));
    // For A1 the stale 99, 9 and 891 give way to the opening 10, 2.5 and 25, and the period
    // columns drop to zero; the opening columns themselves stay.
    EXPECT_EQ(balances(), (std::vector<std::string>{
                              "A1 10.00 2.500000 25.00 10.00 2.500000 25.00 0.00 0.00 0.00 0.00",
                              "B2 0.00 0.000000 0.00 0.00 0.000000 0.00 0.00 0.00 0.00 0.00"}));
    // The earlier row was inserted without an xh_id and so has no source. The opening rows must
    // point at their balance rows, and they repeat the opening figures as both movement and
    // running balance.
    EXPECT_EQ(ledger(), (std::vector<std::string>{
                            "入库蓝单 总仓 A1 1.00 0.000000 0.00 0.00 0.000000 0.00 no-source",
                            "期初库存 总仓 A1 10.00 2.500000 25.00 10.00 2.500000 25.00",
                            "期初库存 门市仓 B2 0.00 0.000000 0.00 0.00 0.000000 0.00"}));
    EXPECT_EQ(flags(), (std::vector<int>{1, 1}));
    EXPECT_TRUE(read_started_flag(c()).started);

    // A second start is refused and changes nothing.
    messages->clear();
    auto before = ledger();
    // The refusal comes before the question: the one text shown is the refusal, and the ledger
    // gains no second set of opening rows.
    EXPECT_EQ(start_system(c()), StartOutcome::AlreadyStarted);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kAlreadyStartedMessage});
    EXPECT_EQ(ledger(), before);
}

TEST_P(SystemStartTest, AnsweringNoOrAMissingFlagRowChangesNothing) {
    auto before = balances();
    messages->answers = {ui::Answer::No};
    EXPECT_EQ(start_system(c()), StartOutcome::Declined);
    messages->answers = {ui::Answer::No};
    EXPECT_EQ(unstart_system(c()), StartOutcome::Declined);
    // One question for each call: declining ends it there, with no further message.
    EXPECT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(balances(), before);
    EXPECT_TRUE(ledger().empty());

    // Without the flag row a start could never be refused: it is refused at once.
    messages->clear();
    // Only the QCSL row goes; the QCDJ row is still there, and that is not enough for a start.
    c().execute("delete from gridoption where tablename='spdamx' and fieldname='QCSL'");
    EXPECT_EQ(start_system(c()), StartOutcome::FlagMissing);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kFlagMissingMessage});
    EXPECT_TRUE(ledger().empty());
    EXPECT_EQ(balances(), before);
}

TEST_P(SystemStartTest, UnstartClearsCurrentStockAndLedgerAndAsksAgainForPostedRows) {
    messages->answers = {ui::Answer::Yes};
    ASSERT_EQ(start_system(c()), StartOutcome::Done);

    // Only opening rows: one question.
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    EXPECT_EQ(unstart_system(c()), StartOutcome::Done);
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{kUnstartQuestion, kUnstartDoneMessage}));
    EXPECT_TRUE(ledger().empty());
    // The un-start clears the current and period columns but leaves the opening stock, which a
    // later start needs as its input.
    EXPECT_EQ(balances(), (std::vector<std::string>{
                              "A1 10.00 2.500000 25.00 0.00 0.000000 0.00 0.00 0.00 0.00 0.00",
                              "B2 0.00 0.000000 0.00 0.00 0.000000 0.00 0.00 0.00 0.00 0.00"}));
    EXPECT_EQ(flags(), (std::vector<int>{0, 0}));

    // Started again with edited opening stock: fresh opening rows.
    c().execute("update spdamx set QCSL=4, qcje=10 where xh='A1'");
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    ASSERT_EQ(start_system(c()), StartOutcome::Done);
    EXPECT_EQ(ledger().front(), "期初库存 总仓 A1 4.00 2.500000 10.00 4.00 2.500000 10.00");

    // A posted document's row in the ledger: asked once more; No keeps everything.
    c().execute("insert into sptz (ck, zy, xh, sl, dh) values ('总仓', '出仓蓝单', 'A1', 1, '20240101001')");
    // The copies are taken after the posted row is added, so they show the state that a refused
    // un-start must leave.
    auto ledger_before = ledger();
    auto balances_before = balances();
    messages->clear();
    // The answers are used in order: Yes to the un-start, then No to the extra question about
    // posted rows. The flags must still read 1, as the system stays started.
    messages->answers = {ui::Answer::Yes, ui::Answer::No};
    EXPECT_EQ(unstart_system(c()), StartOutcome::Declined);
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{kUnstartQuestion, kUnstartPostedQuestion}));
    EXPECT_EQ(ledger(), ledger_before);
    EXPECT_EQ(balances(), balances_before);
    EXPECT_EQ(flags(), (std::vector<int>{1, 1}));

    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    EXPECT_EQ(unstart_system(c()), StartOutcome::Done);
    // With both questions confirmed the whole ledger is emptied, the posted document's row
    // included and not just the opening rows.
    EXPECT_TRUE(ledger().empty());
}

TEST_P(SystemStartTest, UnstartOfASystemNeverStartedStillClearsEverything) {
    // An opening row is planted without a start, so the flags are not set. Unlike a start, the
    // un-start does not refuse on account of them, and the stale 99, 9 and 891 of A1 become zero.
    c().execute("insert into sptz (ck, zy, xh) values ('总仓', '期初库存', 'A1')");
    messages->answers = {ui::Answer::Yes};
    EXPECT_EQ(unstart_system(c()), StartOutcome::Done);
    EXPECT_TRUE(ledger().empty());
    EXPECT_EQ(balances()[0], "A1 10.00 2.500000 25.00 0.00 0.000000 0.00 0.00 0.00 0.00 0.00");
}

INSTANTIATE_TEST_SUITE_P(Engines, SystemStartTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
