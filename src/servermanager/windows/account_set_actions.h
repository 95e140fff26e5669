#pragma once
// The account sets' operations as the server manager's windows run them:
// the services of account_sets.h with the operator's question asked and
// what they report told.
#include <cstdint>
#include <string>

#include "servermanager/account_sets.h"
#include "servermanager/windows/setup_window_actions.h"

namespace morvantis::servermanager {

// Saves a new account set (make_account_set) in the context's main
// database; a database of that name that is an account set's is registered
// again after the question. Every refusal and failure is told.
SetupOutcome create_account_set(session::LoginContext& context, db::Server& server, const NewAccountSet& entries,
                                const OperationProgress& progress = {}, const AccountSetContents& contents = {});

// Deletes the account set of ztgl row `id` (named `name`, database
// `database_name`) after the question (remove_account_set).
SetupOutcome delete_account_set(session::LoginContext& context, db::Server& server, std::int64_t id,
                                const std::string& name, const std::string& database_name);

}  // namespace morvantis::servermanager
