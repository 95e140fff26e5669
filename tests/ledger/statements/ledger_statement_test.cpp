// The general and the detail ledger over a small chart: side words and
// sizes, the detail ledger's totals over its level-1 rows, the rewrite as
// one unit (two clients at once, a failure halfway).
#include <gtest/gtest.h>

#include <thread>

#include "ledger/statements/account_statements.h"
#include "support/failing_connection.h"
#include "ledger/statements/statement_test_support.h"
#include "support/test_databases.h"

namespace morvantis::testing {
namespace {

using ledger::statements::detail_ledger_totals;
using ledger::statements::refresh_detail_ledger;
using ledger::statements::refresh_general_ledger;
using ledger::statements::TotalBox;

// 102 has a sub-account 10201 whose figures its own row includes; 201 is a
// liability with a credit balance.
const std::vector<ChartAccount> kLedgerChart{
    {"101", "现金", "资产", {"1000", "0", "500", "300", "200", "100"}, 1},
    {"102", "银行存款", "资产", {"2000", "-50", "0", "400", "0", "100"}, 1},
    {"10201", "工商银行", "资产", {"300", "0", "100", "0", "50", "0"}, 2},
    {"201", "短期借款", "负债", {"0", "800", "0", "200", "0", "100"}, 1},
};

// je1 and je5 hold the side words of the opening and closing balance, je2 and je6 their sizes, je3
// and je4 the period's debit and credit. ID only sets the order and is not selected, so a
// comparison of rows never depends on its values.
const char* const kLedgerSelect = "select km_code, j3, je1, je2, je3, je4, je5, je6 from {} order by ID";

// Joins each caption with its value, so a mismatch shows which box is wrong. Normalizing keeps the
// number of decimal places out of the comparison.
std::vector<std::string> totals_text(const std::vector<TotalBox>& boxes) {
    std::vector<std::string> texts;
    for (auto& box : boxes) texts.push_back(box.caption + " " + box.value.normalized().to_string());
    return texts;
}

// Opening, debit, credit, closing. The opening and closing boxes share one caption, so only their
// position tells them apart. Signed over the level-1 rows: 1100 + 2300 - 900 = 2500, 300 + 50 + 0
// = 350, 200 + 300 + 100 = 600, and 2500 + 350 - 600 = 2250.
const std::vector<std::string> kDetailTotals{"本期余额合计 2500", "本期借方发生 350", "本期贷方发生 600",
                                             "本期余额合计 2250"};

class LedgerStatementTest : public StatementTest {
protected:
    std::vector<std::vector<std::string>> ledger_rows(const std::string& table) {
        // The select must keep its "{}": without it find returns npos and replace throws
        // std::out_of_range.
        std::string sql = kLedgerSelect;
        sql.replace(sql.find("{}"), 2, table);
        return rows_of(sql);
    }
};

TEST_P(LedgerStatementTest, GeneralLedgerListsLevelOneAccountsWithSideWordsAndSizes) {
    set_chart(kLedgerChart);
    auto outcome = refresh_general_ledger(c(), {});
    EXPECT_EQ(outcome.done_message, "数据重建完成！");
    EXPECT_TRUE(outcome.notices.empty());
    // The footer's sums come from the layout's marked columns in the window.
    EXPECT_TRUE(outcome.totals.empty());
    // Opening is x1-x2+x5-x6, the movements are x3-x5 and x4-x6, closing is x1-x2+x3-x4. For 101
    // that is 1000-0+200-100 = 1100, 300, 200 and 1200. The figures expected for 102 are its own
    // chart figures plus those of 10201: 1950 + 350 = 2300 at opening, 1650 + 400 = 2050 at
    // closing. For 201 the opening is -800-100 = -900, shown as 贷 with the size 900.
    EXPECT_EQ(ledger_rows("zflz"), (std::vector<std::vector<std::string>>{
                                       {"101", "现金", "借", "1100", "300", "200", "借", "1200"},
                                       {"102", "银行存款", "借", "2300", "50", "300", "借", "2050"},
                                       {"201", "短期借款", "贷", "900", "0", "100", "贷", "1000"},
                                   }));
}

TEST_P(LedgerStatementTest, DetailLedgerAddsSubAccountsAndTotalsLevelOneRowsSigned) {
    set_chart(kLedgerChart);
    std::vector<std::string> progress;
    auto outcome = refresh_detail_ledger(c(), [&](const std::string& text) { progress.push_back(text); });
    EXPECT_EQ(outcome.done_message, "数据重建完成！");
    EXPECT_EQ(progress.front(), "系统正在计算科目:101的数据,请稍候......");
    // One message for each account of the chart, the level-2 account 10201 included.
    EXPECT_EQ(progress.size(), 4u);
    EXPECT_EQ(ledger_rows("mxflz"), (std::vector<std::vector<std::string>>{
                                        {"101", "现金", "借", "1100", "300", "200", "借", "1200"},
                                        {"102", "银行存款", "借", "2300", "50", "300", "借", "2050"},
                                        {"10201", "工商银行", "借", "350", "50", "0", "借", "400"},
                                        {"201", "短期借款", "贷", "900", "0", "100", "贷", "1000"},
                                    }));
    // The credit balance of 201 counts negative; 10201 is inside 102.
    EXPECT_EQ(totals_text(outcome.totals), kDetailTotals);
    // The refresh also stores its totals, hj1 to hj4 in the order of the boxes it returns.
    EXPECT_EQ(rows_of("select hj1, hj2, hj3, hj4 from mxflzhj"),
              (std::vector<std::vector<std::string>>{{"2500", "350", "600", "2250"}}));
    EXPECT_EQ(totals_text(detail_ledger_totals(c())), kDetailTotals);
}

TEST_P(LedgerStatementTest, ZeroBalanceIsLevelAndCancellingOpeningsTotalZero) {
    // 101 and 201 open at 500 on either side and do not move; 1001 is a
    // level-1 code of four characters: listed, left out of the totals.
    set_chart({{"101", "现金", "资产", {"500", "0", "0", "0", "0", "0"}, 1},
               {"201", "短期借款", "负债", {"0", "500", "0", "0", "0", "0"}, 1},
               {"1001", "零余额", "资产", {"70", "70", "0", "0", "0", "0"}, 1}});
    auto outcome = refresh_detail_ledger(c(), {});
    // Codes sort as text, so 1001 comes before 101. Its 70 on both sides cancel to 0, which gets
    // the word 平 instead of a side.
    EXPECT_EQ(ledger_rows("mxflz"), (std::vector<std::vector<std::string>>{
                                        {"1001", "零余额", "平", "0", "0", "0", "平", "0"},
                                        {"101", "现金", "借", "500", "0", "0", "借", "500"},
                                        {"201", "短期借款", "贷", "500", "0", "0", "贷", "500"},
                                    }));
    // 500 on the debit side and 500 on the credit side cancel; adding the sizes without their sign
    // would give 1000.
    EXPECT_EQ(totals_text(outcome.totals), (std::vector<std::string>{"本期余额合计 0", "本期借方发生 0",
                                                                     "本期贷方发生 0", "本期余额合计 0"}));
}

TEST_P(LedgerStatementTest, RefreshTwiceGivesTheSameRowsAndMakesAMissingTotalsRow) {
    set_chart(kLedgerChart);
    c().execute("delete from mxflzhj");
    // With no totals row to read, the captions still come back, each with 0.
    EXPECT_EQ(totals_text(detail_ledger_totals(c())),
              (std::vector<std::string>{"本期余额合计 0", "本期借方发生 0", "本期贷方发生 0", "本期余额合计 0"}));
    refresh_detail_ledger(c(), {});
    auto first = ledger_rows("mxflz");
    refresh_detail_ledger(c(), {});
    EXPECT_EQ(ledger_rows("mxflz"), first);
    EXPECT_EQ(rows_of("select hj1, hj2, hj3, hj4 from mxflzhj"),
              (std::vector<std::vector<std::string>>{{"2500", "350", "600", "2250"}}));
}

TEST_P(LedgerStatementTest, FailureHalfwayKeepsTheOldLedgerAndTotals) {
    set_chart(kLedgerChart);
    // Leaves a complete ledger and totals row for the failed refresh to fall back to.
    refresh_detail_ledger(c(), {});
    auto before = ledger_rows("mxflz");
    // The accounts change, then the connection goes at the totals' write,
    // after the rows were deleted and written again.
    c().execute("update km_code1 set x1 = 9000 where ccode = '101'");
    // The failure happens on a connection of its own, so the checks below read through c(), which
    // still works.
    FailingConnection failing(test_server->connect(database_name));
    failing.fails_from = "mxflzhj";
    EXPECT_THROW(refresh_detail_ledger(failing, {}), db::DbError);
    // A refresh that kept its new rows would show 101 opening at 9100 instead of 1100; without the
    // changed x1, old and new rows would look alike.
    EXPECT_EQ(ledger_rows("mxflz"), before);
    EXPECT_EQ(totals_text(detail_ledger_totals(c())), kDetailTotals);
}

INSTANTIATE_TEST_SUITE_P(Engines, LedgerStatementTest, EngineValues(), EngineName);

class LedgerStatementConcurrencyTest : public PostgresqlTest {};

TEST_F(LedgerStatementConcurrencyTest, TwoClientsRefreshingAtOnceLeaveOneRightLedger) {
    auto name = test_server->create_from_template();
    auto setup = test_server->connect(name);
    replace_chart(*setup, kLedgerChart);
    auto first = test_server->connect(name);
    auto second = test_server->connect(name);
    std::string errors[2];
    // Each thread has its own connection and writes only its own element of errors, so no lock is
    // needed; the strings are read after both joins. An exception leaving a thread's function
    // would end the whole test program, hence the catch.
    auto client = [&](int index, db::Connection* connection) {
        try {
            // Several rounds give the two clients more chances to overlap.
            for (int round = 0; round < 5; ++round) refresh_detail_ledger(*connection, {});
        } catch (const std::exception& e) {
            errors[index] = e.what();
        }
    };
    std::thread a(client, 0, first.get());
    std::thread b(client, 1, second.get());
    a.join();
    b.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    // Two interleaved rewrites could leave rows twice or a second totals row; the chart has four
    // accounts, so exactly four rows and one totals row must remain.
    EXPECT_EQ(setup->scalar("select count(*) from mxflz").integer(), 4);
    EXPECT_EQ(setup->scalar("select count(*) from mxflzhj").integer(), 1);
    EXPECT_EQ(totals_text(detail_ledger_totals(*setup)), kDetailTotals);
}

}  // namespace
}  // namespace morvantis::testing
