/*
 * Restores a backup file into a database of its own and fills in from the live account set what
 * the backup does not hold. `restore_new_archive` reserves a name, `restore_archive` loads the
 * file under it, and `complete_archive` then walks the account set's tables and creates or
 * replaces those needed. Only after that is the connection made read-only, because the completion
 * itself writes. Listing and dropping archive databases share one name test.
 */
#include "periodclose/archive_history.h"

#include <filesystem>
#include <set>
#include <stdexcept>

#include "admin/temporary_database.h"
#include "common/text.h"
#include "metadata/table_rebuild.h"
#include "periodclose/period_rollover.h"
#include "platform/db/backup_file.h"
#include "platform/db/work_databases.h"

namespace morvantis::periodclose {
namespace {

// The tables that always come from the account set: the rights, the usage
// log and the history.
const std::set<std::string>& live_access_tables() {
    // These must stay in lower case, because they are looked up with lowered table names.
    static const std::set<std::string> tables{"qxszmx", "record", "history"};
    return tables;
}

std::set<std::string> lower_names(const std::vector<std::string>& names) {
    std::set<std::string> lowered;
    for (const std::string& name : names) lowered.insert(ascii_lower(trim(name)));
    return lowered;
}

// The tables of the groups a close empties, by lower-case name.
std::set<std::string> emptied_tables(db::Connection& account) {
    std::set<std::string> tables;
    for (const std::string& group : cleared_table_groups(account))
        for (const std::string& table : admin::group_tables(account, group)) tables.insert(ascii_lower(table));
    return tables;
}

// A table the archive already has is kept as restored, unless it is one of the live access tables,
// which is dropped and made again. A missing table is created from the account set's definition,
// with its rows unless a close empties its group.
void complete_archive(db::Connection& account, db::Connection& archive) {
    const std::set<std::string> emptied = emptied_tables(account);
    std::set<std::string> present = lower_names(archive.tables());
    for (const std::string& table : account.tables()) {
        const std::string key = ascii_lower(table);
        const bool access = live_access_tables().count(key) > 0;
        if (present.count(key) && !access) continue;
        auto def = account.table_def(table);
        if (!def) continue;
        // One transaction per table covers the drop, the creation and the copied rows, so a failed
        // copy does not commit a half-filled table.
        db::Transaction transaction(archive);
        if (auto old = present.count(key) ? archive.table_def(table) : std::nullopt) archive.drop_table(old->name);
        archive.create_table(*def);
        if (access || !emptied.count(key)) metadata::copy_table_rows(account, archive, def->name, def->name, {}, "02");
        transaction.commit();
    }
}

bool is_regular_file(const std::string& path) {
    // The error code overload makes a path that cannot be examined count as no file instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

bool is_archive_database(std::string_view name, const std::string& account_database) {
    return db::is_archive_database_name(name, account_database);
}

std::vector<std::string> archive_databases(db::Server& server, const std::string& account_database) {
    std::vector<std::string> names;
    for (const db::DatabaseInfo& database : server.databases())
        if (is_archive_database(database.name, account_database)) names.push_back(database.name);
    return names;
}

std::vector<std::string> drop_unused_archives(db::Server& server, const std::string& account_database) {
    return db::drop_abandoned_databases(
        server, [&](std::string_view name) { return is_archive_database(name, account_database); });
}

std::unique_ptr<db::Connection> restore_archive(db::Server& server, db::Connection& account,
                                                const std::string& name, const std::string& file) {
    const std::string path = trim(file);
    if (!is_regular_file(path)) throw std::runtime_error(kArchiveNoFileMessage);
    db::restore_work_database(server, name, path);
    try {
        // `archive` lives inside the try block, so an exception closes its connection before the
        // handler drops the database.
        auto archive = server.connect(name);
        complete_archive(account, *archive);
        // The record of a closed period: what a clerk would change in it
        // would go with this copy.
        archive->keep_read_only();
        return archive;
    } catch (...) {
        // A failing drop is swallowed so that the caller gets the error that stopped the opening,
        // not the one from the cleanup.
        try {
            server.drop(name);
        } catch (...) {
        }
        throw;
    }
}

bool archive_file_present(const std::string& path) { return is_regular_file(path); }

std::unique_ptr<db::Connection> restore_new_archive(db::Server& server, db::Connection& account,
                                                    const std::string& account_database, const std::string& file) {
    // Held until the archive's connection is in it.
    const db::HeldName held =
        db::hold_unused_database_name(server, [&] { return db::archive_database_name(account_database); });
    return restore_archive(server, account, held.name, file);
}

}  // namespace morvantis::periodclose
