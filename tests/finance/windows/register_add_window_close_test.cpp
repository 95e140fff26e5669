// The add window of 收款单 and 付款单 closed without its save (取消, Esc,
// the close box) while it holds what the clerk typed asks as a document
// window does: 保存 stores the row with the save's own checks (a refused
// save keeps the window), 不保存 closes and stores nothing, 取消 keeps the
// window and the input. With nothing typed it closes at once. The modify
// window asks the same of a change typed (取消, the close box; Esc means
// nothing there).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>

#include "common/decimal.h"
#include "finance/registers/windows/payment_register_window.h"
#include "forms/add_modify_window.h"
#include "orvexa/program_windows.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/unsaved_changes.h"
#include "support/windows/keys.h"
#include "support/windows/menu_entries.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using ui::Answer;

// The window's title in brackets comes before the shared question text, so a comparison with this
// string also checks which window asked. The modify test builds its own string with the other
// title.
const std::string kAddCloseQuestion = std::string("【新增窗口】") + ui::kUnsavedChangesQuestion;

// One register under test: the menu entry that opens it, the table that both the add window and
// the row count use, and a partner code that has to match a row inserted by SetUp.
struct AddRegister {
    const char* entry;
    const char* table;
    const char* partner_code;
};
const AddRegister kAddRegisters[] = {{"SKD", "skd", "K01"}, {"FKD", "fkd", "G01"}};

struct AddClose {
    const char* name;
    // Runs to its end before the checks that follow it, so the scripted answers have to be in
    // place before it is called.
    std::function<void(forms::AddModifyWindow&)> close;
};
// The order matters: the modify test picks entries 0 and 2 by index to leave Esc out, so a new way
// belongs at the end.
const AddClose kAddCloses[] = {
    {"取消", [](forms::AddModifyWindow& w) { w.uc_cancel1->Command1->click(); }},
    {"Esc", [](forms::AddModifyWindow& w) { press_key(*w.Text1()[4], Qt::Key_Escape); }},
    {"the close box", [](forms::AddModifyWindow& w) { w.close(); }},
};

class RegisterAddWindowCloseTest : public WindowTest {
protected:
    // The windows are registered before any test calls open(), which finds them through the
    // catalog. The codes G01 and K01 are the ones kAddRegisters carries.
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
        c().insert_row("gysda", {{"gysbm", "G01"}, {"gysmc", "华北纸业"}});
        c().insert_row("khda", {{"lb", "批发"}, {"khbm", "K01"}, {"khmc", "东城商行"}});
    }
    // Gives null when the menu entry is not found, when the catalog does not run it, or when the
    // window registered under that name is of another type. Callers assert on the result before
    // using it.
    finance::PaymentRegisterWindow* open(const AddRegister& r) {
        const shell::MenuEntry* entry = find_menu_entry(r.entry);
        if (!entry || !catalog->run_function(entry->right, entry->window, entry->modal)) return nullptr;
        return dynamic_cast<finance::PaymentRegisterWindow*>(catalog->registry().find(entry->window));
    }
    std::int64_t rows(const AddRegister& r) {
        return *c().scalar(std::string("select count(*) from ") + r.table).integer();
    }
};

// The three answers run on one window in a fixed order: Cancel and the refused Yes have to leave
// it open for the next step, and No comes last because it closes it. Two registers times three
// ways gives six windows.
TEST_P(RegisterAddWindowCloseTest, InputTypedIsAskedAboutAtEveryClose) {
    for (const AddRegister& r : kAddRegisters) {
        auto* list = open(r);
        ASSERT_TRUE(list) << r.entry;
        for (const AddClose& way : kAddCloses) {
            SCOPED_TRACE(std::string(r.entry) + ", " + way.name);
            forms::AddModifyWindow add(context, forms::AddModifyMode::Add, *list, r.table, list);
            ASSERT_TRUE(add.load());
            add.show();
            // Only the amount is filled. Field 0, the number, stays empty, and the Yes step below
            // relies on that for its refusal.
            add.Text1()[4]->setText("1000");

            // Drops the texts of earlier steps, so the exact comparison below also proves that the
            // question came only once.
            messages->clear();
            messages->answers = {Answer::Cancel};
            way.close(add);
            EXPECT_EQ(messages->texts(), std::vector<std::string>{kAddCloseQuestion});
            EXPECT_TRUE(add.isVisible());
            EXPECT_EQ(add.Text1()[4]->text(), "1000");

            // 是 with the number left empty: the save's own refusal, the
            // window stays with the input.
            messages->clear();
            messages->answers = {Answer::Yes};
            way.close(add);
            // The question and at least one refusal. The wording of the refusal is left open, so
            // only the first text is compared.
            ASSERT_GE(messages->texts().size(), 2u);
            EXPECT_EQ(messages->texts().front(), kAddCloseQuestion);
            EXPECT_TRUE(add.isVisible());
            EXPECT_EQ(rows(r), 0);

            messages->clear();
            messages->answers = {Answer::No};
            way.close(add);
            EXPECT_EQ(messages->texts(), std::vector<std::string>{kAddCloseQuestion});
            EXPECT_FALSE(add.isVisible());
            EXPECT_EQ(rows(r), 0);
        }
    }
}

TEST_P(RegisterAddWindowCloseTest, SaveAtTheQuestionStoresTheRowAndNothingTypedClosesAtOnce) {
    const AddRegister& r = kAddRegisters[0];
    auto* list = open(r);
    ASSERT_TRUE(list);
    for (const AddClose& way : kAddCloses) {
        SCOPED_TRACE(way.name);
        forms::AddModifyWindow untouched(context, forms::AddModifyMode::Add, *list, r.table, list);
        ASSERT_TRUE(untouched.load());
        untouched.show();
        messages->clear();
        way.close(untouched);
        // The streamed text is evaluated only when the check fails, and then there is a first
        // message to show, so front() is not called on an empty list.
        EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
        EXPECT_FALSE(untouched.isVisible());
    }

    forms::AddModifyWindow add(context, forms::AddModifyMode::Add, *list, r.table, list);
    ASSERT_TRUE(add.load());
    add.show();
    // Number, partner code and amount together let the save pass; with the amount alone, the test
    // above sees it refused.
    add.Text1()[0]->setText("D001");
    add.Text1()[2]->setText(r.partner_code);
    add.Text1()[4]->setText("1000");
    messages->clear();
    messages->answers = {Answer::Yes};
    press_key(*add.Text1()[4], Qt::Key_Escape);
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{kAddCloseQuestion, "保存成功!"}));
    EXPECT_FALSE(add.isVisible());
    // Accepted tells a close that stored the row from one that merely hid the window.
    EXPECT_EQ(add.result(), QDialog::Accepted);
    EXPECT_EQ(rows(r), 1);
}

TEST_P(RegisterAddWindowCloseTest, AChangeTypedInTheModifyWindowIsAskedAboutToo) {
    const std::string question = std::string("【修改窗口】") + ui::kUnsavedChangesQuestion;
    const AddRegister& r = kAddRegisters[0];
    auto* list = open(r);
    ASSERT_TRUE(list);
    {
        // Stores the row that the rest of the test modifies, with amount 1000. save() is called
        // directly, without a close, and the block ends this window before a modify window is
        // built.
        forms::AddModifyWindow add(context, forms::AddModifyMode::Add, *list, r.table, list);
        ASSERT_TRUE(add.load());
        add.Text1()[0]->setText("D001");
        add.Text1()[2]->setText(r.partner_code);
        add.Text1()[4]->setText("1000");
        ASSERT_TRUE(add.save());
    }
    // Needs no where clause because the table holds just the one row added above.
    auto amount = [&] { return c().scalar(std::string("select je from ") + r.table).decimal(); };
    const AddClose closes[] = {kAddCloses[0], kAddCloses[2]};
    for (const AddClose& way : closes) {
        SCOPED_TRACE(way.name);
        // Makes the stored row current again on each pass, before the modify windows are built
        // over the list.
        list->vsgrid1->set_current(0, 0);
        forms::AddModifyWindow untouched(context, forms::AddModifyMode::Modify, *list, r.table, list);
        ASSERT_TRUE(untouched.load());
        untouched.show();
        messages->clear();
        way.close(untouched);
        EXPECT_TRUE(messages->shown.empty());
        EXPECT_FALSE(untouched.isVisible());

        forms::AddModifyWindow modify(context, forms::AddModifyMode::Modify, *list, r.table, list);
        ASSERT_TRUE(modify.load());
        modify.show();
        modify.Text1()[4]->setText("1200");
        messages->clear();
        messages->answers = {Answer::Cancel};
        way.close(modify);
        EXPECT_EQ(messages->texts(), std::vector<std::string>{question});
        EXPECT_TRUE(modify.isVisible());
        EXPECT_EQ(modify.Text1()[4]->text(), "1200");

        messages->clear();
        // The 1200 kept by Cancel is still in the field, and No has to discard it. The stored
        // amount stays 1000, so the next pass starts from the same value.
        messages->answers = {Answer::No};
        way.close(modify);
        EXPECT_EQ(messages->texts(), std::vector<std::string>{question});
        EXPECT_FALSE(modify.isVisible());
        EXPECT_EQ(amount(), Decimal::from("1000"));
    }

    list->vsgrid1->set_current(0, 0);
    forms::AddModifyWindow modify(context, forms::AddModifyMode::Modify, *list, r.table, list);
    ASSERT_TRUE(modify.load());
    modify.show();
    modify.Text1()[4]->setText("1200");
    // The same key in the same field closes an add window. Here the window has to stay open,
    // because the close below still needs the typed 1200.
    press_key(*modify.Text1()[4], Qt::Key_Escape);
    EXPECT_TRUE(modify.isVisible());
    messages->clear();
    messages->answers = {Answer::Yes};
    modify.close();
    ASSERT_FALSE(messages->texts().empty());
    EXPECT_EQ(messages->texts().front(), question);
    EXPECT_FALSE(modify.isVisible());
    EXPECT_EQ(modify.result(), QDialog::Accepted);
    // The stored amount goes from 1000 to 1200 only through this Yes; the earlier passes left it
    // alone.
    EXPECT_EQ(amount(), Decimal::from("1200"));
}

INSTANTIATE_TEST_SUITE_P(Engines, RegisterAddWindowCloseTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
