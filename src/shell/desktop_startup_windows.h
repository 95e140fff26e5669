#pragma once
#include <functional>
#include <memory>

#include "shell/startup.h"

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::shell {


// Registers the program's windows on its catalogue: the program's entry
// point hands in the registration of every subsystem it is built from.
using WindowRegistration = std::function<void(session::WindowCatalog&)>;

// The real windows of the client's start-up.
class DesktopStartupWindows final : public StartupWindows {
public:
    explicit DesktopStartupWindows(WindowRegistration register_windows);
    ~DesktopStartupWindows() override;

    bool show_notice() override;
    bool show_login(session::LoginContext& context) override;
    void show_main(session::LoginContext& context) override;
    void show_setup(session::LoginContext& context) override;

private:
    WindowRegistration register_windows_;
    // The program's window catalogue: it outlives the main window, since
    // separate top-level windows may stay open after it closed.
    std::unique_ptr<session::WindowCatalog> catalog_;
};

}  // namespace morvantis::shell
