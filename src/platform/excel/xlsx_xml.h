#pragma once
// XML helpers for the parts of an .xlsx file. The parts are read and written
// with pugixml; what is not touched is written back as it was read.
#include <pugixml.hpp>

#include <span>
#include <string>
#include <string_view>

namespace morvantis::excel::xlsx {

// One XML part. Most files use the spreadsheet namespace as the default
// namespace; some writers give it a prefix ("x:row"), which `q` adds.
struct XmlPart {
    pugi::xml_document doc;
    std::string prefix;  // "" or "x:"
    bool modified = false;

    std::string q(std::string_view local) const { return prefix + std::string(local); }
    pugi::xml_node root() const { return doc.document_element(); }
};

// Throws WorkbookError naming the part when the text is not well-formed XML.
void load_part(XmlPart& part, const std::string& data, const std::string& part_name);
std::string save_part(const XmlPart& part);

// The name of a node without its namespace prefix.
std::string_view local_name(pugi::xml_node node);
// The first child with this local name.
pugi::xml_node child_local(pugi::xml_node parent, std::string_view local);

// The child `local` of `parent`, created when missing at the place that the
// file format's order of children gives (`order` lists the local names).
pugi::xml_node child_in_order(const XmlPart& part, pugi::xml_node parent, std::string_view local,
                              std::span<const std::string_view> order);

// Text escaping of the file format for characters that XML cannot carry.
std::string escape_cell_text(std::string_view text);
std::string unescape_cell_text(std::string_view text);

// A number attribute written as the file format writes it (no exponent,
// no trailing zeros).
std::string number_text(double value);

}  // namespace morvantis::excel::xlsx
