#include "session/rights.h"

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"

namespace morvantis::session {

std::vector<std::string> list_users(db::Connection& account) {
    std::vector<std::string> users;
    auto result = account.query("select distinct bm from qxszmx order by bm");
    for (auto& row : result.rows)
        if (!row.at(0).is_null()) users.push_back(row.at(0).text());
    return users;
}

bool holds_right(db::Connection& account, const std::string& user, const std::string& right) {
    const db::Value count = account.scalar(
        "select count(*) from qxszmx where bm = ? and "
        "(x0 = ? or x1 = ? or x2 = ? or x3 = ? or x4 = ? or x5 = ?)",
        {user, right, right, right, right, right, right});
    return count.integer().value_or(0) > 0;
}

void append_usage_log(db::Connection& account, const CivilDate& day, const std::string& right,
                      const std::string& user) {
    account.execute("insert into record (rectime, nr, recworkname) values (?, ?, ?)",
                    {format_date(day), right, trim(user)});
}

bool check_right(LoginContext& context, const std::string& right) {
    // Without an account set there is nobody to grant anything to.
    if (!context.account_connection || !holds_right(*context.account_connection, context.current_user, right)) {
        ui::messages().info(kNoRightMessage);
        return false;
    }
    append_usage_log(*context.account_connection, today(), right, context.current_user);
    return true;
}

}  // namespace morvantis::session
