/*
 * Lets the operator choose a folder and type a file name, then writes the marked table groups into
 * that file. The folder tree only fills the text box, and back_up takes its path from the box
 * alone. back_up checks the file, asks about overwriting, reads the marks and opens the server
 * before it starts the backup inside with_progress. A refusal, a No and a busy server each show
 * their message and return false; other exceptions pass to the caller.
 */
#include "admin/windows/backup_window.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "admin/backup_progress.h"
#include "admin/partial_backup.h"
#include "admin/server_operation_lock.h"
#include "admin/temporary_database.h"
#include "common/text.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/progress_panel.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"

namespace morvantis::admin {

BackupWindow::BackupWindow(session::LoginContext& context, QWidget* parent)
    : BackupCatalogWindow(context, kBackupWindow, "数据备份", true, parent) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("备份文件位置：", frame1));
    Text1 = new QLineEdit(frame1);
    Text1->setObjectName("Text1");
    row->addWidget(Text1, 1);
    options_area()->addLayout(row);

    Dir1 = new QTreeView(frame1);
    Dir1->setObjectName("Dir1");
    Dir1->setMaximumHeight(140);
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders_->setRootPath("/");
    Dir1->setModel(folders_);
    // Column 0 holds the name; size, type and date are hidden, which leaves a plain folder tree.
    for (int c = 1; c < folders_->columnCount(); ++c) Dir1->hideColumn(c);
    Dir1->header()->hide();
    options_area()->addWidget(Dir1);
    const QString start = QDir::homePath();
    Dir1->setCurrentIndex(folders_->index(start));
    // Filled by hand, because the signal that copies a chosen folder into the box is connected
    // only after the start folder is set.
    Text1->setText(QDir::toNativeSeparators(start));
    // Choosing a folder puts its path into the box; the operator types the
    // file name behind it.
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        Text1->setText(QDir::toNativeSeparators(folders_->filePath(index)));
    });
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action([this] { back_up(); }));
    bind_catalog();
}

bool BackupWindow::back_up() {
    auto& account = *context_.account_connection;
    const std::string file = trim(Text1->text().toStdString());
    auto check = check_backup_file(account, file);
    if (check.refusal) {
        ui::messages().info(*check.refusal);
        return false;
    }
    // Asked before the server is opened, so a No ends the backup with nothing started.
    if (check.overwrites_existing &&
        !ui::messages().ask_yes_no("文件【" + file + "】已存在，是否覆盖？", ui::kSoftwareTitle, ui::Icon::Question,
                                   ui::Answer::No))
        return false;
    // Read once, so that the request and the status texts use the same list in the same order
    // throughout the backup.
    const auto groups = marked_backup_groups(account);
    auto server = open_server();
    try {
        with_progress([&] {
            Frame3->set_status(kBackupStartStatus);
            PartialBackupRequest request{trim(context_.database_name), file, groups};
            write_partial_backup(*server, account, request, [&](int done, int total) {
                Frame3->set_status(partial_backup_status(done, groups, file));
                Frame3->set_step(done, total);
            });
        });
    } catch (const ServerOperationBusy& busy) {
        // with_progress has been left by now, so the panel is already stopped when the message
        // appears.
        ui::messages().info(busy.what());
        return false;
    }
    ui::messages().info(kBackupDoneMessage);
    return true;
}

}  // namespace morvantis::admin
