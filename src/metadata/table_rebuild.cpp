#include "metadata/table_rebuild.h"

#include <optional>

#include "common/text.h"
#include "metadata/metadata_error.h"
#include "metadata/gridoption.h"
#include "metadata/line_procedure.h"
#include "metadata/type_mapper.h"
#include "platform/db/id_keeping_load.h"

namespace morvantis::metadata {
namespace {

char group_copy_mode(std::string_view mode) { return mode.size() >= 2 ? mode[1] : '\0'; }

std::string group_failure_text(const std::string& head, const std::vector<std::string>& failures) {
    std::string message = head;
    for (auto& f : failures) message += "\n" + f;
    return message;
}

// Writes rows read from another table into `target_def`, columns paired by
// name, the values moved out of `rows`. With keep_ids the identity column
// takes the source's `ID`s.
void write_copied_rows(db::Connection& target, const db::TableDef& target_def, db::ResultSet rows, bool keep_ids) {
    if (rows.rows.empty()) return;
    struct Pair {
        int source;
        const db::ColumnDef* target;
    };
    std::vector<Pair> pairs;
    bool identity_written = false;
    for (std::size_t i = 0; i < rows.columns.size(); ++i) {
        auto* column = target_def.column(trim(rows.columns[i].name));
        if (!column) continue;
        bool already = false;
        for (auto& p : pairs) already = already || p.target == column;
        if (already) continue;
        if (column->type.kind == db::ColumnType::Kind::Identity) {
            if (!keep_ids) continue;
            identity_written = true;
        }
        pairs.push_back({static_cast<int>(i), column});
    }
    if (pairs.empty()) {
        for (std::size_t i = 0; i < rows.rows.size(); ++i) target.insert_row(target_def.name, {});
        return;
    }
    std::vector<std::string> names;
    names.reserve(pairs.size());
    for (auto& p : pairs) names.push_back(p.target->name);
    std::vector<db::Row> values;
    values.reserve(rows.rows.size());
    for (auto& row : rows.rows) {
        db::Row out;
        out.reserve(pairs.size());
        for (auto& p : pairs) {
            db::Value& v = row[p.source];
            if (p.target->type.kind == db::ColumnType::Kind::Decimal && v.is_number())
                out.emplace_back(v.decimal()->rounded(p.target->type.scale));
            else
                out.push_back(std::move(v));
        }
        values.push_back(std::move(out));
    }
    db::IdKeepingLoad load(target, target_def.name, std::move(names), identity_written);
    load.insert(std::move(values));
    load.finish();
}

db::ResultSet read_rows_in_id_order(db::Connection& source, const db::TableDef& def, const SqlCondition& condition) {
    std::string order;
    if (auto* id = def.column("ID")) order = " order by " + source.quote_identifier(id->name);
    return source.query("select * from " + source.quote_identifier(def.name) + condition.text + order,
                        condition.params);
}

// The condition without its leading "where", for joining with a further term.
std::string condition_terms(const SqlCondition& condition) {
    std::string text = trim(condition.text);
    if (starts_with_ci(text, "where")) text = trim(std::string_view(text).substr(5));
    return text;
}

void copy_table_rows_in(db::Connection& source, db::Connection& target, std::string_view source_table,
                        std::string_view target_table, const SqlCondition& condition, char mode) {
    auto source_def = source.table_def(source_table);
    if (!source_def) throw MetadataError("源数据库中没有表" + std::string(source_table));
    auto target_def = target.table_def(target_table);
    if (!target_def) throw MetadataError("目标数据库中没有表" + std::string(target_table));
    // The target's other writers wait for the copy: what it deletes, the
    // count that decides whether the rows keep their `ID`s and what it
    // writes are one step to them.
    target.lock_table_for_update(target_def->name);
    const db::ColumnDef* id = source_def->column("ID");
    // Within one database, or without a key to page by, everything is read
    // before the target is touched.
    bool whole = &source == &target || !id;
    db::ResultSet rows;
    if (whole) rows = read_rows_in_id_order(source, *source_def, condition);
    if (mode == '1')
        target.execute("delete from " + target.quote_identifier(target_def->name) + condition.text, condition.params);
    bool target_empty =
        target.scalar("select count(*) from " + target.quote_identifier(target_def->name)).integer().value_or(0) == 0;
    if (whole) {
        write_copied_rows(target, *target_def, std::move(rows), target_empty);
        return;
    }
    // Between databases the rows go over in chunks, in `ID` order. Into an
    // empty table more than a chunk of rows goes in before its indexes are
    // built: building each once over all of them is cheaper than keeping it
    // up to date row by row. (Indexes this system did not make, under a
    // name it would not give, are kept as they are.)
    constexpr int kChunk = 5000;
    bool indexes_dropped = false;
    auto drop_indexes_for_many_rows = [&] {
        if (!target_empty || target_def->indexes.empty()) return;
        for (auto& index : target_def->indexes)
            if (index.name != index.name_on(target_def->name)) return;
        for (auto& index : target_def->indexes) target.execute("drop index " + target.quote_identifier(index.name));
        indexes_dropped = true;
    };
    const std::string key = source.quote_identifier(id->name);
    const std::string terms = condition_terms(condition);
    const std::string head = "select * from " + source.quote_identifier(source_def->name);
    const std::string tail = " order by " + key + " limit " + std::to_string(kChunk);
    const std::string first_sql = head + (terms.empty() ? "" : " where " + terms) + tail;
    const std::string next_sql = head + (terms.empty() ? " where " : " where (" + terms + ") and ") + key + ">?" + tail;
    db::Value last;
    for (bool first = true;; first = false) {
        db::Params params = condition.params;
        if (!first) params.push_back(last);
        auto chunk = source.query(first ? first_sql : next_sql, params);
        const bool more = static_cast<int>(chunk.rows.size()) == kChunk;
        if (more) {
            last = chunk.rows.back()[chunk.column_index(id->name)];
            if (first) drop_indexes_for_many_rows();
        }
        write_copied_rows(target, *target_def, std::move(chunk), target_empty);
        if (!more) break;
    }
    if (indexes_dropped) target.create_indexes(*target_def);
}

// Gives `def` the indexes of `old` whose columns it still has, spelled as
// it spells them; each index it cannot keep is named in `notices`.
void keep_indexes(const db::TableDef& old, db::TableDef& def, std::vector<std::string>& notices) {
    for (auto& index : old.indexes) {
        db::IndexDef kept = index;
        std::string missing;
        for (auto& column : kept.columns) {
            if (auto* now = def.column(column)) column = now->name;
            else if (missing.empty()) missing = column;
        }
        if (missing.empty()) def.indexes.push_back(std::move(kept));
        else notices.push_back("表" + def.name + "的索引" + index.name + "已删除: 字段" + missing + "已不存在");
    }
}

// Drops and re-creates the table on `target` with the indexes of the table
// it replaces or, where `target` has none, of `elsewhere`'s table. With
// `keep_rows` the replaced table's rows are carried over with their `ID`s,
// before the indexes are built: once over all rows is cheaper than row by row.
void drop_and_create_table(db::Connection& target, db::TableDef def, std::vector<std::string>& notices,
                           db::Connection* elsewhere = nullptr, bool keep_rows = false) {
    // Every other client is kept off the table before it is read, until the
    // transaction ends: a write committed between the read of its rows and
    // its drop would go with the old table.
    std::optional<db::TableDef> replaced;
    if (target.has_table(def.name)) {
        target.lock_table_for_replacing(def.name);
        replaced = target.table_def(def.name);
    }
    auto indexed = replaced || !elsewhere ? replaced : elsewhere->table_def(def.name);
    if (indexed) keep_indexes(*indexed, def, notices);
    db::ResultSet rows;
    if (replaced && keep_rows) rows = read_rows_in_id_order(target, *replaced, {});
    if (replaced) target.drop_table(replaced->name);
    db::TableDef columns_only = def;
    columns_only.indexes.clear();
    target.create_table(columns_only);
    write_copied_rows(target, def, std::move(rows), true);
    target.create_indexes(def);
}

}  // namespace

std::vector<std::string> rebuild_table(db::Connection& metadata, db::Connection& target, std::string_view table,
                                       RebuildData data) {
    metadata::Layout layout = metadata::Layout::load(metadata, table);
    if (layout.empty()) throw MetadataError("没有表" + std::string(trim(table)) + "的字段定义(gridoption)");
    if (layout.is_line_layout()) {
        rebuild_line_procedure(metadata, target, layout.table());
        return {};
    }
    db::TableDef def = table_def_from_layout(layout, true);
    std::vector<std::string> notices;
    try {
        db::Transaction transaction(target);
        drop_and_create_table(target, def, notices, &metadata == &target ? nullptr : &metadata,
                              data == RebuildData::Keep);
        transaction.commit();
    } catch (const MetadataError&) {
        throw;
    } catch (const std::exception& e) {
        throw MetadataError("重建表" + def.name + "失败,原表未改动: " + e.what());
    }
    return notices;
}

std::vector<std::string> rebuild_table_group(db::Connection& source, db::Connection& target,
                                             std::string_view group_id, std::string_view mode) {
    const std::string group = trim(group_id);
    auto members = metadata::Layout::group_members(source, group);
    if (members.empty()) return {};

    // Every member's definition is checked before anything is dropped.
    std::vector<db::TableDef> tables;
    std::vector<std::string> layouts;
    std::vector<std::string> failures;
    for (auto& member : members) {
        metadata::Layout layout = metadata::Layout::load(source, member);
        if (layout.is_line_layout()) {
            layouts.push_back(layout.table());
            continue;
        }
        try {
            tables.push_back(table_def_from_layout(layout, true));
        } catch (const MetadataError& e) {
            failures.insert(failures.end(), e.failures().begin(), e.failures().end());
        }
    }
    if (!failures.empty()) throw MetadataError(group_failure_text("重建表组" + group + "失败,数据未改动:", failures), failures);

    std::string step;
    std::vector<std::string> notices;
    try {
        db::Transaction transaction(target);
        for (auto& def : tables) {
            step = def.name;
            drop_and_create_table(target, def, notices, &source == &target ? nullptr : &source);
        }
        for (auto& name : layouts) {
            step = name;
            rebuild_line_procedure(source, target, name);
        }
        if (trim(mode).rfind('1', 0) == 0 && &source != &target) {
            for (auto& member : members) {
                step = "gridoption(" + member + ")";
                copy_table_rows_in(source, target, "gridoption", "gridoption", {" where tablename=?", {member}}, '1');
            }
        }
        transaction.commit();
    } catch (const std::exception& e) {
        std::string failure = step + ": " + e.what();
        throw MetadataError("重建表组" + group + "失败,数据未改动:\n" + failure, {failure});
    }
    return notices;
}

void copy_table_group(db::Connection& source, db::Connection& target, std::string_view group_id,
                      std::string_view mode) {
    const std::string group = trim(group_id);
    char copy_mode = group_copy_mode(mode);
    if (copy_mode != '1' && copy_mode != '2') throw MetadataError("复制方式无效: " + std::string(mode));
    auto members = metadata::Layout::group_members(source, group);

    // Line-grid layouts are procedures and hold no rows; every table must be
    // there on both sides before anything is written.
    std::vector<std::string> tables;
    std::vector<std::string> failures;
    for (auto& member : members) {
        if (metadata::Layout::load(source, member).is_line_layout()) continue;
        if (!source.has_table(member)) failures.push_back("源数据库中没有表" + member);
        if (!target.has_table(member)) failures.push_back("目标数据库中没有表" + member);
        tables.push_back(member);
    }
    if (!failures.empty()) throw MetadataError(group_failure_text("复制表组" + group + "失败,数据未改动:", failures), failures);

    std::string step;
    try {
        db::Transaction transaction(target);
        for (auto& table : tables) {
            step = table;
            copy_table_rows_in(source, target, table, table, {}, copy_mode);
        }
        transaction.commit();
    } catch (const std::exception& e) {
        std::string failure = step + ": " + e.what();
        throw MetadataError("复制表组" + group + "失败,数据未改动:\n" + failure, {failure});
    }
}

void copy_table_rows(db::Connection& source, db::Connection& target, std::string_view source_table,
                     std::string_view target_table, const SqlCondition& condition, std::string_view mode) {
    char copy_mode = group_copy_mode(mode);
    if (copy_mode != '1' && copy_mode != '2') throw MetadataError("复制方式无效: " + std::string(mode));
    try {
        db::Transaction transaction(target);
        copy_table_rows_in(source, target, source_table, target_table, condition, copy_mode);
        transaction.commit();
    } catch (const MetadataError&) {
        throw;
    } catch (const std::exception& e) {
        throw MetadataError("复制表" + std::string(source_table) + "失败,数据未改动: " + e.what());
    }
}

std::vector<std::string> create_table_from_gridoption(db::Connection& connection, std::string_view table) {
    metadata::Layout layout = metadata::Layout::load(connection, table);
    if (layout.empty()) throw MetadataError("没有表" + trim(table) + "的字段定义(gridoption)");
    db::TableDef def = table_def_from_layout(layout, false);
    std::vector<std::string> notices;
    try {
        db::Transaction transaction(connection);
        drop_and_create_table(connection, def, notices);
        transaction.commit();
    } catch (const std::exception& e) {
        throw MetadataError("建立表" + def.name + "失败,原表未改动: " + e.what());
    }
    return notices;
}

}  // namespace morvantis::metadata
