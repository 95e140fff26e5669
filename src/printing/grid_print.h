#pragma once
// Printing a grid through a workbook template: the title in A1, the
// captions in row 5 and the rows under them in the sheet columns that table
// xlsreport names, an optional total row, a footer line and a frame of thin
// lines around the captions and rows; then report.xlsx and its preview.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}
namespace morvantis::excel {
class Sheet;
class CellValue;
}

namespace morvantis::printing {

class PrintableGrid;

// The sheet column letters of the printed columns, the n-th row for the
// n-th column, trimmed, in the table's stored order. Throws DbError.
std::vector<std::string> read_print_columns(db::Connection& connection);

// The cell value of a grid text: a date typed as "2024-1-5" (a "-" as the
// third or fifth character) becomes "2024-01-05"; a number of a numeric
// column becomes a number; anything else stays the text it is.
excel::CellValue grid_cell_value(const std::string& text, bool numeric);

// A date text as "YYYY-MM-DD", or nullopt when the text is no such date.
std::optional<std::string> reformat_grid_date(const std::string& text);

// Writes the printout into the sheet. Throws WorkbookError before writing
// anything when the column letters do not cover the grid.
void write_grid_sheet(excel::Sheet& sheet, const PrintableGrid& grid, const std::vector<std::string>& letters,
                      const std::string& title, bool total_row, const std::string& total_text,
                      const std::string& footer_text);

// The frame every template printout shares: a new application, the
// template's sheet "sheet1" (`template_name` as the print code names it),
// `write` fills the sheet, the preview caption, report.xlsx saved and
// previewed (`report_name` names the file a print to file proposes); with
// `close_after_preview` the workbooks close once the preview
// is on its way. Any failure up to the save (including one `write` throws)
// closes the workbooks, shows the print error message and returns false;
// the template is never written. True once the printout is saved.
bool print_through_template(const std::string& template_name, const std::string& report_name,
                            const std::function<void(excel::Sheet&)>& write, bool close_after_preview = false);

// The print of a grid. `template_name` as the print code names it
// ("ckda.xls"); `mode` "3" adds the total row, "0" closes the workbooks
// after the preview, any other number prints the list alone. Any failure
// before the save (a mode that is no number, a missing or broken template,
// no sheet "sheet1", table xlsreport unreadable or too short, a printout
// that cannot be saved) shows the print error message and returns false;
// the template is never written. True once the printout is saved and on
// its way to the preview.
bool print_grid_to_excel(db::Connection& account_connection, const std::string& template_name,
                         const PrintableGrid& grid, const std::string& title, const std::string& mode,
                         const std::string& total_text, const std::string& footer_text);

}  // namespace morvantis::printing
