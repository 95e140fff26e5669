#pragma once
// The window side of the field-rule engine: the engine's view of the login
// session, and the one way a window shows what a rule call handed back.
#include "rules/rule_outcome.h"

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::rules {
class RuleHost;
}

namespace morvantis::forms {

// The account-set connection, the working date and the operator of `context`.
rules::RuleContext rule_context(const session::LoginContext& context);

// Shows the outcome's messages in the order they arose (each with its
// flavour, under the software's title), then moves the focus to the field
// it asks for. Returns whether the outcome passed.
bool show_rule_outcome(const rules::RuleOutcome& outcome, rules::RuleHost& form);

}  // namespace morvantis::forms
