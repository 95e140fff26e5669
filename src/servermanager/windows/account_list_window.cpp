/*
 * Shows the main database's account sets in a table and runs the operations on them. Each button
 * leads to one method, which hands the work to the account set actions and reads the list again
 * when something may have changed. The table's model is filled only by requery, while the server
 * connection is opened on first need and then shared by creating, deleting and the demonstration
 * set. Exceptions end in a message box inside the method that met them.
 */
#include "platform/ui/window_action.h"
#include "servermanager/windows/account_list_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "platform/db/server.h"
#include "platform/ui/messages.h"
#include "platform/ui/result_table_model.h"
#include "servermanager/windows/account_set_actions.h"
#include "servermanager/windows/demo_account_set_actions.h"
#include "servermanager/windows/manager_window_style.h"
#include "servermanager/windows/new_account_set_window.h"

namespace morvantis::servermanager {

AccountListWindow::AccountListWindow(session::LoginContext& context, QWidget* parent)
    : QDialog(parent), context_(context) {
    setObjectName("FrmServermain");
    setWindowTitle("Morvantis系统管理");
    resize(640, 420);
    QWidget* frame = dress_manager_window(*this, "Morvantis系统管理");
    // The cast is unchecked: it relies on dress_manager_window giving the panel a QVBoxLayout, so
    // the two must change together.
    auto* layout = static_cast<QVBoxLayout*>(frame->layout());

    vsgrid1 = new QTableView(frame);
    vsgrid1->setObjectName("vsgrid1");
    model = new ui::ResultTableModel(this);
    vsgrid1->setModel(model);
    vsgrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsgrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    vsgrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(vsgrid1);

    auto* separator = new QFrame(frame);
    separator->setObjectName("Frame2");
    separator->setFrameShape(QFrame::HLine);
    layout->addWidget(separator);

    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton("新建(&A)", frame);
    Command2 = new QPushButton("修改(&M)", frame);
    Command4 = new QPushButton("删除(&D)", frame);
    Command3 = new QPushButton("退出(&E)", frame);
    Command5 = new QPushButton("演示帐套(&S)", frame);
    Command5->setToolTip("新建演示帐套:与首次运行内嵌数据库时相同的基本数据、期初库存、期初应收应付和科目期初数");
    buttons->addWidget(Command5);
    buttons->addStretch();
    for (auto* b : {Command1, Command2, Command4, Command3}) buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, ui::window_action(this, &AccountListWindow::open_new_account_set));
    connect(Command4, &QPushButton::clicked, this, ui::window_action(this, &AccountListWindow::delete_current));
    connect(Command5, &QPushButton::clicked, this, ui::window_action(this, &AccountListWindow::make_demo_set));
    connect(Command3, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because it needs both the model and the table, the latter to select the first
    // row.
    requery();
}

// Defined here, where db::Server is a complete type; the header only declares it, and the
// unique_ptr member cannot be destroyed without the full definition.
AccountListWindow::~AccountListWindow() = default;

// Opens the server on the first call and keeps it for the window's lifetime. When opening throws,
// server_ stays empty, so the next call tries again; callers therefore call it inside their try
// blocks.
db::Server& AccountListWindow::server() {
    if (!server_) server_ = db::open_server(context_.server_name);
    return *server_;
}

void AccountListWindow::requery() {
    try {
        // Thrown so that a missing connection takes the same way out as a failed query: an empty
        // table and one message.
        if (!context_.main_connection) throw db::DbError(db::DbError::Kind::Connection, "主数据库没有连接.");
        model->set_result(context_.main_connection->query(kAccountSetListSql));
    } catch (const std::exception& e) {
        model->set_result({});
        ui::messages().info(std::string("帐套列表读取错误: ") + e.what());
    }
    if (model->rowCount() > 0) vsgrid1->selectRow(0);
}

void AccountListWindow::delete_current() {
    // Without a current row the first one is taken, and -1 stands for an empty list. With three
    // rows and none current, row 0 is the one offered for deletion.
    int row = vsgrid1->currentIndex().isValid() ? vsgrid1->currentIndex().row() : (model->rowCount() > 0 ? 0 : -1);
    if (row < 0 || row >= model->rowCount()) return;  // an empty list: nothing to delete
    try {
        auto id = model->value(row, "ID").integer().value_or(0);
        delete_account_set(context_, server(), id, model->value(row, "帐套名称").text(),
                           model->value(row, "数据库名称").text());
    } catch (const std::exception& e) {
        ui::messages().info(std::string("删除帐套失败: ") + e.what());
    }
    // Runs after a refusal or failure too, so the table shows what the main database holds now;
    // the selection returns to the first row.
    requery();
}

void AccountListWindow::open_new_account_set() {
    try {
        NewAccountSetWindow window(context_, server(), this);
        // The new window emits saved before it closes, so the list is already up to date when exec
        // returns.
        connect(&window, &NewAccountSetWindow::saved, this, ui::window_action(this, &AccountListWindow::requery));
        window.exec();
    } catch (const std::exception& e) {
        ui::messages().info(std::string("数据库服务器连接错误: ") + e.what());
    }
}

void AccountListWindow::make_demo_set() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        make_demo_account_set(context_, server());
    } catch (const std::exception& e) {
        // Each override cursor set needs one restore. It comes before the message here, so the box
        // does not appear under the wait cursor, and again on the normal path below.
        QApplication::restoreOverrideCursor();
        ui::messages().info(std::string("数据库服务器连接错误: ") + e.what());
        return;
    }
    QApplication::restoreOverrideCursor();
    requery();
}

}  // namespace morvantis::servermanager
