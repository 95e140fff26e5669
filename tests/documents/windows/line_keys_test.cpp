// The keys of a document's lines as a clerk types them in a child window of
// the main window: Ctrl+Tab from the goods code cell after its picker, and
// Tab on the last cell of the lines.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTableView>
#include <QTimer>

#include "documents/trade/windows/trade_family.h"
#include "documents/windows/business_document_window.h"
#include "documents/windows/trade_window_test_support.h"
#include "kinds/document_kinds.h"
#include "platform/ui/child_window_area.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "support/windows/document_window_controls.h"
#include "support/windows/keys.h"

namespace morvantis::testing {
namespace {

using namespace documents;

class LineKeysTest : public TradeWindowFixture {
protected:
    void SetUp() override {
        TradeWindowFixture::SetUp();
        area = new ui::ChildWindowArea(&frame);
        frame.setCentralWidget(area);
        frame.resize(1200, 850);
        other_text = new QLineEdit;
        other = area->addSubWindow(other_text);
        w = std::make_unique<BusinessDocumentWindow>(*catalog, *kinds::find_document_kind("出仓单"), trade_family());
        w->open_without_document();
        sub = area->addSubWindow(w.get());
        show_active(frame);
        other->show();
        sub->show();
        area->setActiveSubWindow(sub);
        settle();
        messages->answers.push_back(ui::Answer::No);
        w->add_document_or_line();
        w->set_field_text(w->slot_of_caption("仓库"), "一号库");
        settle();
    }
    void TearDown() override {
        if (sub) sub->setWidget(nullptr);  // the window is the test's own
        w.reset();
        TradeWindowFixture::TearDown();
    }
    ui::Grid& grid() { return *controls_of(*w).vsgrid1; }
    bool in_grid(QWidget* focus) { return focus && grid().isAncestorOf(focus); }
    // Where the keys typed now go.
    QWidget& typed_into() {
        QWidget* focus = QApplication::focusWidget();
        if (focus) return *focus;
        return QApplication::activeWindow() ? *QApplication::activeWindow() : static_cast<QWidget&>(frame);
    }

    // As in the programs: without a window manager, the window under a
    // dialog that closed is made active again.
    ui::ActivationReturn activation;
    QMainWindow frame;
    ui::ChildWindowArea* area = nullptr;
    QLineEdit* other_text = nullptr;
    QMdiSubWindow* other = nullptr;
    std::unique_ptr<BusinessDocumentWindow> w;
    QMdiSubWindow* sub = nullptr;
};

// The picker of the goods code cell, closed with Esc or with a goods picked
// by Enter: the focus is in the lines again, and Ctrl+Tab leaves the table
// for the document's next control, as from any other cell; the other child
// window stays behind and takes no typed text.
TEST_P(LineKeysTest, CtrlTabAfterTheGoodsPickerLeavesTheTableNotTheWindow) {
    for (const int closing_key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(closing_key == Qt::Key_Escape ? "Esc" : "Enter");
        grid().set_current(0, 0);
        grid().open_editor(0, 0);
        settle();
        ASSERT_TRUE(in_grid(QApplication::focusWidget()));
        ASSERT_TRUE(controls_of(*w).cmdbrowse->isVisible());
        bool picker_shown = false;
        QTimer::singleShot(0, [&] {
            QWidget* picker = QApplication::activeModalWidget();
            if (!picker) return;
            picker_shown = true;
            settle();
            QWidget* focus = QApplication::focusWidget();
            press_key(focus ? *focus : *picker, closing_key);
            if (QApplication::activeModalWidget() == picker) picker->close();
        });
        controls_of(*w).cmdbrowse->click();
        settle();
        ASSERT_TRUE(picker_shown);
        EXPECT_EQ(area->activeSubWindow(), sub);
        EXPECT_TRUE(in_grid(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");

        type_key(typed_into(), Qt::Key_Tab, Qt::ControlModifier);
        settle();
        EXPECT_EQ(area->activeSubWindow(), sub);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && w->isAncestorOf(focus) && !in_grid(focus));
        type_key(typed_into(), Qt::Key_X);
        EXPECT_EQ(other_text->text(), "");
    }
}

// Tab on the last cell of the last line leaves the table for the next
// control, as Ctrl+Tab does.
TEST_P(LineKeysTest, TabOnTheLastCellOfTheLastLineMovesOn) {
    ASSERT_EQ(grid().row_count(), 1);
    int last = grid().column_count() - 1;
    while (last > 0 && grid().view()->isColumnHidden(last)) --last;
    grid().set_current(0, last);
    grid().open_editor(0, last);
    settle();
    ASSERT_TRUE(in_grid(QApplication::focusWidget()));
    type_key(*QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && w->isAncestorOf(focus) && !in_grid(focus))
        << (focus ? focus->metaObject()->className() : "no focus") << " " << grid().current_row() << ","
        << grid().current_column();
}

INSTANTIATE_TEST_SUITE_P(Engines, LineKeysTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
