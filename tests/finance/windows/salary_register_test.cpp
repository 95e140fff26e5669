// The salary register frmyggz as an operator drives it, opened from its menu
// entry: the net pay of every row, the salary voucher G001 of the rows the
// list shows, made again by the summary-voucher rule (replaced while
// unposted, refused while posted, after a close only the rows it does not
// cover), and the list print with its total line and signature line.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "common/program_folder.h"
#include "finance/registers/salary_net_pay.h"
#include "finance/registers/windows/salary_register_window.h"
#include "finance/registers/salary_voucher.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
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

using finance::SalaryRegisterWindow;
using ui::Answer;
using Lines = std::vector<std::string>;
using Texts = std::vector<std::string>;

class SalaryRegisterTest : public WindowTest {
protected:
    SalaryRegisterWindow* open() {
        orvexa::register_program_windows(*catalog);
        const shell::MenuEntry* entry = find_menu_entry("YGGZ");
        if (!entry || !catalog->run_function(entry->right, entry->window, entry->modal)) return nullptr;
        return dynamic_cast<SalaryRegisterWindow*>(catalog->registry().find(entry->window));
    }
    // A row with its pay items; an empty optional is an empty item.
    void salary(const char* name, const char* department, std::optional<int> j1, std::optional<int> j2,
                std::optional<int> j3, std::optional<int> j4) {
        auto item = [](std::optional<int> v) { return v ? db::Value(Decimal(*v)) : db::Value(); };
        c().execute("insert into yggz (ygxm, bm, JSX1, JSX2, JSX3, JSX4) values (?, ?, ?, ?, ?, ?)",
                    {std::string(name), std::string(department), item(j1), item(j2), item(j3), item(j4)});
    }
    std::string net_pay(const char* name) {
        auto v = c().scalar("select SFGZ from yggz where ygxm = ?", {std::string(name)}).decimal();
        return v ? v->fixed(2) : "null";
    }
    std::string covered_by(const char* name) {
        return c().scalar("select pzh from yggz where ygxm = ?", {std::string(name)}).text();
    }
    // The list narrowed by the query window to one department.
    void filter_department(SalaryRegisterWindow& list, const char* department) {
        list.search();
        auto* query = qobject_cast<queries::QueryWindow*>(catalog->registry().find(queries::kQueryWindowName));
        ASSERT_TRUE(query);
        query->filter.Combo1[0]->setCurrentText("所属部门");
        query->filter.Text1[0]->setText(department);
        ASSERT_TRUE(query->run_query());
        if (list.vsgrid1->row_count() > 0) list.vsgrid1->set_current(0, 0);  // the operator picks a row
    }
    // The G001 lines as "account debit credit summary", in the order written.
    Lines g001_lines() {
        Lines lines;
        for (auto& row : c().query("select km_code, j28, j29, j2 from jzpz2 where j0 = 'G001' order by ID").rows)
            lines.push_back(row[0].text() + " " + row[1].decimal_or_zero().fixed(2) + " " +
                            row[2].decimal_or_zero().fixed(2) + " " + row[3].text());
        return lines;
    }
    void book_g001(std::string_view state) {
        ledger::set_voucher_state(c(), "G001", ledger::kUnreviewed, ledger::kPosted);
        if (state == ledger::kClosed) ledger::set_voucher_state(c(), "G001", ledger::kPosted, ledger::kClosed);
    }
    std::string made() const { return "产生员工工资*员工工资记帐凭证转入完毕！"; }
};

TEST_P(SalaryRegisterTest, NetPayCountsAnEmptyItemAsZeroAndListsTheWholeTableAgain) {
    auto* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lbtitle->text().toStdString(), "演示公司员工工资");
    EXPECT_EQ(list->windowTitle().toStdString(), "员工工资");
    EXPECT_EQ(list->vsgrid1->caption(6).toStdString(), "实发工资");  // the seventh field

    // An empty table is recomputed as well.
    list->compute_net_pay();
    EXPECT_EQ(messages->texts(), Texts{finance::kNetPayDoneMessage});

    salary("张三", "销售部", 1000, 200, 50, 100);
    salary("李四", "财务部", 1000, 200, std::nullopt, 100);
    salary("王五", "销售部", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    list->load();
    filter_department(*list, "销售部");
    ASSERT_EQ(list->vsgrid1->row_count(), 2);

    messages->clear();
    list->compute_net_pay();
    EXPECT_EQ(messages->texts(), Texts{finance::kNetPayDoneMessage});
    EXPECT_EQ(net_pay("张三"), "1150.00");
    EXPECT_EQ(net_pay("李四"), "1100.00");
    EXPECT_EQ(net_pay("王五"), "0.00");
    EXPECT_EQ(list->vsgrid1->row_count(), 3);  // the filter is dropped
    EXPECT_EQ(list->footer().back(), (std::pair<std::string, std::string>{"实发工资", "2250.00"}));
}

TEST_P(SalaryRegisterTest, G001SumsTheNetPayOfTheRowsListed) {
    salary("张三", "销售部", 1000, 200, 50, 100);    // 1150
    salary("李四", "财务部", 1000, 200, std::nullopt, 100);  // 1100
    salary("赵六", "销售部", 800, 0, 0, 0);           // 800
    salary("王五", "销售部", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    auto* list = open();
    ASSERT_NE(list, nullptr);

    // No net pay yet: the current row's 实发工资 is empty.
    list->make_voucher();
    EXPECT_EQ(messages->texts(), Texts{finance::kNoSalaryVoucherDataMessage});
    list->compute_net_pay();
    filter_department(*list, "销售部");
    ASSERT_EQ(list->vsgrid1->row_count(), 3);
    EXPECT_EQ(list->footer().back(), (std::pair<std::string, std::string>{"实发工资", "1950.00"}));

    // A current row of 0 blocks the voucher even though others carry net pay.
    list->vsgrid1->set_current(2, 0);
    messages->clear();
    list->make_voucher();
    EXPECT_EQ(messages->texts(), Texts{finance::kNoSalaryVoucherDataMessage});

    list->vsgrid1->set_current(0, 0);
    messages->clear();
    messages->answers = {Answer::No};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), Texts{finance::kMakeSalaryVoucherQuestion});
    EXPECT_TRUE(g001_lines().empty());

    messages->clear();
    messages->answers = {Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), (Texts{finance::kMakeSalaryVoucherQuestion, made()}));
    EXPECT_EQ(g001_lines(), (Lines{"205 0.00 1950.00 计提工资", "517003 1950.00 0.00 计提工资"}));
    EXPECT_EQ(c().scalar("select J7 from jzpz1 where j1 = 'G001'").decimal_or_zero().fixed(2), "1950.00");
    EXPECT_EQ(c().scalar("select J8 from jzpz1 where j1 = 'G001'").decimal_or_zero().fixed(2), "1950.00");
    EXPECT_EQ(c().scalar("select flag from jzpz1 where j1 = 'G001'").text(), ledger::kUnreviewed);
    EXPECT_EQ(c().scalar("select j2 from jzpz1 where j1 = 'G001'").text().substr(0, 10), "2024-03-05");
    EXPECT_EQ(covered_by("张三"), "G001");
    EXPECT_EQ(covered_by("李四"), "");
    EXPECT_EQ(net_pay("张三"), "1150.00");  // the rows are not changed otherwise

    // A query that finds nothing leaves no current row.
    filter_department(*list, "后勤部");
    ASSERT_EQ(list->vsgrid1->row_count(), 0);
    messages->clear();
    list->make_voucher();
    EXPECT_EQ(messages->texts(), Texts{finance::kNoSalaryVoucherDataMessage});
}

TEST_P(SalaryRegisterTest, G001IsReplacedWhileUnpostedRefusedWhilePostedAndAfterACloseSumsOnlyWhatItDoesNotCover) {
    salary("张三", "销售部", 1000, 200, 50, 100);    // 1150
    salary("李四", "财务部", 1000, 200, std::nullopt, 100);  // 1100
    auto* list = open();
    ASSERT_NE(list, nullptr);
    list->compute_net_pay();
    filter_department(*list, "销售部");
    messages->answers = {Answer::Yes};
    list->make_voucher();
    ASSERT_EQ(g001_lines(), (Lines{"205 0.00 1150.00 计提工资", "517003 1150.00 0.00 计提工资"}));

    // Unposted: the replace question; No keeps it.
    list->load();
    messages->clear();
    messages->answers = {Answer::Yes, Answer::No};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), (Texts{finance::kMakeSalaryVoucherQuestion, ledger::kReplaceVoucherQuestion}));
    EXPECT_EQ(g001_lines(), (Lines{"205 0.00 1150.00 计提工资", "517003 1150.00 0.00 计提工资"}));

    // Yes replaces it over another selection: the rows it no longer sums
    // are no longer marked as covered.
    filter_department(*list, "财务部");
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(),
              (Texts{finance::kMakeSalaryVoucherQuestion, ledger::kReplaceVoucherQuestion, made()}));
    EXPECT_EQ(g001_lines(), (Lines{"205 0.00 1100.00 计提工资", "517003 1100.00 0.00 计提工资"}));
    EXPECT_EQ(covered_by("张三"), "");
    EXPECT_EQ(covered_by("李四"), "G001");

    // Posted: refused, naming it, after the question and before any write.
    book_g001(ledger::kPosted);
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();
    ASSERT_EQ(messages->texts().size(), 2u);
    EXPECT_NE(messages->texts()[1].find("G001"), std::string::npos);
    EXPECT_EQ(g001_lines(), (Lines{"205 0.00 1100.00 计提工资", "517003 1100.00 0.00 计提工资"}));

    // Closed: its rows are in the balances; the whole list now sums the rest.
    ledger::set_voucher_state(c(), "G001", ledger::kPosted, ledger::kClosed);
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();  // still the 财务部 row alone: all of it covered
    EXPECT_EQ(messages->texts(), Texts{finance::kNoSalaryVoucherDataMessage});
    list->load();
    list->vsgrid1->set_current(0, 0);
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(),
              (Texts{finance::kMakeSalaryVoucherQuestion, ledger::kReplaceVoucherQuestion, made()}));
    EXPECT_EQ(g001_lines(), (Lines{"205 0.00 1150.00 计提工资", "517003 1150.00 0.00 计提工资"}));
    EXPECT_EQ(c().scalar("select pzjz from yggz where ygxm = '李四'").integer(), 1);
    EXPECT_EQ(covered_by("张三"), "G001");
}

// The rows a posted or closed G001 covers keep the pay the ledger holds:
// neither the modify and delete windows nor the net pay change them.
TEST_P(SalaryRegisterTest, RowsABookedG001CoversKeepThePayTheLedgerHolds) {
    salary("张三", "销售部", 1000, 200, 50, 100);  // 1150
    salary("李四", "财务部", 300, 60, std::nullopt, 0);  // 360
    auto* list = open();
    ASSERT_NE(list, nullptr);
    list->compute_net_pay();
    list->vsgrid1->set_current(0, 0);
    messages->answers = {Answer::Yes};
    list->make_voucher();
    ASSERT_EQ(covered_by("李四"), "G001");
    book_g001(ledger::kPosted);
    const std::string refused = "记帐凭证G001" + std::string(ledger::kPosted) + ",请先反登帐后再";

    // Any write through the list's records (the modify window writes so).
    auto& records = list->Adodc1->recordset();
    records.move_to(1);
    ASSERT_EQ(records.value("员工姓名").text(), "李四");
    records.set_value("基本工资", Decimal(450));
    try {
        records.update();
        ADD_FAILURE() << "written";
    } catch (const db::WriteRefused& refusal) {
        EXPECT_EQ(std::string(refusal.what()), refused + "修改！");
    }
    records.cancel_update();
    list->vsgrid1->set_current(1, 0);
    messages->clear();
    messages->answers = {Answer::Yes};
    list->delete_record();
    ASSERT_FALSE(messages->texts().empty());
    EXPECT_EQ(messages->texts().back(), refused + "删除！");

    // A pay item changed behind the list: the net pay would change the row.
    c().execute("update yggz set JSX1 = 450 where ygxm = '李四'");
    messages->clear();
    list->compute_net_pay();
    ASSERT_EQ(messages->texts().size(), 1u);
    EXPECT_NE(messages->texts()[0].find(refused + "修改！"), std::string::npos) << messages->texts()[0];
    EXPECT_EQ(net_pay("李四"), "360.00");
    EXPECT_EQ(net_pay("张三"), "1150.00");
    EXPECT_EQ(c().scalar("select count(*) from yggz").integer(), 2);
}

// A row an unposted G001 holds changes and goes freely; once its net pay
// changes (the net pay run) or it goes (the delete), G001 no longer holds
// what the rows say and is not reviewed until it is made again.
TEST_P(SalaryRegisterTest, G001WhoseRowsChangedIsReviewedOnlyOnceMadeAgain) {
    salary("张三", "销售部", 1000, 200, 50, 100);  // 1150
    salary("李四", "财务部", 300, 60, std::nullopt, 0);  // 360
    auto* list = open();
    ASSERT_NE(list, nullptr);
    list->compute_net_pay();
    list->vsgrid1->set_current(0, 0);
    const auto make_again = [&](const std::string& total) {
        list->load();
        list->vsgrid1->set_current(0, 0);
        messages->clear();
        messages->answers = {Answer::Yes, Answer::Yes};
        list->make_voucher();
        EXPECT_EQ(messages->texts().back(), made());
        EXPECT_EQ(c().scalar("select J7 from jzpz1 where j1 = 'G001'").decimal_or_zero().fixed(2), total);
    };
    // Review all: "审核完毕" or why not; taken back, so that G001 may be made again.
    const auto review_all = [&]() -> std::string {
        try {
            ledger::approve_all_vouchers(c(), "会计");
        } catch (const std::exception& refused) {
            return refused.what();
        }
        ledger::unapprove_all_vouchers(c());
        return ledger::kApprovedAllMessage;
    };
    const std::string out_of_date = "记帐凭证G001中的单据已删除或修改,请重新产生凭证后再审核！";
    make_again("1510.00");

    // A pay item is no part of G001 until the net pay is run again.
    auto& records = list->Adodc1->recordset();
    records.move_to(1);
    ASSERT_EQ(records.value("员工姓名").text(), "李四");
    records.set_value("基本工资", Decimal(450));
    records.update();
    EXPECT_EQ(review_all(), ledger::kApprovedAllMessage);
    messages->clear();
    list->compute_net_pay();
    EXPECT_EQ(net_pay("李四"), "510.00");
    EXPECT_EQ(review_all(), out_of_date);
    make_again("1660.00");
    EXPECT_EQ(review_all(), ledger::kApprovedAllMessage);

    // The delete of a row it holds asks as always and says nothing more.
    list->vsgrid1->set_current(0, 0);
    messages->clear();
    messages->answers = {Answer::Yes};
    list->delete_record();
    EXPECT_EQ(messages->texts(), Texts{"确认要删除员工工号:吗?"});
    EXPECT_EQ(c().scalar("select count(*) from yggz").integer(), 1);
    EXPECT_EQ(review_all(), out_of_date);
    make_again("510.00");
    EXPECT_EQ(review_all(), ledger::kApprovedAllMessage);
}

TEST_P(SalaryRegisterTest, TheListPrintsItsFooterAsTheTotalLineAndTheSignatureLineUnderIt) {
    salary("张三", "销售部", 1000, 200, 50, 100);
    salary("李四", "财务部", 1000, 200, std::nullopt, 100);
    auto* list = open();
    ASSERT_NE(list, nullptr);
    list->compute_net_pay();
    filter_department(*list, "财务部");

    TempFolder folder;
    set_program_folder(folder.path());
    std::filesystem::copy_file(built_program_folder() / "yggz.xlsx", std::filesystem::path(folder.path()) / "yggz.xlsx");
    printing::ScopedRecordingPrintOutput output;
    excel::ScopedRecordingApplications workbooks;
    messages->clear();
    list->print_list();
    set_program_folder("");
    EXPECT_TRUE(messages->shown.empty());
    ASSERT_EQ(output->requests.size(), 1u);
    auto cells = workbooks.sheet1().cell_texts();
    EXPECT_EQ(cells["A1"], "演示公司员工工资");
    EXPECT_EQ(cells["A6"], "");      // 员工工号 of the one row listed
    EXPECT_EQ(cells["B6"], "李四");
    EXPECT_EQ(cells["A7"], "合计");
    EXPECT_EQ(cells["B7"], " 基本工资1000.00 奖金200.00 津贴补贴0.00 扣款100.00 实发工资1100.00");
    EXPECT_EQ(cells["A8"], "地区经理：         会计主管：           出纳：       制单人：系统管理员");
    EXPECT_EQ(c().scalar("select count(*) from record where nr = '员工工资打印'").integer(), 1);

    // Without the print right nothing is printed.
    context.current_user = "王五";
    messages->clear();
    list->print_list();
    EXPECT_EQ(messages->texts(), Texts{"对不起，你没有进入本功能的权限！"});
    EXPECT_EQ(output->requests.size(), 1u);
}

TEST(SalaryCashierTemplates, SalaryAndCashierTemplatesAreInstalled) { expect_templates_installed({"yggz", "cnz"}); }

INSTANTIATE_TEST_SUITE_P(Engines, SalaryRegisterTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
