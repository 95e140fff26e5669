#pragma once
// The databases of one server, in place of the server's master catalogue.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/connection.h"

namespace morvantis::db {

// A database name that a process is working on: taken by a process before
// it makes a database that it has no session in for a moment (a restore's
// database between its creation, its load and its rename), and asked for by
// whoever would drop such a database as left behind. One holder at a time,
// whether it is another process or this one; let go when the object goes or
// the process that took it ends (a process killed leaves no hold behind).
class NameHold {
public:
    virtual ~NameHold() = default;
};

struct DatabaseInfo {
    std::string name;
    std::string location;  // the file or the server that holds it
};

class Server {
public:
    virtual ~Server() = default;
    virtual Engine engine() const = 0;
    // The data source as the connection text spells it.
    virtual std::string data_source() const = 0;

    virtual std::vector<DatabaseInfo> databases() = 0;
    virtual bool exists(std::string_view name) = 0;
    // An empty database; throws when it exists already.
    virtual void create_empty(std::string_view name) = 0;
    // Drops the database; refuses (Kind::InUse) while other clients use it.
    // The server's own background work in it (autovacuum) does not count.
    virtual void drop(std::string_view name) = 0;
    // Drops the database when no client uses it at this moment; false,
    // changing nothing and without waiting, when one does or it is gone.
    virtual bool drop_if_unused(std::string_view name) = 0;
    // The hold of `name` (letter case ignored), or nullptr when another
    // holder has it. Never waits. The hold must go before the server object.
    virtual std::unique_ptr<NameHold> try_hold(std::string_view name) = 0;
    // Gives database `from` the name `to`. With `replace`, a database `to`
    // that exists is replaced in the same step: whatever stops the move, `to`
    // names either the old database whole or `from` whole, never neither.
    // Without it an existing `to` is refused (Kind::Invalid). Refuses
    // (Kind::InUse), changing nothing, while other clients use either.
    // Moving a database off a name it was marked under (below) takes the
    // mark off in the same step: a restore's loading database becomes the
    // account set it restores unmarked, and a database set aside by a
    // replacing move is marked under its new name.
    virtual void move_database(std::string_view from, std::string_view to, bool replace) = 0;
    // The program's own work databases (a restore's loading database, one a
    // replacing move set aside, an archive: work_databases.h) carry a mark of
    // the engine's that says under which names each is one. It lives outside
    // the database's tables, so no backup carries it and no restore copies
    // it; under any other name (an account set's, once a loading database
    // has become it) the database is no work database. The clean-up drops
    // only what is marked, never a database by its name alone.
    //
    // An empty database `name`, marked under each of `marked_as` (which
    // holds `name`) in the step that makes it: whoever is killed after it,
    // or while the engine makes it, leaves a marked database behind. An
    // engine may mark it inside as well, in the same step (the server
    // engine: postgresql_server.h); such a mark says it is a work database
    // under the name it was made under, and stays until unmark_inside.
    // Throws as create_empty does.
    virtual void create_work_database(std::string_view name, const std::vector<std::string>& marked_as) = 0;
    // Whether the database `name` is one of the program's own under that
    // name. False for every database made before marks were given.
    virtual bool is_marked_work_database(std::string_view name) = 0;
    // On a connection to a database create_work_database made, inside the
    // transaction that fills it: takes off the mark the engine gave it
    // inside, so that from that transaction's commit on it is marked by
    // names alone, and a move to a name they do not name leaves it
    // unmarked. A work database is filled so before it is moved. The
    // embedded engine marks nothing inside.
    virtual void unmark_inside(Connection& filling) {}
    virtual std::unique_ptr<Connection> connect(std::string_view name) = 0;

    std::string connection_string(std::string_view name) const {
        return make_connection_string(name, data_source());
    }
};

std::unique_ptr<Server> open_server(std::string_view data_source);

// Database names reach CREATE and DROP only after this check: letters,
// digits and underscores, not starting with a digit, not a system name.
bool is_valid_database_name(std::string_view name);
// The same check, throwing DbError(Invalid) for a name that fails it.
void require_valid_database_name(std::string_view name);
// The message of a drop or replace refused because a client uses `name`.
std::string database_in_use_message(std::string_view name);

}  // namespace morvantis::db
