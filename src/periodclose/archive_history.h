#pragma once
// Opening an archive of a business close: the backup file a `history` row
// names restored into the account set's archive database `<database>_archive`
// (replaced each time), and the login's account connection switched to it
// until the next login.
//
// Lock: none (the archive database is the account set's own). Transactions:
// the restore loads the archive in one transaction; a failure drops the
// half-made archive and leaves the login's connection as it was.
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/server.h"

namespace morvantis::session {
struct LoginContext;
}

namespace morvantis::periodclose {

inline constexpr const char* kArchiveNoFileMessage = "历史数据文件不存在，无法打开。";

std::string archive_database_name(const std::string& account_database);

// Restores the file into the archive database and returns a connection to
// it. Throws (db::DbError) when the file is missing or damaged or the
// archive cannot be made.
std::unique_ptr<db::Connection> restore_archive(db::Server& server, const std::string& account_database,
                                                const std::string& file);

// Opens the archive of `file` and makes it the login's account connection,
// with its connection text, marking the login as on an archive. When an
// archive is open already, the account set's own connection comes back
// first, so the archive database can be replaced. On failure the login keeps
// the connection it had and the failure reaches the caller.
void open_archive(session::LoginContext& context, const std::string& file);

}  // namespace morvantis::periodclose
