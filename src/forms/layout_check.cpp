#include "forms/layout_check.h"

#include <set>
#include <utility>

#include "common/text.h"
#include "metadata/type_mapper.h"
#include "metadata/gridoption.h"
#include "platform/db/key_order.h"

namespace morvantis::forms {

namespace {

// The columns of a lookup text's rows: a list as it stands, a typed-text base
// as the lookup completes it.
std::vector<std::string> lookup_columns(db::Connection& connection, const std::string& text, bool typed) {
    const std::string select = "select * from (" + (typed ? text + " = ?" : text) + ") lookup_columns where 1 = 0";
    std::vector<std::string> names;
    for (auto& column : connection.query(select, typed ? db::Params{std::string()} : db::Params{}).columns)
        names.push_back(column.name);
    return names;
}

// A field that is looked up by its own typed code in a table of its own: it
// names a record of that table, which only its own lookup may fill.
bool keyed_elsewhere(const metadata::GridOptionRow& field, const metadata::GridOptionRow& lookup) {
    return !trim(field.xzfieldname1).empty() &&
           ascii_lower(trim(field.xz.value_or(""))) != ascii_lower(trim(lookup.xz.value_or("")));
}

// A lookup fills its own field and, a column a field, the shown fields after
// it: its columns end before the last field and before a field keyed
// elsewhere (a partner's class landing on the settlement account).
void check_lookup_spans(db::Connection& connection, const metadata::Layout& layout, const std::string& where,
                        std::vector<std::string>& problems) {
    const auto fields = layout.shown();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const metadata::GridOptionRow& row = *fields[i];
        const std::string list = trim(row.xzfieldname), typed = trim(row.xzfieldname1);
        for (const auto& [text, is_typed] : {std::pair{starts_with_ci(list, "select") ? list : std::string(), false},
                                             std::pair{typed, true}}) {
            if (text.empty()) continue;
            const auto columns = lookup_columns(connection, text, is_typed);
            if (i + columns.size() > fields.size())
                problems.push_back(where + "字段" + row.column() + "的查找语句有" + std::to_string(columns.size()) +
                                   "列,多于它及其后的字段: " + text);
            for (std::size_t j = 1; j < columns.size() && i + j < fields.size(); ++j) {
                if (!keyed_elsewhere(*fields[i + j], row)) continue;
                problems.push_back(where + "字段" + row.column() + "的查找语句把" + columns[j] + "填入字段" +
                                   fields[i + j]->column() + ",该字段由它自己的查找填入: " + text);
                break;
            }
        }
    }
}

}  // namespace

std::vector<std::string> check_layouts(db::Connection& connection) {
    std::vector<std::string> problems;
    for (auto& name : metadata::Layout::row_set_names(connection)) {
        metadata::Layout layout = metadata::Layout::load(connection, name);
        if (layout.empty() || layout.rows().front().formname == metadata::kPivotReportFormName) continue;
        const std::string where = "gridoption(" + name + "): ";

        // Shown rows numbered 1..n, before any hidden row.
        int expected = 1;
        bool hidden_seen = false;
        for (auto& row : layout.rows()) {
            if (row.vshow) {
                if (hidden_seen) problems.push_back(where + "显示行" + row.caption() + "排在隐藏行之后");
                if (row.xh != expected)
                    problems.push_back(where + "显示行" + row.caption() + "的序号应为" + std::to_string(expected) +
                                       ",实为" + std::to_string(row.xh));
                ++expected;
            } else {
                hidden_seen = true;
            }
        }
        // Unique captions.
        std::set<std::string> captions;
        for (auto& row : layout.rows()) {
            std::string key = ascii_lower(row.caption());
            if (key.empty()) problems.push_back(where + "第" + std::to_string(row.xh) + "行没有显示名称");
            else if (!captions.insert(key).second) problems.push_back(where + "显示名称重复: " + row.caption());
        }
        // Real columns and known types.
        std::string table = layout.is_line_layout() ? layout.lines_table() : layout.table();
        auto def = connection.table_def(table);
        if (!def) problems.push_back(where + "表不存在: " + table);
        for (auto& row : layout.rows()) {
            if (row.column().empty()) problems.push_back(where + "第" + std::to_string(row.xh) + "行没有字段名称");
            else if (def && !def->column(row.column()))
                problems.push_back(where + "字段" + row.column() + "不是表" + table + "的列");
            if (!metadata::map_field_type(row.fieldtype))
                problems.push_back(where + "字段" + row.column() + "的类型无法识别: " + row.fieldtype);
        }
        // Lookup texts whose rows come in a defined order on both engines:
        // their own, or their table's `ID` (a typed-text base as the lookup
        // completes it).
        for (auto& row : layout.rows()) {
            const std::string list = trim(row.xzfieldname), typed = trim(row.xzfieldname1);
            for (const std::string& text : {starts_with_ci(list, "select") ? list : std::string(),
                                            typed.empty() ? std::string() : typed + " LIKE ?"}) {
                if (text.empty() || db::key_ordered_select(connection, text)) continue;
                problems.push_back(where + "字段" + row.column() + "的查找语句没有确定的行顺序: " + text);
            }
        }
        check_lookup_spans(connection, layout, where, problems);
    }
    return problems;
}

}  // namespace morvantis::forms
