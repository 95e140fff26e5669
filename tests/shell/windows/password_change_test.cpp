/*
 * Checks what change_password stores in qxszmx, which outcome it returns and which message it
 * shows, both called directly and through its window. The stored passwords are read back over the
 * account connection, so a returned outcome is never taken as proof of what was written.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "shell/change_password_window.h"
#include "shell/password_change.h"
#include "shell_fixture.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::ShellTest;

namespace {

class PasswordChangeTest : public ShellTest {
protected:
    // An operator has one row per right, each with its own copy of the password. Distinct folds
    // equal copies into one, so a single element means all rows agree, a half-done change would
    // give two, and an operator without rows gives an empty list.
    std::vector<std::string> passwords(const std::string& user) {
        std::vector<std::string> out;
        for (auto& row : account().query("select distinct password from qxszmx where bm = ?", {user}).rows)
            out.push_back(row[0].text());
        return out;
    }
};

TEST_P(PasswordChangeTest, ChangesEveryRowOfTheOperatorOnly) {
    log_in();
    context.current_password = "";
    grant(account(), "张三", "old", "x1", "出仓单");
    // The quote must arrive as data and not end an SQL string, and the blanks around the second
    // entry must not count as a mismatch or be stored.
    EXPECT_EQ(change_password(context, "n'ew", " n'ew "), PasswordChange::Changed);
    EXPECT_TRUE(messages->saw(kPasswordChangedMessage));
    EXPECT_EQ(passwords("系统管理员"), std::vector<std::string>{"n'ew"});
    EXPECT_EQ(passwords("张三"), std::vector<std::string>{"old"});
    // The password typed at login stays what the window shows next time.
    EXPECT_EQ(context.current_password, "");
}

TEST_P(PasswordChangeTest, RefusalsChangeNothing) {
    log_in();
    struct Case {
        std::string user, first, second;
        PasswordChange outcome;
        std::string message;
    };
    // The 21 characters are one past the limit of 20, and both entries are equal there so that a
    // mismatch cannot be the cause.
    const Case cases[] = {
        {"系统管理员", "abc", "abd", PasswordChange::Mismatch, kPasswordMismatchMessage},
        {"系统管理员", std::string(21, 'x'), std::string(21, 'x'), PasswordChange::TooLong,
         "更改口令失败，口令不能超过20个字符！"},
        // An operator whose rights were revoked meanwhile has no row to change.
        {"已删除", "abc", "abc", PasswordChange::NoRows, "更改口令失败，当前用户在本帐套中已没有权限记录！"},
    };
    for (const auto& c : cases) {
        messages->clear();
        // Only the name in the context changes; the connection remains that of the login above.
        context.current_user = c.user;
        EXPECT_EQ(change_password(context, c.first, c.second), c.outcome);
        // Stops the test unless there is exactly one message, since the next lines index it.
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, c.message);
        EXPECT_EQ(messages->shown[0].icon, ui::Icon::None);
        // Read for the same operator in every case, so a refusal for 已删除 must not touch somebody
        // else's rows either.
        EXPECT_EQ(passwords("系统管理员"), std::vector<std::string>{""});
    }
}

TEST_P(PasswordChangeTest, WindowShowsTheLoginPasswordAndChangesToEmpty) {
    log_in();
    context.company_name = " 华东商贸 ";
    context.current_password = "typed";
    account().execute("update qxszmx set password = 'typed'");
    ChangePasswordWindow window(context);
    EXPECT_EQ(window.lbtitle->text(), "华东商贸更改口令");
    EXPECT_EQ(window.Text1[0]->text(), "typed");
    window.confirm();  // both new boxes empty: an empty password is accepted
    EXPECT_TRUE(messages->saw(kPasswordChangedMessage));
    EXPECT_EQ(passwords("系统管理员"), std::vector<std::string>{""});
    ChangePasswordWindow again(context);
    // The database now holds the new password, but the window fills this box from the context,
    // which the change leaves alone.
    EXPECT_EQ(again.Text1[0]->text(), "typed");
}

INSTANTIATE_TEST_SUITE_P(Engines, PasswordChangeTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
