#pragma once
#include "session/login_context.h"

namespace morvantis::servermanager {

// Reads the three keys of the configuration file into the context. Returns
// true when the setup window may open; false after reporting the first
// blank key (or a failure), when the program ends without a window.
bool read_manager_settings(session::LoginContext& context);

}  // namespace morvantis::servermanager
