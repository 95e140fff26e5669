#pragma once
// Registers the sales day report frmxsdayreport and the cash day report
// frmszdayreport; the menu entries and navigation spots check their rights.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::queries {

void register_day_report_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::queries
