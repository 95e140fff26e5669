// The expense and income document windows as an operator drives them:
// opening from the menu entries, lines filled by account code, the save
// with the monthly limit of the expense claim (and none on the other kinds),
// the refusals, the voucher drop keyed on the stored state, the line delete
// and the tidy.
#include <gtest/gtest.h>

#include <QPushButton>

#include "documents/document_messages.h"
#include "finance/documents/expense_save.h"
#include "finance/documents/windows/expense_save_actions.h"
#include "finance/documents/expense_tidy.h"
#include "finance/windows/expense_test_support.h"
#include "forms/records/document_numbering.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "orvexa/program_windows.h"
#include "platform/ui/data_control.h"
#include "support/windows/document_window_controls.h"
#include "support/windows/menu_entries.h"

namespace morvantis::testing {
namespace {

using documents::BusinessDocumentWindow;
using documents::SaveOutcome;
using ui::Answer;

class ExpenseSaveTest : public ExpenseDocumentTest {
protected:
    // A balanced voucher of 200 stored under `number` in `state`.
    void store_voucher(const std::string& number, std::string_view state) {
        ledger::Voucher voucher;
        voucher.header.number = number;
        voucher.header.date = "2024-03-15";
        voucher.header.type = "付款凭证";
        voucher.header.state = std::string(state);
        auto line = [](const char* code, const char* name, int debit, int credit) {
            ledger::VoucherLine l;
            l.account_code = code;
            l.account_name = name;
            l.summary = "转";
            l.debit = Decimal(debit);
            l.credit = Decimal(credit);
            return l;
        };
        voucher.lines = {line("551002", "差旅费", 200, 0), line("101", "现金", 0, 200)};
        ledger::write_voucher(c(), voucher);
    }
    // The voucher stored and the document marked 已转入, as the voucher
    // maker leaves them.
    void mark_voucher_made(const char* header, const char* lines, const std::string& dh, const std::string& number,
                           std::string_view state) {
        store_voucher(number, state);
        c().execute(std::string("update ") + header + " set PZZT = '已转入' where dh = ?", {dh});
        c().execute(std::string("update ") + lines + " set PZZT = '已转入' where dh = ?", {dh});
    }
};

TEST_P(ExpenseSaveTest, EachWindowOpensFromItsMenuEntryWithItsVoucherButton) {
    orvexa::register_program_windows(*catalog);
    for (const char* entry_name : {"BBFY", "QTSR", "YFWLFY", "YSWLFY"}) {
        SCOPED_TRACE(entry_name);
        const shell::MenuEntry* entry = find_menu_entry(entry_name);
        ASSERT_TRUE(entry);
        ASSERT_TRUE(catalog->run_function(entry->right, entry->window, entry->modal));
        auto* window = qobject_cast<BusinessDocumentWindow*>(catalog->registry().find(entry->window));
        ASSERT_TRUE(window);
        const kinds::DocumentKind& kind = window->document_kind();
        EXPECT_EQ(kind.form, entry->window);
        EXPECT_EQ(controls_of(*window).lbtitle->text().toStdString(), "演示公司" + kind.kind);
        ASSERT_TRUE(controls_of(*window).uc_cspz1);
        EXPECT_FALSE(controls_of(*window).uc_cspz1->isHidden());
        EXPECT_FALSE(controls_of(*window).uc_rz1);  // no posting
        EXPECT_FALSE(window->document_number());
        // The header holds what the save and the voucher read.
        for (const char* caption : {"单号", "日期", "凭证状态", "总金额"})
            EXPECT_GE(window->slot_of_caption(caption), 0) << caption;
        window->close();
    }
}

TEST_P(ExpenseSaveTest, TheAccountCodeFillsTheLineFromTheChart) {
    auto w = open("报销单");
    std::string dh = new_document(*w);
    type_cell(*w, 0, "科目代码", " 551002 ");
    EXPECT_TRUE(w->enter_in_cell(0, 0));
    EXPECT_EQ(text("select km_code from BXD2 where dh = ?", {dh}), "551002");
    EXPECT_EQ(text("select km_name from BXD2 where dh = ?", {dh}), "差旅费");
    EXPECT_EQ(controls_of(*w).vsgrid1->current_column(), column(*w, "费用类别"));

    messages->clear();
    type_cell(*w, 0, "科目代码", "999");
    EXPECT_FALSE(w->enter_in_cell(0, 0));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"输入无效，请确认数据的正确性！"});
    EXPECT_EQ(controls_of(*w).vsgrid1->current_column(), 0);
}

TEST_P(ExpenseSaveTest, TheClaimHoldsEachAccountToItsMonthlyLimit) {
    // 300 claimed earlier in March; 400 more on the 15th passes 500 by 200.
    std::string earlier = saved_document("报销单", "2024-03-02", {{"551002", "300"}});
    auto w = open("报销单");
    std::string dh = new_document(*w);
    field(*w, "日期", "2024-03-15");
    enter_line(*w, 0, "551002", "400");
    new_line(*w);
    enter_line(*w, 1, "551001", "80");  // no limit
    messages->clear();
    ASSERT_TRUE(w->save() == SaveOutcome::Saved);
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{"本月科目：差旅费的金额(700)已超过设置的值(500)", documents::kSavedMessage}));
    EXPECT_EQ(number("select je from BXD2 where dh = ? and km_code = '551002'", {dh}), Decimal(200));
    EXPECT_EQ(number("select je from BXD2 where dh = ? and km_code = '551001'", {dh}), Decimal(80));
    EXPECT_EQ(number("select zje from BXD1 where dh = ?", {dh}), Decimal(280));
    EXPECT_EQ(w->text_of_caption("总金额"), "280.00");
    EXPECT_EQ(text("select rq from BXD2 where dh = ? and km_code = '551002'", {dh}).substr(0, 10), "2024-03-15");
    EXPECT_EQ(text("select PZZT from BXD1 where dh = ?", {dh}), "未转入");
    EXPECT_EQ(number("select je from BXD2 where dh = ?", {earlier}), Decimal(300));

    // Saved again the month stands at the limit: nothing to say or cut.
    messages->clear();
    ASSERT_TRUE(w->save() == SaveOutcome::Saved);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kSavedMessage});
    EXPECT_EQ(number("select je from BXD2 where dh = ? and km_code = '551002'", {dh}), Decimal(200));

    // Over the limit before this claim: its line goes negative so the month
    // equals the limit. A claim of April starts a new month.
    c().execute("update BXD2 set je = 350 where dh = ?", {earlier});
    std::string late = saved_document("报销单", "2024-03-20", {{"551002", "50"}});
    EXPECT_EQ(number("select je from BXD2 where dh = ?", {late}), Decimal(-50));
    EXPECT_EQ(number("select sum(je) from BXD2 where km_code = '551002' and rq < '2024-04-01'"), Decimal(500));
    std::string april = saved_document("报销单", "2024-04-01", {{"551002", "450"}});
    EXPECT_EQ(number("select je from BXD2 where dh = ?", {april}), Decimal(450));
}

TEST_P(ExpenseSaveTest, TheOtherKindsSaveTheirAmountsAsEntered) {
    saved_document("报销单", "2024-03-02", {{"551002", "500"}});
    for (const char* kind : {"其它收入", "应付往来费用", "应收往来费用"}) {
        SCOPED_TRACE(kind);
        auto w = open(kind);
        std::string dh = new_document(*w);
        field(*w, "日期", "2024-03-15");
        partner(*w);
        enter_line(*w, 0, "551002", "400");
        new_line(*w);
        enter_line(*w, 1, "551001", "25.5");
        messages->clear();
        ASSERT_TRUE(w->save() == SaveOutcome::Saved);
        EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kSavedMessage});
        const kinds::DocumentKind& k = w->document_kind();
        EXPECT_EQ(number("select sum(je) from " + k.lines_table + " where dh = ?", {dh}), Decimal::from("425.5"));
        EXPECT_EQ(number("select zje from " + k.header_table + " where dh = ?", {dh}), Decimal::from("425.5"));
        EXPECT_EQ(text("select PZZT from " + k.lines_table + " where dh = ? and km_code = '551001'", {dh}), "未转入");
    }
}

TEST_P(ExpenseSaveTest, NothingIsSavedWithoutADocument) {
    auto w = open("报销单");
    messages->clear();
    EXPECT_FALSE(w->save() == SaveOutcome::Saved);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, finance::kNoExpenseDocumentToSaveMessage);
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::None);
    EXPECT_EQ(count("select count(*) from BXD1"), 0);

    // The voucher button saves first, and so stops there too.
    messages->clear();
    controls_of(*w).uc_cspz1->click();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{finance::kNoExpenseDocumentToSaveMessage});
}

TEST_P(ExpenseSaveTest, ASaveDropsTheDocumentsVoucherByItsStoredState) {
    std::string dh = saved_document("报销单", "2024-03-15", {{"551002", "200"}});
    auto w = open("报销单");
    w->load_document(dh);
    const std::string voucher = "B" + dh;
    mark_voucher_made("BXD1", "BXD2", dh, voucher, ledger::kUnreviewed);
    // The window still shows 未转入: the stored state decides.
    ASSERT_EQ(w->text_of_caption("凭证状态"), "未转入");
    ASSERT_TRUE(w->save() == SaveOutcome::Saved);
    EXPECT_FALSE(ledger::voucher_exists(c(), voucher));
    EXPECT_EQ(text("select PZZT from BXD1 where dh = ?", {dh}), "未转入");
    EXPECT_EQ(count("select count(*) from BXD2 where dh = ? and PZZT = '未转入'", {dh}), 1);

    // A stale 已转入 on screen over a stored 未转入 drops nothing of another's.
    store_voucher(voucher, ledger::kUnreviewed);
    field(*w, "凭证状态", "已转入");
    ASSERT_TRUE(w->save() == SaveOutcome::Saved);
    EXPECT_TRUE(ledger::voucher_exists(c(), voucher));
    EXPECT_EQ(w->text_of_caption("凭证状态"), "未转入");
}

TEST_P(ExpenseSaveTest, ADocumentWhoseVoucherIsBookedIsNeitherSavedNorCutNorTidied) {
    for (std::string_view state : {ledger::kPosted, ledger::kClosed}) {
        SCOPED_TRACE(std::string(state));
        c().execute("delete from jzpz1");
        c().execute("delete from jzpz2");
        std::string dh = saved_document("报销单", "2024-03-15", {{"551002", "200"}});
        auto w = open("报销单");
        w->load_document(dh);
        // A blank line left in the document when its voucher was made.
        c().execute("insert into BXD2 (km_code, je, dh) values ('', 0, ?)", {dh});
        const std::string voucher = "B" + dh;
        mark_voucher_made("BXD1", "BXD2", dh, voucher, state);
        const std::string refusal = finance::booked_expense_voucher_refusal(voucher, std::string(state));

        field(*w, "日期", "2024-03-20");
        messages->clear();
        EXPECT_FALSE(w->save() == SaveOutcome::Saved);
        EXPECT_EQ(messages->texts(), std::vector<std::string>{refusal});
        EXPECT_EQ(text("select rq from BXD1 where dh = ?", {dh}).substr(0, 10), "2024-03-15");
        EXPECT_EQ(text("select PZZT from BXD1 where dh = ?", {dh}), "已转入");

        // The line delete refuses before its question.
        messages->clear();
        w->delete_line();
        EXPECT_EQ(messages->texts(), std::vector<std::string>{refusal});
        EXPECT_EQ(count("select count(*) from BXD2 where dh = ?", {dh}), 2);

        // The voucher button saves first: refused there.
        messages->clear();
        controls_of(*w).uc_cspz1->click();
        EXPECT_EQ(messages->texts(), std::vector<std::string>{refusal});

        // The tidy keeps the blank line of a document turned into a voucher.
        finance::tidy_expense_documents(c(), w->document_kind());
        EXPECT_EQ(count("select count(*) from BXD2 where dh = ?", {dh}), 2);
        EXPECT_TRUE(ledger::voucher_exists(c(), voucher));
        EXPECT_EQ(*ledger::voucher_booked_state(c(), voucher), state);
    }
}

TEST_P(ExpenseSaveTest, TheLineDeleteAsksThenSavesTheRest) {
    auto w = open("应付往来费用");
    std::string dh = new_document(*w);
    partner(*w);
    enter_line(*w, 0, "551001", "10");
    new_line(*w);
    enter_line(*w, 1, "551002", "20");
    messages->clear();
    ASSERT_TRUE(w->save() == SaveOutcome::Saved) << ::testing::PrintToString(messages->texts());
    controls_of(*w).vsgrid1->set_current(0, 0);
    messages->clear();
    messages->answers = {Answer::No};
    w->delete_line();
    EXPECT_EQ(count("select count(*) from WLFY2 where dh = ?", {dh}), 2);
    messages->answers = {Answer::Yes};
    w->delete_line();
    EXPECT_EQ(count("select count(*) from WLFY2 where dh = ?", {dh}), 1);
    EXPECT_EQ(number("select zje from WLFY1 where dh = ?", {dh}), Decimal(20));
    EXPECT_TRUE(messages->saw(documents::kSavedMessage));
}

TEST_P(ExpenseSaveTest, TheTidyRemovesLinesWithoutAccountAndEmptyDocumentsAndRenumbers) {
    std::string kept = saved_document("其它收入", "2024-03-05", {{"571", "90"}});
    auto w = open("其它收入");
    std::string blank_only = new_document(*w);                 // one blank line only
    std::string mixed = saved_document("其它收入", "2024-03-05", {{"571", "10"}});
    c().execute("insert into qtsr2 (km_code, je, dh) values ('  ', 5, ?)", {mixed});
    c().execute("insert into qtsr2 (km_code, je, dh) values (null, 6, ?)", {mixed});  // a null code stays

    messages->clear();
    w->tidy();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{forms::kTidyDoneMessage});
    EXPECT_EQ(count("select count(*) from qtsr1 where dh = ?", {blank_only}), 0);
    EXPECT_EQ(count("select count(*) from qtsr2 where dh = ?", {mixed}), 2);
    EXPECT_EQ(count("select count(*) from qtsr1 where dh = ?", {kept}), 1);
    EXPECT_FALSE(w->document_number());  // the document shown is gone
    // The next number follows the highest one left of the day.
    EXPECT_EQ(new_document(*w), "20240305004");
}

INSTANTIATE_TEST_SUITE_P(Engines, ExpenseSaveTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
