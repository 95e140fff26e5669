#pragma once
// The demonstration account set 演示帐套: its name, database and folder and
// its rows (demo_data.h). The first run (`make run`) and the server
// manager's account-set list make it through the one function of
// windows/demo_account_set_actions.h, so it holds the same rows on every
// engine.
#include <string>

#include "servermanager/account_sets.h"

namespace morvantis::servermanager {

inline constexpr const char* kDemoAccountSetName = "演示帐套";
inline constexpr const char* kDemoDatabaseName = "zt001";

// The folder recorded for the set: the data folder beside the programs.
std::string demo_account_set_folder();

// The entries of the set (the default one) in database `database_name`.
NewAccountSet demo_account_set_entries(const std::string& database_name);

}  // namespace morvantis::servermanager
