// An account set made before the template corrected a field's lookup gets
// the template's lookup texts; a row whose texts an operator changed keeps
// them, and a set already mended is left as it is.
#include "metadata/template_upgrade.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/db/errors.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

using metadata::CorrectedLookup;
using metadata::lookups_corrected_in_template;
using metadata::mend_lookups_corrected_in_template;

class TemplateUpgradeTest : public AccountSetTest {
protected:
    // A row's list and typed lookup texts, "" for null.
    std::pair<std::string, std::string> texts(const CorrectedLookup& row) {
        auto found = c().query("select xzfieldname, xzfieldname1 from gridoption where tablename = ? and fieldname = ?",
                               {std::string(row.table), std::string(row.field)});
        if (found.rows.size() != 1) return {"rows: " + std::to_string(found.rows.size()), ""};
        return {found.rows[0][0].text(), found.rows[0][1].text()};
    }
    void set_texts(const CorrectedLookup& row, const std::string& list, const std::string& typed) {
        c().execute("update gridoption set xzfieldname = ?, xzfieldname1 = ? where tablename = ? and fieldname = ?",
                    {list, typed, std::string(row.table), std::string(row.field)});
    }
};

TEST_P(TemplateUpgradeTest, RowsStillHoldingTheOldLookupsGetTheTemplatesAndNoOthers) {
    const auto& corrected = lookups_corrected_in_template();
    ASSERT_GE(corrected.size(), 2u);
    std::vector<std::pair<std::string, std::string>> template_texts;
    for (const CorrectedLookup& row : corrected) {
        template_texts.push_back(texts(row));
        EXPECT_NE(template_texts.back(), std::make_pair(std::string(row.list), std::string(row.typed))) << row.table;
    }
    // A set as the template makes it: nothing to mend, the template file not read.
    EXPECT_EQ(mend_lookups_corrected_in_template(c(), "/no/such/template"), 0);

    // A set made before: every row with the old texts; the operator then
    // changed the last one's typed lookup.
    for (const CorrectedLookup& row : corrected) set_texts(row, row.list, row.typed);
    const CorrectedLookup& edited = corrected.back();
    const std::string operators_typed = "select gysbm as 编码 from gysda where gysbm";
    set_texts(edited, edited.list, operators_typed);

    // Without the template beside the program the rows cannot be mended:
    // the call fails and changes nothing.
    EXPECT_THROW(mend_lookups_corrected_in_template(c(), "/no/such/template"), db::DbError);
    EXPECT_EQ(texts(corrected.front()), std::make_pair(std::string(corrected.front().list),
                                                       std::string(corrected.front().typed)));

    EXPECT_EQ(mend_lookups_corrected_in_template(c(), template_path()), static_cast<int>(corrected.size()) - 1);
    for (std::size_t i = 0; i + 1 < corrected.size(); ++i)
        EXPECT_EQ(texts(corrected[i]), template_texts[i]) << corrected[i].table;
    EXPECT_EQ(texts(edited), std::make_pair(std::string(edited.list), operators_typed));

    // A second run finds nothing left to mend.
    EXPECT_EQ(mend_lookups_corrected_in_template(c(), template_path()), 0);
    for (std::size_t i = 0; i + 1 < corrected.size(); ++i)
        EXPECT_EQ(texts(corrected[i]), template_texts[i]) << corrected[i].table;
    EXPECT_EQ(texts(edited), std::make_pair(std::string(edited.list), operators_typed));
}

TEST_P(TemplateUpgradeTest, ASetMadeBeforeAColumnGetsItEmptyOnce) {
    // A set as the template makes it has every column.
    EXPECT_EQ(metadata::add_columns_added_to_template(c()), 0);

    // A set made before: its vouchers' headers lack the column.
    c().execute("insert into jzpz1 (j1, flag) values ('F001', '未审核')");
    for (const metadata::AddedColumn& added : metadata::columns_added_to_template())
        c().execute(std::string("alter table ") + added.table + " drop column " + added.column);
    EXPECT_FALSE(c().table_def("jzpz1")->column("ywjz"));

    const auto& added = metadata::columns_added_to_template();
    EXPECT_EQ(metadata::add_columns_added_to_template(c()), static_cast<int>(added.size()));
    for (const metadata::AddedColumn& column : added) {
        EXPECT_TRUE(c().table_def(column.table)->column(column.column)) << column.column;
        EXPECT_EQ(c().scalar(std::string("select count(") + column.column + ") from " + column.table).integer(), 0);
    }
    EXPECT_EQ(metadata::add_columns_added_to_template(c()), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, TemplateUpgradeTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
