#pragma once
// frmdatalist, a read-only grid that a caller fills with the result of one
// query and shows modal: the stock-on-hand and history lookups of the
// purchase-order, stock-in and stock-out windows. The query names its
// columns by aliases; every column shows under its name.
#include <QDialog>
#include <string>

#include "platform/db/value.h"

class QLabel;
class QTableView;

namespace morvantis::db {
class Connection;
}

namespace morvantis::ui {
class PictureButton;
class ResultTableModel;
}  // namespace morvantis::ui

namespace morvantis::session {

struct LoginContext;

class DataListWindow : public QDialog {
    Q_OBJECT
public:
    explicit DataListWindow(QWidget* parent = nullptr);

    // Runs the query (user values as bound parameters) and, when it returns
    // at least one row, titles the window and fills the grid; false, with
    // nothing shown and no message, when it returns none.
    bool load(db::Connection& connection, const std::string& title, const std::string& sql,
              const db::Params& params = {});

    QWidget* Picture1;
    QLabel* lbtitle;
    QTableView* vsgrid1;
    ui::PictureButton* uc_exit1;

private:
    ui::ResultTableModel* model_;
};

// The whole use: load on the account set, then show modal until closed.
// False when the query returned no row (nothing was shown).
bool show_data_list(LoginContext& context, const std::string& title, const std::string& sql,
                    const db::Params& params = {}, QWidget* parent = nullptr);

}  // namespace morvantis::session
