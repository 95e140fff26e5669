// The summary vouchers of one amount (cost adjustments CB001, the stock count
// P001) on the template's voucher templates: their lines and header, and the
// rule for a number that every run reuses: an unposted or closed voucher is
// replaced after the question, a posted one refuses the run.
#include "ledger/voucher_makers/summary_voucher.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_store.h"
#include "support/stored_voucher_text.h"

namespace morvantis::testing {
namespace {

using ledger::MakeResult;
using ledger::SummaryVoucherRequest;
using Outcome = MakeResult::Outcome;

class SummaryVoucherTest : public VoucherTest {
protected:
    static SummaryVoucherRequest cost_adjustment(const std::string& category, const char* amount) {
        return {"成本调整", category, "", "CB", Decimal::from(amount), CivilDate{2024, 3, 31}, "张三"};
    }

    // Runs a maker; the replace question is answered from `answers`, after
    // `meanwhile` has run (what another client does while it is open).
    MakeResult run(MakeResult (*maker)(db::Connection&, const SummaryVoucherRequest&, const ledger::ReplaceQuestion&),
                   const SummaryVoucherRequest& request, std::deque<bool> answers = {},
                   std::function<void()> meanwhile = {}) {
        return maker(c(), request, scripted_replace_answers(questions, std::move(answers), std::move(meanwhile)));
    }

    std::vector<std::string> stored(const std::string& number) { return stored_voucher_text(c(), number); }

    std::int64_t rows_of(const std::string& number) {
        return count("jzpz1", "j1", number) + count("jzpz2", "j0", number);
    }

    int questions = 0;
};

TEST_P(SummaryVoucherTest, CostAdjustmentVoucherCreditsFirstFromTheFirstTemplateRow) {
    // A net lowering of 150 reaches the maker as 150 under 价格调底.
    auto result = run(ledger::make_voucher_from_amount, cost_adjustment(" 价格调底 ", "150"));
    EXPECT_EQ(result.outcome, Outcome::Made);
    EXPECT_EQ(result.voucher_number, "CB001");
    EXPECT_EQ(result.message, "产生成本调整*价格调底记帐凭证转入完毕！");
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(stored("CB001"), (std::vector<std::string>{
                                   "CB001 2024-03-31 转帐凭证 1 张三 150.0000 150.0000 未审核",
                                   "123 库存商品 [] | 0.0000 | 150.0000",
                                   "511 商品销售成本 [] | 150.0000 | 0.0000",
                               }));
    // Every line carries the header's date and state.
    EXPECT_EQ(c().scalar("select count(*) from jzpz2 where j0='CB001' and rq='2024-03-31' and flag='未审核'")
                  .integer(),
              2);

    // A raise: the accounts change sides; a second template row of the case
    // is ignored.
    c().execute("delete from jzpz2 where j0='CB001'");
    c().execute("delete from jzpz1 where j1='CB001'");
    c().execute("insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values "
                "('成本调整','价格调高','收款凭证','tzje','101','现金','102','银行存款')");
    result = run(ledger::make_voucher_from_amount, cost_adjustment("价格调高", "80.00005"));
    EXPECT_EQ(result.message, "产生成本调整*价格调高记帐凭证转入完毕！");
    EXPECT_EQ(stored("CB001"), (std::vector<std::string>{
                                   "CB001 2024-03-31 转帐凭证 1 张三 80.0001 80.0001 未审核",
                                   "511 商品销售成本 [] | 0.0000 | 80.0001",
                                   "123 库存商品 [] | 80.0001 | 0.0000",
                               }));
}

// CB001 made again while the first one is in each of the voucher states.
TEST_P(SummaryVoucherTest, AVoucherMadeAgainIsReplacedUnlessPostedToTheLedger) {
    struct Case {
        std::string_view first_state;
        std::deque<bool> answers;
        Outcome outcome;
        const char* stored_amount;  // the amount of CB001 afterwards
        std::string_view stored_state;
        const char* message;
    };
    const Case cases[] = {
        {ledger::kUnreviewed, {true}, Outcome::Made, "200.0000", ledger::kUnreviewed,
         "产生成本调整*价格调高记帐凭证转入完毕！"},
        {ledger::kUnreviewed, {false}, Outcome::Kept, "100.0000", ledger::kUnreviewed, ""},
        {ledger::kApproved, {true}, Outcome::Made, "200.0000", ledger::kUnreviewed,
         "产生成本调整*价格调高记帐凭证转入完毕！"},
        {ledger::kPosted, {}, Outcome::Refused, "100.0000", ledger::kPosted,
         "记帐凭证CB001已登帐,请先反登帐后再重新转入！"},
        {ledger::kClosed, {true}, Outcome::Made, "200.0000", ledger::kUnreviewed,
         "产生成本调整*价格调高记帐凭证转入完毕！"},
        {ledger::kClosed, {false}, Outcome::Kept, "100.0000", ledger::kClosed, ""},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(std::string(k.first_state) + (k.answers.empty() ? "" : k.answers.front() ? " Yes" : " No"));
        c().execute("delete from jzpz2");
        c().execute("delete from jzpz1");
        ASSERT_EQ(run(ledger::make_voucher_from_amount, cost_adjustment("价格调高", "100")).outcome, Outcome::Made);
        if (k.first_state != ledger::kUnreviewed)
            ledger::set_voucher_state(c(), "CB001", ledger::kUnreviewed, k.first_state);
        questions = 0;

        auto result = run(ledger::make_voucher_from_amount, cost_adjustment("价格调高", "200"), k.answers);
        EXPECT_EQ(result.outcome, k.outcome);
        EXPECT_EQ(result.message, k.message);
        EXPECT_EQ(questions, static_cast<int>(k.answers.size()));
        // One voucher of the number: one header and its two lines.
        EXPECT_EQ(rows_of("CB001"), 3);
        auto v = ledger::read_voucher(c(), "CB001");
        ASSERT_TRUE(v);
        EXPECT_EQ(v->header.debit_total->fixed(4), k.stored_amount);
        EXPECT_EQ(v->lines.at(0).credit->fixed(4), k.stored_amount);
        EXPECT_EQ(v->header.state, k.stored_state);
        EXPECT_EQ(ledger::voucher_state(c(), "CB001"), std::string(k.stored_state));
    }
}

TEST_P(SummaryVoucherTest, RefusalsWriteNothingAndLeaveTheOldVoucher) {
    ASSERT_EQ(run(ledger::make_voucher_from_amount, cost_adjustment("价格调高", "100")).outcome, Outcome::Made);
    const auto before = stored("CB001");

    // A case without a template row: named, asked nothing, the old voucher kept.
    auto result = run(ledger::make_voucher_from_amount, cost_adjustment("价格不变", "50"));
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "没有成本调整*价格不变的凭证模板,不能转入记帐凭证！");

    // A template account that names a record column: these makers have none.
    c().execute("insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values "
                "('员工工资','员工工资','转帐凭证','sfgz','551','管理费用','#ccode','应付工资')");
    result = run(ledger::make_voucher_from_amount,
                 {"员工工资", "员工工资", "计提工资", "CB", Decimal(50), CivilDate{2024, 3, 31}, "张三"});
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "凭证模板员工工资*员工工资的科目#ccode不是科目代码,不能转入记帐凭证！");

    // An amount that is no amount at the four places a voucher keeps: the
    // store would refuse it, so the maker does, before any question.
    result = run(ledger::make_voucher_from_amount, cost_adjustment("价格调高", "0.00001"), {true});
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, ledger::kZeroVoucherMessage);

    // A working date that is no date.
    auto request = cost_adjustment("价格调高", "50");
    request.work_date = CivilDate{2024, 2, 30};
    result = run(ledger::make_voucher_from_amount, request);
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "工作日期不是有效日期,不能转入记帐凭证！");

    // Another client posts the voucher while the question is open: what was
    // agreed to be replaced is no longer what is stored.
    result = run(ledger::make_voucher_from_amount, cost_adjustment("价格调高", "50"), {true},
                 [this] { ledger::set_voucher_state(c(), "CB001", ledger::kUnreviewed, ledger::kPosted); });
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "记帐凭证CB001在确认期间已被改动,请重新转入！");
    EXPECT_EQ(ledger::voucher_state(c(), "CB001"), std::string(ledger::kPosted));
    ledger::set_voucher_state(c(), "CB001", ledger::kPosted, ledger::kUnreviewed);

    EXPECT_EQ(questions, 1);
    EXPECT_EQ(stored("CB001"), before);
}

TEST_P(SummaryVoucherTest, StockCountVoucherWritesEveryTemplateRowDebitFirst) {
    // Templates of this test's own instead of the template database's.
    c().execute("delete from jzpzgs where form_name='库存盘点'");
    c().execute("insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values "
                "('库存盘点','盘盈','转帐凭证','ykje',' 123 ','库存商品','571','营业外收入'),"
                "('库存盘点','盘盈','收款凭证','ykje','101','现金','571','营业外收入')");
    auto result = run(ledger::make_stock_count_voucher,
                      {"库存盘点", "盘盈", "转盘点表", "P", Decimal::from("12.34565"), CivilDate{2024, 4, 1}, "李四"});
    EXPECT_EQ(result.outcome, Outcome::Made);
    EXPECT_EQ(result.voucher_number, "P001");
    EXPECT_EQ(result.message, "产生库存盘点*盘盈记帐凭证转入完毕！");
    // Two rows: four lines of the full amount, the totals twice the amount,
    // the type of the last row.
    EXPECT_EQ(stored("P001"), (std::vector<std::string>{
                                  "P001 2024-04-01 收款凭证 1 李四 24.6914 24.6914 未审核",
                                  "123 库存商品 [转盘点表] | 12.3457 | 0.0000",
                                  "571 营业外收入 [转盘点表] | 0.0000 | 12.3457",
                                  "101 现金 [转盘点表] | 12.3457 | 0.0000",
                                  "571 营业外收入 [转盘点表] | 0.0000 | 12.3457",
                              }));

    // Without a template row of the case nothing is written, not even a header.
    result = run(ledger::make_stock_count_voucher,
                 {"库存盘点", "盘亏", "转盘点表", "P", Decimal(5), CivilDate{2024, 4, 1}, "李四"});
    EXPECT_EQ(result.outcome, Outcome::Refused);
    EXPECT_EQ(result.message, "没有库存盘点*盘亏的凭证模板,不能转入记帐凭证！");
    EXPECT_EQ(rows_of("P001"), 5);
}

INSTANTIATE_TEST_SUITE_P(Engines, SummaryVoucherTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
