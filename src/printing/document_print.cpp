#include "printing/document_print.h"

#include <algorithm>

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/excel/workbook.h"
#include "platform/ui/messages.h"
#include "printing/settings/document_settings.h"
#include "printing/grid_print.h"
#include "printing/print_frame.h"
#include "printing/print_output.h"
#include "printing/printable_grid.h"
#include "printing/report_workbook.h"

namespace morvantis::printing {

using excel::CellRef;
using excel::CellValue;

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The sheet column of every printed grid column, from table xlsreport.
std::vector<int> document_sheet_columns(const std::vector<std::string>& letters, int printed_columns) {
    if (printed_columns <= 0) throw excel::WorkbookError("单据表格中没有可打印的列");
    if (static_cast<int>(letters.size()) < printed_columns)
        throw excel::WorkbookError("打印列表 xlsreport 只有 " + std::to_string(letters.size()) + " 行，单据有 " +
                                   std::to_string(printed_columns) + " 列");
    std::vector<int> columns;
    for (int c = 0; c < printed_columns; ++c) {
        auto number = excel::column_number(trim(letters[c]));
        if (!number) throw excel::WorkbookError("打印列表 xlsreport 的列字母不正确：" + letters[c]);
        columns.push_back(*number);
    }
    return columns;
}

// The print position of every header field, by its caption among the
// header table's field rows (the first in field order); a field without a
// row prints nothing.
std::vector<FieldPosition> header_positions(db::Connection& connection, const std::string& header_table,
                                            const std::vector<HeaderField>& fields) {
    auto rows = connection.query("select gridcaption, printstring from gridoption where tablename = ? order by xh",
                                 {header_table});
    std::vector<FieldPosition> positions;
    for (const HeaderField& field : fields) {
        FieldPosition position;
        for (auto& row : rows.rows) {
            if (!database_text_equal(row.at(0).text(), field.caption)) continue;
            position = parse_field_position(trim(row.at(1).text()));
            break;
        }
        positions.push_back(position);
    }
    return positions;
}

}  // namespace

FieldPosition parse_field_position(const std::string& printstring) {
    FieldPosition position;
    if (printstring.empty()) return position;
    if (printstring[0] == 'T') {
        if (auto cell = excel::parse_cell(printstring.substr(1, 3))) {
            position.kind = FieldPosition::Kind::Head;
            position.cell = *cell;
        }
        return position;
    }
    if (printstring[0] == 'B' && printstring.size() >= 3 && is_ascii_letter(printstring[1])) {
        std::string digits = printstring.substr(2, 2);
        for (char c : digits)
            if (!is_ascii_digit(c)) return position;
        int offset = std::stoi(digits);
        if (offset < 1) return position;
        position.kind = FieldPosition::Kind::Foot;
        position.column = *excel::column_number(std::string(1, printstring[1]));
        position.offset = offset;
    }
    return position;
}

DocumentPageSettings document_page_settings(const DocumentSettings& s) {
    DocumentPageSettings page;
    auto caption_row = settings_whole_number(s.caption_row);
    if (!caption_row || *caption_row < 1 || *caption_row >= excel::kMaxRow)
        throw excel::WorkbookError("页表头行数不正确：" + s.caption_row);
    page.caption_row = *caption_row;
    page.lines_per_page = std::max(0, settings_whole_number(s.lines_per_page).value_or(0));
    page.page_totals = s.page_totals;
    for (int n = 0; n < 4; ++n) {
        auto grid_column = settings_whole_number(s.total_columns[n]);
        auto sheet_column = excel::column_number(trim(s.total_letters[n]));
        if (grid_column && *grid_column > 0 && sheet_column) page.sums[n] = {*grid_column, *sheet_column};
    }
    page.frames = s.frames;
    page.blank_lines = s.blank_lines;
    page.merge_columns = s.merge_columns;
    for (auto& letter : s.merged_letters)
        if (auto column = excel::column_number(trim(letter))) page.merged_columns.push_back(*column);
    page.remarks = s.remarks;
    return page;
}

std::string header_print_value(const HeaderField& field, bool values_only) {
    if (values_only) return trim(field.text);
    return field.caption + ":" + trim(field.text);
}

bool print_document_to_excel(db::Connection& account_connection, const std::string& company_name,
                             const std::string& template_name, const PrintableGrid& lines,
                             const std::vector<HeaderField>& header_fields, const std::string& footer_text,
                             const std::string& document_name, const std::string& header_table) {
    if (lines.row_count() <= 0) {
        ui::messages().info(kNothingToPrintText);
        return false;
    }
    // The fields in use come first; the walk ends at the first hidden one.
    std::vector<HeaderField> printed;
    for (const HeaderField& field : header_fields) {
        if (!field.visible) break;
        printed.push_back(field);
    }

    std::string mode;
    auto saved = save_through_template(template_name, [&](excel::Sheet& sheet) {
        auto settings = load_document_settings(account_connection, document_name);
        if (!settings) throw excel::WorkbookError("系统设定表中没有单据设定：" + document_name);
        mode = trim(settings->print_mode);
        DocumentPageSettings page = document_page_settings(*settings);
        std::vector<int> columns = document_sheet_columns(read_print_columns(account_connection), lines.column_count());
        std::vector<FieldPosition> positions = header_positions(account_connection, header_table, printed);

        std::string company = trim(company_name);
        sheet.set_value(CellRef{1, 1}, company.empty() ? CellValue() : CellValue(company));
        std::vector<FootField> foot_fields;
        for (std::size_t i = 0; i < printed.size(); ++i) {
            const FieldPosition& position = positions[i];
            std::string value = header_print_value(printed[i], settings->values_only);
            if (position.kind == FieldPosition::Kind::Head)
                sheet.set_value(position.cell, value.empty() ? CellValue() : CellValue(value));
            else if (position.kind == FieldPosition::Kind::Foot)
                foot_fields.push_back({position.column, position.offset, value});
        }

        DocumentPages pages(sheet, page, columns, foot_fields);
        int last_row = pages.write(lines);
        // The signature line once, under the last page; a pre-printed form
        // carries its own.
        if (!settings->values_only && !trim(footer_text).empty())
            sheet.set_value(CellRef{last_row + 1, 1}, CellValue(footer_text));
    });
    if (!saved) return false;

    // The output works from the saved file, so no workbook of the print
    // stays open behind it.
    saved->application->close_all_workbooks();
    if (mode == kPrintDirect)
        print_output().print(saved->path);
    else if (mode == kPrintPreview)
        print_output().preview(saved->path, kPreviewCaption, document_name);
    else if (mode == kPrintPreviewEditable)
        print_output().open_for_editing(saved->path);
    return true;
}

}  // namespace morvantis::printing
