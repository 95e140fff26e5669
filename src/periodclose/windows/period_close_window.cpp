/*
 * Collects the input of a business period close, asks the questions ahead of it and runs it. The
 * constructor builds the controls; load() then fills the title, the categories and the grid. A
 * picked category goes through choose_category(), which toggles its flags over the account
 * connection and has show_selection() read them back. The confirm button leads to run_close(),
 * which stops at the first refusal or No. While close_business_period() works, a
 * PeriodCloseRunning object keeps the controls disabled and passes the progress on to two
 * displays.
 */
#include "periodclose/windows/period_close_window.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTreeView>
#include <memory>
#include <optional>
#include <utility>

#include "common/text.h"
#include "forms/list_source.h"
#include "periodclose/windows/backup_folder_lists.h"
#include "admin/backup_selection.h"
#include "periodclose/business_close.h"
#include "periodclose/close_refusals.h"
#include "periodclose/windows/close_file_questions.h"
#include "periodclose/windows/unfinished_documents_question.h"
#include "platform/db/server.h"
#include "platform/ui/data_control.h"
#include "platform/ui/document_background.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/progress_panel.h"
#include "platform/ui/room_layout.h"
#include "platform/ui/title_label.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "platform/ui/work_progress.h"
#include "session/login_context.h"

namespace morvantis::periodclose {

namespace {

// Designed sizes, in twips.
constexpr int kCloseWindowWidth = 11300;
constexpr int kCloseWindowHeight = 7900;
constexpr int kCloseFrameWidth = 10425;
constexpr int kCloseFrameHeight = 6405;
constexpr const char* kCloseCaption = "期末结转";
constexpr const char* kCloseRunningText = "正在进行期末结转，请稍候……";

// Keeps the window's controls still and the progress panel on while the
// close runs, with the progress also in front of the window (the panel is a
// thin line at its foot, and the close takes its time), and lets them all go
// at every end of it.
class PeriodCloseRunning {
public:
    PeriodCloseRunning(QWidget& window, QWidget& frame, ui::ProgressPanel& panel) : panel_(panel) {
        // A control that is disabled with the focus hands it to the next one
        // in the main window's chain, which may stand in another child window
        // (the navigation): that window would come over this one when the
        // close ends. The window holds the focus while its controls are still.
        // The main window's own focus control counts, also while a question
        // just answered still has the activation.
        if (QWidget* focus = window.window()->focusWidget(); focus && window.isAncestorOf(focus)) {
            had_focus_ = focus;
            window.setFocus(Qt::OtherFocusReason);
        }
        // Direct children are enough, since Qt disables a widget's own children along with it.
        // Controls that were already disabled are not remembered, so the destructor does not
        // switch them on by mistake.
        for (QWidget* child : frame.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != &panel && child->isEnabled()) {
                child->setEnabled(false);
                stilled_.push_back(child);
            }
        dialog_ = std::make_unique<ui::WorkProgressDialog>(&window, kCloseCaption, kCloseRunningText);
        panel_.start();
    }
    // Runs on a normal end and also when the close throws, so the controls come back either way.
    ~PeriodCloseRunning() {
        dialog_.reset();
        panel_.stop();
        for (QWidget* child : stilled_) child->setEnabled(true);
        // The focus comes last because a widget that is still disabled cannot take it.
        if (had_focus_) had_focus_->setFocus(Qt::OtherFocusReason);
    }
    PeriodCloseRunning(const PeriodCloseRunning&) = delete;
    PeriodCloseRunning& operator=(const PeriodCloseRunning&) = delete;

    // Both displays get the same text. The dialog exists from the constructor to the destructor,
    // so it needs no null check here.
    void set_status(const std::string& text) {
        panel_.set_status(text);
        dialog_->set_status(text);
    }
    void set_step(int done, int total) {
        panel_.set_step(done, total);
        dialog_->set_step(done, total);
    }

private:
    ui::ProgressPanel& panel_;
    std::unique_ptr<ui::WorkProgressDialog> dialog_;
    // Plain pointers to controls owned by the frame, which must outlive this object.
    std::vector<QWidget*> stilled_;
    // Becomes null if the control is destroyed while the close runs; the destructor then leaves
    // the focus alone.
    QPointer<QWidget> had_focus_;
};

// Puts each function's name on an indented line of its own between the warning and the question,
// so two names give a text of four lines.
std::string unbacked_question(const std::vector<std::string>& functions) {
    std::string text = "以下功能的数据没有选择备份，结转后将被清除：\n";
    for (const std::string& name : functions) text += "  " + name + "\n";
    return text + "请确认是否继续？";
}

}  // namespace

// Detached in the destructor's body, while the grid and this window's members are all still there;
// the child widgets go later, with the QWidget base.
PeriodCloseWindow::~PeriodCloseWindow() { vsgrid1->detach_from(this); }

// Builds and connects the controls without reading the account's data. The caller has to run
// load() afterwards, as the catalogue's factory does.
PeriodCloseWindow::PeriodCloseWindow(session::LoginContext& context, ui::WindowRegistry* open_windows,
                                     QWidget* parent)
    : QWidget(parent), context_(context), open_windows_(open_windows) {
    setObjectName(kPeriodCloseWindow);
    setWindowTitle(QStringLiteral("期末结转"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips_to_pixels(kCloseWindowWidth), ui::twips_to_pixels(kCloseWindowHeight));

    frame1 = new QFrame(this);
    frame1->setObjectName("frame1");
    frame1->setGeometry(ui::twips_rect(390, 960, kCloseFrameWidth, kCloseFrameHeight));
    lbtitle = ui::make_title_label(frame1, QStringLiteral("期末结转"), 13, "#ff0000");
    lbtitle->move(ui::twips_to_pixels(4080), ui::twips_to_pixels(330));

    auto label = [&](const char* text, int left, int top, int width) {
        auto* l = new QLabel(QString::fromUtf8(text), frame1);
        // The size before the push is the label's index, so the order of the calls fixes the
        // names: Label1_0, Label1_1 and Label1_2. A label inserted between them would rename those
        // after it.
        l->setObjectName(QString("Label1_%1").arg(Label1.size()));
        l->setGeometry(ui::twips_rect(left, top, width, 255));
        Label1.push_back(l);
    };
    label("备份文件位置：", 600, 960, 1290);
    Text1 = new QLineEdit(frame1);
    Text1->setObjectName("Text1");
    Text1->setGeometry(ui::twips_rect(630, 1170, 3180, 324));
    Dir1 = new QTreeView(frame1);
    Dir1->setObjectName("Dir1");
    Dir1->setGeometry(ui::twips_rect(630, 1590, 3180, 3030));
    label("备注：", 120, 4830, 585);
    Text2 = new QLineEdit(frame1);
    Text2->setObjectName("Text2");
    Text2->setGeometry(ui::twips_rect(645, 4740, 3180, 324));
    Drive1 = new QComboBox(frame1);
    Drive1->setObjectName("Drive1");
    Drive1->setGeometry(ui::twips_rect(630, 5280, 3180, 300));
    // The tree becomes the parent of this object and deletes it. The last argument puts the
    // current folder's path into Text1 right away.
    folder_lists = new BackupFolderLists(Dir1, Drive1, Text1, true);

    Frame3 = new ui::ProgressPanel(frame1);
    Frame3->setObjectName("Frame3");
    Frame3->setGeometry(ui::twips_rect(420, 5880, 3204, 372));
    Frame3->hide();

    Adodc1 = new ui::DataControl(this);
    Adodc1->setObjectName("Adodc1");
    vsgrid1 = new ui::Grid(frame1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->setGeometry(ui::twips_rect(4050, 960, 5775, 4650));
    // Bound before any rows are read; show_selection() opens the data control later.
    vsgrid1->bind(Adodc1);
    vsgrid1->set_editable(true);
    vsgrid1->set_heading_sort(true);
    // Only the flag is chosen here; the catalogue itself is template data.
    vsgrid1->set_before_edit([](int, int column) { return column == 0; });

    label("批选：", 3780, 5940, 570);
    Combo1 = new QComboBox(frame1);
    Combo1->setObjectName("Combo1");
    Combo1->setEditable(false);
    Combo1->setGeometry(ui::twips_rect(4380, 5850, 1836, 330));
    // `activated` rather than a change of index: load() clears and refills the list, which moves
    // the index and would otherwise toggle a category. It is also sent when the same entry is
    // picked again, so a second pick toggles the category once more.
    connect(Combo1, qOverload<int>(&QComboBox::activated), this,
            ui::window_action([this](int index) { choose_category(Combo1->itemText(index)); }));

    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, frame1);
    uc_yes1->setObjectName("uc_yes1");
    uc_yes1->setGeometry(ui::twips_rect(7440, 5730, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    uc_cancel1 = new ui::PictureButton(ui::ButtonFace::Cancel, frame1);
    uc_cancel1->setObjectName("uc_cancel1");
    uc_cancel1->setGeometry(ui::twips_rect(8640, 5730, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action([this] { run_close(); }));
    connect(uc_cancel1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });
}

void PeriodCloseWindow::place_title() {
    // The label must have its final width before it is centred: a frame of 700 and a label of 200
    // give a left edge of 250. The height at which it stands is kept.
    lbtitle->adjustSize();
    lbtitle->move((frame1->width() - lbtitle->width()) / 2, lbtitle->y());
}

void PeriodCloseWindow::load() {
    lbtitle->setText(QString::fromStdString(trim(context_.company_name)) + QStringLiteral("期末结转"));
    place_title();
    ui::set_document_background(*this);
    // Without a connection the window still shows its title and background, but no categories or
    // rows.
    if (!context_.account_connection) return;
    // Emptied first, so that loading again does not list the categories twice.
    Combo1->clear();
    for (const std::string& category : admin::backup_categories(*context_.account_connection))
        Combo1->addItem(QString::fromStdString(category));
    show_selection();
}

void PeriodCloseWindow::show_selection() {
    forms::open_data_control(*Adodc1, context_, admin::kBackupSelectionSelect);
    // Follows the opening of the data control, so that the columns are fitted with the new rows in
    // place.
    vsgrid1->fit_columns(600, 2400);
}

void PeriodCloseWindow::choose_category(const QString& category) {
    if (!context_.account_connection) return;
    admin::toggle_backup_category(*context_.account_connection, category.toStdString());
    // The toggle works on the database and not on the grid, so the new flags show only after the
    // rows are read again.
    show_selection();
}

// The checks run from those that need no answer to those that do, and every one that fails returns
// false before the close begins.
bool PeriodCloseWindow::run_close() {
    if (!context_.account_connection) return false;
    // With an archive open, the account connection leads to the archive's database while
    // `database_name` still names the account set, so the close would be given two different
    // databases.
    if (context_.archive_open) {
        ui::messages().info(kArchiveOpenCloseMessage);
        return false;
    }
    db::Connection& account = *context_.account_connection;
    // Said before any question: nothing the clerk answers would let it run.
    if (auto refusal = close_refusal(account)) {
        ui::messages().info(*refusal);
        return false;
    }
    // The path is trimmed once and the same text goes to the file check and to the request, so the
    // file that was checked is the one the close receives.
    const std::string file = trim(Text1->text().toStdString());
    if (!close_confirmed_with_file(account, file)) return false;
    // The functions that would be cleared without a backup are named to the clerk; with none the
    // question is skipped. No is the default here.
    const std::vector<std::string> unbacked = unbacked_cleared_functions(account);
    if (!unbacked.empty() && !ui::messages().ask_yes_no(unbacked_question(unbacked), ui::kSoftwareTitle,
                                                        ui::Icon::Question, ui::Answer::No))
        return false;
    std::optional<std::vector<UnfinishedDocuments>> unfinished = agreed_unfinished_documents(account);
    // An empty optional stops the close. One that holds a list, even a list without entries, lets
    // it go on and travels with the request.
    if (!unfinished) return false;
    // Comes after all the questions above, so that a No to one of them leaves the other windows
    // open.
    if (!close_other_windows_first(open_windows_, kPeriodCloseWindow)) return false;

    // The inner braces fill the fields by position: work date, user, backup file, remark.
    // Reordering them in the struct would need the same change here.
    BusinessCloseRequest request{context_.database_name,
                                 {context_.work_date, context_.current_user, file, Text2->text().toStdString()}};
    request.unfinished_agreed = std::move(unfinished);
    // Declared outside the block because it is read after `running` has ended. That end takes the
    // progress dialog away and enables the controls before a result message appears.
    BusinessCloseOutcome outcome;
    {
        PeriodCloseRunning running(*this, *frame1, *Frame3);
        auto server = db::open_server(context_.server_name);
        // The two callbacks hold `running` by reference, so they are valid only inside this block.
        outcome = close_business_period(
            *server, account, request,
            {[&running](const std::string& status) { running.set_status(status); },
             [&running](int done, int total) { running.set_step(done, total); }});
    }
    // A refusal from the close itself is reported like the earlier ones, and the grid is not read
    // again.
    if (outcome.refusal) {
        ui::messages().info(*outcome.refusal);
        return false;
    }
    show_selection();
    ui::messages().info(kPeriodCloseDoneMessage);
    return true;
}

void PeriodCloseWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The rows of the folder tree take the room the window has beyond its
    // design; the catalogue beside it spans them and grows with them.
    const QSize margins(ui::twips_to_pixels(kCloseWindowWidth - kCloseFrameWidth),
                        ui::twips_to_pixels(kCloseWindowHeight - kCloseFrameHeight));
    // The margins are what the designed window has beyond its frame: 11300 - 10425 = 875 twips
    // across and 7900 - 6405 = 1495 down. At the designed size there is therefore no extra room to
    // give to the tree.
    ui::fit_list_panel(*this, *frame1, *Dir1, margins, 400);
    // Centred again after the panel has been fitted, because the frame's width may have changed
    // with it.
    place_title();
}

}  // namespace morvantis::periodclose
