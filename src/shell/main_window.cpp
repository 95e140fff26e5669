/*
 * Builds the client's frame from the menu and toolbar tables and turns each triggered action into
 * a call on the window catalogue, the child-window area or the frame itself. The constructor only
 * builds; load() then places the frame and opens the navigation window, and the first show
 * corrects the size for the window border. A one-second timer copies the state of the login
 * context into the status bar, so nothing has to notify the frame of a change. Closing runs the
 * other way: the child windows are settled and closed first, and only then is the placement
 * written. The context, the catalogue and any settings passed in are held by reference or pointer
 * and must outlive the window.
 */
#include "platform/ui/window_action.h"
#include "shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>

#include "platform/ui/child_window_area.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "platform/ui/unsaved_changes.h"
#include "session/login_context.h"
#include "shell/menu_table.h"
#include "session/window_catalog.h"

namespace morvantis::shell {

QIcon glyph_icon(const QString& glyph, const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(115));
    p.setBrush(g);
    p.setPen(QPen(colour.darker(160), 1));
    // The 1.5 pixel inset keeps the one-pixel outline inside the pixmap. Radius and font scale
    // with the size: at 32 the radius is 5.76 and the font 17 pixels (17.92, cut).
    p.drawRoundedRect(QRectF(1.5, 1.5, size - 3, size - 3), size * 0.18, size * 0.18);
    QFont f;
    f.setBold(true);
    f.setPixelSize(static_cast<int>(size * 0.56));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

void start_calculator() {
    for (const char* program : {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString path = QStandardPaths::findExecutable(program);
        // A program that is found but does not start counts as missing: the loop goes on to the
        // next name, and the message comes only after the last one.
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    ui::messages().info("没有找到计算器程序，请先安装计算器。");
}

MainWindow::MainWindow(session::LoginContext& context, session::WindowCatalog& catalog, QSettings* settings)
    : context_(context), catalog_(catalog), settings_(settings) {
    // Only settings made here are owned by the window; settings passed in stay the caller's, and
    // own_settings_ remains empty.
    if (!settings_) {
        own_settings_ = std::make_unique<QSettings>();
        settings_ = own_settings_.get();
    }
    setObjectName("frmMain");
    setWindowTitle(kMainTitle);
    setWindowIcon(glyph_icon("M", QColor(31, 78, 140), 32));

    mdi_area_ = new ui::ChildWindowArea(this);
    mdi_area_->setObjectName("mdiArea");
    mdi_area_->setBackground(QColor(128, 128, 128));
    setCentralWidget(mdi_area_);
    catalog_.set_mdi_area(mdi_area_);

    // The catalogue must know its windows before this loop runs, because build_menu() asks it once
    // per entry whether to enable it and nothing here asks again.
    for (const MenuDef& def : main_menus()) {
        QMenu* menu = menuBar()->addMenu(QString::fromStdString(def.caption));
        menu->setObjectName(QString::fromStdString(def.name));
        build_menu(menu, def.entries);
        if (def.name == "mnuWindow") {
            window_menu_ = menu;
            // The list of open windows is rebuilt each time the menu is about to open, so windows
            // need not report when they open, close or change title.
            connect(menu, &QMenu::aboutToShow, this, &MainWindow::refresh_window_list);
        }
    }
    // The toolbar may come after the menus: the toggle entries reach for tool_bar_ only when they
    // are triggered.
    build_tool_bar();
    build_status_bar();
}

MainWindow::~MainWindow() {
    // The area is a child widget and is deleted after this body, so the catalogue must not keep
    // pointing at it. The comparison leaves an area alone that another window has registered
    // since.
    if (catalog_.mdi_area() == mdi_area_) catalog_.set_mdi_area(nullptr);
}

// Works through one level of the table and calls itself for submenus. The actions of all levels
// share one map, so entry names must be unique across the menus; a repeated name would hide the
// earlier action from action().
void MainWindow::build_menu(QMenu* menu, const std::vector<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == EntryKind::Separator) {
            QAction* separator = menu->addSeparator();
            separator->setObjectName(QString::fromStdString(entry.name));
            actions_[entry.name] = separator;
            continue;
        }
        if (entry.kind == EntryKind::Submenu) {
            QMenu* sub = menu->addMenu(QString::fromStdString(entry.caption));
            sub->setObjectName(QString::fromStdString(entry.name));
            actions_[entry.name] = sub->menuAction();
            build_menu(sub, entry.children);
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(entry.caption));
        action->setObjectName(QString::fromStdString(entry.name));
        if (!entry.shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut)));
        if (entry.kind == EntryKind::ToggleToolbar || entry.kind == EntryKind::ToggleStatusBar) {
            // Both bars start visible, so the entry starts checked. Triggering it flips the check
            // first and passes the new state on, which run_entry() uses directly as the
            // visibility.
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Statistics entries carry a window name too, so the same test covers them. A disabled
        // action does not answer to its shortcut either.
        if (entry.kind == EntryKind::Window || entry.kind == EntryKind::Statistics)
            action->setEnabled(catalog_.has(entry.window));
        // The lambda keeps a reference to the entry, not a copy. That holds because main_menus()
        // returns a static table that is never rebuilt; entries from a temporary table would
        // dangle here.
        connect(action, &QAction::triggered, this,
                ui::window_action([this, &entry](bool checked) { run_entry(entry, checked); }));
        actions_[entry.name] = action;
    }
}

void MainWindow::run_entry(const MenuEntry& entry, bool checked) {
    switch (entry.kind) {
    // Windows and statistics go through the catalogue together with their right name; the layout
    // and toggle entries below act on the frame directly and ask for no right.
    case EntryKind::Window: catalog_.run_function(entry.right, entry.window, entry.modal); break;
    case EntryKind::Statistics: catalog_.run_statistics(entry.right, entry.table); break;
    case EntryKind::ToggleToolbar: tool_bar_->setVisible(checked); break;
    case EntryKind::ToggleStatusBar: statusBar()->setVisible(checked); break;
    case EntryKind::Cascade: mdi_area_->cascadeSubWindows(); break;
    case EntryKind::TileHorizontal: tile_child_windows(true); break;
    case EntryKind::TileVertical: tile_child_windows(false); break;
    case EntryKind::ArrangeIcons: arrange_icons(); break;
    // Neither kind is connected to run_entry(): build_menu() moves on to the next entry before it
    // reaches the connect.
    case EntryKind::Separator:
    case EntryKind::Submenu: break;
    }
}

void MainWindow::build_tool_bar() {
    tool_bar_ = addToolBar("tbToolBar");
    tool_bar_->setObjectName("tbToolBar");
    tool_bar_->setIconSize(QSize(32, 32));
    tool_bar_->setMovable(false);
    tool_bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const std::map<std::string, std::pair<QString, QColor>> faces = {
        {"帐套管理", {"帐", QColor(46, 110, 180)}}, {"常用摘要", {"摘", QColor(60, 140, 80)}},
        {"计算器", {"算", QColor(200, 120, 30)}},   {"导航图", {"导", QColor(120, 70, 160)}},
        {"退出系统", {"退", QColor(190, 50, 50)}},
    };
    for (const ToolbarButton& button : toolbar_buttons()) {
        // at() throws for a key without a face, so a new row in toolbar_buttons() needs a face
        // here as well as a branch in toolbar_clicked().
        const auto& face = faces.at(button.key);
        QAction* action = tool_bar_->addAction(glyph_icon(face.first, face.second), QString::fromStdString(button.key));
        action->setToolTip(QString::fromStdString(button.key));
        // The calculator has no window name and stays enabled; whether a program exists is found
        // out at the click.
        if (!button.window.empty()) action->setEnabled(catalog_.has(button.window));
        const std::string key = button.key;
        connect(action, &QAction::triggered, this, ui::window_action([this, key] { toolbar_clicked(key); }));
        toolbar_actions_[button.key] = action;
    }
}

// The window names here repeat those of toolbar_buttons(). The table's name only decides whether
// the button is enabled, while the one here is opened, so the two have to agree.
void MainWindow::toolbar_clicked(const std::string& key) {
    // No toolbar button asks for a right.
    if (key == "退出系统") catalog_.open("frmrelogin");
    else if (key == "帐套管理") catalog_.open("frmztgl");
    else if (key == "计算器") start_calculator();
    else if (key == "常用摘要") catalog_.open("frmzy");
    else if (key == "导航图") catalog_.open("frmmenu");
}

void MainWindow::build_status_bar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sbStatusBar");
    panels_[0] = new QLabel(QString::fromUtf8(kWelcomeText), bar);
    panels_[1] = new QLabel(bar);
    panels_[2] = new QLabel(bar);
    // The stretch of 1 gives the first panel the room left over by the date and the time, which
    // sit at the right as permanent widgets.
    bar->addWidget(panels_[0], 1);
    bar->addPermanentWidget(panels_[1]);
    bar->addPermanentWidget(panels_[2]);
    for (QLabel* panel : panels_) panel->setContentsMargins(4, 0, 4, 0);
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &MainWindow::update_clock);
    clock_->start(1000);
    // Fills the date and time at once; otherwise they would stay blank until the first tick a
    // second later. The panels must exist by now.
    update_clock();
}

void MainWindow::show_open_data() {
    const QString data = QString::fromStdString(
        context_.archive_open ? "★当前打开的是历史数据【" + context_.archive_file + "】，重新登录回到当前帐套。"
                              : std::string(kWelcomeText));
    // This runs every second and mostly finds the same text, so the label is touched only on a
    // change.
    if (panels_[0]->text() != data) panels_[0]->setText(data);
}

void MainWindow::update_clock() {
    show_open_data();
    panels_[1]->setText(QLocale(QLocale::Chinese, QLocale::China).toString(QDate::currentDate(), QLocale::ShortFormat));
    panels_[2]->setText(QTime::currentTime().toString("HH:mm"));
}

QLabel* MainWindow::status_panel(int index) const { return index >= 0 && index < 3 ? panels_[index] : nullptr; }

// Separators and submenus are found by name as well; an unknown name gives nullptr.
QAction* MainWindow::action(const std::string& entry_name) const {
    auto it = actions_.find(entry_name);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* MainWindow::toolbar_action(const std::string& key) const {
    auto it = toolbar_actions_.find(key);
    return it == toolbar_actions_.end() ? nullptr : it->second;
}

void MainWindow::refresh_window_list() {
    for (QAction* a : window_list_) {
        window_menu_->removeAction(a);
        // The separator is in the list too, so it goes with the old entries. Deletion waits for
        // the event loop, so no action is destroyed while a signal may still be running.
        a->deleteLater();
    }
    window_list_.clear();
    const auto windows = mdi_area_->subWindowList();
    if (windows.isEmpty()) return;
    window_list_.push_back(window_menu_->addSeparator());
    int n = 0;
    for (QMdiSubWindow* sub : windows) {
        ++n;
        QString caption = sub->windowTitle();
        if (sub->widget() && caption.isEmpty()) caption = sub->widget()->windowTitle();
        // The first nine windows get a digit as access key: the third reads "&3 " and its caption,
        // the tenth only its caption. The number is filled in before the caption, so a "%1" within
        // a caption is not taken for a placeholder.
        QAction* a = window_menu_->addAction(n < 10 ? QString("&%1 %2").arg(n).arg(caption) : caption);
        a->setCheckable(true);
        a->setChecked(sub == mdi_area_->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] {
            // A minimised window is restored first; activating it alone would leave it an icon.
            if (sub->isMinimized()) sub->showNormal();
            mdi_area_->setActiveSubWindow(sub);
        });
        window_list_.push_back(a);
    }
}

void MainWindow::tile_child_windows(bool one_above_the_other) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : mdi_area_->subWindowList())
        if (sub->isVisible() && !sub->isMinimized()) windows.push_back(sub);
    // Hidden and minimised windows take no share, and with none left the divisions by n below are
    // never reached.
    if (windows.isEmpty()) return;
    const QRect area = mdi_area_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = windows[i];
        if (sub->isMaximized()) sub->showNormal();
        if (one_above_the_other) {
            const int h = area.height() / n;
            // The last window takes the rounding remainder: 500 pixels for three windows give
            // heights of 166, 166 and 168 at 0, 166 and 332.
            sub->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            const int w = area.width() / n;
            sub->setGeometry(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        }
    }
}

void MainWindow::arrange_icons() {
    const QRect area = mdi_area_->viewport()->rect();
    int x = 0;
    int row = 0;
    for (QMdiSubWindow* sub : mdi_area_->subWindowList()) {
        if (!sub->isMinimized()) continue;
        const QSize size = sub->size();
        // Rows fill from the left and stack upwards from the bottom edge. In an area 500 by 300
        // with icons of 200 by 30, two stand at y 270 and the third wraps to x 0, y 240. The test
        // for x > 0 keeps an icon wider than the area from leaving an empty row below it.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            ++row;
        }
        sub->move(x, area.height() - (row + 1) * size.height());
        x += size.width();
    }
}

void MainWindow::load() {
    const MainPlacement p = read_main_placement(*settings_);
    // move() places the outer frame but resize() sets the client area, so the window is too large
    // by its border until showEvent() corrects it. Fractions of a twip are cut off.
    move(ui::twips_to_pixels(static_cast<int>(p.left)), ui::twips_to_pixels(static_cast<int>(p.top)));
    resize(ui::twips_to_pixels(static_cast<int>(p.width)), ui::twips_to_pixels(static_cast<int>(p.height)));
    if (!p.stored) {
        // A first start: the window manager maximises the window when it is
        // shown; where none does, it is as large as the screen all the same.
        if (QScreen* s = screen()) setGeometry(s->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    catalog_.open("frmmenu", false, true);
}

// Measures the outer frame, the counterpart of the correction in showEvent(). The stored flag
// keeps its default, as write_main_placement() does not use it.
MainPlacement MainWindow::current_placement() const {
    const QRect frame = frameGeometry();
    return {static_cast<double>(ui::pixels_to_twips(frame.x())), static_cast<double>(ui::pixels_to_twips(frame.y())),
            static_cast<double>(ui::pixels_to_twips(frame.width())),
            static_cast<double>(ui::pixels_to_twips(frame.height()))};
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show corrects the size; doing it at each later show would shrink the window
    // by its border every time.
    if (placed_) return;
    placed_ = true;
    // The stored width and height are the outer size: once the frame is
    // known, the client area gives way to it, so the size does not grow
    // with every start.
    QTimer::singleShot(0, this, [this] {
        // With a stored width of 800 and borders of 2 in all, the frame first measures 802; the
        // client area then becomes 798 and the outer width 800 again. Without a border both
        // differences are 0 and nothing changes.
        const QSize extra = frameGeometry().size() - size();
        if ((extra.width() > 0 || extra.height() > 0) && !isMaximized())
            resize(std::max(1, width() - extra.width()), std::max(1, height() - extra.height()));
        // Shown after the login window went: the keys typed next are its.
        raise();
        activateWindow();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A child window that keeps its unsaved changes keeps the program open,
    // every window with it: each is asked before any closes.
    std::vector<QWidget*> windows;
    for (QMdiSubWindow* child : mdi_area_->subWindowList())
        if (child->widget()) windows.push_back(child->widget());
    if (!ui::settle_unsaved_changes(windows)) {
        event->ignore();
        return;
    }
    // A child may still refuse to close here, so the result is checked below. A closed child can
    // remain in the list, which is why the test is for hidden and not for an empty list. The
    // placement is written only when none is left showing.
    mdi_area_->closeAllSubWindows();
    for (QMdiSubWindow* child : mdi_area_->subWindowList())
        if (!child->isHidden()) {
            event->ignore();
            return;
        }
    // A minimised window keeps the stored values; a maximised one stores its
    // maximised bounds.
    if (!isMinimized()) write_main_placement(*settings_, current_placement());
    event->accept();
}

}  // namespace morvantis::shell
