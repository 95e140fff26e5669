/*
 * Turns a line layout into one select over its lines table, and reads the text of a call back into
 * a procedure name and document number. Both generating overloads end in the one taking a layout,
 * which checks each column against the connection's catalogue while it builds the list. A layout
 * that is empty or not a line layout gives nullopt, while a line layout that cannot be turned into
 * a select throws MetadataError. The parser needs no connection and never throws MetadataError:
 * text it cannot read gives nullopt.
 */
#include "metadata/line_procedure.h"

#include <cctype>

#include "common/text.h"
#include "metadata/metadata_error.h"
#include "metadata/gridoption.h"

namespace morvantis::metadata {

std::optional<LineProcedure> generate_line_procedure(db::Connection& connection, std::string_view name) {
    return generate_line_procedure(metadata::Layout::kept(connection, name), connection);
}

std::optional<LineProcedure> generate_line_procedure(const metadata::Layout& layout, db::Connection& connection) {
    if (layout.empty() || !layout.is_line_layout()) return std::nullopt;
    LineProcedure procedure;
    procedure.name = layout.table();
    auto def = connection.table_def(layout.lines_table());
    if (!def) throw MetadataError("单据明细表不存在: " + layout.lines_table() + "(" + procedure.name + ")");
    procedure.lines_table = def->name;
    auto* dh = def->column("dh");
    if (!dh) throw MetadataError("单据明细表" + def->name + "中没有字段dh");
    std::string list;
    for (auto* row : layout.shown()) {
        auto* column = def->column(row->column());
        if (!column) throw MetadataError("单据明细表" + def->name + "中没有字段" + row->column() + "(" + procedure.name + ")");
        if (row->caption().empty()) throw MetadataError(procedure.name + "的字段" + row->column() + "没有显示名称");
        if (!list.empty()) list += ", ";
        list += connection.quote_identifier(column->name) + " as " + connection.quote_alias(row->caption());
        procedure.captions.push_back(row->caption());
    }
    if (list.empty()) throw MetadataError(procedure.name + "没有显示的字段");
    std::string order;
    // `ID` goes in after the loop, so it has no entry in `captions` and shifts no shown column. A
    // lines table without `ID` still gets its select, but with no order by.
    if (auto* id = def->column("ID")) {
        list += ", " + connection.quote_identifier(id->name);
        order = " order by " + connection.quote_identifier(id->name);
    }
    procedure.sql = "select " + list + " from " + connection.quote_identifier(def->name) + " where " +
                    connection.quote_identifier(dh->name) + "=?" + order;
    return procedure;
}

// Reads through Layout::load, so a kept layout cannot hide a change just made to the metadata.
// Callers may drop the result and use the call only for its checks.
LineProcedure rebuild_line_procedure(db::Connection& metadata, db::Connection& target, std::string_view name) {
    // The layout comes from the metadata; the lines table it reads is the target's.
    auto procedure = generate_line_procedure(metadata::Layout::load(metadata, name), target);
    if (!procedure) throw MetadataError("没有单据明细的字段定义: " + std::string(name));
    return *procedure;
}

std::optional<LineProcedureCall> parse_line_procedure_call(std::string_view text, const db::Params& params) {
    std::string s = trim(text);
    std::size_t end = 0;
    while (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '_')) ++end;
    if (end == 0) return std::nullopt;
    LineProcedureCall call{s.substr(0, end), {}};
    if (!is_plain_identifier(call.name)) return std::nullopt;
    std::string rest = trim(std::string_view(s).substr(end));
    if (rest.empty()) {
        // A bare name needs exactly one parameter; a quoted number below allows none, so the
        // number has a single source.
        if (params.size() != 1) return std::nullopt;
        call.document_number = params[0].text();
        return call;
    }
    if (!params.empty() || rest.size() < 2 || rest.front() != '\'' || rest.back() != '\'') return std::nullopt;
    std::string inner = rest.substr(1, rest.size() - 2);
    // A doubled quote stands for one: A''1 gives A'1, while the lone quote in A'1 refuses the
    // whole text.
    for (std::size_t i = 0; i < inner.size(); ++i) {
        if (inner[i] == '\'') {
            if (i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
            else return std::nullopt;
        }
        call.document_number += inner[i];
    }
    return call;
}

}  // namespace morvantis::metadata
