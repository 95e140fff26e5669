/*
 * Converts between address text and numeric cell and range references, in both directions. Parsing
 * builds on column_number: parse_cell uses it for the letters, and parse_range tries whole rows,
 * then whole columns, then two cells. Malformed text, or text outside the sheet, gives nullopt and
 * not an exception. A parsed range has its first cell at the top left and its last at the bottom
 * right, whichever way the corners were written.
 */
#include "platform/excel/cell_address.h"

#include <algorithm>

namespace morvantis::excel {

std::optional<int> column_number(std::string_view letters) {
    // The limit of three letters also keeps n small: "ZZZ" comes to 18278, which the check against
    // kMaxColumn then refuses.
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        // Base 26 without a zero digit: "BC" goes to 2, then 2 * 26 + 3 = 55.
        n = n * 26 + (c - 'A' + 1);
    }
    if (n > kMaxColumn) return std::nullopt;
    return n;
}

std::string column_letters(int column) {
    if (column < 1 || column > kMaxColumn) return {};
    std::string out;
    while (column > 0) {
        // One is subtracted because there is no zero digit: 52 gives rest 25, "Z", then 51 / 26 =
        // 1 gives "A", so "AZ".
        int rest = (column - 1) % 26;
        out.insert(out.begin(), static_cast<char>('A' + rest));
        column = (column - 1) / 26;
    }
    return out;
}

std::optional<CellRef> parse_cell(std::string_view address) {
    std::size_t i = 0;
    if (i < address.size() && address[i] == '$') ++i;
    std::size_t letters_start = i;
    while (i < address.size() && ((address[i] >= 'A' && address[i] <= 'Z') ||
                                  (address[i] >= 'a' && address[i] <= 'z')))
        ++i;
    auto column = column_number(address.substr(letters_start, i - letters_start));
    if (!column) return std::nullopt;
    if (i < address.size() && address[i] == '$') ++i;
    // Refusing a leading zero rules out row 0 and also spellings such as "A05".
    if (i >= address.size() || address[i] == '0') return std::nullopt;
    long row = 0;
    for (; i < address.size(); ++i) {
        char c = address[i];
        if (c < '0' || c > '9') return std::nullopt;
        row = row * 10 + (c - '0');
        // Checked after each digit, so a long run of digits ends here before row can overflow.
        if (row > kMaxRow) return std::nullopt;
    }
    return CellRef{static_cast<int>(row), *column};
}

namespace {
// "5" or "$5" as a row, "B" or "$B" as a column.
std::optional<int> bare_row(std::string_view text) {
    if (!text.empty() && text[0] == '$') text.remove_prefix(1);
    if (text.empty() || text[0] == '0' || text.size() > 7) return std::nullopt;
    int row = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        row = row * 10 + (c - '0');
    }
    if (row > kMaxRow) return std::nullopt;
    return row;
}
std::optional<int> bare_column(std::string_view text) {
    if (!text.empty() && text[0] == '$') text.remove_prefix(1);
    return column_number(text);
}
}  // namespace

std::optional<RangeRef> parse_range(std::string_view address) {
    auto colon = address.find(':');
    if (colon != std::string_view::npos) {
        auto a = address.substr(0, colon), b = address.substr(colon + 1);
        // Both sides must be of the same kind: "7:5" becomes rows 5 to 7, while "5:B" falls
        // through to parse_cell and is refused.
        if (auto r1 = bare_row(a), r2 = bare_row(b); r1 && r2)
            return RangeRef{CellRef{std::min(*r1, *r2), 1}, CellRef{std::max(*r1, *r2), kMaxColumn}};
        if (auto c1 = bare_column(a), c2 = bare_column(b); c1 && c2)
            return RangeRef{CellRef{1, std::min(*c1, *c2)}, CellRef{kMaxRow, std::max(*c1, *c2)}};
    }
    if (colon == std::string_view::npos) {
        auto cell = parse_cell(address);
        if (!cell) return std::nullopt;
        return RangeRef{*cell, *cell};
    }
    auto a = parse_cell(address.substr(0, colon));
    // A second colon ends up in this half, where parse_cell refuses it.
    auto b = parse_cell(address.substr(colon + 1));
    if (!a || !b) return std::nullopt;
    return RangeRef{CellRef{std::min(a->row, b->row), std::min(a->column, b->column)},
                    CellRef{std::max(a->row, b->row), std::max(a->column, b->column)}};
}

std::string cell_address(CellRef cell) { return column_letters(cell.column) + std::to_string(cell.row); }

std::string range_address(const RangeRef& range) {
    if (range.first == range.last) return cell_address(range.first);
    // The whole sheet passes both tests; written as rows it is "1:1048576", which parse_range
    // reads back as the same range.
    if (range.whole_rows()) return std::to_string(range.first.row) + ":" + std::to_string(range.last.row);
    if (range.whole_columns()) return column_letters(range.first.column) + ":" + column_letters(range.last.column);
    return cell_address(range.first) + ":" + cell_address(range.last);
}

}  // namespace morvantis::excel
