/*
 * Restores a backup in two stages, each on its own button: upload() puts the chosen file into the
 * temporary database, and restore() copies the groups marked there into the account set. The
 * stages are linked by that database on the server, not by a member, so restore() looks its source
 * up afresh. While an upload is shown the grid reads through temporary_, and it has to be detached
 * before that connection goes, which release_temporary() and the destructor see to.
 */
#include "admin/windows/restore_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "admin/restore_backup.h"
#include "admin/server_operation_lock.h"
#include "common/text.h"
#include "platform/db/server.h"
#include "platform/ui/data_control.h"
#include "platform/ui/file_icons_by_name.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/progress_panel.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"

namespace morvantis::admin {

RestoreWindow::RestoreWindow(session::LoginContext& context, QWidget* parent)
    : BackupCatalogWindow(context, kRestoreWindow, "数据还原", false, parent) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("还原定位：", frame1));
    Text1 = new QLineEdit(frame1);
    Text1->setObjectName("Text1");
    row->addWidget(Text1, 1);
    Command1 = new QPushButton("上传", frame1);
    Command1->setObjectName("Command1");
    row->addWidget(Command1);
    options_area()->addLayout(row);

    File1 = new QTreeView(frame1);
    File1->setObjectName("File1");
    File1->setMaximumHeight(140);
    files_ = new QFileSystemModel(this);
    files_->setIconProvider(ui::file_icons_by_name());
    files_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    files_->setRootPath("/");
    File1->setModel(files_);
    for (int c = 1; c < files_->columnCount(); ++c) File1->hideColumn(c);
    File1->header()->hide();
    File1->setCurrentIndex(files_->index(QDir::homePath()));
    options_area()->addWidget(File1);
    // The tree has a selection model only after setModel(), so this connection has to follow it.
    // Moving onto a folder leaves Text1 alone; only a file replaces the path.
    connect(File1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (!files_->isDir(index)) Text1->setText(QDir::toNativeSeparators(files_->filePath(index)));
    });

    auto* options = new QHBoxLayout;
    auto* Frame2 = new QGroupBox("恢复选项", frame1);
    Frame2->setObjectName("Frame2");
    auto* modes = new QHBoxLayout(Frame2);
    Option1 = new QRadioButton("追加式恢复", Frame2);
    Option1->setObjectName("Option1");
    Option2 = new QRadioButton("覆盖式恢复", Frame2);
    Option2->setObjectName("Option2");
    Option1->setChecked(true);
    modes->addWidget(Option1);
    modes->addWidget(Option2);
    options->addWidget(Frame2);
    Check1 = new QCheckBox("恢复数据结构", frame1);
    Check1->setObjectName("Check1");
    Check1->setChecked(true);
    // The rows are always copied: the box only says so.
    Check2 = new QCheckBox("恢复数据", frame1);
    Check2->setObjectName("Check2");
    Check2->setChecked(true);
    Check2->setEnabled(false);
    options->addWidget(Check1);
    options->addWidget(Check2);
    options_area()->addLayout(options);

    connect(Command1, &QPushButton::clicked, this, ui::window_action([this] { upload(); }));
    connect(uc_yes1, &ui::PictureButton::pressed, this, ui::window_action([this] { restore(); }));
    // Virtual calls reach this class's catalog_source() only once the base constructor has
    // finished, so the catalogue is bound from here.
    bind_catalog();
}

// Members are destroyed before the base class, so temporary_ would go while the record set could
// still be using it; the closing has to happen in this body.
RestoreWindow::~RestoreWindow() {
    // The grid's rows may come from the temporary database's connection.
    Adodc1->recordset().close();
}

std::string RestoreWindow::catalog_source() const {
    return "select xuanz as 选择, function_lb as 功能类别,function_mc as 功能名称,time1 as 日期从,time2 as 到日期止 "
           "from backuptable order by function_lb,function_mc";
}

// Binding the catalogue first moves the grid off the temporary connection; the reverse order would
// leave it on a destroyed one. Without an upload the grid is not rebound.
void RestoreWindow::release_temporary() {
    if (!temporary_) return;
    bind_catalog();
    temporary_.reset();
}

// A busy or refused upload leaves the grid on the account set's catalogue, since any earlier
// upload has been let go by then.
bool RestoreWindow::upload() {
    const std::string file = trim(Text1->text().toStdString());
    if (file.empty()) {
        ui::messages().info(kRestoreNoFileMessage);
        return false;
    }
    auto server = open_server();
    UploadOutcome outcome;
    // The grid lets go of the temporary database, which the upload replaces.
    release_temporary();
    try {
        with_progress([&] {
            Frame3->set_status("系统正在恢复解压包.......");
            outcome = upload_backup(*server, file, kTemporaryDatabaseName,
                                    [&](int done, int total) { Frame3->set_step(done, total); });
        });
    } catch (const ServerOperationBusy& busy) {
        ui::messages().info(busy.what());
        return false;
    }
    if (!outcome.refusal) {
        // Held in the member because the grid goes on using this connection after the method
        // returns.
        temporary_ = server->connect(kTemporaryDatabaseName);
        Adodc1->set_connection(*temporary_);
        Adodc1->set_record_source(
            "select xuanz as 选择, function_lb as 功能类别,function_mc as 功能名称 from backuptable where "
            "xuanz=1 order by function_lb,function_mc");
        Adodc1->refresh();
        vsgrid1->bind(Adodc1);
    }
    if (outcome.refusal) {
        ui::messages().info(*outcome.refusal);
        return false;
    }
    ui::messages().info(kUploadDoneMessage);
    return true;
}

bool RestoreWindow::restore() {
    if (context_.account_connection && ui::tell_if_read_only(*context_.account_connection)) return false;
    auto server = open_server();
    // The lookup gets only the server, nothing from this window, so the question below names the
    // file and account set that were found there.
    auto found = find_restore_source(*server);
    if (found.refusal) {
        ui::messages().info(*found.refusal);
        return false;
    }
    const std::string own = trim(context_.database_name);
    // Case is ignored and the own name is trimmed: "ZT01" in the backup matches a database name
    // "zt01 ". Another account set is not refused, only asked about with a warning.
    const bool other_set = !iequals(found.source.account_set, own);
    const std::string question = other_set ? "备份文件【" + found.source.file + "】是帐套【" + found.source.account_set +
                                                 "】的数据，不是当前帐套【" + own + "】的数据。确定要恢复吗？"
                                           : "确定要从帐套【" + found.source.account_set + "】的备份文件【" +
                                                 found.source.file + "】恢复数据吗？";
    if (!ui::messages().ask_yes_no(question, ui::kSoftwareTitle, other_set ? ui::Icon::Warning : ui::Icon::Question,
                                   other_set ? ui::Answer::No : ui::Answer::Yes))
        return false;
    // The order counts: structure first, then replacing. Option1 need not be read, as the two
    // radio buttons share a parent and exclude each other.
    RestoreOptions options{Check1->isChecked(), Option2->isChecked()};
    try {
        with_progress([&] {
            Frame3->set_status("系统正在测试解压包的存在.......");
            restore_backup_groups(*server, *context_.account_connection, options, kTemporaryDatabaseName,
                                  [&](int done, const std::vector<std::string>& groups) {
                                      // With three groups, done 0 to 2 name groups[0] to
                                      // groups[2]; done 3 has no group to name, so only the step
                                      // moves, to 3 of 3.
                                      if (done < static_cast<int>(groups.size()))
                                          Frame3->set_status("系统正在恢复表【" + groups[done] + "】.......");
                                      Frame3->set_step(done, static_cast<int>(groups.size()));
                                  });
        });
    } catch (const ServerOperationBusy& busy) {
        ui::messages().info(busy.what());
        return false;
    }
    ui::messages().info(kRestoreDoneMessage);
    return true;
}

}  // namespace morvantis::admin
