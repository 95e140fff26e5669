#pragma once
// A grid as the printing sees it: captions over rows of cell texts, which
// columns hold numbers and the footer totals under the columns. The row
// marker column of a grid is not part of it.
#include <map>
#include <set>
#include <string>
#include <vector>

class QAbstractItemModel;

namespace morvantis::printing {

class PrintableGrid {
public:
    virtual ~PrintableGrid() = default;
    virtual int column_count() const = 0;
    // Data rows; the caption row is not counted.
    virtual int row_count() const = 0;
    // Columns and rows count from 0.
    virtual std::string caption(int column) const = 0;
    virtual std::string text(int row, int column) const = 0;
    // Numbers of such a column print as numbers, the others as their text.
    virtual bool is_numeric(int column) const { return false; }
    // The total shown under the column, "" when none.
    virtual std::string footer(int column) const { return {}; }
};

// A grid held as plain texts.
class TablePrintableGrid final : public PrintableGrid {
public:
    TablePrintableGrid() = default;
    TablePrintableGrid(std::vector<std::string> captions, std::vector<std::vector<std::string>> rows,
                       std::set<int> numeric_columns = {})
        : captions_(std::move(captions)), rows_(std::move(rows)), numeric_(std::move(numeric_columns)) {}

    void set_footer(int column, std::string text) { footers_[column] = std::move(text); }

    int column_count() const override { return static_cast<int>(captions_.size()); }
    int row_count() const override { return static_cast<int>(rows_.size()); }
    std::string caption(int column) const override { return captions_.at(column); }
    std::string text(int row, int column) const override;
    bool is_numeric(int column) const override { return numeric_.count(column) > 0; }
    std::string footer(int column) const override;

private:
    std::vector<std::string> captions_;
    std::vector<std::vector<std::string>> rows_;
    std::set<int> numeric_;
    std::map<int, std::string> footers_;
};

// Any Qt item model: the horizontal header gives the captions, the display
// texts the cells. A model that reads its rows in pages is read to the end
// first, so every row prints. A column is numeric when the caller says so
// or when every value it holds is a number (ui::kCellIsNumberRole where the
// model answers it, else the type of the value).
class ModelPrintableGrid final : public PrintableGrid {
public:
    // `columns`: the model columns to print, in order; empty: all of them.
    explicit ModelPrintableGrid(QAbstractItemModel& model, std::vector<int> columns = {},
                                std::set<int> numeric_columns = {});

    int column_count() const override { return static_cast<int>(columns_.size()); }
    int row_count() const override;
    std::string caption(int column) const override;
    std::string text(int row, int column) const override;
    bool is_numeric(int column) const override;

private:
    QAbstractItemModel& model_;
    std::vector<int> columns_;
    std::set<int> numeric_;  // model columns
    mutable std::map<int, bool> detected_;
};

// The footer totals as one line: " " + caption + total for every column
// with a total, in column order.
std::string footer_totals_line(const PrintableGrid& grid);

}  // namespace morvantis::printing
