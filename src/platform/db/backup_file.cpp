#include "platform/db/backup_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "platform/db/schema_name.h"

namespace fs = std::filesystem;

namespace morvantis::db {
namespace {

constexpr std::string_view header = "MORVANTIS BACKUP 2";
// Files written before tables carried their indexes.
constexpr std::string_view header_without_indexes = "MORVANTIS BACKUP 1";

void escape_into(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

std::string unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char n = text[++i];
        out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    }
    return out;
}

std::string field_text(const Value& v, const ColumnType& type) {
    if (v.is_null()) return "\\N";
    std::string out;
    if (type.kind == ColumnType::Kind::Decimal) {
        if (auto d = v.decimal()) return d->to_string();
    }
    escape_into(out, v.text());
    return out;
}

Value field_value(std::string_view text, const ColumnType& type) {
    if (text == "\\N") return Value();
    std::string s = unescape(text);
    switch (type.kind) {
    case ColumnType::Kind::Identity:
    case ColumnType::Kind::Integer:
        if (auto d = Decimal::parse(s)) {
            if (auto i = d->to_int64()) return *i;
            return *d;
        }
        return s;
    case ColumnType::Kind::Decimal:
        if (auto d = Decimal::parse(s)) return *d;
        return s;
    default: return s;
    }
}

[[noreturn]] void damaged(const std::string& path, std::string_view why) {
    throw DbError(DbError::Kind::Invalid, "备份文件已损坏或格式不正确: " + path + " (" + std::string(why) + ")");
}

// A name or column of an INDEX line: one word, no list separator.
bool index_word(std::string_view word) {
    return !word.empty() && word.find_first_of(" \t\r\n,") == std::string_view::npos;
}

std::string index_line(const TableDef& table, const IndexDef& index) {
    std::string line = "INDEX " + index.name_on(table.name) + " ";
    for (std::size_t i = 0; i < index.columns.size(); ++i) {
        if (!index_word(index.columns[i]))
            throw DbError(DbError::Kind::Invalid, "索引列名无法写入备份: " + table.name + "." + index.columns[i]);
        line += (i ? "," : "") + index.columns[i];
    }
    return index.unique ? line + " UNIQUE" : line;
}

// "INDEX <name> <column>,<column>... [UNIQUE]", whose columns the table has.
IndexDef read_index_line(const std::string& path, std::string_view line, const TableDef& table) {
    auto words = split(line.substr(6), ' ');
    if (words.size() != 2 && !(words.size() == 3 && words[2] == "UNIQUE")) damaged(path, "index");
    IndexDef index;
    index.name = words[0];
    index.unique = words.size() == 3;
    index.columns = split(words[1], ',');
    if (!index_word(index.name)) damaged(path, "index name");
    for (auto& column : index.columns)
        if (!index_word(column) || !table.column(column)) damaged(path, "index column in " + table.name);
    return index;
}

}  // namespace

void write_backup(Connection& source, const std::string& path, const std::vector<std::string>& tables,
                  const ProgressFn& progress) {
    std::vector<std::string> names = tables.empty() ? source.tables() : tables;
    std::string temporary = path + ".part";
    try {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw DbError(DbError::Kind::Io, "无法写入备份文件: " + path);
        out << header << '\n';
        int done = 0;
        for (auto& name : names) {
            auto def = source.table_def(name);
            if (!def) throw DbError(DbError::Kind::NotFound, "表不存在: " + name);
            out << "TABLE " << def->name << '\n';
            for (auto& c : def->columns) out << "COLUMN " << c.name << ' ' << c.type.spelling() << '\n';
            for (auto& index : def->indexes) out << index_line(*def, index) << '\n';
            std::string order = def->column("ID") ? " order by " + source.quote_identifier("ID") : "";
            // Row by row into the file: a large table is never held whole.
            std::string line;
            source.query_each("select * from " + source.quote_identifier(def->name) + order, {},
                              [&](const std::vector<ResultColumn>&, Row& row) {
                                  line = "ROW ";
                                  for (std::size_t i = 0; i < row.size() && i < def->columns.size(); ++i) {
                                      if (i) line += '\t';
                                      line += field_text(row[i], def->columns[i].type);
                                  }
                                  out << line << '\n';
                              });
            if (progress) progress(++done, static_cast<int>(names.size()));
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
        fs::remove(temporary);
        throw DbError(DbError::Kind::Io, "无法写入备份文件: " + path + ": " + ec.message());
    }
}

namespace {

// Reads and checks the whole file; with `counts`, each table's rows are
// checked and counted but not kept.
std::vector<BackupTable> parse_backup(const std::string& path, std::vector<long long>* counts) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DbError(DbError::Kind::Io, "无法打开备份文件: " + path);
    std::string line;
    if (!std::getline(in, line) || (line != header && line != header_without_indexes)) damaged(path, "header");
    std::vector<BackupTable> tables;
    std::vector<long long> rows_read;  // per table, kept or not
    bool ended = false;
    while (std::getline(in, line)) {
        if (line.starts_with("ROW ")) {
            if (tables.empty()) damaged(path, "row before table");
            auto& table = tables.back();
            auto fields = split(std::string_view(line).substr(4), '\t');
            if (fields.size() != table.definition.columns.size()) damaged(path, "row width in " + table.definition.name);
            Row row;
            row.reserve(fields.size());
            for (std::size_t i = 0; i < fields.size(); ++i)
                row.push_back(field_value(fields[i], table.definition.columns[i].type));
            ++rows_read.back();
            if (!counts) table.rows.push_back(std::move(row));
        } else if (line.starts_with("INDEX ")) {
            if (tables.empty() || rows_read.back() > 0) damaged(path, "index");
            auto& definition = tables.back().definition;
            definition.indexes.push_back(read_index_line(path, line, definition));
        } else if (line.starts_with("COLUMN ")) {
            if (tables.empty() || rows_read.back() > 0 || !tables.back().definition.indexes.empty())
                damaged(path, "column");
            std::string rest = line.substr(7);
            auto blank = rest.find(' ');
            if (blank == std::string::npos) damaged(path, "column");
            auto type = ColumnType::parse(rest.substr(blank + 1));
            if (!type) damaged(path, "column type");
            tables.back().definition.columns.push_back({rest.substr(0, blank), *type});
        } else if (line.starts_with("TABLE ")) {
            BackupTable table;
            table.definition.name = line.substr(6);
            if (!is_schema_name(table.definition.name)) damaged(path, "table name");
            tables.push_back(std::move(table));
            rows_read.push_back(0);
        } else if (line == "END") {
            ended = true;
            break;
        } else {
            damaged(path, "unknown line");
        }
    }
    if (!ended) damaged(path, "incomplete");
    if (counts) *counts = std::move(rows_read);
    return tables;
}

}  // namespace

std::vector<BackupTable> read_backup(const std::string& path) { return parse_backup(path, nullptr); }

std::vector<std::pair<std::string, long long>> count_backup_rows(const std::string& path) {
    std::vector<long long> counts;
    auto tables = parse_backup(path, &counts);
    std::vector<std::pair<std::string, long long>> counted;
    for (std::size_t i = 0; i < tables.size(); ++i) counted.emplace_back(tables[i].definition.name, counts[i]);
    return counted;
}

void load_backup_tables(Connection& target, const std::vector<BackupTable>& tables, const ProgressFn& progress) {
    Transaction transaction(target);
    int done = 0;
    for (auto& table : tables) {
        if (target.has_table(table.definition.name)) target.drop_table(table.definition.name);
        // The rows go in first: building each index once over all of them
        // is cheaper than keeping it up to date row by row.
        TableDef columns_only = table.definition;
        columns_only.indexes.clear();
        target.create_table(columns_only);
        if (!table.rows.empty()) {
            std::string names, marks;
            for (auto& c : table.definition.columns) {
                if (!names.empty()) {
                    names += ",";
                    marks += ",";
                }
                names += target.quote_identifier(c.name);
                marks += "?";
            }
            std::string sql =
                "insert into " + target.quote_identifier(table.definition.name) + " (" + names + ") values (" + marks + ")";
            target.execute_many(sql, table.rows);
        }
        target.create_indexes(table.definition);
        if (table.definition.has_identity()) target.reset_identity(table.definition.name);
        if (progress) progress(++done, static_cast<int>(tables.size()));
    }
    transaction.commit();
}

void load_backup(Connection& target, const std::string& path, const ProgressFn& progress) {
    load_backup_tables(target, read_backup(path), progress);
}

void restore_database(Server& server, std::string_view name, const std::string& path, bool replace,
                      const ProgressFn& progress) {
    if (!is_valid_database_name(name))
        throw DbError(DbError::Kind::Invalid, "数据库名称无效: " + std::string(name));
    // Read first: a damaged file must not cost the database it would replace.
    auto tables = read_backup(path);
    if (server.exists(name)) {
        if (!replace) throw DbError(DbError::Kind::Invalid, "数据库已存在: " + std::string(name));
        server.drop(name);
    }
    server.create_empty(name);
    try {
        auto connection = server.connect(name);
        load_backup_tables(*connection, tables, progress);
    } catch (...) {
        try {
            server.drop(name);
        } catch (...) {
        }
        throw;
    }
}

}  // namespace morvantis::db
