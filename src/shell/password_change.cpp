/*
 * Runs the engine's password rule, then its update, and shows one message for whichever outcome it
 * returns. A refused password returns before the update, so no row is touched.
 */
#include "shell/password_change.h"

#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"

namespace morvantis::shell {

PasswordChange change_password(session::LoginContext& context, const std::string& new_password,
                               const std::string& confirmation) {
    if (auto refusal = session::new_password_refusal(new_password, confirmation)) {
        ui::messages().plain(*refusal == PasswordChange::Mismatch ? kPasswordMismatchMessage
                                                                  : "更改口令失败，口令不能超过20个字符！");
        return *refusal;
    }
    // Stays 0 when there is no account connection, which then ends as NoRows just like an update
    // that matched no row.
    std::int64_t changed = 0;
    if (context.account_connection)
        changed = session::replace_user_password(*context.account_connection, context.current_user, new_password);
    if (changed == 0) {
        ui::messages().plain("更改口令失败，当前用户在本帐套中已没有权限记录！");
        return PasswordChange::NoRows;
    }
    ui::messages().plain(kPasswordChangedMessage);
    return PasswordChange::Changed;
}

}  // namespace morvantis::shell
