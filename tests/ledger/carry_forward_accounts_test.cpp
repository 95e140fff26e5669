// The carry-forward closes every account that holds the period's balance,
// sub-accounts included, on both engines through the close services: after
// a month-end and a year-end close each income and expense account is even
// on its own code, while the vouchers' totals, 321, 322001 and the
// statements keep the figures the carry-forward on the level-1 accounts
// gave. The openings such a carry-forward left offset between a
// sub-account and its level-1 account are evened by the next year-end
// close, to the cent.
#include <gtest/gtest.h>

#include "ledger/close/ledger_close.h"
#include "ledger/ledger_test_support.h"
#include "ledger/statements/account_statements.h"
#include "ledger/statements/balance_statements.h"
#include "ledger/statements/statement_test_support.h"
#include "support/stored_voucher_text.h"

namespace morvantis::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

class CarryForwardAccountsTest : public StatementTest {
protected:
    const ledger::CloseVoucherStamp stamp{CivilDate{2024, 12, 31}, "张三"};

    void add_account(const std::string& code, const std::string& name) {
        c().execute("insert into km_code1 (CCODE, ccode_name, igrade, cclass, yefx, bmhs, x1, x2, x3, x4, x5, x6, x7) "
                    "values (?, ?, 2, '损益', '借方', 0, 0, 0, 0, 0, 0, 0, 0)",
                    {code, name});
    }

    // x1 to x6 of an account, numbers without trailing zeros.
    std::vector<std::string> balances(const std::string& code) {
        return rows_of("select x1, x2, x3, x4, x5, x6 from km_code1 where CCODE = '" + code + "'").at(0);
    }

    // The income and expense accounts whose balance x1 - x2 + x3 - x4 is
    // not 0, with it.
    Rows uneven_profit_and_loss_accounts() {
        Rows uneven;
        for (auto& row : c().query("select CCODE, x1, x2, x3, x4 from km_code1 where cclass = '损益' order by CCODE").rows) {
            auto x = [&](int i) { return row[i].decimal().value_or(Decimal()); };
            const Decimal balance = x(1) - x(2) + x(3) - x(4);
            if (!balance.is_zero()) uneven.push_back({row[0].text(), balance.normalized().to_string()});
        }
        return uneven;
    }

    // The statements' rows with a figure other than 0.
    Rows balance_sheet() {
        ledger::statements::refresh_balance_sheet(c(), {});
        return rows_of("select 资产,年初数1,期末数1,负债及损益,年初数2,期末数2 from 负债表 where 年初数1<>0 or "
                       "期末数1<>0 or 年初数2<>0 or 期末数2<>0 order by ID");
    }
    Rows income_statement() {
        ledger::statements::refresh_income_statement(c(), {});
        return rows_of("select 项目,本期数,本年累计数 from 损益表 order by ID");
    }
    Rows non_operating_statement() {
        ledger::statements::refresh_non_operating_statement(c(), {});
        return rows_of("select 项目,营业外收入,营业外支出 from 营业外收支表 order by ID");
    }
    Rows expense_statement() {
        ledger::statements::refresh_expense_statement(c(), {});
        return rows_of("select 科目代码,金额 from 费用表 where 金额<>0 order by 科目代码");
    }
    // The general ledger's rows of the profit and loss accounts and the
    // profit with a figure other than 0, and the detail ledger's four totals.
    Rows ledgers() {
        ledger::statements::refresh_general_ledger(c(), {});
        ledger::statements::refresh_detail_ledger(c(), {});
        Rows rows = rows_of("select km_code,je1,je2,je3,je4,je5,je6 from zflz where (km_code like '5%' or km_code like "
                            "'32%') and (je2<>0 or je3<>0 or je4<>0 or je6<>0) order by km_code");
        for (auto& totals : rows_of("select hj1,hj2,hj3,hj4 from mxflzhj")) rows.push_back(totals);
        return rows;
    }
};

// A month of December on sub-accounts and level-1 accounts: 551001 and
// 551002 with 551 itself, one account in and out (nothing to carry),
// non-operating income and expenses on sub-accounts.
void post_december(db::Connection& connection) {
    auto d = [](const char* code, const char* a) { return voucher_line(code, amount(a), Decimal()); };
    auto k = [](const char* code, const char* a) { return voucher_line(code, Decimal(), amount(a)); };
    post_voucher(connection, "V1", {d("551001", "500"), d("551002", "120.25"), k("101", "620.25")});
    post_voucher(connection, "V2", {d("551", "40"), k("101", "40")});
    post_voucher(connection, "V3", {d("517003", "300"), k("101", "300")});
    post_voucher(connection, "V4", {d("113", "3000"), k("501", "3000")});
    post_voucher(connection, "V5", {d("101", "300"), k("571001", "300")});
    post_voucher(connection, "V6", {d("575001", "200"), k("101", "200")});
    post_voucher(connection, "V7", {d("551003", "10"), k("551003", "10")});
    post_voucher(connection, "V8", {d("511", "600"), k("123", "600")});
    post_voucher(connection, "V9", {d("507", "50"), k("113", "50")});
}

TEST_P(CarryForwardAccountsTest, EveryAccountIsEvenOnItsOwnCodeAndTheStatementsKeepTheirFigures) {
    add_account("571001", "罚款收入");
    add_account("575001", "捐赠支出");
    set_balances(c(), "101", {"10000", "0", "0", "0", "0", "0"});
    set_balances(c(), "123", {"2000", "0", "0", "0", "0", "0"});
    set_balances(c(), "301", {"0", "12000", "0", "0", "0", "0"});
    post_december(c());

    ledger::CloseOutcome outcome = ledger::close_month(c(), stamp);
    ASSERT_TRUE(outcome.closed) << outcome.refusal;
    // A line for each account that holds the month's balance, its own
    // amount, in code order within the carried account; the totals as the
    // level-1 sums gave them.
    EXPECT_EQ(stored_voucher_text(c(), "JZ001"),
              (std::vector<std::string>{
                  "JZ001 2024-12-31 转帐凭证 1 张三 1760.2500 1760.2500 已结转",
                  "575001 捐赠支出 [结转费用、销售成本、外支出] | 0.0000 | 200.0000",
                  "517003 工资 [结转费用、销售成本、外支出] | 0.0000 | 300.0000",
                  "551 管理费用 [结转费用、销售成本、外支出] | 0.0000 | 40.0000",
                  "551001 办公费 [结转费用、销售成本、外支出] | 0.0000 | 500.0000",
                  "551002 差旅费 [结转费用、销售成本、外支出] | 0.0000 | 120.2500",
                  "555 财务费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                  "556 福利费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                  "511 商品销售成本 [结转费用、销售成本、外支出] | 0.0000 | 600.0000",
                  "321 本年利润 [结转费用、销售成本、外支出] | 1760.2500 | 0.0000",
              }));
    EXPECT_EQ(stored_voucher_text(c(), "JZ002"),
              (std::vector<std::string>{
                  "JZ002 2024-12-31 转帐凭证 1 张三 3300.0000 3300.0000 已结转",
                  "571001 罚款收入 [结转销售收入、外收入] | 300.0000 | 0.0000",
                  "501 商品销售收入 [结转销售收入、外收入] | 3000.0000 | 0.0000",
                  "321 本年利润 [结转销售收入、外收入] | 0.0000 | 3300.0000",
              }));
    EXPECT_EQ(stored_voucher_text(c(), "JZ003").front(), "JZ003 2024-12-31 转帐凭证 1 张三 50.0000 50.0000 已结转");
    EXPECT_EQ(uneven_profit_and_loss_accounts(), Rows{});
    EXPECT_EQ(balances("321"), (std::vector<std::string>{"0", "0", "1810.25", "3300", "0", "0"}));

    // The figures the carry-forward on the level-1 accounts gave.
    EXPECT_EQ(balance_sheet(), (Rows{
                  {"现金及银行存款", "10000", "9139.75", "短期借款", "0", "0"},
                  {"应收帐款", "0", "2950", "预收帐款", "0", "0"},
                  {"应收帐款净额", "0", "2950", "应付福利费", "0", "0"},
                  {"存货", "2000", "1400", "其他应付款", "0", "0"},
                  {"流动资产合计", "12000", "13489.75", "长期借款", "0", "0"},
                  {"固定资产净值", "0", "0", "实收资本", "12000", "12000"},
                  {"无形资产", "0", "0", "本年利润", "0", "1489.75"},
                  {"", "", "", "所有者权益合计", "12000", "13489.75"},
                  {"资产总计", "12000", "13489.75", "负债及所有者权益总计", "12000", "13489.75"},
                  }));
    EXPECT_EQ(income_statement(), (Rows{
                  {"一、商品销售收入", "3000", "3000"},
                  {"减：销售折扣与折让", "50", "50"},
                  {"二、商品销售净收入", "2950", "2950"},
                  {"减：商品销售成本", "600", "600"},
                  {"经营费用", "300", "300"},
                  {"三、商品销售利润", "2050", "2050"},
                  {"减：管理费用", "670.25", "670.25"},
                  {"财务费用", "0", "0"},
                  {"福利费用", "0", "0"},
                  {"四、营业利润", "1379.75", "1379.75"},
                  {"加：营业外收入", "300", "300"},
                  {"减：营业外支出", "200", "200"},
                  {"五、利润总额", "1479.75", "1479.75"},
                  }));
    EXPECT_EQ(expense_statement(), (Rows{
                  {"517", "300"},
                  {"517003", "300"},
                  {"551", "670.25"},
                  {"551001", "500"},
                  {"551002", "120.25"},
                  {"551003", "10"},
                  }));
    EXPECT_EQ(non_operating_statement(), (Rows{
                  {"营业外收入", "300", "0"},
                  {"罚款收入", "300", "0"},
                  {"营业外支出", "0", "200"},
                  {"捐赠支出", "0", "200"},
                  }));
    EXPECT_EQ(ledgers(), (Rows{
                  {"321", "平", "0", "1810.25", "3300", "贷", "1489.75"},
                  {"501", "平", "0", "3000", "3000", "平", "0"},
                  {"507", "平", "0", "50", "50", "平", "0"},
                  {"511", "平", "0", "600", "600", "平", "0"},
                  {"517", "平", "0", "300", "300", "平", "0"},
                  {"551", "平", "0", "670.25", "670.25", "平", "0"},
                  {"571", "平", "0", "300", "300", "平", "0"},
                  {"575", "平", "0", "200", "200", "平", "0"},
                  {"0", "10230.5", "10230.5", "0"},
                  }));

    outcome = ledger::close_year(c(), stamp);
    ASSERT_TRUE(outcome.closed) << outcome.refusal;
    EXPECT_EQ(stored_voucher_text(c(), "YZ001"),
              (std::vector<std::string>{
                  "YZ001 2024-12-31 转帐凭证 1 张三 1489.7500 1489.7500 已结转",
                  "322001 未分配利润 [年末利润结转] | 0.0000 | 1489.7500",
                  "321 本年利润 [年末利润结转] | 1489.7500 | 0.0000",
              }));
    EXPECT_EQ(uneven_profit_and_loss_accounts(), Rows{});
    EXPECT_EQ(balances("321"), (std::vector<std::string>{"3300", "3300", "0", "0", "0", "0"}));
    EXPECT_EQ(balances("322001"), (std::vector<std::string>{"0", "1489.75", "0", "0", "0", "0"}));
    EXPECT_EQ(balance_sheet(), (Rows{
                  {"现金及银行存款", "9139.75", "9139.75", "短期借款", "0", "0"},
                  {"应收帐款", "2950", "2950", "预收帐款", "0", "0"},
                  {"应收帐款净额", "2950", "2950", "应付福利费", "0", "0"},
                  {"存货", "1400", "1400", "其他应付款", "0", "0"},
                  {"流动资产合计", "13489.75", "13489.75", "长期借款", "0", "0"},
                  {"固定资产净值", "0", "0", "实收资本", "12000", "12000"},
                  {"长期待摊费用", "0", "0", "利润分配", "1489.75", "1489.75"},
                  {"", "", "", "所有者权益合计", "13489.75", "13489.75"},
                  {"资产总计", "13489.75", "13489.75", "负债及所有者权益总计", "13489.75", "13489.75"},
                  }));
    EXPECT_EQ(ledgers(), (Rows{
                  {"322", "贷", "1489.75", "0", "0", "贷", "1489.75"},
                  {"0", "0", "0", "0"},
                  }));
}

// An account whose credits exceed its debits in the month is carried by a
// negative amount on its own code, which leaves its credit turnover as it
// is: the income statement's year shows the finance expenses debited, as
// its month does (a negative credit on the level-1 account counted as a
// debit of the year before).
TEST_P(CarryForwardAccountsTest, AnAccountInCreditIsCarriedOnItsOwnCode) {
    post_voucher(c(), "V1", {voucher_line("101", amount("20"), Decimal()), voucher_line("555001", Decimal(), amount("20"))});
    post_voucher(c(), "V2", {voucher_line("555002", amount("5"), Decimal()), voucher_line("101", Decimal(), amount("5"))});
    ASSERT_TRUE(ledger::close_month(c(), stamp).closed);
    const auto jz001 = stored_voucher_text(c(), "JZ001");
    EXPECT_EQ(jz001.front(), "JZ001 2024-12-31 转帐凭证 1 张三 -15.0000 -15.0000 已结转");
    EXPECT_EQ(std::vector<std::string>(jz001.begin() + 4, jz001.begin() + 6),
              (std::vector<std::string>{"555001 利息支出 [结转费用、销售成本、外支出] | 0.0000 | -20.0000",
                                        "555002 银行手续费 [结转费用、销售成本、外支出] | 0.0000 | 5.0000"}));
    EXPECT_EQ(uneven_profit_and_loss_accounts(), Rows{});
    EXPECT_EQ(balances("555001"), (std::vector<std::string>{"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(income_statement().at(7), (std::vector<std::string>{"财务费用", "5", "5"}));
}

TEST_P(CarryForwardAccountsTest, TheNextYearEndEvensTheOpeningsAnEarlierCarryForwardLeftOffset) {
    add_account("571001", "罚款收入");
    // As closes that carried to the level-1 account left a set: last
    // year's 600 of 551001 in its opening debit against 551's opening
    // credit, this year's 500 in the turnover of both; 300 of income the
    // same way round; 555001 with an opening debit nothing offsets.
    set_balances(c(), "551001", {"600", "0", "500", "0", "500", "0"});
    set_balances(c(), "551", {"0", "600", "0", "500", "0", "500"});
    set_balances(c(), "571001", {"0", "300", "0", "0", "0", "0"});
    set_balances(c(), "571", {"300", "0", "0", "0", "0", "0"});
    set_balances(c(), "555001", {"100", "0", "0", "0", "0", "0"});
    set_balances(c(), "321", {"600", "600", "500", "0", "500", "0"});
    set_balances(c(), "101", {"5000", "0", "0", "500", "0", "500"});
    post_voucher(c(), "V1", {voucher_line("551001", amount("50"), Decimal()), voucher_line("101", Decimal(), amount("50"))});
    ASSERT_TRUE(ledger::close_month(c(), stamp).closed);
    ASSERT_TRUE(ledger::close_year(c(), stamp).closed);

    EXPECT_EQ(stored_voucher_text(c(), "YZ001")[1], "322001 未分配利润 [年末利润结转] | 0.0000 | -550.0000");
    // Each account even, the offsets moved to the side the carry-forward
    // takes (credit for the expenses, debit for the income): the group's
    // opening debit and credit stay 1150 and 1150, 300 and 300.
    EXPECT_EQ(balances("551001"), (std::vector<std::string>{"1150", "1150", "0", "0", "0", "0"}));
    EXPECT_EQ(balances("551"), (std::vector<std::string>{"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(balances("571001"), (std::vector<std::string>{"300", "300", "0", "0", "0", "0"}));
    EXPECT_EQ(balances("571"), (std::vector<std::string>{"0", "0", "0", "0", "0", "0"}));
    // A group that does not come to 0 is no offset of a carry-forward: kept.
    EXPECT_EQ(uneven_profit_and_loss_accounts(), (Rows{{"555001", "100"}}));
    EXPECT_EQ(balances("555001"), (std::vector<std::string>{"100", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(balances("321"), (std::vector<std::string>{"600", "600", "0", "0", "0", "0"}));
    EXPECT_EQ(balances("101"), (std::vector<std::string>{"5000", "550", "0", "0", "0", "0"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CarryForwardAccountsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
