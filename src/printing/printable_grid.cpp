/*
 * Gives the print code one view of a grid, whether its cells are stored texts or come from a Qt
 * model. The model grid reads all rows at construction and then asks the model at each call,
 * translating printed columns to model columns through columns_. It remembers only the verdict on
 * which columns are numeric.
 */
#include "printing/printable_grid.h"

#include <QAbstractItemModel>

#include "platform/ui/item_roles.h"

namespace morvantis::printing {

// A row may be shorter than the captions: column 3 of a row with two cells is "". A row outside
// the grid throws, from at().
std::string TablePrintableGrid::text(int row, int column) const {
    const auto& cells = rows_.at(row);
    return column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

std::string TablePrintableGrid::footer(int column) const {
    auto it = footers_.find(column);
    return it == footers_.end() ? std::string() : it->second;
}

ModelPrintableGrid::ModelPrintableGrid(QAbstractItemModel& model, std::vector<int> columns,
                                       std::set<int> numeric_columns)
    : model_(model), columns_(std::move(columns)), numeric_(std::move(numeric_columns)) {
    while (model_.canFetchMore(QModelIndex())) {
        int before = model_.rowCount();
        model_.fetchMore(QModelIndex());
        // A model that promises more rows but adds none would otherwise keep this loop running for
        // ever.
        if (model_.rowCount() == before) break;
    }
    if (columns_.empty())
        for (int c = 0; c < model_.columnCount(); ++c) columns_.push_back(c);
}

int ModelPrintableGrid::row_count() const { return model_.rowCount(); }

std::string ModelPrintableGrid::caption(int column) const {
    return model_.headerData(columns_.at(column), Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

std::string ModelPrintableGrid::text(int row, int column) const {
    return model_.data(model_.index(row, columns_.at(column)), Qt::DisplayRole).toString().toStdString();
}

// Asks the caller's set first, then the remembered verdict, and scans the rows only once per
// column; rows changed after that do not alter the answer. Values 3, empty, 4.5 make a numeric
// column, 3 and "x" do not, and a column with no values is not numeric.
bool ModelPrintableGrid::is_numeric(int column) const {
    int model_column = columns_.at(column);
    if (numeric_.count(model_column)) return true;
    if (auto it = detected_.find(model_column); it != detected_.end()) return it->second;
    bool numeric = false;
    for (int r = 0; r < model_.rowCount(); ++r) {
        const QModelIndex index = model_.index(r, model_column);
        // A model over stored values says which hold numbers; its texts are
        // the numbers as the grid shows them.
        if (QVariant is_number = model_.data(index, ui::kCellIsNumberRole); is_number.isValid()) {
            numeric = is_number.toBool();
            // One number is not enough: a later row can still overturn the verdict, while the
            // first value that is no number ends the scan.
            if (numeric) continue;
            break;
        }
        QVariant v = model_.data(index, Qt::EditRole);
        // An empty cell says nothing about its column.
        if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) continue;
        switch (v.typeId()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
            numeric = true;
            // This continues the row loop; the break below leaves only the switch and reaches the
            // lines that settle on false.
            continue;
        default:
            break;
        }
        numeric = false;
        break;
    }
    detected_[model_column] = numeric;
    return numeric;
}

// For 数量 with total 3 and 金额 with total 120.00 the line is " 数量3 金额120.00", leading blank
// included; without totals it is empty.
std::string footer_totals_line(const PrintableGrid& grid) {
    std::string line;
    for (int c = 0; c < grid.column_count(); ++c) {
        std::string total = grid.footer(c);
        if (!total.empty()) line += " " + grid.caption(c) + total;
    }
    return line;
}

}  // namespace morvantis::printing
