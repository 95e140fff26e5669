/*
 * Reads and changes the granted rows of an account set over the connection the caller hands in,
 * keeping no state between calls. A right is looked up first and logged only after a grant, while
 * a login is decided by how many rows its copy produces. Storing a new password checks nothing
 * itself, so new_password_refusal has to be asked before replace_user_password.
 */
#include "session/users/account_users.h"

#include <QString>

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::session {

std::vector<std::string> list_users(db::Connection& account) {
    std::vector<std::string> users;
    auto result = account.query("select distinct bm from qxszmx order by bm");
    for (auto& row : result.rows)
        if (!row.at(0).is_null()) users.push_back(row.at(0).text());
    return users;
}

bool holds_right(db::Connection& account, const std::string& user, const std::string& right) {
    // One bound value per question mark, in order: the user once, then the right once for each of
    // x0 to x5.
    const db::Value count = account.scalar(
        "select count(*) from qxszmx where bm = ? and "
        "(x0 = ? or x1 = ? or x2 = ? or x3 = ? or x4 = ? or x5 = ?)",
        {user, right, right, right, right, right, right});
    // A count that does not read as an integer becomes 0, which refuses the right.
    return count.integer().value_or(0) > 0;
}

void append_usage_log(db::Connection& account, const CivilDate& day, const std::string& right,
                      const std::string& user) {
    // The log goes on in an archive too.
    db::WorkTableWrites log(account);
    account.execute("insert into record (rectime, nr, recworkname) values (?, ?, ?)",
                    {format_date(day), right, trim(user)});
}

bool use_right(db::Connection& account, const std::string& user, const std::string& right, const CivilDate& day) {
    if (!holds_right(account, user, right)) return false;
    append_usage_log(account, day, right, user);
    return true;
}

bool copy_login_rights(db::Connection& account, const std::string& user, const std::string& password) {
    db::Transaction transaction(account);
    account.execute("delete from qxsztemp");
    const bool granted =
        account.execute("insert into qxsztemp (x0, x1, x2, x3, x4, x5, bm, password) "
                        "select x0, x1, x2, x3, x4, x5, bm, password from qxszmx where bm = ? and password = ?",
                        {user, password}) > 0;
    // Commits after a refusal too, so the emptying holds and rows copied by an earlier login do
    // not outlive a failed one.
    transaction.commit();
    return granted;
}

std::optional<PasswordChange> new_password_refusal(const std::string& new_password, const std::string& confirmation) {
    // Blanks around the text do not cause a mismatch, but they do count towards the length: 18
    // letters and 3 blanks make 21, over the limit of 20.
    if (trim(new_password) != trim(confirmation)) return PasswordChange::Mismatch;
    // Counted as the password box counts its text.
    if (QString::fromStdString(new_password).size() > kMaxPasswordLength) return PasswordChange::TooLong;
    return std::nullopt;
}

std::int64_t replace_user_password(db::Connection& account, const std::string& user,
                                   const std::string& new_password) {
    // Changes all rows of the user together, since copy_login_rights copies only rows whose
    // password matches.
    return account.execute("update qxszmx set password = ? where bm = ?", {new_password, user});
}

}  // namespace morvantis::session
