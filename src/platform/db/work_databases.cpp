#include "platform/db/work_databases.h"

#include "platform/db/errors.h"

namespace morvantis::db {

HeldName hold_unused_database_name(Server& server, const std::function<std::string()>& next) {
    constexpr int kTries = 100;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        HeldName held{next(), nullptr};
        held.hold = server.try_hold(held.name);
        // A database of the name that nobody holds is another client's
        // (or left behind): either way not this one's to take.
        if (held.hold && !server.exists(held.name)) return held;
    }
    throw DbError(DbError::Kind::InUse, "无法为数据库取得一个未被使用的名称");
}

std::vector<std::string> drop_abandoned_databases(Server& server,
                                                  const std::function<bool(std::string_view)>& matches) {
    std::vector<std::string> dropped;
    try {
        for (const DatabaseInfo& database : server.databases()) {
            if (!matches(database.name)) continue;
            try {
                // The mark is read under the hold: nobody is making or
                // moving a database of this name meanwhile.
                auto hold = server.try_hold(database.name);
                if (hold && server.is_marked_work_database(database.name) && server.drop_if_unused(database.name))
                    dropped.push_back(database.name);
            } catch (const std::exception&) {
                // Not this time (another client drops it, or the server
                // refuses): it stays for the next.
            }
        }
    } catch (const std::exception&) {
        // Without the list nothing is dropped; the caller's own work says
        // whether the server answers.
    }
    return dropped;
}

std::vector<std::string> drop_abandoned_work_databases(Server& server) {
    return drop_abandoned_databases(server, is_work_database_name);
}

}  // namespace morvantis::db
