// The cashier journal frmCNZ opened from its menu entry: the empty journal,
// the query that narrows the list in place with the footer over the rows
// listed (also after a deletion), the categories its 类别 offers, and the
// list print under its own right with no total line.
#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>

#include "basedata/windows/basedata_list_window.h"
#include "forms/list_window.h"
#include "common/program_folder.h"
#include "finance/registers/windows/cashier_journal.h"
#include "orvexa/program_windows.h"
#include "platform/excel/recording_workbook.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "printing/print_output.h"
#include "printing/windows/print_test_support.h"
#include "queries/windows/query_window.h"
#include "support/windows/menu_entries.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using BaseDataListWindow = forms::ListWindow;
using ui::Answer;
using Texts = std::vector<std::string>;
using Footer = std::vector<std::pair<std::string, std::string>>;

// Drives the journal through its menu entry on a real account set. The tests insert their
// movements before calling open() and then read the list, its footer and the recorded messages.
class CashierJournalTest : public WindowTest {
protected:
    // Registers the windows, runs the function behind menu entry ZLFX and looks the opened window
    // up by name. The result is null when the entry is missing, the function does not run or the
    // window is not a list window, so callers assert on it first.
    BaseDataListWindow* open() {
        orvexa::register_program_windows(*catalog);
        const shell::MenuEntry* entry = find_menu_entry("ZLFX");
        if (!entry || !catalog->run_function(entry->right, entry->window, entry->modal)) return nullptr;
        return dynamic_cast<BaseDataListWindow*>(catalog->registry().find(entry->window));
    }
    // Fills date, category and amount; the other columns are left to the table. Amounts are whole
    // numbers, so 800 shows as 800.00 in the footer.
    void movement(const char* day, const char* category, int amount) {
        c().execute("insert into cnz (rq, lb, je) values (?, ?, ?)",
                    {std::string(day), std::string(category), Decimal(amount)});
    }
    // A result that is not an integer becomes -1, which no expected count equals.
    std::int64_t count(const std::string& sql) { return c().scalar(sql).integer().value_or(-1); }
};

// With no row to act on, modifying answers with a message while deleting stays silent. The
// messages are cleared in between so that the last check sees those of the deletion alone.
TEST_P(CashierJournalTest, AnEmptyJournalShowsZeroTotalsAndHasNothingToModifyOrDelete) {
    auto* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lbtitle->text().toStdString(), "演示公司出纳帐");
    EXPECT_EQ(list->windowTitle().toStdString(), "出纳帐");
    EXPECT_EQ(list->vsgrid1->row_count(), 0);
    EXPECT_EQ(list->footer(), (Footer{{"金额", "0.00"}}));
    list->modify_record();
    EXPECT_EQ(messages->texts(), Texts{basedata::kNothingToModifyMessage});
    messages->clear();
    list->delete_record();
    EXPECT_TRUE(messages->shown.empty());
}

// The footer adds amounts whatever their category: 5000 + 800 + 300 + 200 = 6300, the expense
// included. Filtered to one category it is 800 + 200 = 1000.
TEST_P(CashierJournalTest, TheQueryNarrowsTheListAndTheFooterFollowsTheRowsListed) {
    movement("2024-03-01", "期初", 5000);
    movement("2024-03-02", "收现金进帐", 800);
    movement("2024-03-03", "付费用开支", 300);
    movement("2024-03-04", "收现金进帐", 200);
    auto* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->footer(), (Footer{{"金额", "6300.00"}}));

    // search() hands nothing back here, so the query window is fetched from the registry under its
    // own name.
    list->search();
    auto* query = qobject_cast<queries::QueryWindow*>(catalog->registry().find(queries::kQueryWindowName));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->lbtitle->text().toStdString(), "演示公司出纳帐查询");
    // The first condition line takes the column by its caption and then the value; its comparison
    // is left as the window sets it.
    query->filter.Combo1[0]->setCurrentText("类别");
    query->filter.Text1[0]->setText("收现金进帐");
    ASSERT_TRUE(query->run_query());
    // Stops the test here if the filter fails, because the deletion below relies on row 0 being a
    // filtered row.
    ASSERT_EQ(list->vsgrid1->row_count(), 2);
    EXPECT_EQ(list->footer(), (Footer{{"金额", "1000.00"}}));

    // A deletion keeps the list filtered and the footer over it.
    list->vsgrid1->set_current(0, 0);
    // The answer must be waiting before delete_record() runs, since the confirmation is asked
    // inside that call.
    messages->answers = {Answer::Yes};
    list->delete_record();
    // Three of four movements remain in the table, so the rows hidden by the filter survive. Row 0
    // was the 800, which leaves 200 listed.
    EXPECT_EQ(count("select count(*) from cnz"), 3);
    EXPECT_EQ(list->vsgrid1->row_count(), 1);
    EXPECT_EQ(list->footer(), (Footer{{"金额", "200.00"}}));
}

// The layout stores the lookup of column lb as a query text. Running that text and reading its
// first column gives the choices, compared in order.
TEST_P(CashierJournalTest, TheCategoryOffersTheOpeningBalanceAndTheCashDayReportCaptions) {
    std::string lookup =
        c().scalar("select xzfieldname from gridoption where tablename = 'cnz' and fieldname = 'lb'").text();
    Texts offered;
    for (auto& row : c().query(lookup).rows) offered.push_back(row[0].text());
    EXPECT_EQ(offered, (Texts{"期初", "收现金进帐", "收支票进帐", "收员工还款", "付公司款", "付供应商款", "付费用开支",
                              "付员工借款"}));
}

TEST_P(CashierJournalTest, TheListPrintsUnderItsRightWithNoTotalLine) {
    movement("2024-03-02", "收现金进帐", 800);
    auto* list = open();
    ASSERT_NE(list, nullptr);
    TempFolder folder;
    set_program_folder(folder.path());
    // Printing needs the workbook template in the program folder, so the built one is copied into
    // the temporary folder first.
    std::filesystem::copy_file(built_program_folder() / "cnz.xlsx", std::filesystem::path(folder.path()) / "cnz.xlsx");
    // Both recorders must be in place before print() so that the request and the cells can be read
    // back afterwards.
    printing::ScopedRecordingPrintOutput output;
    excel::ScopedRecordingApplications workbooks;
    list->print();
    // Changed back before the first ASSERT, because a failing ASSERT leaves the test at once and
    // later tests would keep pointing at the temporary folder.
    set_program_folder("");
    EXPECT_TRUE(messages->shown.empty());
    ASSERT_EQ(output->requests.size(), 1u);
    auto cells = workbooks.sheet1().cell_texts();
    EXPECT_EQ(cells["A1"], "演示公司出纳帐");
    EXPECT_EQ(cells["B6"], "收现金进帐");
    // Looks through all recorded cells of the sheet, and a failure names the address.
    for (auto& [address, text] : cells) EXPECT_NE(text, "合计") << address;
    EXPECT_EQ(count("select count(*) from record where nr = '出纳帐打印'"), 1);

    // The window stays open while the user changes, so the right must be checked at printing and
    // not just on opening. The request count staying at 1 shows that the second print sent
    // nothing.
    context.current_user = "王五";
    messages->clear();
    list->print();
    EXPECT_EQ(messages->texts(), Texts{"对不起，你没有进入本功能的权限！"});
    EXPECT_EQ(output->requests.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Engines, CashierJournalTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
