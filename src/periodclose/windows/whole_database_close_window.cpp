/*
 * Lays out a window for the backup file, folder and remark, and runs the whole-database close from
 * its yes button. Control passes through run_close as a chain of gates: connection, archive state,
 * refusal, file confirmation, unfinished documents, other windows. Each gate that fails returns
 * false before the close is started. The login context is held by reference and supplies the
 * account connection, server name, work date and user, so it must outlive the window.
 */
#include "periodclose/windows/whole_database_close_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTreeView>
#include <optional>
#include <vector>

#include "common/text.h"
#include "periodclose/windows/backup_folder_lists.h"
#include "periodclose/business_close.h"
#include "periodclose/close_refusals.h"
#include "periodclose/windows/close_file_questions.h"
#include "periodclose/windows/unfinished_documents_question.h"
#include "periodclose/whole_database_close.h"
#include "platform/db/server.h"
#include "platform/ui/document_background.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/twips.h"
#include "platform/ui/window_action.h"
#include "platform/ui/window_frame.h"
#include "session/login_context.h"

namespace morvantis::periodclose {

namespace {

// Designed sizes, in twips.
constexpr int kWholeCloseWidth = 7200;
// A twip is 1/1440 inch, so the width of 7200 is 5 inches. The lower frame ends at 1320 + 4800 =
// 6120, which leaves the buttons at 6240 clear of it; a taller frame needs both moved.
constexpr int kWholeCloseHeight = 7000;

}  // namespace

WholeDatabaseCloseWindow::WholeDatabaseCloseWindow(session::LoginContext& context,
                                                   ui::WindowRegistry* open_windows, QWidget* parent)
    : QWidget(parent), context_(context), open_windows_(open_windows) {
    setObjectName(kWholeDatabaseCloseWindow);
    setWindowTitle(QStringLiteral("进销存期末结转"));
    // Qt deletes the window once it closes, so it has to be created with new, and pointers to it
    // are dead after closing.
    setAttribute(Qt::WA_DeleteOnClose);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Image1->setGeometry(ui::twips_rect(120, 120, 480, 480));

    // The object name takes the index before the push, so creation order fixes the names: frame_0
    // is 期末结转 and frame_1 is 数据备份.
    auto frame = [&](const char* caption, int top, int height) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        box->setObjectName(QString("frame_%1").arg(frames.size()));
        box->setGeometry(ui::twips_rect(720, top, 6240, height));
        frames.push_back(box);
        return box;
    };
    // Numbered the same way: Label1_0 is the warning, Label1_1 备份文件位置 and Label1_2 备注. Inserting a
    // label earlier renumbers those after it.
    auto label = [&](QWidget* parent, const char* text, int left, int top, int width, int height) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        l->setObjectName(QString("Label1_%1").arg(Label1.size()));
        l->setGeometry(ui::twips_rect(left, top, width, height));
        Label1.push_back(l);
        return l;
    };
    QGroupBox* upper = frame("期末结转", 120, 1100);
    QLabel* warning = label(upper,
                            "期末结转将系统中本月的科目数据进行结转，同时系统将损益类的科目也自动产生转帐凭证，"
                            "请确认是否继续？",
                            180, 300, 5880, 700);
    warning->setWordWrap(true);
    warning->setStyleSheet("color: #000080;");

    QGroupBox* lower = frame("数据备份", 1320, 4800);
    label(lower, "备份文件位置：", 180, 330, 1400, 255);
    Text1 = new QLineEdit(lower);
    Text1->setObjectName("Text1");
    Text1->setGeometry(ui::twips_rect(1600, 300, 4440, 324));
    Label2 = new QLabel(QStringLiteral("请用中文或英文字母输入(1-8个字母)，不能输入扩展名。"), lower);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet("color: #ff0000;");
    Label2->setGeometry(ui::twips_rect(1600, 680, 4440, 255));
    label(lower, "备注：", 180, 1030, 1400, 255);
    Text2 = new QLineEdit(lower);
    Text2->setObjectName("Text2");
    Text2->setGeometry(ui::twips_rect(1600, 1000, 4440, 324));
    Dir1 = new QTreeView(lower);
    Dir1->setObjectName("Dir1");
    Dir1->setGeometry(ui::twips_rect(1600, 1420, 4440, 2700));
    Drive1 = new QComboBox(lower);
    Drive1->setObjectName("Drive1");
    Drive1->setGeometry(ui::twips_rect(1600, 4220, 4440, 300));
    // Takes the tree, the combo box and the file box as pointers, so all three must exist by now.
    folder_lists = new BackupFolderLists(Dir1, Drive1, Text1, false);

    uc_yes1 = new ui::PictureButton(ui::ButtonFace::Yes, this);
    uc_yes1->setObjectName("uc_yes1");
    uc_yes1->setGeometry(ui::twips_rect(4560, 6240, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, this);
    uc_exit1->setObjectName("uc_exit1");
    uc_exit1->setGeometry(ui::twips_rect(5820, 6240, ui::kFaceButtonWidthTwips, ui::kFaceButtonHeightTwips));
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action([this] { run_close(); }));
    connect(uc_exit1, &ui::PictureButton::pressed, this, [this] { ui::close_window(this); });

    ui::set_document_background(*this);
    resize(ui::twips_to_pixels(kWholeCloseWidth), ui::twips_to_pixels(kWholeCloseHeight));
}

// Returns true only after the close has finished without a refusal; a missing connection returns
// false with no message.
bool WholeDatabaseCloseWindow::run_close() {
    if (!context_.account_connection) return false;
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
    // Read once here, so the name confirmed in the next step is the very one handed to the close.
    const std::string file = trim(Text1->text().toStdString());
    if (!close_confirmed_with_file(account, file)) return false;
    const std::optional<std::vector<UnfinishedDocuments>> unfinished = agreed_unfinished_documents(account);
    // Tests whether there was an answer, not whether the list is empty: with nothing unfinished
    // the optional holds an empty list and the close goes on.
    if (!unfinished) return false;
    // Comes after the questions, so answering no to one of them leaves the other windows open.
    if (!close_other_windows_first(open_windows_, kWholeDatabaseCloseWindow)) return false;
    // Opened while the window is still enabled: if this throws, there is nothing to undo.
    auto server = db::open_server(context_.server_name);
    // Keeps the window from taking input, including a second press of the yes button, while the
    // close runs. Both ways out below must enable it again.
    setEnabled(false);
    WholeDatabaseCloseOutcome outcome;
    try {
        // The agreed list goes along so that the close can compare it with what it finds. The
        // remark is passed as typed, without the trimming the file name gets.
        outcome = close_whole_database_period(
            *server, account, {context_.work_date, context_.current_user, file, Text2->text().toStdString()},
            admin::kServerOperationLockName, {}, unfinished);
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    // A refusal comes back as a value and is shown here, while an exception has already left
    // through the catch above.
    if (outcome.refusal) {
        ui::messages().info(*outcome.refusal);
        return false;
    }
    ui::messages().info(kPeriodCloseDoneMessage);
    return true;
}

}  // namespace morvantis::periodclose
