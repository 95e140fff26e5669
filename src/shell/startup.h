#pragma once
// The client's start-up: configuration file, server type, main connection,
// then the notice, login and main windows; the setup window when the main
// database cannot be reached.
#include <exception>
#include <string>

#include "session/ini_file.h"
#include "session/login_context.h"

namespace morvantis::shell {

// The windows of the start-up. The desktop shows them; tests fake them.
class StartupWindows {
public:
    virtual ~StartupWindows() = default;
    // The notice window, modal; false when the operator cancels it.
    virtual bool show_notice() = 0;
    // The login window, modal; true after a successful login.
    virtual bool show_login(session::LoginContext& context) = 0;
    // The splash window, then the main window.
    virtual void show_main(session::LoginContext& context) = 0;
    // The setup window, modal, after a failed main connection or a failure
    // of a later step of the start-up.
    virtual void show_setup(session::LoginContext& context) = 0;
};

enum class StartupResult {
    WrongServerType,  // the program ends
    SetupShown,       // the main database could not be reached, or a later step failed; the program ends
    NoticeCancelled,  // the program ends
    LoginCancelled,   // the program ends
    Failed,           // the setup window itself failed, reported; the program ends
    MainShown,        // the program runs until its last window closes
};

StartupResult run_startup(session::LoginContext& context, StartupWindows& windows);

// The message of a main database that could not be reached: the server
// (without its password) and the database to check, and, when the server
// could not be reached or refused the login, its own reason on a line of
// its own.
std::string connection_failure_message(const std::string& server_name, const std::string& database,
                                       const std::exception& cause);

}  // namespace morvantis::shell
