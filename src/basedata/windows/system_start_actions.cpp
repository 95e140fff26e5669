/*
 * Runs the system start and un-start as dialogues around the database services. Both functions
 * stop first on a read-only connection, then ask the user, call the service and report the result.
 * Exceptions from the database steps end in report_failure, so callers get a StartOutcome for
 * them.
 */
#include "basedata/windows/system_start_actions.h"

#include <string>

#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"

namespace morvantis::basedata {

namespace {

// Shows the action's name with the exception text and returns Failed, so a catch block can report
// and return in one statement.
StartOutcome report_failure(const char* what, const std::exception& e) {
    ui::messages().info(std::string(what) + "失败，没有做任何修改：\n" + e.what());
    return StartOutcome::Failed;
}

// Tells why a start was refused; true when it was.
bool told_refusal(StartOutcome outcome) {
    if (outcome == StartOutcome::FlagMissing) ui::messages().info(kFlagMissingMessage);
    if (outcome == StartOutcome::AlreadyStarted) ui::messages().info(kAlreadyStartedMessage);
    return outcome == StartOutcome::FlagMissing || outcome == StartOutcome::AlreadyStarted;
}

}  // namespace

StartOutcome start_system(db::Connection& connection) {
    if (ui::tell_if_read_only(connection)) return StartOutcome::Failed;
    try {
        StartedFlag flag = read_started_flag(connection);
        // Done here only means that nothing speaks against starting; told_refusal stays silent on
        // it and the function goes on to the question.
        StartOutcome refusal = !flag.present  ? StartOutcome::FlagMissing
                               : flag.started ? StartOutcome::AlreadyStarted
                                              : StartOutcome::Done;
        if (told_refusal(refusal)) return refusal;
    } catch (const std::exception& e) {
        return report_failure("系统启用", e);
    }
    if (!ui::messages().ask_yes_no(kStartQuestion, ui::kSoftwareTitle, ui::Icon::Information))
        return StartOutcome::Declined;
    StartOutcome outcome;
    try {
        outcome = open_opening_stock(connection);
    } catch (const std::exception& e) {
        return report_failure("系统启用", e);
    }
    // The flag may have changed while the question was open, so the service can still refuse;
    // without this test the success message would follow a refusal.
    if (told_refusal(outcome)) return outcome;
    ui::messages().info(kStartDoneMessage);
    return outcome;
}

StartOutcome unstart_system(db::Connection& connection) {
    if (ui::tell_if_read_only(connection)) return StartOutcome::Failed;
    if (!ui::messages().ask_yes_no(kUnstartQuestion, ui::kSoftwareTitle, ui::Icon::Information))
        return StartOutcome::Declined;
    // The check for posted rows is inside the try as well, so a failing query is reported and
    // nothing gets closed. Declining the second question returns before close_opening_stock runs.
    try {
        // The un-start deletes the whole ledger, the rows of posted documents
        // included: ask once more when there are such rows.
        if (ledger_has_posted_rows(connection) &&
            !ui::messages().ask_yes_no(kUnstartPostedQuestion, ui::kSoftwareTitle, ui::Icon::Warning,
                                       ui::Answer::No))
            return StartOutcome::Declined;
        close_opening_stock(connection);
    } catch (const std::exception& e) {
        return report_failure("系统反启用", e);
    }
    ui::messages().info(kUnstartDoneMessage);
    return StartOutcome::Done;
}

}  // namespace morvantis::basedata
