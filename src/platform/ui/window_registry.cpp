#include "platform/ui/window_registry.h"

#include <QMdiSubWindow>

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
        if (auto* sub = qobject_cast<QMdiSubWindow*>(existing->parentWidget())) frame = sub;
        frame->showNormal();
        frame->raise();
        frame->activateWindow();
        existing->setFocus();
        return existing;
    }
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    QWidget* window = it->second();
    if (!window) return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    open_[name] = window;
    if (present) present(window);
    else window->show();
    return window;
}

void WindowRegistry::close_all() {
    for (auto& [name, window] : open_) {
        if (window.isNull()) continue;
        QWidget* frame = window.data();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget())) frame = sub;
        frame->close();
    }
    open_.clear();
}

int WindowRegistry::open_count() const {
    int n = 0;
    for (auto& [name, window] : open_)
        if (!window.isNull()) ++n;
    return n;
}

}  // namespace morvantis::ui
