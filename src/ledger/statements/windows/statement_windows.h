#pragma once
// Registers the report window (我的报表), its settings window and the
// formula items window on the program's window catalogue. The settings
// window's page of the count sheet refuses edits of the rows `count_rows`
// holds (the stock count's posted rows, handed in by the program).
#include "ledger/statements/windows/report_settings_window.h"

namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::ledger::statements {

void register_statement_windows(session::WindowCatalog& catalog, HeldRows count_rows);

}  // namespace morvantis::ledger::statements
