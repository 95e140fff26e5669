#pragma once
// Data clearing: the table groups marked in `backuptable` re-created empty
// from their own `gridoption` rows (tables and line procedures), the
// `gridoption` rows and every other table left as they are.
//
// Lock: the clearing takes the server-wide operation lock for its whole run
// (server_operation_lock.h), and is refused with ServerOperationBusy,
// having changed nothing, while another client holds it. The caller asks
// first; nothing is asked here. Transaction: one on the account set for all
// groups; a failure leaves every table as it was.
#include <string>
#include <string_view>
#include <vector>

#include "admin/server_operation_lock.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"

namespace morvantis::admin {

inline constexpr const char* kDataClearingQuestion = "确定要删除吗？";
inline constexpr const char* kDataClearingDoneMessage = "数据清除完成!";

// The function names of the marked rows of `backuptable`, in `id` order,
// for the question that lists what the clearing empties.
std::vector<std::string> marked_backup_functions(db::Connection& account);

// Re-creates each group empty, in one transaction. Progress: one step per group.
void clear_table_groups(db::Server& server, db::Connection& account, const std::vector<std::string>& groups,
                        const db::ProgressFn& progress = {}, std::string_view lock_name = kServerOperationLockName);

}  // namespace morvantis::admin
