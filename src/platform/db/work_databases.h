#pragma once
// The databases the program makes for its own work (work_database_names.h):
// a restore's loading database, which takes the name it restores only when
// it is whole; on the server engine, the database a restore replaces, set
// aside in the same step and dropped right after; an archive of a business
// close, kept while a client is on it. A process killed midway leaves them
// behind, as large as the account set.
//
// Each is marked as the program's own in the step that makes it
// (Server::create_work_database, also when the server finishes that step
// after its maker was killed; the set-aside one by the move), and only a
// marked database is ever taken for left behind: an account set whose name
// looks like a work database's (made by an older version, or before such
// names were refused) is never one, and neither is anything an older
// version left unmarked, which an administrator drops by hand.
//
// Whoever makes such a database holds its name (Server::try_hold) from
// before it is made until it has its final name or is dropped: for moments
// in between no session of the maker is in it, and a process id in a name
// proves nothing on a server that clients of other machines share. So a
// marked database is taken for left behind only when nobody holds its name
// (its maker has ended, or let it go) and no client uses it; then the next
// restore, upload, archive load, backup through the temporary database or
// period close drops it (drop_abandoned_work_databases). A set-aside database is not
// held: it is only ever dropped, by its maker or by whoever comes first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/server.h"
#include "platform/db/work_database_names.h"

namespace morvantis::db {

// A database name that no database has, held by this process.
struct HeldName {
    std::string name;
    std::unique_ptr<NameHold> hold;
};
// Tries the names `next` gives, one after another, until one is free: held
// by nobody else and no database's. Throws DbError(InUse) after many tries.
HeldName hold_unused_database_name(Server& server, const std::function<std::string()>& next);

// Drops every database of the server that `matches` takes and that is
// marked as a work database under its name, whose name nobody holds and
// that no client uses; returns the names dropped. One it cannot drop stays
// for the next time, and no failure here reaches the caller.
std::vector<std::string> drop_abandoned_databases(Server& server,
                                                  const std::function<bool(std::string_view)>& matches);
// The same for the loading and set-aside databases.
std::vector<std::string> drop_abandoned_work_databases(Server& server);

}  // namespace morvantis::db
