#pragma once
// The windows of the client: each subsystem's registration on the window
// catalogue, in one list. The client's start-up calls it; the tests that
// open windows from the catalogue build it the same way.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::orvexa {

void register_program_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::orvexa
