#pragma once
// The shell's own windows on the program's window catalogue. Every other
// window is registered by its subsystem, from the program's entry point
// (apps/orvexa/program_windows.cpp).
namespace morvantis::session {
class WindowCatalog;
}
namespace morvantis::shell {


// frmmenu, frmcwgl, frmchangepassword, frmAbout, frmrelogin.
void register_shell_windows(session::WindowCatalog& catalog);

}  // namespace morvantis::shell
