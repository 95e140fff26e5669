#include "platform/ui/tab_stop_order.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace morvantis::ui {

namespace tab_stop_order {

bool takes_tab(const QWidget& w) { return (w.focusPolicy() & Qt::TabFocus) && !w.focusProxy(); }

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

}  // namespace tab_stop_order

void order_tab_stops_by_place(QWidget& window) {
    using namespace tab_stop_order;
    const std::vector<QWidget*> chain = tab_chain(window);
    if (chain.size() < 2) return;
    auto place_of = [&window](const QWidget* w) { return w->mapTo(&window, QPoint(0, 0)); };
    // Rows from the top: a control whose top is within half the lower of
    // its and the row's first control's height of that one's top stands in
    // that row; each row from the left.
    std::vector<QWidget*> order = chain;
    std::stable_sort(order.begin(), order.end(),
                     [&](const QWidget* a, const QWidget* b) { return place_of(a).y() < place_of(b).y(); });
    for (auto row = order.begin(); row != order.end();) {
        const QWidget* first = *row;
        auto end = std::find_if(row + 1, order.end(), [&](const QWidget* w) {
            return place_of(w).y() - place_of(first).y() > std::min(first->height(), w->height()) / 2;
        });
        std::stable_sort(row, end, [&](const QWidget* a, const QWidget* b) { return place_of(a).x() < place_of(b).x(); });
        row = end;
    }
    if (order == chain) return;
    // Qt orders only controls that take the focus, and takes the order for a
    // ring: the first control comes right after the window only while the
    // window itself counts as a stop, for the moment.
    const Qt::FocusPolicy window_policy = window.focusPolicy();
    const bool lift = window_policy == Qt::NoFocus && !window.focusProxy();
    if (lift) window.setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(&window, order.front());
    for (std::size_t i = 0; i + 1 < order.size(); ++i) QWidget::setTabOrder(order[i], order[i + 1]);
    if (lift) window.setFocusPolicy(window_policy);
    for (QWidget* w : order) keep_around_before(w, window);
}

}  // namespace morvantis::ui
