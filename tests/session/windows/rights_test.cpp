/*
 * Exercises session::check_right on an account database, once per engine. A granted check returns
 * true and adds a row to the record table without showing anything; a refused one returns false,
 * shows a message and adds no row. The tests therefore look at the result, the recorded messages
 * and the log together.
 */
#include <gtest/gtest.h>

#include "session/rights.h"
#include "shell/windows/shell_fixture.h"

using namespace morvantis;
using namespace morvantis::session;
using morvantis::testing::ShellTest;

namespace {

class RightsTest : public ShellTest {};

TEST_P(RightsTest, GrantedCheckWritesOneLogRowPerCheck) {
    log_in();
    // Read before and after the checks, so a run that crosses midnight still matches one of the
    // two dates.
    const std::string before = format_date(today());
    EXPECT_TRUE(session::check_right(context, "出仓单"));
    EXPECT_TRUE(session::check_right(context, "出仓单"));
    const std::string after = format_date(today());
    EXPECT_TRUE(messages->shown.empty());
    auto rows = account().query("select rectime, nr, recworkname from record order by ID").rows;
    ASSERT_EQ(rows.size(), 2u);
    for (auto& row : rows) {
        // The clock's date, not the working date.
        EXPECT_TRUE(row[0].text() == before || row[0].text() == after) << row[0].text();
        EXPECT_EQ(row[1].text(), "出仓单");
        EXPECT_EQ(row[2].text(), "系统管理员");
    }
}

TEST_P(RightsTest, RefusedCheckSaysSoAndWritesNothing) {
    log_in("李四");
    grant(account(), "李四", "", "x1", "仓库资料");
    EXPECT_FALSE(session::check_right(context, "出仓单"));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, session::kNoRightMessage);
    EXPECT_EQ(messages->shown[0].title, "软件信息");
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
    EXPECT_EQ(log_rows(), 0);

    EXPECT_TRUE(session::check_right(context, "仓库资料"));
    // A granted row grants every name on its path.
    EXPECT_TRUE(session::check_right(context, "基础资料"));
    // The two granted checks account for both rows; the refusal above left none.
    EXPECT_EQ(log_rows(), 2);
}

TEST_P(RightsTest, MatchesEveryLevelAndTheDatabasesComparison) {
    log_in("王五 ");
    // The names stand at x4 and x5 with nulls in the levels above, so a match cannot depend on
    // those being filled.
    account().execute(
        "insert into qxszmx (x0, x1, x2, x3, x4, x5, bm, password) values "
        "('系统管理', null, null, null, '深层功能', null, '王五', ''),"
        "('系统管理', null, null, null, null, 'Report Six', '王五', '')");
    EXPECT_TRUE(session::check_right(context, "深层功能"));
    // Differs from the stored Report Six in letter case and trailing blanks, yet matches; a mere
    // beginning of a name, as below, does not.
    EXPECT_TRUE(session::check_right(context, "report six  "));
    EXPECT_FALSE(session::check_right(context, "深层"));
    // The trailing blank of the user name is not logged.
    auto names = account().query("select distinct recworkname from record").rows;
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0][0].text(), "王五");
}

TEST_P(RightsTest, QuotesInNamesAreJustText) {
    log_in("x' or '1'='1");
    EXPECT_FALSE(session::check_right(context, "出仓单"));
    // Logs in again as the default user, so that this time the quotes are in the right's name and
    // not the user's.
    log_in();
    EXPECT_FALSE(session::check_right(context, "' or ''='"));
    EXPECT_EQ(log_rows(), 0);
}

TEST_P(RightsTest, WithoutAnAccountSetNothingIsGranted) {
    EXPECT_FALSE(session::check_right(context, "出仓单"));
    EXPECT_TRUE(messages->saw(session::kNoRightMessage));
}

INSTANTIATE_TEST_SUITE_P(Engines, RightsTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
