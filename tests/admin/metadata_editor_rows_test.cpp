// The metadata editor's new row without its window: one row of
// `gridoption` added through the editor's recordset, its four flags set.
#include <gtest/gtest.h>

#include "admin/metadata_editor.h"
#include "platform/db/paged_recordset.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

using MetadataEditorRowsTest = AccountSetTest;

TEST_P(MetadataEditorRowsTest, ANewRowIsShownMayBeEmptyUniqueAndReadOnlyAndStaysCurrent) {
    const auto before = c().scalar("select count(*) from gridoption").decimal_or_zero().to_int64().value_or(-1);
    db::PagedRecordset rows;
    // The editor's rows as its grid reads them, their key riding along.
    std::string select = admin::metadata_table_rows_select();
    select.insert(select.find(" from gridoption"), ", id");
    rows.open(c(), select, {std::string("ckda")});
    const int shown = rows.record_count();
    admin::add_metadata_row(rows);
    EXPECT_EQ(rows.record_count(), shown + 1);
    EXPECT_EQ(rows.position(), shown);
    EXPECT_EQ(c().scalar("select count(*) from gridoption").decimal_or_zero().to_int64().value_or(-1), before + 1);
    auto added = c().query("select vshow, appnull, onlyone, appreadonly, fieldname, tablename from gridoption "
                           "where id=(select max(id) from gridoption)")
                     .rows.at(0);
    for (int flag = 0; flag < 4; ++flag) EXPECT_EQ(added[flag].text(), "1") << flag;
    EXPECT_TRUE(added[4].is_null());
    EXPECT_TRUE(added[5].is_null());
}

INSTANTIATE_TEST_SUITE_P(Engines, MetadataEditorRowsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
