// The voucher picker: the list per opener over vouchers in all five states,
// the trimmed number handed back by a double-click or Enter, the message on
// an empty list and the exit without a pick, on both engines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "common/text.h"
#include "ledger/vouchers/voucher_store.h"
#include "ledger/vouchers/windows/voucher_picker.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "support/windows/keys.h"
#include "support/windows/window_test.h"

using namespace morvantis;
using namespace morvantis::ledger;
using morvantis::testing::press_key;

namespace {

class VoucherPickerTest : public morvantis::testing::WindowTest {
protected:
    void add_voucher(const std::string& number, const std::string& state) {
        c().execute("insert into jzpz1 (j1, j2, LB, flag) values (?, ?, ?, ?)",
                    {number, "2024-03-05", "转帐凭证", state});
    }
    // Vouchers in every state, stored out of order; J006 with trailing blanks.
    void add_vouchers_in_every_state() {
        add_voucher("J005", "未审核");
        add_voucher("J001", "已登帐");
        add_voucher("J003", "审核通过");
        add_voucher("J006  ", "未审核");
        add_voucher("J002", "审核未通过");
        add_voucher("J004", "已结转");
    }
    static std::vector<std::string> listed(const VoucherPickerWindow& picker) {
        std::vector<std::string> rows;
        for (int r = 0; r < picker.vsgrid1->row_count(); ++r)
            rows.push_back(trim(picker.vsgrid1->text(r, 0).toStdString()) + " " +
                           picker.vsgrid1->text(r, 3).toStdString());
        return rows;
    }
};

TEST_P(VoucherPickerTest, EachOpenerListsTheStatesItMayWorkOnAscendingByNumber) {
    add_vouchers_in_every_state();
    VoucherPickerWindow entry(c(), VoucherPickerCaller::Entry);
    entry.load();
    EXPECT_EQ(entry.windowTitle().toStdString(), "浏览记帐凭证");
    ASSERT_EQ(entry.vsgrid1->column_count(), 4);
    std::vector<std::string> captions;
    for (int col = 0; col < 4; ++col) captions.push_back(entry.vsgrid1->caption(col).toStdString());
    EXPECT_EQ(captions, (std::vector<std::string>{"单号", "日期", "凭证类别", "入帐状态"}));
    EXPECT_EQ(listed(entry), (std::vector<std::string>{"J002 审核未通过", "J005 未审核", "J006 未审核"}));

    VoucherPickerWindow review(c(), VoucherPickerCaller::Review);
    review.load();
    EXPECT_EQ(listed(review),
              (std::vector<std::string>{"J002 审核未通过", "J003 审核通过", "J005 未审核", "J006 未审核"}));
    EXPECT_FALSE(review.picked());
}

// A voucher whose rows were deleted or changed since it was made is listed
// with the note in its state, read with the list; the others as stored.
TEST_P(VoucherPickerTest, AVoucherOutOfDateIsListedWithItsNote) {
    add_vouchers_in_every_state();
    mark_voucher_out_of_date(c(), "J005");
    mark_voucher_out_of_date(c(), "J003");
    VoucherPickerWindow entry(c(), VoucherPickerCaller::Entry);
    entry.load();
    EXPECT_EQ(listed(entry), (std::vector<std::string>{"J002 审核未通过", "J005 未审核(单据已删除或修改)",
                                                      "J006 未审核"}));
    VoucherPickerWindow review(c(), VoucherPickerCaller::Review);
    review.load();
    EXPECT_EQ(listed(review), (std::vector<std::string>{"J002 审核未通过", "J003 审核通过(单据已删除或修改)",
                                                       "J005 未审核(单据已删除或修改)", "J006 未审核"}));
    ASSERT_TRUE(review.pick_row(2));
    EXPECT_EQ(review.picked(), std::optional<std::string>("J005"));
}

TEST_P(VoucherPickerTest, ADoubleClickOrEnterHandsBackTheTrimmedNumberAndCloses) {
    add_vouchers_in_every_state();
    VoucherPickerWindow picker(c(), VoucherPickerCaller::Entry);
    picker.load();
    ASSERT_TRUE(picker.pick_row(2));
    EXPECT_EQ(picker.picked(), std::optional<std::string>("J006"));
    EXPECT_EQ(picker.result(), QDialog::Accepted);

    // Enter on the current row picks it, as the double-click does.
    VoucherPickerWindow by_key(c(), VoucherPickerCaller::Review);
    by_key.load();
    by_key.vsgrid1->set_current(1, 0);
    press_key(*by_key.vsgrid1->view(), Qt::Key_Return);
    EXPECT_EQ(by_key.picked(), std::optional<std::string>("J003"));
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(VoucherPickerTest, AnEmptyListSaysSoAndStaysOpenTheExitPicksNothing) {
    add_voucher("J001", "已登帐");
    VoucherPickerWindow picker(c(), VoucherPickerCaller::Review);
    picker.load();
    picker.show();
    ASSERT_EQ(picker.vsgrid1->row_count(), 0);
    EXPECT_FALSE(picker.pick_current());
    press_key(*picker.vsgrid1->view(), Qt::Key_Return);
    ASSERT_EQ(messages->texts(), (std::vector<std::string>{"是否有当前记录!", "是否有当前记录!"}));
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_FALSE(picker.picked());

    picker.uc_exit1->Command1->click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_FALSE(picker.picked());
}

// The call as the voucher windows make it: the modal list is answered from
// a timer, as the operator would, once it is shown.
TEST_P(VoucherPickerTest, PickVoucherReturnsThePickOrNothingAfterTheExit) {
    add_vouchers_in_every_state();
    auto answer_with = [](std::function<void(VoucherPickerWindow&)> act) {
        QTimer::singleShot(0, [act] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* picker = qobject_cast<VoucherPickerWindow*>(window); picker && picker->isVisible()) {
                    act(*picker);
                    return;
                }
            ADD_FAILURE() << "no picker shown";
        });
    };
    answer_with([](VoucherPickerWindow& picker) { picker.pick_row(0); });
    EXPECT_EQ(pick_voucher(nullptr, c(), VoucherPickerCaller::Entry), std::optional<std::string>("J002"));

    answer_with([](VoucherPickerWindow& picker) { picker.uc_exit1->Command1->click(); });
    EXPECT_EQ(pick_voucher(nullptr, c(), VoucherPickerCaller::Entry), std::nullopt);
    EXPECT_TRUE(messages->shown.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherPickerTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
