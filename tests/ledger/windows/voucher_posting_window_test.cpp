// The posting window driven from its menu entries, on both engines: it
// opens only with its right, lists the approved vouchers, asks before it
// posts or unposts every voucher of the state, and closes after.
#include "ledger/vouchers/windows/voucher_posting_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_store.h"
#include "orvexa/program_windows.h"
#include "session/rights.h"
#include "shell/menu_table.h"
#include "support/windows/menu_entries.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using ledger::VoucherPostingWindow;

class VoucherPostingWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        orvexa::register_program_windows(*catalog);
        // A1 and A2 approved, U1 unreviewed, P1 posted by 老周, C1 closed.
        const std::pair<const char*, std::string_view> vouchers[] = {
            {"A2", ledger::kApproved}, {"U1", ledger::kUnreviewed}, {"A1", ledger::kApproved},
            {"P1", ledger::kPosted},   {"C1", ledger::kClosed}};
        for (auto& [number, state] : vouchers) {
            ledger::Voucher v;
            v.header.number = number;
            v.header.date = "2024-03-05";
            v.lines = {voucher_line("101", amount("10"), Decimal()), voucher_line("501", Decimal(), amount("10"))};
            v.header.state = std::string(state);
            if (state == ledger::kPosted || state == ledger::kClosed) v.header.poster = "老周";
            ledger::write_voucher(c(), v);
        }
    }
    // The window as the menu entry opens it, or nullptr.
    VoucherPostingWindow* open_from(const std::string& entry_name) {
        const shell::MenuEntry* entry = find_menu_entry(entry_name);
        EXPECT_TRUE(entry) << entry_name;
        if (!entry) return nullptr;
        catalog->run_function(entry->right, entry->window, entry->modal);
        return dynamic_cast<VoucherPostingWindow*>(catalog->registry().find(ledger::kVoucherPostingWindowName));
    }
    // "state poster" of the voucher, then the state of each line.
    std::string stored(const std::string& number) {
        auto v = ledger::read_voucher(c(), number);
        std::string text = v->header.state + " " + v->header.poster.value_or("NULL");
        for (auto& row : c().query("select flag from jzpz2 where j0 = ? order by ID", {number}).rows)
            text += " " + row[0].text();
        return text;
    }
    static std::vector<std::string> listed(const VoucherPostingWindow& window) {
        std::vector<std::string> numbers;
        for (int i = 0; i < window.List1->count(); ++i) numbers.push_back(window.List1->item(i)->text().toStdString());
        return numbers;
    }
    static void run_deferred_deletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

TEST_P(VoucherPostingWindowTest, BothEntriesOpenTheSameWindowListingTheApprovedVouchers) {
    for (const char* entry : {"PZDZ", "PZFDZ"}) {
        SCOPED_TRACE(entry);
        VoucherPostingWindow* window = open_from(entry);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->isWindow());
        EXPECT_FALSE(window->parentWidget());
        EXPECT_FALSE(window->isModal());
        EXPECT_EQ(window->windowTitle().toStdString(), "登帐/反登帐");
        EXPECT_EQ(window->Label1->text().toStdString(), "未登帐凭证列表");
        EXPECT_EQ(listed(*window), (std::vector<std::string>{"A1", "A2"}));
        window->Command2->click();
        run_deferred_deletes();
        EXPECT_FALSE(catalog->registry().find(ledger::kVoucherPostingWindowName));
    }
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(VoucherPostingWindowTest, OpensOnlyWithItsRight) {
    c().execute("delete from qxszmx where x1 = ?", {"凭证登帐"});
    for (const char* entry : {"PZDZ", "PZFDZ"}) {
        SCOPED_TRACE(entry);
        messages->clear();
        EXPECT_FALSE(open_from(entry));
        EXPECT_EQ(messages->texts(), std::vector<std::string>{session::kNoRightMessage});
    }
}

TEST_P(VoucherPostingWindowTest, PostAndUnpostAskThenMoveEveryVoucherOfTheState) {
    QPointer<VoucherPostingWindow> window = open_from("PZDZ");
    ASSERT_TRUE(window);

    // No: nothing changes and the window stays.
    messages->answers = {ui::Answer::No, ui::Answer::No};
    window->Command1->click();
    window->Command3->click();
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_EQ(messages->shown[0].text, "确定要登帐吗？");
    EXPECT_EQ(messages->shown[1].text, "确定要反登帐吗？");
    for (auto& shown : messages->shown) {
        EXPECT_EQ(shown.title, "软件信息");
        EXPECT_EQ(shown.icon, ui::Icon::Information);
        EXPECT_EQ(shown.buttons, ui::Buttons::YesNo);
    }
    EXPECT_EQ(stored("A1"), "审核通过 NULL 审核通过 审核通过");
    EXPECT_EQ(stored("P1"), "已登帐 老周 已登帐 已登帐");
    run_deferred_deletes();
    ASSERT_TRUE(window);

    // Yes to posting: the approved ones are posted by the operator, the
    // window closes without a further message.
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    window->Command1->click();
    run_deferred_deletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"确定要登帐吗？"});
    for (const char* number : {"A1", "A2"}) EXPECT_EQ(stored(number), "已登帐 系统管理员 已登帐 已登帐") << number;
    EXPECT_EQ(stored("U1"), "未审核 NULL 未审核 未审核");
    EXPECT_EQ(stored("P1"), "已登帐 老周 已登帐 已登帐");
    EXPECT_EQ(stored("C1"), "已结转 老周 已结转 已结转");

    // Opened again (from the unposting entry): nothing approved is left;
    // unposting takes back every posted voucher and empties its poster.
    window = open_from("PZFDZ");
    ASSERT_TRUE(window);
    EXPECT_TRUE(listed(*window).empty());
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    window->Command3->click();
    run_deferred_deletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"确定要反登帐吗？"});
    for (const char* number : {"A1", "A2", "P1"}) EXPECT_EQ(stored(number), "审核通过  审核通过 审核通过") << number;
    EXPECT_EQ(stored("U1"), "未审核 NULL 未审核 未审核");
    EXPECT_EQ(stored("C1"), "已结转 老周 已结转 已结转");
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherPostingWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
