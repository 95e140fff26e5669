#pragma once
// The lists an operator picks one row from (the goods and stock pickers, the
// account picker, the document and pull lists): a double-click on a row, or
// Enter on the current row, picks it. The pick runs as a window action.
//
//   ui::pick_rows(*vsgrid1->view(), [this](const QModelIndex& row) { pick_row(row.row()); });
#include <functional>

class QAbstractItemView;
class QModelIndex;

namespace morvantis::ui {

void pick_rows(QAbstractItemView& view, std::function<void(const QModelIndex&)> pick);

}  // namespace morvantis::ui
