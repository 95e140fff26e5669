#pragma once
// Registers the four expense and income documents (报销单, 其它收入, 应付往来费用, 应收往来费用) on the program's window catalogue.
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::finance {

void register_expense_document_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::finance
