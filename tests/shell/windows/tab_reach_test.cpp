// Tab reaches every button of a window, in the order the buttons stand on
// the screen (row by row from the top, each row from the left): the
// documents of every kind, the registers, the voucher review, the print
// preview's tool bar. A table of windows, walked alike. The small buttons
// beside a field or a cell that open its list take no Tab stop (Enter or F4
// in the field opens the list): they are left out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kinds/document_kinds.h"
#include "orvexa/program_windows.h"
#include "printing/pdf_preview_window.h"
#include "support/windows/keys.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using WindowMaker = std::function<QWidget*()>;

struct Named {
    std::string name;
    WindowMaker make;
};

QTableView* table_around(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* table = qobject_cast<QTableView*>(w)) return table;
        if (w->isWindow()) break;
    }
    return nullptr;
}

bool is_window_button(const QWidget& w) {
    if (qobject_cast<const QToolButton*>(&w)) return true;
    auto* push = qobject_cast<const QPushButton*>(&w);
    return push && push->focusPolicy() != Qt::NoFocus;
}

// The controls Tab stops at, from the first, once round the window (in a
// table whose cells are typed in, Ctrl+Tab leaves it).
std::vector<QWidget*> walk(QWidget& window) {
    std::vector<QWidget*> reached;
    QWidget* first = nullptr;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (window.isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() &&
            !w->focusProxy()) {
            first = w;
            break;
        }
    if (!first) return reached;
    first->setFocus(Qt::TabFocusReason);
    settle();
    for (int i = 0; i < 300; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (!focus || !window.isAncestorOf(focus)) break;
        if (std::find(reached.begin(), reached.end(), focus) == reached.end()) reached.push_back(focus);
        else if (!table_around(focus)) break;  // round once
        type_key(*focus, Qt::Key_Tab, table_around(focus) ? Qt::ControlModifier : Qt::NoModifier);
        settle();
    }
    return reached;
}

// Row by row from the top, each row from the left.
std::vector<QWidget*> in_screen_order(std::vector<QWidget*> buttons, QWidget& window) {
    auto place = [&window](const QWidget* w) { return w->mapTo(&window, QPoint(0, 0)); };
    std::stable_sort(buttons.begin(), buttons.end(), [&](const QWidget* a, const QWidget* b) {
        if (std::abs(place(a).y() - place(b).y()) > std::min(a->height(), b->height()) / 2)
            return place(a).y() < place(b).y();
        return place(a).x() < place(b).x();
    });
    return buttons;
}

std::string label_of(const QWidget* w) {
    if (auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty())
        return button->text().toStdString();
    if (!w->toolTip().isEmpty()) return w->toolTip().toStdString();
    if (w->parentWidget() && !w->parentWidget()->objectName().isEmpty())
        return w->parentWidget()->objectName().toStdString() + "/" + w->objectName().toStdString();
    return w->objectName().toStdString();
}

class TabReachTest : public WindowTest {};

TEST_P(TabReachTest, TabReachesEveryButtonOfAWindowInItsScreenOrder) {
    orvexa::register_program_windows(*catalog);
    std::vector<Named> windows;
    auto from_catalogue = [this](const std::string& right, const std::string& form) -> WindowMaker {
        return [this, right, form]() -> QWidget* {
            if (!catalog->run_function(right, form)) return nullptr;
            return catalog->registry().find(form);
        };
    };
    for (auto& kind : kinds::document_kinds()) windows.push_back({kind.kind, from_catalogue(kind.kind, kind.form)});
    windows.push_back({"收款单", from_catalogue("收款单", "frmskd")});
    windows.push_back({"付款单", from_catalogue("付款单", "frmfkd")});
    windows.push_back({"凭证审核", from_catalogue("凭证审核", "Frmjzpzsh")});
    QTemporaryDir workbook_folder;
    windows.push_back({"打印预览", [&] {
                           return new printing::PdfPreviewWindow(std::make_unique<QTemporaryDir>(), QString(),
                                                                 workbook_folder.filePath("report.xlsx"), "打印预览窗口",
                                                                 "报表");
                       }});

    for (const Named& named : windows) {
        SCOPED_TRACE(named.name);
        QWidget* made = named.make();
        ASSERT_NE(made, nullptr);
        QWidget& window = *made->window();
        show_active(window);
        std::vector<QWidget*> buttons;
        for (QWidget* w : window.findChildren<QWidget*>())
            if (is_window_button(*w) && w->isVisible() && w->isEnabled()) buttons.push_back(w);
        ASSERT_FALSE(buttons.empty());
        std::vector<QWidget*> reached_buttons;
        for (QWidget* w : walk(window))
            if (is_window_button(*w)) reached_buttons.push_back(w);
        std::vector<std::string> expected, reached;
        for (QWidget* w : in_screen_order(buttons, window)) expected.push_back(label_of(w));
        for (QWidget* w : reached_buttons) reached.push_back(label_of(w));
        EXPECT_EQ(reached, expected);
        const bool deletes_itself = window.testAttribute(Qt::WA_DeleteOnClose);
        window.close();
        if (!deletes_itself) delete &window;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TabReachTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
