#pragma once
// Input through the X server, as a person's keyboard and mouse send it: the
// keys and clicks go to the display (its XTest extension, as xdotool sends
// them), and the display hands them to the window it gives them to, moving
// the activation and the focus as it goes. Events sent straight to a widget
// skip all of that.
//
// A test that drives the windows this way runs on a display (the xcb
// platform, under Xvfb in the test run; `on_display()`), and elsewhere is
// skipped. Its script runs on a thread of its own, while the test's thread
// serves the windows, modal ones and their own event loops included:
//
//   drive([&](Driver& d) {
//       d.key("Return");                                   // 新增
//       ASSERT_TRUE(d.wait_for([] { return QApplication::activeModalWidget(); }));
//       d.key("n");                                        // 否
//       d.key("ctrl+Tab");
//       d.gui([&] { EXPECT_EQ(area->activeSubWindow(), sub); });
//   });
//
// Every key and click waits until the program has taken it and what it
// caused has run. What reads or changes a widget runs on the windows'
// thread, through gui() or wait_for().
#include <QPoint>
#include <QString>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace morvantis::testing {

// Whether the windows are on a real display (the xcb platform).
bool on_display();

// Skips the test where the windows are not on a display.
#define SKIP_UNLESS_ON_DISPLAY()                                                               \
    if (!::morvantis::testing::on_display())                                                   \
    GTEST_SKIP() << "input through the X server needs a display (the test run gives one under Xvfb)"

class RepeatWatch;

class Driver {
public:
    // A key by its X name with its modifiers, as xdotool names them:
    // "Return", "Escape", "Tab", "ctrl+Tab", "ctrl+shift+Tab", "shift+Tab",
    // "alt+w", "F4", "Down", "a", "1".
    void key(std::string_view combination);
    // The same, held down: the modifiers and the key pressed, and left
    // down until key_up lets them go. Meanwhile the keyboard repeats the
    // key as it does for a key held down, a repeat a fraction of a second;
    // key_repeat waits until the program has taken one more of them.
    void key_down(std::string_view combination);
    void key_repeat();
    void key_up(std::string_view combination);
    // Keys typed one after another without waiting for the program, as a
    // clerk types ahead of a window that is busy or closing: all of them
    // reach the display before the program takes the first.
    void keys_ahead(std::initializer_list<std::string_view> combinations);
    // Letters, digits and the like, a key each.
    void type(std::string_view text);
    // A click of the left button in `widget` (its centre, or `at` in its
    // coordinates); `widget` is read on the windows' thread.
    void click(const std::function<QWidget*()>& widget, std::optional<QPoint> at = std::nullopt);
    // A double-click of the left button, as click places it.
    void double_click(const std::function<QWidget*()>& widget, std::optional<QPoint> at = std::nullopt);
    // The pointer moved onto `widget` (its centre, or `at`), nothing pressed.
    void move_to(const std::function<QWidget*()>& widget, std::optional<QPoint> at = std::nullopt);
    // Runs `work` on the windows' thread and waits for it.
    void gui(const std::function<void()>& work);
    // Polls `condition` on the windows' thread until it holds; false after
    // `limit`.
    bool wait_for(const std::function<bool()>& condition,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    // Waits until the program has taken what was sent and run what it caused.
    void settle();

private:
    friend void drive(const std::function<void(Driver&)>&, std::chrono::milliseconds);
    explicit Driver(void* display) : display_(display) {}
    void press(unsigned keycode, bool down);
    // The key codes of a combination: its modifiers, then the key. Empty
    // (and a failure) for a name the keyboard does not have.
    std::vector<unsigned> key_codes(std::string_view combination);
    // Presses (down) or lets go of the combination's keys, not waited for:
    // the modifiers first and the key last, let go the other way round.
    void send_keys(std::string_view combination, bool down);
    // Moves the pointer onto the widget; false when it is not shown.
    bool point_at(const std::function<QWidget*()>& widget, std::optional<QPoint> at);
    void* display_;
    // While a key is held down: what counts its repeats, and the keyboard's
    // repeat rate to put back.
    RepeatWatch* repeats_ = nullptr;
    unsigned repeat_delay_ = 0, repeat_interval_ = 0;
};

// Runs `script` on a thread of its own with a connection of its own to the
// display, and serves the windows meanwhile; returns when the script ended.
// A script still running after `limit` is a failure: the modal windows still
// open are closed, so that the test ends.
void drive(const std::function<void(Driver&)>& script,
           std::chrono::milliseconds limit = std::chrono::milliseconds(60000));

// The widget with the keyboard focus, by its class and text, for a failure's
// message.
std::string describe_focus();

}  // namespace morvantis::testing
