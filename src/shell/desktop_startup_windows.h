#pragma once
#include <memory>

#include "shell/startup.h"

namespace morvantis::shell {

class WindowCatalog;

// The real windows of the client's start-up.
class DesktopStartupWindows final : public StartupWindows {
public:
    DesktopStartupWindows();
    ~DesktopStartupWindows() override;

    bool show_notice() override;
    bool show_login(LoginContext& context) override;
    void show_main(LoginContext& context) override;
    void show_setup(LoginContext& context) override;

private:
    // The program's window catalogue: it outlives the main window, since
    // separate top-level windows may stay open after it closed.
    std::unique_ptr<WindowCatalog> catalog_;
};

}  // namespace morvantis::shell
