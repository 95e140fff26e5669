/*
 * Joins the account set services, which show nothing themselves, to the message boxes. Creating
 * passes the question in as a callback, since only the service knows whether it is needed;
 * deleting asks first and calls the service only on yes. Both hand the service's report to
 * tell_setup_report and return the outcome.
 */
#include "servermanager/windows/account_set_actions.h"

#include "platform/ui/messages.h"

namespace morvantis::servermanager {
namespace {

// The connection is borrowed from the context and is null while the main database is not open.
MainDatabase main_database_of(session::LoginContext& context) {
    return {context.database_name, context.main_connection.get()};
}

}  // namespace

SetupOutcome create_account_set(session::LoginContext& context, db::Server& server, const NewAccountSet& entries,
                                const OperationProgress& progress, const AccountSetContents& contents) {
    auto register_again = [](const std::string& question) {
        return ui::messages().ask_yes_no(question, ui::kSoftwareTitle, ui::Icon::Question, ui::Answer::Yes);
    };
    return tell_setup_report(
        make_account_set(main_database_of(context), server, entries, register_again, progress, contents), progress);
}

SetupOutcome delete_account_set(session::LoginContext& context, db::Server& server, std::int64_t id,
                                const std::string& name, const std::string& database_name) {
    if (!ui::messages().ask_yes_no("确实要删除帐套:" + name + "吗?")) return SetupOutcome::Refused;
    return tell_setup_report(remove_account_set(main_database_of(context), server, id, database_name));
}

}  // namespace morvantis::servermanager
