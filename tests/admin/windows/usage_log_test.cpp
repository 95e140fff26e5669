/*
 * Checks that right checks write the usage log and that the log window shows, clears and pages it.
 * Opening the window through the catalogue checks a right too, so each opening adds a row of its
 * own, and the expected counts include it. Rows are counted both in the table and in the grid, to
 * tell a cleared table from a cleared display.
 */
#include <gtest/gtest.h>

#include "admin/windows/rights_windows.h"
#include "admin/usage_log.h"
#include "admin/windows/usage_log_window.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_button.h"
#include "session/rights.h"
#include "support/windows/window_test.h"

using namespace morvantis;
using morvantis::testing::WindowTest;

namespace {

class AdminUsageLogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        admin::register_rights_windows(*catalog);
    }
    admin::UsageLogWindow* open_log() {
        // EXPECT is used since gtest's ASSERT macros need a void function; callers test the
        // returned pointer, which is null for a missing window or one of another type.
        EXPECT_TRUE(catalog->run_function("上机日志", admin::kUsageLogWindowName));
        return dynamic_cast<admin::UsageLogWindow*>(catalog->registry().find(admin::kUsageLogWindowName));
    }
    std::int64_t log_rows() { return *c().scalar("select count(*) from record").integer(); }
};

TEST_P(AdminUsageLogTest, ShowsEveryCheckAndAfterClearingOnlyTheOneThatOpenedIt) {
    for (const char* right : {"出仓单", "进仓单", "权限设置"}) ASSERT_TRUE(session::check_right(context, right));
    auto* window = open_log();
    ASSERT_NE(window, nullptr);
    auto* grid = window->vsgrid1;
    ASSERT_EQ(grid->column_count(), 3);
    EXPECT_EQ(grid->caption(0).toStdString(), "日期");
    EXPECT_EQ(grid->caption(1).toStdString(), "使用功能");
    EXPECT_EQ(grid->caption(2).toStdString(), "操作员");
    // Three checks above plus the one made by opening the log give 4 rows.
    EXPECT_EQ(grid->row_count(), 4);

    messages->answers.push_back(ui::Answer::No);
    emit window->uc_delete1->pressed();
    EXPECT_EQ(messages->shown.back().text, admin::kClearUsageLogQuestion);
    EXPECT_EQ(log_rows(), 4);

    emit window->uc_delete1->pressed();
    EXPECT_EQ(log_rows(), 0);
    EXPECT_EQ(grid->row_count(), 0);

    // Closing the window makes the next opening build a new one that reads the table again; its
    // single row is that opening's own check.
    catalog->registry().close_all();
    window = open_log();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->vsgrid1->row_count(), 1);
    EXPECT_EQ(window->vsgrid1->text(0, 1).toStdString(), "上机日志");
    EXPECT_EQ(window->vsgrid1->text(0, 2).toStdString(), "系统管理员");
}

TEST_P(AdminUsageLogTest, ALongLogOpensOnItsFirstPage) {
    std::vector<db::Row> rows;
    for (int i = 0; i < 1500; ++i) rows.push_back({std::string("2024-03-05"), std::string("出仓单"), std::string("张三")});
    // Written straight to the table, so these 1500 rows cause no checks; the opening adds one,
    // hence 1501 below.
    c().insert_rows("record", {"rectime", "nr", "recworkname"}, std::move(rows));
    auto* window = open_log();
    ASSERT_NE(window, nullptr);
    auto& recordset = window->Adodc1->recordset();
    // The total is known although only a first page was fetched, so record_count() must not be
    // taken for the number of rows in memory.
    EXPECT_FALSE(recordset.complete());
    EXPECT_LE(recordset.fetched_count(), db::PagedRecordset::kDefaultPageSize);
    EXPECT_EQ(recordset.record_count(), 1501);
}

INSTANTIATE_TEST_SUITE_P(Engines, AdminUsageLogTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
