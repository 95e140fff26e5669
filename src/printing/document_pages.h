#pragma once
// The lines of a printed business document, page by page: grid row r goes
// to sheet row caption_row + r + shift, where the shift is what the footers
// of the earlier pages took. At every page end the page gets its frame
// (with blank framed lines that fill the last page, and merged columns
// without the lines between their cells), a total row with up to four page
// sums, the foot fields of the header and the remark lines. Without paging
// the whole document is one page.
//
// Window-free and database-free: the settings come parsed, the sheet is any
// workbook sheet.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/decimal.h"

namespace morvantis::excel {
class Sheet;
}

namespace morvantis::printing {

class PrintableGrid;

// The settings of the `setting` row as the page layout uses them.
struct DocumentPageSettings {
    int caption_row = 5;      // print2: sheet row of the grid's caption row
    int lines_per_page = 0;   // printrow; 0: no paging
    bool page_totals = false;
    struct PageSum {
        int grid_column = 0;   // 1 = the first printed column; 0: the sum is off
        int sheet_column = 0;  // the column that receives it
    };
    std::array<PageSum, 4> sums{};
    bool frames = false;
    bool blank_lines = false;
    bool merge_columns = false;          // merged columns of the paged layout
    std::vector<int> merged_columns;     // sheet columns, in settings order
    std::array<std::string, 3> remarks;  // printed when not blank
};

// A header field printed at every page end: `offset` rows below the page's
// last line, in sheet column `column`.
struct FootField {
    int column = 1;
    int offset = 2;
    std::string value;
};

class DocumentPages {
public:
    // `sheet_columns`: the sheet column of each printed grid column; the
    // frame ends in the last of them.
    DocumentPages(excel::Sheet& sheet, DocumentPageSettings settings, std::vector<int> sheet_columns,
                  std::vector<FootField> foot_fields);

    // Writes the caption row and the lines with their page ends; returns
    // the last sheet row written (the last page's last footer row).
    int write(const PrintableGrid& grid);

    // The rows that the page footers took, once write() has run.
    int row_shift() const { return shift_; }

private:
    bool ends_page(int r, int last) const;
    void write_row(const PrintableGrid& grid, int r);
    // Returns the page end row, raised to the full page when blank lines
    // fill the last page.
    int end_page(int r, int last);
    void draw_frame(int r);
    void write_total_row(int row);

    excel::Sheet& sheet_;
    DocumentPageSettings settings_;
    std::vector<int> sheet_columns_;
    std::vector<FootField> foot_fields_;
    int shift_ = 0;
    std::array<Decimal, 4> sums_{};
};

}  // namespace morvantis::printing
