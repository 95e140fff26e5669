#pragma once
// FrmServermain: the account sets of the main database, with new, delete
// and the demonstration set.
#include <QDialog>
#include <memory>

#include "session/login_context.h"

class QPushButton;
class QTableView;

namespace morvantis::db {
class Server;
}
namespace morvantis::ui {
class ResultTableModel;
}

namespace morvantis::servermanager {

class AccountListWindow : public QDialog {
    Q_OBJECT
public:
    AccountListWindow(session::LoginContext& context, QWidget* parent = nullptr);
    ~AccountListWindow() override;

    // Re-reads the list from the main database.
    void requery();
    void delete_current();
    void open_new_account_set();
    // Makes the demonstration set 演示帐套 with the rows the embedded first
    // run gives it.
    void make_demo_set();

    QTableView* vsgrid1;
    ui::ResultTableModel* model;
    QPushButton* Command1;  // 新建(&A)
    QPushButton* Command2;  // 修改(&M): nothing is bound to it
    QPushButton* Command3;  // 退出(&E)
    QPushButton* Command4;  // 删除(&D)
    QPushButton* Command5;  // 演示帐套(&S)

private:
    db::Server& server();

    session::LoginContext& context_;
    std::unique_ptr<db::Server> server_;
};

}  // namespace morvantis::servermanager
