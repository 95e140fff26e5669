#include "admin/server_operation_lock.h"

namespace morvantis::admin {

const char* const kServerOperationBusyMessage = "另一台电脑正在备份、恢复、清除或结转数据，请稍后再试。";

// Placeholder until the lock lands: always granted.
std::unique_ptr<ServerOperationLock> try_lock_server_operations(db::Server&) {
    return std::make_unique<ServerOperationLock>();
}

}  // namespace morvantis::admin
