#pragma once
// Where every window that a menu entry, navigation spot or toolbar button
// opens is registered, by its name, on the program's window catalogue.
namespace morvantis::shell {

class WindowCatalog;

// The shell's own windows: frmmenu, frmcwgl, frmchangepassword, frmAbout,
// frmrelogin.
void register_shell_windows(WindowCatalog& catalog);

// Every window of the program: the shell's, then each subsystem's.
void register_function_windows(WindowCatalog& catalog);

}  // namespace morvantis::shell
