/*
 * Turns the exception thrown by db::require_writable into a true or false answer; any other
 * exception passes on to the caller.
 */
#include "platform/ui/read_only_refusal.h"

#include "platform/db/connection.h"
#include "platform/ui/messages.h"

namespace morvantis::ui {

bool tell_if_read_only(const db::Connection& connection) {
    try {
        db::require_writable(connection);
        return false;
    } catch (const db::ReadOnlyRefused& refused) {
        messages().info(refused.what());
        return true;
    }
}

}  // namespace morvantis::ui
