/*
 * Registers one window factory for each of the two registers, both building the same class from
 * different data.
 */
#include "finance/registers/windows/payment_register_windows.h"

#include "finance/registers/windows/payment_register_window.h"
#include "session/window_catalog.h"

namespace morvantis::finance {

void register_payment_register_windows(session::WindowCatalog& catalog) {
    for (const PaymentRegister* kind : {&payment_register(), &receipt_register()}) {
        // The pointer is captured by value and leads to a function-local static, so it stays valid
        // after the loop ends.
        catalog.add(kind->window, [kind](session::WindowCatalog& c) {
            auto* window = new PaymentRegisterWindow(c, *kind);
            window->load();
            return window;
        });
    }
}

}  // namespace morvantis::finance
