/*
 * Applies the grid's rules to one cell at a time and checks the places where a result can land:
 * the current line in the recordset, the stored row and the total fields of the document window.
 * The fixture writes the layout rows, line() inserts lines under one document number, and open()
 * joins recordset, line host and window. From there edit() plays the grid's handler and puts the
 * outcome into the window. Lines must be inserted before open() for the recordset to hold them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "metadata/gridoption.h"
#include "metadata/line_procedure.h"
#include "platform/db/paged_recordset.h"
#include "rules/field_rules.h"
#include "rules/rules_test_support.h"

using namespace morvantis;
using namespace morvantis::rules;
using morvantis::testing::add_rule;
using morvantis::testing::FakeWindow;
using morvantis::testing::numbered_fields;
using morvantis::testing::RulesTest;

namespace {

// Purchase lines "CGD2" shown through the layout "addcgd2" (columns 1 商品编码,
// 2 数量, 3 单价, 4 金额, 5 折扣, 6 日期, 7 备注) and stock-out lines "CCD2"
// through "addCCD2" (1 数量, 2 单价, 3 金额, 4 计价方式), opened as their line
// procedures return them, under a document window with twelve header fields.
class GridCellRulesTest : public RulesTest {
protected:
    // Old rows of both layouts go first, so the formulas added below are the only ones in force.
    // The xh of a row is the number that formulas use: 04=02*03 writes column 4 from columns 2 and
    // 3.
    void SetUp() override {
        RulesTest::SetUp();
        clear_rows({"addcgd2", "addCCD2"});
        replace_table({"CGD2",
                          {{"ID", db::ColumnType::identity()},
                           {"dh", db::ColumnType::text(20)},
                           {"spbm", db::ColumnType::text(20)},
                           {"sl", db::ColumnType::decimal(18, 2)},
                           {"dj", db::ColumnType::decimal(18, 2)},
                           {"je", db::ColumnType::decimal(18, 2)},
                           {"zk", db::ColumnType::decimal(18, 2)},
                           {"rq", db::ColumnType::date()},
                           {"bz", db::ColumnType::text(20)}}});
        replace_table({"CCD2",
                          {{"ID", db::ColumnType::identity()},
                           {"dh", db::ColumnType::text(20)},
                           {"sl", db::ColumnType::decimal(18, 2)},
                           {"dj", db::ColumnType::decimal(18, 2)},
                           {"je", db::ColumnType::decimal(18, 2)},
                           {"jjfs", db::ColumnType::text(2)}}});
        const std::string layout = metadata::kLineLayoutFormName;
        auto cgd = [&](int xh, const char* caption, const char* field, const char* type, const char* calc = "",
                       const char* calc1 = "") {
            add_rule(c(), {.xh = xh,
                           .table = "addcgd2",
                           .caption = caption,
                           .field = field,
                           .type = type,
                           .calc = calc,
                           .calc1 = calc1,
                           .formname = layout});
        };
        // The tests depend on the mix of formulas here: a total next to a line formula in column
        // 2, two totals in column 4, a chained formula in column 5. The lower-case type of column
        // 1 matters too, because the default for a null cell depends on its letter case.
        cgd(1, "商品编码", "spbm", "varchar(20)");
        cgd(2, "数量", "sl", "NUMERIC(18,2)", "#09", "04=02*03");
        cgd(3, "单价", "dj", "NUMERIC(18,2)", "04=02*03");
        cgd(4, "金额", "je", "NUMERIC(18,2)", "#10", "#11");
        cgd(5, "折扣", "zk", "NUMERIC(18,2)", "04=02/03*05");
        cgd(6, "日期", "rq", "DATETIME");
        cgd(7, "备注", "bz", "VARCHAR(20)", "04=02*99", "04=02+03");
        auto ccd = [&](int xh, const char* caption, const char* field, const char* type, const char* calc1 = "",
                       const char* calc2 = "") {
            add_rule(c(), {.xh = xh,
                           .table = "addCCD2",
                           .caption = caption,
                           .field = field,
                           .type = type,
                           .calc1 = calc1,
                           .calc2 = calc2,
                           .formname = layout});
        };
        ccd(1, "数量", "sl", "NUMERIC(18,2)", "03=01*02", "03=01+02");
        ccd(2, "单价", "dj", "NUMERIC(18,2)");
        ccd(3, "金额", "je", "NUMERIC(18,2)");
        ccd(4, "计价方式", "jjfs", "VARCHAR(2)");
    }

    // Adds the document number that open() asks for, so the line appears in the grid. Columns
    // missing from the values stay null, which several tests rely on.
    std::int64_t line(const char* table, const std::vector<std::pair<std::string, db::Value>>& values) {
        auto all = values;
        all.emplace_back("dh", "D1");
        return c().insert_row(table, all);
    }

    // Opens the document's lines on the current line `position` (from 0).
    void open(const std::string& procedure_name, int position = 0) {
        // The recordset is built first because the line host works on it, and the window then
        // borrows the host through a raw pointer. Calling this again replaces all three.
        auto procedure = metadata::generate_line_procedure(c(), procedure_name);
        ASSERT_TRUE(procedure);
        recordset = std::make_unique<db::PagedRecordset>();
        recordset->open(c(), procedure->sql, {"D1"});
        recordset->move_to(position);
        lines = std::make_unique<RecordsetLines>(*recordset);
        form = std::make_unique<FakeWindow>(window(numbered_fields(12), "cgd1"));
        form->line_host = lines.get();
        layout = procedure_name;
    }

    // Columns count from 1 here and in the formulas, but from 0 in line_value() and
    // line_field_name(), so edit(4) concerns line_value(3). Totals reach the window through
    // show_outcome(), not through the rule call itself.
    void edit(int column, const std::string& mask = masks::kGridAfterEdit) {
        show_outcome(apply_grid_cell_rules(rules_context(), *form, column, layout, lines->line_field_name(column - 1),
                                           mask),
                     *form);
    }

    // Reads from the database and not from the recordset, so a value set in the current line but
    // not yet saved does not show here.
    db::Value stored(const char* table, const char* column, std::int64_t id) {
        return c().scalar(std::string("select ") + column + " from " + table + " where ID=?", {id});
    }

    // The order matters: members are destroyed in reverse, so the window goes before the host it
    // points to, and the host before its recordset.
    std::unique_ptr<db::PagedRecordset> recordset;
    std::unique_ptr<RecordsetLines> lines;
    std::unique_ptr<FakeWindow> form;
    std::string layout;
};

// The line is inserted with nothing but its document number, so every edited cell is null.
// Defaults go into the recordset's current line, while the database row keeps its nulls.
TEST_P(GridCellRulesTest, NullCellsGetTheDefaultOfTheirType) {
    auto id = line("CGD2", {});
    open("addcgd2");
    for (int column : {1, 6, 7}) edit(column, "0000000");
    edit(4, "00000");                             // every mask
    EXPECT_TRUE(lines->line_value(0).is_null());  // lower-case type: no default
    EXPECT_EQ(lines->line_value(5).text(), "2024-03-05");
    EXPECT_EQ(lines->line_value(6).text(), " ");
    EXPECT_EQ(lines->line_value(3).decimal(), Decimal(0));
    // Not stored by these calls: no formula wrote the line.
    EXPECT_TRUE(stored("CGD2", "bz", id).is_null());
    EXPECT_TRUE(stored("CGD2", "rq", id).is_null());
}

TEST_P(GridCellRulesTest, LineFormulasAreStoredAtOnce) {
    auto id = line("CGD2", {{"sl", Decimal::from("3")}, {"dj", Decimal::from("2.5")}, {"zk", Decimal::from("3")}});
    open("addcgd2");
    edit(3);  // 单价: 04=02*03
    EXPECT_EQ(stored("CGD2", "je", id).decimal(), Decimal::from("7.5"));
    // The formula changed 金额, whose totals follow at once.
    EXPECT_EQ(form->text(10), "7.50");
    EXPECT_EQ(form->text(11), "7.50");

    // A chained formula stores its first step, reads it back and stores the second.
    recordset->set_value("单价", db::Value(Decimal::from("3")));
    recordset->set_value("数量", db::Value(Decimal::from("1")));
    edit(5);  // 折扣: 04=02/03*05 = 0.33 * 3
    EXPECT_EQ(stored("CGD2", "je", id).decimal(), Decimal::from("0.99"));
    EXPECT_EQ(stored("CGD2", "dj", id).decimal(), Decimal::from("3"));  // the line went with it

    // A malformed `calc` is ignored and the alternative column still runs.
    edit(7);  // 备注: 04=02*99, then 04=02+03
    // Quantity 1 plus price 3 gives 4; a product would have given 3, so the result shows which
    // formula ran.
    EXPECT_EQ(stored("CGD2", "je", id).decimal(), Decimal::from("4"));

    // A null operand writes nothing (the edited cell itself would get its default).
    recordset->set_value("数量", db::Value());
    edit(3);
    EXPECT_EQ(stored("CGD2", "je", id).decimal(), Decimal::from("4"));
    EXPECT_TRUE(messages->texts().empty());
}

// The amounts start as 1 and 10.13. The first edit turns the current one into 2 * 1.25 = 2.5, so
// the total becomes 2.5 + 10.13 = 12.63 and not 11.13.
TEST_P(GridCellRulesTest, ColumnTotalsComeFromTheGrid) {
    line("CGD2", {{"sl", Decimal::from("2")}, {"dj", Decimal::from("1.25")}, {"je", Decimal::from("1")}});
    line("CGD2", {{"sl", Decimal::from("0.5")}, {"je", Decimal::from("10.13")}});
    open("addcgd2");
    edit(2);  // 数量: "#09", then 04=02*03 on the current line
    EXPECT_EQ(form->text(9), "2.50");
    EXPECT_EQ(lines->line_value(3).decimal(), Decimal::from("2.5"));
    edit(4);  // 金额: "#10" and "#11", from what the grid shows (the current line's new 2.50)
    EXPECT_EQ(form->text(10), "12.63");
    EXPECT_EQ(form->text(11), "12.63");

    // After a line delete only the totals run.
    form->fields[9].text = "";
    // With 4 and 4 in the current line, the line formula would make the amount 16, so an amount
    // still at 2.5 shows that it was skipped. The quantity total does see the new value: 4 + 0.5 =
    // 4.50.
    recordset->set_value("数量", db::Value(Decimal::from("4")));
    recordset->set_value("单价", db::Value(Decimal::from("4")));
    for (int column = 1; column <= lines->line_field_count(); ++column) edit(column, masks::kGridLineDeleted);
    EXPECT_EQ(form->text(9), "4.50");
    EXPECT_EQ(form->text(10), "12.63");
    EXPECT_EQ(lines->line_value(3).decimal(), Decimal::from("2.5"));  // no line formula under "3"
}

// Header totals 10 and 11 belong to column 4, which is never edited here; it is only the target of
// the other columns' formulas. The first line adds a fixed 10 and the current second line the
// computed part, as in 10 + 2 * 3 = 16.00.
TEST_P(GridCellRulesTest, AColumnALineFormulaWritesBringsItsTotalsUpToDate) {
    line("CGD2", {{"sl", Decimal::from("1")}, {"je", Decimal::from("10")}});
    line("CGD2", {{"sl", Decimal::from("2")}, {"dj", Decimal::from("3")}, {"zk", Decimal::from("4")}});
    struct Case {
        int column;
        const char* what;
        const char* amount_total;  // header fields 10 and 11: the grid's 金额
    };
    const Case cases[] = {
        {3, "单价: 04=02*03", "16.00"},
        {5, "折扣, chained: 04=02/03*05", "12.68"},  // 2 / 3 = 0.67, * 4 = 2.68
        {2, "数量: its own total #09, then 04=02*03", "16.00"},
    };
    open("addcgd2", 1);
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, because the first and third expect the same 16.00 and a leftover
        // total would hide a missing update.
        form->fields[9].text = form->fields[10].text = "";
        edit(c.column);
        EXPECT_EQ(form->text(10), c.amount_total);
        EXPECT_EQ(form->text(11), c.amount_total);
    }
    EXPECT_EQ(form->text(9), "3.00");
    // A formula that writes nothing leaves the totals as they were.
    recordset->set_value("数量", db::Value());
    form->fields[9].text = "";
    edit(3);
    EXPECT_EQ(form->text(10), "");
}

// No line is inserted. Fields 9 and 10 start with other text to show that an empty grid writes a
// zero total instead of leaving the old one.
TEST_P(GridCellRulesTest, AnEmptyGridTotalsToZero) {
    open("addcgd2");
    form->fields[8].text = "9";
    form->fields[9].text = "9";
    edit(2, masks::kGridLineDeleted);
    edit(4, masks::kGridLineDeleted);
    EXPECT_EQ(form->text(9), "0.00");
    EXPECT_EQ(form->text(10), "0.00");
    EXPECT_EQ(form->text(11), "0.00");
}

// Method 1 takes calc1 and gives 2 * 3 = 6, method 0 takes calc2 and gives 2 + 3 = 5, and the
// other two methods tried leave the amount null.
TEST_P(GridCellRulesTest, ThePricingMethodChoosesTheStockOutFormula) {
    struct Case {
        const char* layout;
        const char* method;
        const char* amount;  // nullptr: nothing written
    };
    const Case cases[] = {
        {"addCCD2", "1", "6"},  // calc1: 数量 * 单价
        {"addCCD2", "0", "5"},  // calc2: 数量 + 单价
        {"addCCD2", "2", nullptr}, {"addCCD2", "", nullptr},
        {"addccd2", "0", "6"},  // another letter case is another layout: calc1
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " '" + c.method + "'");
        auto id = line("CCD2", {{"sl", Decimal::from("2")}, {"dj", Decimal::from("3")}, {"jjfs", c.method}});
        // All lines share one document, so the grid grows with each case. The previous recordset,
        // read before open() replaces it, counts the lines that were there before this insert,
        // which is the new line's position from 0: in the third case 2.
        open(c.layout, static_cast<int>(recordset ? recordset->record_count() : 0));
        edit(1);
        auto amount = stored("CCD2", "je", id);
        if (c.amount)
            EXPECT_EQ(amount.decimal(), Decimal::from(c.amount));
        else
            EXPECT_TRUE(amount.is_null());
    }
}

// The recordset still shows the line after its row is gone, so the formula computes an amount that
// cannot be stored. That must give one message and end editing, so no pending change stays behind.
TEST_P(GridCellRulesTest, ALineTheDatabaseRefusesIsReportedAndLeftAsStored) {
    auto id = line("CGD2", {{"sl", Decimal::from("3")}, {"dj", Decimal::from("2")}});
    open("addcgd2");
    c().execute("delete from CGD2 where ID=?", {id});  // another user deleted the line
    edit(3);
    EXPECT_EQ(messages->texts().size(), 1u);
    EXPECT_FALSE(recordset->editing());
}

// Position 1 lies past the single line. The total reads the whole grid and still runs, while the
// line formula of the same column is passed over without a message.
TEST_P(GridCellRulesTest, WithoutACurrentLineOnlyTotalsRun) {
    line("CGD2", {{"sl", Decimal::from("2")}});
    open("addcgd2", 1);  // after the last line
    edit(2);
    EXPECT_EQ(form->text(9), "2.00");
    EXPECT_TRUE(messages->texts().empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, GridCellRulesTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
