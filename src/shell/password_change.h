#pragma once
// The operator's password change: the new password and its confirmation,
// each trimmed, must be equal; the new password (as typed) then replaces the
// password in every rights row of the operator. The password typed at login
// stays in the context, so the window shows it again when it reopens.
#include <string>

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::shell {


inline constexpr const char* kPasswordChangedMessage = "更改口令成功！";
inline constexpr const char* kPasswordMismatchMessage = "更改口令失败，请确认两次输入的密码一致！";

// The longest password the rights tables hold.
inline constexpr int kMaxPasswordLength = 20;

enum class PasswordChange { Changed, Mismatch, TooLong, NoRows };

// Changes the password and reports the outcome in a message; "更改口令成功！"
// only when rows of the operator were updated.
PasswordChange change_password(session::LoginContext& context, const std::string& new_password,
                               const std::string& confirmation);

}  // namespace morvantis::shell
