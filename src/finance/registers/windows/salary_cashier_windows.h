#pragma once
// Registers the salary register frmyggz and the cashier journal frmCNZ on
// the program's window catalogue; their menu entries and navigation spots
// check the rights "员工工资" and "出纳帐" before opening them.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::finance {

void register_salary_cashier_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::finance
