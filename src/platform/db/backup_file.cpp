#include "platform/db/backup_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/text.h"

namespace fs = std::filesystem;

namespace morvantis::db {
namespace {

constexpr std::string_view header = "MORVANTIS BACKUP 1";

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

}  // namespace

void write_backup(Connection& source, const std::string& path, const std::vector<std::string>& tables,
                  const ProgressFn& progress) {
    std::vector<std::string> names = tables.empty() ? source.tables() : tables;
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) throw DbError(DbError::Kind::Io, "无法写入备份文件: " + path);
        out << header << '\n';
        int done = 0;
        for (auto& name : names) {
            auto def = source.table_def(name);
            if (!def) {
                out.close();
                fs::remove(temporary);
                throw DbError(DbError::Kind::NotFound, "表不存在: " + name);
            }
            out << "TABLE " << def->name << '\n';
            for (auto& c : def->columns) out << "COLUMN " << c.name << ' ' << c.type.spelling() << '\n';
            std::string order = def->column("ID") ? " order by " + source.quote_identifier("ID") : "";
            auto rows = source.query("select * from " + source.quote_identifier(def->name) + order);
            std::string line;
            for (auto& row : rows.rows) {
                line = "ROW ";
                for (std::size_t i = 0; i < row.size() && i < def->columns.size(); ++i) {
                    if (i) line += '\t';
                    line += field_text(row[i], def->columns[i].type);
                }
                out << line << '\n';
            }
            if (progress) progress(++done, static_cast<int>(names.size()));
        }
        out << "END\n";
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary);
            throw DbError(DbError::Kind::Io, "写入备份文件失败: " + path);
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary);
        throw DbError(DbError::Kind::Io, "无法写入备份文件: " + path + ": " + ec.message());
    }
}

std::vector<BackupTable> read_backup(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DbError(DbError::Kind::Io, "无法打开备份文件: " + path);
    std::string line;
    if (!std::getline(in, line) || line != header) damaged(path, "header");
    std::vector<BackupTable> tables;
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
            table.rows.push_back(std::move(row));
        } else if (line.starts_with("COLUMN ")) {
            if (tables.empty() || !tables.back().rows.empty()) damaged(path, "column");
            std::string rest = line.substr(7);
            auto blank = rest.find(' ');
            if (blank == std::string::npos) damaged(path, "column");
            auto type = ColumnType::parse(rest.substr(blank + 1));
            if (!type) damaged(path, "column type");
            tables.back().definition.columns.push_back({rest.substr(0, blank), *type});
        } else if (line.starts_with("TABLE ")) {
            BackupTable table;
            table.definition.name = line.substr(6);
            if (!is_plain_identifier(table.definition.name)) damaged(path, "table name");
            tables.push_back(std::move(table));
        } else if (line == "END") {
            ended = true;
            break;
        } else {
            damaged(path, "unknown line");
        }
    }
    if (!ended) damaged(path, "incomplete");
    return tables;
}

void load_backup_tables(Connection& target, const std::vector<BackupTable>& tables, const ProgressFn& progress) {
    Transaction transaction(target);
    int done = 0;
    for (auto& table : tables) {
        if (target.has_table(table.definition.name)) target.drop_table(table.definition.name);
        target.create_table(table.definition);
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
            for (auto& row : table.rows) target.execute(sql, row);
        }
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
