// The voucher button of the expense and income documents: the save first,
// the question, then the voucher of the kind (prefix, type, sides) from the
// stored lines, the document marked 已转入, and a later save dropping it.
#include <gtest/gtest.h>

#include <QPushButton>

#include "documents/document_messages.h"
#include "finance/documents/windows/expense_save_actions.h"
#include "finance/windows/expense_test_support.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/ui/data_control.h"
#include "support/windows/document_window_controls.h"

namespace morvantis::testing {
namespace {

using ui::Answer;

// Drives the button from a filled but not yet saved document through to the voucher tables, then
// reads back both the stored rows and the window. document() enters the same two lines and
// settlement account for whichever kind is asked, so one set of figures serves every test: 200 +
// 50 against 250. Answers are scripted before the click, in the order the messages will come, and
// the messages shown are compared afterwards. sides() then reads the voucher's lines straight from
// jzpz2.
class ExpenseVoucherTest : public ExpenseDocumentTest {
protected:
    // A document of `kind` with 551002 200 and 551001 50 against 101 现金.
    std::unique_ptr<documents::BusinessDocumentWindow> document(const char* kind, std::string& dh) {
        auto w = open(kind);
        dh = new_document(*w);
        field(*w, "日期", "2024-03-15");
        partner(*w);
        // The settlement account is found by column name, not by caption as the date is; ZZCODE
        // and ZZNAME serve all four kinds.
        w->set_field_text(w->slot_of_column("ZZCODE"), "101");
        w->set_field_text(w->slot_of_column("ZZNAME"), "现金");
        // 200 stays under the monthly limit of 500 the fixture sets on 551002, so the save of a
        // 报销单 leaves the line uncut and the total is 250 on every kind.
        enter_line(*w, 0, "551002", "200");
        new_line(*w);
        enter_line(*w, 1, "551001", "50");
        return w;
    }
    // Debit and credit of `account` on voucher `number`, as "debit/credit".
    std::string sides(const std::string& number, const char* account) {
        auto row = c().query("select j28, j29 from jzpz2 where j0 = ? and km_code = ?", {number, std::string(account)});
        // An account missing from the voucher, or on it twice, gives "rows: 0" or "rows: 2". That
        // never equals an amount pair such as "200.00/0.00", and the failure shows the count.
        if (row.rows.size() != 1) return "rows: " + std::to_string(row.rows.size());
        return row.rows[0][0].decimal_or_zero().fixed(2) + "/" + row.rows[0][1].decimal_or_zero().fixed(2);
    }
};

TEST_P(ExpenseVoucherTest, EachKindMakesItsVoucherFromItsLines) {
    struct Case {
        const char* kind;
        const char* prefix;
        const char* type;
        bool lines_on_debit;
    };
    // lines_on_debit gives the side of the document's own lines; the settlement account takes the
    // total on the other. For 报销单, 551002 and 551001 stand at 200 and 50 on debit and 101 at 250
    // on credit; for 其它收入 the sides are swapped.
    for (const Case& k : {Case{"报销单", "B", "付款凭证", true}, Case{"其它收入", "Q", "收款凭证", false},
                          Case{"应付往来费用", "G", "转帐凭证", true}, Case{"应收往来费用", "Y", "转帐凭证", false}}) {
        SCOPED_TRACE(k.kind);
        std::string dh;
        auto w = document(k.kind, dh);
        const kinds::DocumentKind& kind = w->document_kind();
        const std::string voucher = k.prefix + dh;
        messages->clear();
        messages->answers = {Answer::Ok, Answer::Yes};  // the save's message, then the question
        controls_of(*w).uc_cspz1->click();
        EXPECT_EQ(messages->texts(),
                  (std::vector<std::string>{documents::kSavedMessage, finance::kMakeVoucherQuestion,
                                            std::string("产生") + k.kind + "*" + k.type + "记帐凭证转入完毕！"}));
        // The voucher number is j1 in the header table jzpz1 but j0 in the line table jzpz2.
        auto header = c().query("select LB, J7, J8, j2 from jzpz1 where j1 = ?", {voucher});
        ASSERT_EQ(header.rows.size(), 1u);
        EXPECT_EQ(header.rows[0][0].text(), k.type);
        // J7 and J8 must both be 250: the voucher balances whichever side the lines are on.
        EXPECT_EQ(header.rows[0][1].decimal_or_zero(), Decimal(250));
        EXPECT_EQ(header.rows[0][2].decimal_or_zero(), Decimal(250));
        EXPECT_EQ(header.rows[0][3].text().substr(0, 10), "2024-03-15");
        EXPECT_EQ(sides(voucher, "551002"), k.lines_on_debit ? "200.00/0.00" : "0.00/200.00");
        EXPECT_EQ(sides(voucher, "551001"), k.lines_on_debit ? "50.00/0.00" : "0.00/50.00");
        EXPECT_EQ(sides(voucher, "101"), k.lines_on_debit ? "0.00/250.00" : "250.00/0.00");
        EXPECT_EQ(text("select j2 from jzpz2 where j0 = ? and km_code = '101'", {voucher}), "转" + dh + k.kind);
        EXPECT_EQ(text("select PZZT from " + kind.header_table + " where dh = ?", {dh}), "已转入");
        EXPECT_EQ(count("select count(*) from " + kind.lines_table + " where dh = ? and PZZT = '已转入'", {dh}), 2);
        EXPECT_EQ(w->text_of_caption("凭证状态"), "已转入");

        // A later save drops it.
        ASSERT_TRUE(w->save() == documents::SaveOutcome::Saved);
        // The click left the stored state at 已转入, which is what makes this save drop the voucher
        // and set header and window back to 未转入.
        EXPECT_FALSE(ledger::voucher_exists(c(), voucher));
        EXPECT_EQ(text("select PZZT from " + kind.header_table + " where dh = ?", {dh}), "未转入");
        EXPECT_EQ(w->text_of_caption("凭证状态"), "未转入");
    }
}

// Right after 存盘 the document on the window is the one stored: the voucher
// button's save says nothing before the question, on every kind.
TEST_P(ExpenseVoucherTest, RightAfterTheSaveTheButtonAsksAtOnce) {
    for (const char* kind : {"报销单", "其它收入", "应付往来费用", "应收往来费用"}) {
        SCOPED_TRACE(kind);
        std::string dh;
        auto w = document(kind, dh);
        messages->clear();
        ASSERT_TRUE(w->save() == documents::SaveOutcome::Saved);
        EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kSavedMessage});
        messages->clear();
        // One answer is enough here: with no saved message before it, the question is the first to
        // take from the script. An extra Ok in front would go to the question instead.
        messages->answers = {Answer::Yes};
        controls_of(*w).uc_cspz1->click();
        ASSERT_FALSE(messages->texts().empty());
        EXPECT_EQ(messages->texts().front(), finance::kMakeVoucherQuestion);
        // The question and the closing message of the voucher made, nothing else.
        EXPECT_EQ(messages->texts().size(), 2u);
        EXPECT_EQ(w->text_of_caption("凭证状态"), "已转入");
    }
}

TEST_P(ExpenseVoucherTest, NoVoucherForANilTotal) {
    std::string dh;
    auto w = document("报销单", dh);
    // Zeroes the stored lines behind the window's back. The voucher is built from what is stored,
    // so its total is 0 although 200 and 50 were typed.
    c().execute("update BXD2 set je = 0 where dh = ?", {dh});
    messages->clear();
    // No answers are scripted, as the question is not reached: the nil total is told right after
    // the save.
    controls_of(*w).uc_cspz1->click();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{documents::kSavedMessage, finance::kNoVoucherDataMessage}));
    EXPECT_FALSE(ledger::voucher_exists(c(), "B" + dh));
    EXPECT_EQ(text("select PZZT from BXD1 where dh = ?", {dh}), "未转入");
}

TEST_P(ExpenseVoucherTest, NoToTheQuestionMakesNoVoucher) {
    std::string dh;
    auto w = document("报销单", dh);
    messages->clear();
    messages->answers = {Answer::Ok, Answer::No};  // the save's message, then the question
    controls_of(*w).uc_cspz1->click();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{documents::kSavedMessage, finance::kMakeVoucherQuestion}));
    // The save before the question stands; only the voucher and the 已转入 mark are held back by the
    // No.
    EXPECT_FALSE(ledger::voucher_exists(c(), "B" + dh));
    EXPECT_EQ(text("select PZZT from BXD1 where dh = ?", {dh}), "未转入");
}

// TEST_P bodies run only through an instantiation: each test here runs once for every value of
// EngineValues().
INSTANTIATE_TEST_SUITE_P(Engines, ExpenseVoucherTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
