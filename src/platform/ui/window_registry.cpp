/*
 * Creates named windows through their factories and hands back the live one while it exists. open_
 * holds QPointers, which Qt clears when a window is destroyed, so a null entry means closed and no
 * close signal is needed. The lookups skip such entries, and close_all() erases those it meets.
 */
#include "platform/ui/window_registry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/focus_return.h"

namespace morvantis::ui {

void WindowRegistry::register_factory(const std::string& name, Factory factory) {
    factories_[name] = std::move(factory);
}

bool WindowRegistry::has_factory(const std::string& name) const { return factories_.count(name) > 0; }

QWidget* WindowRegistry::find(const std::string& name) const {
    auto it = open_.find(name);
    if (it == open_.end() || it->second.isNull()) return nullptr;
    return it->second.data();
}

QWidget* WindowRegistry::open(const std::string& name, const Presenter& present) {
    if (QWidget* existing = find(name)) {
        QWidget* frame = existing;
        // In an MDI area the frame to restore and raise is the QMdiSubWindow around the widget;
        // the focus still goes to the widget itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(existing->parentWidget())) frame = sub;
        // Brought to the front as it is: a maximised window stays maximised.
        if (frame->isMinimized()) frame->showNormal();
        else frame->show();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        frame->raise();
        bring_to_front(frame);
        existing->setFocus();
        return existing;
    }
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    QWidget* window = it->second();
    if (!window) return nullptr;
    // Closing has to delete the window: that clears its QPointer, so the next open() runs the
    // factory again.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Entered before presenting, so an open() of the same name while `present` runs finds this
    // window.
    open_[name] = window;
    if (present) present(window);
    else window->show();
    return window;
}

bool WindowRegistry::close_all(const std::function<bool(const std::string&)>& keep) {
    bool all_closed = true;
    for (auto it = open_.begin(); it != open_.end();) {
        if (it->second.isNull()) {
            it = open_.erase(it);
            continue;
        }
        if (keep && keep(it->first)) {
            ++it;
            continue;
        }
        QWidget* frame = it->second.data();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget())) frame = sub;
        // A window can refuse to close; its entry then stays and the loop goes on. With three
        // windows and one refusing, two are closed and the result is false.
        if (frame->close()) {
            it = open_.erase(it);
        } else {
            all_closed = false;
            ++it;
        }
    }
    return all_closed;
}

std::vector<std::string> WindowRegistry::open_names() const {
    std::vector<std::string> names;
    for (auto& [name, window] : open_)
        if (!window.isNull()) names.push_back(name);
    return names;
}

int WindowRegistry::open_count() const {
    int n = 0;
    for (auto& [name, window] : open_)
        if (!window.isNull()) ++n;
    return n;
}

}  // namespace morvantis::ui
