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
    virtual void move_database(std::string_view from, std::string_view to, bool replace) = 0;
    virtual std::unique_ptr<Connection> connect(std::string_view name) = 0;

    std::string connection_string(std::string_view name) const {
        return make_connection_string(name, data_source());
    }
};

std::unique_ptr<Server> open_server(std::string_view data_source);

// Database names reach CREATE and DROP only after this check: letters,
// digits and underscores, not starting with a digit, not a system name.
bool is_valid_database_name(std::string_view name);

}  // namespace morvantis::db
