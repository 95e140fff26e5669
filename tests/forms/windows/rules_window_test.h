#pragma once
// The rule engine's fake window (rules/rules_test_support.h) in a login
// session, for the tests of the add and modify windows' saves: the
// template database's connection in the login context, and the outcomes
// shown as the windows show them, through the messages recorded instead of
// shown.
#include <string>
#include <vector>

#include "forms/rule_messages.h"
#include "platform/ui/messages.h"
#include "rules/rules_test_support.h"
#include "session/login_context.h"
#include "support/account_set_test.h"

namespace morvantis::testing {

class RulesWindowTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        context.account_connection = std::move(connection);
        context.work_date = CivilDate{2024, 3, 5};
        context.current_user = "张三";
    }
    void TearDown() override {
        context.account_connection.reset();
        AccountSetTest::TearDown();
    }
    db::Connection& c() { return *context.account_connection; }

    // A window over the login context; its pick lists run on the account
    // set and what it shows goes through the windows' own service.
    FakeWindow window(std::vector<FakeField> fields) {
        FakeWindow w(std::move(fields));
        w.rule_context = [this] { return forms::rule_context(context); };
        w.show_outcome = [](const rules::RuleOutcome& outcome, rules::RuleHost& form) {
            forms::show_rule_outcome(outcome, form);
        };
        return w;
    }

    session::LoginContext context;
    ui::ScopedScriptedMessages messages;
};

}  // namespace morvantis::testing
