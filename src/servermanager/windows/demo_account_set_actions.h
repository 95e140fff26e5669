#pragma once
// The demonstration account set as the account-set list makes it, and the
// embedded default's first run.
#include <string>

#include "platform/db/server.h"
#include "servermanager/demo_account_set.h"
#include "servermanager/windows/setup_window_actions.h"

namespace morvantis::servermanager {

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
