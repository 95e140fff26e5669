// The month-end and year-end closes on the template's chart, on both
// engines: the carry-forward vouchers and the roll of the posted sums, a
// second month in a row, a close with nothing to close refused (also to a
// second client closing at once), the year-end's profit voucher and new
// openings, the carried accounts as the set's table sets
// them out, every refusal leaving the tables as they were,
// and a failure after the carry-forward vouchers undoing the whole close.
#include "ledger/close/ledger_close.h"

#include <gtest/gtest.h>

#include <thread>

#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_store.h"
#include "support/failing_connection.h"
#include "support/stored_voucher_text.h"

namespace morvantis::testing {
namespace {

using ledger::CloseOutcome;

class LedgerCloseTest : public VoucherTest {
protected:
    const ledger::CloseVoucherStamp stamp{CivilDate{2024, 3, 31}, "张三"};

    void post(const std::string& number, std::vector<ledger::VoucherLine> lines) {
        post_voucher(c(), number, std::move(lines));
    }

    static std::string shown(const db::Value& v) {
        if (v.is_null()) return "NULL";
        if (auto d = v.decimal(); d && !v.is_text()) return d->fixed(4);
        return v.text();
    }

    // x1 to x6 of an account, "0.0000" form, NULL as "NULL".
    std::string balances(const std::string& code) {
        auto result = c().query("select x1, x2, x3, x4, x5, x6 from km_code1 where CCODE = ?", {code});
        if (result.rows.empty()) return "none";
        std::string text;
        for (auto& v : result.rows[0]) text += (text.empty() ? "" : " ") + shown(v);
        return text;
    }

    std::vector<std::string> stored(const std::string& number) { return stored_voucher_text(c(), number); }

    // Every row of the voucher tables and the chart, to show nothing moved.
    std::vector<std::string> everything(db::Connection& connection) {
        std::vector<std::string> rows;
        for (const char* sql : {"select * from jzpz1 order by ID", "select * from jzpz2 order by ID",
                                "select * from km_code1 order by ID"}) {
            for (auto& row : connection.query(sql).rows) {
                std::string text;
                for (auto& v : row) text += shown(v) + "|";
                rows.push_back(text);
            }
        }
        return rows;
    }

    std::int64_t not_closed_lines() {
        return c().scalar("select count(*) from jzpz2 where flag <> ?", {std::string(ledger::kClosed)})
            .integer()
            .value_or(-1);
    }

    static ledger::VoucherLine debit(const std::string& code, const char* a) { return voucher_line(code, amount(a), Decimal()); }
    static ledger::VoucherLine credit(const std::string& code, const char* a) { return voucher_line(code, Decimal(), amount(a)); }
};

TEST_P(LedgerCloseTest, MonthCloseCarriesForwardRollsAndClosesTwiceInARow) {
    // The worked example: a leaf of 551 with x3 100, x5 60 and 30 posted;
    // the level-1 row 551 with an empty x3.
    c().execute("update km_code1 set x3=100, x5=60 where CCODE='551001'");
    c().execute("update km_code1 set x3=null where CCODE='551'");
    post("V1", {debit("551001", "30"), debit("551002", "20"), credit("101", "50")});
    // 575's credits exceed its debits: a negative amount on its side.
    post("V2", {debit("101", "5"), credit("575", "5")});
    post("V3", {debit("113", "117"), credit("501", "100"), credit("571", "17")});
    post("V4", {debit("507", "10"), credit("113", "10")});

    CloseOutcome outcome = ledger::close_month(c(), stamp);
    ASSERT_TRUE(outcome.closed) << outcome.refusal;
    EXPECT_EQ(stored("JZ001"), (std::vector<std::string>{
                                   "JZ001 2024-03-31 转帐凭证 1 张三 45.0000 45.0000 已结转",
                                   "575 营业外支出 [结转费用、销售成本、外支出] | 0.0000 | -5.0000",
                                   "517 经营费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "551001 办公费 [结转费用、销售成本、外支出] | 0.0000 | 30.0000",
                                   "551002 差旅费 [结转费用、销售成本、外支出] | 0.0000 | 20.0000",
                                   "555 财务费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "556 福利费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "511 商品销售成本 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "321 本年利润 [结转费用、销售成本、外支出] | 45.0000 | 0.0000",
                               }));
    EXPECT_EQ(stored("JZ002"), (std::vector<std::string>{
                                   "JZ002 2024-03-31 转帐凭证 1 张三 117.0000 117.0000 已结转",
                                   "571 营业外收入 [结转销售收入、外收入] | 17.0000 | 0.0000",
                                   "501 商品销售收入 [结转销售收入、外收入] | 100.0000 | 0.0000",
                                   "321 本年利润 [结转销售收入、外收入] | 0.0000 | 117.0000",
                               }));
    EXPECT_EQ(stored("JZ003"), (std::vector<std::string>{
                                   "JZ003 2024-03-31 转帐凭证 1 张三 10.0000 10.0000 已结转",
                                   "507 销售折扣与折让 [结转销售拆扣与拆让] | 0.0000 | 10.0000",
                                   "321 本年利润 [结转销售拆扣与拆让] | 10.0000 | 0.0000",
                               }));
    EXPECT_EQ(not_closed_lines(), 0);
    EXPECT_EQ(c().scalar("select count(*) from jzpz1 where flag <> ?", {std::string(ledger::kClosed)}).integer(), 0);
    // Rolled per exact code: the leaf took its 30 and its carry-forward
    // credit; the level-1 row, with nothing of its own, keeps its empty x3.
    EXPECT_EQ(balances("551001"), "0.0000 0.0000 130.0000 30.0000 100.0000 0.0000");
    EXPECT_EQ(balances("551"), "0.0000 0.0000 NULL 0.0000 NULL 0.0000");
    EXPECT_EQ(balances("575"), "0.0000 0.0000 0.0000 0.0000 0.0000 0.0000");
    EXPECT_EQ(balances("321"), "0.0000 0.0000 55.0000 117.0000 0.0000 0.0000");
    EXPECT_EQ(balances("101"), "0.0000 0.0000 5.0000 50.0000 0.0000 0.0000");

    // The next month: the closed JZ vouchers are replaced, only the new
    // lines are rolled, last month's turnover is kept.
    post("V5", {debit("551003", "7"), credit("101", "7")});
    outcome = ledger::close_month(c(), ledger::CloseVoucherStamp{CivilDate{2024, 4, 30}, "张三"});
    ASSERT_TRUE(outcome.closed) << outcome.refusal;
    EXPECT_EQ(count("jzpz1", "j1", "JZ001"), 1);
    EXPECT_EQ(count("jzpz2", "j0", "JZ001"), 7);
    auto jz001 = stored("JZ001");
    EXPECT_EQ(jz001.front(), "JZ001 2024-04-30 转帐凭证 1 张三 7.0000 7.0000 已结转");
    EXPECT_EQ(jz001[3], "551003 业务招待费 [结转费用、销售成本、外支出] | 0.0000 | 7.0000");
    EXPECT_EQ(stored("JZ002").front(), "JZ002 2024-04-30 转帐凭证 1 张三 0.0000 0.0000 已结转");
    EXPECT_EQ(balances("551003"), "0.0000 0.0000 7.0000 7.0000 0.0000 0.0000");
    EXPECT_EQ(balances("551"), "0.0000 0.0000 NULL 0.0000 NULL 0.0000");
    EXPECT_EQ(balances("321"), "0.0000 0.0000 62.0000 117.0000 55.0000 117.0000");
    EXPECT_EQ(balances("101"), "0.0000 0.0000 5.0000 57.0000 5.0000 50.0000");
    EXPECT_EQ(not_closed_lines(), 0);
}

TEST_P(LedgerCloseTest, MonthCloseSumsTheLinesOfOneCodeHoweverTheyAreSpelled) {
    // A code in other letter case and with trailing blanks, an empty
    // amount, and a posted voucher under a close voucher's number in other
    // letter case, whose lines count nowhere.
    c().execute("insert into km_code1 (CCODE, ccode_name, igrade, cclass, yefx, bmhs, x1, x2, x3, x4, x5, x6, x7) "
                "values ('551abc', '杂项', 2, '损益', '借方', 0, 0, 0, 1, 0, 0, 0, 0)");
    post("V1", {debit("551ABC", "30.5"), debit("551abc", "20.25"), debit("551001", "4"), credit("101", "54.75")});
    post("V2", {debit("551001", "6"), credit("101", "6")});
    c().execute("update jzpz2 set km_code = '551abc  ' where j0 = 'V2' and km_code = '551001'");
    c().execute("update jzpz2 set j29 = null where j0 = 'V2' and km_code = '101'");
    post("jz001", {debit("551001", "1000"), credit("101", "1000")});

    CloseOutcome outcome = ledger::close_month(c(), stamp);
    ASSERT_TRUE(outcome.closed) << outcome.refusal;
    // Each account's line under the chart's spelling.
    EXPECT_EQ(stored("JZ001")[3], "551001 办公费 [结转费用、销售成本、外支出] | 0.0000 | 4.0000");
    EXPECT_EQ(stored("JZ001")[4], "551abc 杂项 [结转费用、销售成本、外支出] | 0.0000 | 56.7500");
    EXPECT_EQ(stored("JZ001").front(), "JZ001 2024-03-31 转帐凭证 1 张三 60.7500 60.7500 已结转");
    EXPECT_EQ(balances("551abc"), "0.0000 0.0000 57.7500 56.7500 1.0000 0.0000");
    EXPECT_EQ(balances("551001"), "0.0000 0.0000 4.0000 4.0000 0.0000 0.0000");
    EXPECT_EQ(balances("101"), "0.0000 0.0000 0.0000 54.7500 0.0000 0.0000");
    EXPECT_EQ(count("jzpz2", "j0", "jz001"), 8);  // the old voucher replaced by the new JZ001
    EXPECT_EQ(not_closed_lines(), 0);
}

TEST_P(LedgerCloseTest, MonthCloseWithNothingPostedIsRefusedAndKeepsTheTurnover) {
    c().execute("update km_code1 set x3=12, x4=3, x5=1, x6=1 where CCODE='101'");
    c().execute("update km_code1 set x3=null, x5=7 where CCODE='102'");
    const auto before = everything(c());
    CloseOutcome outcome = ledger::close_month(c(), stamp);
    EXPECT_FALSE(outcome.closed);
    EXPECT_EQ(outcome.refusal, ledger::kNothingPostedSinceCloseRefusal);
    EXPECT_FALSE(outcome.accounts_missing);
    EXPECT_EQ(everything(c()), before);
    EXPECT_EQ(stored("JZ001"), std::vector<std::string>{"none"});
    EXPECT_EQ(balances("101"), "0.0000 0.0000 12.0000 3.0000 1.0000 1.0000");
    EXPECT_EQ(balances("102"), "0.0000 0.0000 NULL 0.0000 7.0000 0.0000");
}

TEST_P(LedgerCloseTest, ASecondCloseWithNothingToCloseIsRefusedAndKeepsItsVoucherAndTurnover) {
    post("X0001", {debit("551001", "500"), credit("101", "500")});
    ASSERT_TRUE(ledger::close_month(c(), stamp).closed);
    EXPECT_EQ(stored("JZ001").front(), "JZ001 2024-03-31 转帐凭证 1 张三 500.0000 500.0000 已结转");
    const auto after_month = everything(c());

    // At once again, nothing posted since: refused; JZ001 and the month's
    // turnover (x3 - x5, x4 - x6) stay as the close left them.
    const ledger::CloseVoucherStamp later{CivilDate{2024, 4, 30}, "李四"};
    CloseOutcome again = ledger::close_month(c(), later);
    EXPECT_FALSE(again.closed);
    EXPECT_EQ(again.refusal, ledger::kNothingPostedSinceCloseRefusal);
    EXPECT_EQ(everything(c()), after_month);

    ASSERT_TRUE(ledger::close_year(c(), stamp).closed);
    EXPECT_EQ(stored("YZ001")[1], "322001 未分配利润 [年末利润结转] | 0.0000 | -500.0000");
    const auto after_year = everything(c());
    // Neither close has anything left: the year-end's own voucher is no
    // posting of a new month, and no month-end close ran since.
    again = ledger::close_year(c(), later);
    EXPECT_FALSE(again.closed);
    EXPECT_EQ(again.refusal, ledger::kNoMonthEndSinceYearEndRefusal);
    EXPECT_EQ(everything(c()), after_year);
    again = ledger::close_month(c(), later);
    EXPECT_EQ(again.refusal, ledger::kNothingPostedSinceCloseRefusal);
    EXPECT_EQ(everything(c()), after_year);

    // The new year's first month, posted on balance-sheet accounts alone:
    // the month-end runs (nothing to carry into 321) and so does the
    // year-end after it.
    post("X0002", {debit("102", "80"), credit("101", "80")});
    ASSERT_TRUE(ledger::close_month(c(), later).closed);
    EXPECT_EQ(stored("JZ001").front(), "JZ001 2024-04-30 转帐凭证 1 李四 0.0000 0.0000 已结转");
    EXPECT_EQ(balances("102"), "0.0000 0.0000 80.0000 0.0000 0.0000 0.0000");
    ASSERT_TRUE(ledger::close_year(c(), later).closed);
    EXPECT_EQ(stored("YZ001").front(), "YZ001 2024-04-30 转帐凭证 1 李四 0.0000 0.0000 已结转");
    EXPECT_EQ(balances("102"), "80.0000 0.0000 0.0000 0.0000 0.0000 0.0000");
    EXPECT_EQ(balances("322001"), "0.0000 -500.0000 0.0000 0.0000 0.0000 0.0000");
}

TEST_P(LedgerCloseTest, AYearEndClosesWhileSomeAccountHoldsTurnover) {
    struct Case {
        const char* name;
        const char* chart_change;
        bool closes;
    };
    // A set started in the middle of a year holds the turnover typed with
    // its openings, before any month-end close.
    const Case cases[] = {
        {"typed turnover", "update km_code1 set x3=5, x5=5 where CCODE='101'", true},
        {"a negative last-month credit alone", "update km_code1 set x6=-1 where CCODE='202'", true},
        {"empty turnover", "update km_code1 set x3=null, x4=null, x5=null, x6=null", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute("update km_code1 set x3=0, x4=0, x5=0, x6=0");
        c().execute(k.chart_change);
        const auto before = everything(c());
        CloseOutcome outcome = ledger::close_year(c(), stamp);
        EXPECT_EQ(outcome.closed, k.closes);
        if (k.closes) {
            EXPECT_EQ(c().scalar("select count(*) from km_code1 where x3<>0 or x4<>0 or x5<>0 or x6<>0").integer(), 0);
        } else {
            EXPECT_EQ(outcome.refusal, ledger::kNoMonthEndSinceYearEndRefusal);
            EXPECT_EQ(everything(c()), before);
        }
    }
}

// Two clients closing the month at once: one closes, the other waits for
// it under the close's lock and then finds nothing posted.
TEST_P(LedgerCloseTest, TwoClientsClosingAtOnceCloseTheMonthOnce) {
    post("X0001", {debit("551001", "500"), credit("101", "500")});
    CloseOutcome outcomes[2];
    auto client = [&](int i) {
        auto own = test_server->connect(name);
        outcomes[i] = ledger::close_month(*own, stamp);
    };
    std::thread one(client, 0), two(client, 1);
    one.join();
    two.join();
    EXPECT_NE(outcomes[0].closed, outcomes[1].closed);
    EXPECT_EQ((outcomes[0].closed ? outcomes[1] : outcomes[0]).refusal, ledger::kNothingPostedSinceCloseRefusal);
    EXPECT_EQ(stored("JZ001").front(), "JZ001 2024-03-31 转帐凭证 1 张三 500.0000 500.0000 已结转");
    EXPECT_EQ(balances("101"), "0.0000 0.0000 0.0000 500.0000 0.0000 0.0000");
}

TEST_P(LedgerCloseTest, YearEndNeedsTheMonthEndThenCarriesTheProfitAndOpensTheYear) {
    post("V1", {debit("101", "100"), credit("501", "100")});
    const auto before = everything(c());
    CloseOutcome outcome = ledger::close_year(c(), stamp);
    EXPECT_FALSE(outcome.closed);
    EXPECT_EQ(outcome.refusal, ledger::kMonthEndFirstRefusal);
    EXPECT_EQ(everything(c()), before);
    ASSERT_TRUE(ledger::close_month(c(), stamp).closed);

    // The year-end example: 321 with x3 400 and x4 1000; an empty x1
    // counts as 0.
    c().execute("update km_code1 set x1=0, x2=0, x3=400, x4=1000, x5=300, x6=900 where CCODE='321'");
    c().execute("update km_code1 set x1=null, x2=5, x3=12, x4=3 where CCODE='101'");
    const auto jz001 = stored("JZ001");
    outcome = ledger::close_year(c(), stamp);
    ASSERT_TRUE(outcome.closed) << outcome.refusal;
    EXPECT_EQ(stored("YZ001"), (std::vector<std::string>{
                                   "YZ001 2024-03-31 转帐凭证 1 张三 600.0000 600.0000 已结转",
                                   "322001 未分配利润 [年末利润结转] | 0.0000 | 600.0000",
                                   "321 本年利润 [年末利润结转] | 600.0000 | 0.0000",
                               }));
    EXPECT_EQ(stored("JZ001"), jz001);
    EXPECT_EQ(balances("321"), "1000.0000 1000.0000 0.0000 0.0000 0.0000 0.0000");
    EXPECT_EQ(balances("322001"), "0.0000 600.0000 0.0000 0.0000 0.0000 0.0000");
    EXPECT_EQ(balances("101"), "12.0000 8.0000 0.0000 0.0000 0.0000 0.0000");
    EXPECT_EQ(not_closed_lines(), 0);

    // A loss: both amounts negative on the same sides.
    c().execute("update km_code1 set x3=800, x4=500 where CCODE='321'");
    ASSERT_TRUE(ledger::close_year(c(), stamp).closed);
    EXPECT_EQ(stored("YZ001")[1], "322001 未分配利润 [年末利润结转] | 0.0000 | -300.0000");
    EXPECT_EQ(count("jzpz1", "j1", "YZ001"), 1);
}

// The close vouchers name their accounts as the chart does, as every made
// voucher does (511 is 商品销售成本 there, 销售成本 in the set's table); an
// account the chart leaves unnamed keeps the table's name.
TEST_P(LedgerCloseTest, TheCloseVouchersNameTheirAccountsAsTheChartDoes) {
    c().execute("update km_code1 set ccode_name = '本年利润(结转)' where CCODE = '321'");
    c().execute("update km_code1 set ccode_name = null where CCODE = '517'");
    post("V1", {debit("511", "40"), credit("501", "40")});
    ASSERT_TRUE(ledger::close_month(c(), stamp).closed);
    EXPECT_EQ(stored("JZ001"), (std::vector<std::string>{
                                   "JZ001 2024-03-31 转帐凭证 1 张三 40.0000 40.0000 已结转",
                                   "575 营业外支出 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "517 经营费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "551 管理费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "555 财务费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "556 福利费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "511 商品销售成本 [结转费用、销售成本、外支出] | 0.0000 | 40.0000",
                                   "321 本年利润(结转) [结转费用、销售成本、外支出] | 40.0000 | 0.0000",
                               }));
    EXPECT_EQ(stored("JZ002")[3], "321 本年利润(结转) [结转销售收入、外收入] | 0.0000 | 40.0000");
    ASSERT_TRUE(ledger::close_year(c(), stamp).closed);
    EXPECT_EQ(stored("YZ001"), (std::vector<std::string>{
                                   "YZ001 2024-03-31 转帐凭证 1 张三 0.0000 0.0000 已结转",
                                   "322001 未分配利润 [年末利润结转] | 0.0000 | 0.0000",
                                   "321 本年利润(结转) [年末利润结转] | 0.0000 | 0.0000",
                               }));
}

TEST_P(LedgerCloseTest, TheCloseCarriesTheAccountsTheSetsTableSetsOut) {
    // The set's own rows: 511 under another name (the chart's shows all the
    // same), 556 carried no more (and gone from the chart, which no longer
    // refuses the close), 102 carried with the income.
    c().execute("update jzkmgs set km_name = '主营业务成本' where km_code = '511'");
    c().execute("delete from jzkmgs where km_code = '556'");
    c().execute("delete from km_code1 where CCODE = '556'");
    c().execute("insert into jzkmgs (pzbh, zy, fx, km_code, km_name) "
                "values ('JZ002', '结转销售收入、外收入', '借', '102', '银行存款')");
    post("V1", {debit("511", "40"), credit("102", "40")});

    CloseOutcome outcome = ledger::close_month(c(), stamp);
    ASSERT_TRUE(outcome.closed) << outcome.refusal;
    EXPECT_EQ(stored("JZ001"), (std::vector<std::string>{
                                   "JZ001 2024-03-31 转帐凭证 1 张三 40.0000 40.0000 已结转",
                                   "575 营业外支出 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "517 经营费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "551 管理费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "555 财务费用 [结转费用、销售成本、外支出] | 0.0000 | 0.0000",
                                   "511 商品销售成本 [结转费用、销售成本、外支出] | 0.0000 | 40.0000",
                                   "321 本年利润 [结转费用、销售成本、外支出] | 40.0000 | 0.0000",
                               }));
    EXPECT_EQ(stored("JZ002"), (std::vector<std::string>{
                                   "JZ002 2024-03-31 转帐凭证 1 张三 40.0000 40.0000 已结转",
                                   "571 营业外收入 [结转销售收入、外收入] | 0.0000 | 0.0000",
                                   "501 商品销售收入 [结转销售收入、外收入] | 0.0000 | 0.0000",
                                   "102 银行存款 [结转销售收入、外收入] | 40.0000 | 0.0000",
                                   "321 本年利润 [结转销售收入、外收入] | 0.0000 | 40.0000",
                               }));

    // A side that is neither 借 nor 贷 stops the close before it writes.
    c().execute("update jzkmgs set fx = '左' where km_code = '507'");
    post("V2", {debit("511", "1"), credit("102", "1")});
    const auto before = everything(c());
    try {
        ledger::close_month(c(), stamp);
        ADD_FAILURE() << "closed with a side of 左";
    } catch (const db::DbError& e) {
        EXPECT_EQ(std::string(e.what()), "期末结转科目表jzkmgs中凭证JZ003的方向\"左\"不是借或贷");
    }
    EXPECT_EQ(everything(c()), before);
}

struct RefusalCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> lines;  // state, code
    const char* chart_change;                                // run before, or ""
    std::string month_refusal;
    std::string year_refusal;
};

TEST_P(LedgerCloseTest, EveryRefusalLeavesEveryTableAsItWas) {
    const std::string missing = "凭证中的科目:不存在!\n凭证中的科目:999不存在!\n凭证中的科目:556不存在!";
    const std::vector<RefusalCase> cases{
        {"unreviewed first", {{"审核通过", "101"}, {"未审核", "101"}, {"已登帐", "101"}}, "",
         ledger::kUnreviewedLinesRefusal, ledger::kUnreviewedLinesRefusal},
        {"approved", {{"审核通过", "101"}, {"审核未通过", "101"}}, "", ledger::kApprovedLinesRefusal,
         ledger::kApprovedLinesRefusal},
        {"rejected", {{"审核未通过", "101"}, {"已结转", "101"}}, "", ledger::kRejectedLinesRefusal,
         ledger::kRejectedLinesRefusal},
        {"missing accounts", {{"已登帐", "999"}, {"已登帐", " "}, {"已登帐", "101"}},
         "delete from km_code1 where CCODE='556'", missing, ledger::kMonthEndFirstRefusal},
        // 556 is still missing: both are listed.
        {"missing close accounts", {}, "delete from km_code1 where CCODE='322001'",
         "凭证中的科目:556不存在!\n凭证中的科目:322001不存在!", "凭证中的科目:556不存在!\n凭证中的科目:322001不存在!"},
    };
    for (const RefusalCase& k : cases) {
        SCOPED_TRACE(k.name);
        c().execute("delete from jzpz1");
        c().execute("delete from jzpz2");
        int n = 0;
        for (auto& [state, code] : k.lines)
            c().execute("insert into jzpz2 (j0, flag, km_code, j28, j29) values (?, ?, ?, 1, 0)",
                        {"R" + std::to_string(++n), state, code});
        if (*k.chart_change) c().execute(k.chart_change);
        const auto before = everything(c());
        CloseOutcome month = ledger::close_month(c(), stamp);
        EXPECT_FALSE(month.closed);
        EXPECT_EQ(month.refusal, k.month_refusal);
        EXPECT_EQ(everything(c()), before);
        CloseOutcome year = ledger::close_year(c(), stamp);
        EXPECT_FALSE(year.closed);
        EXPECT_EQ(year.refusal, k.year_refusal);
        EXPECT_EQ(everything(c()), before);
    }
}

TEST_P(LedgerCloseTest, AFailureAfterTheCarryForwardVouchersUndoesTheWholeClose) {
    post("V1", {debit("551001", "30"), credit("101", "30")});
    c().execute("update km_code1 set x3=100 where CCODE='551001'");
    auto failing = std::make_unique<FailingConnection>(std::move(connection));
    FailingConnection& link = *failing;
    connection = std::move(failing);
    const auto before = everything(link.inner());
    // The first write of the balances, after JZ001 to JZ003 are written.
    link.fails_from = "update km_code1";
    EXPECT_THROW(ledger::close_month(c(), stamp), db::DbError);
    EXPECT_EQ(everything(link.inner()), before);
    EXPECT_FALSE(ledger::voucher_exists(link.inner(), "JZ001"));
}

INSTANTIATE_TEST_SUITE_P(Engines, LedgerCloseTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
