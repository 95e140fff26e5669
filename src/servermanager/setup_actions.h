#pragma once
// The server manager's services on the server, without a window: what an
// operation tells the operator comes back as a SetupReport, and what it
// asks goes through the caller's SetupQuestion, asked before the write it
// decides and never while a transaction is open. The setup window and the
// client's copy of it call them through windows/setup_window_actions.h.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace morvantis::db {
class Connection;
}

namespace morvantis::servermanager {

// Status lines and progress of a running operation, and the end of their
// display: an operation that succeeded is told once the display has
// stopped, with no step left under the fields as if one still ran; a
// failure is told beside the step it failed at, the display stopping after.
struct OperationProgress {
    std::function<void(const std::string&)> status;
    std::function<void(int done, int total)> step;
    std::function<void()> stop;

    void say(const std::string& text) const {
        if (status) status(text);
    }
    void advance(int done, int total) const {
        if (step) step(done, total);
    }
    void stop_display() const {
        if (stop) stop();
    }
};

enum class RestoreMode { One, Two, Three };

enum class SetupOutcome {
    Refused,    // a check failed or the operator said No; reported
    Failed,     // a database or file operation failed; reported
    Succeeded,
};

// How an operation ended and what to tell: `message` (none when empty) in
// the usual message box, or without its icon when `plain`.
struct SetupReport {
    SetupOutcome outcome = SetupOutcome::Succeeded;
    std::string message;
    bool plain = false;
};

// A yes-or-no question to the operator; true is yes.
using SetupQuestion = std::function<bool(const std::string& question)>;

// The main database of the server manager: its name as configured and the
// connection to it (none when it is not open).
struct MainDatabase {
    std::string name;
    db::Connection* connection = nullptr;
};

// Why `name` cannot be the main database's name, or nullopt when it can.
std::optional<std::string> main_database_name_refusal(const std::string& name);

// Makes the main database `name` (a name main_database_name_refusal takes)
// anew from the template backup on server `server_name`. One there already
// is dropped first when `drop_existing` says yes to the question that
// names the account sets it lists (they drop out of the list while their
// databases stay on the server), `main_connection` closed first when it is
// open on it; no: Refused, nothing changed.
SetupReport make_main_database(const std::string& server_name, const std::string& name,
                               std::unique_ptr<db::Connection>& main_connection, const SetupQuestion& drop_existing,
                               const OperationProgress& progress = {});

}  // namespace morvantis::servermanager
