/*
 * Shows the rows of `history` in a read-only grid and switches the login to the archive of a
 * picked row. The constructor wires the controls and ends in load(), which opens the list through
 * the login context. A picked row leads to open_current_archive(), which closes the other windows,
 * releases the list's connection, hands the file to open_archive() and closes this window. When
 * the switch throws, load() reads the list again with the context the login kept. Being brought
 * forward runs load() too, so rows may change between two picks.
 */
#include "periodclose/windows/archive_history_window.h"

#include <QFrame>
#include <algorithm>
#include <QLabel>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include "common/text.h"
#include "forms/list_source.h"
#include "periodclose/archive_history.h"
#include "periodclose/windows/archive_login.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/account_windows.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::periodclose {
namespace {

constexpr int kHistoryFrameWidth = 9600;
constexpr int kHistoryFrameHeight = 6600;
constexpr const char* kHistoryCaption = "历史查询";
constexpr const char* kArchiveSwitchNotice = "将打开历史数据，已打开的功能窗口将全部关闭。";
constexpr const char* kArchiveSwitchRefused = "有窗口未能关闭，请先关闭所有功能窗口再打开历史数据。";

}  // namespace

ArchiveHistoryWindow::ArchiveHistoryWindow(session::WindowCatalog& catalog, QWidget* parent)
    : QWidget(parent), catalog_(catalog), context_(catalog.context()) {
    setObjectName(kArchiveHistoryWindow);
    setWindowTitle(QString::fromUtf8(kHistoryCaption));
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(0, 0, kHistoryFrameWidth, kHistoryFrameHeight));
    lbtitle = ui::make_title_label(frame1, QString(), 18);

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->set_editable(false);
    vsgrid1->set_heading_sort(true);
    // The grid leaves 120 twips free at either side (9600 - 240 = 9360 wide). It ends at 720 +
    // 5040 = 5760, which is 120 above the exit button's top at 5880.
    vsgrid1->setGeometry(ui::twips_rect(120, 720, kHistoryFrameWidth - 240, kHistoryFrameHeight - 1560));

    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, frame1);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->setGeometry(ui::twips_rect(kHistoryFrameWidth - 1440, kHistoryFrameHeight - 720,
                                         ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));

    // A double-click on a row, or Enter on the current one, opens its archive.
    ui::pick_rows(*vsgrid1->view(), [this](const QModelIndex&) { open_current_archive(); });
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
    ui::set_document_background(*this);
    // The 240 and 480 twips beyond the frame are the same margins that resizeEvent() hands to
    // fit_list_panel(); change them together.
    resize(ui::twips_to_pixels(kHistoryFrameWidth + 240), ui::twips_to_pixels(kHistoryFrameHeight + 480));
    load();
}

// The grid still exists here: it is a child of frame1, and Qt deletes child widgets later, in the
// QWidget base destructor.
ArchiveHistoryWindow::~ArchiveHistoryWindow() { vsgrid1->detach_from(this); }

void ArchiveHistoryWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name) + kHistoryCaption));
    // The label takes the width of its new text first, since the centring below divides what that
    // width leaves of the frame.
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, ui::twips_to_pixels(120));
    // Without an account connection only the title is set and the list is left as it stands.
    if (!context_.account_connection) return;
    forms::open_data_control(*Adodc1, context_, forms::build_grid_select(context_, "history", "1"));
    vsgrid1->bind(Adodc1);
}

bool ArchiveHistoryWindow::open_current_archive() {
    if (vsgrid1->row_count() == 0) return false;
    int row = vsgrid1->current_row();
    // With no current row the first one is taken, which exists because an empty grid has already
    // returned.
    if (row < 0) row = 0;
    auto file = Adodc1->value_at(row, "文件名称");
    // A row without a file name ends here silently, before any other window is asked to close.
    if (!file || trim(file->text()).empty()) return false;
    // This window passes its own name along because it has to outlive the call: the code below
    // still uses its controls.
    if (!session::close_account_windows(catalog_.registry(), {ui::kSoftwareTitle, kArchiveSwitchNotice,
                                                              kArchiveSwitchRefused, kArchiveHistoryWindow}))
        return false;
    // The list lets go of the connection that the switch replaces; it reads
    // it again when the switch fails.
    Adodc1->recordset().close();
    Adodc1->set_connection_string({});
    vsgrid1->rebind();
    try {
        open_archive(context_, trim(file->text()));
    } catch (const std::exception& e) {
        // The list is filled again before the message, so it is back in place while the operator
        // reads the reason.
        load();
        ui::messages().info(archive_switch_failed_message(context_, e.what()));
        return false;
    }
    // The window deletes itself on close, so no member is touched after this call.
    ui::close_window(this);
    return true;
}

bool ArchiveHistoryWindow::event(QEvent* event) {
    // A close made since the list was read added a row: brought forward
    // again, the list shows the history as it is now. A child of the main
    // window is brought forward through its frame, a window of its own
    // through its activation.
    if (event->type() == QEvent::ParentChange) {
        // The event arrives once the new parent is set, so parentWidget() already gives the new
        // frame. Comparing it with watched_frame_ prevents a second connection to the same frame,
        // which would read the list twice per activation.
        auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (frame && frame != watched_frame_) {
            watched_frame_ = frame;
            connect(frame, &QMdiSubWindow::aboutToActivate, this, ui::window_action([this] { load(); }));
        }
    } else if (event->type() == QEvent::WindowActivate && isWindow()) {
        // Qt passes the activation of a top-level window on to its child widgets as well;
        // isWindow() keeps an embedded window from reloading whenever the main window is
        // activated.
        ui::run_window_action([this] { load(); });
    }
    return QWidget::event(event);
}

void ArchiveHistoryWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The archives' list takes the room the window has beyond its design.
    ui::fit_list_panel(*this, *frame1, *vsgrid1, QSize(ui::twips_to_pixels(240), ui::twips_to_pixels(480)), 100);
    // A title wider than the frame would get a negative position: a frame of 300 and a label of
    // 400 give -50, which becomes 0, so the start of the text stays visible.
    lbtitle->move(std::max(0, (frame1->width() - lbtitle->width()) / 2), lbtitle->y());
}

}  // namespace morvantis::periodclose
