// The account set's users without a window: a right's use and its log row,
// the login's copy into its work table, the password's rule and update.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/text.h"
#include "session/users/account_users.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

using namespace session;

// Fixture that seeds three rights rows in qxszmx before each test. Its helpers flatten a table
// into one string, so a single comparison catches missing, extra and changed rows alike.
class AccountUsersTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        // 李四 holds two rows under one password. 王五 shares the 仓库资料 row but has another password,
        // so a query that ignored bm or password would return rows it should not.
        c().execute("insert into qxszmx (x0, x1, x2, x3, x4, x5, bm, password) values "
                    "('业务处理', '出仓单', null, null, null, null, '李四', 'pw'),"
                    "('基础资料', '仓库资料', null, null, null, null, '李四', 'pw'),"
                    "('基础资料', '仓库资料', null, null, null, null, '王五', 'other')");
    }
    std::string log() {
        std::string rows;
        for (auto& row : c().query("select rectime, nr, recworkname from record order by ID").rows)
            rows += row[0].text() + " " + row[1].text() + " " + row[2].text() + ";";
        return rows;
    }
    std::string work_table() {
        std::vector<std::string> rows;
        // The query sets no order, so the rows are sorted below before they are joined. bm is
        // trimmed because only the name itself is compared here.
        for (auto& row : c().query("select bm, x1 from qxsztemp").rows)
            rows.push_back(trim(row[0].text()) + " " + row[1].text() + ";");
        std::sort(rows.begin(), rows.end());
        std::string text;
        for (auto& row : rows) text += row;
        return text;
    }
    std::string passwords(const std::string& user) {
        std::string text;
        for (auto& row : c().query("select password from qxszmx where bm = ?", {user}).rows) text += row[0].text() + ";";
        return text;
    }
};

TEST_P(AccountUsersTest, AGrantedUseIsLoggedOnTheDayGivenARefusedOneNot) {
    // The operator's name as logged in, its blank not logged.
    EXPECT_TRUE(use_right(c(), "李四 ", "出仓单", {2024, 3, 15}));
    EXPECT_TRUE(use_right(c(), "李四 ", "基础资料", {2024, 3, 16}));  // a name anywhere on the path
    // 王五 has only the 仓库资料 row, so 出仓单 is nowhere on his path.
    EXPECT_FALSE(use_right(c(), "王五", "出仓单", {2024, 3, 17}));
    // Spliced into SQL text, these quotes would become a condition that always holds; the whole
    // string has to be compared as one name.
    EXPECT_FALSE(use_right(c(), "李四' or '1'='1", "出仓单", {2024, 3, 17}));
    // Four calls leave two rows: the refusals on the 17th write nothing.
    EXPECT_EQ(log(), "2024-03-15 出仓单 李四;2024-03-16 基础资料 李四;");
}

TEST_P(AccountUsersTest, TheLoginCopiesOnlyTheRowsOfItsUserAndPassword) {
    EXPECT_TRUE(copy_login_rights(c(), "王五", "other"));
    EXPECT_EQ(work_table(), "王五 仓库资料;");
    // Another attempt replaces what the table held; a failed one leaves it empty.
    EXPECT_TRUE(copy_login_rights(c(), "李四", "pw"));
    EXPECT_EQ(work_table(), "李四 仓库资料;李四 出仓单;");
    // "other" is 王五's password; name and password must match in the same row.
    EXPECT_FALSE(copy_login_rights(c(), "李四", "other"));
    EXPECT_FALSE(copy_login_rights(c(), "李四", "' or ''='"));
    EXPECT_EQ(work_table(), "");
}

TEST_P(AccountUsersTest, ANewPasswordIsRefusedBeforeItReplacesTheUsersRows) {
    EXPECT_EQ(new_password_refusal("abc", "abd"), PasswordChange::Mismatch);
    // Twenty-one characters are refused, while the twenty Chinese characters below pass, so the
    // limit counts characters, not bytes.
    EXPECT_EQ(new_password_refusal(std::string(21, 'x'), std::string(21, 'x')), PasswordChange::TooLong);
    EXPECT_EQ(new_password_refusal(" 新口令 ", "新口令"), std::nullopt);
    EXPECT_EQ(new_password_refusal("二十个汉字二十个汉字二十个汉字二十个汉字", "二十个汉字二十个汉字二十个汉字二十个汉字"),
              std::nullopt);

    // The result is the number of rows updated: two for 李四, none for an unknown user. The leading
    // blank and the quote are stored as given.
    EXPECT_EQ(replace_user_password(c(), "李四", " n'ew"), 2);
    EXPECT_EQ(replace_user_password(c(), "赵六", "x"), 0);
    EXPECT_EQ(passwords("李四"), " n'ew; n'ew;");
    EXPECT_EQ(passwords("王五"), "other;");
}

// The tests run once for each value of EngineValues(); without this line none of them would be
// run.
INSTANTIATE_TEST_SUITE_P(Engines, AccountUsersTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
