/*
 * Names the marked backup functions and re-creates table groups empty. Clearing takes the server
 * lock first, then rebuilds group after group in one transaction that is committed after the last.
 */
#include "admin/data_clearing.h"

#include "admin/backup_selection.h"
#include "common/text.h"
#include "metadata/table_rebuild.h"

namespace morvantis::admin {

std::vector<std::string> marked_backup_functions(db::Connection& account) {
    std::vector<std::string> names;
    // A marked row without a function name appears under its group, so the list still mentions it.
    for (const BackupGroupRow& row : backup_group_rows(account, BackupRowFilter::marked()))
        names.push_back(row.function_name.empty() ? row.group : row.function_name);
    return names;
}

void clear_table_groups(db::Server& server, db::Connection& account, const std::vector<std::string>& groups,
                        const db::ProgressFn& progress, std::string_view lock_name) {
    auto lock = lock_server_operations(server, lock_name);
    const int total = static_cast<int>(groups.size());
    if (progress) progress(0, total);
    // Declared after the lock, so it is destroyed first: the transaction has ended before the lock
    // is let go.
    db::Transaction transaction(account);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        metadata::rebuild_table_group(account, account, groups[i], "0000000");
        if (progress) progress(static_cast<int>(i) + 1, total);
    }
    transaction.commit();
}

}  // namespace morvantis::admin
