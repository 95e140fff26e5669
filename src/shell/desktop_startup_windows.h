#pragma once
#include "shell/startup.h"

namespace morvantis::shell {

// The real windows of the client's start-up.
class DesktopStartupWindows final : public StartupWindows {
public:
    bool show_notice() override;
    bool show_login(LoginContext& context) override;
    void show_main(LoginContext& context) override;
    void show_setup(LoginContext& context) override;
};

}  // namespace morvantis::shell
