#pragma once
// Registers the cash and expense windows on the program's window catalogue:
// the payment, receipt, salary and cashier registers and the four expense
// and income documents, the receivables and payables statistics and the
// rebates. The cash menu and the navigation open them after
// their rights checks.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::finance {

void register_finance_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::finance
