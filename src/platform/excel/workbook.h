#pragma once
// Workbooks in place of spreadsheet automation: an application opens
// workbooks from template files, a workbook has named sheets, a sheet has
// cells with values and formats, and a workbook is saved under a new name.
//
// Two implementations: the .xlsx files of the desktop (xlsx_workbook.h) and a
// recording one for tests (recording_workbook.h). Every failure is a
// WorkbookError whose text can be shown to the operator.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/decimal.h"
#include "platform/excel/cell_address.h"

namespace morvantis::excel {

class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The value of one cell: nothing, a text or a number.
class CellValue {
public:
    CellValue() = default;
    CellValue(std::string text) : data_(std::move(text)) {}          // NOLINT: implicit on purpose
    CellValue(const char* text) : data_(std::string(text)) {}        // NOLINT
    CellValue(std::string_view text) : data_(std::string(text)) {}   // NOLINT
    CellValue(const Decimal& number) : data_(number) {}              // NOLINT
    CellValue(int number) : data_(Decimal(number)) {}                // NOLINT

    bool empty() const { return std::holds_alternative<std::monostate>(data_); }
    bool is_text() const { return std::holds_alternative<std::string>(data_); }
    bool is_number() const { return std::holds_alternative<Decimal>(data_); }
    const std::string* text_if() const { return std::get_if<std::string>(&data_); }
    const Decimal* number_if() const { return std::get_if<Decimal>(&data_); }
    // The text, or the number in plain notation, or "".
    std::string display() const;

    // Numbers compare by value (12.5 equals 12.50); a text never equals a number.
    bool operator==(const CellValue& other) const;

private:
    std::variant<std::monostate, std::string, Decimal> data_;
};

// The border items of a range, numbered as the print code numbers them:
// each is the line on that side of every cell of the range.
enum class Edge { Left = 1, Right = 2, Top = 3, Bottom = 4 };
// None takes a line away, Continuous draws a thin one (a heavier line of the
// template stays as it is). Other is only read: a dashed, dotted or double line.
enum class LineStyle { None = 0, Continuous = 1, Other = 2 };

enum class HorizontalAlignment { General, Left, Center, Right, CenterAcross, Fill, Justify };
enum class VerticalAlignment { Bottom, Center, Top };
enum class Orientation { Portrait, Landscape };

// Only the fields that are set change.
struct FontChange {
    std::optional<std::string> name;
    std::optional<double> size;  // points
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
};

struct AlignmentChange {
    std::optional<HorizontalAlignment> horizontal;
    std::optional<VerticalAlignment> vertical;
    std::optional<bool> wrap;
};

struct Font {
    std::string name;
    double size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// How one cell looks.
struct CellFormat {
    Font font;
    std::array<LineStyle, 4> borders{LineStyle::None, LineStyle::None, LineStyle::None,
                                     LineStyle::None};
    std::string number_format = "General";
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    VerticalAlignment vertical = VerticalAlignment::Bottom;
    bool wrap = false;

    LineStyle border(Edge edge) const { return borders[static_cast<int>(edge) - 1]; }
};

// Margins in inches, as the workbook file keeps them.
struct PageMargins {
    double left = 0.7;
    double right = 0.7;
    double top = 0.75;
    double bottom = 0.75;
    double header = 0.3;
    double footer = 0.3;
    bool operator==(const PageMargins&) const = default;
};

// Page setup of a sheet. When writing, only the fields that are set change;
// when reading, the fields the sheet has are set.
struct PageSetup {
    std::optional<Orientation> orientation;
    std::optional<int> paper_size;   // 9 is A4
    std::optional<int> scale;        // percent
    // Fit to this many pages wide and tall (0: as many as needed); nullopt: no fitting.
    std::optional<std::pair<int, int>> fit_to_pages;
    std::optional<PageMargins> margins;
    std::optional<bool> center_horizontally;
    // Header and footer texts with the workbook codes ("&P" page, "&N" pages).
    std::optional<std::string> header;
    std::optional<std::string> footer;
};

class Range;

class Sheet {
public:
    virtual ~Sheet() = default;

    virtual std::string name() const = 0;

    CellValue value(CellRef cell) const { return read_cell(cell); }
    // An empty value clears the cell; its format stays.
    void set_value(CellRef cell, const CellValue& value) { write_cell(cell, value); }
    // By address ("B12"); throws WorkbookError for an address that is no cell.
    CellValue value(std::string_view address) const;
    void set_value(std::string_view address, const CellValue& value);

    Range range(std::string_view address);  // throws WorkbookError for a bad address
    Range range(const RangeRef& range);

    // Formats of every cell of a range.
    virtual void set_border(const RangeRef& range, Edge edge, LineStyle style) = 0;
    virtual void set_font(const RangeRef& range, const FontChange& font) = 0;
    virtual void set_alignment(const RangeRef& range, const AlignmentChange& alignment) = 0;
    virtual void set_number_format(const RangeRef& range, const std::string& code) = 0;
    virtual CellFormat format(CellRef cell) const = 0;

    // Merging a range that overlaps merged ranges merges their union.
    virtual void merge(const RangeRef& range) = 0;
    virtual void unmerge(const RangeRef& range) = 0;  // every merged range that overlaps
    virtual std::vector<RangeRef> merged_ranges() const = 0;

    // Column width in the file's character units; row height in points.
    virtual void set_column_width(int column, double width) = 0;
    virtual std::optional<double> column_width(int column) const = 0;
    virtual void set_row_height(int row, double points) = 0;
    virtual std::optional<double> row_height(int row) const = 0;

    virtual void set_page_setup(const PageSetup& setup) = 0;
    virtual PageSetup page_setup() const = 0;
    // nullopt removes the print area (the used cells print).
    virtual void set_print_area(const std::optional<RangeRef>& area) = 0;
    virtual std::optional<RangeRef> print_area() const = 0;
    // Rows repeated at the top of every printed page; nullopt removes them.
    virtual void set_print_title_rows(const std::optional<std::pair<int, int>>& rows) = 0;
    virtual std::optional<std::pair<int, int>> print_title_rows() const = 0;
    // A page ends after `row`.
    virtual void add_row_break(int row) = 0;
    virtual std::vector<int> row_breaks() const = 0;

    // The smallest range holding every cell with a value; nullopt when none.
    virtual std::optional<RangeRef> used_range() const = 0;

protected:
    virtual CellValue read_cell(CellRef cell) const = 0;
    virtual void write_cell(CellRef cell, const CellValue& value) = 0;
};

// A range of one sheet, for the calls that read like the print code.
class Range {
public:
    Range(Sheet& sheet, const RangeRef& ref) : sheet_(&sheet), ref_(ref) {}
    const RangeRef& ref() const { return ref_; }
    std::string address() const { return range_address(ref_); }

    // The value of the first cell; writing fills every cell.
    CellValue value() const { return sheet_->value(ref_.first); }
    void set_value(const CellValue& value);
    void set_border(Edge edge, LineStyle style) { sheet_->set_border(ref_, edge, style); }
    // Left, right, top and bottom of every cell, in this order.
    void set_all_borders(LineStyle style);
    void set_font(const FontChange& font) { sheet_->set_font(ref_, font); }
    void set_alignment(const AlignmentChange& a) { sheet_->set_alignment(ref_, a); }
    void set_number_format(const std::string& code) { sheet_->set_number_format(ref_, code); }
    void merge() { sheet_->merge(ref_); }

private:
    Sheet* sheet_;
    RangeRef ref_;
};

class Workbook {
public:
    virtual ~Workbook() = default;

    // The file the workbook was opened from.
    virtual const std::string& path() const = 0;
    virtual std::vector<std::string> sheet_names() const = 0;
    // Letter case does not matter; nullptr when there is no such sheet.
    virtual Sheet* sheet(std::string_view name) = 0;
    virtual Sheet& active_sheet() = 0;
    virtual void activate(Sheet& sheet) = 0;
    // Writes the workbook to `path`; the file it was opened from stays as it
    // was. A file already at `path` is replaced only once the new one is
    // complete. Throws WorkbookError.
    virtual void save_as(const std::string& path) = 0;
    // Drops the workbook without saving; later calls on it throw.
    virtual void close() = 0;
    virtual bool closed() const = 0;
};

class Application {
public:
    virtual ~Application() = default;

    // Opens a workbook file; throws WorkbookError when it is missing or not a
    // workbook. The application owns the workbook.
    virtual Workbook& open_workbook(const std::string& path) = 0;
    virtual std::vector<Workbook*> workbooks() = 0;
    // Closes every open workbook without saving.
    void close_all_workbooks();

    // The title that the workbook's preview window bears.
    const std::string& caption() const { return caption_; }
    void set_caption(std::string caption) { caption_ = std::move(caption); }

private:
    std::string caption_;
};

// A new application: the .xlsx one, unless a test installed a factory.
std::shared_ptr<Application> start_application();
using ApplicationFactory = std::function<std::shared_ptr<Application>()>;
// An empty factory restores the .xlsx application.
void install_application_factory(ApplicationFactory factory);

}  // namespace morvantis::excel
