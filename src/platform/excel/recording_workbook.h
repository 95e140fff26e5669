#pragma once
// A workbook application for tests: it keeps every cell value, border,
// font, merge, width, height and page setting that a print writes, so a test
// can assert each of them, and saves nothing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/excel/workbook.h"

namespace morvantis::excel {

struct RecordedBorder {
    RangeRef range;
    Edge edge;
    LineStyle style;
    bool operator==(const RecordedBorder&) const = default;
};

class RecordingSheet final : public Sheet {
public:
    explicit RecordingSheet(std::string name) : name_(std::move(name)) {}

    std::string name() const override { return name_; }

    void set_border(const RangeRef& range, Edge edge, LineStyle style) override;
    void set_font(const RangeRef& range, const FontChange& font) override;
    void set_alignment(const RangeRef& range, const AlignmentChange& alignment) override;
    void set_number_format(const RangeRef& range, const std::string& code) override;
    CellFormat format(CellRef cell) const override;

    void merge(const RangeRef& range) override;
    void unmerge(const RangeRef& range) override;
    std::vector<RangeRef> merged_ranges() const override { return merges; }

    void set_column_width(int column, double width) override { column_widths[column] = width; }
    std::optional<double> column_width(int column) const override;
    void set_row_height(int row, double points) override { row_heights[row] = points; }
    std::optional<double> row_height(int row) const override;

    void set_page_setup(const PageSetup& setup) override;
    PageSetup page_setup() const override { return setup; }
    void set_print_area(const std::optional<RangeRef>& area) override { print_area_ = area; }
    std::optional<RangeRef> print_area() const override { return print_area_; }
    void set_print_title_rows(const std::optional<std::pair<int, int>>& rows) override { title_rows_ = rows; }
    std::optional<std::pair<int, int>> print_title_rows() const override { return title_rows_; }
    void add_row_break(int row) override { breaks.push_back(row); }
    std::vector<int> row_breaks() const override { return breaks; }

    std::optional<RangeRef> used_range() const override;

    // What was written. A cell written empty is gone from `cells`.
    std::map<CellRef, CellValue> cells;
    std::vector<RecordedBorder> borders;  // in the order they were set
    std::vector<std::pair<RangeRef, FontChange>> fonts;
    std::vector<std::pair<RangeRef, AlignmentChange>> alignments;
    std::vector<std::pair<RangeRef, std::string>> number_formats;
    std::vector<RangeRef> merges;
    std::map<int, double> column_widths;
    std::map<int, double> row_heights;
    PageSetup setup;
    std::vector<int> breaks;

    // The cells by address ("A5" -> its text or number), for assertions.
    std::map<std::string, std::string> cell_texts() const;

protected:
    CellValue read_cell(CellRef cell) const override;
    void write_cell(CellRef cell, const CellValue& value) override;

private:
    std::string name_;
    std::optional<RangeRef> print_area_;
    std::optional<std::pair<int, int>> title_rows_;
};

class RecordingWorkbook final : public Workbook {
public:
    RecordingWorkbook(std::string path, const std::vector<std::string>& sheet_names);

    const std::string& path() const override { return path_; }
    std::vector<std::string> sheet_names() const override;
    Sheet* sheet(std::string_view name) override;
    Sheet& active_sheet() override;
    void activate(Sheet& sheet) override;
    void save_as(const std::string& path) override;
    void close() override { closed_ = true; }
    bool closed() const override { return closed_; }

    RecordingSheet& recorded(std::string_view name);

    std::vector<std::string> saved_as;
    // save_as throws for these paths, as for a file that cannot be written.
    std::set<std::string> failing_paths;

private:
    std::string path_;
    std::vector<std::unique_ptr<RecordingSheet>> sheets_;
    int active_ = 0;
    bool closed_ = false;
};

// Opens a workbook for every path of an existing file, with the sheets
// named in `sheet_names`; a missing file fails as it does on the desktop.
class RecordingApplication final : public Application {
public:
    Workbook& open_workbook(const std::string& path) override;
    std::vector<Workbook*> workbooks() override;

    std::vector<std::string> sheet_names{"sheet1"};
    std::set<std::string> failing_saves;
    std::vector<std::unique_ptr<RecordingWorkbook>> opened;
};

// Installs a factory of recording applications for the life of the object.
class ScopedRecordingApplications {
public:
    ScopedRecordingApplications();
    ~ScopedRecordingApplications();
    ScopedRecordingApplications(const ScopedRecordingApplications&) = delete;
    ScopedRecordingApplications& operator=(const ScopedRecordingApplications&) = delete;

    // Given to every application started from now on.
    std::vector<std::string> sheet_names{"sheet1"};
    std::set<std::string> failing_saves;

    std::vector<std::shared_ptr<RecordingApplication>> started;
    // The last application started; throws when none was.
    RecordingApplication& last();
    // The last application's first workbook and its sheet "sheet1".
    RecordingWorkbook& workbook();
    RecordingSheet& sheet1();
};

}  // namespace morvantis::excel
