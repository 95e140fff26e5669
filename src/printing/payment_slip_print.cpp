#include "printing/payment_slip_print.h"

#include "common/text.h"
#include "platform/excel/workbook.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"

namespace morvantis::printing {

using excel::CellRef;
using excel::CellValue;
using excel::RangeRef;

namespace {

constexpr int kSlipFirstFieldRow = 5;

CellValue slip_cell(const std::string& text) { return text.empty() ? CellValue() : CellValue(text); }

void write_slip_sheet(excel::Sheet& sheet, const PrintableGrid& grid, int row, const std::string& copy_note,
                      const std::string& signature_line, const std::string& title) {
    const int columns = grid.column_count();
    if (columns <= 0) throw excel::WorkbookError("表格中没有可打印的列");
    if (row < 0 || row >= grid.row_count()) throw excel::WorkbookError("表格中没有第 " + std::to_string(row + 1) + " 行");
    sheet.set_value(CellRef{1, 1}, slip_cell(trim(title)));
    for (int c = 0; c < columns; ++c) {
        sheet.set_value(CellRef{kSlipFirstFieldRow + c, 1}, slip_cell(grid.caption(c)));
        sheet.set_value(CellRef{kSlipFirstFieldRow + c, 2}, slip_cell(grid.text(row, c)));
    }
    const int last_field_row = kSlipFirstFieldRow + columns - 1;
    sheet.set_value(CellRef{last_field_row + 1, 1}, slip_cell(copy_note));
    sheet.set_value(CellRef{last_field_row + 2, 1}, slip_cell(signature_line));
    sheet.range(RangeRef{CellRef{kSlipFirstFieldRow, 1}, CellRef{last_field_row, 2}})
        .set_all_borders(excel::LineStyle::Continuous);
}

}  // namespace

bool print_payment_slip_to_excel(const std::string& template_name, const PrintableGrid& grid, int row,
                                 const std::string& copy_note, const std::string& signature_line,
                                 const std::string& title) {
    return print_through_template(template_name, title, [&](excel::Sheet& sheet) {
        write_slip_sheet(sheet, grid, row, copy_note, signature_line, title);
    });
}

}  // namespace morvantis::printing
