#pragma once
// Cell and range addresses of a worksheet: "B12", "AB7", "A5:C7".
// Rows and columns count from 1; columns run from "A" to "XFD".
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace morvantis::excel {

inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxColumn = 16384;

struct CellRef {
    int row = 1;
    int column = 1;
    auto operator<=>(const CellRef&) const = default;
};

struct RangeRef {
    CellRef first;
    CellRef last;
    auto operator<=>(const RangeRef&) const = default;

    static RangeRef cell(CellRef c) { return RangeRef{c, c}; }
    int rows() const { return last.row - first.row + 1; }
    int columns() const { return last.column - first.column + 1; }
    long long cell_count() const { return static_cast<long long>(rows()) * columns(); }
    bool contains(CellRef c) const {
        return c.row >= first.row && c.row <= last.row && c.column >= first.column &&
               c.column <= last.column;
    }
    // Every column of its rows ("5:7"), or every row of its columns ("B:C").
    bool whole_rows() const { return first.column == 1 && last.column == kMaxColumn; }
    bool whole_columns() const { return first.row == 1 && last.row == kMaxRow; }
    bool intersects(const RangeRef& other) const {
        return first.row <= other.last.row && other.first.row <= last.row &&
               first.column <= other.last.column && other.first.column <= last.column;
    }
};

// "A" is 1, "Z" 26, "AA" 27, "XFD" 16384; letters in either case.
// nullopt for anything else or a column past "XFD".
std::optional<int> column_number(std::string_view letters);
// 1 is "A", 28 "AB"; empty for a number outside 1..16384.
std::string column_letters(int column);

// "B12", "$B$12", "b12"; nullopt when it is not a cell inside the sheet.
std::optional<CellRef> parse_cell(std::string_view address);
// "A5:C7" (corners in any order), a single cell "A5", whole rows "5:7" or
// whole columns "B:C".
std::optional<RangeRef> parse_range(std::string_view address);

std::string cell_address(CellRef cell);      // "B12"
std::string range_address(const RangeRef& range);  // "A5:C7", or "A5" for one cell

}  // namespace morvantis::excel
