/*
 * Turns the stored start flag into a refusal message; nothing is kept between calls, so each check
 * reads the flag anew.
 */
#include "periodclose/system_start_guard.h"

#include "basedata/system_start.h"

namespace morvantis::periodclose {

std::optional<std::string> system_not_started_refusal(db::Connection& account) {
    if (basedata::read_started_flag(account).started) return std::nullopt;
    return std::string(kSystemNotStartedCloseMessage);
}

}  // namespace morvantis::periodclose
