// The choice of table groups in `backuptable`: the one category toggle of
// the backup catalogue and the close window, and the one read of its rows
// by a filter that the backup, the clearing and the period close share.
#include <gtest/gtest.h>

#include "admin/backup_selection.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

class BackupSelectionTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        c().execute("delete from backuptable");
        c().execute(
            "insert into backuptable (xuanz, function_lb, function_mc, gridoption_id) values "
            "(2, ' 业务处理', '进仓单', ' jcd1 '), (1, '业务处理', null, 'ccd1'), (1, '财务管理', ' 付款单 ', null), "
            "(0, '财务管理', '收款单', 'skd'), (1, null, '无类别', 'g9')");
    }
    std::string flags() {
        std::string out;
        for (const db::Row& row : c().query("select xuanz from backuptable order by id").rows)
            out += row[0].is_null() ? "-" : row[0].text();
        return out;
    }
};

TEST_P(BackupSelectionTest, ACategoryTogglesWholeAsItsFirstRowDecidesBlanksAroundItsNameNotCounting) {
    EXPECT_EQ(admin::backup_categories(c()), (std::vector<std::string>{" 业务处理", "业务处理", "财务管理"}));
    // The first row is not marked for the backup (2 is not 1): the category is selected.
    EXPECT_TRUE(admin::toggle_backup_category(c(), "业务处理"));
    EXPECT_EQ(flags(), "11101");
    EXPECT_FALSE(admin::toggle_backup_category(c(), " 业务处理 "));
    EXPECT_EQ(flags(), "00101");
    EXPECT_FALSE(admin::toggle_backup_category(c(), "财务管理"));
    EXPECT_EQ(flags(), "00001");
    EXPECT_FALSE(admin::toggle_backup_category(c(), "无此类别"));
    EXPECT_EQ(flags(), "00001");
}

TEST_P(BackupSelectionTest, RowsAreReadTrimmedInIdOrderByTheMarkOrByCategory) {
    auto texts = [](const std::vector<admin::BackupGroupRow>& rows) {
        std::vector<std::string> out;
        for (const admin::BackupGroupRow& row : rows) out.push_back(row.function_name + "/" + row.group);
        return out;
    };
    EXPECT_EQ(texts(admin::backup_group_rows(c(), admin::BackupRowFilter::marked())),
              (std::vector<std::string>{"/ccd1", "付款单/", "无类别/g9"}));
    EXPECT_EQ(texts(admin::backup_group_rows(c(), admin::BackupRowFilter::in_categories({"业务处理", "财务管理"}))),
              (std::vector<std::string>{"/ccd1", "付款单/", "收款单/skd"}));
    EXPECT_EQ(texts(admin::backup_group_rows(c(), admin::BackupRowFilter::in_categories({" 业务处理"}))),
              (std::vector<std::string>{"进仓单/jcd1"}));
    EXPECT_TRUE(admin::backup_group_rows(c(), admin::BackupRowFilter::in_categories({})).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupSelectionTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
