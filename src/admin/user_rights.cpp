/*
 * Loads, changes and stores the rights rows of one user, and lists catalogue and granted names
 * level by level. Grant and revoke work on a copy in memory: both drop the rows under one item,
 * grant then adds the catalogue's rows for that item, and write_user_rows stores the result in
 * place of the old rows. Each returns its copy, and the caller has to pass that copy to the next
 * change, because changes start from the rows handed in and not from the table.
 */
#include "admin/user_rights.h"

#include <algorithm>
#include <set>

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::admin {
namespace {

const char* const kRightsColumns[kRightsLevels] = {"x0", "x1", "x2", "x3", "x4", "x5"};

// Guards the index into kRightsColumns and into a path: levels 0 to 5 pass, -1 and 6 throw.
void check_rights_level(int level) {
    if (level < 0 || level >= kRightsLevels) throw std::out_of_range("rights level " + std::to_string(level));
}

// Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). Twenty Chinese
// characters of three bytes each count as 20, not 60, and so still fit kRightsNameLength.
std::size_t rights_text_length(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A null level matches no item, so rows that end above `level` survive both a grant and a revoke.
bool rights_under(const RightsPath& row, int level, const std::string& item) {
    return row[level] && *row[level] == item;
}

// Needs x0 to x5 as the first six columns, in that order; later ones, such as the password in
// load_user_rights, are ignored.
std::vector<RightsPath> rights_paths(const db::ResultSet& result) {
    std::vector<RightsPath> rows;
    for (auto& row : result.rows) {
        RightsPath path;
        for (int k = 0; k < kRightsLevels; ++k)
            if (!row.at(k).is_null()) path[k] = row.at(k).text();
        rows.push_back(std::move(path));
    }
    return rows;
}

// Replaces every row of `user` by the copy's rows, each under the copy's
// name and password.
void write_user_rows(db::Connection& account, const std::string& user, const UserRights& copy) {
    db::Transaction transaction(account);
    account.execute("delete from qxszmx where bm = ?", {user});
    std::vector<db::Row> rows;
    for (auto& path : copy.rows) {
        db::Row row;
        // A missing level is stored as a database null, which rights_paths reads back as an empty
        // optional.
        for (auto& level : path) row.push_back(level ? db::Value(*level) : db::Value());
        row.push_back(copy.user);
        row.push_back(copy.password);
        rows.push_back(std::move(row));
    }
    if (!rows.empty())
        account.insert_rows("qxszmx", {"x0", "x1", "x2", "x3", "x4", "x5", "bm", "password"}, std::move(rows));
    transaction.commit();
}

}  // namespace

UserRights load_user_rights(db::Connection& account, const std::string& user) {
    UserRights rights;
    rights.user = user;
    auto result = account.query(
        "select x0, x1, x2, x3, x4, x5, password from qxszmx where bm = ?", {user});
    rights.rows = rights_paths(result);
    // In the program's own order, the same on both engines.
    std::sort(rights.rows.begin(), rights.rows.end());
    // Takes the first password that is not null. write_user_rows stamps the same one on every row,
    // so one is enough.
    for (auto& row : result.rows)
        if (!row.at(6).is_null()) {
            rights.password = row.at(6).text();
            break;
        }
    return rights;
}

std::vector<std::string> catalogue_names(db::Connection& account, int level, const std::string& parent) {
    check_rights_level(level);
    std::string column = kRightsColumns[level];
    // Level 2 gives "select distinct x2 from qxsz where x2 is not null and x1 = ?". Level 0 has no
    // level above it, so `parent` is ignored there.
    std::string sql = "select distinct " + column + " from qxsz where " + column + " is not null";
    db::Params params;
    if (level > 0) {
        sql += std::string(" and ") + kRightsColumns[level - 1] + " = ?";
        params.push_back(parent);
    }
    std::vector<std::string> names;
    for (auto& row : account.query(sql, params).rows) names.push_back(row.at(0).text());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> granted_names(const UserRights& rights, int level, const std::string& parent) {
    check_rights_level(level);
    std::set<std::string> names;
    // Only the level directly above is compared, so equal parent names on different branches are
    // merged into one list.
    for (auto& row : rights.rows)
        if (row[level] && (level == 0 || rights_under(row, level - 1, parent))) names.insert(*row[level]);
    return {names.begin(), names.end()};
}

UserRights grant_rights(db::Connection& account, const UserRights& shown, int level, const std::string& item,
                        const std::string& user, const std::string& password) {
    db::require_writable(account);
    check_rights_level(level);
    // The trimmed name is what gets measured and stored, while the password keeps its spaces.
    const std::string name = trim(user);
    if (name.empty()) throw RightsRefusal(kEmptyUserNameMessage);
    if (rights_text_length(name) > kRightsNameLength || rights_text_length(password) > kRightsNameLength)
        throw RightsRefusal(kUserNameTooLongMessage);

    UserRights copy;
    copy.user = name;
    copy.password = password;
    // The item's old rows are left out first; otherwise the catalogue rows added below would stand
    // beside them as duplicates.
    for (auto& row : shown.rows)
        if (!rights_under(row, level, item)) copy.rows.push_back(row);
    std::string column = kRightsColumns[level];
    auto catalogue = account.query("select x0, x1, x2, x3, x4, x5 from qxsz where " + column + " = ?", {item});
    for (auto& path : rights_paths(catalogue)) copy.rows.push_back(std::move(path));
    std::sort(copy.rows.begin(), copy.rows.end());
    write_user_rows(account, name, copy);
    return copy;
}

UserRights revoke_rights(db::Connection& account, const UserRights& shown, int level, const std::string& item) {
    check_rights_level(level);
    UserRights copy = shown;
    std::erase_if(copy.rows, [&](const RightsPath& row) { return rights_under(row, level, item); });
    write_user_rows(account, shown.user, copy);
    return copy;
}

}  // namespace morvantis::admin
