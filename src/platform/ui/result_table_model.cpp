/*
 * Keeps a query result whole but shows only part of it. The shown_ list maps view columns to
 * result columns, and both cells and headers are read through it. Lookups by field name bypass it,
 * so the hidden key stays readable.
 */
#include "platform/ui/result_table_model.h"

#include "common/text.h"

namespace morvantis::ui {

void ResultTableModel::set_result(db::ResultSet result) {
    // The reset spans both members, so no view reads new rows through the old column map.
    beginResetModel();
    result_ = std::move(result);
    shown_.clear();
    // Columns ID, NAME, QTY give shown_ = {1, 2}: view column 0 reads result column 1.
    for (std::size_t i = 0; i < result_.columns.size(); ++i)
        if (!iequals(result_.columns[i].name, "ID")) shown_.push_back(static_cast<int>(i));
    endResetModel();
}

db::Value ResultTableModel::value(int row, const std::string& field) const {
    int column = result_.column_index(field);
    if (row < 0 || row >= static_cast<int>(result_.rows.size()) || column < 0) return {};
    return result_.rows[row][column];
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and a table's cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(result_.rows.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    return QString::fromStdString(result_.rows[index.row()][shown_[index.column()]].text());
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal && section < static_cast<int>(shown_.size()))
        return QString::fromStdString(result_.columns[shown_[section]].name);
    return section + 1;
}

}  // namespace morvantis::ui
