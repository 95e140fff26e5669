/*
 * Loads a backup file into the temporary database and copies its marked groups into an account
 * set. The upload must come first, since the restore reads only what the temporary database holds;
 * the source lookup between them tells whose backup that is. Upload and restore each take the
 * server lock for their own run, so it is free between the two.
 */
#include "admin/restore_backup.h"

#include "common/text.h"
#include "metadata/table_rebuild.h"
#include "platform/db/errors.h"

namespace morvantis::admin {

UploadOutcome upload_backup(db::Server& server, const std::string& file, std::string_view temporary_name,
                            const db::ProgressFn& progress, std::string_view lock_name) {
    UploadOutcome outcome;
    const std::string path = trim(file);
    if (path.empty()) {
        outcome.refusal = kRestoreNoFileMessage;
        return outcome;
    }
    auto lock = lock_server_operations(server, lock_name);
    // The file is checked whole before the temporary database is touched,
    // and the backup it held stays until the new one is loaded whole.
    const bool loaded = db::restore_database(server, temporary_name, path, true, progress,
                                             [](const db::BackupContents& contents) {
                                                 // One missing table is enough to turn the file down,
                                                 // which ends in the refusal below.
                                                 for (auto* needed : {"backuptable", "gridoption", "backupsource"})
                                                     if (!contents.holds(needed)) return false;
                                                 return true;
                                             });
    if (!loaded) {
        outcome.refusal = kRestoreNotBackupMessage;
        return outcome;
    }
    auto temporary = server.connect(temporary_name);
    if (auto source = read_backup_source(*temporary)) outcome.source = *source;
    return outcome;
}

RestoreSource find_restore_source(db::Server& server, std::string_view temporary_name) {
    RestoreSource found;
    std::optional<BackupSource> source;
    if (server.exists(temporary_name)) {
        auto temporary = server.connect(temporary_name);
        // Both tables are tested before the source is read; without either, the result is the same
        // refusal as for no database.
        if (temporary->has_table("backuptable") && temporary->has_table("gridoption"))
            source = read_backup_source(*temporary);
    }
    if (!source) found.refusal = kRestoreNotUploadedMessage;
    else found.source = *source;
    return found;
}

std::vector<std::string> restore_backup_groups(db::Server& server, db::Connection& account,
                                               const RestoreOptions& options, std::string_view temporary_name,
                                               const RestoreProgressFn& progress, std::string_view lock_name) {
    auto lock = lock_server_operations(server, lock_name);
    auto temporary = server.connect(temporary_name);
    // Read under the lock, so another client's upload cannot change the marks or rows during the
    // copy.
    auto groups = marked_backup_groups(*temporary);
    if (progress) progress(0, groups);
    db::Transaction transaction(account);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // The rebuild comes before the copy of the same group, so the rows go into the new
        // structure.
        if (options.rebuild_structure) metadata::rebuild_table_group(*temporary, account, groups[i], "1000000");
        metadata::copy_table_group(*temporary, account, groups[i], options.overwrite ? "01" : "02");
        // With 3 groups the calls carry 0, 1, 2, 3; the last one still comes before the commit, so
        // it does not mean the restore is kept.
        if (progress) progress(static_cast<int>(i) + 1, groups);
    }
    transaction.commit();
    return groups;
}

}  // namespace morvantis::admin
