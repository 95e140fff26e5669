#pragma once
// The operator's password change as its window runs it: the rule and the
// update are the engine's (session/users/account_users.h: the new password
// and its confirmation, each trimmed, must be equal; the new password, as
// typed, then replaces the password in every rights row of the operator);
// this tells the outcome. The password typed at login stays in the context,
// so the window shows it again when it reopens.
#include <string>

#include "session/users/account_users.h"

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::shell {

inline constexpr const char* kPasswordChangedMessage = "更改口令成功！";
inline constexpr const char* kPasswordMismatchMessage = "更改口令失败，请确认两次输入的密码一致！";

using session::PasswordChange;

// Changes the password and reports the outcome in a message; "更改口令成功！"
// only when rows of the operator were updated.
PasswordChange change_password(session::LoginContext& context, const std::string& new_password,
                               const std::string& confirmation);

}  // namespace morvantis::shell
