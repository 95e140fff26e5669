/*
 * Shows the rows of one query in a modal, read-only grid. show_data_list drives it: it needs an
 * open account connection, lets load run the query and fill the model, and opens the dialog only
 * if rows came back.
 */
#include "platform/ui/title_label.h"
#include "session/data_list_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/db/connection.h"
#include "platform/db/key_order.h"
#include "platform/ui/picture_button.h"
#include "platform/ui/result_table_model.h"
#include "platform/ui/document_background.h"
#include "session/login_context.h"

namespace morvantis::session {

DataListWindow::DataListWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("frmdatalist");
    setWindowTitle(QString());
    resize(640, 420);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Picture1 = new QWidget(this);
    Picture1->setObjectName("Picture1");
    Picture1->setAutoFillBackground(true);
    ui::set_document_background(*Picture1);
    outer->addWidget(Picture1);

    auto* layout = new QVBoxLayout(Picture1);
    lbtitle = ui::make_title_label(Picture1, "数据列表", 14, "#c00000");
    layout->addWidget(lbtitle);

    vsgrid1 = new QTableView(Picture1);
    vsgrid1->setObjectName("vsgrid1");
    vsgrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vsgrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    vsgrid1->setAlternatingRowColors(true);
    model_ = new ui::ResultTableModel(this);
    vsgrid1->setModel(model_);
    // The stretch of 1 gives the grid the spare height when the window grows.
    layout->addWidget(vsgrid1, 1);

    uc_exit1 = new ui::PictureButton(ui::ButtonFace::Exit, Picture1);
    uc_exit1->setObjectName("uc_exit1");
    layout->addWidget(uc_exit1, 0, Qt::AlignRight);
    connect(uc_exit1, &ui::PictureButton::pressed, this, &QDialog::accept);
}

bool DataListWindow::load(db::Connection& connection, const std::string& title, const std::string& sql,
                          const db::Params& params) {
    db::ResultSet result = connection.query(db::in_key_order(connection, sql), params);
    // Leaves before the title or the model is touched, so an empty result keeps what the window
    // held.
    if (result.rows.empty()) return false;
    lbtitle->setText(QString::fromStdString(title));
    // The result is moved away here, so its rows must be tested before this line.
    model_->set_result(std::move(result));
    // Widths are measured from the model's contents, so this has to follow set_result.
    vsgrid1->resizeColumnsToContents();
    return true;
}

bool show_data_list(LoginContext& context, const std::string& title, const std::string& sql,
                    const db::Params& params, QWidget* parent) {
    // A missing connection gives the same false as a query without rows; callers cannot tell them
    // apart.
    if (!context.account_connection) return false;
    DataListWindow window(parent);
    if (!window.load(*context.account_connection, title, sql, params)) return false;
    // Blocks until the window is closed, which lets the dialog live on the stack.
    window.exec();
    return true;
}

}  // namespace morvantis::session
