#pragma once
// The folder and drive lists beside a backup file box, shared by the two
// close windows: picking a folder replaces the whole file box by the
// folder's path; picking a drive moves the folder list there, or says
// "驱动器无效或磁盘空间已满！" and sets the drive list back to the folder's.
#include <QObject>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace morvantis::periodclose {

inline constexpr const char* kInvalidDriveMessage = "驱动器无效或磁盘空间已满！";

class BackupFolderLists : public QObject {
public:
    // Fills the lists and starts them on the current folder; the file box
    // starts with that folder's path when `start_path_in_box`.
    BackupFolderLists(QTreeView* folders, QComboBox* drives, QLineEdit* file_box, bool start_path_in_box);

    QString folder() const { return folder_; }
    // The folder list's change.
    void choose_folder(const QString& path);
    // The drive list's change: false (with the message) when the drive cannot be opened.
    bool choose_drive(const QString& root);

private:
    void show_folder(const QString& path);
    void select_drive_of(const QString& path);

    QTreeView* folders_;
    QComboBox* drives_;
    QLineEdit* file_box_;
    QFileSystemModel* model_;
    QString folder_;
};

}  // namespace morvantis::periodclose
