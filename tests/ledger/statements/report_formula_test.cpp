// The statements' formula evaluator: the left-to-right grammar with its
// odd corners, the built-in items and the items of cwgs with SQL's NULLs,
// the two messages with the partial total, and the read of a template
// account set on each engine.
#include "ledger/statements/report_formula.h"

#include <gtest/gtest.h>

#include "ledger/statements/statement_test_support.h"

namespace morvantis::testing {
namespace {

using ledger::statements::FormulaAccount;
using ledger::statements::FormulaBook;
using ledger::statements::FormulaItem;
using ledger::statements::FormulaValue;

std::optional<Decimal> n(const char* text) { return text ? std::optional(Decimal::from(text)) : std::nullopt; }

std::vector<FormulaAccount> accounts_of(const std::vector<ChartAccount>& chart) {
    std::vector<FormulaAccount> accounts;
    for (auto& a : chart) {
        FormulaAccount account{a.code, {}};
        for (std::size_t i = 0; i < 6; ++i) account.balances[i] = n(a.balances[i]);
        accounts.push_back(account);
    }
    return accounts;
}

struct FormulaCase {
    const char* formula;
    const char* total;
    const char* message;  // nullptr: none
};

std::string shown(const FormulaValue& v) { return v.total.normalized().to_string() + " | " + v.message.value_or("-"); }
std::string shown(const FormulaCase& c) {
    // A total of more digits than a text parses stands as written.
    auto total = Decimal::parse(c.total);
    return (total ? total->normalized().to_string() : std::string(c.total)) + " | " + (c.message ? c.message : "-");
}

void expect_cases(const FormulaBook& book, const std::vector<FormulaCase>& cases) {
    for (auto& c : cases) EXPECT_EQ(shown(book.evaluate(c.formula)), shown(c)) << c.formula;
}

TEST(ReportFormula, GrammarFromTheLeftOnTheWorkedChart) {
    // Y1: 101 1000, 102 2000+50 (its negative x2), 10201 300, 201 0.
    // F3 (x1-x2+x3-x4): 101 1200, 102 1650, 10201 400.
    FormulaBook book = FormulaBook::from_rows(accounts_of(worked_chart()),
                                              {{"F3", "x1-x2+x3-x4"}, {"E1", "x3-x5"}, {"E2", "x4-x6"}});
    expect_cases(book, {
                           {"Y1K101+Y1K102", "3350", nullptr},
                           {"F3K101+F3K102", "3250", nullptr},
                           {"Y2K201", "800", nullptr},
                           {"Y2K201-Y3K201+Y4K201", "1000", nullptr},
                           {"  Y1K101-Y1K102  ", "-1350", nullptr},
                           // Z is the account alone; the type letter in either case.
                           {"Y1z102+Y1k10201", "2350", nullptr},
                           {"E1Z10201+E2K201", "150", nullptr},
                           // A rest of 4 characters or fewer is never evaluated.
                           {"", "0", nullptr},
                           {"Y1K1", "0", nullptr},
                           {"Y1K101+Y1K1", "1000", nullptr},
                           {"Y1K101+", "1000", nullptr},
                           // Another operator makes the next term count for nothing.
                           {"Y1K101*Y1K102+Y1K101", "2000", nullptr},
                           // K with no digits would be every account: refused; Z with
                           // none is no account.
                           {"Y1K+Y1K101", "0", "公式输入无效！"},
                           {"Y1K101+F3Kabc", "1000", "公式输入无效！"},
                           {"Y1K101-F3KI01", "1000", "公式输入无效！"},
                           {"Y1K101+Y1Z+Y1K102", "1000", "科目代码：不存在！"},
                           // A failing term stops the formula with the terms before it.
                           {"Y1K101+Y1K999+Y1K102", "1000", "科目代码：999不存在！"},
                           {"Y1Z1020+Y1K101", "0", "科目代码：1020不存在！"},
                           {"Y1K101*Y1K999", "1000", "科目代码：999不存在！"},
                           // Built-in items only with an upper-case Y; y1 is looked up in cwgs.
                           {"y1K101", "0", "公式输入无效！"},
                           {"Y1K101+X9K101", "1000", "公式输入无效！"},
                           {"Y7K101", "0", "公式输入无效！"},
                           {"Y1Q101+Y1K101", "0", "公式输入无效！"},
                       });
}

TEST(ReportFormula, SumsEveryClassAndFollowsSqlNulls) {
    // 301 and its sub-account lie in different classes: both count. 5xx
    // carry NULLs: the built-in items count them as 0; an expression is
    // NULL for the account unless it wraps the column, and a sum of nothing
    // but NULLs is 0.
    std::vector<ChartAccount> chart = {
        {"301", "实收资本", "权益", {"0", "10", "0", "0", "0", "0"}},
        {"30101", "股本", "负债", {"0", "5", "0", "0", "0", "0"}},
        {"501", "收入", "损益", {nullptr, "-7", "4", nullptr, "1", "2"}},
        {"50101", "收入一", "损益", {"3", nullptr, nullptr, "6", "1", "2"}},
        {"502", "收入二", "损益", {nullptr, nullptr, "9", "9", "3", "0"}},
    };
    FormulaBook book = FormulaBook::from_rows(accounts_of(chart), {
                                                                      {"N1", "x1 - x2"},
                                                                      {"N2", "coalesce(x1,0)-isnull(x2,0)"},
                                                                      {"Q1", "x3/x6"},
                                                                      {"B1", "x1;delete"},
                                                                      {"D1", "x5*2"},
                                                                      {"D1", "x5*100"},
                                                                  });
    expect_cases(book, {
                           {"Y2K301", "15", nullptr},
                           // Y1: 501 0 + 7, 50101 3; Y4: 501 0, 50101 6.
                           {"Y1K501+Y4K501", "16", nullptr},
                           // 501 NULL (skipped), 50101 NULL, 502 NULL: nothing but NULLs.
                           {"N1K50", "0", nullptr},
                           {"N2K501", "10", nullptr},
                           // 501 4/2, 50101 NULL/2, 502 9/0: the division by zero
                           // stops the formula, naming the account and the item.
                           {"Q1K501", "2", nullptr},
                           {"Y2K301+Q1K50", "15", "科目代码：502的公式项目Q1除数为零！"},
                           {"Q1Z502+Y2K301", "0", "科目代码：502的公式项目Q1除数为零！"},
                           {"B1K301", "0", "公式输入无效！"},
                           // The first row of an item named twice counts.
                           {"D1K502", "6", nullptr},
                       });
}

TEST(ReportFormula, FiguresTooLargeToHoldStopTheFormulaWithAMessage) {
    // x1*x1*x1*x1 of 99 999 999 999.9999 has 59 digits: no figure, a message.
    const char* big = "99999999999.9999";
    const Decimal most = Decimal::from_units(static_cast<__int128>(~static_cast<unsigned __int128>(0) >> 1), 6);
    const std::string largest = most.to_string();
    std::vector<ChartAccount> chart = {
        {"101", "现金", "资产", {"2", "0", "0", "0", "0", "0"}},
        {"102", "银行", "资产", {big, "0", "0", "0", "0", "0"}},
        {"201", "借款", "负债", {"0", "0", "0", "0", "0", "0"}},
        {"202", "借款二", "负债", {"0", "0", "0", "0", "0", "0"}},
    };
    std::vector<FormulaAccount> accounts = accounts_of(chart);
    accounts[2].balances[0] = most;  // each as large as a figure can be
    accounts[3].balances[0] = most;
    FormulaBook book = FormulaBook::from_rows(std::move(accounts), {{"P4", "x1*x1*x1*x1"}, {"P2", "x1*x1"}});
    expect_cases(book, {
                           {"P4K101", "16", nullptr},
                           {"P2K102", "9999999999999980000000.00000001", nullptr},
                           {"Y1K101+P4K102", "2", "科目代码：102的公式项目P4计算结果超出数值范围！"},
                           {"P4K10", "0", "科目代码：102的公式项目P4计算结果超出数值范围！"},
                           {"Y1Z201", largest.c_str(), nullptr},
                           // Each account holds, their sum does not.
                           {"Y1K101+Y1K20", "2", "计算结果超出数值范围！"},
                           {"Y1Z201+Y1Z202", largest.c_str(), "计算结果超出数值范围！"},
                           {"Y1Z201-Y1Z202", "0", nullptr},
                       });
}

TEST(ReportFormula, ManyTermsOverALargeChartAddUpAsOneSumDoes) {
    // 3000 accounts 100000 to 102999 given in reverse, x1 = the last three
    // digits, x2 = 0; a term over a prefix equals the sum of its accounts.
    std::vector<FormulaAccount> accounts;
    for (int i = 2999; i >= 0; --i) {
        FormulaAccount account{std::to_string(100000 + i), {}};
        account.balances[0] = Decimal(i % 1000);
        account.balances[1] = Decimal(0);
        accounts.push_back(account);
    }
    FormulaBook book = FormulaBook::from_rows(std::move(accounts), {{"C3", "x1-x2"}});
    // 101000..101999 hold 0..999, 102990..102999 990..999.
    EXPECT_EQ(shown(book.evaluate("Y1K101")), "499500 | -");
    EXPECT_EQ(shown(book.evaluate("Y1K1015")), "54950 | -");  // 500..599
    EXPECT_EQ(shown(book.evaluate("C3K10299+Y1Z100007-C3K10")), "-1488548 | -");
}

class ReportFormulaRead : public StatementTest {};

TEST_P(ReportFormulaRead, ReadsTheChartAndTheTemplatesItemsOnce) {
    replace_chart(c(), worked_chart());
    FormulaBook book = FormulaBook::read(c());
    // A change after the read is not seen: every formula of a refresh
    // evaluates the same read.
    set_balances(c(), "101", {"9", "9", "9", "9", "9", "9"});
    expect_cases(book, {
                           {"Y1K101+Y1K102", "3350", nullptr},
                           // The template's items: F3 x1-x2+x3-x4, D3 x1-x2+x5-x6, D4 its
                           // opposite, E1 x3-x5, E4 x4-x6, C4 x2-x1, F4 x2-x1+x4-x3.
                           {"F3K101+F3K102", "3250", nullptr},
                           {"D3K10", "3400", nullptr},
                           {"D4K201", "900", nullptr},
                           {"E1K10+E4K201", "450", nullptr},
                           {"C4K201+F4K201", "1800", nullptr},
                           {"y1K101", "0", "公式输入无效！"},
                       });
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportFormulaRead, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
