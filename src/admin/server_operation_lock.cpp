#include "admin/server_operation_lock.h"

#include <QLockFile>
#include <QString>
#include <cstdint>
#include <filesystem>

#include "platform/db/connection_string.h"
#include "platform/db/errors.h"

namespace morvantis::admin {

const char* const kServerOperationBusyMessage = "另一台电脑正在备份、恢复、清除或结转数据，请稍后再试。";

ServerOperationBusy::ServerOperationBusy() : std::runtime_error(kServerOperationBusyMessage) {}

namespace {

// The embedded engine's databases are files of one folder: a lock file
// there, which a later client takes over when the process that made it has
// ended.
class ServerLockFile final : public ServerOperationLock {
public:
    explicit ServerLockFile(const std::string& path) : file_(QString::fromStdString(path)) {
        file_.setStaleLockTime(0);
    }
    bool acquire() { return file_.tryLock(0); }

private:
    QLockFile file_;
};

// The server engine: a session-level advisory lock, held by a connection
// kept for the lock alone and released with it.
class ServerAdvisoryLock final : public ServerOperationLock {
public:
    explicit ServerAdvisoryLock(std::unique_ptr<db::Connection> connection) : connection_(std::move(connection)) {}
    bool acquire() {
        auto granted = connection_->scalar("select case when pg_try_advisory_lock(?) then 1 else 0 end",
                                           {std::int64_t{kServerLockKey}});
        return granted.integer().value_or(0) == 1;
    }

private:
    // Any fixed number: the lock's database is the lock's own.
    static constexpr std::int64_t kServerLockKey = 0x4d4f5256;
    std::unique_ptr<db::Connection> connection_;
};

std::unique_ptr<db::Connection> connect_lock_database(db::Server& server, std::string_view name) {
    if (!server.exists(name)) {
        try {
            server.create_empty(name);
        } catch (const db::DbError&) {
            // Another client made it in the meantime.
            if (!server.exists(name)) throw;
        }
    }
    return server.connect(name);
}

}  // namespace

std::unique_ptr<ServerOperationLock> try_lock_server_operations(db::Server& server, std::string_view name) {
    if (server.engine() == db::Engine::Embedded) {
        auto path = std::filesystem::path(db::resolve_data_source(server.data_source())) / (std::string(name) + ".lock");
        auto lock = std::make_unique<ServerLockFile>(path.string());
        if (!lock->acquire()) return nullptr;
        return lock;
    }
    auto lock = std::make_unique<ServerAdvisoryLock>(connect_lock_database(server, name));
    if (!lock->acquire()) return nullptr;
    return lock;
}

std::unique_ptr<ServerOperationLock> lock_server_operations(db::Server& server, std::string_view name) {
    auto lock = try_lock_server_operations(server, name);
    if (!lock) throw ServerOperationBusy();
    return lock;
}

}  // namespace morvantis::admin
