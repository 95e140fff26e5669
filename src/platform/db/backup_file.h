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
// back without indexes. A file whose tables have a column named with a
// blank, a comma or a double quote (a pivot's brand "MNippon Paint") is
// version 3: such names are written in double quotes, inner quotes doubled
// (COLUMN "MNippon Paint" numeric(20,2)); a file without such names is
// still written as version 2.
//
// Every value is checked against its column's type when it is written and
// again when it is read (backup_file_format.h): numbers plain and within
// their column, dates real "YYYY-MM-DD" dates, texts valid UTF-8 without
// NUL, `ID`s present and unique. A value that does not pass stops the
// backup, or makes the file damaged, naming the table, the row and the field.
//
// Files are read a table and a row at a time (backup_file_reader.h) and
// loaded as they are read, through the engine's bulk load
// (Connection::load_rows); backups read each table through the engine's
// bulk read (Connection::query_each): no operation here holds a whole table.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/server.h"

namespace morvantis::db {

// Called with the work done and the work in all: for writing and loading
// tables, the tables done of all; for reading a file, thousandths of it.
using ProgressFn = std::function<void(int done, int total)>;

// Writes the tables (all when `tables` is empty) of the database, each read
// in one statement and row by row into the file (Connection::query_each).
// The file is written under a temporary name and then renamed, so a failed
// backup never leaves a half-written file under the chosen name. Throws
// DbError(Invalid) for a value that the file could not give back as it is
// (see above) and for a column name with a control character.
void write_backup(Connection& source, const std::string& path, const std::vector<std::string>& tables = {},
                  const ProgressFn& progress = {});

// What a checked backup file holds: each table's name and its rows, in the
// file's order.
struct BackupTableRows {
    std::string name;
    long long rows = 0;
};
struct BackupContents {
    std::vector<BackupTableRows> tables;
    // Whether it holds the table (letter case ignored).
    bool holds(std::string_view table) const;
};

// Reads the whole file and checks every line and value, keeping no row;
// throws DbError(Invalid) for a damaged file, naming table, row and field.
BackupContents check_backup(const std::string& path, const ProgressFn& progress = {});
// The same, as (table, rows) pairs.
std::vector<std::pair<std::string, long long>> count_backup_rows(const std::string& path);

// A backup file's tables with all their rows, for looking into small files
// (tests, tools): a restore never holds a file so.
struct BackupTable {
    TableDef definition;
    std::vector<Row> rows;
};
std::vector<BackupTable> read_backup(const std::string& path);

// Checks the file, then creates its tables in `target` (a table of the same
// name is dropped first) and fills them as it reads them, keeping `ID`s, then makes
// each table's indexes; all in one transaction.
void load_backup(Connection& target, const std::string& path, const ProgressFn& progress = {});

// Makes each of `tables` that `target` lacks (letter case ignored) from the
// backup file: created with its columns and indexes and filled with the
// file's rows, `ID`s kept; all in one transaction, the file checked as it is
// read. Returns the tables made, as the file names them; a table the file
// does not hold is not made. When another connection made them meanwhile,
// nothing is made and nothing thrown; any other failure throws (DbError)
// and leaves `target` as it was.
std::vector<std::string> add_missing_tables(Connection& target, const std::string& path,
                                            const std::vector<std::string>& tables);

// Makes database `name` from a backup file, the one way every restore,
// upload and archive load goes:
// 1. the file is checked whole (check_backup); a damaged file throws before
//    any database is dropped or created; `accept`, when given, then sees
//    what the file holds, and when it answers false nothing is done and the
//    call returns false;
// 2. the work databases that killed restores left and nobody uses are
//    dropped (work_databases.h); the file is loaded into a new database
//    under a name of its own, held by this process until step 3 ends;
// 3. only then does that database take `name`, replacing (with `replace`)
//    the database of that name in one step (Server::move_database).
// Whatever stops it before step 3 ends (an error, a lost connection, the
// process killed), a database `name` that existed is as it was; a failure
// drops the new database again and reaches the caller. Without `replace`,
// an existing database `name` is refused (DbError(Invalid)) before step 2.
// The loading database is marked as a work database under its own name
// (Server::create_work_database; a mark inside it goes in the transaction
// that loads the rows, Server::unmark_inside): it becomes `name` unmarked.
bool restore_database(Server& server, std::string_view name, const std::string& path, bool replace,
                      const ProgressFn& progress = {},
                      const std::function<bool(const BackupContents&)>& accept = {});
// The same for a new database that is one of the program's own work
// databases (an archive): its loading database is marked under `name` as
// well, so that it is `name` marked from the moment it takes the name.
void restore_work_database(Server& server, std::string_view name, const std::string& path);

}  // namespace morvantis::db
