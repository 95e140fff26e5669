/*
 * Checks where the account set list window takes its rows from. The fixture logs in, builds a
 * window catalogue on the shared context, and opens the window only after a test has set the main
 * connection string, because opening loads at once. With a reachable main database its sets are
 * listed; otherwise a message comes first and the grid falls back to the set's own copy.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "admin/windows/account_set_list_window.h"
#include "platform/ui/grid.h"
#include "session/window_catalog.h"
#include "shell/windows/shell_fixture.h"

namespace morvantis::testing {
namespace {

using admin::AccountSetListWindow;

class AccountSetListTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        log_in();
        // The blanks are deliberate: the title label is expected to show the name trimmed.
        context.company_name = "  演示公司 ";
        catalog = std::make_unique<session::WindowCatalog>(context);
    }
    void TearDown() override {
        // The window was built from the catalogue and the catalogue from the context, so they go
        // in the reverse order, before the base fixture is taken down.
        window.reset();
        catalog.reset();
        ShellTest::TearDown();
    }
    AccountSetListWindow& open() {
        window = std::make_unique<AccountSetListWindow>(*catalog);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->load();
        return *window;
    }
    std::unique_ptr<session::WindowCatalog> catalog;
    std::unique_ptr<AccountSetListWindow> window;
};

TEST_P(AccountSetListTest, ListsTheMainDatabasesAccountSets) {
    add_account_set("第二帐套", "acct_two", "0");
    context.main_connection_string = context.connection_string_for(main_name);
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), "帐套管理");
    EXPECT_EQ(w.lbtitle->text(), "演示公司帐套管理");
    EXPECT_TRUE(messages->shown.empty());
    ASSERT_EQ(w.vsgrid1->column_count(), 2);
    EXPECT_EQ(w.vsgrid1->caption(0), "帐套名称");
    EXPECT_EQ(w.vsgrid1->caption(1), "数据库名称");
    ASSERT_EQ(w.vsgrid1->row_count(), 2);
    EXPECT_EQ(w.vsgrid1->text(0, 0), "演示帐套");
    EXPECT_EQ(w.vsgrid1->text(0, 1), QString::fromStdString(account_name));
    EXPECT_EQ(w.vsgrid1->text(1, 0), "第二帐套");
    // Its connection is its own: the login's connections are untouched.
    EXPECT_FALSE(context.main_connection);
}

TEST_P(AccountSetListTest, AnUnreachableMainDatabaseIsToldThenTheSetsCopyShows) {
    context.main_connection_string = context.connection_string_for("no_such_main");
    auto& w = open();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text.rfind("无法读取主数据库的帐套列表", 0), 0u);
    // The set's copy, from the template, lists nothing.
    EXPECT_EQ(w.vsgrid1->column_count(), 2);
    // No rows, although the login's own set exists in the main database: the grid did not read
    // that list, yet it keeps its two columns.
    EXPECT_EQ(w.vsgrid1->row_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, AccountSetListTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
