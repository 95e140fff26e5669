/*
 * Turns the field rows of a layout into a table definition. Each row's name is checked first, then
 * its type text goes through the mapper, and a row that passes both becomes a column. Faults are
 * gathered over the whole layout and thrown together at the end, so a caller gets either a
 * complete definition or the full list of what is wrong.
 */
#include "metadata/type_mapper.h"

#include "common/text.h"
#include "metadata/metadata_error.h"

namespace morvantis::metadata {

std::optional<db::ColumnType> map_field_type(std::string_view fieldtype) {
    std::string text = trim(fieldtype);
    if (text.empty()) return std::nullopt;
    // The whole text is the type: "VARCHAR(10) x" is no type.
    const auto close = text.find(')');
    // `int` has no bracket and passes; in `VARCHAR(20)` the bracket is at index 10 of 11
    // characters, so nothing follows it.
    if (close != std::string::npos && close + 1 != text.size()) return std::nullopt;
    auto type = db::ColumnType::parse(text);
    // An identity is never declared through a field row: `ID` is added by the rebuild.
    if (type && type->kind == db::ColumnType::Kind::Identity) return std::nullopt;
    return type;
}

db::TableDef table_def_from_layout(const metadata::Layout& layout, bool with_identity) {
    db::TableDef def;
    def.name = layout.table();
    std::vector<std::string> problems;
    if (!is_plain_identifier(def.name)) problems.push_back("表名无效: " + def.name);
    if (layout.empty()) problems.push_back("表" + def.name + "没有字段定义");
    for (auto& row : layout.rows()) {
        std::string column = row.column();
        if (!is_plain_identifier(column)) {
            problems.push_back(def.name + ": 第" + std::to_string(row.xh) + "行的字段名无效: " + column);
            continue;
        }
        // With the identity asked for, a row named `id` in any letter case is refused too, since
        // the `ID` column appended after the loop would collide with it.
        if (def.column(column) || (with_identity && iequals(column, "ID"))) {
            problems.push_back(def.name + ": 字段重复: " + column);
            continue;
        }
        auto type = map_field_type(row.fieldtype);
        if (!type) {
            problems.push_back(def.name + ": 字段" + column + "的类型无法识别: " + row.fieldtype);
            continue;
        }
        def.columns.push_back({column, *type});
    }
    if (with_identity) def.columns.push_back({"ID", db::ColumnType::identity()});
    if (!problems.empty()) {
        std::string message = "表" + def.name + "的字段定义有误:";
        for (auto& p : problems) message += "\n" + p;
        throw MetadataError(message, problems);
    }
    return def;
}

}  // namespace morvantis::metadata
