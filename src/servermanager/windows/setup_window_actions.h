#pragma once
// The operations of the back-end setup window, as the window runs them: the
// server manager and the client's copy of the window call them. Each takes
// the typed server name into the configuration file, asks and tells the
// operator, and leaves the work on the server to the services
// (setup_actions.h).
#include <string>

#include "servermanager/setup_actions.h"
#include "session/login_context.h"

namespace morvantis::ui {
class ProgressPanel;
}

namespace morvantis::servermanager {

// The progress of an operation as a window's progress display shows it.
OperationProgress progress_shown_in(ui::ProgressPanel& panel);

// Tells what a service reported (nothing when it has nothing to say) and
// hands its outcome on; a success once `progress` has stopped its display.
SetupOutcome tell_setup_report(const SetupReport& report, const OperationProgress& progress = {});

// The typed server name: the name as the setup window shows it (a server
// URI without its password) stands for the configured one, password and all.
//
// OK: writes the typed server name into the configuration file, then opens
// the main database. On success the context's main connection is open on it.
SetupOutcome confirm_server(session::LoginContext& context, const std::string& typed_server_name,
                            const OperationProgress& progress = {});

// Re-create: writes the server name, then drops the main database that the
// question names (after Yes) and makes it anew from the template backup.
// Every restore mode restores the template.
SetupOutcome recreate_main_database(session::LoginContext& context, const std::string& typed_server_name,
                                    RestoreMode mode, const OperationProgress& progress = {});

}  // namespace morvantis::servermanager
