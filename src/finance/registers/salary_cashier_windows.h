#pragma once
// Registers the salary register frmyggz and the cashier journal frmCNZ on the program's window catalogue.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::finance {

void register_salary_cashier_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::finance
