/*
 * Stops every exception of an action here and reports it as a message and a false result.
 */
#include "platform/ui/window_action.h"

#include <exception>
#include <string>

#include "platform/ui/messages.h"

namespace morvantis::ui {

bool run_window_action(const std::function<void()>& action) noexcept {
    std::string failure;
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "操作失败";
    }
    // Showing the message can itself throw, and an exception leaving a noexcept function would end
    // the program.
    try {
        messages().info(failure.empty() ? std::string("操作失败") : failure);
    } catch (...) {
    }
    return false;
}

}  // namespace morvantis::ui
