#pragma once
// The style records of a workbook (styles.xml). A cell points at one cell
// format record by its index; giving a cell a border or a font means finding
// or adding the record that differs from the cell's in just that, so the
// template's own records stay as they are.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/excel/workbook.h"
#include "platform/excel/xlsx_xml.h"

namespace morvantis::excel::xlsx {

class Styles {
public:
    // `xml` empty: the workbook has no styles part; a minimal one is made
    // when the first format is given.
    void load(const std::string& xml, const std::string& part_name);
    bool modified() const { return part_.modified; }
    // True when the workbook had no styles part and this one was made.
    bool created() const { return created_; }
    std::string save() const { return save_part(part_); }

    // The cell format record that differs from `xf` as asked.
    int with_border(int xf, Edge edge, LineStyle style);
    int with_font(int xf, const FontChange& font);
    int with_alignment(int xf, const AlignmentChange& alignment);
    int with_number_format(int xf, const std::string& code);

    CellFormat format(int xf) const;

private:
    struct Collection {
        const char* local = "";   // "fonts"
        const char* record = "";  // "font"
        pugi::xml_node node;
        std::vector<pugi::xml_node> records;
        std::unordered_map<std::string, int> index;  // record text -> first index
        bool indexed = false;
    };

    void ensure_loaded();
    void collect(Collection& c);
    int find_or_add(Collection& c, pugi::xml_node record);
    pugi::xml_node xf_node(int xf) const;
    int cached(int xf, const std::string& key, const std::function<int()>& make);
    int derive_xf(int xf, const std::function<void(pugi::xml_node)>& edit);
    std::string number_format_code(int id) const;
    int number_format_id(const std::string& code);

    XmlPart part_;
    std::string part_name_;
    bool loaded_ = false;
    bool created_ = false;
    Collection fonts_{"fonts", "font", {}, {}, {}, false};
    Collection borders_{"borders", "border", {}, {}, {}, false};
    Collection xfs_{"cellXfs", "xf", {}, {}, {}, false};
    std::map<int, std::string> custom_formats_;
    std::map<std::pair<int, std::string>, int> cache_;
};

}  // namespace morvantis::excel::xlsx
