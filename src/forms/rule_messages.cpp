/*
 * Hands a rule call its session data and carries the outcome back to the screen.
 */
#include "forms/rule_messages.h"

#include "platform/ui/messages.h"
#include "rules/rule_host.h"
#include "session/login_context.h"

namespace morvantis::forms {

rules::RuleContext rule_context(const session::LoginContext& context) {
    // The connection pointer is borrowed, and null when the session holds none.
    return {context.account_connection.get(), context.work_date, context.current_user};
}

bool show_rule_outcome(const rules::RuleOutcome& outcome, rules::RuleHost& form) {
    for (auto& message : outcome.messages) {
        if (message.flavour == rules::RuleMessage::Flavour::Plain)
            ui::messages().plain(message.text);
        else
            ui::messages().info(message.text);
    }
    // An index at or past field_count() leaves the focus where it is.
    if (outcome.focus_field && *outcome.focus_field < form.field_count()) form.focus_field(*outcome.focus_field);
    return outcome.passed;
}

}  // namespace morvantis::forms
