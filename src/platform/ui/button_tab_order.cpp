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

}  // namespace button_tab_order

void order_buttons_by_place(QWidget& window) {
    using namespace button_tab_order;
    std::vector<QWidget*> chain = tab_chain(window);
    std::vector<std::size_t> places;
    std::vector<QWidget*> buttons;
    for (std::size_t i = 0; i < chain.size(); ++i)
        if (is_button(*chain[i]) && chain[i]->isVisibleTo(&window)) {
            places.push_back(i);
            buttons.push_back(chain[i]);
        }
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
    if (seen == buttons) return;
    for (std::size_t k = 0; k < places.size(); ++k) chain[places[k]] = seen[k];
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

}  // namespace morvantis::ui
