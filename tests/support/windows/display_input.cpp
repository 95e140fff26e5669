/*
 * Sends keys and pointer actions to the X server from a script thread while the windows' thread
 * runs Qt's event loop, and keeps the two in step. drive opens the connection, installs the marker
 * filter, starts the script with a Driver and serves events until the script ends. Keys and clicks
 * go out as fake XTest events; settle then sends a numbered marker behind them and waits until the
 * filter has met it. Work on widgets crosses to the windows' thread through gui. A held key needs
 * key_down, key_repeat and key_up in that order, as they share the repeat counter and the saved
 * keyboard rate.
 */
#include "support/windows/display_input.h"

#include <gtest/gtest.h>

#include <QAbstractNativeEventFilter>
#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>
#include <vector>

namespace morvantis::testing {

// The repeats of a held key that reach the program, counted as the
// windows' thread takes them (a key the program's rules take counts too).
class RepeatWatch final : public QObject {
public:
    // Raised on the windows' thread and read from the script's thread in key_repeat, hence atomic.
    std::atomic<int> seen{0};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each key reaches the window before its controls: counted there.
        const QEvent::Type type = event->type();
        // isWindowType holds for a QWindow and not for a QWidget, so the same key passed on to
        // widgets is not counted again. Two event types count, so one repeat may add more than
        // one: only a rise means something, not its size.
        if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && watched->isWindowType() &&
            static_cast<QKeyEvent*>(event)->isAutoRepeat())
            ++seen;
        return false;
    }
};

}  // namespace morvantis::testing

// X's headers define names (None, Bool, KeyPress...) that Qt's own use:
// they come after Qt's.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <xcb/xcb.h>

namespace morvantis::testing {

namespace display_input {

// Driver keeps its connection as void*, so display_input.h needs none of X's headers.
Display* of(void* display) { return static_cast<Display*>(display); }

// The marker the driver sends after its input, and how often the windows'
// thread has seen it: once seen, every event the display sent before it has
// reached the program.
constexpr const char* kMarkerAtom = "MORVANTIS_TEST_INPUT_MARKER";
std::atomic<long> markers_seen{0};

class MarkerWatch final : public QAbstractNativeEventFilter {
public:
    explicit MarkerWatch(xcb_atom_t atom) : atom_(atom) {}
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit of response_type is set on events that came through XSendEvent, as the
        // markers do; without the mask they would not equal XCB_CLIENT_MESSAGE.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        auto* client = static_cast<xcb_client_message_event_t*>(message);
        if (client->type != atom_) return false;
        // Stores the marker's own number, which settle compares with the one it sent.
        markers_seen = client->data.data32[0];
        // True ends the event here, so Qt does not process the marker further.
        return true;
    }

private:
    xcb_atom_t atom_;
};

// A window of the program of its own, never shown, that the markers are
// sent to.
struct MarkerTarget {
    QWidget window;
    unsigned long id = 0;
};

void sleep_for(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }

// How fast the keyboard repeats a key held down by key_down, in
// milliseconds: its first repeat, and each next one.
constexpr unsigned kRepeatDelay = 200, kRepeatInterval = 50;

}  // namespace display_input

bool on_display() { return QGuiApplication::platformName() == "xcb"; }

// Blocks until the work has run, so lambdas may capture the caller's locals by reference. It must
// be called from the script's thread: on the windows' thread itself a blocking queued call would
// deadlock.
void Driver::gui(const std::function<void()>& work) {
    QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

void Driver::settle() {
    using namespace display_input;
    Display* display = of(display_);
    static std::atomic<long> sent{0};
    // The counter is shared by all scripts of the process, so a later script's markers are higher
    // than any number markers_seen still holds from an earlier one.
    const long marker = ++sent;
    static unsigned long target = 0;
    static Atom atom = 0;
    // Made once and kept for later scripts: the window belongs to the program, and an atom is
    // valid for the whole X server, not just for the connection that asked for it. winId creates
    // the native window without showing it.
    if (!target) {
        gui([&] {
            static MarkerTarget own;
            own.id = own.window.winId();
            target = own.id;
        });
        atom = XInternAtom(display, kMarkerAtom, False);
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = atom;
    event.xclient.format = 32;
    event.xclient.data.l[0] = marker;
    // An empty event mask sends the event to the client that created the window, which is Qt's own
    // connection. It goes out on the same connection as the fake input, and so after it.
    XSendEvent(display, target, False, 0, &event);
    XSync(display, False);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // With marker 7 sent, the wait ends once 7 or more has been seen. After ten seconds it goes on
    // without recording a failure.
    while (markers_seen.load() < marker && std::chrono::steady_clock::now() < until)
        sleep_for(std::chrono::milliseconds(2));
    // What the events caused (posted events, zero timers, a window shown
    // and activated) runs in the windows' next turns.
    for (int turn = 0; turn < 4; ++turn) {
        sleep_for(std::chrono::milliseconds(10));
        gui([] {});
    }
}

void Driver::press(unsigned keycode, bool down) {
    XTestFakeKeyEvent(display_input::of(display_), keycode, down ? True : False, CurrentTime);
}

// Takes modifiers off the front one by one: "ctrl+shift+Tab" gives the codes of Control_L, Shift_L
// and Tab, and "A" gives Shift_L and the A key.
std::vector<unsigned> Driver::key_codes(std::string_view combination) {
    Display* display = display_input::of(display_);
    std::vector<unsigned> codes;
    std::string_view rest = combination;
    for (;;) {
        const auto plus = rest.find('+');
        // A "+" that is the key itself ends the modifiers.
        if (plus == std::string_view::npos || plus + 1 == rest.size()) break;
        const std::string modifier(rest.substr(0, plus));
        rest.remove_prefix(plus + 1);
        const char* name = modifier == "ctrl" ? "Control_L" : modifier == "shift" ? "Shift_L"
                           : modifier == "alt" ? "Alt_L" : nullptr;
        if (!name) {
            ADD_FAILURE() << "no such modifier: " << modifier;
            return {};
        }
        codes.push_back(XKeysymToKeycode(display, XStringToKeysym(name)));
    }
    const std::string name(rest);
    const KeySym symbol = XStringToKeysym(name.c_str());
    if (symbol == static_cast<KeySym>(NoSymbol)) {
        ADD_FAILURE() << "no such key: " << name;
        return {};
    }
    // A capital letter is its key with Shift.
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        codes.push_back(XKeysymToKeycode(display, XStringToKeysym("Shift_L")));
    const unsigned code = XKeysymToKeycode(display, symbol);
    if (code == 0) {
        ADD_FAILURE() << "the keyboard has no key " << name;
        return {};
    }
    codes.push_back(code);
    return codes;
}

// An unknown name gives no codes, so nothing is pressed or released beyond the failure key_codes
// records.
void Driver::send_keys(std::string_view combination, bool down) {
    const std::vector<unsigned> codes = key_codes(combination);
    if (down)
        for (unsigned code : codes) press(code, true);
    else
        for (auto it = codes.rbegin(); it != codes.rend(); ++it) press(*it, false);
}

void Driver::key(std::string_view combination) {
    send_keys(combination, true);
    send_keys(combination, false);
    settle();
}

void Driver::key_down(std::string_view combination) {
    using namespace display_input;
    Display* display = of(display_);
    // The filter is created on the windows' thread because an event filter has to live in the same
    // thread as the object it watches.
    gui([&] {
        repeats_ = new RepeatWatch;
        qApp->installEventFilter(repeats_);
    });
    // The old rate is read before it is replaced, and the new one is in force before the key goes
    // down. The rate belongs to the X server's keyboard, so it outlasts this connection until
    // key_up puts it back.
    XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &repeat_delay_, &repeat_interval_);
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, kRepeatDelay, kRepeatInterval);
    send_keys(combination, true);
    settle();
}

void Driver::key_repeat() {
    ASSERT_NE(repeats_, nullptr) << "no key held down";
    // Only repeats arriving after this point count; those taken earlier do not satisfy the call.
    const int before = repeats_->seen;
    EXPECT_TRUE(wait_for([&] { return repeats_->seen > before; })) << "the held key did not repeat";
}

void Driver::key_up(std::string_view combination) {
    Display* display = display_input::of(display_);
    send_keys(combination, false);
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, repeat_delay_, repeat_interval_);
    // Settling first lets repeats already on their way arrive while the counter still exists;
    // deleting it then also removes it as a filter.
    settle();
    gui([&] {
        delete repeats_;
        repeats_ = nullptr;
    });
}

void Driver::keys_ahead(std::initializer_list<std::string_view> combinations) {
    for (std::string_view combination : combinations) {
        send_keys(combination, true);
        send_keys(combination, false);
    }
    settle();
}

void Driver::type(std::string_view text) {
    for (char ch : text) {
        // X names punctuation by words, while letters and digits are their own names. Another
        // sign, such as a comma, needs its own case here, or key reports it as unknown.
        switch (ch) {
        case '.': key("period"); break;
        case '-': key("minus"); break;
        case ' ': key("space"); break;
        default: key(std::string(1, ch));
        }
    }
}

// Only sends the motion; the callers settle after it, together with any button events.
bool Driver::point_at(const std::function<QWidget*()>& widget, std::optional<QPoint> at) {
    QPoint place;
    bool found = false;
    gui([&] {
        QWidget* w = widget();
        if (!w || !w->isVisible()) return;
        place = w->mapToGlobal(at.value_or(w->rect().center()));
        found = true;
    });
    if (!found) return false;
    XTestFakeMotionEvent(display_input::of(display_), -1, place.x(), place.y(), CurrentTime);
    return true;
}

void Driver::click(const std::function<QWidget*()>& widget, std::optional<QPoint> at) {
    ASSERT_TRUE(point_at(widget, at)) << "nothing shown to click";
    Display* display = display_input::of(display_);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    settle();
}

void Driver::double_click(const std::function<QWidget*()>& widget, std::optional<QPoint> at) {
    ASSERT_TRUE(point_at(widget, at)) << "nothing shown to click";
    Display* display = display_input::of(display_);
    // Both clicks go out without settling between them, so the pause cannot outgrow the
    // double-click interval.
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    settle();
}

void Driver::move_to(const std::function<QWidget*()>& widget, std::optional<QPoint> at) {
    ASSERT_TRUE(point_at(widget, at)) << "nothing shown to point at";
    settle();
}

bool Driver::wait_for(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        bool holds = false;
        // The condition is tried before the time is checked, so it runs at least once, even with a
        // limit of zero.
        gui([&] { holds = condition(); });
        if (holds) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        display_input::sleep_for(std::chrono::milliseconds(20));
    }
}

void drive(const std::function<void(Driver&)>& script, std::chrono::milliseconds limit) {
    using namespace display_input;
    ASSERT_TRUE(on_display());
    // Used by one thread at a time: here until the driver thread starts, then by that thread
    // alone, and here again after join.
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "cannot open the display";
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &event_base, &error_base, &major, &minor))
        << "the display has no XTest extension";
    // Installed once and left in place for later scripts; a second filter would be redundant.
    static MarkerWatch* watch = nullptr;
    if (!watch) {
        watch = new MarkerWatch(static_cast<xcb_atom_t>(XInternAtom(display, kMarkerAtom, False)));
        qApp->installNativeEventFilter(watch);
    }

    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread driver([&] {
        Driver d(display);
        script(d);
        // A box the script left open (it stopped at a failed assertion)
        // would keep the windows' thread in its own loop.
        d.gui([] {
            // Each close can uncover another modal window beneath. The bound of ten keeps a window
            // that refuses to close from holding the loop forever.
            for (int i = 0; i < 10; ++i)
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        done = true;
        // Queued, because the loop belongs to the windows' thread and must be ended there.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer guard;
    guard.setSingleShot(true);
    // Records the failure and closes modal windows but does not end the loop: drive still returns
    // only when the script does.
    QObject::connect(&guard, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the script did not end within " << limit.count() << " ms; the focus: " << describe_focus();
        // Modal windows left open would hold the script's last wait forever.
        for (int i = 0; i < 10; ++i)
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    guard.start(limit);
    if (!done) loop.exec();
    driver.join();
    XCloseDisplay(display);
}

// Call it on the windows' thread. A button might read: QPushButton "Save" save1 in "Order"; an
// empty object name or accessible name is left out.
std::string describe_focus() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return "no control";
    std::string text = focus->metaObject()->className();
    if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
        // A picture button's label is its tip.
        const QString label = button->text().isEmpty() ? button->toolTip() : button->text();
        text += " \"" + label.toStdString() + "\"";
    }
    if (!focus->objectName().isEmpty()) text += " " + focus->objectName().toStdString();
    if (!focus->accessibleName().isEmpty()) text += " [" + focus->accessibleName().toStdString() + "]";
    text += " in \"" + focus->window()->windowTitle().toStdString() + "\"";
    return text;
}

}  // namespace morvantis::testing
