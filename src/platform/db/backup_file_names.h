#pragma once
// The names a backup file gives its tables, columns and indexes, checked so
// that both engines make them alike, before any database is touched. The
// server folds ASCII letters and keeps 63 bytes of a name (kept_name,
// schema_name.h), so two names that differ only beyond that are one there;
// each engine keeps some names to itself; and beside a table with an
// identity the server makes a sequence and a primary key, which it names
// itself, taking the first free name of its pattern: a table or index the
// file names so after them would meet them there.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/db/table_def.h"

namespace morvantis::db::backup_names {

// Why `name` cannot be a table's, or an empty text: it must be a plain name
// (schema_name.h) of valid UTF-8, and not one the engines keep to themselves
// (sqlite_..., pg_..., the server's citext type).
std::string table_name_problem(std::string_view name);
// Why `name` cannot be a column's, or an empty text: it must not be empty,
// hold a control character or invalid UTF-8, nor be a column the server
// gives every table (xmin, ctid...).
std::string column_name_problem(std::string_view name);
// Why `name` cannot be one more column of `table`, or an empty text: a
// column of the same kept name, or a second identity.
std::string column_clash(const TableDef& table, std::string_view name, const ColumnType& type);

// The names one database takes as a file's tables are made in it, in the
// file's order.
class DatabaseNames {
public:
    // Takes the names `table` makes: its identity's sequence, the table, its
    // primary key, then its indexes (IndexDef::name_on). Returns why one of
    // them cannot be taken, naming both sides, or an empty text.
    std::string add(const TableDef& table);

private:
    // The name the server gives what it names itself after `table` (and
    // `column`, when not empty) with `label`, and takes it.
    void choose(std::string_view table, std::string_view column, std::string_view label, const std::string& owner);
    // Takes `name` for `owner`; why it is taken already, or an empty text.
    std::string take(const std::string& name, const std::string& owner, std::string_view spelled);

    struct Taker {
        std::string owner;    // as a message names it
        std::string spelled;  // the name as the file spells it
    };
    std::unordered_map<std::string, Taker> taken_;  // by kept name
};

}  // namespace morvantis::db::backup_names
