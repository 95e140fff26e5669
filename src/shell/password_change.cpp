#include "shell/password_change.h"

#include <QString>

#include "common/text.h"
#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"

namespace morvantis::shell {

PasswordChange change_password(session::LoginContext& context, const std::string& new_password,
                               const std::string& confirmation) {
    if (trim(new_password) != trim(confirmation)) {
        ui::messages().plain(kPasswordMismatchMessage);
        return PasswordChange::Mismatch;
    }
    if (QString::fromStdString(new_password).size() > kMaxPasswordLength) {
        ui::messages().plain("更改口令失败，口令不能超过20个字符！");
        return PasswordChange::TooLong;
    }
    std::int64_t changed = 0;
    if (context.account_connection)
        changed = context.account_connection->execute("update qxszmx set password = ? where bm = ?",
                                                      {new_password, context.current_user});
    if (changed == 0) {
        ui::messages().plain("更改口令失败，当前用户在本帐套中已没有权限记录！");
        return PasswordChange::NoRows;
    }
    ui::messages().plain(kPasswordChangedMessage);
    return PasswordChange::Changed;
}

}  // namespace morvantis::shell
