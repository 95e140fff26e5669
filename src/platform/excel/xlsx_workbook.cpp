/*
 * Reads, edits and writes .xlsx workbooks by changing the XML of the package's parts in place.
 * XlsxWorkbook::open() follows the package relationships to the workbook part and makes an
 * XlsxSheet for each worksheet it lists; a sheet parses its own part on first use, in load(), and
 * then works from the row index rows_. Sheets keep a reference to their workbook and share its
 * styles, shared strings and defined names, so the workbook must outlive them. Edits raise
 * modified flags, and save_as() serialises just the flagged parts, with relationships and content
 * types late because earlier steps can still change them. write_blank_workbook() stands apart and
 * builds a new package from literal XML.
 */
#include "platform/excel/xlsx_workbook.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "common/text.h"

namespace morvantis::excel {

using xlsx::child_in_order;
using xlsx::child_local;
using xlsx::local_name;

namespace {

// The spreadsheet schema defines the children of a worksheet as a fixed sequence, and Excel may
// reject a file whose elements are out of order. These lists are handed to child_in_order()
// wherever a child may have to be added, so names must stay in schema order.
const std::string_view kWorksheetOrder[] = {
    "sheetPr", "dimension", "sheetViews", "sheetFormatPr", "cols", "sheetData", "sheetCalcPr",
    "sheetProtection", "protectedRanges", "scenarios", "autoFilter", "sortState",
    "dataConsolidate", "customSheetViews", "mergeCells", "phoneticPr", "conditionalFormatting",
    "dataValidations", "hyperlinks", "printOptions", "pageMargins", "pageSetup", "headerFooter",
    "rowBreaks", "colBreaks", "customProperties", "cellWatches", "ignoredErrors", "smartTags",
    "drawing", "legacyDrawing", "legacyDrawingHF", "drawingHF", "picture", "oleObjects",
    "controls", "webPublishItems", "tableParts", "extLst"};
const std::string_view kSheetPrOrder[] = {"tabColor", "outlinePr", "pageSetUpPr"};
const std::string_view kHeaderFooterOrder[] = {
    "oddHeader", "oddFooter", "evenHeader", "evenFooter", "firstHeader", "firstFooter"};
// Same rule for the workbook element: definedNames, for instance, has to come after sheets and
// before calcPr.
const std::string_view kWorkbookOrder[] = {
    "fileVersion", "fileSharing", "workbookPr", "workbookProtection", "bookViews", "sheets",
    "functionGroups", "externalReferences", "definedNames", "calcPr", "oleSize",
    "customWorkbookViews", "pivotCaches", "smartTagPr", "smartTagTypes", "webPublishing",
    "fileRecoveryPr", "webPublishObjects", "extLst"};

// Upper limit for a plain rectangle in restyle(), which makes a cell element for every address in
// it. The test there is "greater than", so A1:J200000, exactly 2,000,000 cells, still passes and
// one more row does not. Whole rows and whole columns take other paths and are not measured
// against it.
constexpr long long kMaxStyledCells = 2'000'000;

// Looks for the attribute first because append_attribute() alone would add a second one of the
// same name, which is not well-formed XML.
void set_attribute(pugi::xml_node node, const char* name, const std::string& value) {
    auto a = node.attribute(name);
    if (!a) a = node.append_attribute(name);
    a.set_value(value.c_str());
}

// The column of a cell element from its "r" attribute.
int column_of_cell(pugi::xml_node c) {
    // For "AB12" the loop below stops at index 2 and "AB" gives column 28. Callers treat 0 as "no
    // usable address"; load() writes an address into such cells so that later scans find a column.
    std::string_view r = c.attribute("r").value();
    std::size_t i = 0;
    while (i < r.size() && std::isalpha(static_cast<unsigned char>(r[i]))) ++i;
    return column_number(r.substr(0, i)).value_or(0);
}

// The type test keeps comments and text nodes out of the loops over children(), and comparing the
// local name makes the namespace prefix of the file irrelevant.
bool is_element(pugi::xml_node n, std::string_view local) {
    return n.type() == pugi::node_element && local_name(n) == local;
}

// The text of a string item: its own text, or its runs, without the
// phonetic (ruby) runs.
std::string string_item_text(pugi::xml_node item) {
    // Only direct t and r children are read. Phonetic text sits inside rPh elements, which match
    // neither test. Two runs "Net " and "total" come out as "Net total".
    std::string out;
    for (auto child : item.children()) {
        if (is_element(child, "t")) {
            out += child.text().get();
        } else if (is_element(child, "r")) {
            if (auto t = child_local(child, "t")) out += t.text().get();
        }
    }
    return xlsx::unescape_cell_text(out);
}

// "dir/file.xml" -> "dir/"
std::string folder_of(const std::string& part) {
    auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Turns a relationship target into a package part name without a leading slash. With base "xl/",
// the target "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and "../docProps/app.xml"
// becomes "docProps/app.xml".
std::string resolve_target(const std::string& base_folder, std::string target) {
    // A leading slash means the target counts from the package root, so the base folder is left
    // out.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::vector<std::string> parts;
    for (auto& p : split(base_folder + target, '/')) {
        if (p.empty() || p == ".") continue;
        if (p == "..") {
            // A ".." that would climb above the package root is dropped.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(p);
    }
    std::string out;
    for (auto& p : parts) out += (out.empty() ? "" : "/") + p;
    return out;
}

// Relationship types are matched by their ending because the transitional and strict forms of the
// standard use different URI prefixes before the same last segment. Callers pass the slash too, so
// "/worksheet" matches a whole segment and not the tail of a longer word.
bool type_is(const std::string& type, std::string_view suffix) {
    return type.size() >= suffix.size() && type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The prefix bound to the relationships namespace is usually r but may be another one, so any
// attribute ending in ":id" is accepted. The plain sheetId attribute has no colon and cannot
// match.
std::string relationship_id_of(pugi::xml_node sheet) {
    for (auto a : sheet.attributes()) {
        std::string_view n = a.name();
        if (n == "r:id" || (n.size() > 3 && n.substr(n.size() - 3) == ":id")) return a.value();
    }
    return {};
}

// A sheet name as a formula writes it: quoted unless it is a plain name.
std::string quoted_sheet_name(const std::string& name) {
    // A leading digit already forces quotes. The loop below reads unsigned char because
    // std::isalnum is undefined for negative values, which the bytes of a UTF-8 name would give as
    // plain char.
    bool plain = !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '.')) plain = false;
    if (plain) return name;
    // An apostrophe inside the quotes is doubled: Bob's becomes 'Bob''s'.
    std::string out = "'";
    for (char c : name) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// "sheet1!$A$1:$E$20" -> "A1:E20" (the first area when there are several).
std::string area_after_sheet(std::string_view text, bool want_rows) {
    // Picks the first piece of the wanted kind: with want_rows a piece that starts with a digit
    // once the dollar signs are gone, otherwise one that does not. For "S!$A:$B,S!$1:$2" and
    // want_rows true, "A:B" is passed over and "1:2" is returned. Without a match the result is
    // empty.
    for (auto& piece : split(text, ',')) {
        // The last exclamation mark is the separator, so one inside a quoted sheet name does no
        // harm.
        auto bang = piece.rfind('!');
        std::string area = bang == std::string::npos ? piece : piece.substr(bang + 1);
        area.erase(std::remove(area.begin(), area.end(), '$'), area.end());
        bool rows = !area.empty() && std::isdigit(static_cast<unsigned char>(area[0]));
        if (rows == want_rows) return area;
    }
    return {};
}

const std::string kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationshipNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace

// ---------------------------------------------------------------- sheet

XlsxSheet::XlsxSheet(XlsxWorkbook& book, std::string name, std::string part_name, int position)
    : book_(book), name_(std::move(name)), part_name_(std::move(part_name)), position_(position) {}

// Parses the part once, on first use, and fills data_ and rows_. It is const so that read methods
// can call it; methods that touch part_, data_ or rows_ must have gone through it first, directly
// or by way of find_row().
void XlsxSheet::load() const {
    if (loaded_) return;
    xlsx::load_part(part_, book_.part(part_name_), part_name_);
    if (local_name(part_.root()) != "worksheet") throw WorkbookError("工作表已损坏：" + name_);
    data_ = child_in_order(part_, part_.root(), "sheetData", kWorksheetOrder);
    int previous_row = 0;
    for (auto row : data_.children()) {
        if (!is_element(row, "row")) continue;
        int r = row.attribute("r").as_int(0);
        if (r <= 0) {
            // The format lets a row leave out its number, which then follows from the row before:
            // after row 5 an unnumbered one is row 6. The number is written into the tree so that
            // rows_ and the XML agree. This does not set the modified flag, since the meaning of
            // the sheet is unchanged.
            r = previous_row + 1;
            set_attribute(row, "r", std::to_string(r));
        }
        previous_row = r;
        // rows_ maps the row number to a node handle into part_, so a row lookup needs no walk
        // through sheetData.
        rows_[r] = row;
        int previous_column = 0;
        for (auto c : row.children()) {
            if (!is_element(c, "c")) continue;
            int column = column_of_cell(c);
            if (column <= 0) {
                // Cells may leave out their address in the same way: after C3 a bare cell becomes
                // D3. find_cell() and make_cell() read the column from this attribute and depend
                // on it being there.
                column = previous_column + 1;
                set_attribute(c, "r", cell_address(CellRef{r, column}));
            }
            previous_column = column;
        }
    }
    // Set last, so that an exception above does not leave the sheet marked as loaded.
    loaded_ = true;
}

// Returns a null node when the row has no element. Such a node tests false, and pugixml answers
// attribute reads on it with the given default.
pugi::xml_node XlsxSheet::find_row(int row) const {
    load();
    auto it = rows_.find(row);
    return it == rows_.end() ? pugi::xml_node() : it->second;
}

// Returns the row's element, adding it when missing. It leaves the modified flag alone, so a
// caller that changes the sheet has to set it.
pugi::xml_node XlsxSheet::make_row(int row) {
    if (auto found = find_row(row)) return found;
    // Rows must stay in ascending order in sheetData. With rows 2, 5 and 9 present, row 7 is
    // inserted before 9, while row 12 finds no greater key and is appended.
    auto next = rows_.upper_bound(row);
    std::string qname = part_.q("row");
    pugi::xml_node node = next == rows_.end() ? data_.append_child(qname.c_str())
                                              : data_.insert_child_before(qname.c_str(), next->second);
    set_attribute(node, "r", std::to_string(row));
    // The index must learn of the new row at once, otherwise the next call for the same number
    // would add a second element.
    rows_[row] = node;
    return node;
}

// Scans the row from the left and gives up at the first cell beyond the wanted column, which
// relies on cells being in ascending column order. make_cell() keeps that order when it inserts.
pugi::xml_node XlsxSheet::find_cell(CellRef cell) const {
    auto row = find_row(cell.row);
    if (!row) return {};
    for (auto c : row.children()) {
        if (!is_element(c, "c")) continue;
        int column = column_of_cell(c);
        if (column == cell.column) return c;
        if (column > cell.column) break;
    }
    return {};
}

// Gives the style index an address shows while it has no cell element. The row's format wins over
// the column's, but its "s" counts only when customFormat is set; after that comes the col element
// whose min to max span, both ends included, holds the column. Index 0 is the default format.
int XlsxSheet::inherited_style(int row, int column) const {
    if (auto r = find_row(row); r && r.attribute("customFormat").as_bool(false))
        return r.attribute("s").as_int(0);
    if (auto cols = child_local(part_.root(), "cols"))
        for (auto col : cols.children())
            if (is_element(col, "col") && col.attribute("min").as_int(0) <= column &&
                column <= col.attribute("max").as_int(0))
                return col.attribute("style").as_int(0);
    return 0;
}

// Finds or adds the element for an address, and is the way write_cell() and restyle() obtain cells
// to change. The range and open checks come before make_row(), so a refused call adds nothing.
pugi::xml_node XlsxSheet::make_cell(CellRef cell) {
    if (cell.row < 1 || cell.row > kMaxRow || cell.column < 1 || cell.column > kMaxColumn)
        throw WorkbookError("单元格超出工作表范围");
    book_.check_open();
    auto row = make_row(cell.row);
    pugi::xml_node before;
    for (auto c : row.children()) {
        if (!is_element(c, "c")) continue;
        int column = column_of_cell(c);
        // An existing cell is returned as it is and the modified flag stays untouched; the caller
        // sets it once it really changes something.
        if (column == cell.column) return c;
        if (column > cell.column) {
            before = c;
            break;
        }
    }
    // A cell element without "s" shows the default format, not that of its row or column. The
    // inherited index is therefore copied into the new cell, otherwise adding it would visibly
    // drop the format.
    int style = inherited_style(cell.row, cell.column);
    std::string qname = part_.q("c");
    auto node = before ? row.insert_child_before(qname.c_str(), before) : row.append_child(qname.c_str());
    set_attribute(node, "r", cell_address(cell));
    if (style != 0) set_attribute(node, "s", std::to_string(style));
    // The span hint of the row no longer covers its cells.
    row.remove_attribute("spans");
    part_.modified = true;
    return node;
}

// The "t" attribute decides how the content is read: inline text, an index into the shared
// strings, a boolean, literal text, or a number when it is absent. A missing cell or missing
// content gives an empty CellValue. For a formula cell the stored result in "v" is returned, not
// the formula.
CellValue XlsxSheet::read_cell(CellRef cell) const {
    auto c = find_cell(cell);
    if (!c) return {};
    std::string type = c.attribute("t").value();
    auto v = child_local(c, "v");
    std::string text = v ? v.text().get() : "";
    if (type == "inlineStr") {
        auto is = child_local(c, "is");
        return is ? CellValue(string_item_text(is)) : CellValue();
    }
    if (type == "s") {
        if (!v) return {};
        // "v" holds an index here, not text. If it is not a number, -1 is passed on and
        // shared_string() answers with an empty string.
        return CellValue(book_.shared_string(v.text().as_int(-1)));
    }
    // Booleans are handed out as the text TRUE or FALSE.
    if (type == "b") return CellValue(std::string(text == "1" ? "TRUE" : "FALSE"));
    if (type == "str" || type == "e" || type == "d") return v ? CellValue(xlsx::unescape_cell_text(text)) : CellValue();
    if (!v || text.empty()) return {};
    // Content that does not parse as a number is returned as text instead of being lost.
    if (auto number = Decimal::parse(text)) return CellValue(*number);
    return CellValue(text);
}

// Replaces the content of a cell and keeps its "s" attribute, so the format survives both
// overwriting and clearing.
void XlsxSheet::write_cell(CellRef cell, const CellValue& value) {
    book_.check_open();
    // Clearing only looks the cell up, because there is no reason to add an element for an address
    // that is blank already. Writing a value makes the cell when needed.
    pugi::xml_node c = value.empty() ? find_cell(cell) : make_cell(cell);
    if (!c) return;
    // All three kinds of content go before the new one is added. A formula left behind would be
    // calculated over the new value, and an old "is" or "v" could contradict the new type. The
    // workbook is told of each formula removed, as the calculation chain lists formula cells.
    for (const char* local : {"f", "v", "is"}) {
        while (auto child = child_local(c, local)) {
            if (std::string_view(local) == "f") book_.formula_overwritten();
            c.remove_child(child);
        }
    }
    // The type belonged to the old content. Without the attribute a cell is numeric, which is just
    // what the number branch below needs.
    c.remove_attribute("t");
    part_.modified = true;
    if (value.empty()) return;
    if (auto* number = value.number_if()) {
        c.append_child(part_.q("v").c_str()).text().set(number->to_string().c_str());
        return;
    }
    // Text is stored in the cell itself, so the shared string table is not edited and the indexes
    // held by other cells stay valid.
    set_attribute(c, "t", "inlineStr");
    auto t = c.append_child(part_.q("is").c_str()).append_child(part_.q("t").c_str());
    // Without this, a reader may drop leading and trailing spaces.
    t.append_attribute("xml:space") = "preserve";
    // The value is neither empty nor a number at this point, so it holds text and the pointer can
    // be dereferenced.
    t.text().set(xlsx::escape_cell_text(*value.text_if()).c_str());
}

// Applies derive, which maps an old style index to a new one, to everything a range covers. Whole
// rows and whole columns store the format on the row or col element and touch just the cells
// already there; a plain rectangle gets a cell element at every address. The four setters below
// differ only in the derive they pass.
template <typename F>
void XlsxSheet::restyle(const RangeRef& range, F&& derive) {
    load();
    book_.check_open();
    auto apply = [&](pugi::xml_node node, const char* attribute) {
        // Index 0 is what a missing attribute means, so it is expressed by removing the attribute.
        int style = derive(node.attribute(attribute).as_int(0));
        if (style == 0)
            node.remove_attribute(attribute);
        else
            set_attribute(node, attribute, std::to_string(style));
    };
    if (range.whole_rows()) {
        // The rows' own format, which their later cells take, and the cells
        // they have.
        for (int r = range.first.row; r <= range.last.row; ++r) {
            // A row with no cells needs an element too, since the format is stored on it.
            auto row = make_row(r);
            apply(row, "s");
            // Without this flag the row's "s" has no effect, and inherited_style() would skip it
            // too.
            set_attribute(row, "customFormat", "1");
            for (auto c : row.children())
                if (is_element(c, "c")) apply(c, "s");
        }
        part_.modified = true;
        return;
    }
    if (range.whole_columns()) {
        for (int col = range.first.column; col <= range.last.column; ++col) {
            // column_node() narrows the element to this one column first, so columns that shared a
            // col element with it keep their format.
            auto node = column_node(col);
            if (!node.attribute("width")) {
                // A <col> needs a width; the sheet's default one.
                auto format = child_local(part_.root(), "sheetFormatPr");
                set_attribute(node, "width", xlsx::number_text(format.attribute("defaultColWidth").as_double(9.140625)));
            }
            apply(node, "style");
            // Cells that exist carry their own index, which overrides the column's, so each is
            // derived from what it has. Addresses without a cell pick the format up later through
            // inherited_style().
            for (auto& [r, row] : rows_)
                if (auto c = find_cell(CellRef{r, col})) apply(c, "s");
        }
        part_.modified = true;
        return;
    }
    // Checked before the first cell is made, so a refused range leaves the sheet unchanged.
    if (range.cell_count() > kMaxStyledCells) throw WorkbookError("区域太大：" + range_address(range));
    for (int r = range.first.row; r <= range.last.row; ++r) {
        for (int col = range.first.column; col <= range.last.column; ++col) {
            // A new cell already has the inherited style when derive sees it. Setting a font on a
            // blank cell in a bordered row therefore keeps the border.
            auto c = make_cell(CellRef{r, col});
            int style = derive(c.attribute("s").as_int(0));
            if (style == 0)
                c.remove_attribute("s");
            else
                set_attribute(c, "s", std::to_string(style));
        }
    }
    part_.modified = true;
}

void XlsxSheet::set_border(const RangeRef& range, Edge edge, LineStyle style) {
    // The workbook owns one style table for all its sheets. The index returned by with_border()
    // refers to that table, which save_as() writes separately from the sheet.
    auto& styles = book_.styles();
    restyle(range, [&](int s) { return styles.with_border(s, edge, style); });
}

void XlsxSheet::set_font(const RangeRef& range, const FontChange& font) {
    auto& styles = book_.styles();
    restyle(range, [&](int s) { return styles.with_font(s, font); });
}

void XlsxSheet::set_alignment(const RangeRef& range, const AlignmentChange& alignment) {
    auto& styles = book_.styles();
    restyle(range, [&](int s) { return styles.with_alignment(s, alignment); });
}

void XlsxSheet::set_number_format(const RangeRef& range, const std::string& code) {
    auto& styles = book_.styles();
    restyle(range, [&](int s) { return styles.with_number_format(s, code); });
}

// A blank address without an element reports the format of its row or column, the one make_cell()
// would give it.
CellFormat XlsxSheet::format(CellRef cell) const {
    auto c = find_cell(cell);
    int style = c ? c.attribute("s").as_int(0) : inherited_style(cell.row, cell.column);
    return book_.styles().format(style);
}

// Entries whose ref does not parse as a range are left out of the result.
std::vector<RangeRef> XlsxSheet::merged_ranges() const {
    load();
    std::vector<RangeRef> out;
    if (auto merges = child_local(part_.root(), "mergeCells"))
        for (auto m : merges.children())
            if (is_element(m, "mergeCell"))
                if (auto r = parse_range(m.attribute("ref").value())) out.push_back(*r);
    return out;
}

// Removes every merge that touches the range, even at a single cell, and removes it whole:
// unmerging C3:D4 also dissolves A1:C3. Nothing is split.
void XlsxSheet::unmerge(const RangeRef& range) {
    load();
    book_.check_open();
    auto merges = child_local(part_.root(), "mergeCells");
    if (!merges) return;
    for (auto m = merges.first_child(); m;) {
        // The next sibling is fetched first because a removed node can no longer be asked for it.
        auto next = m.next_sibling();
        auto r = parse_range(m.attribute("ref").value());
        if (is_element(m, "mergeCell") && r && r->intersects(range)) {
            merges.remove_child(m);
            part_.modified = true;
        }
        m = next;
    }
    int count = 0;
    for (auto m : merges.children()) count += is_element(m, "mergeCell");
    // The schema wants at least one mergeCell inside mergeCells, so an emptied container is
    // removed. Otherwise its count has to match the entries.
    if (count == 0)
        part_.root().remove_child(merges);
    else
        set_attribute(merges, "count", std::to_string(count));
}

// Merged ranges may not overlap, so the new one grows until it encloses all those it touches. Only
// the mergeCells list changes; values and formats of the covered cells stay in the XML.
void XlsxSheet::merge(const RangeRef& range) {
    load();
    book_.check_open();
    RangeRef merged = range;
    // Growing can bring a range into reach that was passed over before, hence the repetition. With
    // D3:E3 and C1:D1 listed in that order, merging C1:C3 misses D3:E3 at first, becomes C1:D3
    // through C1:D1, and on the second pass grows to C1:E3.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& m : merged_ranges()) {
            if (!m.intersects(merged)) continue;
            RangeRef bigger{CellRef{std::min(m.first.row, merged.first.row), std::min(m.first.column, merged.first.column)},
                            CellRef{std::max(m.last.row, merged.last.row), std::max(m.last.column, merged.last.column)}};
            if (bigger != merged) {
                merged = bigger;
                grew = true;
            }
        }
    }
    // Every absorbed merge lies within the grown range and goes here, before the single new entry
    // is written.
    unmerge(merged);
    // A single cell is no merge, so for such a range the call amounts to unmerging.
    if (merged.first == merged.last) return;
    // Fetched only now, because unmerge() may have removed the element.
    auto merges = child_in_order(part_, part_.root(), "mergeCells", kWorksheetOrder);
    set_attribute(merges.append_child(part_.q("mergeCell").c_str()), "ref", range_address(merged));
    int count = 0;
    for (auto m : merges.children()) count += is_element(m, "mergeCell");
    set_attribute(merges, "count", std::to_string(count));
    part_.modified = true;
}

// Returns a col element that covers exactly this column, splitting or adding one as needed, so the
// caller can change it without affecting neighbours.
pugi::xml_node XlsxSheet::column_node(int column) {
    load();
    auto cols = child_in_order(part_, part_.root(), "cols", kWorksheetOrder);
    pugi::xml_node target;
    for (auto col : cols.children()) {
        if (!is_element(col, "col")) continue;
        int lo = col.attribute("min").as_int(0), hi = col.attribute("max").as_int(0);
        if (lo <= column && column <= hi) {
            // The matching element is cut into up to three. For min 2, max 6 and column 4, a copy
            // to the left becomes 2 to 3, a copy to the right becomes 5 to 6, and the original is
            // narrowed to 4 at the end. The copies keep width and style.
            if (lo < column) {
                auto left = cols.insert_copy_before(col, col);
                set_attribute(left, "max", std::to_string(column - 1));
            }
            if (column < hi) {
                auto right = cols.insert_copy_after(col, col);
                set_attribute(right, "min", std::to_string(column + 1));
            }
            target = col;
            break;
        }
        // The first element beyond the column marks the place for a new one, which keeps the list
        // ascending.
        if (lo > column) {
            target = cols.insert_child_before(part_.q("col").c_str(), col);
            break;
        }
    }
    if (!target) target = cols.append_child(part_.q("col").c_str());
    set_attribute(target, "min", std::to_string(column));
    set_attribute(target, "max", std::to_string(column));
    part_.modified = true;
    return target;
}

void XlsxSheet::set_column_width(int column, double width) {
    load();
    book_.check_open();
    // Written as !(width >= 0) so that NaN is refused along with negative numbers; width < 0 would
    // let it through.
    if (column < 1 || column > kMaxColumn || !(width >= 0) || width > 255)
        throw WorkbookError("列宽不正确");
    auto col = column_node(column);
    set_attribute(col, "width", xlsx::number_text(width));
    set_attribute(col, "customWidth", "1");
}

// Gives nullopt when no col element with a width covers the column, meaning that the sheet's
// default applies.
std::optional<double> XlsxSheet::column_width(int column) const {
    load();
    if (auto cols = child_local(part_.root(), "cols"))
        for (auto col : cols.children())
            if (is_element(col, "col") && col.attribute("min").as_int(0) <= column &&
                column <= col.attribute("max").as_int(0) && col.attribute("width"))
                return col.attribute("width").as_double();
    return std::nullopt;
}

void XlsxSheet::set_row_height(int row, double points) {
    load();
    book_.check_open();
    // NaN is refused by the negated comparison here as well. The check precedes make_row(), so a
    // bad row number adds no element.
    if (row < 1 || row > kMaxRow || !(points >= 0) || points > 409) throw WorkbookError("行高不正确");
    auto r = make_row(row);
    set_attribute(r, "ht", xlsx::number_text(points));
    set_attribute(r, "customHeight", "1");
    // Needed even for a row that existed before, as neither make_row() nor set_attribute() marks
    // the sheet as changed.
    part_.modified = true;
}

std::optional<double> XlsxSheet::row_height(int row) const {
    auto r = find_row(row);
    if (r && r.attribute("ht")) return r.attribute("ht").as_double();
    return std::nullopt;
}

pugi::xml_node XlsxSheet::page_child(std::string_view local) {
    return child_in_order(part_, part_.root(), local, kWorksheetOrder);
}

// Changes only the settings that hold a value; an unset optional leaves what the sheet has.
// Elements emptied by this are removed again, so the sheet does not collect meaningless ones.
void XlsxSheet::set_page_setup(const PageSetup& setup) {
    load();
    book_.check_open();
    if (setup.orientation || setup.paper_size || setup.scale || setup.fit_to_pages) {
        auto page = page_child("pageSetup");
        if (setup.orientation)
            set_attribute(page, "orientation", *setup.orientation == Orientation::Landscape ? "landscape" : "portrait");
        if (setup.paper_size) set_attribute(page, "paperSize", std::to_string(*setup.paper_size));
        auto sheet_pr = page_child("sheetPr");
        // Fitting to pages is switched on here, under sheetPr, while the page counts sit on
        // pageSetup. The element is fetched in every case and dropped below if it ends up without
        // attributes.
        auto fit_pr = child_in_order(part_, sheet_pr, "pageSetUpPr", kSheetPrOrder);
        // A fixed scale and fitting to pages exclude each other, so a scale switches fitting off.
        // If both are given, the fit branch runs later and wins. The scale is held within 10 to
        // 400, so 500 is stored as 400.
        if (setup.scale) {
            set_attribute(page, "scale", std::to_string(std::clamp(*setup.scale, 10, 400)));
            fit_pr.remove_attribute("fitToPage");
        }
        if (setup.fit_to_pages) {
            // Zero means no limit in that direction: a pair of 1 and 0 is one page wide and as
            // many pages tall as it takes. Negative counts become 0.
            set_attribute(page, "fitToWidth", std::to_string(std::max(0, setup.fit_to_pages->first)));
            set_attribute(page, "fitToHeight", std::to_string(std::max(0, setup.fit_to_pages->second)));
            set_attribute(fit_pr, "fitToPage", "1");
        }
        // The inner element goes first, since only then can sheetPr prove to be empty.
        if (!fit_pr.first_attribute()) sheet_pr.remove_child(fit_pr);
        if (!sheet_pr.first_child() && !sheet_pr.first_attribute()) part_.root().remove_child(sheet_pr);
    }
    if (setup.margins) {
        auto m = page_child("pageMargins");
        set_attribute(m, "left", xlsx::number_text(setup.margins->left));
        set_attribute(m, "right", xlsx::number_text(setup.margins->right));
        set_attribute(m, "top", xlsx::number_text(setup.margins->top));
        set_attribute(m, "bottom", xlsx::number_text(setup.margins->bottom));
        set_attribute(m, "header", xlsx::number_text(setup.margins->header));
        set_attribute(m, "footer", xlsx::number_text(setup.margins->footer));
    }
    if (setup.center_horizontally) {
        auto options = page_child("printOptions");
        if (*setup.center_horizontally)
            set_attribute(options, "horizontalCentered", "1");
        else
            options.remove_attribute("horizontalCentered");
        if (!options.first_attribute()) part_.root().remove_child(options);
    }
    // An unset text changes nothing, an empty one removes the element, and any other replaces it.
    // When neither header nor footer is left, headerFooter itself is removed.
    auto put_text = [&](const char* local, const std::optional<std::string>& text) {
        if (!text) return;
        auto hf = page_child("headerFooter");
        if (auto old = child_local(hf, local)) hf.remove_child(old);
        if (!text->empty()) child_in_order(part_, hf, local, kHeaderFooterOrder).text().set(text->c_str());
        if (!hf.first_child()) part_.root().remove_child(hf);
    };
    put_text("oddHeader", setup.header);
    put_text("oddFooter", setup.footer);
    part_.modified = true;
}

// The counterpart of set_page_setup(). A setting whose element or attribute is missing mostly
// stays unset in the result, so that "not specified" can be told from a value.
PageSetup XlsxSheet::page_setup() const {
    load();
    PageSetup out;
    auto root = part_.root();
    if (auto page = child_local(root, "pageSetup")) {
        if (auto o = page.attribute("orientation"))
            out.orientation = std::string_view(o.value()) == "landscape" ? Orientation::Landscape : Orientation::Portrait;
        if (auto p = page.attribute("paperSize")) out.paper_size = p.as_int();
        if (auto s = page.attribute("scale")) out.scale = s.as_int();
        // The lookups can be chained without tests because pugixml gives a null node for a child
        // of a null node and the default for its attribute.
        bool fit = child_local(child_local(root, "sheetPr"), "pageSetUpPr").attribute("fitToPage").as_bool(false);
        if (fit)
            out.fit_to_pages = std::make_pair(page.attribute("fitToWidth").as_int(1), page.attribute("fitToHeight").as_int(1));
    }
    if (auto m = child_local(root, "pageMargins")) {
        PageMargins margins;
        // A missing attribute keeps the value PageMargins starts with.
        margins.left = m.attribute("left").as_double(margins.left);
        margins.right = m.attribute("right").as_double(margins.right);
        margins.top = m.attribute("top").as_double(margins.top);
        margins.bottom = m.attribute("bottom").as_double(margins.bottom);
        margins.header = m.attribute("header").as_double(margins.header);
        margins.footer = m.attribute("footer").as_double(margins.footer);
        out.margins = margins;
    }
    if (auto options = child_local(root, "printOptions"))
        out.center_horizontally = options.attribute("horizontalCentered").as_bool(false);
    if (auto hf = child_local(root, "headerFooter")) {
        if (auto h = child_local(hf, "oddHeader")) out.header = h.text().get();
        if (auto f = child_local(hf, "oddFooter")) out.footer = f.text().get();
    }
    return out;
}

// The print area is a defined name in the workbook part, not something in the sheet's XML. For
// A1:E20 the value is "$A$1:$E$20", and set_defined_name() puts the sheet name in front. Passing
// nullopt removes the name.
void XlsxSheet::set_print_area(const std::optional<RangeRef>& area) {
    std::optional<std::string> value;
    if (area) {
        value = "$" + column_letters(area->first.column) + "$" + std::to_string(area->first.row) + ":$" +
                column_letters(area->last.column) + "$" + std::to_string(area->last.row);
    }
    book_.set_defined_name("_xlnm.Print_Area", position_, value);
}

std::optional<RangeRef> XlsxSheet::print_area() const {
    auto text = book_.defined_name("_xlnm.Print_Area", position_);
    if (!text) return std::nullopt;
    return parse_range(area_after_sheet(*text, false));
}

void XlsxSheet::set_print_title_rows(const std::optional<std::pair<int, int>>& rows) {
    std::optional<std::string> value;
    // Title rows are written without columns: rows 1 to 2 give "$1:$2".
    if (rows) value = "$" + std::to_string(rows->first) + ":$" + std::to_string(rows->second);
    book_.set_defined_name("_xlnm.Print_Titles", position_, value);
}

std::optional<std::pair<int, int>> XlsxSheet::print_title_rows() const {
    auto text = book_.defined_name("_xlnm.Print_Titles", position_);
    if (!text) return std::nullopt;
    // The name can list title columns as well as rows, so the piece made of row numbers is asked
    // for. "S!$A:$B,S!$1:$2" yields "1:2" and then the pair 1 and 2.
    auto area = area_after_sheet(*text, true);
    auto colon = area.find(':');
    if (area.empty() || colon == std::string::npos) return std::nullopt;
    return std::make_pair(std::atoi(area.substr(0, colon).c_str()), std::atoi(area.substr(colon + 1).c_str()));
}

void XlsxSheet::add_row_break(int row) {
    load();
    book_.check_open();
    // The last row is refused because nothing follows it that could start a new page.
    if (row < 1 || row >= kMaxRow) throw WorkbookError("分页行不正确");
    auto breaks = row_breaks();
    // A row that already has a break leaves the sheet untouched and unmodified.
    if (std::find(breaks.begin(), breaks.end(), row) != breaks.end()) return;
    breaks.push_back(row);
    std::sort(breaks.begin(), breaks.end());
    // The list is rebuilt from the sorted numbers instead of inserting one element, which keeps
    // the breaks ascending and both counts in step with the entries.
    auto node = page_child("rowBreaks");
    while (node.first_child()) node.remove_child(node.first_child());
    for (int b : breaks) {
        auto brk = node.append_child(part_.q("brk").c_str());
        set_attribute(brk, "id", std::to_string(b));
        set_attribute(brk, "max", "16383");
        set_attribute(brk, "man", "1");
    }
    set_attribute(node, "count", std::to_string(breaks.size()));
    set_attribute(node, "manualBreakCount", std::to_string(breaks.size()));
    part_.modified = true;
}

std::vector<int> XlsxSheet::row_breaks() const {
    load();
    std::vector<int> out;
    if (auto node = child_local(part_.root(), "rowBreaks"))
        for (auto b : node.children())
            if (is_element(b, "brk")) out.push_back(b.attribute("id").as_int());
    return out;
}

// Only cells with stored content count, so a cell that merely carries a format does not extend the
// range. Gives nullopt for a sheet without values.
std::optional<RangeRef> XlsxSheet::used_range() const {
    load();
    std::optional<RangeRef> out;
    for (auto& [r, row] : rows_) {
        for (auto c : row.children()) {
            if (!is_element(c, "c") || !(child_local(c, "v") || child_local(c, "is"))) continue;
            CellRef cell{r, column_of_cell(c)};
            if (!out) {
                out = RangeRef{cell, cell};
            } else {
                out->first.row = std::min(out->first.row, r);
                out->first.column = std::min(out->first.column, cell.column);
                out->last.row = std::max(out->last.row, r);
                out->last.column = std::max(out->last.column, cell.column);
            }
        }
    }
    return out;
}

// Unlike used_range() this counts every cell element, including those that hold just a format. It
// walks rows_ directly, so the sheet must be loaded, which save_text() sees to.
void XlsxSheet::update_dimension() {
    std::optional<RangeRef> all;
    for (auto& [r, row] : rows_)
        for (auto c : row.children()) {
            if (!is_element(c, "c")) continue;
            CellRef cell{r, column_of_cell(c)};
            if (!all) {
                all = RangeRef{cell, cell};
                continue;
            }
            all->first.row = std::min(all->first.row, r);
            all->first.column = std::min(all->first.column, cell.column);
            all->last.row = std::max(all->last.row, r);
            all->last.column = std::max(all->last.column, cell.column);
        }
    auto dimension = child_in_order(part_, part_.root(), "dimension", kWorksheetOrder);
    // A sheet without cells still gets a reference, and A1 stands for it.
    set_attribute(dimension, "ref", all ? range_address(*all) : std::string("A1"));
}

std::string XlsxSheet::save_text() {
    load();
    // Runs before serialising so that the stored dimension matches the cells being written.
    update_dimension();
    return xlsx::save_part(part_);
}

void XlsxSheet::set_tab_selected(bool selected) {
    load();
    auto views = child_local(part_.root(), "sheetViews");
    // Unselecting a sheet that has no views needs no change, so nothing is created.
    if (!views && !selected) return;
    if (!views) views = page_child("sheetViews");
    auto view = child_local(views, "sheetView");
    if (!view) {
        view = views.append_child(part_.q("sheetView").c_str());
        set_attribute(view, "workbookViewId", "0");
    }
    // Leaving early when the state already matches keeps an unchanged sheet unmodified, and
    // save_as() then does not write it again.
    if (view.attribute("tabSelected").as_bool(false) == selected) return;
    if (selected)
        set_attribute(view, "tabSelected", "1");
    else
        view.remove_attribute("tabSelected");
    part_.modified = true;
}

// ---------------------------------------------------------------- workbook

std::unique_ptr<XlsxWorkbook> XlsxWorkbook::open(const std::string& path) {
    // Built on the heap and returned by pointer because each sheet keeps a reference to the
    // workbook, whose address must not change afterwards.
    std::unique_ptr<XlsxWorkbook> book(new XlsxWorkbook());
    book->path_ = path;
    book->package_ = XlsxPackage::read(path);
    if (!book->package_.has("[Content_Types].xml")) throw WorkbookError("文件不是有效的工作簿：" + path);

    // The usual location serves as the default; an officeDocument relationship in the package's
    // root relationships replaces it.
    book->workbook_part_name_ = "xl/workbook.xml";
    if (book->package_.has("_rels/.rels")) {
        xlsx::XmlPart root_rels;
        xlsx::load_part(root_rels, book->package_.get("_rels/.rels"), "_rels/.rels");
        for (auto r : root_rels.root().children())
            if (is_element(r, "Relationship") && type_is(r.attribute("Type").value(), "/officeDocument"))
                book->workbook_part_name_ = resolve_target("", r.attribute("Target").value());
    }
    if (!book->package_.has(book->workbook_part_name_)) throw WorkbookError("文件不是有效的工作簿：" + path);
    xlsx::load_part(book->workbook_, book->package_.get(book->workbook_part_name_), book->workbook_part_name_);
    // Has to follow the choice of the workbook part, from whose name the relationships part is
    // derived, and precede the sheet loop, which looks up targets in the list it fills.
    book->read_relationships();

    auto sheets = child_local(book->workbook_.root(), "sheets");
    int position = 0;
    int active_position = 0;
    if (auto view = child_local(child_local(book->workbook_.root(), "bookViews"), "workbookView"))
        active_position = view.attribute("activeTab").as_int(0);
    // position counts every sheet element, including chart sheets that get no XlsxSheet, because
    // activeTab and localSheetId count that way. With a worksheet, a chart sheet and a worksheet,
    // the last has position 2 but index 1 in sheets_; activeTab 2 then sets active_ to 1.
    for (auto s : sheets.children()) {
        if (!is_element(s, "sheet")) continue;
        std::string id = relationship_id_of(s);
        for (auto& rel : book->relationships_list_) {
            if (rel.id != id || !type_is(rel.type, "/worksheet")) continue;
            if (!book->package_.has(rel.target)) throw WorkbookError("工作簿缺少工作表：" + std::string(s.attribute("name").value()));
            if (position == active_position) book->active_ = static_cast<int>(book->sheets_.size());
            book->sheets_.push_back(std::make_unique<XlsxSheet>(*book, s.attribute("name").value(), rel.target, position));
        }
        ++position;
    }
    if (book->sheets_.empty()) throw WorkbookError("工作簿中没有工作表：" + path);
    // Only the part names are noted here. Parsing waits until styles() or shared_string() is first
    // called.
    for (auto& rel : book->relationships_list_) {
        if (type_is(rel.type, "/styles")) book->styles_part_name_ = rel.target;
        if (type_is(rel.type, "/sharedStrings")) book->shared_strings_part_name_ = rel.target;
    }
    return book;
}

void XlsxWorkbook::read_relationships() {
    // The relationships of a part lie in a _rels folder beside it: "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels".
    std::string folder = folder_of(workbook_part_name_);
    std::string file = workbook_part_name_.substr(folder.size());
    relationships_part_name_ = folder + "_rels/" + file + ".rels";
    relationships_list_.clear();
    if (!package_.has(relationships_part_name_)) throw WorkbookError("文件不是有效的工作簿：" + path_);
    xlsx::load_part(relationships_, package_.get(relationships_part_name_), relationships_part_name_);
    for (auto r : relationships_.root().children()) {
        if (!is_element(r, "Relationship")) continue;
        // An external target points outside the package, so it must not be resolved to a part
        // name.
        if (std::string_view(r.attribute("TargetMode").value()) == "External") continue;
        relationships_list_.push_back(
            {r.attribute("Id").value(), r.attribute("Type").value(), resolve_target(folder, r.attribute("Target").value())});
    }
}

void XlsxWorkbook::check_open() const {
    if (closed_) throw WorkbookError("工作簿已经关闭");
}

std::vector<std::string> XlsxWorkbook::sheet_names() const {
    std::vector<std::string> out;
    for (auto& s : sheets_) out.push_back(s->name());
    return out;
}

Sheet* XlsxWorkbook::sheet(std::string_view name) {
    check_open();
    // Sheet names are compared without regard to case, as Excel does. An unknown name gives a null
    // pointer, not an exception.
    for (auto& s : sheets_)
        if (iequals(s->name(), name)) return s.get();
    return nullptr;
}

Sheet& XlsxWorkbook::active_sheet() {
    check_open();
    return *sheets_.at(active_);
}

// Finds the sheet by its address, so a sheet of another workbook is refused even if the name is
// the same. The selection then moves in three places that must agree: both sheets' tabSelected,
// active_, and activeTab in the workbook part.
void XlsxWorkbook::activate(Sheet& sheet) {
    check_open();
    for (int i = 0; i < static_cast<int>(sheets_.size()); ++i) {
        if (sheets_[i].get() != &sheet) continue;
        if (i == active_) return;
        sheets_[active_]->set_tab_selected(false);
        sheets_[i]->set_tab_selected(true);
        active_ = i;
        auto views = child_in_order(workbook_, workbook_.root(), "bookViews", kWorkbookOrder);
        auto view = child_local(views, "workbookView");
        if (!view) view = views.append_child(workbook_.q("workbookView").c_str());
        // activeTab takes the position among all sheet elements, not the index in sheets_.
        set_attribute(view, "activeTab", std::to_string(sheets_[i]->position()));
        workbook_.modified = true;
        return;
    }
    throw WorkbookError("工作表不属于这个工作簿");
}

// Loads the style table on first use and keeps it, so indexes handed to the sheets refer to one
// table for the life of the workbook.
xlsx::Styles& XlsxWorkbook::styles() {
    if (!styles_) {
        styles_ = std::make_unique<xlsx::Styles>();
        if (!styles_part_name_.empty() && package_.has(styles_part_name_)) {
            styles_->load(package_.get(styles_part_name_), styles_part_name_);
        } else {
            // For a package without a style part this only settles the name. save_as() registers
            // the part later, and only if the new table was modified.
            styles_part_name_ = folder_of(workbook_part_name_) + "styles.xml";
            styles_->load("", styles_part_name_);
        }
    }
    return *styles_;
}

// Reads the whole table on the first call. The returned reference points into that cached table
// or, for an index outside it, to a static empty string.
const std::string& XlsxWorkbook::shared_string(int index) {
    if (!shared_strings_) {
        shared_strings_.emplace();
        if (!shared_strings_part_name_.empty() && package_.has(shared_strings_part_name_)) {
            xlsx::XmlPart part;
            xlsx::load_part(part, package_.get(shared_strings_part_name_), shared_strings_part_name_);
            for (auto si : part.root().children())
                if (is_element(si, "si")) shared_strings_->push_back(string_item_text(si));
        }
    }
    static const std::string none;
    if (index < 0 || index >= static_cast<int>(shared_strings_->size())) return none;
    return (*shared_strings_)[index];
}

std::string XlsxWorkbook::sheet_reference(const XlsxSheet& sheet) const {
    return quoted_sheet_name(sheet.name());
}

std::optional<std::string> XlsxWorkbook::defined_name(const std::string& name, int sheet_position) const {
    auto names = child_local(workbook_.root(), "definedNames");
    for (auto n : names.children()) {
        if (!is_element(n, "definedName")) continue;
        if (!iequals(n.attribute("name").value(), name)) continue;
        // localSheetId ties a name to one sheet by position, so several sheets can each have a
        // print area. A workbook-wide name lacks the attribute and reads as -1, which matches no
        // sheet.
        if (n.attribute("localSheetId").as_int(-1) != sheet_position) continue;
        return std::string(n.text().get());
    }
    return std::nullopt;
}

// Drops every entry with this name and sheet, then adds one if a value is given, so setting twice
// leaves no duplicate. The value comes without sheet names; they are added here.
void XlsxWorkbook::set_defined_name(const std::string& name, int sheet_position,
                                    const std::optional<std::string>& value) {
    check_open();
    auto names = child_in_order(workbook_, workbook_.root(), "definedNames", kWorkbookOrder);
    for (auto n = names.first_child(); n;) {
        auto next = n.next_sibling();
        if (is_element(n, "definedName") && iequals(n.attribute("name").value(), name) &&
            n.attribute("localSheetId").as_int(-1) == sheet_position)
            names.remove_child(n);
        n = next;
    }
    if (value) {
        const XlsxSheet* owner = nullptr;
        // Matched by position() and not by index, since the two differ once the workbook contains
        // sheets that are not worksheets.
        for (auto& s : sheets_)
            if (s->position() == sheet_position) owner = s.get();
        auto n = names.append_child(workbook_.q("definedName").c_str());
        set_attribute(n, "name", name);
        set_attribute(n, "localSheetId", std::to_string(sheet_position));
        std::string reference = owner ? sheet_reference(*owner) + "!" : std::string();
        // Several areas are written each with the sheet's name.
        std::string text;
        // For a sheet named My Sheet, "$A$1:$B$2,$D$1:$E$2" becomes "'My Sheet'!$A$1:$B$2,'My
        // Sheet'!$D$1:$E$2".
        for (auto& piece : split(*value, ',')) text += (text.empty() ? "" : ",") + reference + piece;
        n.text().set(text.c_str());
    }
    // child_in_order() may have added the container just for this call, and an empty one is not
    // kept.
    if (!names.first_child()) workbook_.root().remove_child(names);
    workbook_.modified = true;
}

// Parsed only when a part is registered or removed, which many saves never need.
xlsx::XmlPart& XlsxWorkbook::content_types() {
    if (!content_types_) {
        content_types_.emplace();
        xlsx::load_part(*content_types_, package_.get("[Content_Types].xml"), "[Content_Types].xml");
    }
    return *content_types_;
}

// A part is known in three places: the package, the workbook's relationships and the content
// types. All three entries go together, because a relationship or override naming an absent part
// makes the package inconsistent.
void XlsxWorkbook::drop_calc_chain() {
    // Formulas were replaced by values: the calculation chain would name
    // cells that no longer hold a formula.
    for (auto r = relationships_.root().first_child(); r;) {
        auto next = r.next_sibling();
        if (is_element(r, "Relationship") && type_is(r.attribute("Type").value(), "/calcChain")) {
            std::string target = resolve_target(folder_of(workbook_part_name_), r.attribute("Target").value());
            package_.remove(target);
            relationships_.root().remove_child(r);
            relationships_.modified = true;
            auto& types = content_types();
            for (auto o = types.root().first_child(); o;) {
                auto after = o.next_sibling();
                // Content types name parts from the package root with a leading slash, which part
                // names here do not have.
                if (is_element(o, "Override") && std::string_view(o.attribute("PartName").value()) == "/" + target) {
                    types.root().remove_child(o);
                    types.modified = true;
                }
                o = after;
            }
        }
        r = next;
    }
}

// Registers a newly created style part in the relationships and content types; save_as() then puts
// the part itself into the package.
void XlsxWorkbook::add_styles_part() {
    std::set<std::string> ids;
    for (auto r : relationships_.root().children()) ids.insert(r.attribute("Id").value());
    // Relationship ids must be unique in the file, so the first free number is taken: with rId1,
    // rId2 and rId4 in use it is rId3.
    int n = 1;
    while (ids.count("rId" + std::to_string(n))) ++n;
    auto rel = relationships_.root().append_child(relationships_.q("Relationship").c_str());
    set_attribute(rel, "Id", "rId" + std::to_string(n));
    set_attribute(rel, "Type", kRelationshipNamespace + "/styles");
    // The target is relative to the workbook's folder. Cutting off its length works because
    // styles() places a created part in that same folder, leaving "styles.xml".
    set_attribute(rel, "Target", styles_part_name_.substr(folder_of(workbook_part_name_).size()));
    relationships_.modified = true;
    auto& types = content_types();
    auto o = types.root().append_child(types.q("Override").c_str());
    set_attribute(o, "PartName", "/" + styles_part_name_);
    set_attribute(o, "ContentType", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    types.modified = true;
}

// Writes the package to the given path; path_ keeps naming the file that was opened. Only modified
// parts are put again, so sheets that were merely read keep the text they came with.
void XlsxWorkbook::save_as(const std::string& path) {
    check_open();
    for (auto& s : sheets_)
        if (s->modified()) package_.put(s->part_name(), s->save_text());
    if (styles_ && styles_->modified()) {
        // The package is asked before the part is put. The other way round it would already
        // contain the part, and the registration would be skipped.
        if (styles_->created() && !package_.has(styles_part_name_)) add_styles_part();
        package_.put(styles_part_name_, styles_->save());
    }
    if (drop_calc_chain_) drop_calc_chain();
    // These three come last because add_styles_part() and drop_calc_chain() above change the
    // relationships and content types. Serialising them earlier would lose those entries.
    if (workbook_.modified) package_.put(workbook_part_name_, xlsx::save_part(workbook_));
    if (relationships_.modified) package_.put(relationships_part_name_, xlsx::save_part(relationships_));
    if (content_types_ && content_types_->modified) package_.put("[Content_Types].xml", xlsx::save_part(*content_types_));
    package_.write(path);
}

// Only sets the flag that check_open() tests; nothing is written, so unsaved edits are dropped
// unless save_as() ran before. The sheets stay allocated until the workbook is destroyed.
void XlsxWorkbook::close() { closed_ = true; }

// ---------------------------------------------------------------- application

Workbook& XlsxApplication::open_workbook(const std::string& path) {
    // The vector holds owning pointers, so references returned earlier stay valid when it grows.
    // Opening the same path twice gives two independent workbooks.
    workbooks_.push_back(XlsxWorkbook::open(path));
    return *workbooks_.back();
}

// The pointers are not owned by the caller and live as long as the application keeps the
// workbooks.
std::vector<Workbook*> XlsxApplication::workbooks() {
    std::vector<Workbook*> out;
    for (auto& w : workbooks_) out.push_back(w.get());
    return out;
}

// ---------------------------------------------------------------- blank workbook

void write_blank_workbook(const std::string& path, const std::vector<std::string>& sheet_names,
                          const std::string& font_name, double font_size) {
    // Refused before anything is built, since a workbook needs at least one sheet and open() would
    // reject the result.
    if (sheet_names.empty()) throw WorkbookError("工作簿至少要有一个工作表");
    // Sheet and font names end up inside quoted attributes, so the quotation mark is replaced
    // along with the markup characters. Working one character at a time means the ampersands it
    // inserts are not escaped again.
    auto escape = [](const std::string& text) {
        std::string out;
        for (char c : text) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
            }
        }
        return out;
    };
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    XlsxPackage package;
    std::string types = declaration +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    std::string sheets;
    std::string rels = declaration + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    // One number links everything about a sheet: the third has file sheet3.xml, sheetId 3 and
    // relationship rId3. The content type, sheet entry and relationship are added in the same pass
    // so that they cannot drift apart. Only the first sheet is marked as selected, in line with
    // activeTab 0 below.
    for (std::size_t i = 0; i < sheet_names.size(); ++i) {
        std::string n = std::to_string(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        sheets += "<sheet name=\"" + escape(sheet_names[i]) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRelationshipNamespace +
                "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
        package.put("xl/worksheets/sheet" + n + ".xml",
                    declaration + "<worksheet xmlns=\"" + kMainNamespace + "\" xmlns:r=\"" + kRelationshipNamespace +
                        "\"><dimension ref=\"A1\"/><sheetViews><sheetView " + (i == 0 ? "tabSelected=\"1\" " : "") +
                        "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>"
                        "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
                        "</worksheet>");
    }
    types += "</Types>";
    // The styles relationship takes the number after the last sheet, so three sheets use rId1 to
    // rId3 and the styles rId4.
    rels += "<Relationship Id=\"rId" + std::to_string(sheet_names.size() + 1) + "\" Type=\"" +
            kRelationshipNamespace + "/styles\" Target=\"styles.xml\"/></Relationships>";
    package.put("[Content_Types].xml", types);
    package.put("_rels/.rels", declaration +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + kRelationshipNamespace + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
        "</Relationships>");
    package.put("xl/workbook.xml", declaration + "<workbook xmlns=\"" + kMainNamespace + "\" xmlns:r=\"" +
                                       kRelationshipNamespace + "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>" +
                                       sheets + "</sheets></workbook>");
    package.put("xl/_rels/workbook.xml.rels", rels);
    package.put("xl/styles.xml", declaration + "<styleSheet xmlns=\"" + kMainNamespace + "\">"
        "<fonts count=\"1\"><font><sz val=\"" + xlsx::number_text(font_size) + "\"/><name val=\"" + escape(font_name) +
        "\"/><charset val=\"134\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "</styleSheet>");
    package.write(path);
}

}  // namespace morvantis::excel
