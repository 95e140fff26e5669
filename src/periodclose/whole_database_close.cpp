#include "periodclose/whole_database_close.h"

#include "admin/partial_backup.h"
#include "admin/server_operation_lock.h"
#include "common/text.h"
#include "platform/db/backup_file.h"
#include "platform/db/connection.h"
#include "platform/db/server.h"
#include "platform/excel/file_archive.h"

namespace morvantis::periodclose {

WholeDatabaseCloseOutcome close_whole_database_period(db::Server& server, db::Connection& account,
                                                      const ArchiveEntry& entry, std::string_view lock_name) {
    WholeDatabaseCloseOutcome outcome;
    auto lock = admin::try_lock_server_operations(server, lock_name);
    if (!lock) {
        outcome.refusal = admin::kServerOperationBusyMessage;
        return outcome;
    }
    const std::string file = trim(entry.file);
    admin::BackupFileCheck check = admin::check_backup_file(account, file);
    if (check.refusal) {
        outcome.refusal = check.refusal;
        return outcome;
    }
    db::write_backup(account, file);
    excel::pack_file_into_zip(file, file + kArchiveSuffix);
    roll_over_business_period(account, entry);
    return outcome;
}

}  // namespace morvantis::periodclose
