/*
 * Finds or adds font, border, number format and cell format records in the styles XML, and reads a
 * cell format record back as a CellFormat. A change first asks the cache; on a miss a copy of the
 * cell's record is edited in a scratch document, its text is looked up among the existing records,
 * and only an unknown text is appended. The font, border or number format comes first, because the
 * new cell format record holds its index or id. Existing records keep their position, so an index
 * handed out stays good while the part is loaded. The with_ methods load a minimal part if nothing
 * was loaded, whereas format does not.
 */
#include "platform/excel/xlsx_styles.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace morvantis::excel::xlsx {

namespace {

// The schema fixes the order of these children, so a numFmts element made late still has to go in
// front of fonts.
const std::string_view kStyleSheetOrder[] = {
    "numFmts", "fonts", "fills", "borders", "cellStyleXfs", "cellXfs",
    "cellStyles", "dxfs", "tableStyles", "colors", "extLst"};
const std::string_view kBorderOrder[] = {
    "start", "end", "left", "right", "top", "bottom", "diagonal", "vertical", "horizontal"};
const std::string_view kFontOrder[] = {
    "b", "i", "strike", "condense", "extend", "outline", "shadow", "u",
    "vertAlign", "sz", "color", "name", "family", "charset", "scheme"};
const std::string_view kXfOrder[] = {"alignment", "protection", "extLst"};

// The number formats that a workbook names by number alone.
const std::map<int, std::string>& builtin_formats() {
    // The \? in format 13 is a plain question mark; the escape keeps two question marks and a
    // slash from being read as a trigraph.
    static const std::map<int, std::string> formats = {
        {0, "General"}, {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"},
        {9, "0%"}, {10, "0.00%"}, {11, "0.00E+00"}, {12, "# ?/?"}, {13, "# ?\?/?\?"},
        {14, "yyyy-mm-dd"}, {15, "d-mmm-yy"}, {16, "d-mmm"}, {17, "mmm-yy"},
        {18, "h:mm AM/PM"}, {19, "h:mm:ss AM/PM"}, {20, "h:mm"}, {21, "h:mm:ss"},
        {22, "yyyy-mm-dd h:mm"}, {37, "#,##0 ;(#,##0)"}, {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"}, {40, "#,##0.00;[Red](#,##0.00)"}, {45, "mm:ss"},
        {46, "[h]:mm:ss"}, {47, "mmss.0"}, {48, "##0.0E+0"}, {49, "@"}};
    return formats;
}

// Each list starts with a record 0, so the zeros in the xf records point at something that exists.
const char* const kEmptyStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// Raw output has no indentation, so records with the same content give the same text wherever they
// stand. This text is the key by which find_or_add compares records.
std::string node_text(pugi::xml_node node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

// A new attribute goes to the end. Attribute order is part of the record's text, so two records
// that differ only in that order count as different.
void put_attr(pugi::xml_node node, const char* name, const std::string& value) {
    auto a = node.attribute(name);
    if (!a) a = node.append_attribute(name);
    a.set_value(value.c_str());
}

// The bare element means on, as in <b/>. A val of "0", "false" or "none" turns it off, while
// another one, such as "double" for an underline, reads as on.
bool flag_child(pugi::xml_node parent, std::string_view local) {
    auto n = child_local(parent, local);
    if (!n) return false;
    auto val = n.attribute("val");
    if (!val) return true;
    std::string v = val.value();
    return !(v == "0" || v == "false" || v == "none");
}

// A missing side and a side without a style both read as None. Medium, thick and hair lines count
// as Continuous, which is why with_border leaves their weight alone.
LineStyle line_style_of(pugi::xml_node edge) {
    std::string style = edge ? edge.attribute("style").value() : "";
    if (style.empty() || style == "none") return LineStyle::None;
    if (style == "thin" || style == "medium" || style == "thick" || style == "hair")
        return LineStyle::Continuous;
    return LineStyle::Other;
}

const char* edge_local(Edge edge) {
    switch (edge) {
    case Edge::Left: return "left";
    case Edge::Right: return "right";
    case Edge::Top: return "top";
    case Edge::Bottom: return "bottom";
    }
    return "left";
}

const char* horizontal_text(HorizontalAlignment h) {
    switch (h) {
    case HorizontalAlignment::General: return "general";
    case HorizontalAlignment::Left: return "left";
    case HorizontalAlignment::Center: return "center";
    case HorizontalAlignment::Right: return "right";
    case HorizontalAlignment::CenterAcross: return "centerContinuous";
    case HorizontalAlignment::Fill: return "fill";
    case HorizontalAlignment::Justify: return "justify";
    }
    return "general";
}

// Both "justify" and "distributed" read as Justify, but Justify is written as "justify". Unknown
// or missing text falls back to General.
HorizontalAlignment horizontal_of(std::string_view text) {
    if (text == "left") return HorizontalAlignment::Left;
    if (text == "center") return HorizontalAlignment::Center;
    if (text == "right") return HorizontalAlignment::Right;
    if (text == "centerContinuous") return HorizontalAlignment::CenterAcross;
    if (text == "fill") return HorizontalAlignment::Fill;
    if (text == "justify" || text == "distributed") return HorizontalAlignment::Justify;
    return HorizontalAlignment::General;
}

}  // namespace

// An empty text brings in the minimal style sheet and marks the part as modified at once, as it
// exists nowhere but in memory.
void Styles::load(const std::string& xml, const std::string& part_name) {
    part_name_ = part_name;
    if (xml.empty()) {
        load_part(part_, kEmptyStyles, part_name);
        part_.modified = true;
        created_ = true;
    } else {
        load_part(part_, xml, part_name);
    }
    // These lists hold node handles into the part just loaded, so they are built after load_part.
    // Custom number formats go into a map sorted by id, from which number_format_id takes the
    // highest.
    for (Collection* c : {&fonts_, &borders_, &xfs_}) collect(*c);
    if (auto formats = child_local(part_.root(), "numFmts"))
        for (auto f : formats.children())
            if (local_name(f) == "numFmt")
                custom_formats_[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    loaded_ = true;
}

void Styles::ensure_loaded() {
    if (!loaded_) load("", "xl/styles.xml");
}

// The position in records is the index by which the file refers to a record, so only elements with
// the record's name are counted. The text index is left for find_or_add to build on first use. A
// missing collection leaves an empty list and a null node.
void Styles::collect(Collection& c) {
    c.node = child_local(part_.root(), c.local);
    c.records.clear();
    c.index.clear();
    c.indexed = false;
    if (!c.node) return;
    for (auto child : c.node.children())
        if (child.type() == pugi::node_element && local_name(child) == c.record) c.records.push_back(child);
}

// Gives the index of the record with the same text, or appends a copy. With 5 records in the list,
// a new one gets index 5 and count becomes "6". The copy is needed because callers pass a node of
// a scratch document that is gone once they return.
int Styles::find_or_add(Collection& c, pugi::xml_node record) {
    if (!c.indexed) {
        // emplace keeps the entry already there, so of several equal records in the file the first
        // one is used.
        for (int i = 0; i < static_cast<int>(c.records.size()); ++i)
            c.index.emplace(node_text(c.records[i]), i);
        c.indexed = true;
    }
    std::string key = node_text(record);
    if (auto it = c.index.find(key); it != c.index.end()) return it->second;
    if (!c.node) c.node = child_in_order(part_, part_.root(), c.local, kStyleSheetOrder);
    auto added = c.node.append_copy(record);
    int index = static_cast<int>(c.records.size());
    c.records.push_back(added);
    // The index must grow along with records, or the same record would be added again on the next
    // call.
    c.index.emplace(std::move(key), index);
    put_attr(c.node, "count", std::to_string(c.records.size()));
    part_.modified = true;
    return index;
}

// An index out of range is read as record 0. With no records at all the result is a null node,
// whose attributes read as their defaults.
pugi::xml_node Styles::xf_node(int xf) const {
    if (xf >= 0 && xf < static_cast<int>(xfs_.records.size())) return xfs_.records[xf];
    if (!xfs_.records.empty()) return xfs_.records[0];
    return {};
}

// Remembers the outcome for each pair of starting record and change, so formatting many cells
// alike builds and prints the XML just once. The key must therefore spell out everything that make
// depends on besides xf.
int Styles::cached(int xf, const std::string& key, const std::function<int()>& make) {
    auto k = std::make_pair(xf, key);
    if (auto it = cache_.find(k); it != cache_.end()) return it->second;
    int result = make();
    cache_.emplace(std::move(k), result);
    return result;
}

// Applies edit to a copy, so other cells that use the source record keep their look. Attributes
// that edit doesn't touch, such as the fill, carry over.
int Styles::derive_xf(int xf, const std::function<void(pugi::xml_node)>& edit) {
    pugi::xml_document scratch;
    pugi::xml_node copy;
    if (auto source = xf_node(xf)) {
        copy = scratch.append_copy(source);
    } else {
        // Without a source record the copy starts with every reference at 0.
        copy = scratch.append_child(part_.q("xf").c_str());
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId", "xfId"}) put_attr(copy, a, "0");
    }
    edit(copy);
    return find_or_add(xfs_, copy);
}

int Styles::with_border(int xf, Edge edge, LineStyle style) {
    ensure_loaded();
    // Other has no line of its own to write and is treated as Continuous, before the key is made
    // so that both share one cache entry.
    if (style == LineStyle::Other) style = LineStyle::Continuous;
    // Both numbers have one digit, so no separator is needed: a continuous bottom line gives
    // "border41".
    std::string key = "border" + std::to_string(static_cast<int>(edge)) + std::to_string(static_cast<int>(style));
    return cached(xf, key, [&] {
        int border_id = xf_node(xf).attribute("borderId").as_int(0);
        pugi::xml_document scratch;
        pugi::xml_node border;
        if (border_id >= 0 && border_id < static_cast<int>(borders_.records.size())) {
            border = scratch.append_copy(borders_.records[border_id]);
        } else {
            border = scratch.append_child(part_.q("border").c_str());
        }
        // All four sides are put in place even if the border lacked some, so borders that look the
        // same are more likely to match as text.
        for (auto name : {"left", "right", "top", "bottom"}) child_in_order(part_, border, name, kBorderOrder);
        auto e = child_in_order(part_, border, edge_local(edge), kBorderOrder);
        // Taking a line away also drops the color inside the side; the bare element stays.
        if (style == LineStyle::None) {
            e.remove_attribute("style");
            while (e.first_child()) e.remove_child(e.first_child());
        } else {
            // A medium or thick line is kept, while a missing, dashed or double one becomes thin.
            // An existing color stays too.
            if (line_style_of(e) != LineStyle::Continuous) put_attr(e, "style", "thin");
            if (!child_local(e, "color")) e.append_child(part_.q("color").c_str()).append_attribute("indexed") = "64";
        }
        int new_border = find_or_add(borders_, border);
        return derive_xf(xf, [&](pugi::xml_node x) {
            put_attr(x, "borderId", std::to_string(new_border));
            put_attr(x, "applyBorder", "1");
        });
    });
}

int Styles::with_font(int xf, const FontChange& font) {
    ensure_loaded();
    std::ostringstream key;
    // An unset field needs a mark that differs from a set one: \x01 for the name, as an empty name
    // is a value too, and -1 for the rest. Bold on and nothing else ends in "|-1|1-1-1".
    key << "font|" << font.name.value_or("\x01") << '|' << (font.size ? *font.size : -1.0) << '|'
        << (font.bold ? int(*font.bold) : -1) << (font.italic ? int(*font.italic) : -1)
        << (font.underline ? int(*font.underline) : -1);
    return cached(xf, key.str(), [&] {
        int font_id = xf_node(xf).attribute("fontId").as_int(0);
        pugi::xml_document scratch;
        pugi::xml_node f;
        if (font_id >= 0 && font_id < static_cast<int>(fonts_.records.size()))
            f = scratch.append_copy(fonts_.records[font_id]);
        else
            f = scratch.append_child(part_.q("font").c_str());
        // An existing element is removed even when the flag is turned on, since it may carry a
        // val: <b val="0"/> would stay off, and a double underline would stay double.
        auto set_flag = [&](const char* local, std::optional<bool> on) {
            if (!on) return;
            if (auto existing = child_local(f, local)) f.remove_child(existing);
            if (*on) child_in_order(part_, f, local, kFontOrder);
        };
        set_flag("b", font.bold);
        set_flag("i", font.italic);
        set_flag("u", font.underline);
        if (font.size) put_attr(child_in_order(part_, f, "sz", kFontOrder), "val", number_text(*font.size));
        if (font.name) {
            put_attr(child_in_order(part_, f, "name", kFontOrder), "val", *font.name);
            // A theme font would be shown in place of the name.
            if (auto scheme = child_local(f, "scheme")) f.remove_child(scheme);
        }
        int new_font = find_or_add(fonts_, f);
        return derive_xf(xf, [&](pugi::xml_node x) {
            put_attr(x, "fontId", std::to_string(new_font));
            put_attr(x, "applyFont", "1");
        });
    });
}

// Alignment sits inside the cell format record itself, so there is no separate record to find
// first, as there is for fonts and borders.
int Styles::with_alignment(int xf, const AlignmentChange& alignment) {
    ensure_loaded();
    std::string key = "align|" +
                      std::to_string(alignment.horizontal ? static_cast<int>(*alignment.horizontal) : -1) +
                      "|" + std::to_string(alignment.vertical ? static_cast<int>(*alignment.vertical) : -1) +
                      "|" + std::to_string(alignment.wrap ? int(*alignment.wrap) : -1);
    return cached(xf, key, [&] {
        return derive_xf(xf, [&](pugi::xml_node x) {
            auto a = child_in_order(part_, x, "alignment", kXfOrder);
            if (alignment.horizontal) {
                // General, like Bottom and no wrapping below, is the default and is written by
                // leaving the attribute out.
                if (*alignment.horizontal == HorizontalAlignment::General)
                    a.remove_attribute("horizontal");
                else
                    put_attr(a, "horizontal", horizontal_text(*alignment.horizontal));
            }
            if (alignment.vertical) {
                switch (*alignment.vertical) {
                case VerticalAlignment::Bottom: a.remove_attribute("vertical"); break;
                case VerticalAlignment::Center: put_attr(a, "vertical", "center"); break;
                case VerticalAlignment::Top: put_attr(a, "vertical", "top"); break;
                }
            }
            if (alignment.wrap) {
                if (*alignment.wrap)
                    put_attr(a, "wrapText", "1");
                else
                    a.remove_attribute("wrapText");
            }
            // An alignment element left without attributes says nothing and would only make the
            // record's text differ.
            if (!a.first_attribute()) x.remove_child(a);
            put_attr(x, "applyAlignment", "1");
        });
    });
}

// Looks among a few built-in formats, then the custom ones, and adds a record only when both fail.
// A code such as "yyyy-mm-dd" is not matched to built-in 14 and gets a custom id.
int Styles::number_format_id(const std::string& code) {
    for (int id : {0, 1, 2, 3, 4, 9, 10, 11, 49})
        if (builtin_formats().at(id) == code) return id;
    for (auto& [id, c] : custom_formats_)
        if (c == code) return id;
    // Custom ids start at 164, as the lower ones are kept for built-in formats. If the highest in
    // use is 170, the new one is 171; gaps are not filled.
    int id = 164;
    if (!custom_formats_.empty()) id = std::max(id, custom_formats_.rbegin()->first + 1);
    auto formats = child_in_order(part_, part_.root(), "numFmts", kStyleSheetOrder);
    auto f = formats.append_child(part_.q("numFmt").c_str());
    put_attr(f, "numFmtId", std::to_string(id));
    put_attr(f, "formatCode", code);
    // The map must learn the new id too, or the next new code would get the same one.
    custom_formats_[id] = code;
    put_attr(formats, "count", std::to_string(custom_formats_.size()));
    part_.modified = true;
    return id;
}

int Styles::with_number_format(int xf, const std::string& code) {
    ensure_loaded();
    // The code comes last in the key, so it may hold any character, including the separator.
    return cached(xf, "numfmt|" + code, [&] {
        int id = number_format_id(code);
        return derive_xf(xf, [&](pugi::xml_node x) {
            put_attr(x, "numFmtId", std::to_string(id));
            put_attr(x, "applyNumberFormat", "1");
        });
    });
}

// A format defined in the workbook wins over the built-in one of the same number, and an id found
// in neither reads as "General".
std::string Styles::number_format_code(int id) const {
    if (auto it = custom_formats_.find(id); it != custom_formats_.end()) return it->second;
    if (auto it = builtin_formats().find(id); it != builtin_formats().end()) return it->second;
    return "General";
}

// Follows the ids in the cell format record to its font and border. A reference out of range
// leaves that part at the defaults of CellFormat, and so does a workbook without styles for the
// whole result. The applyFont and applyBorder marks are not looked at.
CellFormat Styles::format(int xf) const {
    CellFormat out;
    auto x = xf_node(xf);
    if (!x) return out;
    int font_id = x.attribute("fontId").as_int(0);
    if (font_id >= 0 && font_id < static_cast<int>(fonts_.records.size())) {
        auto f = fonts_.records[font_id];
        out.font.name = child_local(f, "name").attribute("val").value();
        out.font.size = child_local(f, "sz").attribute("val").as_double(0);
        out.font.bold = flag_child(f, "b");
        out.font.italic = flag_child(f, "i");
        out.font.underline = flag_child(f, "u");
    }
    int border_id = x.attribute("borderId").as_int(0);
    if (border_id >= 0 && border_id < static_cast<int>(borders_.records.size())) {
        auto b = borders_.records[border_id];
        for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
            out.borders[static_cast<int>(e) - 1] = line_style_of(child_local(b, edge_local(e)));
    }
    out.number_format = number_format_code(x.attribute("numFmtId").as_int(0));
    if (auto a = child_local(x, "alignment")) {
        out.horizontal = horizontal_of(a.attribute("horizontal").value());
        std::string_view v = a.attribute("vertical").value();
        out.vertical = v == "center" ? VerticalAlignment::Center
                       : v == "top"  ? VerticalAlignment::Top
                                     : VerticalAlignment::Bottom;
        out.wrap = a.attribute("wrapText").as_bool(false);
    }
    return out;
}

}  // namespace morvantis::excel::xlsx
