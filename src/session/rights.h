#pragma once
// The rights check that every menu entry, navigation spot and print or
// function button runs before it acts. What is granted and the usage-log
// row a granted check writes are the engine's (session/users/account_users.h);
// this is the check as a window runs it, with its message.
#include <string>

#include "session/users/account_users.h"

namespace morvantis::session {

struct LoginContext;

inline constexpr const char* kNoRightMessage = "对不起，你没有进入本功能的权限！";

// The check: on refusal shows "对不起，你没有进入本功能的权限！" and
// returns false without a log row; on a grant appends the log row dated
// today (the clock, not the working date) and returns true.
bool check_right(LoginContext& context, const std::string& right);

}  // namespace morvantis::session
