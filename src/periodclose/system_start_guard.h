#pragma once
// No business close before the system start: until the opening stock is
// started (basedata/system_start.h) the current stock is nothing, and the
// stock roll-over, which makes the current stock the opening, would wipe
// every opening typed. Both closes ask this before anything runs and again
// under their writers' lockout, where no other client can undo the start.
#include <optional>
#include <string>

namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

inline constexpr const char* kSystemNotStartedCloseMessage =
    "系统尚未启用，不能进行期末结转。请先在【期初库存】中按【系统启用】启用系统。";

// kSystemNotStartedCloseMessage while the system is not started (also when
// its flag is missing, as the start itself refuses then); nullopt once it
// is. Reads only; throws db::DbError.
std::optional<std::string> system_not_started_refusal(db::Connection& account);

}  // namespace morvantis::periodclose
