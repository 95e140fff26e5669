#include "session/rights.h"

#include "platform/ui/messages.h"
#include "session/login_context.h"

namespace morvantis::session {

bool check_right(LoginContext& context, const std::string& right) {
    // Without an account set there is nobody to grant anything to.
    if (!context.account_connection || !use_right(*context.account_connection, context.current_user, right, today())) {
        ui::messages().info(kNoRightMessage);
        return false;
    }
    return true;
}

}  // namespace morvantis::session
