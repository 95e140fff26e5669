// The posting of the count sheet and its summary voucher P001, on the
// template's rows: counted sums set the balances and book the difference,
// one ledger row per count row with the pair's running count, the rows
// marked with the book they were compared against, everything in one
// transaction.
#include <gtest/gtest.h>

#include "inventory/stock_count_posting.h"
#include "inventory/stock_count_voucher.h"
#include "ledger/voucher_makers/summary_voucher.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/errors.h"
#include "stock/posting_test_support.h"

namespace morvantis::testing {
namespace {

using namespace inventory;

class StockCountTest : public PostingTest {
protected:
    std::int64_t count_row(const std::string& ck, const std::string& xh, const char* sjsl, const char* sjdj,
                           const char* sjje, const char* rzzt = "未入帐", const char* ykje = "0") {
        return c().insert_row("pdb", {{"ck", ck},
                                      {"xh", xh},
                                      {"sjsl", Decimal::from(sjsl)},
                                      {"sjdj", Decimal::from(sjdj)},
                                      {"sjje", Decimal::from(sjje)},
                                      {"ykje", Decimal::from(ykje)},
                                      {"rzzt", rzzt}});
    }
    // "zmsl zmdj zmje yksl ykje rzzt" of a count row.
    std::string count_figures(std::int64_t id) {
        auto r = c().query("select zmsl, zmdj, zmje, yksl, ykje, rzzt from pdb where ID=?", {id}).rows.at(0);
        return r[0].decimal_or_zero().fixed(2) + " " + r[1].decimal_or_zero().fixed(6) + " " +
               r[2].decimal_or_zero().fixed(2) + " " + r[3].decimal_or_zero().fixed(2) + " " +
               r[4].decimal_or_zero().fixed(2) + " " + r[5].text();
    }
    std::string flags() {
        std::string out;
        for (auto& r : c().query("select xh, flag from spdamx order by xh").rows) out += r[0].text() + "=" + r[1].text() + " ";
        return out;
    }
};

TEST_P(StockCountTest, PostingSetsTheCountedStockAndMarksWhatItProcessed) {
    open_stock("总仓", "A1", "10", "10", "100");
    set_balance("总仓", "B2", "6", "2", "12");
    c().execute("update spdamx set flag='1'");
    c().insert_row("spda", {{"xh", "N1"}, {"pp", "恒远"}, {"gg", "大号"}, {"sh", "S1"}, {"jb", "优"}, {"dw", "件"},
                            {"kcxx", Decimal(5)}, {"kcsx", Decimal(50)}, {"gys", "宏达"}, {"bz", "新品"}});
    // Two rows of one pair (the worked example: 8 units worth 64.00 against
    // a book of 10 worth 100.00), a pair known to the goods master only, one
    // known nowhere, and a row posted before.
    const auto a1_first = count_row("总仓", "A1", "5", "8", "40");
    const auto n1 = count_row("总仓", "N1", "4", "2.5", "10");
    const auto a1_second = count_row("总仓 ", "a1", "3", "8", "24");
    const auto z9 = count_row("分仓", "Z9", "1", "3", "3");
    const auto earlier = count_row("总仓", "B2", "6", "2", "12", "已入帐", "0");

    std::vector<std::string> progress;
    auto result = post_stock_count(c(), [&](const std::string& goods) { progress.push_back(goods); });
    EXPECT_EQ(result.rows, 4);
    EXPECT_EQ(result.pairs, 3);
    EXPECT_EQ(result.new_pairs, 2);
    EXPECT_EQ(result.change, Decimal::from("-23"));
    EXPECT_EQ(progress, (std::vector<std::string>{"A1", "N1", "Z9"}));

    // The loss of 2 units worth 36.00; a new pair's whole count is a receipt.
    EXPECT_EQ(stored_figures("总仓", "A1"), "8.00 8.000000 64.00 0.00 0.00 2.00 36.00");
    EXPECT_TRUE(c().scalar("select rq from spdamx where xh='A1'").is_null());  // no movement date
    EXPECT_EQ(stored_figures("总仓", "N1"), "4.00 2.500000 10.00 4.00 10.00 0.00 0.00");
    EXPECT_EQ(stored_figures("分仓", "Z9"), "1.00 3.000000 3.00 1.00 3.00 0.00 0.00");
    EXPECT_EQ(stored_figures("总仓", "B2"), "6.00 2.000000 12.00 0.00 0.00 0.00 0.00");
    EXPECT_EQ(flags(), "A1=1 B2=0 N1=1 Z9=1 ");
    // A new row takes the goods master's texts and limits, or empty texts
    // and zero limits without one; its opening columns are 0.
    auto texts = [&](const char* xh) {
        auto r = c().query("select pp, GG, SH, JB, DW, GYS, BZ, KCXX, KCSX, QCSL, qcje from spdamx where xh=?",
                           {std::string(xh)}).rows.at(0);
        std::string out;
        for (int k = 0; k < 7; ++k) out += (r[k].is_null() ? "?" : r[k].text()) + "/";
        for (int k = 7; k < 11; ++k) out += r[k].decimal_or_zero().fixed(2) + "/";
        return out;
    };
    EXPECT_EQ(texts("N1"), "恒远/大号/S1/优/件/宏达/新品/5.00/50.00/0.00/0.00/");
    EXPECT_EQ(texts("Z9"), "///////0.00/0.00/0.00/0.00/");

    // One ledger row per count row in ID order, each with its own counted
    // figures; the balance is the pair's count so far, so the last row of
    // a pair carries its new balance.
    auto rows = ledger();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], "盘点表 总仓  A1 5.00 8.000000 40.00 5.00 8.000000 40.00 #" + std::to_string(a1_first));
    EXPECT_EQ(rows[2], "盘点表 总仓  N1 4.00 2.500000 10.00 4.00 2.500000 10.00 #" + std::to_string(n1));
    EXPECT_EQ(rows[3], "盘点表 总仓  a1 3.00 8.000000 24.00 8.00 8.000000 64.00 #" + std::to_string(a1_second));
    EXPECT_EQ(rows[4], "盘点表 分仓  Z9 1.00 3.000000 3.00 1.00 3.000000 3.00 #" + std::to_string(z9));

    // The first row of a pair is compared against the book, later ones
    // against nothing: the differences add up to the change booked.
    EXPECT_EQ(count_figures(a1_first), "10.00 10.000000 100.00 -5.00 -60.00 已入帐");
    EXPECT_EQ(count_figures(a1_second), "0.00 0.000000 0.00 3.00 24.00 已入帐");
    EXPECT_EQ(count_figures(n1), "0.00 0.000000 0.00 4.00 10.00 已入帐");
    EXPECT_EQ(count_figures(earlier), "0.00 0.000000 0.00 0.00 0.00 已入帐");
    EXPECT_EQ(c().scalar("select sum(ykje) from pdb").decimal(), Decimal(-23));

    // Posting again: nothing to post, nothing changes, no flag is reset.
    auto before = snapshot({"spdamx", "sptz", "pdb"});
    try {
        post_stock_count(c());
        ADD_FAILURE() << "a second post must be refused";
    } catch (const NothingToPost& refused) {
        EXPECT_STREQ(refused.what(), "无数据入帐。");
    }
    EXPECT_EQ(snapshot({"spdamx", "sptz", "pdb"}), before);
    EXPECT_TRUE(stock_count_row_posted(c(), a1_first));
    EXPECT_FALSE(stock_count_row_posted(c(), 999999));

    // A recount posted right after, nothing moved in between: the replay
    // of the ledger ends on the new count, not on the two counts summed.
    count_row("总仓", "A1", "7", "9", "63");
    post_stock_count(c());
    EXPECT_EQ(stored_figures("总仓", "A1"), "7.00 9.000000 63.00 0.00 0.00 3.00 37.00");
    EXPECT_EQ(replayed_balance("总仓", "A1"), stored_figures("总仓", "A1"));
}

// Counted against a book of 10 units worth 100.00 at 10.
TEST_P(StockCountTest, TheDifferenceGoesToTheSideTheQuantitiesChoose) {
    struct Case {
        const char* xh;
        const char* sjsl;
        const char* sjje;
        const char* figures;  // xysl xydj xyje sl1 je1 sl2 je2 afterwards
    };
    const Case cases[] = {
        {"MORE", "12", "130", "12.00 10.833333 130.00 2.00 30.00 0.00 0.00"},
        {"LESS", "7", "77", "7.00 11.000000 77.00 0.00 0.00 3.00 23.00"},
        // Equal quantities book only the amount, to the receipts, whatever its sign.
        {"SAME", "10", "90", "10.00 9.000000 90.00 0.00 -10.00 0.00 0.00"},
        // Nothing counted: the whole book is an issue and the unit cost stays.
        {"NONE", "0", "0", "0.00 10.000000 0.00 0.00 0.00 10.00 100.00"},
    };
    for (auto& k : cases) {
        set_balance("总仓", k.xh, "10", "10", "100");
        count_row("总仓", k.xh, k.sjsl, "0", k.sjje);
    }
    auto result = post_stock_count(c());
    EXPECT_EQ(result.change, Decimal::from("-103"));
    for (auto& k : cases) EXPECT_EQ(stored_figures("总仓", k.xh), k.figures) << k.xh;
}

TEST_P(StockCountTest, AFailingPostingLeavesEverythingAsItWas) {
    open_stock("总仓", "A1", "10", "10", "100");
    count_row("总仓", "A1", "8", "8", "64");
    count_row("总仓", "N1", "1", "1", "1");
    // The ledger insert fails after the balances and rows were written.
    c().execute("drop table sptz");
    auto before = snapshot({"spdamx", "pdb"});
    EXPECT_THROW(post_stock_count(c()), db::DbError);
    EXPECT_EQ(snapshot({"spdamx", "pdb"}), before);
}

class StockCountVoucherTest : public StockCountTest {
protected:
    ledger::MakeResult make(const StockCountVoucherPlan& plan, bool replace = true) {
        return ledger::make_stock_count_voucher(c(), plan.request, [replace] { return replace; });
    }
    StockCountVoucherPlan plan() { return plan_stock_count_voucher(c(), CivilDate{2024, 4, 30}, "张三"); }
    // "code debit credit" per voucher line.
    std::vector<std::string> lines(const std::string& number) {
        std::vector<std::string> out;
        auto voucher = ledger::read_voucher(c(), number);
        if (!voucher) return {"none"};
        for (auto& l : voucher->lines)
            out.push_back(l.account_code.value_or("") + " " + l.debit.value_or(Decimal()).fixed(2) + " " +
                          l.credit.value_or(Decimal()).fixed(2));
        return out;
    }
};

TEST_P(StockCountVoucherTest, P001CarriesThePostedDifference) {
    // Nothing posted yet.
    EXPECT_EQ(plan().refusal, "无数据转入记帐凭证");
    // Unposted rows whose differences cancel out do not block.
    count_row("总仓", "X", "1", "1", "1", "未入帐", "5");
    count_row("总仓", "Y", "1", "1", "1", "未入帐", "-5");
    EXPECT_EQ(plan().refusal, "无数据转入记帐凭证");
    c().execute("update pdb set ykje=4 where xh='Y'");
    EXPECT_EQ(plan().refusal, "存在未入帐的盘点记录");
    c().execute("delete from pdb");

    // A loss: 盘亏 of its absolute value, the loss account debited.
    open_stock("总仓", "A1", "10", "10", "100");
    count_row("总仓", "A1", "8", "8", "64");
    post_stock_count(c());
    auto loss = plan();
    ASSERT_EQ(loss.refusal, "");
    EXPECT_EQ(loss.request.category, "盘亏");
    EXPECT_EQ(loss.request.amount, Decimal(36));
    EXPECT_EQ(loss.request.summary, "转盘点表");
    auto made = make(loss);
    EXPECT_EQ(made.outcome, ledger::MakeResult::Outcome::Made);
    EXPECT_EQ(made.voucher_number, "P001");
    EXPECT_EQ(lines("P001"), (std::vector<std::string>{"191001 36.00 0.00", "123 0.00 36.00"}));

    // A later count of 14 units worth 112.00 (a surplus of 48.00): every
    // posted row still on the sheet counts, and the unposted P001 is replaced.
    count_row("总仓", "A1", "14", "8", "112");
    post_stock_count(c());
    auto surplus = plan();
    EXPECT_EQ(surplus.request.category, "盘盈");
    EXPECT_EQ(surplus.request.amount, Decimal(12));
    EXPECT_EQ(make(surplus).outcome, ledger::MakeResult::Outcome::Made);
    EXPECT_EQ(lines("P001"), (std::vector<std::string>{"123 12.00 0.00", "191001 0.00 12.00"}));

    // Posted to the ledger, P001 is not replaced.
    ledger::set_voucher_state(c(), "P001", ledger::kUnreviewed, ledger::kPosted);
    auto refused = make(surplus);
    EXPECT_EQ(refused.outcome, ledger::MakeResult::Outcome::Refused);
    EXPECT_EQ(lines("P001"), (std::vector<std::string>{"123 12.00 0.00", "191001 0.00 12.00"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, StockCountTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, StockCountVoucherTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
