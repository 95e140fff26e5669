/*
 * Runs the statistics windows against a real database, once per engine, and checks what reaches
 * the grid, the footer, the message list and the print sheets. A test picks groups, sums and
 * conditions in the statistics window; running it builds a statement whose rows land in a separate
 * result window, which the helpers find again through the catalog's registry. The fixture rebuilds
 * CCD2 with three known lines before each test, so the expected totals can be worked out by hand.
 * Windows must be closed and their deferred deletions run before the connections go.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>

#include "common/program_folder.h"
#include "forms/forms_test_support.h"
#include "metadata/table_rebuild.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "platform/ui/picture_button.h"
#include "printing/print_output.h"
#include "queries/windows/query_windows.h"
#include "queries/statistics.h"
#include "queries/windows/statistics_dialogs.h"
#include "queries/windows/statistics_result_window.h"
#include "queries/windows/statistics_window.h"
#include "session/login_context.h"
#include "session/window_catalog.h"
#include "shell/menu_table.h"

using namespace morvantis;
using namespace morvantis::queries;
using morvantis::testing::add_field_rows;

namespace {

// Qt holds deferred deletions back until an event loop picks them up, and these tests run none, so
// the events are delivered by hand.
void statistics_flush_deletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Stock-out lines over two brands and two departments; the stored cost
// amounts are all 0, as nothing writes them.
class StatisticsTest : public morvantis::testing::FormsTest {
protected:
    // The base SetUp comes first because it supplies the connection. The field rows must be in
    // place before the rebuild, which takes CCD2's columns from them, and the lines can only be
    // inserted after it.
    void SetUp() override {
        FormsTest::SetUp();
        connection->execute("delete from gridoption where tablename='CCD2'");
        add_field_rows(*connection, "CCD2",
                       {{1, "单号", "dh", "VARCHAR(20)", true, std::nullopt},
                        {2, "品牌", "pp", "VARCHAR(20)", true, std::nullopt},
                        {3, "部门", "bm", "VARCHAR(20)", true, std::nullopt},
                        {4, "金额", "je", "NUMERIC(18,2)", true, "20"},
                        {5, "数量", "sl", "NUMERIC(18,2)", true, "20"},
                        {6, "成本单价", "cbdj", "NUMERIC(18,6)", true, "01"},
                        {7, "成本金额", "cbjemx", "NUMERIC(18,2)", true, "20"},
                        {8, "备注 /说明", "bz", "VARCHAR(40)", true, std::nullopt}});
        metadata::rebuild_table(*connection, *connection, "CCD2", metadata::RebuildData::Empty);
        // The last three numbers are amount, quantity and unit cost. L1 costs 10 * 5 = 50, L2 4 *
        // 40 = 160 and L3 1 * 30 = 30, so brand A comes to 210 and brand B to 30.
        insert_line("L1", "A", "D1", 100, 10, 5, "x");
        insert_line("L2", "A", "D2", 200, 4, 40, "y");
        insert_line("L3", "B", "D1", 50, 1, 30, "x");
        // The row pairs the user u1, set as current user below, with the name that open_statistics
        // passes. x1 to x5 stay blank, and the print test runs with them like that.
        connection->execute("insert into qxszmx (x0, x1, x2, x3, x4, x5, bm, password) "
                            "values ('销售查询/统计', '', '', '', '', '', 'u1', '')");
        // The windows work through a second connection to the same database, so the lines inserted
        // through the fixture's own connection must be committed before they can be counted on
        // there.
        context.account_connection = test_server->connect(database);
        context.account_connection_string = context.account_connection->connection_string();
        context.current_user = "u1";
        // The blanks around the name are deliberate: the titles are expected to begin with 公司 and
        // no blank, which shows that the name is trimmed.
        context.company_name = " 公司 ";
        register_query_windows(catalog);
    }
    // Windows go first, then their pending deletions, then the connection they were given through
    // the context; the base fixture is taken down last.
    void TearDown() override {
        catalog.registry().close_all();
        statistics_flush_deletions();
        context.account_connection.reset();
        FormsTest::TearDown();
    }
    void insert_line(const std::string& dh, const std::string& pp, const std::string& bm, int je, int sl, int cbdj,
                     const std::string& bz) {
        connection->execute("insert into ccd2 (dh, pp, bm, je, sl, cbdj, cbjemx, bz) values (?, ?, ?, ?, ?, ?, 0, ?)",
                            {dh, pp, bm, je, sl, cbdj, bz});
    }
    // A failed open is only recorded, and the cast then gives null, so a caller that cannot go on
    // without the window should assert on the pointer.
    StatisticsWindow* open_statistics(const std::string& table = "CCD2") {
        EXPECT_TRUE(catalog.run_statistics("销售查询/统计", table));
        return dynamic_cast<StatisticsWindow*>(catalog.registry().find(kStatisticsWindowName));
    }
    // Null as long as no statistics have been shown; the refusal test relies on this to see that
    // no result window was opened.
    StatisticsResultWindow* result() {
        return dynamic_cast<StatisticsResultWindow*>(catalog.registry().find(kStatisticsResultWindowName));
    }
    // In a box that is not editable, setCurrentText ignores a caption missing from the list and
    // leaves the old choice, so a mistyped caption shows up only in later expectations.
    static void choose(QComboBox* box, const char* caption) { box->setCurrentText(QString::fromUtf8(caption)); }
    // The index counts from 0, while the comments in the tests count condition rows from 1: index
    // 3 is row 4.
    static void set_row(StatisticsWindow& w, int i, const char* caption, const char* op, const char* value) {
        choose(w.filter.Combo1[i], caption);
        choose(w.filter.Combo2[i], op);
        w.filter.Text1[i]->setText(QString::fromUtf8(value));
    }
    // Joins the cells of a row with bars and sorts the rows, so comparisons do not depend on the
    // order of the grid. A test about order must read the rows another way.
    static std::vector<std::string> rows_of(ui::Grid& grid) {
        std::vector<std::string> rows;
        for (int r = 0; r < grid.row_count(); ++r) {
            std::string row;
            for (int c = 0; c < grid.column_count(); ++c) row += (c ? "|" : "") + grid.text(r, c).toStdString();
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // Pairs each caption with the box of the same index and skips unused pairs. isHidden is true
    // only for a widget hidden itself, whereas isVisible would also be false whenever a parent is
    // not shown.
    static std::vector<std::string> footer(forms::FieldArrays& form) {
        std::vector<std::string> out;
        for (std::size_t k = 0; k < form.Label1().size(); ++k)
            if (!form.Label1()[k]->isHidden())
                out.push_back(form.Label1()[k]->text().toStdString() + "=" + form.Text1()[k]->text().toStdString());
        return out;
    }
    static std::vector<std::string> items(const QComboBox* box) {
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
        return out;
    }

    // Must stay declared before catalog, whose initializer uses it: members are built in order of
    // declaration.
    session::LoginContext context;
    session::WindowCatalog catalog{context};
    ui::ScopedScriptedMessages messages;
};

TEST_P(StatisticsTest, ByBrandThenByBrandAndDepartmentSumsTheCostAsPriced) {
    StatisticsWindow* tj = open_statistics();
    ASSERT_NE(tj, nullptr);
    EXPECT_EQ(tj->lbtitle->text().toStdString(), "公司销售查询/统计");
    // The numeric fields are missing from the group list, and the unit cost is missing from the
    // sum list too: only fields whose last setting is "20" are offered as sums.
    EXPECT_EQ(items(tj->Combo12), (std::vector<std::string>{"", "单号", "品牌", "部门", "备注 /说明"}));
    EXPECT_EQ(items(tj->Combo4), (std::vector<std::string>{"", "金额", "数量", "成本金额"}));
    EXPECT_EQ(tj->filter.Combo1[0]->count(), 9);

    choose(tj->Combo12, "品牌");
    choose(tj->Combo4, "金额");
    choose(tj->Combo5, "成本金额");
    tj->uc_yes1->Command1->click();
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    StatisticsResultWindow* tjjg = result();
    ASSERT_NE(tjjg, nullptr);
    EXPECT_EQ(tjjg->windowTitle().toStdString(), "返利统计结果");
    EXPECT_EQ(tjjg->lbtitle->text().toStdString(), "公司销售查询/统计结果");
    EXPECT_EQ(tjjg->vsgrid1->caption(0).toStdString(), "品牌");
    EXPECT_EQ(tjjg->vsgrid1->caption(2).toStdString(), "成本金额");
    // The cost column is quantity times unit cost summed over the lines: 10 * 5 + 4 * 40 = 210 for
    // A. Adding up the stored amounts would give 0.
    EXPECT_EQ(rows_of(*tjjg->vsgrid1), (std::vector<std::string>{"A|300.00|210.00", "B|50.00|30.00"}));
    EXPECT_EQ(footer(*tjjg), (std::vector<std::string>{"金额=350.00", "成本金额=240.00"}));
    // The cost is worked out for the result only; the stored amounts are still 0 after the run.
    EXPECT_EQ(connection->scalar("select sum(cbjemx) from ccd2").decimal_or_zero(), Decimal(0));

    // Level 2 alone stands first; a caption with a blank and a slash is an alias like any other.
    choose(tj->Combo12, "");
    choose(tj->Combo13, "备注 /说明");
    choose(tj->Combo14, "部门");
    tj->uc_yes1->Command1->click();
    // A second run refills the window that is already open, which is why tjjg stays valid through
    // the rest of the test.
    EXPECT_EQ(result(), tjjg);
    EXPECT_EQ(tjjg->vsgrid1->caption(0).toStdString(), "备注 /说明");
    // L1 and L3 share remark x and department D1, giving 100 + 50 = 150 and a cost of 50 + 30 =
    // 80.
    EXPECT_EQ(rows_of(*tjjg->vsgrid1),
              (std::vector<std::string>{"x|D1|150.00|80.00", "y|D2|200.00|160.00"}));

    choose(tj->Combo12, "品牌");
    choose(tj->Combo13, "部门");
    choose(tj->Combo14, "");
    choose(tj->Combo6, "数量");
    tj->uc_yes1->Command1->click();
    EXPECT_EQ(rows_of(*tjjg->vsgrid1),
              (std::vector<std::string>{"A|D1|100.00|50.00|10.00", "A|D2|200.00|160.00|4.00", "B|D1|50.00|30.00|1.00"}));
    EXPECT_EQ(footer(*tjjg), (std::vector<std::string>{"金额=350.00", "成本金额=240.00", "数量=15.00"}));
    EXPECT_TRUE(messages->shown.empty());
}

// Both engines give the groups in the order of their fields, level by level:
// an empty value first, letters without regard to their case, then Chinese.
TEST_P(StatisticsTest, GroupsComeInTheOrderOfTheirFieldsOnEveryEngine) {
    // Inserted out of order, so that the order of insertion cannot pass for the sorted one. The
    // Chinese names are expected by code point, 工, 总, 门; by pinyin 门市仓 would come before 总仓.
    for (const char* pp : {"门市仓", "总仓", "工程仓", "e", "D", "c"}) insert_line("M", pp, "D9", 1, 1, 0, "z");
    // Leaves the brand out, and its group must read as an empty text and come first.
    connection->execute("insert into ccd2 (dh, bm, je) values ('N', 'D9', 1)");
    StatisticsRequest request;
    request.table = "CCD2";
    request.group_by = {"品牌", "部门"};
    request.sums = {"金额"};
    StatisticsStatement statement = build_statistics(*connection, request);
    std::vector<std::string> groups;
    // Read straight from the query, since rows_of would sort the rows and hide the order under
    // test.
    for (const db::Row& row : connection->query(statement.sql, statement.params).rows)
        groups.push_back(row.at(0).text() + "|" + row.at(1).text());
    EXPECT_EQ(groups, (std::vector<std::string>{"|D9", "A|D1", "A|D2", "B|D1", "c|D9", "D|D9", "e|D9", "工程仓|D9",
                                                "总仓|D9", "门市仓|D9"}));
}

TEST_P(StatisticsTest, ConditionsJoinFlatWithAndBeforeOrAndTheirValuesBound) {
    StatisticsWindow* tj = open_statistics();
    choose(tj->Combo12, "品牌");
    choose(tj->Combo4, "金额");
    // c1 or c2 and c4: B, or D2 above 150; the joiner after the empty row 3 is not used.
    set_row(*tj, 0, "品牌", "=", "B");
    tj->filter.Combo3[0]->setCurrentText("or");
    set_row(*tj, 1, "部门", "=", "D2");
    tj->filter.Combo3[2]->setCurrentText("and");
    set_row(*tj, 3, "金额", ">", "150");
    ASSERT_TRUE(tj->run_statistics());
    EXPECT_EQ(rows_of(*result()->vsgrid1), (std::vector<std::string>{"A|200.00", "B|50.00"}));

    // A value that does not fit leaves its row out with the message; a quote is a value like any other.
    set_row(*tj, 1, "部门", "=", "D2' or '1'='1");
    set_row(*tj, 3, "金额", ">", "100and");
    ASSERT_TRUE(tj->run_statistics());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"金额:字段的数据不符，查询/统计条件被忽略！"}));
    EXPECT_EQ(rows_of(*result()->vsgrid1), (std::vector<std::string>{"B|50.00"}));

    // No condition: the whole table; the same field at two levels twice.
    for (int i = 0; i < 4; ++i) tj->filter.Text1[i]->clear();
    choose(tj->Combo13, "品牌");
    ASSERT_TRUE(tj->run_statistics());
    EXPECT_EQ(rows_of(*result()->vsgrid1), (std::vector<std::string>{"A|A|300.00", "B|B|50.00"}));
}

TEST_P(StatisticsTest, RefusalsAndARefusedStatementKeepTheChoices) {
    StatisticsWindow* tj = open_statistics();
    // First a sum without a group, then a group without a sum: each is refused with its own
    // message, and no result window appears.
    choose(tj->Combo4, "金额");
    EXPECT_FALSE(tj->run_statistics());
    choose(tj->Combo4, "");
    choose(tj->Combo12, "品牌");
    EXPECT_FALSE(tj->run_statistics());
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"请输入统计条件！", "请输入统计汇总数据！"}));
    EXPECT_EQ(result(), nullptr);

    choose(tj->Combo4, "金额");
    ASSERT_TRUE(tj->run_statistics());
    // A field row naming a column the table lacks.
    add_field_rows(*connection, "CCD2", {{9, "规格", "gg", "VARCHAR(20)", true, std::nullopt}});
    // Opening again would hand back the existing window, so it is closed and its deletion run
    // first. The old tj must not be used between here and the assignment below.
    catalog.registry().close_all();
    statistics_flush_deletions();
    tj = open_statistics();
    choose(tj->Combo12, "规格");
    choose(tj->Combo4, "金额");
    messages->clear();
    EXPECT_FALSE(tj->run_statistics());
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("gg"), std::string::npos);
    EXPECT_EQ(tj->Combo12->currentText().toStdString(), "规格");

    // The server refuses: its message, and the result window keeps its rows.
    choose(tj->Combo12, "品牌");
    ASSERT_TRUE(tj->run_statistics());
    messages->clear();
    // Calls the result window directly with a statement that the server cannot run, because the
    // choices in the statistics window would not produce one.
    EXPECT_FALSE(result()->show_statistics("x", "select nosuchcolumn from ccd2", {}, 0));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find("统计失败"), std::string::npos);
    EXPECT_EQ(rows_of(*result()->vsgrid1), (std::vector<std::string>{"A|300.00", "B|50.00"}));
}

TEST_P(StatisticsTest, FooterCoversMoreGroupsThanAPageAndAnEmptyResultShowsZeros) {
    {
        // One transaction spares 250 separate commits, and it has to be committed before the
        // window counts the lines.
        db::Transaction transaction(*connection);
        for (int i = 0; i < 250; ++i) insert_line("M" + std::to_string(1000 + i), "C", "D3", 2, 1, 1, "z");
        transaction.commit();
    }
    StatisticsWindow* tj = open_statistics();
    choose(tj->Combo12, "单号");
    choose(tj->Combo4, "金额");
    ASSERT_TRUE(tj->run_statistics());
    // The 250 new numbers and L1 to L3 make 253 groups. The footer must cover them all: 250 * 2 +
    // 350 = 850.
    EXPECT_EQ(result()->vsgrid1->row_count(), 253);
    EXPECT_EQ(footer(*result()), (std::vector<std::string>{"金额=850.00"}));

    set_row(*tj, 0, "单号", "=", "none");
    ASSERT_TRUE(tj->run_statistics());
    EXPECT_EQ(result()->vsgrid1->row_count(), 0);
    // With no groups the footer box shows a plain 0, while the totals line for printing still
    // formats it with two decimals.
    EXPECT_EQ(footer(*result()), (std::vector<std::string>{"金额=0"}));
    EXPECT_EQ(result()->totals_line(), " 金额0.00");
}

// Prints the same result twice, by the button of uc_grap1 and by that of uc_print1, and tells the
// two apart by cell A8.
TEST_P(StatisticsTest, BothPrintsGoThroughTheirTemplatesWithoutARight) {
    morvantis::testing::TempFolder folder;
    set_program_folder(folder.path());
    // The templates only have to exist under these names; their content is no workbook, as the
    // recording applications take the place of Excel.
    for (const char* name : {"tj.xlsx", "tjprint.xlsx"})
        std::ofstream(std::filesystem::path(folder.path()) / name) << "template";
    StatisticsWindow* tj = open_statistics();
    choose(tj->Combo12, "品牌");
    choose(tj->Combo4, "金额");
    choose(tj->Combo5, "成本金额");
    ASSERT_TRUE(tj->run_statistics());
    {
        // Both recorders live only in this block, so the second print starts with empty ones and
        // its count of one request is its own.
        excel::ScopedRecordingApplications workbooks;
        printing::ScopedRecordingPrintOutput output;
        result()->uc_grap1->Command1->click();
        auto& sheet = workbooks.sheet1();
        EXPECT_EQ(sheet.value("A1").display(), "公司销售查询/统计结果");
        EXPECT_EQ(sheet.value("A5").display(), "品牌");
        // The heading is in row 5 and the two brands fill rows 6 and 7, so row 8 is the first one
        // after the groups. It stays blank here, while the other print puts the totals there.
        EXPECT_EQ(sheet.value("A8").display(), "");
        ASSERT_EQ(output->requests.size(), 1u);
    }
    {
        excel::ScopedRecordingApplications workbooks;
        printing::ScopedRecordingPrintOutput output;
        result()->uc_print1->Command1->click();
        auto& sheet = workbooks.sheet1();
        EXPECT_EQ(sheet.value("A1").display(), "公司销售查询/统计结果");
        EXPECT_EQ(sheet.value("A8").display(), "合计");
        EXPECT_EQ(sheet.value("B8").display(), " 金额350.00 成本金额240.00");
        ASSERT_EQ(output->requests.size(), 1u);
    }
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    // Cleared while the temporary folder still exists, so that later tests are not pointed at a
    // folder that is gone.
    set_program_folder("");
}

TEST_P(StatisticsTest, OpenedAgainForAnotherTableTheListsFollowIt) {
    add_field_rows(*connection, "qtmx",
                   {{1, "编号", "bh", "VARCHAR(20)", true, "001"}, {2, "金额", "je", "NUMERIC(18,2)", true, "20"}});
    metadata::rebuild_table(*connection, *connection, "qtmx", metadata::RebuildData::Empty);
    connection->execute("insert into qtmx (bh, je) values ('Q1', 7)");
    StatisticsWindow* tj = open_statistics();
    choose(tj->Combo12, "品牌");
    choose(tj->Combo4, "金额");
    set_row(*tj, 0, "品牌", "=", "A");
    // The same window comes back, but for the new table: lists are refilled, and the old sum and
    // condition value are dropped, since they belonged to CCD2's fields.
    StatisticsWindow* again = open_statistics("qtmx");
    EXPECT_EQ(again, tj);
    EXPECT_EQ(tj->table(), "qtmx");
    EXPECT_EQ(items(tj->Combo12), (std::vector<std::string>{"", "编号"}));
    EXPECT_EQ(tj->Combo4->currentText().toStdString(), "");
    EXPECT_EQ(tj->filter.Combo1[0]->currentText().toStdString(), "编号");
    EXPECT_TRUE(tj->filter.Text1[0]->text().isEmpty());
    choose(tj->Combo12, "编号");
    choose(tj->Combo4, "金额");
    ASSERT_TRUE(tj->run_statistics());
    EXPECT_EQ(rows_of(*result()->vsgrid1), (std::vector<std::string>{"Q1|7.00"}));
}

TEST_P(StatisticsTest, FixedTableDialogsFillTheirListsAndDoNothingElse) {
    // Searches a menu tree to any depth. A lambda cannot name itself, so it is handed in as self
    // for the recursion.
    auto entries_open = [](const std::vector<shell::MenuEntry>& entries, const std::string& window, auto& self) -> bool {
        for (auto& entry : entries)
            if (entry.window == window || self(entry.children, window, self)) return true;
        return false;
    };
    for (const FixedTableDialogShape& shape : fixed_table_dialogs()) {
        for (auto& menu : shell::main_menus()) EXPECT_FALSE(entries_open(menu.entries, shape.name, entries_open));
        auto* dialog = dynamic_cast<FixedTableDialog*>(catalog.open(shape.name));
        ASSERT_NE(dialog, nullptr) << shape.name;
        EXPECT_EQ(dialog->windowTitle().toStdString(), shape.caption);
        EXPECT_EQ(items(dialog->rows.Combo2[1]), (std::vector<std::string>{"=", ">", "<", ">=", "<=", "%", "<>"}));
        // Confirming must leave the dialog open, as the cancel button is pressed on the same
        // pointer next. Only after that and the flush may the registry have lost it.
        dialog->uc_yes1->Command1->click();
        dialog->uc_cancel1->Command1->click();
        statistics_flush_deletions();
        EXPECT_EQ(catalog.registry().find(shape.name), nullptr);
    }
    // Opened afresh, since the loop closed every dialog. Its group list matches the one the
    // statistics window offers for CCD2.
    auto* sales = dynamic_cast<FixedTableDialog*>(catalog.open("frmxstj"));
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(items(sales->groups[0]), (std::vector<std::string>{"", "单号", "品牌", "部门", "备注 /说明"}));
    // Number captions reach neither a field box nor an operator box.
    for (QComboBox* box : sales->rows.Combo1) EXPECT_EQ(box->count(), 0);
    EXPECT_EQ(sales->checks.size(), 5u);
    EXPECT_TRUE(sales->Option1->isChecked());
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
}

// Runs every test above once for each engine value, so an expected text has to hold on all of
// them.
INSTANTIATE_TEST_SUITE_P(Engines, StatisticsTest, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

}  // namespace
