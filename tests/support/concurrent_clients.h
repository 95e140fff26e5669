#pragma once
// Two clients at once: the test holds one client's transaction open while
// another client's operation runs on a thread of its own, and lets go once
// that operation waits for it.
#include <chrono>
#include <thread>

#include "platform/db/connection.h"

namespace morvantis::testing {

// Waits until a session of `watcher`'s database other than the watcher's
// own waits for a lock; true then. False after 30 s. The embedded engine
// shows no waiting session (its writer waits inside the engine's busy
// handler): false at once, the caller then goes on, and the other client
// runs before or after it, one after the other as that engine has it.
inline bool wait_for_blocked_session(db::Connection& watcher) {
    if (watcher.engine() != db::Engine::PostgreSql) return false;
    for (int i = 0; i < 3000; ++i) {
        auto waiting = watcher.scalar("select count(*) from pg_stat_activity where datname = current_database() and "
                                      "pid <> pg_backend_pid() and wait_event_type = 'Lock'");
        if (waiting.integer().value_or(0) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace morvantis::testing
