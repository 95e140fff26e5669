#pragma once
// ADDSerVer: a new account set with its name, data folder, default flag and
// database name.
#include <QDialog>
#include <vector>

#include "session/login_context.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace morvantis::db {
class Server;
}
namespace morvantis::ui {
class ProgressPanel;
}

namespace morvantis::servermanager {

class NewAccountSetWindow : public QDialog {
    Q_OBJECT
public:
    NewAccountSetWindow(session::LoginContext& context, db::Server& server, QWidget* parent = nullptr);

    std::vector<QLabel*> Label1;
    std::vector<QLineEdit*> Text1;  // 0 name, 1 folder (disabled), 2 default flag, 3 database name
    QTreeView* Dir1;
    QComboBox* Drive1;
    QPushButton* Command1;  // 保存(&S)
    QPushButton* Command2;  // 取消(&Q)

    void save();
    // The folder list moved to another folder.
    void folder_chosen(const QString& path);
    void drive_chosen(int index);

signals:
    void saved();

private:
    session::LoginContext& context_;
    db::Server& server_;
    QFileSystemModel* folders_;
    ui::ProgressPanel* progress_;
};

}  // namespace morvantis::servermanager
