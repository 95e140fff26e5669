/*
 * Hands out the process's one print output, chosen afresh at each call through a single pointer.
 */
#include "printing/print_output.h"

#include "printing/desktop_print_output.h"

namespace morvantis::printing {

namespace {
PrintOutput*& installed_output() {
    static PrintOutput* output = nullptr;
    return output;
}
}  // namespace

PrintOutput& print_output() {
    if (installed_output()) return *installed_output();
    // Built at the first call that finds nothing installed, then kept until the process ends.
    static DesktopPrintOutput desktop;
    return desktop;
}

void install_print_output(PrintOutput* output) { installed_output() = output; }

}  // namespace morvantis::printing
