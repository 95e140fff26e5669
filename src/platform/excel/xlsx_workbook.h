#pragma once
// Workbooks as .xlsx files. A workbook is opened from its file into memory;
// the parts that nothing changed are saved back byte for byte, so the
// template's styles, column widths, page setup and print titles stay as
// they are. Texts are written as inline strings, numbers as numbers.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/excel/workbook.h"
#include "platform/excel/xlsx_package.h"
#include "platform/excel/xlsx_styles.h"
#include "platform/excel/xlsx_xml.h"

namespace morvantis::excel {

class XlsxWorkbook;

class XlsxSheet final : public Sheet {
public:
    XlsxSheet(XlsxWorkbook& book, std::string name, std::string part_name, int position);

    std::string name() const override { return name_; }
    int position() const { return position_; }

    void set_border(const RangeRef& range, Edge edge, LineStyle style) override;
    void set_font(const RangeRef& range, const FontChange& font) override;
    void set_alignment(const RangeRef& range, const AlignmentChange& alignment) override;
    void set_number_format(const RangeRef& range, const std::string& code) override;
    CellFormat format(CellRef cell) const override;

    void merge(const RangeRef& range) override;
    void unmerge(const RangeRef& range) override;
    std::vector<RangeRef> merged_ranges() const override;

    void set_column_width(int column, double width) override;
    std::optional<double> column_width(int column) const override;
    void set_row_height(int row, double points) override;
    std::optional<double> row_height(int row) const override;

    void set_page_setup(const PageSetup& setup) override;
    PageSetup page_setup() const override;
    void set_print_area(const std::optional<RangeRef>& area) override;
    std::optional<RangeRef> print_area() const override;
    void set_print_title_rows(const std::optional<std::pair<int, int>>& rows) override;
    std::optional<std::pair<int, int>> print_title_rows() const override;
    void add_row_break(int row) override;
    std::vector<int> row_breaks() const override;

    std::optional<RangeRef> used_range() const override;

    // For the workbook.
    const std::string& part_name() const { return part_name_; }
    bool modified() const { return part_.modified; }
    std::string save_text();
    void set_tab_selected(bool selected);

protected:
    CellValue read_cell(CellRef cell) const override;
    void write_cell(CellRef cell, const CellValue& value) override;

private:
    void load() const;
    pugi::xml_node find_row(int row) const;
    pugi::xml_node make_row(int row);
    pugi::xml_node find_cell(CellRef cell) const;
    pugi::xml_node make_cell(CellRef cell);
    int inherited_style(int row, int column) const;
    // The <col> element of exactly this column, split out of a wider one.
    pugi::xml_node column_node(int column);
    template <typename F>
    void restyle(const RangeRef& range, F&& derive);
    pugi::xml_node page_child(std::string_view local);
    void update_dimension();

    XlsxWorkbook& book_;
    std::string name_;
    std::string part_name_;
    int position_;
    mutable xlsx::XmlPart part_;
    mutable bool loaded_ = false;
    mutable pugi::xml_node data_;
    mutable std::map<int, pugi::xml_node> rows_;
};

class XlsxWorkbook final : public Workbook {
public:
    // Throws WorkbookError when the file is missing, not a workbook or damaged.
    static std::unique_ptr<XlsxWorkbook> open(const std::string& path);

    const std::string& path() const override { return path_; }
    std::vector<std::string> sheet_names() const override;
    Sheet* sheet(std::string_view name) override;
    Sheet& active_sheet() override;
    void activate(Sheet& sheet) override;
    void save_as(const std::string& path) override;
    void close() override;
    bool closed() const override { return closed_; }

    // For the sheets.
    const std::string& part(const std::string& name) const { return package_.get(name); }
    xlsx::Styles& styles();
    const std::string& shared_string(int index);
    void formula_overwritten() { drop_calc_chain_ = true; }
    void check_open() const;
    // Workbook names of a sheet ("_xlnm.Print_Area"): the text after the
    // sheet's name, or nullopt; nullopt as the value removes the name.
    std::optional<std::string> defined_name(const std::string& name, int sheet_position) const;
    void set_defined_name(const std::string& name, int sheet_position, const std::optional<std::string>& value);
    std::string sheet_reference(const XlsxSheet& sheet) const;

private:
    XlsxWorkbook() = default;
    struct Relationship {
        std::string id;
        std::string type;
        std::string target;  // part name in the package
    };
    void read_relationships();
    void drop_calc_chain();
    void add_styles_part();
    xlsx::XmlPart& content_types();

    std::string path_;
    XlsxPackage package_;
    std::string workbook_part_name_;
    std::string relationships_part_name_;
    xlsx::XmlPart workbook_;
    xlsx::XmlPart relationships_;
    std::vector<Relationship> relationships_list_;
    std::optional<xlsx::XmlPart> content_types_;
    std::string styles_part_name_;
    std::unique_ptr<xlsx::Styles> styles_;
    std::string shared_strings_part_name_;
    std::optional<std::vector<std::string>> shared_strings_;
    std::vector<std::unique_ptr<XlsxSheet>> sheets_;
    int active_ = 0;  // index into sheets_
    bool closed_ = false;
    bool drop_calc_chain_ = false;
};

class XlsxApplication final : public Application {
public:
    Workbook& open_workbook(const std::string& path) override;
    std::vector<Workbook*> workbooks() override;

private:
    std::vector<std::unique_ptr<XlsxWorkbook>> workbooks_;
};

// Writes a workbook with empty sheets of these names and one default font:
// the start of a new template.
void write_blank_workbook(const std::string& path, const std::vector<std::string>& sheet_names,
                          const std::string& font_name = "宋体", double font_size = 11);

}  // namespace morvantis::excel
