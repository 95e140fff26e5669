#pragma once
// One backup, upload, restore, data clearing or period close at a time per
// database server: an advisory lock held by a connection of its own on PostgreSQL (to
// a small database of the lock's name, made on first use), a lock file in
// the databases' folder on the embedded engine. Released when the lock
// object goes, and by the end of the process that held it (a client that
// was killed leaves no lock behind).
//
// Each of those services takes the lock itself, for its whole run, so that
// every caller (a window, a close, a batch job) holds it; a service that
// runs inside another (the close's backup) takes the lock its caller holds.
// The windows ask their questions before they call, never while it is held.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/db/server.h"

namespace morvantis::admin {

inline constexpr const char* kServerOperationLockName = "morvantislock";

class ServerOperationLock {
public:
    virtual ~ServerOperationLock() = default;
};

// The message a client gets while another holds the lock.
extern const char* const kServerOperationBusyMessage;

// What a service throws, having changed nothing, while another client holds
// the lock; its text is kServerOperationBusyMessage.
class ServerOperationBusy : public std::runtime_error {
public:
    ServerOperationBusy();
};

// The lock, or nullptr when another client holds it. `name` names the lock
// (tests give one of their own). Throws db::DbError when the server cannot
// be reached.
std::unique_ptr<ServerOperationLock> try_lock_server_operations(db::Server& server,
                                                                std::string_view name = kServerOperationLockName);

// The lock, or throws ServerOperationBusy.
std::unique_ptr<ServerOperationLock> lock_server_operations(db::Server& server,
                                                            std::string_view name = kServerOperationLockName);

}  // namespace morvantis::admin
