// The settlement summary vouchers of the payment and receipt registers (F001,
// S001): the rows grouped by kind, account and second account into the
// template lines, the refusals, and the summary-voucher rule over the rows
// (replaced while unposted, refused while posted, a closed one replaced by
// the rows it does not cover).
#include "ledger/voucher_makers/settlement_voucher.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_store.h"
#include "support/stored_voucher_text.h"
#include "platform/db/sql_script.h"

namespace morvantis::testing {
namespace {

using ledger::MakeResult;
using ledger::SettlementVoucherRequest;
using Outcome = MakeResult::Outcome;

struct Register {
    const char* table;
    const char* kind;
    const char* prefix;
};
const Register kPayments{"fkd", "付款单", "F"};
const Register kReceipts{"skd", "收款单", "S"};

class SettlementVoucherTest : public VoucherTest {
protected:
    void row(const Register& r, const char* jsfs, const char* ccode, const char* je) {
        c().execute(std::string("insert into ") + r.table + " (dh, je, jsfs, ccode) values (?, ?, ?, ?)",
                    {"2024030" + std::to_string(++rows_written), Decimal::from(je), jsfs ? db::Value(jsfs) : db::Value(),
                     ccode ? db::Value(ccode) : db::Value()});
    }

    MakeResult run(const Register& r, std::deque<bool> answers = {}, std::function<void()> meanwhile = {}) {
        SettlementVoucherRequest request{r.table, r.kind, "", r.kind, r.prefix, CivilDate{2024, 3, 31}, "张三"};
        return ledger::make_voucher_from_settlements(
            c(), request, scripted_replace_answers(questions, std::move(answers), std::move(meanwhile)));
    }

    std::vector<std::string> stored(const std::string& number) { return stored_voucher_text(c(), number); }

    // Each row's amount, pzh and pzjz, in ID order.
    std::vector<std::string> cover(const Register& r) {
        std::vector<std::string> rows;
        for (auto& row : c().query(std::string("select je, pzh, pzjz from ") + r.table + " order by ID").rows)
            rows.push_back(row[0].decimal_or_zero().fixed(2) + " " + (row[1].is_null() ? "-" : row[1].text()) + " " +
                           (row[2].is_null() ? "-" : row[2].text()));
        return rows;
    }

    int questions = 0;
    int rows_written = 0;
};

TEST_P(SettlementVoucherTest, RowsOfOneKindAndAccountAreSummedIntoOnePairOfLines) {
    struct Case {
        Register r;
        std::vector<std::string> voucher;
    };
    const Case cases[] = {
        {kPayments,
         {"F001 2024-03-31 付款凭证 1 张三 1800.0000 1800.0000 未审核", "202 应付帐款 [付款单] | 1000.0000 | 0.0000",
          "101 现金 [付款单] | 0.0000 | 1000.0000", "202 应付帐款 [付款单] | 800.0000 | 0.0000",
          "102001 工商银行 [付款单] | 0.0000 | 800.0000"}},
        {kReceipts,
         {"S001 2024-03-31 收款凭证 1 张三 1800.0000 1800.0000 未审核", "101 现金 [收款单] | 1000.0000 | 0.0000",
          "113 应收帐款 [收款单] | 0.0000 | 1000.0000", "102001 工商银行 [收款单] | 800.0000 | 0.0000",
          "113 应收帐款 [收款单] | 0.0000 | 800.0000"}},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.r.table);
        row(k.r, "现金", nullptr, "1000");
        row(k.r, "银行存款", "102001", "500");
        row(k.r, "银行存款", "102001", "300");
        auto result = run(k.r);
        EXPECT_EQ(result.outcome, Outcome::Made);
        EXPECT_EQ(result.voucher_number, std::string(k.r.prefix) + "001");
        EXPECT_EQ(result.message, std::string("产生") + k.r.kind + "*记帐凭证转入完毕！");
        EXPECT_EQ(stored(result.voucher_number), k.voucher);
        EXPECT_EQ(c().scalar("select count(*) from jzpz2 where j0 = ? and rq = '2024-03-31' and flag = '未审核'",
                             {result.voucher_number})
                      .integer(),
                  4);
        EXPECT_EQ(cover(k.r), (std::vector<std::string>{"1000.00 " + result.voucher_number + " -",
                                                        "500.00 " + result.voucher_number + " -",
                                                        "300.00 " + result.voucher_number + " -"}));
    }
    EXPECT_EQ(questions, 0);
}

TEST_P(SettlementVoucherTest, EveryTemplateRowOfAKindTakesTheGroupAmountAndTrimmedColumns) {
    // Two rows of one kind: the amount twice in the totals, the type of the
    // last row read, "#" columns of the group trimmed; an account the chart
    // has takes the chart's name, one it lacks the template's.
    c().execute("insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values "
                "('付款单','票据',' 转帐凭证 ','fkje',' #ccode ','票据',' 204 ','应付票据'),"
                "('付款单','票据','付款凭证','FKJE','#skkm','#jsfs','101',null)");
    c().execute("insert into fkd (je, jsfs, ccode, skkm) values (120.5, ' 票据 ', ' 202 ', ' 999 ')");
    auto result = run(kPayments);
    EXPECT_EQ(result.outcome, Outcome::Made);
    EXPECT_EQ(stored("F001"), (std::vector<std::string>{
                                  "F001 2024-03-31 付款凭证 1 张三 241.0000 241.0000 未审核",
                                  "202 应付帐款 [付款单] | 120.5000 | 0.0000",
                                  "204 应付票据 [付款单] | 0.0000 | 120.5000",
                                  "999 票据 [付款单] | 120.5000 | 0.0000",
                                  "101 现金 [付款单] | 0.0000 | 120.5000",
                              }));
}

TEST_P(SettlementVoucherTest, RefusalsWriteNothingAndLeaveTheStoredVoucher) {
    // An empty register: nothing to sum, even with a voucher stored.
    auto result = run(kPayments);
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, ledger::kNoSettlementDataMessage);
    EXPECT_EQ(stored("F001"), std::vector<std::string>{"none"});

    row(kPayments, "现金", nullptr, "1000");
    ASSERT_EQ(run(kPayments).outcome, Outcome::Made);
    const auto before = stored("F001");
    const auto cover_before = cover(kPayments);

    // Kinds without a template, the empty kind among them: all named.
    row(kPayments, "支票", "102001", "10");
    row(kPayments, nullptr, "102001", "20");
    row(kPayments, "支票", "102002", "30");
    result = run(kPayments);
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "没有付款单*支票、付款单*的凭证模板,不能转入记帐凭证！");
    c().execute("delete from fkd where jsfs is null or jsfs = '支票'");

    // A template naming a column the group row lacks.
    c().execute("update jzpzgs set df = '#gysbm' where form_name = '付款单' and djlb = '现金'");
    result = run(kPayments);
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "凭证模板付款单*现金所用的字段gysbm不是结算汇总的字段,不能转入记帐凭证！");
    c().execute("update jzpzgs set df = '101' where form_name = '付款单' and djlb = '现金'");

    // Posted to the ledger: refused before the question, named.
    ledger::set_voucher_state(c(), "F001", ledger::kUnreviewed, ledger::kPosted);
    result = run(kPayments);
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "记帐凭证F001已登帐,请先反登帐后再重新转入！");
    ledger::set_voucher_state(c(), "F001", ledger::kPosted, ledger::kUnreviewed);
    EXPECT_EQ(questions, 0);

    // Posted while the question is open.
    result = run(kPayments, {true},
                 [this] { ledger::set_voucher_state(c(), "F001", ledger::kUnreviewed, ledger::kPosted); });
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "记帐凭证F001在确认期间已被改动,请重新转入！");
    ledger::set_voucher_state(c(), "F001", ledger::kPosted, ledger::kUnreviewed);

    // A payment entered while the question is open: not what was agreed to.
    result = run(kPayments, {true}, [this] { row(kPayments, "现金", nullptr, "5"); });
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "转入的数据在确认期间已被改动,请重新转入！");
    c().execute("delete from fkd where je = 5");

    // No to the question: kept.
    result = run(kPayments, {false});
    EXPECT_EQ(result.outcome, Outcome::Kept);
    EXPECT_EQ(questions, 3);
    EXPECT_EQ(stored("F001"), before);
    EXPECT_EQ(cover(kPayments), cover_before);
}

// F001 made again while the one before is unposted, posted and closed.
TEST_P(SettlementVoucherTest, AClosedVoucherIsReplacedByTheRowsItDoesNotCover) {
    const ledger::SummedRows rows = ledger::settlement_rows("fkd");
    row(kPayments, "现金", nullptr, "1000");
    ASSERT_EQ(run(kPayments).outcome, Outcome::Made);

    // Unposted: replaced over every row.
    row(kPayments, "现金", nullptr, "200");
    auto result = run(kPayments, {true});
    EXPECT_EQ(result.outcome, Outcome::Made);
    EXPECT_EQ(stored("F001").front(), "F001 2024-03-31 付款凭证 1 张三 1200.0000 1200.0000 未审核");
    // The new row takes the mark the first row keeps.
    EXPECT_EQ(cover(kPayments), (std::vector<std::string>{"1000.00 F001 -", "200.00 F001 -"}));
    EXPECT_FALSE(ledger::rows_closed_in_ledger(c(), rows, "F"));

    // Closed: its rows are in the balances; with nothing new there is no
    // voucher to make and the closed one stays.
    ledger::set_voucher_state(c(), "F001", ledger::kUnreviewed, ledger::kClosed);
    EXPECT_TRUE(ledger::rows_closed_in_ledger(c(), rows, "F"));
    EXPECT_EQ(ledger::uncovered_rows_total(c(), rows, "F"), Decimal());
    result = run(kPayments);
    EXPECT_EQ(result.message, ledger::kNoSettlementDataMessage);
    EXPECT_EQ(ledger::voucher_state(c(), "F001"), std::string(ledger::kClosed));

    // A new payment: No keeps the closed voucher, Yes replaces it with the
    // new row alone and seals the rows it covered.
    row(kPayments, "银行存款", "102001", "50");
    EXPECT_EQ(run(kPayments, {false}).outcome, Outcome::Kept);
    EXPECT_EQ(ledger::voucher_state(c(), "F001"), std::string(ledger::kClosed));
    result = run(kPayments, {true});
    EXPECT_EQ(result.outcome, Outcome::Made);
    EXPECT_EQ(stored("F001"), (std::vector<std::string>{
                                  "F001 2024-03-31 付款凭证 1 张三 50.0000 50.0000 未审核",
                                  "202 应付帐款 [付款单] | 50.0000 | 0.0000",
                                  "102001 工商银行 [付款单] | 0.0000 | 50.0000",
                              }));
    EXPECT_EQ(cover(kPayments), (std::vector<std::string>{"1000.00 F001 1", "200.00 F001 1", "50.00 F001 -"}));

    // In review again: still the new row alone; the sealed rows stay closed.
    EXPECT_EQ(run(kPayments, {true}).outcome, Outcome::Made);
    EXPECT_EQ(stored("F001").front(), "F001 2024-03-31 付款凭证 1 张三 50.0000 50.0000 未审核");
    EXPECT_TRUE(ledger::rows_closed_in_ledger(c(), rows, "F"));
    EXPECT_EQ(ledger::uncovered_rows_total(c(), rows, "F"), Decimal::from("50"));

    // The receipts' S001 is a voucher of its own.
    row(kReceipts, "现金", nullptr, "70");
    EXPECT_EQ(run(kReceipts).outcome, Outcome::Made);
    EXPECT_EQ(stored("S001").front(), "S001 2024-03-31 收款凭证 1 张三 70.0000 70.0000 未审核");
    EXPECT_EQ(stored("F001").front(), "F001 2024-03-31 付款凭证 1 张三 50.0000 50.0000 未审核");
}

INSTANTIATE_TEST_SUITE_P(Engines, SettlementVoucherTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
