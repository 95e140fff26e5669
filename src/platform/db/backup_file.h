#pragma once
// The system's own backup file: the same format on both engines, so a backup
// taken on one engine restores on the other with the same rows, the same
// `ID`s and the same decimals. It is UTF-8 text, one line per item:
//
//   MORVANTIS BACKUP 2
//   TABLE <name>
//   COLUMN <name> <neutral type>
//   INDEX <name> <column>,<column>... [UNIQUE]
//   ROW <field>\t<field>...      (\N is null; \\ \t \n \r escaped)
//   END
//
// Files of version 1 have no INDEX lines and still load: their tables come
// back without indexes.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/server.h"

namespace morvantis::db {

// Called with the tables done and the tables in all.
using ProgressFn = std::function<void(int done, int total)>;

struct BackupTable {
    TableDef definition;
    std::vector<Row> rows;
};

// Writes the tables (all when `tables` is empty) of the database. The file
// is written whole under a temporary name and then renamed, so a failed
// backup never leaves a half-written file under the chosen name.
void write_backup(Connection& source, const std::string& path, const std::vector<std::string>& tables = {},
                  const ProgressFn& progress = {});

// Reads a backup file whole; throws DbError(Invalid) for a damaged file.
std::vector<BackupTable> read_backup(const std::string& path);
// Reads and checks a backup file as read_backup does, keeping no row: each
// table's name and number of rows, in the file's order.
std::vector<std::pair<std::string, long long>> count_backup_rows(const std::string& path);

// Creates the tables of the backup in an empty database and fills them,
// keeping `ID`s, then makes each table's indexes, in one transaction.
void load_backup(Connection& target, const std::string& path, const ProgressFn& progress = {});
void load_backup_tables(Connection& target, const std::vector<BackupTable>& tables, const ProgressFn& progress = {});

// Makes database `name` from a backup file. With `replace`, an existing
// database of that name is dropped first. If loading fails the new database
// is dropped again and the failure reaches the caller.
void restore_database(Server& server, std::string_view name, const std::string& path, bool replace,
                      const ProgressFn& progress = {});

}  // namespace morvantis::db
