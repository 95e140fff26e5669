#include "printing/grid_print.h"

#include <algorithm>
#include <cctype>

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/excel/workbook.h"
#include "printing/print_frame.h"
#include "printing/print_output.h"
#include "printing/printable_grid.h"
#include "printing/report_workbook.h"

namespace morvantis::printing {

using excel::CellRef;
using excel::CellValue;
using excel::RangeRef;

namespace {

constexpr int kCaptionRow = 5;

// "10:30" or "10:30:15".
bool is_time_of_day(std::string_view text) {
    auto parts = split(text, ':');
    if (parts.size() < 2 || parts.size() > 3) return false;
    const int limits[] = {24, 60, 60};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty() || parts[i].size() > 2) return false;
        for (char c : parts[i])
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        if (std::stoi(parts[i]) >= limits[i]) return false;
    }
    return true;
}

// The number format that shows a number with as many decimals as its text.
std::string decimals_format(int scale) { return scale <= 0 ? "0" : "0." + std::string(scale, '0'); }

// The width a printed text needs, in the sheet's character units: a Chinese
// (three- or four-byte) character takes two, any other one.
double print_width(std::string_view text) {
    double units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        units += c >= 0xE0 ? 2 : 1;
    }
    return units;
}

// Widest a column grows to fit its texts, so that one very long text does
// not push the other columns off the page.
constexpr double kWidestPrintColumn = 80;
// Excel's width of a column that the template does not size.
constexpr double kStandardColumnWidth = 8.43;

}  // namespace

std::vector<std::string> read_print_columns(db::Connection& connection) {
    auto result = connection.query("select mc from xlsreport order by ID");
    std::vector<std::string> letters;
    for (auto& row : result.rows) letters.push_back(trim(row.at(0).text()));
    return letters;
}

std::optional<std::string> reformat_grid_date(const std::string& text) {
    std::string t = trim(text);
    bool third = t.size() > 2 && t[2] == '-';
    bool fifth = t.size() > 4 && t[4] == '-';
    if (!third && !fifth) return std::nullopt;
    std::string date = t;
    if (auto blank = t.find(' '); blank != std::string::npos) {
        if (!is_time_of_day(trim(t.substr(blank + 1)))) return std::nullopt;
        date = t.substr(0, blank);
    }
    if (date.find('/') != std::string::npos) return std::nullopt;
    auto parsed = parse_date(date);
    if (!parsed) return std::nullopt;
    if (date.find('-') == 2) {
        // A two-digit year: 00 to 29 are this century, 30 to 99 the last.
        parsed->year += parsed->year < 30 ? 2000 : 1900;
        if (!is_valid_date(parsed->year, parsed->month, parsed->day)) return std::nullopt;
    } else if (date.find('-') != 4) {
        return std::nullopt;
    }
    return format_date(*parsed);
}

CellValue grid_cell_value(const std::string& text, bool numeric) {
    if (text.empty()) return {};
    if (auto date = reformat_grid_date(text)) return CellValue(*date);
    if (numeric)
        if (auto number = Decimal::parse(text)) return CellValue(*number);
    return CellValue(text);
}

void write_grid_sheet(excel::Sheet& sheet, const PrintableGrid& grid, const std::vector<std::string>& letters,
                      const std::string& title, bool total_row, const std::string& total_text,
                      const std::string& footer_text) {
    const int columns = grid.column_count();
    const int rows = grid.row_count() + 1;  // with the caption row
    if (columns <= 0) throw excel::WorkbookError("表格中没有可打印的列");
    const std::size_t needed = std::max<std::size_t>(columns, total_row ? 2 : 0);
    if (letters.size() < needed)
        throw excel::WorkbookError("打印列表 xlsreport 只有 " + std::to_string(letters.size()) + " 行，表格有 " +
                                   std::to_string(columns) + " 列");
    std::vector<int> sheet_columns;
    for (std::size_t i = 0; i < needed; ++i) {
        auto number = excel::column_number(trim(letters[i]));
        if (!number) throw excel::WorkbookError("打印列表 xlsreport 的列字母不正确：" + letters[i]);
        sheet_columns.push_back(*number);
    }

    auto put = [&](CellRef cell, const CellValue& value) {
        sheet.set_value(cell, value);
        // A number keeps the decimals the grid showed, unless the template
        // gave the cell a format of its own.
        if (auto* number = value.number_if(); number && number->scale() > 0 &&
                                               sheet.format(cell).number_format == "General")
            sheet.set_number_format(RangeRef::cell(cell), decimals_format(number->scale()));
    };

    put(CellRef{1, 1}, CellValue(title));
    for (int c = 0; c < columns; ++c) {
        const int column = sheet_columns[c];
        const bool numeric = grid.is_numeric(c);
        CellValue caption = grid_cell_value(grid.caption(c), false);
        double needed = print_width(caption.display());
        put(CellRef{kCaptionRow, column}, caption);
        for (int r = 1; r < rows; ++r) {
            CellValue value = grid_cell_value(grid.text(r - 1, c), numeric);
            needed = std::max(needed, print_width(value.display()));
            put(CellRef{kCaptionRow + r, column}, value);
        }
        // The column fits its caption and texts (with a little room); a
        // template's wider column stays as it is.
        needed = std::min(needed + 2, kWidestPrintColumn);
        if (needed > sheet.column_width(column).value_or(kStandardColumnWidth)) sheet.set_column_width(column, needed);
    }
    const int last_column = sheet_columns[columns - 1];
    int footer_row = rows + kCaptionRow;
    if (total_row) {
        if (!trim(total_text).empty()) put(CellRef{footer_row, sheet_columns[0]}, CellValue("合计"));
        put(CellRef{footer_row, sheet_columns[1]}, total_text.empty() ? CellValue() : CellValue(total_text));
        ++footer_row;
    }
    put(CellRef{footer_row, 1}, footer_text.empty() ? CellValue() : CellValue(footer_text));

    // The frame: captions and rows, not the total row or the footer.
    RangeRef frame{CellRef{kCaptionRow, 1}, CellRef{rows + kCaptionRow - 1, last_column}};
    sheet.range(frame).set_all_borders(excel::LineStyle::Continuous);
}

bool print_through_template(const std::string& template_name, const std::string& report_name,
                            const std::function<void(excel::Sheet&)>& write, bool close_after_preview) {
    std::optional<SavedPrintout> saved = save_through_template(template_name, write);
    if (!saved) return false;
    print_output().preview(saved->path, saved->application->caption(), report_name);
    if (close_after_preview) saved->application->close_all_workbooks();
    return true;
}

bool print_grid_to_excel(db::Connection& account_connection, const std::string& template_name,
                         const PrintableGrid& grid, const std::string& title, const std::string& mode,
                         const std::string& total_text, const std::string& footer_text) {
    auto mode_number = Decimal::parse(mode);
    if (!mode_number) {
        show_print_error();
        return false;
    }
    const bool total_row = *mode_number == Decimal(3);
    return print_through_template(
        template_name, title,
        [&](excel::Sheet& sheet) {
            write_grid_sheet(sheet, grid, read_print_columns(account_connection), title, total_row, total_text,
                             footer_text);
        },
        mode == "0");
}

}  // namespace morvantis::printing
