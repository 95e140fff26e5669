#include "platform/ui/button_tab_order.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace morvantis::ui {

namespace button_tab_order {

bool takes_tab(const QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) && !w.focusProxy(); }

bool is_button(const QWidget& w) { return qobject_cast<const QPushButton*>(&w) || qobject_cast<const QToolButton*>(&w); }

// The controls of `window` that Tab stops at, in the order Tab takes them.
std::vector<QWidget*> tab_chain(QWidget& window) {
    std::vector<QWidget*> chain;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (window.isAncestorOf(w) && takes_tab(*w)) chain.push_back(w);
    return chain;
}

// A control around `w` that gives it its focus (a picture button around
// its push button) stands right before it again: Qt puts such a control
// there when it is given its focus proxy.
void keep_around_before(QWidget* w, const QWidget& window) {
    for (QWidget* around = w->parentWidget(); around && around != &window && around->focusProxy() == w;
         around = around->parentWidget()) {
        around->setFocusProxy(w);
        w = around;
    }
}

}  // namespace button_tab_order

void order_buttons_by_place(QWidget& window) {
    using namespace button_tab_order;
    const std::vector<QWidget*> chain = tab_chain(window);
    std::vector<QWidget*> buttons;
    for (QWidget* w : chain)
        if (is_button(*w) && w->isVisibleTo(&window)) buttons.push_back(w);
    if (buttons.size() < 2) return;
    auto place_of = [&window](const QWidget* w) { return w->mapTo(&window, QPoint(0, 0)); };
    // Rows from the top: a button whose top is within half a button's height
    // of the row's first stands in that row.
    std::vector<QWidget*> seen = buttons;
    std::stable_sort(seen.begin(), seen.end(),
                     [&](const QWidget* a, const QWidget* b) { return place_of(a).y() < place_of(b).y(); });
    for (auto row = seen.begin(); row != seen.end();) {
        const int top = place_of(*row).y(), tolerance = (*row)->height() / 2;
        auto end = std::find_if(row, seen.end(), [&](const QWidget* w) { return place_of(w).y() - top > tolerance; });
        std::stable_sort(row, end, [&](const QWidget* a, const QWidget* b) { return place_of(a).x() < place_of(b).x(); });
        row = end;
    }
    // The buttons take their stops together, where the first of them stood.
    const auto first = std::find(chain.begin(), chain.end(), buttons.front());
    std::vector<QWidget*> order(chain.begin(), first);
    order.insert(order.end(), seen.begin(), seen.end());
    for (auto it = first; it != chain.end(); ++it)
        if (std::find(buttons.begin(), buttons.end(), *it) == buttons.end()) order.push_back(*it);
    if (order != chain) {
        // Only the buttons move: each after the stop before it.
        const std::size_t block = static_cast<std::size_t>(first - chain.begin());
        // At the start of the order, the last other stop stands before them
        // round the ring.
        QWidget* before = block > 0 ? chain[block - 1] : nullptr;
        if (!before && seen.front() != chain.front())
            for (auto it = chain.rbegin(); it != chain.rend() && !before; ++it)
                if (std::find(buttons.begin(), buttons.end(), *it) == buttons.end()) before = *it;
        for (QWidget* button : seen) {
            if (before) QWidget::setTabOrder(before, button);
            before = button;
        }
    }
    for (QWidget* button : buttons) keep_around_before(button, window);
}

}  // namespace morvantis::ui
