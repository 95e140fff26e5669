#pragma once
// The login's switch to an archive of a business close and back: the
// archive is made by the engine (periodclose/archive_history.h); this moves
// the login's account connection onto it.
#include <string>

namespace morvantis::session {
struct LoginContext;
}

namespace morvantis::periodclose {

// Opens the archive of `file` in a new archive database and makes it the
// login's account connection, with its connection text, marking the login as
// on an archive of that file; then drops the archive the login left and the
// account set's archives nobody uses. On failure the login keeps the
// connection it had and its mark, and the failure reaches the caller.
void open_archive(session::LoginContext& context, const std::string& file);

// What the operator is told when a switch failed: the reason and the data
// that stays open.
std::string archive_switch_failed_message(const session::LoginContext& context, const std::string& reason);

}  // namespace morvantis::periodclose
