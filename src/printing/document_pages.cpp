#include "printing/document_pages.h"

#include <algorithm>

#include "common/text.h"
#include "platform/excel/workbook.h"
#include "printing/grid_print.h"
#include "printing/printable_grid.h"

namespace morvantis::printing {

using excel::CellRef;
using excel::CellValue;
using excel::RangeRef;

namespace {

constexpr const char* kPageTotalCaption = "合计";

// A number keeps on paper the decimals it was shown with, unless the
// template gave its cell a format of its own.
void put_document_cell(excel::Sheet& sheet, CellRef cell, const CellValue& value) {
    sheet.set_value(cell, value);
    const Decimal* number = value.number_if();
    if (number && number->scale() > 0 && sheet.format(cell).number_format == "General")
        sheet.set_number_format(RangeRef::cell(cell), "0." + std::string(number->scale(), '0'));
}

}  // namespace

DocumentPages::DocumentPages(excel::Sheet& sheet, DocumentPageSettings settings, std::vector<int> sheet_columns,
                             std::vector<FootField> foot_fields)
    : sheet_(sheet),
      settings_(std::move(settings)),
      sheet_columns_(std::move(sheet_columns)),
      foot_fields_(std::move(foot_fields)) {}

int DocumentPages::write(const PrintableGrid& grid) {
    shift_ = 0;
    sums_ = {};
    const int last = grid.row_count();  // grid rows 0 (captions) to last
    int last_row = settings_.caption_row;
    for (int r = 0; r <= last; ++r) {
        write_row(grid, r);
        if (!ends_page(r, last)) continue;
        r = end_page(r, last);
        last_row = settings_.caption_row + r + shift_;
    }
    return last_row;
}

bool DocumentPages::ends_page(int r, int last) const {
    if (r == last) return true;
    const int n = settings_.lines_per_page;
    return n > 0 && r > 0 && r % n == 0;
}

void DocumentPages::write_row(const PrintableGrid& grid, int r) {
    const int row = settings_.caption_row + r + shift_;
    for (int c = 0; c < static_cast<int>(sheet_columns_.size()); ++c) {
        const CellRef cell{row, sheet_columns_[c]};
        if (r == 0) {
            // Captions are never amounts: they are written as they are and
            // stay out of the sums.
            const std::string caption = grid.caption(c);
            put_document_cell(sheet_, cell, caption.empty() ? CellValue() : CellValue(caption));
            continue;
        }
        const std::string text = grid.text(r - 1, c);
        if (settings_.page_totals) {
            if (auto number = Decimal::parse(trim(text))) {
                for (int n = 0; n < 4; ++n)
                    if (settings_.sums[n].grid_column == c + 1) sums_[n] += *number;
            }
        }
        put_document_cell(sheet_, cell, grid_cell_value(text, grid.is_numeric(c)));
    }
}

int DocumentPages::end_page(int r, int last) {
    const int head = settings_.caption_row;
    const int per_page = settings_.lines_per_page;
    const bool paged = per_page > 0;

    if (settings_.frames) {
        // Blank framed lines fill the last page to its full length.
        if (paged && settings_.blank_lines && r % per_page != 0) r = per_page * (r / per_page + 1);
        draw_frame(r);
    }

    const int page_last = head + r + shift_;  // the page's last line row
    write_total_row(page_last + 1);

    int footer_rows = 0;
    for (const FootField& field : foot_fields_) {
        put_document_cell(sheet_, CellRef{page_last + field.offset, field.column},
                          field.value.empty() ? CellValue() : CellValue(field.value));
        footer_rows = std::max(footer_rows, field.offset);
    }
    // The total row is a row of its own: what follows never lands on it,
    // even when no foot field lies below it.
    if (settings_.page_totals) footer_rows = std::max(footer_rows, 1);
    shift_ += footer_rows;

    for (const std::string& remark : settings_.remarks) {
        if (trim(remark).empty()) continue;
        put_document_cell(sheet_, CellRef{head + r + shift_ + 1, 1}, CellValue(remark));
        ++shift_;
    }

    // Each page of lines begins a printed page of its own.
    if (paged && r < last) sheet_.add_row_break(head + r + shift_);
    return r;
}

void DocumentPages::draw_frame(int r) {
    const int head = settings_.caption_row;
    const int per_page = settings_.lines_per_page;
    const int last_column = sheet_columns_.back();
    int top;         // the frame's first row
    int first_line;  // the page's first line row
    int lines;       // line rows on the page, blank lines included
    if (per_page > 0) {
        const int page = (r - 1) / per_page;
        const int above = head + page * per_page + shift_;  // the caption row on the first page
        first_line = above + 1;
        top = r <= per_page ? above : first_line;
        lines = r - page * per_page;
    } else {
        top = head;
        first_line = head + 1;
        lines = r;
    }
    const int page_last = head + r + shift_;
    const int bottom = page_last + (settings_.page_totals ? 1 : 0);
    sheet_.range(RangeRef{CellRef{top, 1}, CellRef{bottom, last_column}}).set_all_borders(excel::LineStyle::Continuous);

    // Merged columns: one box over the page's lines, without the horizontal
    // lines between them. Paged pages need the switch, the unpaged page only
    // a letter.
    const bool merging = per_page > 0 ? settings_.merge_columns : true;
    if (!merging || lines <= 2) return;
    for (int column : settings_.merged_columns) {
        sheet_.set_border(RangeRef{CellRef{first_line, column}, CellRef{page_last - 1, column}}, excel::Edge::Bottom,
                          excel::LineStyle::None);
        sheet_.set_border(RangeRef{CellRef{first_line + 1, column}, CellRef{page_last, column}}, excel::Edge::Top,
                          excel::LineStyle::None);
    }
}

void DocumentPages::write_total_row(int row) {
    if (!settings_.page_totals) return;
    put_document_cell(sheet_, CellRef{row, 1}, CellValue(kPageTotalCaption));
    for (int n = 0; n < 4; ++n) {
        const auto& sum = settings_.sums[n];
        if (sum.grid_column > 0 && sum.sheet_column > 0 && !sums_[n].is_zero())
            put_document_cell(sheet_, CellRef{row, sum.sheet_column}, CellValue(sums_[n]));
        sums_[n] = Decimal();
    }
}

}  // namespace morvantis::printing
