#pragma once
// The rights check that every menu entry, navigation spot and print or
// function button runs before it acts, and the usage log it writes.
//
// A right is granted when any qxszmx row of the operator carries the right
// name at any of the six catalogue levels x0..x5; the database compares the
// names without regard to letter case and trailing blanks. Every granted
// check appends one row to the usage log `record`.
#include <string>
#include <vector>

#include "common/date_text.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::session {

struct LoginContext;

inline constexpr const char* kNoRightMessage = "对不起，你没有进入本功能的权限！";

// The user names of an account set: the distinct non-null bm of qxszmx in
// sort order (a user is nothing but its granted rows). The login and the
// rights window's picker list them.
std::vector<std::string> list_users(db::Connection& account);

// Whether `user` holds `right` in the account set.
bool holds_right(db::Connection& account, const std::string& user, const std::string& right);

// Appends one usage-log row: the day, the right name and the user trimmed.
void append_usage_log(db::Connection& account, const CivilDate& day, const std::string& right,
                      const std::string& user);

// The check: on refusal shows "对不起，你没有进入本功能的权限！" and
// returns false without a log row; on a grant appends the log row dated
// today (the clock, not the working date) and returns true.
bool check_right(LoginContext& context, const std::string& right);

}  // namespace morvantis::session
