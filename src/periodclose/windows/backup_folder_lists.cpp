/*
 * Keeps a folder tree, a drive list and a file box in step around one remembered path, `folder_`.
 * The constructor fills the lists, shows the current directory and then connects the signals. A
 * new current item in the tree leads to choose_folder(), and a picked drive to choose_drive(),
 * which ends in choose_folder() as well when the drive can be read.
 */
#include "periodclose/windows/backup_folder_lists.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QStorageInfo>
#include <QTreeView>

#include "platform/ui/messages.h"
#include "platform/ui/window_action.h"

namespace morvantis::periodclose {

BackupFolderLists::BackupFolderLists(QTreeView* folders, QComboBox* drives, QLineEdit* file_box,
                                     bool start_path_in_box)
    : QObject(folders), folders_(folders), drives_(drives), file_box_(file_box) {
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QDir::rootPath());
    folders_->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) folders_->hideColumn(c);
    folders_->header()->hide();
    // The findText() test lists a root path once, even when several mounted volumes report the
    // same one.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && drives_->findText(volume.rootPath()) < 0)
            drives_->addItem(volume.rootPath());

    folder_ = QDir::currentPath();
    show_folder(folder_);
    select_drive_of(folder_);
    if (start_path_in_box) file_box_->setText(QDir::toNativeSeparators(folder_));

    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(folders_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                if (index.isValid()) choose_folder(model_->filePath(index));
            });
    // `activated` is sent for the user's picks only, so select_drive_of() can set the index
    // without coming back into choose_drive().
    connect(drives_, qOverload<int>(&QComboBox::activated), this,
            ui::window_action([this](int index) { choose_drive(drives_->itemText(index)); }));
}

void BackupFolderLists::show_folder(const QString& path) {
    QModelIndex index = model_->index(path);
    // The walk starts at the parent, so the folder's ancestors open while the folder itself stays
    // collapsed.
    for (QModelIndex i = index.parent(); i.isValid(); i = i.parent()) folders_->expand(i);
    folders_->scrollTo(index);
}

void BackupFolderLists::select_drive_of(const QString& path) {
    const int at = drives_->findText(QStorageInfo(path).rootPath());
    if (at >= 0) drives_->setCurrentIndex(at);
}

void BackupFolderLists::choose_folder(const QString& path) {
    folder_ = path;
    file_box_->setText(QDir::toNativeSeparators(path));
}

bool BackupFolderLists::choose_drive(const QString& root) {
    QDir dir(root);
    if (root.isEmpty() || !dir.exists() || !dir.isReadable()) {
        ui::messages().info(kInvalidDriveMessage);
        // `folder_` has not changed yet, so the list returns to the drive of the last accepted
        // folder.
        select_drive_of(folder_);
        return false;
    }
    folders_->setRootIndex(model_->index(root));
    choose_folder(root);
    return true;
}

}  // namespace morvantis::periodclose
