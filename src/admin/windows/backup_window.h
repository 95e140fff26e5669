#pragma once
// The backup window `frmbackup`: the marked table groups of the account set,
// with its metadata, saved into one backup file through the temporary
// database.
#include "admin/windows/backup_catalog_window.h"

class QLineEdit;
class QTreeView;
class QFileSystemModel;

namespace morvantis::admin {

inline constexpr const char* kBackupWindow = "frmbackup";
inline constexpr const char* kBackupDoneMessage = "数据备份完成!";

class BackupWindow : public BackupCatalogWindow {
    Q_OBJECT
public:
    explicit BackupWindow(session::LoginContext& context, QWidget* parent = nullptr);

    // The backup of the marked groups into the file of Text1: the file
    // checked and an existing one overwritten only after Yes, then the
    // server-wide lock and the backup. True when the file was written.
    bool back_up();

    QLineEdit* Text1;
    QTreeView* Dir1;

private:
    QFileSystemModel* folders_;
};

}  // namespace morvantis::admin
