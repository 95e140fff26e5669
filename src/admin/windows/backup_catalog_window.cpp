/*
 * Builds the common body of the catalogue windows and runs their long work behind a progress
 * panel. The backup and data-clearing constructors add their controls to the options area, connect
 * uc_yes1 and then call bind_catalog, which fills the category list and the grid from the account
 * connection. Picking a category changes the marks in the database and reads the grid again. The
 * action behind uc_yes1 wraps its work in with_progress, which stops the panel and re-reads the
 * rows however the work ends.
 */
#include "admin/windows/backup_catalog_window.h"

#include <QComboBox>
#include <QFrame>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "admin/backup_selection.h"
#include "common/text.h"
#include "platform/db/server.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/progress_panel.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"

namespace morvantis::admin {
namespace {

// In twips, 1440 to the inch: 9000 by 7800 is 6.25 by about 5.4 inches.
constexpr int kCatalogFrameWidth = 9000;
constexpr int kCatalogFrameHeight = 7800;

}  // namespace

BackupCatalogWindow::BackupCatalogWindow(session::LoginContext& context, const char* name, const char* caption,
                                         bool with_categories, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName(name);
    setWindowTitle(QString::fromUtf8(caption));
    setAttribute(Qt::WA_DeleteOnClose);

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->resize(ui::twips_to_pixels(kCatalogFrameWidth), ui::twips_to_pixels(kCatalogFrameHeight));
    auto* layout = new QVBoxLayout(frame1);
    lbtitle = ui::make_title_label(frame1, QString::fromStdString(trim(context_.company_name) + caption), 18);
    layout->addWidget(lbtitle, 0, Qt::AlignHCenter);

    // Placed while still empty, so that what a derived constructor adds later appears under the
    // title and above the category row and the grid.
    options_ = new QVBoxLayout;
    layout->addLayout(options_);

    if (with_categories) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("批选：", frame1));
        Combo1 = new QComboBox(frame1);
        Combo1->setObjectName("Combo1");
        row->addWidget(Combo1, 1);
        layout->addLayout(row);
        // `activated` comes only from the operator's choice, so filling the list in bind_catalog
        // marks nothing. It also comes when the same entry is picked again, which lets a second
        // pick undo the first.
        connect(Combo1, qOverload<int>(&QComboBox::activated), this,
                ui::window_action([this](int index) { mark_category(Combo1->itemText(index)); }));
    }

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->set_editable(true);
    // Only the mark is the operator's; category and name are the template's.
    vsgrid1->set_before_edit([](int, int column) { return column == 0; });
    layout->addWidget(vsgrid1, 1);

    Frame3 = new ui::ProgressPanel(frame1);
    Frame3->setObjectName("Frame3");
    layout->addWidget(Frame3);

    auto* buttons = new QHBoxLayout;
    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, frame1);
    uc_yes1->setObjectName("uc_yes1");
    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, frame1);
    uc_cancel1->setObjectName("uc_cancel1");
    buttons->addStretch();
    buttons->addWidget(uc_yes1);
    buttons->addWidget(uc_cancel1);
    layout->addLayout(buttons);
    connect(uc_cancel1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

    ui::set_document_background(*this);
    // The extra 240 and 480 twips are the margins resizeEvent passes to fit_list_panel; change
    // them together.
    resize(ui::twips_to_pixels(kCatalogFrameWidth + 240), ui::twips_to_pixels(kCatalogFrameHeight + 480));
}

BackupCatalogWindow::~BackupCatalogWindow() { vsgrid1->detach_from(this); }

std::string BackupCatalogWindow::catalog_source() const {
    // xuanz has to stay the first column, because the grid's edit rule opens column 0 only.
    return "select xuanz as 选择, function_lb as 功能类别,function_mc as 功能名称  from backuptable order by "
           "function_lb,function_mc";
}

void BackupCatalogWindow::bind_catalog() {
    if (!context_.account_connection) return;
    if (Combo1) {
        Combo1->clear();
        for (const std::string& category : backup_categories(*context_.account_connection))
            Combo1->addItem(QString::fromStdString(trim(category)));
        // Adding the first entry to an empty combo box selects it; -1 takes that back, so no
        // category looks chosen.
        Combo1->setCurrentIndex(-1);
    }
    Adodc1->set_connection(*context_.account_connection);
    // A virtual call made while a constructor runs reaches the override of the class under
    // construction, not one from a class derived further.
    Adodc1->set_record_source(catalog_source());
    Adodc1->refresh();
    vsgrid1->bind(Adodc1);
}

void BackupCatalogWindow::mark_category(const QString& category) {
    toggle_backup_category(*context_.account_connection, category.toStdString());
    // The marks were changed through the connection and not through the data control, so its rows
    // are out of date until they are read again.
    Adodc1->refresh();
    vsgrid1->bind(Adodc1);
}

std::unique_ptr<db::Server> BackupCatalogWindow::open_server() const { return db::open_server(context_.server_name); }

void BackupCatalogWindow::with_progress(const std::function<void()>& work) {
    // The grid reads its rows again at every end of the work.
    struct PanelStop {
        // Held by a local object so that its destructor runs on a normal return and on an
        // exception alike.
        ui::ProgressPanel* panel;
        ui::DataControl* data;
        ~PanelStop() {
            panel->stop();
            try {
                // An exception that left this destructor would end the program, so a failed
                // refresh is dropped and the error of the work itself still reaches the caller.
                if (data->connection()) data->refresh();
            } catch (const std::exception&) {
            }
        }
    } stop{Frame3, Adodc1};
    // `stop` already exists here, so the panel is stopped even when start() throws.
    Frame3->start();
    work();
}

void BackupCatalogWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The catalogue takes the room the window has beyond its design.
    ui::fit_list_panel(*this, *frame1, *vsgrid1, QSize(ui::twips_to_pixels(240), ui::twips_to_pixels(480)), 400);
}

}  // namespace morvantis::admin
