#pragma once
// Registers the report window (我的报表), its settings window and the
// formula items window on the program's window catalogue.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ledger::statements {

void register_statement_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::ledger::statements
