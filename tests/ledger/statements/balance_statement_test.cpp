// The balance sheet and the income statement refreshes on each engine: the
// worked formulas with their messages and partial totals, a cell without a
// formula keeping its value, the progress texts, and the seeded statements
// over a balanced ledger closed by the month-end close.
#include "ledger/statements/balance_statements.h"

#include <gtest/gtest.h>

#include <thread>
#include <tuple>

#include "ledger/close/ledger_close.h"
#include "ledger/ledger_test_support.h"
#include "ledger/statements/statement_test_support.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::testing {
namespace {

using ledger::statements::refresh_balance_sheet;
using ledger::statements::refresh_income_statement;
using ledger::statements::RefreshOutcome;

// Runs a refresh and reads back both what it stored and what it reported. Amounts keep their four
// decimals here, and an empty cell reads as NULL, so a cell left alone can be told from one set to
// 0.
class BalanceStatementTest : public StatementTest {
protected:
    // Every row of a table, its columns joined by " | " (amounts "0.0000").
    std::vector<std::string> rows(const std::string& select) {
        std::vector<std::string> out;
        for (auto& row : c().query(select).rows) {
            std::string text;
            for (auto& v : row) text += (text.empty() ? "" : " | ") + (v.is_text() ? v.text() : stored_amount(v));
            out.push_back(text);
        }
        return out;
    }

    // What a refresh said, in order.
    ledger::statements::ProgressReport recorder() {
        // The returned callback holds this fixture, so it must not be called after the test has
        // ended.
        return [this](const std::string& text) { progress.push_back(text); };
    }
    // Never cleared between refreshes: after a second refresh in one test only the last entry is
    // sure to belong to it, which is why later checks use back().
    std::vector<std::string> progress;
};

// A null formula leaves its cell as it was, while a formula that fails is still written with
// whatever could be summed. Both statements are refreshed in turn over the same chart.
TEST_P(BalanceStatementTest, EvaluatesEachFormulaCellAndKeepsACellWithoutOne) {
    replace_chart(c(), worked_chart());
    c().execute("delete from 负债表");
    // The captions are stored with spaces around them; the progress text expected below has them
    // trimmed.
    c().execute(
        "insert into 负债表 (资产,年初数公式1,期末数公式1,负债及损益,年初数公式2,期末数公式2) values "
        "(' 现金 ','Y1K101+Y1K102','F3K101+F3K102','短期借款 ','Y2K201','Y2K201-Y3K201+Y4K201')");
    // Y1K101 alone gives 1000, so that is what remains when 999 is unknown or when Y1K1 adds
    // nothing. The lower-case y1K101 gives 0, and the 77 has no formula and must survive.
    c().execute(
        "insert into 负债表 (资产,年初数公式1,期末数公式1,负债及损益,年初数公式2,期末数公式2,期末数2) values "
        "('银行','Y1K101+Y1K999','y1K101',null,'Y1K101+Y1K1',null,77)");
    // Without formulas the 5 stays and the other three cells stay NULL rather than turning into 0.
    c().execute("insert into 负债表 (资产,年初数公式1,年初数1) values ('',null,5)");

    RefreshOutcome outcome = refresh_balance_sheet(c(), recorder());
    EXPECT_TRUE(outcome.refreshed);
    EXPECT_EQ(outcome.notices, (std::vector<std::string>{"科目代码：999不存在！", "公式输入无效！"}));
    EXPECT_TRUE(outcome.totals.empty());
    // Only a row with both line texts names itself in the progress.
    EXPECT_EQ(progress, std::vector<std::string>{"系统正在计算:现金和短期借款"});
    EXPECT_EQ(rows("select 年初数1,期末数1,年初数2,期末数2 from 负债表 order by ID"),
              (std::vector<std::string>{
                  "3350.0000 | 3250.0000 | 800.0000 | 1000.0000",
                  "1000.0000 | 0.0000 | 1000.0000 | 77.0000",
                  "5.0000 | NULL | NULL | NULL",
              }));

    c().execute("delete from 损益表");
    c().execute("insert into 损益表 (项目,本期数公式,本年累计数公式) values ('利息','E1K102-E2K201','Y3K10')");
    c().execute("insert into 损益表 (项目,本期数公式,本年累计数公式) values (null,'E1Z77',' ')");
    outcome = refresh_income_statement(c(), recorder());
    // The outcome is a new one, so the two notices of the balance sheet don't carry over.
    EXPECT_EQ(outcome.notices, std::vector<std::string>{"科目代码：77不存在！"});
    // The second row has no 项目 and reports nothing, so the first row's text is still the last.
    EXPECT_EQ(progress.back(), "系统正在计算:利息");
    // A blank formula writes 0.
    EXPECT_EQ(rows("select 本期数,本年累计数 from 损益表 order by ID"),
              (std::vector<std::string>{"-50.0000 | 600.0000", "0.0000 | 0.0000"}));
}

// Checks the formulas that come with the template against a whole month: openings, eight balanced
// vouchers, the close, then both statements. The two sides of the balance sheet agree before, at
// 102600, and after, at 107330; the difference of 4730 is the 1700 of tax and the 3030 of profit.
TEST_P(BalanceStatementTest, SeededStatementsOfABalancedLedgerAfterTheMonthEndClose) {
    // Equal openings: debits 113000, credits (with the two contra accounts)
    // 113000.
    for (auto& [code, x1, x2] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"101", "5000", "0"},     {"102001", "20000", "0"}, {"113", "8000", "0"}, {"114", "0", "400"},
             {"123", "30000", "0"},    {"161", "50000", "0"},    {"165", "0", "10000"}, {"201", "0", "20000"},
             {"202", "0", "12600"},    {"301", "0", "60000"},    {"322001", "0", "10000"}})
        set_balances(c(), code, {x1, x2, "0", "0", "0", "0"});

    // A month of posted vouchers, then the close carries the profit and
    // loss accounts into 321: 10000 - 100 - 6000 - 300 - 600 - 50 + 80.
    int number = 0;
    // Writes one voucher, numbered V1, V2 and so on, and takes it through approval to posted. Each
    // state change names the state it leaves as well as the one it enters, so the two calls have
    // to stay in this order. Debits and credits must be equal in every call, or the sheet below
    // would not balance.
    auto post = [&](std::vector<std::tuple<const char*, const char*, const char*>> lines) {
        ledger::Voucher v;
        v.header.number = "V" + std::to_string(++number);
        v.header.date = "2024-03-05";
        v.header.type = "转帐凭证";
        v.header.maker = "张三";
        for (auto& [code, debit, credit] : lines)
            v.lines.push_back(voucher_line(code, Decimal::from(debit), Decimal::from(credit)));
        ledger::write_voucher(c(), v);
        ledger::set_voucher_state(c(), v.header.number, ledger::kUnreviewed, ledger::kApproved);
        ledger::set_voucher_state(c(), v.header.number, ledger::kApproved, ledger::kPosted);
    };
    // The receivable of 11700 is the sale of 10000 and the tax of 1700, which returns below as
    // 应交税金.
    post({{"113", "11700", "0"}, {"501", "0", "10000"}, {"207001002", "0", "1700"}});
    post({{"511", "6000", "0"}, {"123", "0", "6000"}});
    post({{"517001", "300", "0"}, {"551001", "200", "0"}, {"102001", "0", "500"}});
    post({{"507", "100", "0"}, {"113", "0", "100"}});
    // Raises the contra account 165 to 10400, which brings 固定资产净值 from 40000 to 50000 - 10400 =
    // 39600. With the 200 of the voucher on 551001 it also makes the 600 of 管理费用.
    post({{"551006", "400", "0"}, {"165", "0", "400"}});
    post({{"555001", "50", "0"}, {"102001", "0", "50"}});
    post({{"101", "80", "0"}, {"571", "0", "80"}});
    post({{"102001", "5000", "0"}, {"113", "0", "5000"}});
    // An assertion that ends the test, since the 3030 expected under 本年利润 is there only once the
    // close has gone through.
    ASSERT_TRUE(ledger::close_month(c(), {CivilDate{2024, 3, 31}, "张三"}).closed);

    RefreshOutcome outcome = refresh_balance_sheet(c(), recorder());
    // The streamed front() is evaluated only when the check fails, and then the list has an entry.
    EXPECT_TRUE(outcome.notices.empty()) << outcome.notices.front();
    // Cash ends at 101 with 5000 + 80 = 5080 and 102001 with 20000 - 500 + 5000 - 50 = 24450,
    // together 29530. Receivables end at 8000 + 11700 - 100 - 5000 = 14600, less the 400 on 114,
    // so 14200.
    EXPECT_EQ(rows("select 资产,年初数1,期末数1,负债及损益,年初数2,期末数2 from 负债表 "
                   "where 资产 in ('现金及银行存款','应收帐款净额','存货','固定资产净值','资产总计') order by ID"),
              (std::vector<std::string>{
                  "现金及银行存款 | 25000.0000 | 29530.0000 | 短期借款 | 20000.0000 | 20000.0000",
                  "应收帐款净额 | 7600.0000 | 14200.0000 | 应付福利费 | 0.0000 | 0.0000",
                  "存货 | 30000.0000 | 24000.0000 | 其他应付款 | 0.0000 | 0.0000",
                  "固定资产净值 | 40000.0000 | 39600.0000 | 实收资本 | 60000.0000 | 60000.0000",
                  "资产总计 | 102600.0000 | 107330.0000 | 负债及所有者权益总计 | 102600.0000 | 107330.0000",
              }));
    EXPECT_EQ(rows("select 负债及损益,年初数2,期末数2 from 负债表 where 负债及损益 in ('应交税金','本年利润') "
                   "order by ID"),
              (std::vector<std::string>{"应交税金 | 0.0000 | 1700.0000", "本年利润 | 0.0000 | 3030.0000"}));

    // Run after the close, yet the sales still show 10000: the carry into 321 must not cancel the
    // month's figures. The subtotals go 10000 - 100 = 9900, then 9900 - 6000 - 300 = 3600, 3600 -
    // 600 - 50 = 2950 and 2950 + 80 = 3030, the same profit as on the balance sheet.
    outcome = refresh_income_statement(c(), recorder());
    EXPECT_TRUE(outcome.notices.empty()) << outcome.notices.front();
    EXPECT_EQ(progress.back(), "系统正在计算:五、利润总额");
    // The first month: this period and the year agree.
    EXPECT_EQ(rows("select 项目,本期数,本年累计数 from 损益表 order by ID"),
              (std::vector<std::string>{
                  "一、商品销售收入 | 10000.0000 | 10000.0000",
                  "减：销售折扣与折让 | 100.0000 | 100.0000",
                  "二、商品销售净收入 | 9900.0000 | 9900.0000",
                  "减：商品销售成本 | 6000.0000 | 6000.0000",
                  "经营费用 | 300.0000 | 300.0000",
                  "三、商品销售利润 | 3600.0000 | 3600.0000",
                  "减：管理费用 | 600.0000 | 600.0000",
                  "财务费用 | 50.0000 | 50.0000",
                  "福利费用 | 0.0000 | 0.0000",
                  "四、营业利润 | 2950.0000 | 2950.0000",
                  "加：营业外收入 | 80.0000 | 80.0000",
                  "减：营业外支出 | 0.0000 | 0.0000",
                  "五、利润总额 | 3030.0000 | 3030.0000",
              }));
}

INSTANTIATE_TEST_SUITE_P(Engines, BalanceStatementTest, EngineValues(), EngineName);

// Two clients refreshing the balance sheet at once each leave the right
// figures: each computes from its own read and writes in one transaction.
class BalanceStatementConcurrency : public PostgresqlTest {};

// Each refresh has a connection of its own, because the two run on different threads. Both work
// from the same chart, so whichever writes last leaves the same figures.
TEST_F(BalanceStatementConcurrency, TwoRefreshesAtOnceLeaveTheRightFigures) {
    std::string name = test_server->create_from_template();
    auto first = test_server->connect(name);
    replace_chart(*first, worked_chart());
    first->execute("delete from 负债表");
    // Forty equal rows give the two refreshes more work to overlap in.
    for (int i = 0; i < 40; ++i)
        first->execute("insert into 负债表 (资产,年初数公式1,期末数公式1) values ('现金','Y1K101+Y1K102','F3K10')");
    auto second = test_server->connect(name);
    std::thread other([&] { refresh_balance_sheet(*second, {}); });
    refresh_balance_sheet(*first, {});
    // Joined before the table is read, so both refreshes have finished and the thread no longer
    // uses the second connection.
    other.join();
    // With equal formulas in every row, distinct leaves a single row only if all of them hold the
    // same two figures. F3K10 gives 3250, as F3K101+F3K102 does in the test of single formulas
    // above.
    auto result = first->query("select distinct 年初数1,期末数1 from 负债表");
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(stored_amount(result.rows[0][0]) + " " + stored_amount(result.rows[0][1]), "3350.0000 3250.0000");
}

}  // namespace
}  // namespace morvantis::testing
