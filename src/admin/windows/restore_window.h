#pragma once
// The restore window `frmrestore`: a backup file uploaded into the temporary
// database, then its marked groups restored into the account set, appended
// or replacing, with or without the backup's table structure.
#include <memory>

#include "admin/windows/backup_catalog_window.h"

class QCheckBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeView;

namespace morvantis::db {
class Connection;
}

namespace morvantis::admin {

inline constexpr const char* kRestoreWindow = "frmrestore";
inline constexpr const char* kUploadDoneMessage = "上传备份数据成功!";
inline constexpr const char* kRestoreDoneMessage = "数据还原完成!";

class RestoreWindow : public BackupCatalogWindow {
    Q_OBJECT
public:
    explicit RestoreWindow(session::LoginContext& context, QWidget* parent = nullptr);
    ~RestoreWindow() override;

    // Tests the file of Text1, then puts it into the temporary database and
    // shows its marked rows. True when uploaded.
    bool upload();
    // Asks first, naming whose backup it is, then restores the groups marked
    // in the temporary database. True when restored.
    bool restore();

    QLineEdit* Text1;
    QTreeView* File1;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QPushButton* Command1;

protected:
    std::string catalog_source() const override;

private:
    // The grid back on the account set, and the connection to the temporary
    // database let go, so the temporary database can be replaced.
    void release_temporary();

    QFileSystemModel* files_;
    std::unique_ptr<db::Connection> temporary_;
};

}  // namespace morvantis::admin
