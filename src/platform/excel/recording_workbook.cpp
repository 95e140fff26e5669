/*
 * Stands in for the workbook application by keeping writes in memory as plain lists and maps.
 * ScopedRecordingApplications installs a factory; each application it starts is kept in `started`,
 * holds its opened workbooks, and these hold their sheets. Cell values are stored as the latest
 * state, while borders, fonts, alignments and number formats are logged in order and combined only
 * when format() is asked.
 */
#include "platform/excel/recording_workbook.h"

#include <filesystem>

#include "common/text.h"

namespace morvantis::excel {

CellValue RecordingSheet::read_cell(CellRef cell) const {
    auto it = cells.find(cell);
    return it == cells.end() ? CellValue() : it->second;
}

void RecordingSheet::write_cell(CellRef cell, const CellValue& value) {
    // Rows and columns count from 1. The check comes before the empty case, so even clearing a
    // cell outside the sheet throws.
    if (cell.row < 1 || cell.row > kMaxRow || cell.column < 1 || cell.column > kMaxColumn)
        throw WorkbookError("单元格超出工作表范围");
    // Erasing keeps `cells` free of empty values, which used_range() depends on.
    if (value.empty())
        cells.erase(cell);
    else
        cells[cell] = value;
}

void RecordingSheet::set_border(const RangeRef& range, Edge edge, LineStyle style) {
    borders.push_back({range, edge, style});
}

void RecordingSheet::set_font(const RangeRef& range, const FontChange& font) { fonts.emplace_back(range, font); }

void RecordingSheet::set_alignment(const RangeRef& range, const AlignmentChange& alignment) {
    alignments.emplace_back(range, alignment);
}

void RecordingSheet::set_number_format(const RangeRef& range, const std::string& code) {
    number_formats.emplace_back(range, code);
}

// Replays the logs from oldest to newest, so the latest setting that covers the cell wins, field
// by field. If A1:C3 gets size 12 and then B2 gets bold, B2 ends with both.
CellFormat RecordingSheet::format(CellRef cell) const {
    CellFormat out;
    for (auto& b : borders)
        if (b.range.contains(cell)) out.borders[static_cast<int>(b.edge) - 1] = b.style;
    for (auto& [range, font] : fonts) {
        if (!range.contains(cell)) continue;
        if (font.name) out.font.name = *font.name;
        if (font.size) out.font.size = *font.size;
        if (font.bold) out.font.bold = *font.bold;
        if (font.italic) out.font.italic = *font.italic;
        if (font.underline) out.font.underline = *font.underline;
    }
    for (auto& [range, a] : alignments) {
        if (!range.contains(cell)) continue;
        if (a.horizontal) out.horizontal = *a.horizontal;
        if (a.vertical) out.vertical = *a.vertical;
        if (a.wrap) out.wrap = *a.wrap;
    }
    for (auto& [range, code] : number_formats)
        if (range.contains(cell)) out.number_format = code;
    return out;
}

void RecordingSheet::merge(const RangeRef& range) {
    // Merges on a sheet never overlap: merging A1:B2 and then B2:C3 leaves only B2:C3, as the
    // older one is dropped whole.
    unmerge(range);
    merges.push_back(range);
}

void RecordingSheet::unmerge(const RangeRef& range) {
    std::erase_if(merges, [&](const RangeRef& m) { return m.intersects(range); });
}

std::optional<double> RecordingSheet::column_width(int column) const {
    auto it = column_widths.find(column);
    // No value means the width was never set, not that it is zero.
    return it == column_widths.end() ? std::nullopt : std::optional<double>(it->second);
}

std::optional<double> RecordingSheet::row_height(int row) const {
    auto it = row_heights.find(row);
    return it == row_heights.end() ? std::nullopt : std::optional<double>(it->second);
}

void RecordingSheet::set_page_setup(const PageSetup& s) {
    if (s.orientation) setup.orientation = s.orientation;
    if (s.paper_size) setup.paper_size = s.paper_size;
    // A scale drops the earlier page fit. The fit is applied afterwards, so a setup that carries
    // both keeps both; a fit alone leaves the scale standing.
    if (s.scale) {
        setup.scale = s.scale;
        setup.fit_to_pages.reset();
    }
    if (s.fit_to_pages) setup.fit_to_pages = s.fit_to_pages;
    if (s.margins) setup.margins = s.margins;
    if (s.center_horizontally) setup.center_horizontally = s.center_horizontally;
    if (s.header) setup.header = s.header;
    if (s.footer) setup.footer = s.footer;
}

// Only cells with a value count; borders and formats do not widen the range. Values in B5 and D2
// give B2:D5, a corner that holds no value itself.
std::optional<RangeRef> RecordingSheet::used_range() const {
    if (cells.empty()) return std::nullopt;
    RangeRef out{cells.begin()->first, cells.begin()->first};
    for (auto& [c, v] : cells) {
        out.first.row = std::min(out.first.row, c.row);
        out.first.column = std::min(out.first.column, c.column);
        out.last.row = std::max(out.last.row, c.row);
        out.last.column = std::max(out.last.column, c.column);
    }
    return out;
}

// The kind of value is lost here: a text and a number that display alike compare equal. Use
// `cells` where the difference matters.
std::map<std::string, std::string> RecordingSheet::cell_texts() const {
    std::map<std::string, std::string> out;
    for (auto& [c, v] : cells) out[cell_address(c)] = v.display();
    return out;
}

RecordingWorkbook::RecordingWorkbook(std::string path, const std::vector<std::string>& sheet_names)
    : path_(std::move(path)) {
    for (auto& n : sheet_names) sheets_.push_back(std::make_unique<RecordingSheet>(n));
}

std::vector<std::string> RecordingWorkbook::sheet_names() const {
    std::vector<std::string> out;
    for (auto& s : sheets_) out.push_back(s->name());
    return out;
}

Sheet* RecordingWorkbook::sheet(std::string_view name) {
    if (closed_) throw WorkbookError("工作簿已经关闭");
    for (auto& s : sheets_)
        if (iequals(s->name(), name)) return s.get();
    return nullptr;
}

// Unlike sheet(), this works on a closed workbook, so a test can inspect what was written after
// the print has closed it.
RecordingSheet& RecordingWorkbook::recorded(std::string_view name) {
    for (auto& s : sheets_)
        if (iequals(s->name(), name)) return *s;
    throw WorkbookError("没有工作表：" + std::string(name));
}

Sheet& RecordingWorkbook::active_sheet() {
    if (closed_) throw WorkbookError("工作簿已经关闭");
    if (sheets_.empty()) throw WorkbookError("工作簿中没有工作表");
    return *sheets_[active_];
}

void RecordingWorkbook::activate(Sheet& sheet) {
    // The sheet is found by its address, not its name, so a sheet of the same name from another
    // workbook is refused.
    for (int i = 0; i < static_cast<int>(sheets_.size()); ++i)
        if (sheets_[i].get() == &sheet) {
            active_ = i;
            return;
        }
    throw WorkbookError("工作表不属于这个工作簿");
}

void RecordingWorkbook::save_as(const std::string& path) {
    if (closed_) throw WorkbookError("工作簿已经关闭");
    // A path set to fail throws before it is noted, so `saved_as` lists only the saves that
    // succeeded.
    if (failing_paths.count(path)) throw WorkbookError("无法写入文件：" + path);
    saved_as.push_back(path);
}

Workbook& RecordingApplication::open_workbook(const std::string& path) {
    std::error_code ec;
    // With the error code given, a missing file or a folder yields false, and the caller sees a
    // WorkbookError rather than a filesystem exception.
    if (!std::filesystem::is_regular_file(path, ec)) throw WorkbookError("无法打开工作簿文件：" + path);
    opened.push_back(std::make_unique<RecordingWorkbook>(path, sheet_names));
    // Copied at opening: paths added to the application's set later do not reach this workbook.
    opened.back()->failing_paths = failing_saves;
    return *opened.back();
}

// Closed workbooks stay in the list, since closing only sets a flag on them.
std::vector<Workbook*> RecordingApplication::workbooks() {
    std::vector<Workbook*> out;
    for (auto& w : opened) out.push_back(w.get());
    return out;
}

ScopedRecordingApplications::ScopedRecordingApplications() {
    // The factory captures `this`, so it must be removed before the object goes. Names and failing
    // paths are copied when an application starts, and have to be set before that.
    install_application_factory([this] {
        auto app = std::make_shared<RecordingApplication>();
        app->sheet_names = sheet_names;
        app->failing_saves = failing_saves;
        // Shared ownership keeps the application readable for the test after the code that started
        // it has let go.
        started.push_back(app);
        return app;
    });
}

// An empty factory brings back the XlsxApplication default of start_application().
ScopedRecordingApplications::~ScopedRecordingApplications() { install_application_factory({}); }

RecordingApplication& ScopedRecordingApplications::last() {
    if (started.empty()) throw WorkbookError("没有启动工作簿程序");
    return *started.back();
}

RecordingWorkbook& ScopedRecordingApplications::workbook() {
    auto& app = last();
    if (app.opened.empty()) throw WorkbookError("没有打开工作簿");
    return *app.opened.front();
}

RecordingSheet& ScopedRecordingApplications::sheet1() { return workbook().recorded("sheet1"); }

}  // namespace morvantis::excel
