#pragma once
// The databases a restore makes beside the one it restores: the database it
// loads, `<name>_rs<pid>_<n>`, which takes the name only when it is whole,
// and, on the server engine, the database it replaces, set aside as
// `<name>_old<pid>_<n>` in the same step and dropped right after. A process
// killed midway leaves them behind, as large as the account set.
//
// Whoever makes such a database holds its name (Server::try_hold) from
// before it is made until it has its final name or is dropped: for moments
// in between no session of the maker is in it, and a process id in a name
// proves nothing on a server that clients of other machines share. So a
// work database is taken for left behind only when nobody holds its name
// (its maker has ended, or let it go) and no client uses it; then the next
// restore, upload, archive load or backup through the temporary database
// drops it (drop_abandoned_work_databases). A set-aside database is not
// held: it is only ever dropped, by its maker or by whoever comes first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/server.h"

namespace morvantis::db {

// A name of its own for the database a restore loads before it takes
// `name`, and for the database that `name` named when it is set aside: the
// same head, cut so that the whole stays a valid name, so it sorts beside it.
std::string loading_database_name(std::string_view name);
std::string parked_database_name(std::string_view name);
// Whether a database name is one of the two above.
bool is_work_database_name(std::string_view name);

// A database name that no database has, held by this process.
struct HeldName {
    std::string name;
    std::unique_ptr<NameHold> hold;
};
// Tries the names `next` gives, one after another, until one is free: held
// by nobody else and no database's. Throws DbError(InUse) after many tries.
HeldName hold_unused_database_name(Server& server, const std::function<std::string()>& next);

// Drops every database of the server that `matches` takes, whose name
// nobody holds and that no client uses; returns the names dropped. One it
// cannot drop stays for the next time, and no failure here reaches the caller.
std::vector<std::string> drop_abandoned_databases(Server& server,
                                                  const std::function<bool(std::string_view)>& matches);
// The same for the work databases.
std::vector<std::string> drop_abandoned_work_databases(Server& server);

}  // namespace morvantis::db
