#pragma once
// Opening an archive of a business close: the backup file a `history` row
// names restored into an archive database of the account set, completed
// from the account set, and the login's account connection switched to it
// until the next login.
//
// The archive databases: `<database>_archive` and `<database>_archive2`. A
// switch loads the one the login is not on, so that the connection it has
// stays usable until the new archive is whole; the one it left is dropped
// afterwards (kept when another client still uses it: the next switch
// replaces it).
//
// The completion: a business close's backup holds only the groups it saved
// and the metadata. From the account set as it is now come, into the
// archive: the rights, the usage log and the history, always (so the clerk
// keeps the rights he has, the log goes on and the history can switch
// again); every other table the archive lacks, with its rows (base data,
// stock, vouchers...), except the tables of the groups the close empties,
// which come empty (what the close did not save of them is gone).
//
// Lock: none (the archive databases are the account set's own).
// Transactions: the restore loads the archive in one transaction, each
// completed table is made and filled in one. A failure drops the half-made
// archive and leaves the login's connection (the account set's, or the
// archive it was on) and its archive mark as they were.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/server.h"

namespace morvantis::session {
struct LoginContext;
}

namespace morvantis::periodclose {

inline constexpr const char* kArchiveNoFileMessage = "历史数据文件不存在，无法打开。";

// The account set's archive databases, the first one first.
std::vector<std::string> archive_database_names(const std::string& account_database);
std::string archive_database_name(const std::string& account_database);

// Restores the file into the archive database `name` (replacing it),
// completes it from `account` (the account set's own connection) and
// returns a connection to it. Throws (db::DbError, std::runtime_error) when
// the file is missing or damaged or the archive cannot be made; the
// half-made archive is dropped then.
std::unique_ptr<db::Connection> restore_archive(db::Server& server, db::Connection& account,
                                                const std::string& name, const std::string& file);

// Opens the archive of `file` and makes it the login's account connection,
// with its connection text, marking the login as on an archive of that
// file. On failure the login keeps the connection it had and its mark, and
// the failure reaches the caller.
void open_archive(session::LoginContext& context, const std::string& file);

// What the operator is told when a switch failed: the reason and the data
// that stays open.
std::string archive_switch_failed_message(const session::LoginContext& context, const std::string& reason);

}  // namespace morvantis::periodclose
