#include <gtest/gtest.h>

#include "forms/forms_test_support.h"
#include "metadata/grid_select.h"
#include "forms/line_procedure_source.h"
#include "metadata/line_procedure.h"
#include "metadata/table_rebuild.h"
#include "platform/db/select_text.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "platform/ui/messages.h"
#include "platform/ui/row_pick.h"
#include "platform/ui/twips.h"
#include "support/windows/keys.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

using namespace morvantis;
using morvantis::testing::add_field_rows;
using morvantis::testing::FieldRow;
using morvantis::testing::press_key;
using morvantis::testing::settle;

namespace {

TEST(SelectText, FindsTheListAndTheSingleTable) {
    struct Case {
        const char* sql;
        const char* list;
        const char* table;  // "" when not a single table
        bool combined;
    };
    const Case cases[] = {
        {"select  \"bm\" as \"编码 from x\", mc from lsda where a='from b' order by bm", "  \"bm\" as \"编码 from x\", mc ",
         "lsda", false},
        {"SELECT a FROM \"ck da\"", " a ", "ck da", false},
        {"select (select max(x) from t) as m from lsda", " (select max(x) from t) as m ", "lsda", false},
        {"select a from t1, t2", " a ", "", false},
        {"select a from t1 join t2 on t1.k=t2.k", " a ", "", false},
        {"select a from t1 q", " a ", "", false},
        {"select ck, sum(sl) from t group by ck", " ck, sum(sl) ", "", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.sql);
        auto parts = db::split_select(c.sql);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->list, c.list);
        EXPECT_EQ(parts->single_table, c.table);
        EXPECT_EQ(parts->grouped_or_combined, c.combined);
    }
    EXPECT_TRUE(db::split_select("select distinct a from t")->distinct);
    EXPECT_FALSE(db::split_select("addCCD2 '001'"));
    EXPECT_FALSE(db::split_select("select 1"));
}

class GridTest : public morvantis::testing::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        add_field_rows(*connection, "lsda", morvantis::testing::list_rows());
        metadata::rebuild_table(*connection, *connection, "lsda", metadata::RebuildData::Empty);
        forms::install_line_procedure_source();
    }
    void fill(int rows) {
        db::Transaction transaction(*connection);
        for (int i = 0; i < rows; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "%05d", i);
            // Names run backwards, so an order by name differs from the `ID` order.
            char name[16];
            std::snprintf(name, sizeof name, "N%05d", rows - i);
            connection->execute("insert into lsda (bm, mc, sl) values (?, ?, ?)", {code, name, Decimal(i)});
        }
        transaction.commit();
    }
    void open(ui::DataControl& control) {
        control.set_connection(*connection);
        control.set_record_source(metadata::build_grid_select(*connection, "lsda", metadata::SelectMode::Shown) +
                                  " order by bm");
        control.refresh();
    }
    // Types `text` into the editor of a cell and ends the edit with Enter.
    static void type_with_enter(ui::Grid& grid, int row, int column, const QString& text) {
        grid.open_editor(row, column);
        auto* editor = qobject_cast<QLineEdit*>(grid.view()->indexWidget(grid.model()->index(row, column)));
        ASSERT_TRUE(editor);
        editor->setText(text);
        press_key(*editor, Qt::Key_Return);
        settle();
    }
    ui::ScopedScriptedMessages messages;
};

TEST_P(GridTest, EditedCaptionAliasedCellIsWrittenBackAtOnce) {
    fill(3);
    ui::DataControl control;
    control.set_connection(*connection);
    control.set_record_source(metadata::build_grid_select(*connection, "lsda", metadata::SelectMode::Shown) + " order by bm");
    control.refresh();
    ui::Grid grid;
    grid.bind(&control);
    ASSERT_EQ(grid.column_count(), 4);  // the key rides along hidden
    EXPECT_EQ(grid.caption(1), "名称/规格");
    ASSERT_EQ(grid.row_count(), 3);
    EXPECT_EQ(grid.text(1, 0), "00001");

    auto* model = grid.model();
    EXPECT_TRUE(model->flags(model->index(1, 2)) & Qt::ItemIsEditable);
    ASSERT_TRUE(model->setData(model->index(1, 2), "7.456", Qt::EditRole));
    ASSERT_TRUE(model->setData(model->index(1, 1), "新/名", Qt::EditRole));
    EXPECT_EQ(connection->scalar("select sl from lsda where bm='00001'").decimal(), Decimal::from("7.46"));
    EXPECT_EQ(connection->scalar("select mc from lsda where bm='00001'").text(), "新/名");
    EXPECT_EQ(grid.text(1, 2), "7.46");

    // Text that is no number changes nothing and says so.
    EXPECT_FALSE(model->setData(model->index(0, 2), "abc", Qt::EditRole));
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(connection->scalar("select sl from lsda where bm='00000'").decimal(), Decimal(0));

    grid.set_footer_text(2, "7.46");
    EXPECT_EQ(grid.footer_text(2), "7.46");
    int clicked = -1;
    QObject::connect(&grid, &ui::Grid::row_double_clicked, [&](int row) { clicked = row; });
    emit grid.view()->doubleClicked(model->index(2, 0));
    EXPECT_EQ(clicked, 2);

    grid.set_column_format(3, "0.000000");
    EXPECT_EQ(grid.text(0, 3), "");
    connection->execute("update lsda set dj=? where bm='00000'", {Decimal::from("2.5")});
    control.refresh();
    EXPECT_EQ(grid.text(0, 3), "2.500000");
}

TEST_P(GridTest, ListOpensWithOnePageAndFetchesTheRestByKey) {
    fill(1000);
    ui::DataControl control;
    control.set_connection(*connection);
    control.set_page_size(50);
    control.set_record_source(metadata::build_grid_select(*connection, "lsda", metadata::SelectMode::Shown) +
                              " where sl >= ? order by \"名称/规格\"",
                              {Decimal(10)});
    control.refresh();
    ui::Grid grid;
    grid.bind(&control);
    auto& recordset = control.recordset();
    EXPECT_EQ(grid.row_count(), 50);
    EXPECT_EQ(recordset.reads(), 1);
    EXPECT_EQ(grid.text(0, 1), "N00001");
    EXPECT_FALSE(recordset.eof());
    EXPECT_EQ(recordset.reads(), 1);

    auto* model = grid.model();
    ASSERT_TRUE(model->canFetchMore({}));
    model->fetchMore({});
    EXPECT_EQ(grid.row_count(), 990);
    EXPECT_EQ(recordset.reads(), 2);  // the keys
    EXPECT_EQ(grid.text(989, 1), "N00990");
    EXPECT_EQ(grid.text(500, 1), "N00501");
    EXPECT_EQ(recordset.reads(), 4);  // two pages
    EXPECT_EQ(grid.text(0, 1), "N00001");  // the first page kept its place

    // Editing, adding and deleting work on a lazily read list.
    recordset.move_to(700);
    recordset.set_value("数量", Decimal(5));
    recordset.update();
    EXPECT_EQ(connection->scalar("select sl from lsda where mc='N00701'").decimal(), Decimal(5));
    recordset.add_new();
    recordset.set_value("编码", "X");
    recordset.set_value("数量", Decimal(50));
    recordset.update();
    EXPECT_EQ(recordset.position(), 990);
    EXPECT_EQ(recordset.record_count(), 991);
    recordset.move_to(3);
    recordset.delete_current();
    EXPECT_EQ(recordset.record_count(), 990);
    EXPECT_EQ(recordset.value("名称/规格").text(), "N00005");
    EXPECT_EQ(connection->scalar("select count(*) from lsda where mc='N00004'").integer(), 0);

    recordset.sort("编码", false);
    EXPECT_EQ(recordset.value("编码").text(), "X");
    recordset.set_filter([](const db::Row& row) { return row[0].text() == "00500"; });
    EXPECT_EQ(recordset.record_count(), 1);
}

TEST_P(GridTest, RecordSourcesOfEveryKind) {
    fill(2);
    ui::DataControl control;
    control.set_connection(*connection);
    control.set_record_source("lsda");
    control.refresh();
    EXPECT_EQ(control.recordset().record_count(), 2);
    EXPECT_EQ(control.shown_fields().size(), 6u);  // every column but `ID`

    control.set_record_source("select distinct bm from lsda order by bm");
    control.refresh();
    EXPECT_EQ(control.recordset().key_field(), -1);
    EXPECT_EQ(control.recordset().record_count(), 2);

    control.set_record_source("no_such_table");
    EXPECT_THROW(control.refresh(), std::exception);
    EXPECT_FALSE(control.is_open());
}

TEST_P(GridTest, LineProcedureCellsWriteBackToTheLinesTable) {
    add_field_rows(*connection, "tcd2",
                   {{1, "单号", "dh", "VARCHAR(20)"},
                    {2, "型号", "xh", "VARCHAR(30)"},
                    {3, "数量", "sl", "NUMERIC(18,2)"},
                    {4, "备注", "bz", "VARCHAR(40)"}});
    metadata::rebuild_table(*connection, *connection, "tcd2", metadata::RebuildData::Empty);
    add_field_rows(*connection, "addtcd2",
                   {{1, "型号", "xh", "VARCHAR(30)", true, std::nullopt, "单据增加"},
                    {2, "数量 (件)", "sl", "NUMERIC(18,2)", true, "00", "单据增加"},
                    {3, "备注", "bz", "VARCHAR(40)", false, std::nullopt, "单据增加"}});
    for (auto* line : {"A", "B"})
        connection->execute("insert into tcd2 (dh, xh, sl) values ('001', ?, 1)", {line});
    connection->execute("insert into tcd2 (dh, xh, sl) values ('002', 'C', 1)");

    auto procedure = metadata::generate_line_procedure(*connection, "ADDtcd2");
    ASSERT_TRUE(procedure);
    EXPECT_EQ(procedure->lines_table, "tcd2");
    EXPECT_EQ(procedure->captions, (std::vector<std::string>{"型号", "数量 (件)"}));

    ui::DataControl control;
    control.set_connection(*connection);
    control.set_record_source("addtcd2 ' 001 '");
    control.refresh();
    ui::Grid grid;
    grid.bind(&control);
    ASSERT_EQ(grid.row_count(), 2);
    ASSERT_EQ(grid.column_count(), 2);
    EXPECT_EQ(grid.text(1, 0), "B");
    ASSERT_TRUE(grid.model()->setData(grid.model()->index(1, 1), "3", Qt::EditRole));
    EXPECT_EQ(connection->scalar("select sl from tcd2 where xh='B'").decimal(), Decimal(3));
    EXPECT_EQ(connection->scalar("select sl from tcd2 where xh='C'").decimal(), Decimal(1));

    EXPECT_FALSE(metadata::generate_line_procedure(*connection, "lsda"));  // not a line layout
    auto call = metadata::parse_line_procedure_call("addCCD2 'O''Brien'");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->document_number, "O'Brien");
    EXPECT_FALSE(metadata::parse_line_procedure_call("addCCD2 '1'; drop table x"));
}

TEST_P(GridTest, EnterWalksOnThroughTheEditableCellsAndARefusedValueKeepsTheCursor) {
    fill(3);
    ui::DataControl control;
    open(control);
    ui::Grid grid;
    grid.bind(&control);
    grid.resize(600, 300);
    grid.show();
    grid.set_before_edit([](int, int column) { return column != 0; });  // the code stays as it is
    grid.set_enter_moves_on(true);
    std::vector<std::pair<int, int>> refused;
    QObject::connect(&grid, &ui::Grid::edit_refused, [&](int row, int column) { refused.emplace_back(row, column); });
    auto current = [&] { return std::pair(grid.current_row(), grid.current_column()); };

    // Enter on a cell: on to the right, then the first editable cell below.
    grid.set_current(0, 1);
    press_key(*grid.view(), Qt::Key_Return);
    EXPECT_EQ(current(), std::pair(0, 2));
    press_key(*grid.view(), Qt::Key_Enter);
    press_key(*grid.view(), Qt::Key_Return);
    EXPECT_EQ(current(), std::pair(1, 1));

    // A value the column cannot take is refused with its message; the cursor
    // stays on the cell, so the next value typed lands there.
    type_with_enter(grid, 1, 2, "abc");
    EXPECT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(refused, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(current(), std::pair(1, 2));
    type_with_enter(grid, 1, 2, "5");
    EXPECT_EQ(connection->scalar("select sl from lsda where bm='00001'").decimal(), Decimal(5));
    EXPECT_EQ(current(), std::pair(1, 3));

    // The last editable cell of the last row stays where it is.
    grid.set_current(2, 3);
    press_key(*grid.view(), Qt::Key_Return);
    EXPECT_EQ(current(), std::pair(2, 3));
    EXPECT_EQ(refused.size(), 1u);
}

TEST_P(GridTest, EnterOnTheCurrentRowPicksItAsADoubleClickDoes) {
    fill(3);
    ui::DataControl control;
    open(control);
    ui::Grid grid;
    grid.bind(&control);
    grid.set_editable(false);
    std::vector<int> picked;
    ui::pick_rows(*grid.view(), [&](const QModelIndex& row) {
        picked.push_back(row.row());
        if (row.row() == 0) throw std::runtime_error("坏了");
    });

    press_key(*grid.view(), Qt::Key_Return);  // no row yet
    grid.set_current(1, 2);
    press_key(*grid.view(), Qt::Key_Return);
    press_key(*grid.view(), Qt::Key_Enter);
    emit grid.view()->doubleClicked(grid.model()->index(2, 1));
    EXPECT_EQ(picked, (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(messages->shown.empty());

    // A pick that fails is told as any window action's failure.
    grid.set_current(0, 0);
    press_key(*grid.view(), Qt::Key_Return);
    EXPECT_EQ(picked.back(), 0);
    EXPECT_EQ(messages->shown.size(), 1u);
}

// The columns fit their texts as long as the grid has the room: a long name
// shows whole in a wide grid; in a narrow one only the widest column gives
// way, never below the upper bound, and the grid scrolls across. A width
// the operator chose is kept until the window fits the columns again.
TEST_P(GridTest, ColumnsFitTheirTextsWithinTheRoomTheGridHas) {
    const std::string long_name = "一、商品销售收入净额及其他业务利润合计数";
    connection->execute("insert into lsda (bm, mc, sl) values (?, ?, ?)", {"00001", long_name, Decimal(5)});
    connection->execute("insert into lsda (bm, mc, sl) values (?, ?, ?)", {"00002", "短名", Decimal::from("1234567.89")});
    ui::DataControl control;
    open(control);
    ui::Grid grid;
    grid.resize(900, 300);
    grid.show();
    grid.bind(&control);
    settle();
    QTableView* view = grid.view();
    const int name_needs = view->fontMetrics().horizontalAdvance(QString::fromStdString(long_name));
    const int number_needs = view->fontMetrics().horizontalAdvance("1234567.89");
    EXPECT_GE(view->columnWidth(1), name_needs);
    EXPECT_GE(view->columnWidth(2), number_needs);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);

    // Narrower than the texts need: the name gives way first, the numbers
    // stay whole, and the name keeps at least the upper bound.
    grid.resize(320, 300);
    settle();
    EXPECT_LT(view->columnWidth(1), name_needs);
    EXPECT_GE(view->columnWidth(1), ui::twips_to_pixels(ui::Grid::kDefaultFitMaxTwips));
    EXPECT_GE(view->columnWidth(2), number_needs);

    // Wide again: the operator drags a column, and the width stays his.
    grid.resize(900, 300);
    settle();
    view->setColumnWidth(1, 70);
    grid.resize(1000, 300);
    grid.rebind();
    settle();
    EXPECT_EQ(view->columnWidth(1), 70);
    grid.fit_columns(600, 2400);
    EXPECT_GE(view->columnWidth(1), name_needs);
}

// After a record is added through the list's recordset and the grid shows
// the list again, the record just added is the current row, so that what
// the window does next with "the current row" is done with it.
TEST_P(GridTest, TheRecordJustAddedIsTheCurrentRowAfterTheListIsShownAgain) {
    fill(3);
    ui::DataControl control;
    open(control);
    ui::Grid grid;
    grid.bind(&control);
    grid.set_current(0, 1);
    auto& recordset = control.recordset();
    recordset.add_new();
    recordset.set_value("编码", std::string("00009"));
    recordset.set_value("名称/规格", std::string("新加"));
    recordset.update();
    grid.rebind();
    ASSERT_EQ(grid.row_count(), 4);
    ASSERT_EQ(grid.current_row(), 3);
    EXPECT_EQ(grid.text(grid.current_row(), 0), "00009");
    EXPECT_EQ(grid.current_column(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, GridTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
