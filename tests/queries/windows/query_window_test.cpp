/*
 * Drives the query window from opening to result on each database engine. A test opens it through
 * the window catalog for a table and a mode, fills filter rows and runs the query; mode 1 shows
 * the lines in a separate result window, mode 0 requeries the opener's own grid and footer. The
 * fixture creates and fills the table on one connection while the windows read through a second
 * one held by the login context. That context, the catalog and the scripted messages are shared by
 * the helpers, and windows have to be closed and deleted before the context's connection goes.
 * Further tests cover stored default rows, computed cost amounts, line order, lookups and
 * printing.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "common/text.h"
#include "platform/excel/recording_workbook.h"
#include "printing/print_output.h"
#include "forms/form_roles.h"
#include "forms/forms_test_support.h"
#include "metadata/grid_select.h"
#include "metadata/table_rebuild.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "queries/windows/query_result_window.h"
#include "queries/windows/query_window.h"
#include "queries/windows/query_windows.h"
#include "session/login_context.h"
#include "session/window_catalog.h"

using namespace morvantis;
using namespace morvantis::queries;
using morvantis::testing::add_field_rows;
using morvantis::testing::FieldRow;

namespace {

// A list window as the base-data lists are: a data control `Adodc1`, a grid
// `vsgrid1` and footer pairs.
class ListWindow : public QWidget, public forms::FieldArrays {
public:
    // The children belong to this widget through their Qt parent. The footer pairs start hidden,
    // so a pair seen later was shown by the query, and footer() can tell it from an unused one.
    ListWindow() {
        Adodc1 = new ui::DataControl(this);
        Adodc1->setObjectName("Adodc1");
        vsgrid1 = new ui::Grid(this);
        vsgrid1->setObjectName("vsgrid1");
        for (int k = 0; k < 4; ++k) {
            labels.push_back(new QLabel(this));
            texts.push_back(new QLineEdit(this));
            labels.back()->hide();
            texts.back()->hide();
        }
    }
    std::vector<QLabel*>& Label1() override { return labels; }
    std::vector<QLineEdit*>& Text1() override { return texts; }
    ui::DataControl* Adodc1;
    ui::Grid* vsgrid1;
    std::vector<QLabel*> labels;
    std::vector<QLineEdit*> texts;
};

// The query window with the pick list replaced by a record of what it would list.
class RecordingQueryWindow : public QueryWindow {
public:
    using QueryWindow::QueryWindow;
    // Runs the select at once and keeps its rows, so a test can check what would be offered
    // without a dialog waiting for input.
    void show_pick_list(int index, const std::string& caption, const std::string& select,
                        const db::Params& params) override {
        picked_index = index;
        picked_caption = caption;
        listed = context().account_connection->query(select, params);
    }
    session::LoginContext& context() { return *context_ptr; }
    // Has to be set before a lookup button is pressed, as show_pick_list goes through it without a
    // check.
    session::LoginContext* context_ptr = nullptr;
    // Rows are reported counting from 1, so 0 means that no list was asked for.
    int picked_index = 0;
    std::string picked_caption;
    db::ResultSet listed;
};

// Qt carries out deleteLater only when its event is delivered, and no event loop runs in these
// tests. Call this before expecting a closed window to be gone or before releasing what it uses.
void flush_deletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Opens no window itself; each test does so through the catalog, with the opener and mode it
// needs.
class QueryWindowTest : public morvantis::testing::FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        // A lines table: a hidden unit price kept out of nothing, a hidden note.
        add_field_rows(*connection, "gdmx",
                       {{1, "单号", "dh", "VARCHAR(20)", true, "000"},
                        {2, "品名", "pm", "VARCHAR(40)", true, std::nullopt},
                        {3, "数量", "sl", "NUMERIC(18,2)", true, "20"},
                        {4, "金额", "je", "NUMERIC(18,2)", true, "20"},
                        {5, "备注", "bz", "VARCHAR(40)", false, std::nullopt}});
        // Builds the table from the field rows just added, so it has to follow them and come
        // before the inserts.
        metadata::rebuild_table(*connection, *connection, "gdmx", metadata::RebuildData::Empty);
        const char* insert = "insert into gdmx (dh, pm, sl, je, bz) values (?, ?, ?, ?, ?)";
        connection->execute(insert, {"D1", "abc", 10, 100, "x"});
        // abc and ABC differ in letter case alone, so a filter on abc finds both. Their sums, 10 +
        // 5 = 15.00 and 100 + 50.25 = 150.25, are the totals expected in several tests.
        connection->execute(insert, {"D2", "ABC", 5, "50.25", "y"});
        connection->execute(insert, {"D3", "abcd", 100, 1000, "z"});
        context.account_connection = test_server->connect(database);
        context.account_connection_string = context.account_connection->connection_string();
        register_query_windows(catalog);
    }
    void TearDown() override {
        // Windows go first and their pending deletions are delivered while the connection still
        // exists; a window destroyed after the reset could reach a connection that is gone.
        catalog.registry().close_all();
        flush_deletions();
        context.account_connection.reset();
        FormsTest::TearDown();
    }
    // Null while no result window is open, so a test asserts it before the first use.
    QueryResultWindow* result_window() {
        return dynamic_cast<QueryResultWindow*>(catalog.registry().find(kQueryResultWindowName));
    }
    // Rows count from 0. The field and operator are lists of the filter panel, while the value box
    // belongs to the window's own field array.
    static void set_row(QueryWindow& w, int i, const char* caption, const char* op, const char* value) {
        w.filter.Combo1[i]->setCurrentText(QString::fromUtf8(caption));
        w.filter.Combo2[i]->setCurrentText(QString::fromUtf8(op));
        w.Text1()[i]->setText(QString::fromUtf8(value));
    }
    static std::vector<std::string> footer(forms::FieldArrays& form) {
        std::vector<std::string> out;
        for (std::size_t k = 0; k < form.Label1().size(); ++k)
            if (!form.Label1()[k]->isHidden())
                out.push_back(form.Label1()[k]->text().toStdString() + "=" + form.Text1()[k]->text().toStdString());
        return out;
    }

    // Declared before the catalog, which is built from it; members are destroyed in reverse order,
    // so the context also outlives the catalog.
    session::LoginContext context;
    session::WindowCatalog catalog{context};
    ui::ScopedScriptedMessages messages;
};

TEST_P(QueryWindowTest, ResultModeShowsTheMatchingLinesWithEveryColumnAndTheirTotals) {
    QWidget opener;
    // The mode comes with a leading blank and must still count as result mode.
    QueryWindow* cx = open_query_window(catalog, &opener, "gdmx", " 1", "采购单");
    ASSERT_NE(cx, nullptr);
    EXPECT_EQ(cx->opener(), &opener);
    EXPECT_EQ(cx->lbtitle->text().toStdString(), "采购单查询");
    EXPECT_EQ(cx->filter.Combo1[0]->count(), 6);  // an empty entry and the five fields
    EXPECT_EQ(cx->filter.Combo2[0]->currentText().toStdString(), "=");
    EXPECT_EQ(cx->filter.Combo3[0]->currentText().toStdString(), "and");

    // Without a wildcard in the value the pattern matches abc and ABC but not abcd, and both lines
    // also pass the second row with quantities 10 and 5.
    set_row(*cx, 0, "品名", "%", "abc");
    set_row(*cx, 1, "数量", ">", "1");
    cx->uc_yes1->Command1->click();
    auto* result = result_window();
    ASSERT_NE(result, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    EXPECT_EQ(result->windowTitle().toStdString(), "gdmx");
    EXPECT_EQ(result->lbtitle->text().toStdString(), "采购单查询结果");
    EXPECT_EQ(result->vsgrid1->row_count(), 2);
    EXPECT_EQ(result->vsgrid1->column_count(), 5);  // the hidden note too
    EXPECT_EQ(result->vsgrid1->caption(4).toStdString(), "备注");
    EXPECT_EQ(footer(*result), (std::vector<std::string>{"数量=15.00", "金额=150.25"}));
    // Each caption and total is led by a blank, the first one too; the printed totals row repeats
    // this text as it stands.
    EXPECT_EQ(result->totals_line(), " 数量15.00 金额150.25");
    EXPECT_EQ(result->template_name(), "gdmxcxjg.xls");
    // The query window stays open for the next query, which refills the same result window.
    ASSERT_EQ(catalog.registry().find(kQueryWindowName), cx);

    // Row 1 keeps its quantity condition; the new first row alone already rules out all three
    // lines.
    set_row(*cx, 0, "单号", "=", "D9");
    cx->uc_yes1->Command1->click();
    EXPECT_EQ(result_window(), result);
    EXPECT_EQ(result->vsgrid1->row_count(), 0);
    // With no line found the footer pairs stay and show zero, so totals of the previous query
    // cannot linger.
    EXPECT_EQ(footer(*result), (std::vector<std::string>{"数量=0.00", "金额=0.00"}));
}

TEST_P(QueryWindowTest, ListModeRequeriesTheOpenersGridAndFooterThenCloses) {
    ListWindow list;
    list.Adodc1->set_connection(*context.account_connection);
    list.Adodc1->set_record_source(
        metadata::build_grid_select(*context.account_connection, "gdmx", metadata::SelectMode::Shown) + " order by dh");
    list.Adodc1->refresh();
    list.vsgrid1->bind(list.Adodc1);
    // The list starts with the shown fields only, so the hidden note is missing until the query
    // below brings it in.
    ASSERT_EQ(list.vsgrid1->column_count(), 4);

    QueryWindow* cx = open_query_window(catalog, &list, "gdmx", "0", "商品档案");
    ASSERT_NE(cx, nullptr);
    // Keeps D1 with 10 and D2 with 5 and drops D3 with 100.
    set_row(*cx, 0, "数量", "<", "50");
    set_row(*cx, 1, "数量", "=", "12a");  // rejected: the message, and the first row alone queries
    // The joiner must fall away with the rejected row. Were that row taken as true, the or would
    // let in all three lines.
    cx->filter.Combo3[0]->setCurrentText("or");
    EXPECT_TRUE(cx->run_query());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"数量:字段的数据不符，查询/统计条件被忽略！"}));
    EXPECT_EQ(list.vsgrid1->row_count(), 2);
    EXPECT_EQ(list.vsgrid1->column_count(), 5);  // every field, the hidden ones too
    // One bound value, the 50: the rejected row leaves neither a condition nor a parameter behind.
    EXPECT_EQ(list.Adodc1->record_source_params().size(), 1u);
    EXPECT_EQ(footer(list), (std::vector<std::string>{"数量=15.00", "金额=150.25"}));
    // The window has to be really deleted before the registry is asked for it.
    flush_deletions();
    EXPECT_EQ(catalog.registry().find(kQueryWindowName), nullptr);
}

TEST_P(QueryWindowTest, ARefusedQueryIsReportedAndLeavesTheOpenersListAsItWas) {
    ListWindow list;
    list.Adodc1->set_connection(*context.account_connection);
    // A select unlike the one the query would build, so the checks below can tell whether the
    // opener got its own back.
    list.Adodc1->set_record_source("select dh as 单号 from gdmx");
    list.Adodc1->refresh();
    list.vsgrid1->bind(list.Adodc1);
    // Metadata naming a column the table lacks.
    add_field_rows(*connection, "gdmx", {{6, "规格", "gg", "VARCHAR(20)", true, std::nullopt}});

    QueryWindow* cx = open_query_window(catalog, &list, "gdmx", "0", "商品档案");
    set_row(*cx, 0, "单号", "=", "D1");
    // The query selects the fields the metadata names, and the database refuses gg, which the
    // table does not have.
    EXPECT_FALSE(cx->run_query());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("查询失败"), std::string::npos);
    EXPECT_EQ(list.Adodc1->record_source(), "select dh as 单号 from gdmx");
    EXPECT_EQ(list.vsgrid1->row_count(), 3);
    // After a failure the window stays open with its rows, unlike after a successful query in this
    // mode.
    EXPECT_EQ(catalog.registry().find(kQueryWindowName), cx);

    // An opener that has gone: a message, nothing queried.
    connection->execute("delete from gridoption where tablename='gdmx' and fieldname='gg'");
    messages->clear();
    // List mode needs an opener to show the lines in, and here there is none.
    cx->prepare(nullptr, "gdmx", "0", "商品档案查询");
    EXPECT_FALSE(cx->run_query());
    EXPECT_EQ(messages->shown.size(), 1u);
}

TEST_P(QueryWindowTest, KeepingTheRowsAsDefaultsPresetsTheNextWindow) {
    QWidget opener;
    QueryWindow* cx = open_query_window(catalog, &opener, "gdmx", "1", "采购单");
    // Row index 1 is the second row, stored as the digit 2 in the third position of the field's
    // mark: 20 becomes 202.
    set_row(*cx, 1, "金额", "=", "");  // a field without a value still becomes the default
    set_row(*cx, 3, "品名", "=", "abc");
    // The rows are stored as defaults by the run itself, once this box is checked.
    cx->Check1->setChecked(true);
    EXPECT_TRUE(cx->run_query());
    EXPECT_EQ(trim(connection->scalar("select show_module from gridoption where tablename='gdmx' and fieldname='je'")
                       .text()),
              "202");
    EXPECT_EQ(trim(connection->scalar("select show_module from gridoption where tablename='gdmx' and fieldname='pm'")
                       .text()),
              "094");

    // The old window must be gone, or the open call would reuse it and the lists might show what
    // was chosen rather than what was stored.
    catalog.registry().close_all();
    flush_deletions();
    cx = open_query_window(catalog, &opener, "gdmx", "1", "采购单");
    // Neither the first nor the third row was filled, and the first comes back empty.
    EXPECT_EQ(cx->filter.Combo1[0]->currentText().toStdString(), "");
    EXPECT_EQ(cx->filter.Combo1[1]->currentText().toStdString(), "金额");
    EXPECT_EQ(cx->filter.Combo1[3]->currentText().toStdString(), "品名");
}

TEST_P(QueryWindowTest, StockOutLinesShowTheirCostAmountsWithoutRewritingTheTable) {
    // Clears the field rows the table already has, so the four added next are its whole layout and
    // the cost amount lands in column 3.
    connection->execute("delete from gridoption where tablename='CCD2'");
    add_field_rows(*connection, "CCD2",
                   {{1, "单号", "dh", "VARCHAR(20)", true, std::nullopt},
                    {2, "数量", "sl", "NUMERIC(18,2)", true, "20"},
                    {3, "成本单价", "cbdj", "NUMERIC(18,6)", true, "01"},
                    {4, "成本金额", "cbjemx", "NUMERIC(18,2)", true, "20"}});
    metadata::rebuild_table(*connection, *connection, "CCD2", metadata::RebuildData::Empty);
    // A stored amount left over from before the line was posted, and one
    // whose product rounds half away from zero.
    connection->execute("insert into ccd2 (dh, sl, cbdj, cbjemx) values ('C1', 3, 2.5, 0)");
    // 1 * 0.125 has to show as 0.13; rounding half to even would give 0.12. The other line gives 3
    // * 2.5 = 7.50.
    connection->execute("insert into ccd2 (dh, sl, cbdj, cbjemx) values ('C2', 1, 0.125, 0)");
    QWidget opener;
    auto shown_costs = [&] {
        std::vector<std::string> costs;
        ui::Grid& grid = *result_window()->vsgrid1;
        for (int r = 0; r < grid.row_count(); ++r) costs.push_back(grid.text(r, 3).toStdString());
        return costs;
    };
    // Reads the table on the fixture's own connection, past the window's select. It stays 0 as
    // long as showing the costs writes nothing back.
    auto stored = [&] { return connection->scalar("select sum(cbjemx) from ccd2").decimal_or_zero(); };

    // Spelled otherwise than the stock-out window spells it: the stored amounts.
    QueryWindow* cx = open_query_window(catalog, &opener, "ccd2", "1", "出仓单");
    EXPECT_TRUE(cx->run_query());
    EXPECT_EQ(shown_costs(), (std::vector<std::string>{"0.00", "0.00"}));

    cx = open_query_window(catalog, &opener, "CCD2", "1", "出仓单");
    EXPECT_TRUE(cx->run_query());  // no row filled: it runs all the same
    EXPECT_EQ(shown_costs(), (std::vector<std::string>{"7.50", "0.13"}));
    // The footer adds up the computed amounts, 7.50 + 0.13, not the zeros in the table.
    EXPECT_EQ(footer(*result_window()), (std::vector<std::string>{"数量=4.00", "成本金额=7.63"}));
    EXPECT_EQ(stored(), Decimal(0));

    // A condition on the amount reads the computed amount too.
    set_row(*cx, 0, "成本金额", ">", "1");
    // 7.50 passes and 0.13 does not. Compared with the stored zeros, no line would match.
    EXPECT_TRUE(cx->run_query());
    EXPECT_EQ(shown_costs(), (std::vector<std::string>{"7.50"}));
    EXPECT_EQ(footer(*result_window()), (std::vector<std::string>{"数量=3.00", "成本金额=7.50"}));
    EXPECT_EQ(stored(), Decimal(0));
}

// A document's lines come back in the order they were entered, also after
// the first was written again (which the server on its own shows last): in
// the stock-out's query, read through the select that prices its cost, and
// in the stock-in's, read from the table itself.
TEST_P(QueryWindowTest, ADocumentsLinesComeInTheOrderTheyWereEntered) {
    QWidget opener;
    for (const std::string table : {"CCD2", "JCD2"}) {
        SCOPED_TRACE(table);
        for (const char* model : {"L1", "L2", "L3"})
            connection->execute("insert into " + table + " (dh, xh, sl, dj, je) values ('D1', ?, 1, 2, 2)", {model});
        // Rewriting the first line is what makes the server's own order differ from the order of
        // entry.
        connection->execute("update " + table + " set sl = 2, je = 4 where xh = 'L1'");

        QueryWindow* cx = open_query_window(catalog, &opener, table, "1", "出仓单");
        ASSERT_NE(cx, nullptr);
        ASSERT_TRUE(cx->run_query());
        ui::Grid& grid = *result_window()->vsgrid1;
        // The column is looked up by its heading, as its position depends on the table's layout.
        // It stays -1 when the heading is missing, and the assertion stops the test before the
        // grid is read with it.
        int model_column = -1;
        for (int c = 0; c < grid.column_count(); ++c)
            if (trim(grid.caption(c).toStdString()) == "型号") model_column = c;
        ASSERT_GE(model_column, 0);
        std::vector<std::string> models;
        for (int r = 0; r < grid.row_count(); ++r) models.push_back(trim(grid.text(r, model_column).toStdString()));
        EXPECT_EQ(models, (std::vector<std::string>{"L1", "L2", "L3"}));
    }
}

TEST_P(QueryWindowTest, LookupListsTheValuesInUseOrAsksForAFieldFirst) {
    context.account_connection_string = context.account_connection->connection_string();
    session::LoginContext* ctx = &context;
    // Takes the place of the factory registered in SetUp under the same name, so open_query_window
    // builds the recording window; the cast below confirms it.
    catalog.add(kQueryWindowName, [ctx](session::WindowCatalog& c) {
        auto* w = new RecordingQueryWindow(c);
        w->context_ptr = ctx;
        return w;
    });
    QWidget opener;
    auto* cx = dynamic_cast<RecordingQueryWindow*>(open_query_window(catalog, &opener, "gdmx", "1", "采购单"));
    ASSERT_NE(cx, nullptr);
    // The third row has no field yet, so there is no column to list values from: a message comes
    // and the pick list is not opened.
    cx->Command1()[2]->click();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"请先选择需要查询的项目！"}));
    EXPECT_EQ(cx->picked_index, 0);

    set_row(*cx, 2, "品名", "=", "");
    cx->Command1()[2]->click();
    // Button index 2 is passed on as row 3.
    EXPECT_EQ(cx->picked_index, 3);
    EXPECT_EQ(cx->picked_caption, "品名");
    // abc and ABC are one value to the database.
    EXPECT_EQ(cx->listed.rows.size(), 2u);
}

TEST_P(QueryWindowTest, ReopenedForAnotherTableTheListsFollowTheTable) {
    // The mark's last digit makes this field the default of the first row.
    add_field_rows(*connection, "qtmx", {{1, "编号", "bh", "VARCHAR(20)", true, "001"}});
    metadata::rebuild_table(*connection, *connection, "qtmx", metadata::RebuildData::Empty);
    QWidget opener;
    QueryWindow* cx = open_query_window(catalog, &opener, "gdmx", "1", "采购单");
    set_row(*cx, 0, "品名", "=", "abc");
    QueryWindow* again = open_query_window(catalog, &opener, "qtmx", "1", "其它单");
    // The window is reused, so whatever was left from the first table has to be replaced by the
    // open call.
    EXPECT_EQ(again, cx);
    EXPECT_EQ(cx->filter.Combo1[0]->count(), 2);
    EXPECT_EQ(cx->filter.Combo1[0]->currentText().toStdString(), "编号");
    // A value left over from the first table would otherwise be applied to 编号 by the run below.
    EXPECT_TRUE(cx->Text1()[0]->text().isEmpty());
    EXPECT_TRUE(cx->run_query());
    EXPECT_EQ(result_window()->windowTitle().toStdString(), "qtmx");
    EXPECT_EQ(result_window()->template_name(), "qtmxcxjg.xls");
}

TEST_P(QueryWindowTest, PrintSendsTitleGridAndTotalsThroughTheQueriedTablesTemplate) {
    morvantis::testing::TempFolder folder;
    set_program_folder(folder.path());
    // The unnamed stream closes at the end of the statement, so the template is complete on disk
    // before the print looks for it.
    std::ofstream(std::filesystem::path(folder.path()) / "gdmxcxjg.xlsx") << "template";
    // From here until the end of the test, workbooks and print output are recorded for the checks
    // below.
    excel::ScopedRecordingApplications workbooks;
    printing::ScopedRecordingPrintOutput output;

    QWidget opener;
    QueryWindow* cx = open_query_window(catalog, &opener, "gdmx", "1", "采购单");
    set_row(*cx, 0, "品名", "%", "abc");
    ASSERT_TRUE(cx->run_query());
    result_window()->uc_print1->Command1->click();
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    auto& sheet = workbooks.sheet1();
    EXPECT_EQ(sheet.value("A1").display(), "采购单查询结果");
    EXPECT_EQ(sheet.value("A5").display(), "单号");
    EXPECT_EQ(sheet.value("E5").display(), "备注");
    EXPECT_EQ(sheet.value("A7").display(), "D2");
    // Headings are in row 5 and the two lines in 6 and 7, so the totals follow in row 8, with the
    // window's totals line beside the label.
    EXPECT_EQ(sheet.value("A8").display(), "合计");
    EXPECT_EQ(sheet.value("B8").display(), " 数量15.00 金额150.25");
    ASSERT_EQ(output->requests.size(), 1u);
    EXPECT_EQ(output->requests[0].kind, "preview");

    // The other table's result prints through its own template, which is missing here.
    add_field_rows(*connection, "qtmx", {{1, "编号", "bh", "VARCHAR(20)", true, std::nullopt}});
    metadata::rebuild_table(*connection, *connection, "qtmx", metadata::RebuildData::Empty);
    cx = open_query_window(catalog, &opener, "qtmx", "1", "其它单");
    ASSERT_TRUE(cx->run_query());
    // The table's one field is text without a footer mark, so there is nothing to total.
    EXPECT_EQ(result_window()->totals_line(), "");
    EXPECT_FALSE(result_window()->print());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"打印时打开Miscrsot Excel错误。"}));
    // Drops the path of the temporary folder, so that later tests do not look for templates there.
    set_program_folder("");
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryWindowTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
