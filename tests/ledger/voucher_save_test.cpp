// The entry window's save and delete as services: the checks in their
// order, what is stored, renumbering, and the state guard against a voucher
// moved on by someone else meanwhile.
#include "ledger/vouchers/voucher_save.h"

#include <gtest/gtest.h>

#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::testing {
namespace {

using ledger::VoucherField;
using ledger::VoucherGridLine;
using ledger::VoucherSaveRefused;
using ledger::VoucherSaveRequest;

VoucherGridLine grid_line(const std::string& code, const std::string& debit, const std::string& credit) {
    VoucherGridLine line;
    line[ledger::kAccountCodeColumn] = code;
    line[ledger::kDebitColumn] = debit;
    line[ledger::kCreditColumn] = credit;
    return line;
}

class VoucherSaveTest : public VoucherTest {
protected:
    // The chart of accounts of the template database, as the window passes it.
    ledger::AccountLookup accounts() {
        return [this](std::string_view code) -> std::optional<ledger::LineAccount> {
            auto account = ledger::find_account(c(), code);
            if (!account) return std::nullopt;
            return ledger::LineAccount{account->code, account->name.value_or("")};
        };
    }

    static VoucherSaveRequest request(const std::string& number, std::vector<VoucherGridLine> lines) {
        VoucherSaveRequest r;
        r.entry.number = number;
        r.entry.date = "2024-03-05";
        r.entry.attachments = "0";
        r.entry.lines = std::move(lines);
        r.operator_name = "张三";
        return r;
    }
    static VoucherSaveRequest balanced(const std::string& number, const std::string& amount = "100") {
        return request(number, {grid_line("101", amount, "0"), grid_line("501", "0", amount)});
    }

    ledger::SavedVoucher save(const VoucherSaveRequest& r) { return ledger::save_entry_voucher(c(), r, accounts()); }

    // The refusal of a save, which must have written nothing.
    VoucherSaveRefused refusal(const VoucherSaveRequest& r) {
        auto headers = c().scalar("select count(*) from jzpz1").integer();
        auto lines = c().scalar("select count(*) from jzpz2").integer();
        auto before = r.stored_number ? ledger::read_voucher(c(), *r.stored_number) : std::nullopt;
        try {
            save(r);
        } catch (const VoucherSaveRefused& e) {
            EXPECT_EQ(c().scalar("select count(*) from jzpz1").integer(), headers);
            EXPECT_EQ(c().scalar("select count(*) from jzpz2").integer(), lines);
            if (r.stored_number) {
                EXPECT_EQ(ledger::read_voucher(c(), *r.stored_number), before);
            }
            return e;
        }
        ADD_FAILURE() << "saved";
        return VoucherSaveRefused("", VoucherField::Number);
    }
};

// Each fault is found only once the ones before it are mended: the checks
// run in the window's order, and the first fault refuses the save.
TEST_P(VoucherSaveTest, RefusesTheFirstFaultInOrder) {
    auto r = request("", {});
    r.entry.date = "2024-02-30";
    r.entry.attachments = "-1";
    struct Step {
        std::function<void(VoucherSaveRequest&)> mend;  // what was mended before the save
        std::string message;
        VoucherField field;
        std::optional<int> line;
    };
    const Step steps[] = {
        {[](auto&) {}, "请输入凭证编号!", VoucherField::Number, {}},
        {[](auto& q) { q.entry.number = "123456789012345678901"; }, "凭证编号不能超过20位!", VoucherField::Number, {}},
        {[](auto& q) { q.entry.number = " jz002 "; }, "凭证编号jz002留给期末结转凭证,不能手工录入!", VoucherField::Number, {}},
        {[](auto& q) { q.entry.number = "YZ001"; }, "凭证编号YZ001留给期末结转凭证,不能手工录入!", VoucherField::Number, {}},
        {[](auto& q) { q.entry.number = " PZ001 "; }, "请输入正确的日期格式!", VoucherField::Date, {}},
        {[](auto& q) { q.entry.date = "2024-3-5"; }, "请输入正数!", VoucherField::Attachments, {}},
        {[](auto& q) { q.entry.attachments = ""; }, "请输入数值!", VoucherField::Attachments, {}},
        {[](auto& q) { q.entry.attachments = "2x"; }, "请输入数值!", VoucherField::Attachments, {}},
        {[](auto& q) { q.entry.attachments = " 2 "; }, "请输入凭证内容!", VoucherField::Lines, {}},
        // A wrong account in the last line, after the first line passed.
        {[](auto& q) { q.entry.lines = {grid_line("101", "100", "0"), grid_line("999", "0", "100")}; },
         "科目录入有误,请核对!", VoucherField::Lines, 1},
        {[](auto& q) { q.entry.lines[1] = grid_line(" 501 ", "100", "100"); },
         "借方和贷方不能同时为零，也不能同时不为零！", VoucherField::Lines, 1},
        {[](auto& q) { q.entry.lines[1] = grid_line("501", "", "abc"); },
         "借方和贷方不能同时为零，也不能同时不为零！", VoucherField::Lines, 1},
        {[](auto& q) { q.entry.lines[1][ledger::kCreditColumn] = "100.0001"; }, "单据的借贷两方不相等!",
         VoucherField::Lines, {}},
    };
    for (auto& step : steps) {
        step.mend(r);
        SCOPED_TRACE(step.message);
        auto e = refusal(r);
        EXPECT_EQ(e.what(), step.message);
        EXPECT_EQ(e.field, step.field);
        EXPECT_EQ(e.line, step.line);
        EXPECT_FALSE(e.totals);
    }
    // Totals that agree to four decimals pass, each amount as it is stored.
    r.entry.lines[1][ledger::kCreditColumn] = "100.00004";
    auto saved = save(r);
    EXPECT_EQ(saved.number, "PZ001");
    EXPECT_EQ(saved.totals.debit, Decimal(100));
    EXPECT_EQ(saved.totals.credit, Decimal(100));
}

// An amount below the fourth place is stored as 0: it is no amount.
TEST_P(VoucherSaveTest, AnAmountThatRoundsToZeroIsNone) {
    auto e = refusal(request("PZ2", {grid_line("101", "0.00001", "0"), grid_line("501", "0", "0.00001")}));
    EXPECT_EQ(e.what(), std::string(ledger::kOneSideMessage));
    EXPECT_EQ(e.field, VoucherField::Lines);
    EXPECT_EQ(e.line, 0);
}

TEST_P(VoucherSaveTest, StoresTheVoucherAsTheWindowShowsIt) {
    // "金额": every line in RMB at rate 1, whatever its hidden cells hold.
    auto r = request(" PZ7 ", {grid_line(" 101 ", "12.5", ""), grid_line("501", "0", "12.5")});
    r.entry.date = " 2024-3-5 ";
    r.entry.attachments = "3";
    r.entry.type = "  ";
    r.entry.reviewer = " 李四 ";
    r.entry.lines[0][ledger::kAccountNameColumn] = " 现金 ";
    r.entry.lines[0][ledger::kSummaryColumn] = "   ";
    r.entry.lines[0][ledger::kQuantityColumn] = "2";
    r.entry.lines[0][ledger::kPriceColumn] = "6.25abc";
    r.entry.lines[0][ledger::kCurrencyColumn] = "美元";
    r.entry.lines[0][ledger::kRateColumn] = "8";
    r.entry.lines[1][ledger::kSummaryColumn] = " 收款 ";
    auto saved = save(r);

    auto v = ledger::read_voucher(c(), "PZ7");
    ASSERT_TRUE(v);
    EXPECT_EQ(saved.id, v->header.id);
    EXPECT_EQ(v->header.number, "PZ7");
    EXPECT_EQ(v->header.date, "2024-03-05");
    EXPECT_EQ(v->header.type, "");  // an empty type is stored empty
    EXPECT_EQ(v->header.attachments, 3);
    EXPECT_EQ(v->header.poster, "");
    EXPECT_EQ(v->header.reviewer, "李四");
    EXPECT_EQ(v->header.maker, "张三");  // saved without a maker: the operator
    EXPECT_EQ(saved.maker, "张三");
    EXPECT_EQ(v->header.debit_total, amount("12.5"));
    EXPECT_EQ(v->header.credit_total, amount("12.5"));
    EXPECT_EQ(v->header.state, "未审核");
    ASSERT_EQ(v->lines.size(), 2u);
    auto& first = v->lines[0];
    EXPECT_EQ(first.account_code, "101");
    EXPECT_EQ(first.account_name, "现金");
    EXPECT_EQ(first.summary, "");  // a blank summary is stored blank
    EXPECT_EQ(first.debit, amount("12.5"));
    EXPECT_EQ(first.credit, amount("0"));
    EXPECT_EQ(first.quantity, amount("2"));
    EXPECT_EQ(first.price, amount("6.25"));
    EXPECT_EQ(first.currency, "RMB");
    EXPECT_EQ(first.rate, amount("1"));
    EXPECT_EQ(first.currency_amount, amount("12.5"));
    EXPECT_EQ(v->lines[1].summary, "收款");
    EXPECT_EQ(v->lines[1].currency_amount, amount("12.5"));

    // A currency layout: each line's currency and rate, a rate of 0 read as 1.
    auto f = request("PZ8", {grid_line("101", "650", "0"), grid_line("501", "0", "650")});
    f.entry.layout = ledger::VoucherLayout::CurrencyAmount;
    f.entry.maker = "王五";
    f.entry.lines[0][ledger::kCurrencyColumn] = " 美元 ";
    f.entry.lines[0][ledger::kRateColumn] = "6.5";
    f.entry.lines[1][ledger::kRateColumn] = "abc";
    save(f);
    v = ledger::read_voucher(c(), "PZ8");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->header.maker, "王五");
    EXPECT_EQ(v->lines[0].currency, "美元");
    EXPECT_EQ(v->lines[0].rate, amount("6.5"));
    EXPECT_EQ(v->lines[0].currency_amount, amount("100"));
    EXPECT_EQ(v->lines[1].currency, "");
    EXPECT_EQ(v->lines[1].rate, amount("1"));
    EXPECT_EQ(v->lines[1].currency_amount, amount("650"));
}

// Saved again, the voucher keeps its header row under a changed number and
// has exactly one set of lines; a number another voucher holds is refused
// with the totals the window then shows.
TEST_P(VoucherSaveTest, SavingAgainRenumbersUnderTheSameHeader) {
    auto first = save(balanced("PZ1"));
    save(balanced("PZ9"));

    auto again = balanced("PZ2", "80");
    again.entry.lines.push_back(grid_line("551", "20", "0"));
    again.entry.lines.push_back(grid_line("202", "0", "20"));
    again.stored_number = "PZ1";
    auto saved = save(again);
    EXPECT_EQ(saved.id, first.id);
    EXPECT_FALSE(ledger::voucher_exists(c(), "PZ1"));
    again.stored_number = "PZ2";
    EXPECT_EQ(save(again).id, first.id);
    EXPECT_EQ(count("jzpz1", "j1", "PZ2"), 1);
    EXPECT_EQ(count("jzpz2", "j0", "PZ2"), 4);
    EXPECT_EQ(ledger::read_voucher(c(), "PZ2")->header.debit_total, amount("100"));

    auto taken = refusal(balanced("pz9 ", "50"));
    EXPECT_STREQ(taken.what(), "已有此凭号的单据!");
    EXPECT_EQ(taken.field, VoucherField::Number);
    ASSERT_TRUE(taken.totals);
    EXPECT_EQ(taken.totals->debit, Decimal(50));

    auto held = balanced("PZ9");
    held.stored_number = "PZ2";
    EXPECT_STREQ(refusal(held).what(), "已有此凭证编号的单据!");
}

// Saved again or deleted from the entry window, a voucher must still be
// unreviewed or rejected; one approved, posted or closed in between is
// refused and kept as it is. A rejected voucher saved again is unreviewed.
TEST_P(VoucherSaveTest, SaveAndDeleteRefuseAVoucherMovedOn) {
    struct Case {
        std::string_view state;
        bool editable;
    };
    const Case cases[] = {
        {ledger::kUnreviewed, true}, {ledger::kRejected, true}, {ledger::kApproved, false},
        {ledger::kPosted, false},    {ledger::kClosed, false},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(std::string(k.state));
        c().execute("delete from jzpz2");
        c().execute("delete from jzpz1");
        save(balanced("E1"));
        if (k.state != ledger::kUnreviewed) ledger::set_voucher_state(c(), "E1", ledger::kUnreviewed, k.state);
        auto again = balanced("E1", "70");
        again.stored_number = "E1";
        if (k.editable) {
            save(again);
            EXPECT_EQ(ledger::voucher_state(c(), "E1"), "未审核");
            EXPECT_TRUE(ledger::delete_entry_voucher(c(), "E1"));
            EXPECT_FALSE(ledger::voucher_exists(c(), "E1"));
            continue;
        }
        const std::string state(k.state);
        auto e = refusal(again);
        EXPECT_EQ(e.what(), "记帐凭证E1的状态为" + state + ",不能修改!");
        EXPECT_TRUE(e.totals);
        const auto before = ledger::read_voucher(c(), "E1");
        try {
            ledger::delete_entry_voucher(c(), "E1");
            ADD_FAILURE() << "deleted";
        } catch (const ledger::VoucherError& error) {
            EXPECT_EQ(error.what(), "记帐凭证E1的状态为" + state + ",不能删除!");
        }
        EXPECT_EQ(ledger::read_voucher(c(), "E1"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherSaveTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
