/*
 * Supplies the gridoption selects for an editing grid, adds and cleans up its rows, checks typed
 * names and types, and builds a table from the rows. The build goes in two steps: describe_build
 * makes a plan the caller can show, and build_from_metadata then carries it out. Only the plan's
 * table name reaches the rebuild; its other fields inform the caller.
 */
#include "admin/metadata_editor.h"

#include "common/text.h"
#include "forms/records/forms_error.h"
#include "metadata/table_rebuild.h"
#include "metadata/type_mapper.h"
#include "metadata/gridoption.h"
#include "platform/db/column_value.h"
#include "platform/db/connection.h"
#include "platform/db/paged_recordset.h"

namespace morvantis::admin {

namespace {

// The editor's captions over every shown column; the table's rows bind the name.
constexpr const char* kMetadataAllRows =
    "select xh as 序号, formname as 表单名称, tablename as 表名称,gridcaption as 显示名称, fieldname as 字段名称, "
    "fieldtype as 字段类型,bmlength as 限定长度, vshow as 是否显示, appnull as 是否空值, onlyone as 是否唯一, "
    "appreadonly as 是否只读, xz  as 选择表名,calc as 计算公式,calc1 as 汇总公式,calc2 as 汇总公式2, "
    "xzfieldname as 选择SQL, mr_data as 默认值,show_module as 显示模式,printstring as 打印参数,"
    "xzfieldname1 as 输入SQL,someonly as 复合唯一检查,somewhere as 复合查询参数 from gridoption "
    " order by formname,xh";
// Keep the captions equal to those of the select above: add_metadata_row finds its flag fields by
// caption in either one.
constexpr const char* kMetadataTableRows =
    "select xh as 序号, formname as 表单名称, tablename as 表名称,gridcaption as 显示名称, fieldname as 字段名称, "
    "fieldtype as 字段类型,bmlength as 限定长度, vshow as 是否显示, appnull as 是否空值, onlyone as 是否唯一, "
    "appreadonly as 是否只读, xz  as 选择表名,calc as 计算公式,calc1 as 汇总公式,calc2 as 汇总公式2, "
    "xzfieldname as 选择SQL, mr_data as 默认值,show_module as 显示模式,printstring as 打印参数,"
    "xzfieldname1 as 输入SQL,someonly as 复合唯一检查,somewhere as 复合查询参数 from gridoption "
    " where tablename=?  order by formname,xh";

// The boolean columns a new row starts with as "1".
constexpr const char* kMetadataNewRowFlags[] = {"是否显示", "是否空值", "是否唯一", "是否只读"};

}  // namespace

std::string metadata_rows_select() { return kMetadataAllRows; }

std::string metadata_table_rows_select() { return kMetadataTableRows; }

void add_metadata_row(db::PagedRecordset& rows) {
    std::optional<db::TableDef> table;
    // Looked up before the new row is begun, so a failure here leaves no pending row behind.
    if (rows.connection() && !rows.base_table().empty()) table = rows.connection()->table_def(rows.base_table());
    rows.add_new();
    try {
        for (const char* flag : kMetadataNewRowFlags) {
            const int field = rows.field_index(flag);
            const std::string column = rows.base_column(field);
            // The caption leads to the base column and that to its declared type, so the flag is
            // stored as a value of that type. Where either is unknown, the text "1" is used.
            const db::ColumnDef* def = table && !column.empty() ? table->column(column) : nullptr;
            rows.set_value(flag, def ? db::column_value_from_text(def->type, "1") : db::Value("1"));
        }
        rows.update();
    } catch (...) {
        // A failed value or insert must not leave the half-filled row pending; the caller still
        // gets the first error.
        rows.cancel_update();
        throw;
    }
}

std::int64_t clean_up_metadata(db::Connection& connection) {
    // An archive is kept as it is: its rows are only looked at.
    if (connection.read_only()) return 0;
    // The null tests are needed beside the blank ones: in SQL, trim of null equals nothing, so
    // such rows would stay.
    return connection.execute(
        "delete from gridoption where fieldname is null or fieldtype is null or trim(fieldname) = '' or "
        "trim(fieldtype) = ''");
}

std::vector<std::string> metadata_table_names(db::Connection& connection) {
    std::vector<std::string> names;
    for (auto& row : connection.query("select distinct tablename from gridoption order by tablename").rows)
        if (!row[0].is_null()) names.push_back(row[0].text());
    return names;
}

std::optional<std::string> field_name_problem(std::string_view name) {
    const std::string trimmed = trim(name);
    if (trimmed.empty()) return std::string("字段名称不能为空!");
    // The length counts characters, not bytes: 20 Chinese characters pass although they usually
    // take 60 bytes in UTF-8, and 21 are refused.
    if (utf8_length(trimmed) > static_cast<int>(kFieldNameMaxLength))
        return "字段名称不能超过" + std::to_string(kFieldNameMaxLength) + "个字符!";
    // Going byte by byte is enough, as the bytes of a multi-byte UTF-8 character are all 0x80 or
    // higher and never match a quote or bracket. Unsigned matters: as negative values they would
    // fall under 0x20 and be refused.
    for (unsigned char c : trimmed)
        if (c == '"' || c == '\'' || c == '`' || c == '[' || c == ']' || c < 0x20 || c == 0x7f)
            return std::string("字段名称不能含引号、方括号或控制字符!");
    return std::nullopt;
}

std::optional<std::string> field_type_problem(std::string_view type) {
    if (metadata::map_field_type(type)) return std::nullopt;
    return "字段类型无效: " + trim(type);
}

std::optional<BuildPlan> describe_build(db::Connection& connection, std::string_view table) {
    const metadata::Layout layout = metadata::Layout::load(connection, trim(table));
    if (layout.empty()) return std::nullopt;
    BuildPlan plan;
    plan.table = layout.table();
    plan.line_procedure = layout.is_line_layout();
    // A line procedure holds no rows, so the plan leaves here with rows_held unset and no column
    // definition made.
    if (plan.line_procedure) return plan;
    // Every unusable row is named here, before the question and the drop.
    const db::TableDef def = metadata::table_def_from_layout(layout, true);
    // An unset rows_held means there is no such table, while 0 means it exists and is empty.
    if (connection.has_table(def.name))
        plan.rows_held =
            connection.scalar("select count(*) from " + connection.quote_identifier(def.name)).integer().value_or(0);
    return plan;
}

std::vector<std::string> build_from_metadata(db::Connection& connection, const BuildPlan& plan) {
    return metadata::rebuild_table(connection, connection, plan.table, metadata::RebuildData::Empty);
}

}  // namespace morvantis::admin
