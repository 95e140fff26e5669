#pragma once
// One backup, restore, data clearing or period close at a time per database
// server: an advisory lock held by a connection of its own on PostgreSQL, a
// lock file beside the databases on the embedded engine. Released when the
// lock object goes.
#include <memory>
#include <string>

#include "platform/db/server.h"

namespace morvantis::admin {

class ServerOperationLock {
public:
    virtual ~ServerOperationLock() = default;
};

// The message a client gets while another holds the lock.
extern const char* const kServerOperationBusyMessage;

// The lock, or nullptr when another client holds it.
std::unique_ptr<ServerOperationLock> try_lock_server_operations(db::Server& server);

}  // namespace morvantis::admin
