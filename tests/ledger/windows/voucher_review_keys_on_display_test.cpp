// 记帐凭证审核 closed by a key, through the X server: the key goes no
// further than the window it closed. Alt+X (返回系统) held down until the
// window has gone, the keyboard repeating the X, opens no menu of the main
// window below (财务管理(X)), and the next key (Ctrl+F1, 付款单) does what
// it does there. Typed ahead of the "审核完毕" box of 全部审核, which closes
// the window, Enter and Alt+X go nowhere but the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/windows/voucher_review_window.h"
#include "platform/ui/window_frame.h"
#include "support/windows/program_on_display.h"

namespace morvantis::testing {
namespace {

using namespace ledger;

class VoucherReviewKeysOnDisplay : public ProgramOnDisplay {
protected:
    // The review window, modal as its menu entry opens it, in front.
    QPointer<VoucherReviewWindow> open_review(Driver& d) {
        d.gui([&] { QTimer::singleShot(0, qApp, [this] { catalog->open(kVoucherReviewWindow); }); });
        VoucherReviewWindow* found = nullptr;
        d.wait_for([&] {
            found = qobject_cast<VoucherReviewWindow*>(QApplication::activeModalWidget());
            return found && found->isActiveWindow();
        });
        EXPECT_TRUE(found) << describe_focus();
        return found;
    }
};

TEST_P(VoucherReviewKeysOnDisplay, AKeyThatClosesTheWindowGoesNoFurther) {
    const struct {
        const char* name;
        std::function<void(Driver&, QPointer<VoucherReviewWindow>&)> close;
    } ways[] = {
        {"Alt+X held until the window has gone",
         [](Driver& d, QPointer<VoucherReviewWindow>& w) {
             d.key_down("alt+x");
             EXPECT_TRUE(d.wait_for([&] { return !w || !w->isVisible(); })) << "Alt+X left the window open";
             d.key_repeat();
             d.key_up("alt+x");
         }},
        {"全部审核, Enter and Alt+X typed ahead of its box",
         [](Driver& d, QPointer<VoucherReviewWindow>& w) {
             d.click([&] { return static_cast<QWidget*>(w->Command1); });
             ASSERT_EQ(box_text(d), kApprovedAllMessage);
             d.wait_for([] { return QApplication::activeModalWidget()->isActiveWindow(); });
             d.keys_ahead({"Return", "alt+x"});
             EXPECT_TRUE(d.wait_for([&] { return !w || !w->isVisible(); })) << "全部审核 left the window open";
         }},
    };
    drive([&](Driver& d) {
        show_main_window(d);
        for (auto& way : ways) {
            SCOPED_TRACE(way.name);
            QPointer<VoucherReviewWindow> w = open_review(d);
            ASSERT_TRUE(w);
            way.close(d, w);
            if (HasFatalFailure()) return;
            d.gui([&] {
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr)
                    << way.name << ": a menu opened: " << describe_focus();
                if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
            });
            d.key("ctrl+F1");
            EXPECT_TRUE(d.wait_for([&] { return active_child() && active_child()->objectName() == "frmfkd"; }))
                << "Ctrl+F1 was lost: " << describe_focus();
            d.gui([&] {
                if (QWidget* payments = active_child()) ui::close_window(payments);
            });
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Engines, VoucherReviewKeysOnDisplay, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
