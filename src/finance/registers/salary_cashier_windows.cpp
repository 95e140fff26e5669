/*
 * The registration function here has an empty body, so calling it adds nothing.
 */
#include "finance/registers/salary_cashier_windows.h"

namespace morvantis::finance {

void register_salary_cashier_windows(session::WindowCatalog&) {}

}  // namespace morvantis::finance
