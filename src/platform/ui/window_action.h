#pragma once
// The one handler of every window action (a button click, a menu command, a
// grid or field event, a link, a timer that reads the database). A failure
// that the action does not handle itself — a database error, a workbook
// error, anything else thrown — is shown to the operator in a "软件信息"
// message instead of ending the program. Every write of an action runs in
// its own transaction, which has rolled back by the time the failure
// arrives here, so the data is as it was; the window stays open as it was.
//
// Windows connect their actions through window_action, which makes the slot:
//
//   connect(uc_save1, &ui::PictureButton::pressed, this, ui::window_action([this] { save(); }));
//   connect(uc_print1, &ui::PictureButton::pressed, this, ui::window_action(this, &ListWindow::print));
//
// An event handler that does such work (a key, a mouse release) runs it
// through run_window_action itself.
#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace morvantis::ui {

// Runs `action`; true when it finished, false when it failed and the failure
// was shown.
bool run_window_action(const std::function<void()>& action) noexcept;

// A slot that runs `action` through run_window_action with as many of the
// signal's arguments as the action takes (Qt passes fewer to a slot whose
// call with all of them does not compile).
template <typename F>
class WindowAction {
public:
    explicit WindowAction(F action) : action_(std::move(action)) {}
    template <typename... Args>
        requires std::invocable<const F&, Args&...>
    void operator()(Args&&... args) const {
        run_window_action([&] { std::invoke(action_, args...); });
    }

private:
    F action_;
};

template <typename F>
WindowAction<std::decay_t<F>> window_action(F&& action) {
    return WindowAction<std::decay_t<F>>(std::forward<F>(action));
}

namespace detail {
template <typename Object, typename Method>
struct MemberCall {
    Object* object;
    Method method;
    template <typename... Args>
        requires std::invocable<Method, Object*, Args...>
    void operator()(Args&&... args) const {
        std::invoke(method, object, std::forward<Args>(args)...);
    }
};
}  // namespace detail

// A member function of `object` as the action.
template <typename Object, typename Method>
    requires std::is_member_function_pointer_v<Method>
auto window_action(Object* object, Method method) {
    return window_action(detail::MemberCall<Object, Method>{object, method});
}

}  // namespace morvantis::ui
