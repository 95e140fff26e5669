#pragma once
// Registers the business period-close windows (the close and the whole-database close).
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::periodclose {

void register_period_close_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::periodclose
