#pragma once
// Opening an archive of a business close: the backup file a `history` row
// names restored into an archive database of the account set, completed
// from the account set; the login's account connection switches to it until
// the next login (windows/archive_login.h).
//
// The archive databases: one for each opening, named
// `<database>_archive_<pid>_<n>` (the account set's name cut to leave room:
// db::archive_database_name) and marked as the program's own work database
// (db::restore_work_database), loaded for the client that opens it and used
// by that client alone. Two
// clients that open the same file at the same instant load two archives side
// by side and wait for nothing; a switch loads a new archive while the
// connection the login has stays usable, then drops the one it left.
// Why not one archive per file, loaded once and shared: the completion
// (below) takes the rights, the usage log and the history from the account
// set as they are at the opening, and the usage rows and whatever a clerk
// changes go into his archive; shared, a clerk who joins later would get
// another's moment of them and write into another's archive under him, every
// opener would wait for whoever is loading it, and it could be made again
// only when nobody is on it. One per opening costs a load for each opening
// and a copy for each clerk, as an archive always did, and no client's
// opening, switch or failure touches another's archive.
// Cleanup: the archive's name is held (db::Server::try_hold) from before it
// is made until the client's connection is in it; from then on that
// connection keeps it. The archive a login leaves by a switch is dropped
// then; one left by a new login or a program that ended is dropped by the
// next opening of an archive of the account set, once nobody holds its name
// and no client is in it. Only a marked archive goes: a database that merely
// has an archive's name (an account set made so) stays. So the server keeps the archives clients are on
// and at most one more for each client that left one since the last opening.
//
// The completion: a business close's backup holds only the groups it saved
// and the metadata. From the account set as it is now come, into the
// archive: the rights, the usage log and the history, always (so the clerk
// keeps the rights he has, the log goes on and the history can switch
// again); every other table the archive lacks, with its rows (base data,
// stock, vouchers...), except the tables of the groups the close empties,
// which come empty (what the close did not save of them is gone).
//
// Lock: only the hold of the new archive's name (above); nothing another
// client does waits for an opening, nor an opening for another client.
// Transactions: the restore loads the archive in one transaction, each
// completed table is made and filled in one. A failure drops the half-made
// archive and leaves the login's connection (the account set's, or the
// archive it was on) and its archive mark as they were.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/server.h"

namespace morvantis::periodclose {

inline constexpr const char* kArchiveNoFileMessage = "历史数据文件不存在，无法打开。";

// Whether `name` is one of the account set's archive databases.
bool is_archive_database(std::string_view name, const std::string& account_database);
// The account set's archive databases on the server.
std::vector<std::string> archive_databases(db::Server& server, const std::string& account_database);
// Drops the account set's archive databases, marked as such, whose name
// nobody holds and that no client uses; returns their names. One it cannot drop stays, and no
// failure here reaches the caller.
std::vector<std::string> drop_unused_archives(db::Server& server, const std::string& account_database);

// Restores the file into the new archive database `name`, completes it
// from `account` (the account set's own connection) and returns a
// connection to it; the caller holds the name meanwhile. Throws (db::DbError, std::runtime_error) when
// the file is missing or damaged or the archive cannot be made; the
// half-made archive is dropped then.
std::unique_ptr<db::Connection> restore_archive(db::Server& server, db::Connection& account,
                                                const std::string& name, const std::string& file);

// Whether `path` (trimmed by the caller) names a file an archive can be
// restored from.
bool archive_file_present(const std::string& path);

// A new archive database of the account set `account_database` with `file`
// restored into it (restore_archive), its name held until the returned
// connection is in it. Throws as restore_archive does.
std::unique_ptr<db::Connection> restore_new_archive(db::Server& server, db::Connection& account,
                                                    const std::string& account_database, const std::string& file);

}  // namespace morvantis::periodclose
