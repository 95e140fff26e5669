#include "platform/db/backup_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "platform/db/backup_file_format.h"
#include "platform/db/backup_file_names.h"
#include "platform/db/backup_file_reader.h"
#include "platform/db/sqlite/database_lock_file.h"
#include "platform/db/id_keeping_load.h"
#include "platform/db/work_databases.h"

namespace fs = std::filesystem;

namespace morvantis::db {

namespace format = backup_format;

namespace {

// The rows loaded between two reports of progress.
constexpr long long kProgressRows = 4096;
// Of a restore's thousandths, those of checking the file (read only) come
// first, then those of loading it.
constexpr int kPerMille = 1000;
constexpr int kCheckShare = 300;

// Reports a reader's position as thousandths between `from` and `to`, each
// step once.
class FileProgress {
public:
    FileProgress(const ProgressFn& progress, int from, int to) : progress_(progress), from_(from), to_(to) {}
    void report(const BackupReader& reader) {
        if (!progress_) return;
        const std::uint64_t size = std::max<std::uint64_t>(reader.size(), 1);
        const std::uint64_t position = std::min(reader.position(), size);
        const int step = from_ + static_cast<int>((to_ - from_) * position / size);
        if (step == last_) return;
        last_ = step;
        progress_(step, kPerMille);
    }

private:
    const ProgressFn& progress_;
    int from_;
    int to_;
    int last_ = -1;
};

std::string written_column_name(const TableDef& table, std::string_view name) {
    if (!format::name_can_be_written(name))
        throw DbError(DbError::Kind::Invalid, "列名含有控制字符, 无法写入备份: " + table.name + "." + std::string(name));
    return format::spelled_name(name);
}

// What the reader refuses of a table's names and types, refused before
// anything is written: a file the backup finishes is one a restore takes.
void check_definition(const TableDef& table, backup_names::DatabaseNames& names) {
    auto refuse = [&](const std::string& why) { throw DbError(DbError::Kind::Invalid, "无法备份" + why); };
    if (auto problem = backup_names::table_name_problem(table.name); !problem.empty())
        refuse("表" + format::shown_name(table.name) + ": 表名" + problem);
    TableDef columns{table.name, {}, {}};
    for (auto& c : table.columns) {
        const std::string column = "表" + table.name + "的列" + format::shown_name(c.name);
        if (auto problem = backup_names::column_name_problem(c.name); !problem.empty()) refuse(column + ": 列名" + problem);
        if (auto problem = format::type_problem(c.type); !problem.empty()) refuse(column + ": " + problem);
        if (auto clash = backup_names::column_clash(columns, c.name, c.type); !clash.empty()) refuse(column + ": " + clash);
        columns.columns.push_back(c);
    }
    if (auto clash = names.add(table); !clash.empty()) refuse(": " + clash);
}

std::string index_line(const TableDef& table, const IndexDef& index) {
    std::string line = "INDEX " + index.name_on(table.name) + " ";
    for (std::size_t i = 0; i < index.columns.size(); ++i)
        line += (i ? "," : "") + written_column_name(table, index.columns[i]);
    return index.unique ? line + " UNIQUE" : line;
}

bool needs_quoted_names(const std::vector<TableDef>& tables) {
    for (auto& table : tables) {
        for (auto& column : table.columns)
            if (format::name_needs_quotes(column.name)) return true;
        for (auto& index : table.indexes)
            for (auto& column : index.columns)
                if (format::name_needs_quotes(column)) return true;
    }
    return false;
}

// The column the rows are written in the order of: the identity, else `ID`.
const ColumnDef* order_column(const TableDef& table) {
    for (auto& column : table.columns)
        if (column.type.kind == ColumnType::Kind::Identity) return &column;
    return table.column("ID");
}

void write_table(Connection& source, const TableDef& def, std::ofstream& out) {
    out << "TABLE " << def.name << '\n';
    for (auto& c : def.columns) out << "COLUMN " << written_column_name(def, c.name) << ' ' << c.type.spelling() << '\n';
    for (auto& index : def.indexes) out << index_line(def, index) << '\n';
    const ColumnDef* order = order_column(def);
    const std::string sql = "select * from " + source.quote_identifier(def.name) +
                            (order ? " order by " + source.quote_identifier(order->name) : "");
    // Row by row into the file: a large table is never held whole.
    std::string line;
    long long number = 0;
    source.query_each(sql, {}, [&](const std::vector<ResultColumn>&, Row& row) {
        ++number;
        line = "ROW ";
        for (std::size_t i = 0; i < def.columns.size(); ++i) {
            if (i) line += '\t';
            static const Value missing;
            const Value& value = i < row.size() ? row[i] : missing;
            std::string problem = format::append_field(line, value, def.columns[i].type);
            if (problem.empty()) continue;
            std::string where = "表" + def.name + "第" + std::to_string(number) + "行";
            if (order) where += "(" + order->name + "=" + row[static_cast<std::size_t>(order - def.columns.data())].text() + ")";
            throw DbError(DbError::Kind::Invalid, "无法备份" + where + "的字段" + def.columns[i].name + ": " + problem);
        }
        line += '\n';
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
    });
}

// Loads the tables of the file (those `wanted` takes, when given) into
// `target` in one transaction, each table created without its indexes,
// filled row by row as the file is read (Connection::load_rows), then
// indexed; returns their names. The tables left out
// are read and checked all the same.
std::vector<std::string> load_tables(Connection& target, const std::string& path, FileProgress& progress,
                                     const std::function<bool(const TableDef&)>& wanted = {}) {
    BackupReader reader(path);
    Transaction transaction(target);
    std::vector<std::string> names;
    std::vector<std::string> loaded;
    while (const TableDef* table = reader.next_table()) {
        if (wanted && !wanted(*table)) continue;
        loaded.push_back(table->name);
        if (target.has_table(table->name)) target.drop_table(table->name);
        // The rows go in first: building each index once over all of them
        // is cheaper than keeping it up to date row by row.
        TableDef columns_only = *table;
        columns_only.indexes.clear();
        target.create_table(columns_only);
        names.clear();
        for (auto& c : table->columns) names.push_back(c.name);
        IdKeepingLoad load(target, table->name, names, table->has_identity());
        // Row by row from the file into the engine's bulk load.
        load.load([&](Row& next) {
            if (!reader.next_row(next)) return false;
            if (reader.rows_read() % kProgressRows == 0) progress.report(reader);
            return true;
        });
        progress.report(reader);
        target.create_indexes(*table);
        load.finish();
    }
    transaction.commit();
    return loaded;
}

}  // namespace

void write_backup(Connection& source, const std::string& path, const std::vector<std::string>& tables,
                  const ProgressFn& progress) {
    if (sqlite::names_database_file(path))
        throw DbError(DbError::Kind::Invalid, "备份文件不能是数据库文件: " + path);
    std::vector<std::string> names = tables.empty() ? source.tables() : tables;
    std::string temporary = path + ".part";
    try {
        // The definitions first: the header says whether any name is quoted.
        std::vector<TableDef> definitions;
        backup_names::DatabaseNames taken;
        for (auto& name : names) {
            auto def = source.table_def(name);
            if (!def) throw DbError(DbError::Kind::NotFound, "表不存在: " + name);
            check_definition(*def, taken);
            definitions.push_back(std::move(*def));
        }
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw DbError(DbError::Kind::Io, "无法写入备份文件: " + path);
        out << (needs_quoted_names(definitions) ? format::kHeaderQuotedNames : format::kHeaderPlainNames) << '\n';
        int done = 0;
        for (auto& def : definitions) {
            write_table(source, def, out);
            if (!out) throw DbError(DbError::Kind::Io, "写入备份文件失败: " + path);
            if (progress) progress(++done, static_cast<int>(definitions.size()));
        }
        out << "END\n";
        out.flush();
        if (!out) throw DbError(DbError::Kind::Io, "写入备份文件失败: " + path);
    } catch (...) {
        // Whatever stopped the backup, no half-written file stays behind.
        std::error_code ec;
        fs::remove(temporary, ec);
        throw;
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        throw DbError(DbError::Kind::Io, "无法写入备份文件: " + path + ": " + ec.message());
    }
}

bool BackupContents::holds(std::string_view table) const {
    for (auto& t : tables)
        if (iequals(t.name, table)) return true;
    return false;
}

namespace {

BackupContents check_file(const std::string& path, FileProgress& progress) {
    BackupReader reader(path);
    BackupContents contents;
    Row row;
    while (const TableDef* table = reader.next_table()) {
        contents.tables.push_back({table->name, 0});
        while (reader.next_row(row)) {
            if (reader.rows_read() % 4096 == 0) progress.report(reader);
        }
        contents.tables.back().rows = reader.rows_read();
        progress.report(reader);
    }
    return contents;
}

}  // namespace

BackupContents check_backup(const std::string& path, const ProgressFn& progress) {
    FileProgress steps(progress, 0, kPerMille);
    return check_file(path, steps);
}

std::vector<std::pair<std::string, long long>> count_backup_rows(const std::string& path) {
    std::vector<std::pair<std::string, long long>> counted;
    for (auto& table : check_backup(path).tables) counted.emplace_back(table.name, table.rows);
    return counted;
}

std::vector<BackupTable> read_backup(const std::string& path) {
    BackupReader reader(path);
    std::vector<BackupTable> tables;
    Row row;
    while (const TableDef* table = reader.next_table()) {
        tables.push_back({*table, {}});
        while (reader.next_row(row)) tables.back().rows.push_back(std::move(row));
    }
    return tables;
}

void load_backup(Connection& target, const std::string& path, const ProgressFn& progress) {
    FileProgress checking(progress, 0, kCheckShare);
    check_file(path, checking);
    FileProgress loading(progress, kCheckShare, kPerMille);
    load_tables(target, path, loading);
}

std::vector<std::string> add_missing_tables(Connection& target, const std::string& path,
                                            const std::vector<std::string>& tables) {
    auto lacks = [&](std::string_view name) {
        const bool named = std::any_of(tables.begin(), tables.end(),
                                       [&](const std::string& table) { return iequals(table, name); });
        return named && !target.has_table(name);
    };
    if (std::none_of(tables.begin(), tables.end(), lacks)) return {};
    const ProgressFn none;
    FileProgress quiet(none, 0, kPerMille);
    try {
        // Asked again inside the load's transaction, which a second client
        // doing the same waits for or fails in.
        return load_tables(target, path, quiet, [&](const TableDef& table) { return lacks(table.name); });
    } catch (const DbError&) {
        // Another client made them meanwhile: what was asked for is there.
        if (std::none_of(tables.begin(), tables.end(), lacks)) return {};
        throw;
    }
}

namespace {

bool restore_into(Server& server, std::string_view name, const std::string& path, bool replace, bool work,
                  const ProgressFn& progress, const std::function<bool(const BackupContents&)>& accept) {
    if (!is_valid_database_name(name))
        throw DbError(DbError::Kind::Invalid, "数据库名称无效: " + std::string(name));
    // The whole file first: a damaged file must not cost any database.
    FileProgress checking(progress, 0, kCheckShare);
    BackupContents contents = check_file(path, checking);
    if (accept && !accept(contents)) return false;
    if (!replace && server.exists(name))
        throw DbError(DbError::Kind::Invalid, "数据库已存在: " + std::string(name));

    // What killed restores left goes first; this one's own database is held
    // from before it is made until it has taken the name or is dropped.
    drop_abandoned_work_databases(server);
    const HeldName held = hold_unused_database_name(server, [&] { return loading_database_name(name); });
    const std::string& loading = held.name;
    std::vector<std::string> marked_as{loading};
    if (work) marked_as.emplace_back(name);
    server.create_work_database(loading, marked_as);
    try {
        {
            auto connection = server.connect(loading);
            FileProgress filling(progress, kCheckShare, kPerMille);
            // The mark inside goes with the rows' commit: from then on the
            // mark by name alone covers the database, until the move.
            Transaction transaction(*connection);
            load_tables(*connection, path, filling);
            server.unmark_inside(*connection);
            transaction.commit();
        }
        server.move_database(loading, name, replace);
    } catch (...) {
        try {
            if (server.exists(loading)) server.drop(loading);
        } catch (...) {
        }
        throw;
    }
    return true;
}

}  // namespace

bool restore_database(Server& server, std::string_view name, const std::string& path, bool replace,
                      const ProgressFn& progress, const std::function<bool(const BackupContents&)>& accept) {
    return restore_into(server, name, path, replace, false, progress, accept);
}

void restore_work_database(Server& server, std::string_view name, const std::string& path) {
    restore_into(server, name, path, false, true, {}, {});
}

}  // namespace morvantis::db
