/*
 * Copies one table into a database of the login's server, replacing what the target table holds.
 * The source kind is fixed at construction, another database of that server or a database file,
 * and open_source turns it into a connection. The transfer and the account-name filling open
 * connections of their own from the text boxes and drop them when they end, so an edit in a box
 * counts from the next click. The transfer checks and asks before it writes.
 */
#include "admin/windows/table_transfer_window.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "admin/table_transfer.h"
#include "common/text.h"
#include "forms/records/forms_error.h"
#include "platform/db/connection.h"
#include "platform/db/connection_string.h"
#include "platform/ui/file_icons_by_name.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"
#include "platform/ui/window_action.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

namespace morvantis::admin {

namespace {

QLineEdit* transfer_box(QWidget* parent, const QString& name, const QString& text) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

TableTransferWindow::TableTransferWindow(session::WindowCatalog& catalog, TransferSource source, QWidget* parent)
    : QWidget(parent), context_(catalog.context()), source_(source) {
    setObjectName(source == TransferSource::ServerDatabase ? kServerTransferWindow : kFileTransferWindow);
    setWindowTitle("Form1");
    // Closing the window deletes it, so it must be created with new and no pointer to it may be
    // used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 220);

    auto* layout = new QGridLayout(this);
    const QString server = QString::fromStdString(db::server_for_display(context_.server_name));
    for (int side = 0; side < 2; ++side) {
        // The server is the login's: both sides are databases of it.
        Text1[side] = transfer_box(this, QString("Text1_%1").arg(side), server);
        Text1[side]->setReadOnly(true);
        // Only the target side starts with the login's database; the source box stays empty, so
        // the operator has to name the source.
        Text2[side] = transfer_box(this, QString("Text2_%1").arg(side),
                                   side == 1 ? QString::fromStdString(context_.database_name) : QString());
        Text3[side] = transfer_box(this, QString("Text3_%1").arg(side), QString());
        // Source boxes go in grid column 0 and target boxes in column 2, which leaves column 1 for
        // the buttons between them.
        const int column = side == 0 ? 0 : 2;
        layout->addWidget(Text1[side], 0, column);
        layout->addWidget(Text2[side], 1, column);
        layout->addWidget(Text3[side], 2, column);
    }
    Command2 = new QPushButton(">>", this);
    Command2->setObjectName("Command2");
    Command1 = new QPushButton("<<", this);
    Command1->setObjectName("Command1");
    Command3 = new QPushButton("Command3", this);
    Command3->setObjectName("Command3");
    layout->addWidget(Command2, 0, 1);
    layout->addWidget(Command1, 1, 1);
    layout->addWidget(Command3, 3, 1);
    browse_source = new QPushButton("...", this);
    browse_source->setObjectName("browse_source");
    layout->addWidget(browse_source, 1, 3);
    // Both variants create the button, so browse_source is a valid pointer in either; the server
    // variant only hides it.
    browse_source->setVisible(source_ == TransferSource::EmbeddedFile);

    connect(Command2, &QPushButton::clicked, this, ui::window_action(this, &TableTransferWindow::transfer));
    // The account names are filled only in the server variant, so the file variant leaves Command3
    // unconnected.
    if (source_ == TransferSource::ServerDatabase)
        connect(Command3, &QPushButton::clicked, this,
                ui::window_action(this, &TableTransferWindow::fill_account_names));
    connect(browse_source, &QPushButton::clicked, this,
            ui::window_action(this, &TableTransferWindow::pick_source_file));
}

std::unique_ptr<db::Connection> TableTransferWindow::open_source() {
    const std::string named = Text2[0]->text().toStdString();
    // A file path is used exactly as typed, because blanks can belong to it; a database name is
    // trimmed below.
    if (source_ == TransferSource::EmbeddedFile) return db::open_connection(embedded_file_connection_string(named));
    return db::open_connection(context_.connection_string_for(trim(named)));
}

std::unique_ptr<db::Connection> TableTransferWindow::open_target() {
    return db::open_connection(context_.connection_string_for(trim(Text2[1]->text().toStdString())));
}

void TableTransferWindow::transfer() {
    // This one name serves both sides: the table is read from the source and written in the target
    // under the name in Text3[0].
    const std::string table = trim(Text3[0]->text().toStdString());
    if (table.empty()) {
        ui::messages().info("请输入要转入的表名!");
        return;
    }
    // The caption changes before any check, so it keeps the table's name even when the transfer is
    // refused or declined.
    setWindowTitle(QString::fromStdString(table));
    try {
        auto source = open_source();
        auto target = open_target();
        // Both connections are open and the table is checked before the operator is asked, so a
        // refusal by the check comes before any row is deleted.
        check_transfer_table(*source, *target, table);
        // The read-only test concerns the target alone, since the source is only read from. It
        // precedes the question so that nobody confirms a clearing that would then be refused.
        if (ui::tell_if_read_only(*target)) return;
        if (!ui::messages().ask_yes_no("转入前将清空目标数据库" + target->database() + "中表" + table +
                                       "的全部数据,确定吗?"))
            return;
        transfer_table(*source, *target, table);
    } catch (const forms::FormsError& error) {
        // Only FormsError is turned into a message here; other exceptions pass on to the caller.
        // Both connections are already released at this point, because they are local to the try
        // block.
        ui::messages().info(error.what());
        return;
    }
    if (source_ == TransferSource::ServerDatabase) {
        ui::messages().plain("数据转入完成");
        // The cursor returns to the table name so that the next table can be typed at once.
        Text3[0]->setFocus();
        Text3[0]->setCursorPosition(0);
    }
}

void TableTransferWindow::fill_account_names() {
    // Works on the target alone, so the source boxes may be empty or wrong without effect.
    auto target = open_target();
    fill_voucher_account_names(*target);
}

void TableTransferWindow::pick_source_file() {
    // Qt's own dialog, listing the files by name (file_icons_by_name.h): the
    // system's dialog reads the files it lists.
    QFileDialog dialog(this, "选择数据库文件", Text2[0]->text(), "数据库文件 (*.sqlite)");
    // This option is set before the other properties, since Qt expects the choice of dialog to be
    // made first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(ui::file_icons_by_name());
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog leaves the path already in the box unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Text2[0]->setText(dialog.selectedFiles().constFirst());
}

}  // namespace morvantis::admin
