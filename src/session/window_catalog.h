#pragma once
// The windows of the program by name, and how the menus and navigation
// spots open them: one registry of window factories keyed by the window's
// name. Each subsystem adds the factories of its windows, called from the
// program's entry point (apps/orvexa/program_windows.cpp); an entry whose
// window has no factory yet stays visible but disabled.
//
//   catalog.add("frmccd", [](WindowCatalog& c) { return new StockOutWindow(c.context()); });
//
// A window exists at most once: opening an open window brings it to the
// front without creating it again. A modeless window remembers the window
// that was active when it was last opened, its opener: when it closes, the
// opener comes to the front again, if it is still open and shown.
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window_registry.h"

class QMdiArea;
class QWidget;

namespace morvantis::session {

struct LoginContext;
class WindowCatalog;

enum class WindowKind {
    Child,           // a child window of the main window
    MaximizedChild,  // a child window that opens maximised
    TopLevel,        // a separate top-level window, modeless
    Modal,           // a separate top-level window, modal
};

// The statistics window that every statistics entry opens.
inline constexpr const char* kStatisticsWindow = "tj";

using WindowFactory = std::function<QWidget*(WindowCatalog&)>;
// What an opener tells a window before it is shown: called on the window
// just created, or on the open window before it comes to the front.
using WindowPrepare = std::function<void(QWidget&)>;

// The window that every statistics entry opens, told the table of the entry.
class StatisticsWindow {
public:
    virtual ~StatisticsWindow() = default;
    virtual void prepare_statistics(const std::string& table) = 0;
};

class WindowCatalog {
public:
    explicit WindowCatalog(LoginContext& context);
    LoginContext& context() { return context_; }

    // Adds (or replaces) the factory of a window.
    void add(const std::string& name, WindowFactory factory, WindowKind kind = WindowKind::Child);
    bool has(const std::string& name) const;
    WindowKind kind_of(const std::string& name) const;

    ui::WindowRegistry& registry() { return registry_; }
    // The frame's client area that holds the child windows; without one
    // (tests) child windows are shown as they are.
    void set_mdi_area(QMdiArea* area) { mdi_area_ = area; }
    QMdiArea* mdi_area() const { return mdi_area_; }

    // Opens a window, or brings it to the front, without a rights check.
    // `modal` shows it modal whatever its kind; `maximized` opens a child
    // window maximised (the navigation windows' way). Returns the open
    // window; nullptr without a factory, and after a modal window closed.
    // `prepare`, when given, runs on the window before it is shown.
    QWidget* open(const std::string& name, bool modal = false, bool maximized = false,
                  const WindowPrepare& prepare = {});

    // A menu entry or navigation spot: the rights check with `right` (none
    // when it is empty), then the window. False when refused or unavailable.
    bool run_function(const std::string& right, const std::string& window, bool modal = false,
                      bool maximized = false);

    // A statistics entry or spot: the rights check, then the statistics
    // window, told `table` before it is shown (a StatisticsWindow's
    // prepare_statistics), and its title label `lbtitle` shows the company
    // name followed by the right name, centred on its top panel `frame1`.
    bool run_statistics(const std::string& right, const std::string& table, bool maximized = false);

private:
    // A window opens: the rows the connection keeps (the field layouts,
    // metadata/kept_layouts.h) are made sure of.
    void make_sure_of_kept_rows();
    // A modal window is owned by the top-level window of `opener` (the
    // window the operator works in when there is none) and stands in front
    // of it.
    void present(QWidget* window, QWidget* opener, bool modal, bool maximized, WindowKind kind);
    // The window the operator is working in: the active top-level window,
    // or the current child window of the frame.
    QWidget* working_window() const;
    // Remembers `opener` for the window of `name`; `created` the first time,
    // when the window's close is followed.
    void remember_opener(const std::string& name, QWidget& window, QWidget* opener, bool created);

    LoginContext& context_;
    ui::WindowRegistry registry_;
    std::map<std::string, WindowKind> kinds_;
    QMdiArea* mdi_area_ = nullptr;
    // The opener of each open modeless window, shared with the handler of
    // its close.
    std::map<std::string, std::shared_ptr<QPointer<QWidget>>> openers_;
    // The kept rows were made sure of with the right's check of the window
    // about to open.
    bool kept_rows_asked_ = false;
};

// The title of the statistics window: trimmed company name and right name,
// centred on the window's top panel.
void set_statistics_title(QWidget& statistics_window, const std::string& title);

}  // namespace morvantis::session
