/*
 * Checks granting and revoking of user rights, first through the functions in admin and then
 * through RightsWindow, on each engine that EngineValues() supplies. The catalogue of items is the
 * tree in qxsz, and qxszmx holds a user's granted items, each row repeating the password. A grant
 * or revoke takes the UserRights shown so far and returns the new state, which the next call
 * receives in turn. The tests compare that state with the stored rows, with holds_right() and with
 * a real login attempt.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>
#include <QLineEdit>
#include <QListWidget>

#include "admin/windows/rights_window.h"
#include "admin/user_rights.h"
#include "platform/ui/picture_button.h"
#include "session/rights.h"
#include "shell/login.h"
#include "shell/windows/shell_fixture.h"
#include "support/failing_connection.h"

using namespace morvantis;
using morvantis::testing::ShellTest;

namespace {

// Every test starts logged in, with rows in qxszmx for the administrator 系统管理员 only. Any other
// user there was made by the test itself.
class AdminRightsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        log_in();
    }
    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return *account().scalar(sql, params).integer();
    }
    std::int64_t user_rows(const std::string& user) { return count("select count(*) from qxszmx where bm = ?", {user}); }
    // Every row of the user, as text, in order.
    std::vector<std::string> rows_of(const std::string& user) {
        std::vector<std::string> rows;
        for (auto& row : account()
                             .query("select x0, x1, x2, x3, x4, x5, password from qxszmx where bm = ? "
                                    "order by x0, x1, x2, x3, x4, x5",
                                    {user})
                             .rows) {
            std::string text;
            // A null becomes "~" so that it differs from an empty string, and the bar keeps
            // neighbouring cells apart: 'a' followed by null gives "a|~|". Sorting by the item
            // columns makes two snapshots comparable as they are.
            for (auto& v : row) text += (v.is_null() ? std::string("~") : v.text()) + "|";
            rows.push_back(text);
        }
        return rows;
    }
    // Uses a LoginSession of its own, so the answer comes from the stored rows and the test's own
    // login is left alone.
    bool logs_in(const std::string& user, const std::string& password) {
        shell::LoginSession login;
        login.load();
        return login.check({"演示帐套", user, password, {2024, 3, 15}}).has_value();
    }
    // ASSERT_EQ needs a function returning void. A failure leaves only this helper, and the
    // calling test runs on with the old selection.
    static void select(QListWidget* list, const std::string& text) {
        auto found = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text;
        list->setCurrentItem(found.front());
    }
    static std::vector<std::string> texts(QListWidget* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
};

TEST_P(AdminRightsTest, GrantOfALevelZeroItemMakesTheUserWithItsWholeSubtree) {
    const std::int64_t subtree = count("select count(*) from qxsz where x0 = '基础资料'");
    // Guards the comparisons below: with a tiny subtree, a grant that stored just the top item
    // could pass unnoticed.
    ASSERT_GT(subtree, 10);
    admin::UserRights nobody = admin::load_user_rights(account(), "张三");
    EXPECT_TRUE(nobody.rows.empty());

    // The name is given with spaces around it and stored without them. The quote in the password
    // must arrive unchanged, which the logins with a'1 and a1 tell apart.
    admin::UserRights shown = admin::grant_rights(account(), nobody, 0, "基础资料", " 张三 ", "a'1");
    EXPECT_EQ(shown.user, "张三");
    EXPECT_EQ(user_rows("张三"), subtree);
    EXPECT_EQ(count("select count(*) from qxszmx where bm = '张三' and password = 'a''1' and x0 = '基础资料'"),
              subtree);
    EXPECT_EQ(admin::granted_names(shown, 0), std::vector<std::string>{"基础资料"});
    EXPECT_TRUE(session::holds_right(account(), "张三", "供应商档案打印"));
    EXPECT_FALSE(session::holds_right(account(), "张三", "出仓单"));
    EXPECT_TRUE(logs_in("张三", "a'1"));
    EXPECT_FALSE(logs_in("张三", "a1"));

    // Granted again (here from its level-1 child): the same rows, no copies.
    const auto before = rows_of("张三");
    shown = admin::grant_rights(account(), shown, 0, "基础资料", "张三", "a'1");
    shown = admin::grant_rights(account(), shown, 1, "客户档案", "张三", "a'1");
    EXPECT_EQ(rows_of("张三"), before);
    EXPECT_EQ(shown.rows.size(), before.size());
    // The administrator's rows are untouched.
    EXPECT_EQ(user_rows("系统管理员"), count("select count(*) from qxsz"));
}

TEST_P(AdminRightsTest, RevokesRefuseTheRightsAndTheLastOneRemovesTheUser) {
    auto shown = admin::grant_rights(account(), admin::load_user_rights(account(), "张三"), 0, "基础资料", "张三", "p");
    // Granting a level-1 item also brings its level-0 parent 系统管理 into the list, though that was
    // not granted itself.
    shown = admin::grant_rights(account(), shown, 1, "权限设置", "张三", "p");
    ASSERT_EQ(admin::granted_names(shown, 0), (std::vector<std::string>{"基础资料", "系统管理"}));

    // A revoke takes the item's children too, here 客户档案打印, while its sibling 供应商档案 stays.
    shown = admin::revoke_rights(account(), shown, 1, "客户档案");
    EXPECT_FALSE(session::holds_right(account(), "张三", "客户档案"));
    EXPECT_FALSE(session::holds_right(account(), "张三", "客户档案打印"));
    EXPECT_TRUE(session::holds_right(account(), "张三", "供应商档案"));
    // The returned state must equal a fresh load, because the window goes on working from it
    // without reading again.
    EXPECT_EQ(admin::load_user_rights(account(), "张三").rows, shown.rows);

    // Revoking a level-1 item takes its level-0 name along when nothing else carries it.
    shown = admin::revoke_rights(account(), shown, 1, "权限设置");
    EXPECT_EQ(admin::granted_names(shown, 0), std::vector<std::string>{"基础资料"});
    EXPECT_FALSE(session::holds_right(account(), "张三", "系统管理"));

    shown = admin::revoke_rights(account(), shown, 0, "基础资料");
    EXPECT_TRUE(shown.rows.empty());
    // A user exists only through its rows in qxszmx, so losing the last one also takes it off the
    // user list and ends its login.
    EXPECT_EQ(user_rows("张三"), 0);
    auto users = session::list_users(account());
    EXPECT_EQ(std::count(users.begin(), users.end(), "张三"), 0);
    EXPECT_FALSE(logs_in("张三", "p"));
}

TEST_P(AdminRightsTest, RefusalsComeBeforeAnyWrite) {
    auto nobody = admin::load_user_rights(account(), "张三");
    EXPECT_THROW(admin::grant_rights(account(), nobody, 0, "基础资料", "  ", ""), admin::RightsRefusal);
    // The password here has 21 characters, too long to be accepted.
    EXPECT_THROW(admin::grant_rights(account(), nobody, 0, "基础资料", "张三", std::string(21, 'x')),
                 admin::RightsRefusal);
    EXPECT_EQ(count("select count(*) from qxszmx where bm <> '系统管理员'"), 0);
}

TEST_P(AdminRightsTest, AFailureInTheMiddleChangesNothing) {
    auto shown = admin::grant_rights(account(), admin::load_user_rights(account(), "张三"), 0, "系统管理", "张三", "p");
    const auto before = rows_of("张三");

    // The wrapper uses a second connection to the same database. rows_of() reads through the first
    // one, so it sees what was really committed.
    auto failing = std::make_unique<morvantis::testing::FailingConnection>(test_server->connect(account_name));
    failing->fails_from = "insert into";
    EXPECT_THROW(admin::grant_rights(*failing, shown, 0, "基础资料", "张三", "q"), db::DbError);
    EXPECT_EQ(rows_of("张三"), before);

    // Sets the wrapper up again for the revoke, which must likewise fail and leave the rows as
    // they were.
    failing->failing = false;
    failing->fails_from = "insert into";
    EXPECT_THROW(admin::revoke_rights(*failing, shown, 1, "权限设置"), db::DbError);
    EXPECT_EQ(rows_of("张三"), before);
    // The failed grant carried the password "q"; that "p" still logs in shows the password was not
    // changed either.
    EXPECT_TRUE(logs_in("张三", "p"));
}

TEST_P(AdminRightsTest, WindowGrantsToAPickedUserAndRevokesOnlyTheShownOne) {
    admin::RightsWindow window(context);
    window.load();
    const std::int64_t work_rows = count("select count(*) from qxsztemp");
    EXPECT_EQ(window.Text1->text().toStdString(), "系统管理员");
    auto top = texts(window.ListView1[0]);
    EXPECT_TRUE(std::is_sorted(top.begin(), top.end()));
    // The administrator holds every item, so the granted list equals the catalogue at the top
    // level.
    EXPECT_EQ(texts(window.ListView2[0]), top);

    // The picker refuses an empty name and stays open.
    auto* picker = dynamic_cast<admin::UserPickerWindow*>(window.choose_user());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Text1->count(), 1);
    picker->Text1->setEditText("  ");
    emit picker->uc_yes1->pressed();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{admin::kEmptyUserNameMessage});
    EXPECT_TRUE(picker->isVisible());
    // A name without rows can be picked. It starts with an empty password box and no granted
    // items, and becomes a user with its first grant.
    picker->Text1->setEditText(" 张三");
    emit picker->uc_yes1->pressed();
    EXPECT_EQ(window.Text1->text().toStdString(), "张三");
    EXPECT_TRUE(window.Text2->text().isEmpty());
    EXPECT_EQ(window.ListView2[0]->count(), 0);

    window.Text2->setText("a'1");
    select(window.ListView1[0], "基础资料");
    // Drilling fills the next level from the selected item, so it has to come before anything can
    // be selected in ListView1[1].
    window.drill_catalogue(0);
    select(window.ListView1[1], "客户档案");
    window.grant_selected(1);
    select(window.ListView1[0], "系统管理");
    window.grant_selected(0);
    EXPECT_EQ(texts(window.ListView2[0]), (std::vector<std::string>{"基础资料", "系统管理"}));
    select(window.ListView2[0], "基础资料");
    window.drill_granted(0);
    // Only 客户档案 was granted below 基础资料, so its siblings from the catalogue must not appear here.
    EXPECT_EQ(texts(window.ListView2[1]), std::vector<std::string>{"客户档案"});
    select(window.ListView2[1], "客户档案");
    window.drill_granted(1);
    EXPECT_EQ(texts(window.ListView2[2]), std::vector<std::string>{"客户档案打印"});
    // The login's work table is the login's: the window never writes it.
    EXPECT_EQ(count("select count(*) from qxsztemp"), work_rows);
    EXPECT_TRUE(logs_in("张三", "a'1"));

    // A name typed since does not redirect a revoke.
    window.Text1->setText("李四");
    select(window.ListView2[0], "系统管理");
    messages->clear();
    messages->answers.push_back(ui::Answer::Yes);
    window.revoke_selected(0);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "确实要删除：系统管理吗？");
    EXPECT_EQ(user_rows("李四"), 0);
    // The two rows left are those the grant of 客户档案 made; the 系统管理 subtree is gone.
    EXPECT_EQ(user_rows("张三"), 2);
    EXPECT_FALSE(session::holds_right(account(), "张三", "系统管理"));
    EXPECT_EQ(user_rows("系统管理员"), count("select count(*) from qxsz"));

    // A grant under the typed name copies the shown rights to it; 张三 keeps its rows.
    window.Text2->setText("");
    select(window.ListView1[0], "系统管理");
    window.grant_selected(0);
    EXPECT_EQ(user_rows("张三"), 2);
    // 李四 receives the 2 rows shown for 张三 plus the whole 系统管理 subtree. The empty password box is
    // accepted and becomes the password of the new user.
    EXPECT_EQ(user_rows("李四"), 2 + count("select count(*) from qxsz where x0 = '系统管理'"));
    EXPECT_TRUE(logs_in("李四", ""));

    // An empty operator box refuses the grant.
    window.Text1->setText(" ");
    messages->clear();
    window.grant_selected(0);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{admin::kEmptyUserNameMessage});
}

INSTANTIATE_TEST_SUITE_P(Engines, AdminRightsTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
