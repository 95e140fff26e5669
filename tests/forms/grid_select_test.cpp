/*
 * Checks how gridoption rows are read and what is built from them: row classes and flags, column
 * types, select lists, header slots and footer totals. The select and totals tests store the rows
 * of list_rows under lsda, have rebuild_table make the table from them, and then read it through
 * the code under test. That order matters, since a select list is refused while its table is
 * missing. The plain tests work on values in memory; the parameterised ones run once per database
 * engine.
 */
#include <gtest/gtest.h>

#include "common/text.h"
#include "forms/forms_error.h"
#include "forms/grid_select.h"
#include "forms/list_source.h"
#include "shell/login_context.h"
#include "metadata/gridoption.h"
#include "forms/table_rebuild.h"
#include "forms/layout_check.h"
#include "forms/type_mapper.h"
#include "forms/forms_test_support.h"

using namespace morvantis;
using namespace morvantis::forms;
using namespace morvantis::metadata;
using morvantis::testing::add_field_rows;
using morvantis::testing::FieldRow;
using morvantis::testing::FormsTest;

namespace {

TEST(FieldMetadata, ClassesAndShowModulePositions) {
    // For a Number row "20" gives select list and footer total, "2" the footer total alone, "01"
    // the select list alone, and NULL neither. The rows of other classes stay in the select list
    // whatever show_module holds and have no footer total.
    struct Case {
        const char* fieldtype;
        const char* show_module;  // nullptr: NULL
        FieldClass cls;
        bool in_select;
        bool footer;
    };
    const Case cases[] = {
        {"NUMERIC(18,2)", "20", FieldClass::Number, true, true},
        {" NUMERIC(18,2) ", "01", FieldClass::Number, true, false},
        {"NUMERIC(18,2)", "2", FieldClass::Number, false, true},
        {"NUMERIC(18,2)", nullptr, FieldClass::Number, false, false},
        {"numeric(18,2)", "20", FieldClass::Other, true, false},  // lower case: class "other"
        {"DATETIME", nullptr, FieldClass::Date, true, false},
        {"VARCHAR(20)", "2", FieldClass::Text, true, false},
        {"int", nullptr, FieldClass::Other, true, false},
    };
    for (auto& c : cases) {
        // A fresh row per case keeps the show_module of one case out of the next; for NULL the
        // field stays unset.
        GridOptionRow row;
        row.fieldtype = c.fieldtype;
        if (c.show_module) row.show_module = c.show_module;
        SCOPED_TRACE(std::string(c.fieldtype) + "/" + (c.show_module ? c.show_module : "NULL"));
        EXPECT_EQ(row.field_class(), c.cls);
        EXPECT_EQ(row.in_select_list(), c.in_select);
        EXPECT_EQ(row.has_footer_total(), c.footer);
    }
    // The three rows differ in xz alone. A pull field does not count as a lookup button too, and a
    // default row, whose xz was never set, has none either.
    GridOptionRow pull;
    pull.xz = "#cgd";
    EXPECT_TRUE(pull.is_pull_field());
    EXPECT_FALSE(pull.has_lookup_button());
    GridOptionRow blank_lookup;
    blank_lookup.xz = "";
    EXPECT_TRUE(blank_lookup.has_lookup_button());
    EXPECT_FALSE(GridOptionRow().has_lookup_button());
}

// Letter case and a blank before the bracket do not matter here, unlike in field_class, where
// lower-case numeric falls into Other. An unknown spelling gives a false result instead of some
// default type.
TEST(FieldMetadata, TypeMapperReadsTheSpellingsOfTheRows) {
    EXPECT_EQ(map_field_type("VARCHAR(20)"), db::ColumnType::text(20));
    EXPECT_EQ(map_field_type("VarChar(100)"), db::ColumnType::text(100));
    EXPECT_EQ(map_field_type("NUMERIC(20,2)"), db::ColumnType::decimal(20, 2));
    EXPECT_EQ(map_field_type("nvarchar (20)"), db::ColumnType::text(20));
    EXPECT_EQ(map_field_type("DATETIME"), db::ColumnType::date());
    EXPECT_EQ(map_field_type("int"), db::ColumnType::integer());
    EXPECT_EQ(map_field_type("bit"), db::ColumnType::integer());
    EXPECT_FALSE(map_field_type("blob"));
    EXPECT_FALSE(map_field_type(""));
    EXPECT_FALSE(map_field_type("identity"));
}

using GridSelectTest = FormsTest;

TEST_P(GridSelectTest, TemplateRowSetsKeepTheRulesTheirReadersRelyOn) {
    // Runs before the test adds rows of its own, so the problems found would lie in the row sets
    // the database starts with. They are joined into one text so that a failure prints them.
    auto problems = check_layouts(*connection);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;

    // A broken row set shows each kind of fault.
    connection->execute("create table brk (ID integer primary key, a varchar(10), b varchar(10))");
    add_field_rows(*connection, "brk",
                   {{1, "甲", "a", "VARCHAR(10)"},
                    {3, "甲", "b", "VARCHAR(10)"},        // gap in the numbering, caption twice
                    {4, "丙", "c", "VARCHAR(10)", false},  // not a column
                    {5, "丁", "b", "BLOB(3)"},             // unknown type, shown after a hidden row
                    });
    problems = check_layouts(*connection);
    // Looks for a part of a message, and captures problems by reference, so it searches the list
    // from the latest check. The first list was empty, so a hit comes from brk.
    auto mentions = [&](const std::string& text) {
        for (auto& p : problems)
            if (p.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(mentions("序号应为2"));
    EXPECT_TRUE(mentions("显示名称重复: 甲"));
    EXPECT_TRUE(mentions("字段c不是表brk的列"));
    EXPECT_TRUE(mentions("类型无法识别: BLOB(3)"));
    EXPECT_TRUE(mentions("排在隐藏行之后"));
}

TEST_P(GridSelectTest, SelectListsNameEveryColumnByItsCaption) {
    add_field_rows(*connection, "lsda", morvantis::testing::list_rows());
    // The table gets a column for the hidden date too; the insert below relies on it.
    rebuild_table(*connection, *connection, "lsda", RebuildData::Empty);
    connection->execute("insert into lsda (bm, mc, sl, je, dj, rq) values ('01', 'A', 1.5, 10, 2.125, '2024-01-02')");

    // The trailing blank here and the capitals in the next select show that the table name is
    // matched without regard to either.
    auto shown = connection->query(build_grid_select(*connection, "lsda ", SelectMode::Shown));
    std::vector<std::string> names;
    for (auto& c : shown.columns) names.push_back(c.name);
    // The amount is missing because its show_module is "2", the date because its row is hidden.
    EXPECT_EQ(names, (std::vector<std::string>{"编码", "名称/规格", "数量", "单价"}));
    ASSERT_EQ(shown.rows.size(), 1u);
    EXPECT_EQ(shown.rows[0][2].decimal(), Decimal::from("1.5"));

    // The built text ends where a where clause can follow. Mode "2" brings in the hidden date but
    // still leaves out the amount.
    auto all = connection->query(build_grid_select(*connection, "LSDA", select_mode_of("2")) + " where bm=?", {"01"});
    names.clear();
    for (auto& c : all.columns) names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"编码", "名称/规格", "数量", "单价", "日期"}));
    EXPECT_EQ(all.rows.at(0)[4].text(), "2024-01-02");

    // The layout's caption-to-column map and header slots come from the same rows.
    Layout layout = Layout::load(*connection, "lsda ");
    EXPECT_EQ(layout.column_for_caption(" 数量 "), "sl");
    // Slots count from 0 over the shown rows: slot 3 is the amount, which has a header although no
    // select list carries it. The date is hidden, so slot 4 is the last.
    ASSERT_NE(layout.slot(3), nullptr);
    EXPECT_EQ(layout.slot(3)->caption(), "金额");
    EXPECT_EQ(layout.slot(5), nullptr);
}

TEST_P(GridSelectTest, UnusableSelectListsGiveAClearMessage) {
    add_field_rows(*connection, "lsda", morvantis::testing::list_rows());
    // No table behind the rows yet.
    EXPECT_THROW(build_grid_select(*connection, "lsda", SelectMode::Shown), FormsError);
    rebuild_table(*connection, *connection, "lsda", RebuildData::Empty);
    // No rows at all, and only excluded rows.
    EXPECT_THROW(build_grid_select(*connection, "nothing", SelectMode::All), FormsError);
    add_field_rows(*connection, "jeonly", {{1, "金额", "je", "NUMERIC(18,2)", true, "2"}});
    connection->execute("create table jeonly (ID integer primary key, je numeric(18,2))");
    // Caught by hand because the message is checked as well as the type; FAIL covers the case that
    // nothing is thrown.
    try {
        build_grid_select(*connection, "jeonly", SelectMode::All);
        FAIL();
    } catch (const FormsError& e) {
        EXPECT_NE(std::string(e.what()).find("没有可显示的字段"), std::string::npos);
    }
    // A field row naming a column the table lacks.
    add_field_rows(*connection, "lsda", {{7, "备注", "bz", "VARCHAR(10)"}});
    // The table was built before row 7 was added, so it has no column bz. One such row makes the
    // whole select list unusable.
    EXPECT_THROW(build_grid_select(*connection, "lsda", SelectMode::Shown), FormsError);
}

TEST_P(GridSelectTest, FooterTotalsSumTheWholeFilteredTable) {
    add_field_rows(*connection, "lsda", morvantis::testing::list_rows());
    rebuild_table(*connection, *connection, "lsda", RebuildData::Empty);
    for (auto& [bm, sl, je] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"01", "1.10", "2.67"}, {"02", "2.20", "0.01"}, {"01", "0.01", "1"}})
        connection->execute("insert into lsda (bm, sl, je) values (?, ?, ?)",
                            {bm, Decimal::from(sl), Decimal::from(je)});

    // Quantity: 1.10 + 2.20 + 0.01 = 3.31. Amount: 2.67 + 0.01 + 1 = 3.68, totalled although it is
    // not in the select list. The unit price ("01") gets no entry.
    auto totals = gridoption_totals(*connection, "lsda", false, {}, true, 10);
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0].caption, "数量");
    EXPECT_EQ(totals[0].text, "3.31");
    EXPECT_EQ(totals[1].caption, "金额");
    EXPECT_EQ(totals[1].text, "3.68");

    // The filter leaves the two rows of code 01: 1.10 + 0.01 = 1.11.
    totals = gridoption_totals(*connection, "lsda", false, {" where bm=?", {"01"}}, true, 10);
    EXPECT_EQ(totals[0].text, "1.11");
    // An empty list or one at its end: "0.00" without a sum.
    totals = gridoption_totals(*connection, "lsda", false, {" where no_such_column=1", {}}, false, 10);
    // The filter names a column that does not exist, so a sum sent to the database would fail; the
    // zeros come without one.
    EXPECT_EQ(totals[0].text, "0.00");
    EXPECT_EQ(totals[1].text, "0.00");
    // The walk takes one row per grid column: three columns reach the quantity only.
    EXPECT_EQ(gridoption_totals(*connection, "lsda", false, {}, true, 3).size(), 1u);
}

TEST(FieldMetadata, SqlLiteralsFollowTheServerType) {
    struct Case {
        const char* server_type;
        const char* sql_true;
        const char* sql_false;
    };
    // The last case is spelled in lower case and matches no known type, so the x and y set
    // beforehand must survive.
    for (auto c : {Case{"SQLSERVER", "1", "0"}, Case{"ACCESS", "true", "false"}, Case{"sqlserver", "x", "y"}}) {
        shell::LoginContext context;
        context.server_type = c.server_type;
        context.sql_true = "x";
        context.sql_false = "y";
        refresh_sql_literals(context);
        EXPECT_EQ(context.sql_true, c.sql_true) << c.server_type;
        EXPECT_EQ(context.sql_false, c.sql_false) << c.server_type;
    }
}

TEST(FooterTotals, StatisticsColumnsAfterTheKeys) {
    ColumnTexts grid;
    grid.captions = {"仓库", "品牌", "数量", "金额", "成本"};
    grid.rows = {{"A", "X", "1", "0", "2.5"}, {"B", "Y", "2", "0.00", "1.005"}};
    // The 2 skips the key columns, warehouse and brand. Then 1 + 2 gives "3.00", a zero sum gives
    // plain "0", and 2.5 + 1.005 = 3.505 rounds up to "3.51".
    auto totals = grid_column_totals(grid, 2);
    ASSERT_EQ(totals.size(), 3u);
    EXPECT_EQ(totals[0].caption, "数量");
    EXPECT_EQ(totals[0].text, "3.00");
    EXPECT_EQ(totals[1].text, "0");
    EXPECT_EQ(totals[2].text, "3.51");
}

INSTANTIATE_TEST_SUITE_P(Engines, GridSelectTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
