/*
 * The registration function here has an empty body, so calling it adds nothing.
 */
#include "finance/registers/payment_register_windows.h"

namespace morvantis::finance {

void register_payment_register_windows(session::WindowCatalog&) {}

}  // namespace morvantis::finance
