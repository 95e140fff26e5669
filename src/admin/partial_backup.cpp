/*
 * Saves chosen table groups of an account set to a backup file and proves the file by reading it
 * back. The name is checked first, then the groups go into a temporary database, which is written
 * out and compared with the file table by table. The overload without a lock takes one and calls
 * the other, so both do the same work under a lock.
 */
#include "admin/partial_backup.h"

#include <filesystem>
#include <map>
#include <stdexcept>

#include "common/text.h"

namespace morvantis::admin {
namespace {

namespace fs = std::filesystem;

// The same file however the path spells it.
std::string backup_path_key(const std::string& file) {
    std::error_code ec;
    // Resolves the part of the path that exists and normalises the rest, so a file not made yet
    // still gets a key.
    auto path = fs::weakly_canonical(fs::path(file), ec);
    return ec ? fs::path(file).lexically_normal().string() : path.string();
}

bool backup_named_in_history(db::Connection& account, const std::string& file) {
    if (!account.has_table("history")) return false;
    const std::string key = backup_path_key(file);
    for (auto& row : account.query("select FileName from history").rows) {
        std::string named = trim(row[0].text());
        if (!named.empty() && backup_path_key(named) == key) return true;
    }
    return false;
}

}  // namespace

BackupFileCheck check_backup_file(db::Connection& account, const std::string& file) {
    BackupFileCheck check;
    const std::string path = trim(file);
    std::error_code ec;
    // The backslash is tested by itself because only Windows paths treat it as a separator.
    if (path.empty() || path.back() == '/' || path.back() == '\\' || fs::path(path).filename().empty() ||
        fs::is_directory(path, ec)) {
        check.refusal = kBackupNoFileMessage;
        return check;
    }
    if (backup_named_in_history(account, path)) {
        check.refusal = kBackupFileInHistoryMessage;
        return check;
    }
    check.overwrites_existing = fs::exists(path, ec);
    return check;
}

long long write_partial_backup(db::Server& server, db::Connection& account, const PartialBackupRequest& request,
                               const db::ProgressFn& progress) {
    // Held in a local until the return, so it covers the whole call below.
    auto lock = lock_server_operations(server, request.lock_name);
    return write_partial_backup(*lock, server, account, request, progress);
}

long long write_partial_backup(const ServerOperationLock&, db::Server& server, db::Connection& account,
                               const PartialBackupRequest& request, const db::ProgressFn& progress) {
    const std::string file = trim(request.file);
    if (auto refusal = check_backup_file(account, file).refusal) throw std::runtime_error(*refusal);
    // Three groups give 5 steps; the total passed by the fill is replaced by this one, and 5 of 5
    // is reported only after the check.
    const int steps = static_cast<int>(request.groups.size()) + 2;
    auto temporary = recreate_temporary_database(server, request.temporary_database);
    fill_temporary_database(account, *temporary, request.groups, {request.account_set, file},
                            [&](int done, int) {
                                if (progress) progress(done, steps);
                            });
    db::write_backup(*temporary, file);

    // The file is a backup only when it reads back with every row.
    std::map<std::string, long long> written;
    long long rows = 0;
    for (auto& [table, count] : db::count_backup_rows(file)) {
        written[ascii_lower(table)] = count;
        rows += count;
    }
    // Walks the temporary database, not the file, so a table the file lacks fails even when it has
    // no rows.
    for (auto& table : temporary->tables()) {
        long long expected =
            temporary->scalar("select count(*) from " + temporary->quote_identifier(table)).integer().value_or(0);
        auto found = written.find(ascii_lower(table));
        if (found == written.end() || found->second != expected)
            throw std::runtime_error("备份失败: 备份文件中的表" + table + "不完整");
    }
    if (progress) progress(steps, steps);
    return rows;
}

}  // namespace morvantis::admin
