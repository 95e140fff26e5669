// 记帐凭证录入 closed while it holds a voucher not saved (返回系统, the close
// box, the round of closes of a login moving elsewhere) asks as a document
// window does: 保存 saves with the save's own checks (a refused save keeps
// the window), 不保存 closes and stores nothing, 取消 keeps the window and
// what was typed. With nothing typed, or the voucher as it was read or
// saved, it closes at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>

#include "ledger/vouchers/voucher_save.h"
#include "ledger/vouchers/voucher_store.h"
#include "ledger/vouchers/windows/voucher_entry_window.h"
#include "ledger/vouchers/windows/voucher_lines_table.h"
#include "orvexa/program_windows.h"
#include "platform/ui/unsaved_changes.h"
#include "session/account_windows.h"
#include "support/windows/keys.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace ledger;
using ui::Answer;

const std::string kEntryCloseQuestion = std::string("【记帐凭证录入】") + ui::kUnsavedChangesQuestion;

class VoucherEntryCloseTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
    }
    void TearDown() override {
        messages->answers.assign(10, Answer::No);
        catalog->registry().close_all();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WindowTest::TearDown();
    }
    QPointer<VoucherEntryWindow> open_entry() {
        catalog->open(kVoucherEntryWindow);
        return dynamic_cast<VoucherEntryWindow*>(catalog->registry().find(kVoucherEntryWindow));
    }
    // A line added and its cells typed in the Enter order of the layout 金额:
    // account, summary, debit, credit.
    static void type_line(VoucherEntryWindow& w, const std::vector<std::string>& texts) {
        w.cmdaddson->click();
        QLineEdit* box = w.lines_table()->txtmove;
        for (auto& text : texts) {
            box->setText(QString::fromStdString(text));
            press_key(*box, Qt::Key_Return);
        }
    }
    static void deleted() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    std::int64_t vouchers() { return *c().scalar("select count(*) from jzpz1").integer(); }
};

struct EntryClose {
    const char* name;
    std::function<void(VoucherEntryWindow&)> close;
};
const EntryClose kEntryCloses[] = {{"返回系统", [](VoucherEntryWindow& w) { w.Command7->click(); }},
                         {"the close box", [](VoucherEntryWindow& w) { w.close(); }}};

TEST_P(VoucherEntryCloseTest, ALineTypedIsAskedAboutAtEveryClose) {
    for (const EntryClose& way : kEntryCloses) {
        SCOPED_TRACE(way.name);
        auto w = open_entry();
        ASSERT_TRUE(w);
        w->Cmdadd->click();
        type_line(*w, {"101", "abc", "100", "0"});

        messages->clear();
        messages->answers = {Answer::Cancel};
        way.close(*w);
        deleted();
        EXPECT_EQ(messages->texts(), std::vector<std::string>{kEntryCloseQuestion});
        ASSERT_TRUE(w) << "取消 closed the window";
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(w->line_editor().lines().size(), 1u);
        EXPECT_EQ(w->line_editor().lines()[0][kSummaryColumn], "abc");

        // 是 with a voucher the save refuses (no number): the save says
        // why and the window stays.
        messages->clear();
        messages->answers = {Answer::Yes};
        way.close(*w);
        deleted();
        EXPECT_EQ(messages->texts(), (std::vector<std::string>{kEntryCloseQuestion, "请输入凭证编号!"}));
        ASSERT_TRUE(w);
        EXPECT_EQ(vouchers(), 0);

        messages->clear();
        messages->answers = {Answer::No};
        way.close(*w);
        deleted();
        EXPECT_EQ(messages->texts(), std::vector<std::string>{kEntryCloseQuestion});
        EXPECT_FALSE(w);
        EXPECT_EQ(vouchers(), 0);
    }
}

TEST_P(VoucherEntryCloseTest, SaveAtTheQuestionStoresTheVoucherAndCloses) {
    auto w = open_entry();
    ASSERT_TRUE(w);
    w->Cmdadd->click();
    w->txtpzbh->setText("记001");
    w->txtrq->setText("2024-03-05");
    type_line(*w, {"101", "收款", "100", "0"});
    type_line(*w, {"102", "收款", "0", "100"});
    messages->answers = {Answer::Yes};
    w->Command7->click();
    deleted();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{kEntryCloseQuestion, kVoucherSavedMessage}));
    EXPECT_FALSE(w);
    EXPECT_TRUE(voucher_exists(c(), "记001"));
}

// Nothing typed, a blank line added, a stored voucher read and left as it
// was, a voucher just saved: it closes at once.
TEST_P(VoucherEntryCloseTest, NothingTypedClosesWithoutAQuestion) {
    const std::vector<std::pair<const char*, std::function<void(VoucherEntryWindow&)>>> states{
        {"as opened", [](VoucherEntryWindow&) {}},
        {"添加凭证", [](VoucherEntryWindow& w) { w.Cmdadd->click(); }},
        {"a blank line added", [](VoucherEntryWindow& w) { w.cmdaddson->click(); }},
        {"a stored voucher read", [](VoucherEntryWindow& w) { w.show_located("记001"); }},
        {"just saved",
         [](VoucherEntryWindow& w) {
             w.txtpzbh->setText("记002");
             w.txtrq->setText("2024-03-05");
             type_line(w, {"101", "", "5", "0"});
             type_line(w, {"102", "", "0", "5"});
             ASSERT_TRUE(w.save());
         }},
    };
    {
        auto w = open_entry();
        w->txtpzbh->setText("记001");
        w->txtrq->setText("2024-03-05");
        type_line(*w, {"101", "", "1", "0"});
        type_line(*w, {"102", "", "0", "1"});
        ASSERT_TRUE(w->save());
        messages->clear();
        w->Command7->click();
        deleted();
    }
    for (const auto& [name, state] : states) {
        SCOPED_TRACE(name);
        auto w = open_entry();
        ASSERT_TRUE(w);
        state(*w);
        messages->clear();
        w->Command7->click();
        deleted();
        EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
        EXPECT_FALSE(w);
    }
}

// A stored voucher changed and let go keeps what it stored.
TEST_P(VoucherEntryCloseTest, AChangedStoredVoucherLetGoKeepsItsLines) {
    auto w = open_entry();
    w->txtpzbh->setText("记001");
    w->txtrq->setText("2024-03-05");
    type_line(*w, {"101", "", "1", "0"});
    type_line(*w, {"102", "", "0", "1"});
    ASSERT_TRUE(w->save());
    type_line(*w, {"101", "", "7", "0"});
    messages->clear();
    messages->answers = {Answer::No};
    w->close();
    deleted();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kEntryCloseQuestion});
    EXPECT_FALSE(w);
    EXPECT_EQ(read_voucher_lines(c(), "记001").size(), 2u);
}

// The round of closes of a login into another data set or as another user.
TEST_P(VoucherEntryCloseTest, TheRoundOfClosesAsksIt) {
    const session::AccountWindowsClosing closing{"软件信息", "将以另一用户登录，已打开的功能窗口将全部关闭。",
                                                 "有窗口未能关闭，请先关闭所有功能窗口再重新登录。", ""};
    auto w = open_entry();
    ASSERT_TRUE(w);
    w->Cmdadd->click();
    type_line(*w, {"101", "abc", "100", "0"});
    messages->answers = {Answer::Ok, Answer::Cancel};
    EXPECT_FALSE(session::close_account_windows(catalog->registry(), closing));
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{closing.notice, kEntryCloseQuestion, closing.refused}));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->line_editor().lines().size(), 1u);

    messages->clear();
    messages->answers = {Answer::Ok, Answer::No};
    EXPECT_TRUE(session::close_account_windows(catalog->registry(), closing));
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{closing.notice, kEntryCloseQuestion}));
    EXPECT_FALSE(w);
    EXPECT_EQ(vouchers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherEntryCloseTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
