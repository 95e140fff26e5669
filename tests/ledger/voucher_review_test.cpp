// The review and the posting of vouchers as services: the label's cycle on
// one voucher from the state shown, the batch steps and posting over
// vouchers in all five states.
#include "ledger/vouchers/voucher_review.h"

#include <gtest/gtest.h>

#include <map>

#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_posting.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::testing {
namespace {

using ledger::ReviewStep;

class VoucherReviewTest : public VoucherTest {
protected:
    // One voucher in each state, numbered after it: S1 unreviewed, S2
    // approved, S3 rejected, S4 posted, S5 closed; each recorded by "老周"
    // as reviewer and poster.
    void five_vouchers() {
        const std::string_view states[] = {ledger::kUnreviewed, ledger::kApproved, ledger::kRejected,
                                           ledger::kPosted, ledger::kClosed};
        for (int i = 0; i < 5; ++i) {
            auto v = simple_voucher("S" + std::to_string(i + 1));
            v.header.state = std::string(states[i]);
            v.header.reviewer = "老周";
            v.header.poster = "老周";
            ledger::write_voucher(c(), v);
        }
    }

    // "state reviewer poster" of the voucher, with the state of every line.
    std::string shown(const std::string& number) {
        auto v = ledger::read_voucher(c(), number);
        if (!v) return "none";
        std::string text = v->header.state + " " + v->header.reviewer.value_or("NULL") + " " +
                           v->header.poster.value_or("NULL");
        for (auto& row : c().query("select flag from jzpz2 where j0 = ? order by ID", {number}).rows)
            text += " " + row[0].text();
        return text;
    }
};

TEST_P(VoucherReviewTest, TheLabelCyclesOneVoucherThroughReview) {
    ledger::write_voucher(c(), simple_voucher("R1"));
    ledger::write_voucher(c(), simple_voucher("R2"));
    const std::pair<std::string_view, std::string> clicks[] = {
        {ledger::kUnreviewed, "审核通过 李四 NULL 审核通过 审核通过"},
        {ledger::kApproved, "审核未通过 李四 NULL 审核未通过 审核未通过"},
        {ledger::kRejected, "未审核  NULL 未审核 未审核"},
    };
    for (auto& [label, after] : clicks) {
        SCOPED_TRACE(std::string(label));
        auto step = ledger::review_voucher(c(), "R1", label, "李四");
        ASSERT_TRUE(step);
        EXPECT_EQ(*step, ledger::review_step(label, "李四"));
        EXPECT_EQ(shown("R1"), after);
    }
    EXPECT_EQ(shown("R2"), "未审核 NULL NULL 未审核 未审核");
}

// The label acts only from the state stored: a voucher moved on by someone
// else (a posted or closed one never returns to review), one that is gone,
// no voucher loaded or a label out of review change nothing.
TEST_P(VoucherReviewTest, TheLabelActsOnlyFromTheStoredState) {
    five_vouchers();
    std::map<std::string, std::string> before;
    for (int i = 1; i <= 5; ++i) before["S" + std::to_string(i)] = shown("S" + std::to_string(i));

    for (int i = 1; i <= 5; ++i) {
        const std::string number = "S" + std::to_string(i);
        SCOPED_TRACE(number);
        for (std::string_view label : {ledger::kUnreviewed, ledger::kApproved, ledger::kRejected}) {
            if (before[number].starts_with(std::string(label) + " ")) continue;  // the stored state moves
            EXPECT_FALSE(ledger::review_voucher(c(), number, label, "李四"));
        }
        EXPECT_FALSE(ledger::review_voucher(c(), number, ledger::kPosted, "李四"));
        EXPECT_EQ(shown(number), before[number]);
    }
    EXPECT_FALSE(ledger::review_voucher(c(), "", ledger::kUnreviewed, "李四"));
    EXPECT_FALSE(ledger::review_voucher(c(), "S9", ledger::kUnreviewed, "李四"));
    EXPECT_FALSE(ledger::review_step(ledger::kClosed, "李四"));
    for (auto& [number, text] : before) EXPECT_EQ(shown(number), text) << number;
}

TEST_P(VoucherReviewTest, BatchStepsMoveEveryVoucherInReviewOnly) {
    five_vouchers();
    EXPECT_EQ(ledger::approve_all_vouchers(c(), "李四"), 3);
    EXPECT_EQ(shown("S1"), "审核通过 李四 老周 审核通过 审核通过");
    EXPECT_EQ(shown("S2"), "审核通过 李四 老周 审核通过 审核通过");
    EXPECT_EQ(shown("S3"), "审核通过 李四 老周 审核通过 审核通过");
    EXPECT_EQ(shown("S4"), "已登帐 老周 老周 已登帐 已登帐");
    EXPECT_EQ(shown("S5"), "已结转 老周 老周 已结转 已结转");

    ledger::set_voucher_state(c(), "S3", ledger::kApproved, ledger::kRejected);
    EXPECT_EQ(ledger::unapprove_all_vouchers(c()), 3);
    for (const char* number : {"S1", "S2", "S3"}) EXPECT_EQ(shown(number), "未审核  老周 未审核 未审核") << number;
    EXPECT_EQ(shown("S4"), "已登帐 老周 老周 已登帐 已登帐");
    EXPECT_EQ(shown("S5"), "已结转 老周 老周 已结转 已结转");
}

// A list's state of a voucher out of date carries the note, in the list's
// own query; the stored words stay.
TEST_P(VoucherReviewTest, AListShowsTheVouchersOutOfDateInTheirState) {
    five_vouchers();
    ledger::mark_voucher_out_of_date(c(), "S1");
    ledger::mark_voucher_out_of_date(c(), "S2");
    db::Params params;
    const std::string state = ledger::listed_state_select(c(), params);
    params.emplace_back(std::string("S5"));
    std::vector<std::string> listed;
    for (auto& row : c().query("select j1, " + state + " from jzpz1 where j1 <> ? order by j1", params).rows)
        listed.push_back(row[0].text() + " " + row[1].text());
    EXPECT_EQ(listed, (std::vector<std::string>{"S1 未审核(单据已删除或修改)",
                                                "S2 审核通过(单据已删除或修改)", "S3 审核未通过",
                                                "S4 已登帐"}));
    EXPECT_EQ(shown("S1"), "未审核 老周 老周 未审核 未审核");
}

TEST_P(VoucherReviewTest, PostingMovesTheApprovedAndUnpostingThePosted) {
    five_vouchers();
    auto approved = simple_voucher("S0");
    approved.header.state = std::string(ledger::kApproved);
    ledger::write_voucher(c(), approved);
    EXPECT_EQ(ledger::approved_voucher_numbers(c()), (std::vector<std::string>{"S0", "S2"}));

    EXPECT_EQ(ledger::post_vouchers(c(), "王五"), 2);
    EXPECT_EQ(shown("S0"), "已登帐 NULL 王五 已登帐 已登帐");
    EXPECT_EQ(shown("S2"), "已登帐 老周 王五 已登帐 已登帐");
    EXPECT_EQ(shown("S1"), "未审核 老周 老周 未审核 未审核");
    EXPECT_EQ(shown("S3"), "审核未通过 老周 老周 审核未通过 审核未通过");
    EXPECT_EQ(shown("S4"), "已登帐 老周 老周 已登帐 已登帐");  // posted before: its poster stays
    EXPECT_TRUE(ledger::approved_voucher_numbers(c()).empty());

    EXPECT_EQ(ledger::unpost_vouchers(c()), 3);
    for (const char* number : {"S0", "S2", "S4"})
        EXPECT_EQ(shown(number).substr(0, shown(number).find(' ')), "审核通过") << number;
    EXPECT_EQ(shown("S4"), "审核通过 老周  审核通过 审核通过");
    EXPECT_EQ(shown("S5"), "已结转 老周 老周 已结转 已结转");  // closed is final
    EXPECT_EQ(shown("S1"), "未审核 老周 老周 未审核 未审核");
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherReviewTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
