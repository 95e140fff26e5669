#pragma once
// The windows' tests: an account set made from the template, the login
// context of the operator 系统管理员 (who holds every right) on the working
// date 2024-03-05 in the company 演示公司, the window catalogue and the
// messages recorded instead of shown.
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/connection.h"
#include "platform/ui/messages.h"
#include "session/login_context.h"
#include "session/window_catalog.h"
#include "support/account_set_test.h"
#include "support/windows/demo_login.h"

namespace morvantis::testing {

class WindowTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        context.account_connection = std::move(connection);
        log_in_as_demo_administrator(context);
        catalog = std::make_unique<session::WindowCatalog>(context);
    }
    void TearDown() override {
        // No window outlives the context it refers to: what the test left
        // open through the catalogue closes (and is deleted) first, its
        // unsaved changes let go. A set-up that failed before the catalogue
        // was made leaves none open.
        messages->answers.assign(20, ui::Answer::No);
        if (catalog) catalog->registry().close_all();
        catalog.reset();
        context.account_connection.reset();
        AccountSetTest::TearDown();
    }
    db::Connection& c() { return *context.account_connection; }

    session::LoginContext context;
    std::unique_ptr<session::WindowCatalog> catalog;
    ui::ScopedScriptedMessages messages;
};

}  // namespace morvantis::testing
