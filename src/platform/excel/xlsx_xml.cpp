/*
 * Loads and saves XML parts through pugixml, finds and places elements in them, and converts cell
 * text and numbers to and from the file's notation. Loading notes the root element's namespace
 * prefix, and element creation puts it on new names, so a part has to be loaded before children
 * are added to it. Lookups compare local names, so they work with or without a prefix. Escaping
 * and unescaping share one test for what counts as an escape, which lets literal text that looks
 * like one survive the round trip.
 */
#include "platform/excel/xlsx_xml.h"

#include <cctype>
#include <cstdio>
#include <sstream>

#include "platform/excel/workbook.h"

namespace morvantis::excel::xlsx {

void load_part(XmlPart& part, const std::string& data, const std::string& part_name) {
    // The declaration stays in the tree so that saving can write it back. Whitespace-only text
    // survives only as an element's sole content: a cell text of one blank is kept, indentation
    // between elements is dropped.
    auto result = part.doc.load_buffer(data.data(), data.size(),
                                       pugi::parse_default | pugi::parse_declaration |
                                           pugi::parse_ws_pcdata_single,
                                       pugi::encoding_utf8);
    if (!result || !part.doc.document_element())
        throw WorkbookError("工作簿的组成部分已损坏：" + part_name);
    std::string_view name = part.doc.document_element().name();
    auto colon = name.find(':');
    // The colon is kept: "x:worksheet" gives "x:", ready to be put before a local name.
    part.prefix = colon == std::string_view::npos ? std::string() : std::string(name.substr(0, colon + 1));
}

std::string save_part(const XmlPart& part) {
    std::ostringstream out;
    // The flag keeps pugixml from adding a declaration of its own; one that was loaded is still
    // written as a node.
    part.doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

std::string_view local_name(pugi::xml_node node) {
    std::string_view name = node.name();
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node child_local(pugi::xml_node parent, std::string_view local) {
    for (auto child : parent.children())
        if (child.type() == pugi::node_element && local_name(child) == local) return child;
    return {};
}

pugi::xml_node child_in_order(const XmlPart& part, pugi::xml_node parent, std::string_view local,
                              std::span<const std::string_view> order) {
    if (auto found = child_local(parent, local)) return found;
    int rank = 0;
    int wanted = -1;
    for (auto name : order) {
        if (name == local) wanted = rank;
        ++rank;
    }
    auto rank_of = [&](std::string_view name) {
        int i = 0;
        for (auto n : order) {
            if (n == name) return i;
            ++i;
        }
        return -1;
    };
    std::string qname = part.q(local);
    if (wanted >= 0) {
        for (auto child : parent.children()) {
            if (child.type() != pugi::node_element) continue;
            int r = rank_of(local_name(child));
            // Goes before the first child that ranks later. With the order a, b, c and children a,
            // c, a new b lands before c. Children not in the list rank -1 and are passed over.
            if (r > wanted) return parent.insert_child_before(qname.c_str(), child);
        }
    }
    return parent.append_child(qname.c_str());
}

namespace {
bool is_escape_at(std::string_view text, std::size_t i) {
    // An escape is seven characters long, so the length is checked before any of them is read.
    if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return false;
    for (std::size_t k = i + 2; k < i + 6; ++k)
        if (!std::isxdigit(static_cast<unsigned char>(text[k]))) return false;
    return true;
}
}  // namespace

std::string escape_cell_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (is_escape_at(text, i)) {
            out += "_x005F";  // a literal "_xHHHH_" keeps its text
            // Only the underscore is replaced; the rest follows as plain text. "_x0041_" becomes
            // "_x005F_x0041_", which unescapes to "_x0041_" and not to "A".
            out += '_';
            continue;
        }
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "_x%04X_", c);
            out += buffer;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

std::string unescape_cell_text(std::string_view text) {
    if (text.find("_x") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (is_escape_at(text, i)) {
            unsigned code = std::stoul(std::string(text.substr(i + 2, 4)), nullptr, 16);
            // Writes the code as UTF-8 in one, two or three bytes: 4E2D becomes E4 B8 AD.
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
            // The loop's own step skips the seventh character.
            i += 6;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string number_text(double value) {
    char buffer[64];
    // Six fixed decimals, then trimmed: 8.43 goes from "8.430000" to "8.43", and 100 from
    // "100.000000" through "100." to "100". The point stops the trimming before the integer's own
    // zeros.
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // Tiny negative values round to "-0.000000" and are trimmed to "-0".
    if (s == "-0") s = "0";
    return s;
}

}  // namespace morvantis::excel::xlsx
