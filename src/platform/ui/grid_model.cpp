/*
 * Presents a data control's recordset to Qt's views as a flat table and writes edited cells back
 * through it. Rebinding takes the list of shown fields and the number of rows fetched so far;
 * after that a grid column is turned into a recordset field through the list, while a grid row is
 * the recordset row of the same number. No cell values are kept here: they are read from the
 * recordset when a view asks. Rows fetched later are announced through canFetchMore() and
 * fetchMore(), so the row count can lag behind the recordset's until one of these or a rebind
 * catches up.
 */
#include "platform/ui/grid_model.h"

#include "platform/ui/data_control.h"
#include "platform/ui/messages.h"

namespace morvantis::ui {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::bind(DataControl* data_control) {
    data_control_ = data_control;
    rebind();
}

// The fields and row count change only between the begin and end calls, because views drop their
// indexes on a reset. A null or closed data control leaves no rows and no columns. Formats and
// alignments survive, keyed by grid column and not by field.
void GridModel::rebind() {
    beginResetModel();
    fields_.clear();
    rows_ = 0;
    if (data_control_ && data_control_->is_open()) {
        fields_ = data_control_->shown_fields();
        rows_ = data_control_->recordset().fetched_count();
    }
    endResetModel();
}

// With fields_ holding 2 and 5, column 1 gives field 5 and column 2 gives -1.
int GridModel::field_of(int column) const {
    return column >= 0 && column < static_cast<int>(fields_.size()) ? fields_[column] : -1;
}

// If a field is shown twice, the first column wins.
int GridModel::column_of_field(int field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] == field) return static_cast<int>(i);
    return -1;
}

void GridModel::set_column_format(int column, const std::string& pattern) {
    if (pattern.empty()) formats_.erase(column);
    else formats_[column] = pattern;
    // With no rows there is no cell to repaint; the format is stored all the same and used once
    // rows arrive.
    if (rows_ > 0 && column < columnCount()) emit dataChanged(index(0, column), index(rows_ - 1, column));
}

void GridModel::set_column_alignment(int column, Qt::Alignment alignment) {
    if (alignment == Qt::Alignment()) alignments_.erase(column);
    else alignments_[column] = alignment;
    if (rows_ > 0 && column < columnCount()) emit dataChanged(index(0, column), index(rows_ - 1, column));
}

void GridModel::set_editable(bool editable) { editable_ = editable; }

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

// Rows are checked against the count told to the views, not the recordset's. A read that throws
// gives an empty text, so painting goes on. The column's format touches only numbers; other values
// show their own text.
QString GridModel::text(int row, int column) const {
    if (!data_control_ || row < 0 || row >= rows_ || column < 0 || column >= columnCount()) return {};
    try {
        const db::Value& value = data_control_->recordset().row(row).at(fields_[column]);
        auto format = formats_.find(column);
        if (format != formats_.end() && value.is_number())
            return QString::fromStdString(format_decimal(*value.decimal(), format->second));
        return QString::fromStdString(value.text());
    } catch (const std::exception&) {
        return {};
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // An editor therefore opens on the formatted text, not on the raw value.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return text(index.row(), index.column());
    if (role == kCellIsNumberRole && data_control_) {
        try {
            const db::Value& value = data_control_->recordset().row(index.row()).at(fields_[index.column()]);
            if (!value.is_null()) return QVariant(value.is_number());
        } catch (const std::exception&) {
        }
        return {};
    }
    if (role == Qt::TextAlignmentRole && data_control_) {
        // Looked up first, so a column with a set alignment needs no row read.
        if (auto aligned = alignments_.find(index.column()); aligned != alignments_.end())
            return QVariant(aligned->second | Qt::AlignVCenter);
        try {
            const db::Value& value = data_control_->recordset().row(index.row()).at(fields_[index.column()]);
            if (value.is_number()) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        } catch (const std::exception&) {
        }
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (!data_control_ || section < 0 || section >= columnCount()) return {};
        return QString::fromStdString(data_control_->recordset().field_name(fields_[section]));
    }
    // An empty text keeps Qt's default row numbers out of the row headers.
    return QString();
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A field without a base column has nowhere to be written, so it stays read-only even in an
    // editable grid.
    if (editable_ && data_control_ && !data_control_->recordset().base_column(fields_[index.column()]).empty())
        f |= Qt::ItemIsEditable;
    return f;
}

// Moves the recordset to the edited row first, as the value is set on its current record, and
// leaves it there afterwards. Any failure cancels the update, shows a message, emits cell_refused
// and returns false.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !data_control_) return false;
    auto& recordset = data_control_->recordset();
    int field = fields_[index.column()];
    try {
        recordset.move_to(index.row());
        recordset.set_value(field, data_control_->value_from_text(field, value.toString().toStdString()));
        recordset.update();
    } catch (const db::WriteRefused& refusal) {
        recordset.cancel_update();
        messages().info(refusal.what());
        emit cell_refused(index.row(), index.column());
        return false;
    } catch (const std::exception& e) {
        recordset.cancel_update();
        messages().info(std::string("保存失败,请确认数据的正确性和数据的长度:") + recordset.field_name(field) +
                        "\n" + e.what());
        emit cell_refused(index.row(), index.column());
        return false;
    }
    emit dataChanged(index, index);
    emit cell_written(index.row(), index.column());
    return true;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    if (parent.isValid() || !data_control_ || !data_control_->is_open()) return false;
    auto& recordset = data_control_->recordset();
    // The second test covers rows the recordset has already fetched by another way: with 50 rows
    // shown and 80 fetched, it is true even when the recordset is complete.
    return !recordset.complete() || recordset.fetched_count() > rows_;
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    auto& recordset = data_control_->recordset();
    try {
        recordset.complete_keys();
    } catch (const std::exception& e) {
        messages().info(std::string("读取数据失败:") + e.what());
        // The row count is untouched, so a later request can try again.
        return;
    }
    int count = recordset.fetched_count();
    if (count <= rows_) return;
    // Both ends are inclusive: going from 50 to 120 rows inserts 50 to 119. The check above keeps
    // the range from being empty, which Qt does not accept.
    beginInsertRows({}, rows_, count - 1);
    rows_ = count;
    endInsertRows();
}

}  // namespace morvantis::ui
