#pragma once
// The demonstration account set 演示帐套 and the embedded default's first
// run. The first run (`make run`) and the server manager's account-set
// list make the set through the one function here, so it holds the same
// rows on every engine.
#include <string>

#include "platform/db/server.h"
#include "servermanager/setup_actions.h"

namespace morvantis::servermanager {

inline constexpr const char* kDemoAccountSetName = "演示帐套";
inline constexpr const char* kDemoDatabaseName = "zt001";

// The folder recorded for the set: the data folder beside the programs.
std::string demo_account_set_folder();

// Makes the demonstration set (the default one) as create_account_set
// makes any set, then fills it with the demonstration rows before its row
// is written. A database `database_name` that the server holds already is
// registered again as it is (after create_account_set's question).
SetupOutcome make_demo_account_set(session::LoginContext& context, db::Server& server,
                                   const std::string& database_name = kDemoDatabaseName,
                                   const OperationProgress& progress = {});

// The embedded default's first run, beside the programs of the program
// folder: the configuration file when there is none, the main database when
// its server lacks it, and the demonstration set when the main database
// lists no account set. Anything already there is left as it is. False
// after a refusal or failure, which has been reported; throws db::DbError
// when the server cannot be reached.
bool prepare_first_run(const OperationProgress& progress = {});

}  // namespace morvantis::servermanager
