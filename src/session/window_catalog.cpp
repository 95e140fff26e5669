#include "session/window_catalog.h"

#include <QApplication>
#include <utility>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>

#include "common/text.h"
#include "platform/ui/child_window_area.h"
#include "platform/ui/focus_return.h"
#include "platform/ui/messages.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"
#include "session/rights.h"

namespace morvantis::session {

WindowCatalog::WindowCatalog(LoginContext& context) : context_(context) {}

void WindowCatalog::add(const std::string& name, WindowFactory factory, WindowKind kind) {
    kinds_[name] = kind;
    registry_.register_factory(name, [this, factory = std::move(factory)]() { return factory(*this); });
}

bool WindowCatalog::has(const std::string& name) const { return registry_.has_factory(name); }

WindowKind WindowCatalog::kind_of(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? WindowKind::Child : it->second;
}

namespace window_catalog_detail {

// How far a floating window opened over another at the same spot moves
// down and to the right, so that both title bars show.
constexpr int kStackStep = 32;

void centre_on_screen(QWidget& window) {
    window.adjustSize();
    if (QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

// A floating window opened over another one stands a step below and to the
// right of it, so that neither hides the other: the floating windows of the
// program cascade. The main window is the ground they stand on.
void step_off_others(QWidget& window, const QWidget* ground) {
    for (int tries = 0; tries < 20; ++tries) {
        const QWidget* covered = nullptr;
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other == &window || other == ground || !other->isVisible() || other->isMinimized()) continue;
            if (!other->frameGeometry().intersects(window.frameGeometry())) continue;
            if (other->pos().x() >= window.pos().x() || other->pos().y() >= window.pos().y() ||
                window.pos().x() - other->pos().x() < kStackStep || window.pos().y() - other->pos().y() < kStackStep)
                covered = other;
        }
        if (!covered) return;
        window.move(covered->pos() + QPoint(kStackStep, kStackStep));
    }
}

// Where the frame found no free place for a window, it stands inside the
// frame all the same, as far up and left as it must.
void keep_inside(QWidget& window, const QRect& room) {
    QRect place = window.geometry();
    place.setSize(place.size().boundedTo(room.size()));
    if (place.right() > room.right()) place.moveRight(room.right());
    if (place.bottom() > room.bottom()) place.moveBottom(room.bottom());
    if (place.left() < room.left()) place.moveLeft(room.left());
    if (place.top() < room.top()) place.moveTop(room.top());
    window.setGeometry(place);
}

// The size a child window was designed for: the size it gave itself, else
// the size its layout asks for.
QSize design_size(const QWidget& window) {
    if (window.testAttribute(Qt::WA_Resized) || !window.sizeHint().isValid()) return window.size();
    return window.sizeHint().expandedTo(window.minimumSizeHint());
}

// The frame of a child window of the main window. A window without a
// layout has no size hint of its own, and the frame would ask for no more
// than its title bar: cascading, and restoring a maximised window, would
// leave a bare title bar. This frame asks for the window's design size.
class ChildFrame final : public ui::ChildWindowFrame {
public:
    explicit ChildFrame(QWidget& window) : design_(design_size(window)) {
        setWidget(&window);
        setAttribute(Qt::WA_DeleteOnClose);
    }
    QSize sizeHint() const override {
        // The frame's border and title bar around the design size.
        const QMargins border = contentsMargins();
        return design_ + QSize(border.left() + border.right(), border.top() + border.bottom());
    }

private:
    QSize design_;
};

}  // namespace window_catalog_detail

void WindowCatalog::present(QWidget* window, QWidget* opener, bool modal, bool maximized, WindowKind kind) {
    if (modal || kind == WindowKind::Modal) {
        if (!opener) opener = ui::opening_window();
        if (opener && !window->parentWidget()) window->setParent(opener->window(), window->windowFlags() | Qt::Window);
        if (auto* dialog = qobject_cast<QDialog*>(window)) {
            dialog->exec();
        } else {
            window->setWindowModality(Qt::ApplicationModal);
            window->show();
        }
        return;
    }
    if (kind == WindowKind::TopLevel || !mdi_area_) {
        if (window->isWindow()) {
            window_catalog_detail::centre_on_screen(*window);
            window_catalog_detail::step_off_others(*window, mdi_area_ ? mdi_area_->window() : nullptr);
        }
        window->show();
        // The keys typed next go to the window just opened, not to the
        // document behind it.
        if (window->isWindow()) ui::bring_to_front(window);
        return;
    }
    // The area's current window, active or not (the main window may not be
    // the active window while another program's is).
    QMdiSubWindow* active = mdi_area_->currentSubWindow();
    const bool maximize =
        maximized || kind == WindowKind::MaximizedChild || (active && active->isMaximized());
    auto* sub = new window_catalog_detail::ChildFrame(*window);
    mdi_area_->addSubWindow(sub);
    sub->setWindowIcon(window->windowIcon());
    // A window that closes itself takes its frame along.
    QObject::connect(window, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    // Its normal size first, so that restored or cascaded it keeps it.
    sub->resize(sub->sizeHint());
    if (maximize) {
        sub->showMaximized();
    } else {
        sub->show();
        window_catalog_detail::keep_inside(*sub, mdi_area_->viewport()->rect());
    }
    mdi_area_->setActiveSubWindow(sub);
}

QWidget* WindowCatalog::working_window() const {
    QWidget* active = QApplication::activeWindow();
    if (mdi_area_ && (!active || active == mdi_area_->window())) {
        QMdiSubWindow* current = mdi_area_->currentSubWindow();
        // With no child window, the main window itself.
        return current ? current->widget() : mdi_area_->window();
    }
    return active;
}

void WindowCatalog::remember_opener(const std::string& name, QWidget& window, QWidget* opener, bool created) {
    auto& remembered = openers_[name];
    if (created || !remembered) {
        remembered = std::make_shared<QPointer<QWidget>>();
        QObject::connect(&window, &QObject::destroyed, [opener_of_window = remembered] {
            QWidget* back = opener_of_window->data();
            if (back && back->isVisible()) ui::activate_window_later(back);
        });
    }
    // Opened again from itself: the opener stays the one it had.
    if (opener != &window) *remembered = opener;
}

void WindowCatalog::make_sure_of_kept_rows() {
    // Carried by the next round trip: the right checked, or the window's
    // own first read.
    if (context_.account_connection) context_.account_connection->make_sure_of_kept();
}

QWidget* WindowCatalog::open(const std::string& name, bool modal, bool maximized, const WindowPrepare& prepare) {
    if (!std::exchange(kept_rows_asked_, false)) make_sure_of_kept_rows();
    const WindowKind kind = kind_of(name);
    const bool shows_modal = modal || kind == WindowKind::Modal;
    QPointer<QWidget> opener = working_window();
    try {
        QWidget* existing = registry_.find(name);
        if (existing && prepare) prepare(*existing);
        QWidget* window = registry_.open(name, [&](QWidget* w) {
            if (prepare) prepare(*w);
            if (!shows_modal) remember_opener(name, *w, opener, true);
            present(w, opener, modal, maximized, kind);
        });
        if (window && existing && !shows_modal) remember_opener(name, *window, opener, false);
        return shows_modal ? nullptr : window;
    } catch (const std::exception& e) {
        // A window that fails while it loads is reported; the program goes on.
        ui::messages().info("窗口" + name + "打开失败：" + e.what());
        return nullptr;
    }
}

bool WindowCatalog::run_function(const std::string& right, const std::string& window, bool modal, bool maximized) {
    if (!has(window)) return false;
    // The rows the session keeps (the layouts the window reads) are made
    // sure of with the right's check.
    make_sure_of_kept_rows();
    try {
        if (!right.empty() && !check_right(context_, right)) return false;
    } catch (const std::exception& e) {
        ui::messages().info("权限检查失败：" + std::string(e.what()));
        return false;
    }
    kept_rows_asked_ = true;
    open(window, modal, maximized);
    return true;
}

bool WindowCatalog::run_statistics(const std::string& right, const std::string& table, bool maximized) {
    if (!has(kStatisticsWindow)) return false;
    make_sure_of_kept_rows();
    try {
        if (!check_right(context_, right)) return false;
    } catch (const std::exception& e) {
        ui::messages().info("权限检查失败：" + std::string(e.what()));
        return false;
    }
    auto tell_table = [&table](QWidget& window) {
        if (auto* statistics = dynamic_cast<StatisticsWindow*>(&window)) statistics->prepare_statistics(table);
    };
    kept_rows_asked_ = true;
    if (QWidget* window = open(kStatisticsWindow, false, maximized, tell_table))
        set_statistics_title(*window, trim(context_.company_name) + right);
    return true;
}

void set_statistics_title(QWidget& statistics_window, const std::string& title) {
    auto* label = statistics_window.findChild<QLabel*>("lbtitle");
    if (!label) return;
    label->setText(QString::fromStdString(title));
    label->adjustSize();
    if (auto* panel = statistics_window.findChild<QWidget*>("frame1"))
        label->move((panel->width() - label->width()) / 2, label->y());
}

}  // namespace morvantis::session
