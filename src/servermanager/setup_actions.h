#pragma once
// The operations of the back-end setup window, without the window: the
// server manager and the client's copy of the window call them.
#include <functional>
#include <string>

#include "session/login_context.h"

namespace morvantis::servermanager {

// Status lines and progress of a running operation.
struct OperationProgress {
    std::function<void(const std::string&)> status;
    std::function<void(int done, int total)> step;

    void say(const std::string& text) const {
        if (status) status(text);
    }
    void advance(int done, int total) const {
        if (step) step(done, total);
    }
};

enum class RestoreMode { One, Two, Three };

enum class SetupOutcome {
    Refused,    // a check failed or the operator said No; reported
    Failed,     // a database or file operation failed; reported
    Succeeded,
};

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
