#pragma once
// Printing one business document through its kind's template: the company
// name in A1, the head fields at their cells, the lines page by page with
// page sums, frames, foot fields and remark lines (document_pages.h), the
// signature line under the last page; then report.xlsx is printed,
// previewed or opened for editing as the kind's print mode says.
//
// The layout follows the kind's row of table `setting` and the print
// position `gridoption.printstring` of each header field:
//   "T" + a cell ("TA3"): a head field, printed once at that cell;
//   "B" + a column letter + a row offset ("BA02"): a foot field, printed at
//       every page end that many rows below the page's last line;
//   anything else: not printed.
#include <string>
#include <vector>

#include "platform/excel/cell_address.h"
#include "printing/document_pages.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::printing {

class PrintableGrid;
struct DocumentSettings;

inline constexpr const char* kNothingToPrintText = "无数据可打印。";

// One header field of the document window, in slot order.
struct HeaderField {
    std::string caption;  // the label's caption, untrimmed
    std::string text;     // the value as shown
    bool visible = true;
};

// Where a header field prints.
struct FieldPosition {
    enum class Kind { None, Head, Foot };
    Kind kind = Kind::None;
    excel::CellRef cell;  // Head
    int column = 0;       // Foot
    int offset = 0;       // Foot: rows below the page's last line, at least 1
};

// Reads a trimmed print position. A head position whose cell is not a cell
// of the sheet, and a foot position that is not one column letter and a
// row offset of one or two digits from 1 on, print nothing.
FieldPosition parse_field_position(const std::string& printstring);

// The settings as the page layout uses them. Throws WorkbookError when the
// page-head rows are not a row of the sheet. A page sum whose grid column
// or sheet letter is missing or unreadable is off; so is a merged column
// whose letter is no column.
DocumentPageSettings document_page_settings(const DocumentSettings& settings);

// The print value of a header field: the trimmed text alone on pre-printed
// forms, otherwise the caption, ":" and the trimmed text.
std::string header_print_value(const HeaderField& field, bool values_only);

// Prints the document. `lines` holds the printed columns of the lines grid
// (the window passes its visible columns) with their captions;
// `template_name` as the kind names it ("CCD.xls"); `document_name` the
// kind's `setting.djmc`; `header_table` the `gridoption.tablename` of the
// header fields. A document without lines shows "无数据可打印。" and writes
// nothing. Any failure before the printout is saved (no template or no
// sheet "sheet1", no `setting` row, unreadable page-head rows, table
// xlsreport unreadable or shorter than the lines are wide, a printout that
// cannot be saved) shows the print error message; the workbooks are closed
// and false is returned. True once report.xlsx is saved and handed to the
// print mode.
bool print_document_to_excel(db::Connection& account_connection, const std::string& company_name,
                             const std::string& template_name, const PrintableGrid& lines,
                             const std::vector<HeaderField>& header_fields, const std::string& footer_text,
                             const std::string& document_name, const std::string& header_table);

}  // namespace morvantis::printing
