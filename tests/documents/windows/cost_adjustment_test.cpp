// The cost adjustment list frmcbtz as an operator drives it: a posted row
// refuses modify and delete, the query re-selects the list in place, the
// print, and the summary voucher CB001 made from the posted rows of the
// table, made again over an unposted, a posted and a closed CB001; after a
// close it sums only the rows the closed CB001 does not cover, and the
// unpost all may not take back what the close rolled into the balances.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/program_folder.h"
#include "documents/document_messages.h"
#include "documents/posting/document_posting.h"
#include "documents/internal/cost_adjustment.h"
#include "documents/internal/windows/cost_adjustment_window.h"
#include "documents/windows/internal_test_support.h"
#include "forms/list_source.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "orvexa/program_windows.h"
#include "platform/ui/data_control.h"
#include "printing/print_output.h"
#include "stock/cost_adjustment_posting.h"
#include "queries/windows/query_window.h"
#include "session/access_code.h"

namespace morvantis::testing {
namespace {

using documents::CostAdjustmentWindow;
using ui::Answer;

class CostAdjustmentTest : public InternalDocumentTest {
protected:
    // A row of the list: goods, the stock quantity and the old and new unit costs.
    void adjustment(const char* goods, const char* quantity, const char* old_cost, const char* new_cost,
                    const char* state) {
        Decimal q = Decimal::from(quantity), before = Decimal::from(old_cost), after = Decimal::from(new_cost);
        c().execute(
            "insert into cbtz (ck, pp, xh, xysl, ydj, xydj, cjdj, tzje, rzzt) values ('一号库', '东鹏', ?, ?, ?, ?, ?, ?, ?)",
            {std::string(goods), q, before, after, after - before, (q * (after - before)).rounded(2),
             std::string(state)});
    }
    std::unique_ptr<CostAdjustmentWindow> open_list() {
        auto window = std::make_unique<CostAdjustmentWindow>(*catalog);
        window->load();
        return window;
    }
    void set_voucher_state(const char* state) {
        c().execute("update jzpz1 set flag = ? where j1 = 'CB001'", {std::string(state)});
        c().execute("update jzpz2 set flag = ? where j0 = 'CB001'", {std::string(state)});
    }
    // The CB001 lines as "account debit credit", in the order written.
    std::vector<std::string> voucher_lines() {
        std::vector<std::string> lines;
        for (auto& row : c().query("select km_code, j28, j29 from jzpz2 where j0 = 'CB001' order by ID").rows)
            lines.push_back(row[0].text() + " " + row[1].decimal_or_zero().fixed(2) + " " +
                            row[2].decimal_or_zero().fixed(2));
        return lines;
    }
};

TEST_P(CostAdjustmentTest, APostedRowRefusesModifyAndDelete) {
    adjustment("A100", "10", "6", "7", "已入帐");
    adjustment("B200", "5", "4", "3", "未入帐");
    auto list = open_list();
    ASSERT_EQ(list->vsgrid1->row_count(), 2);
    EXPECT_EQ(list->vsgrid1->text(0, 2).toStdString(), "A100");  // ordered by warehouse, brand, goods
    EXPECT_EQ(list->vsgrid1->caption(10).toStdString(), "调整金额");  // the eleventh column

    list->vsgrid1->set_current(0, 0);
    list->modify_record();
    list->delete_record();
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{documents::kPostedNoSaveMessage, documents::kPostedNoDeleteMessage}));
    EXPECT_EQ(count("select count(*) from cbtz"), 2);

    list->vsgrid1->set_current(1, 0);
    messages->answers = {Answer::Yes};
    list->delete_record();
    EXPECT_EQ(count("select count(*) from cbtz"), 1);
    EXPECT_EQ(list->vsgrid1->row_count(), 1);

    c().execute("delete from cbtz");
    list->load();
    messages->clear();
    list->modify_record();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kNoRowToModifyMessage});
}

TEST_P(CostAdjustmentTest, TheQueryNarrowsTheListInPlaceAndThePrintFillsItsTemplate) {
    orvexa::register_program_windows(*catalog);
    adjustment("A100", "10", "6", "7", "未入帐");
    adjustment("B200", "5", "4", "3", "未入帐");
    auto list = open_list();
    list->search();
    auto* query = qobject_cast<queries::QueryWindow*>(catalog->registry().find(queries::kQueryWindowName));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->table(), "CBTZ");
    EXPECT_EQ(query->mode(), "0");
    query->filter.Combo1[0]->setCurrentText("型号");
    query->filter.Text1[0]->setText("B200");
    ASSERT_TRUE(query->run_query());
    ASSERT_EQ(list->vsgrid1->row_count(), 1);
    EXPECT_EQ(list->vsgrid1->text(0, 2).toStdString(), "B200");

    TempFolder folder;
    set_program_folder(folder.path());
    std::filesystem::copy_file(std::filesystem::path(template_path()).parent_path().parent_path() / "cbtz.xlsx",
                               std::filesystem::path(folder.path()) / "cbtz.xlsx");
    printing::ScopedRecordingPrintOutput output;
    messages->clear();
    list->print();
    set_program_folder("");
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(output->requests.size(), 1u);
    EXPECT_EQ(count("select count(*) from record where nr = '成本调整打印'"), 1);
}

TEST_P(CostAdjustmentTest, CB001SumsThePostedRowsOfTheTableAndIsMadeAgainByTheSummaryVoucherRule) {
    adjustment("A100", "10", "6", "21", "已入帐");  // +150
    adjustment("B200", "5", "4", "14", "未入帐");   // +50
    auto list = open_list();
    list->make_voucher();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kUnpostedAdjustmentsMessage});
    EXPECT_EQ(count("select count(*) from jzpz1"), 0);

    c().execute("update cbtz set rzzt = '已入帐', tzje = -50 where xh = 'B200'");
    // The list narrowed to one row: the voucher still covers the table.
    list->Adodc1->set_record_source(forms::build_grid_select(context, "CBTZ", "1") + " where xh = ?",
                                    {std::string("A100")});
    list->Adodc1->refresh();
    list->rebind_list();
    ASSERT_EQ(list->vsgrid1->row_count(), 1);
    messages->clear();
    messages->answers = {Answer::Yes};  // 请确认是否把本单转入记帐凭证？
    list->make_voucher();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{documents::kMakeVoucherQuestion,
                                                           "产生成本调整*价格调高记帐凭证转入完毕！"}));
    EXPECT_EQ(voucher_lines(), (std::vector<std::string>{"511 0.00 100.00", "123 100.00 0.00"}));
    EXPECT_EQ(text("select j2 from jzpz1 where j1 = 'CB001'"), "2024-03-05");

    // In review: replaced after the question.
    c().execute("update cbtz set tzje = -200 where xh = 'B200'");  // the net is now a fall of 50
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();
    EXPECT_TRUE(messages->saw(ledger::kReplaceVoucherQuestion));
    EXPECT_TRUE(messages->saw("产生成本调整*价格调底记帐凭证转入完毕！"));
    EXPECT_EQ(voucher_lines(), (std::vector<std::string>{"123 0.00 50.00", "511 50.00 0.00"}));
    EXPECT_EQ(count("select count(*) from jzpz1"), 1);

    // Posted to the ledger: refused, naming it; the voucher stays as it is.
    set_voucher_state("已登帐");
    messages->clear();
    messages->answers = {Answer::Yes};
    list->make_voucher();
    EXPECT_TRUE(messages->saw("记帐凭证CB001已登帐,请先反登帐后再重新转入！"));
    EXPECT_EQ(text("select flag from jzpz1 where j1 = 'CB001'"), "已登帐");

    // Closed: its amounts are in the balances already and every row is
    // covered by it, so there is nothing left to book.
    set_voucher_state("已结转");
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kNoVoucherDataMessage});
    EXPECT_EQ(text("select flag from jzpz1 where j1 = 'CB001'"), "已结转");
    EXPECT_EQ(count("select count(*) from jzpz2 where j0 = 'CB001'"), 2);

    // Nothing to book.
    c().execute("update cbtz set tzje = 0");
    messages->clear();
    list->make_voucher();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kNoVoucherDataMessage});
}

TEST_P(CostAdjustmentTest, PostAllAndUnpostAllFromTheListTakeCB001WithThemUnlessItIsInTheLedger) {
    adjustment("A100", "10", "6", "7.5", "未入帐");  // stock 一号库 A100 10 at 6.00: +15.00
    auto list = open_list();
    list->post_all();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{stock::kAdjustmentsPostedMessage});
    EXPECT_EQ(text("select rzzt from cbtz"), "已入帐");
    EXPECT_EQ(number("select xyje from spdamx where ck = '一号库' and xh = 'A100'"), Decimal::from("75.00"));
    EXPECT_EQ(list->vsgrid1->row_count(), 1);  // the list read anew
    messages->clear();
    list->post_all();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{stock::kNothingToPostMessage});

    messages->answers = {Answer::Yes};
    list->make_voucher();
    ASSERT_EQ(count("select count(*) from jzpz1 where j1 = 'CB001'"), 1);

    // The access code refused: nothing asked further, nothing changed.
    messages->clear();
    messages->inputs = {std::string("wrong")};
    list->unpost_all();
    EXPECT_EQ(text("select rzzt from cbtz"), "已入帐");

    // CB001 in the ledger: the unpost all is refused, naming it.
    set_voucher_state("已登帐");
    messages->clear();
    messages->inputs = {session::access_code(context.work_date)};
    list->unpost_all();
    EXPECT_TRUE(messages->saw("记帐凭证CB001已登帐,请先反登帐后再反入帐！"));
    EXPECT_EQ(text("select rzzt from cbtz"), "已入帐");
    EXPECT_EQ(number("select xydj from spdamx where ck = '一号库' and xh = 'A100'"), Decimal::from("7.5"));
    EXPECT_EQ(count("select count(*) from jzpz1 where j1 = 'CB001'"), 1);

    // In review: deleted with the unposting.
    set_voucher_state("未审核");
    messages->clear();
    messages->inputs = {session::access_code(context.work_date)};
    list->unpost_all();
    EXPECT_TRUE(messages->saw(stock::kAdjustmentsUnpostedMessage));
    EXPECT_EQ(text("select rzzt from cbtz"), "未入帐");
    EXPECT_EQ(number("select xyje from spdamx where ck = '一号库' and xh = 'A100'"), Decimal::from("60.00"));
    EXPECT_EQ(count("select count(*) from jzpz1 where j1 = 'CB001'"), 0);
    EXPECT_EQ(count("select count(*) from jzpz2 where j0 = 'CB001'"), 0);
}

TEST_P(CostAdjustmentTest, AClosedCB001IsNeverCountedAgainNorTakenBackByTheUnpostAll) {
    adjustment("A100", "10", "6", "21", "未入帐");  // +150
    auto list = open_list();
    list->post_all();
    messages->answers = {Answer::Yes};
    list->make_voucher();
    ASSERT_EQ(voucher_lines(), (std::vector<std::string>{"511 0.00 150.00", "123 150.00 0.00"}));
    // Approved, posted, then rolled into the balances by the month close.
    ledger::move_voucher_states(c(), {ledger::kUnreviewed}, ledger::kApproved);
    ledger::move_voucher_states(c(), {ledger::kApproved}, ledger::kPosted);
    ledger::move_voucher_states(c(), {ledger::kPosted}, ledger::kClosed);

    // What the close rolled stays: the unpost all is refused, naming CB001,
    // and nothing changes (the costs, the rows, the voucher).
    auto unpost_refused = [&] {
        const std::vector<std::string> before = {text("select xydj from spdamx where xh = 'A100'"),
                                                 text("select rzzt from cbtz where xh = 'A100'"),
                                                 text("select count(*) from sptz"),
                                                 text("select count(*) from jzpz2 where j0 = 'CB001'")};
        messages->clear();
        messages->inputs = {session::access_code(context.work_date)};
        list->unpost_all();
        EXPECT_TRUE(messages->saw("记帐凭证CB001已结转,不能反入帐！"));
        EXPECT_FALSE(messages->saw(stock::kAdjustmentsUnpostedMessage));
        EXPECT_EQ(before, (std::vector<std::string>{text("select xydj from spdamx where xh = 'A100'"),
                                                    text("select rzzt from cbtz where xh = 'A100'"),
                                                    text("select count(*) from sptz"),
                                                    text("select count(*) from jzpz2 where j0 = 'CB001'")}));
    };
    unpost_refused();

    // No row the closed CB001 does not cover: nothing to book, nothing changed.
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kNoVoucherDataMessage});
    EXPECT_EQ(text("select flag from jzpz1 where j1 = 'CB001'"), "已结转");
    EXPECT_EQ(voucher_lines(), (std::vector<std::string>{"511 0.00 150.00", "123 150.00 0.00"}));

    // A new adjustment: the run replaces the closed CB001 with the new row alone.
    adjustment("B200", "5", "4", "14", "未入帐");  // +50
    list->post_all();
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{documents::kMakeVoucherQuestion,
                                                           ledger::kReplaceVoucherQuestion,
                                                           "产生成本调整*价格调高记帐凭证转入完毕！"}));
    EXPECT_EQ(voucher_lines(), (std::vector<std::string>{"511 0.00 50.00", "123 50.00 0.00"}));
    EXPECT_EQ(text("select flag from jzpz1 where j1 = 'CB001'"), "未审核");

    // Made again while in review: still the new row alone.
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(voucher_lines(), (std::vector<std::string>{"511 0.00 50.00", "123 50.00 0.00"}));

    // The CB001 now stored is only in review, but A100 was closed by the one
    // before it: the unpost all would take it back behind the ledger.
    unpost_refused();

    // A total read before the rows changed: the run is refused and nothing
    // is written (the uncovered total is 50, not 80).
    auto stale = documents::make_cost_adjustment_voucher(c(), Decimal::from("80"), "张三", context.work_date,
                                                         [] { return true; });
    EXPECT_EQ(stale.outcome, ledger::MakeResult::Outcome::Refused);
    EXPECT_EQ(stale.message, "转入的数据在确认期间已被改动,请重新转入！");
    EXPECT_EQ(voucher_lines(), (std::vector<std::string>{"511 0.00 50.00", "123 50.00 0.00"}));
    EXPECT_EQ(documents::uncovered_adjustment_total(c()), Decimal::from("50"));
}

TEST_P(CostAdjustmentTest, TheListShowsToTheCentWhatTheLedgerAndCB001Book) {
    // 420 at 10.333333 (4340.00) raised to 11.666667: the stock amount
    // becomes 4900.00, a change of 560.00. The add window's formulas leave
    // the difference at the cent (1.33) and 420 x 1.33 = 558.60.
    stock("一号库", "E500", "420", "10.333333");
    auto formula_row = [&](const char* goods, const char* quantity, const char* old_cost, const char* new_cost) {
        Decimal q = Decimal::from(quantity), difference = (Decimal::from(new_cost) - Decimal::from(old_cost)).rounded(2);
        c().execute("insert into cbtz (ck, pp, xh, xysl, ydj, xydj, cjdj, tzje, rzzt) "
                    "values ('一号库', '东鹏', ?, ?, ?, ?, ?, ?, '未入帐')",
                    {std::string(goods), q, Decimal::from(old_cost), Decimal::from(new_cost), difference,
                     (q * difference).rounded(2)});
    };
    formula_row("E500", "420", "10.333333", "11.666667");
    auto list = open_list();
    ASSERT_EQ(list->vsgrid1->row_count(), 1);
    auto shown = [&](int row, int column) { return Decimal::from(list->vsgrid1->text(row, column).toStdString()); };
    EXPECT_EQ(shown(0, 10), Decimal::from("560.00"));     // 调整金额
    EXPECT_EQ(shown(0, 11), Decimal::from("1.333334"));   // 单价差额

    // A row the add window has just written: the list shows it settled too.
    // B200 5 at 4.00 (20.00) lowered to 3.333333: 16.67, a change of -3.33
    // where 5 x -0.67 = -3.35.
    formula_row("B200", "5", "4", "3.333333");
    list->rebind_list();
    ASSERT_EQ(list->vsgrid1->row_count(), 2);
    Decimal list_total;
    for (int row = 0; row < list->vsgrid1->row_count(); ++row) list_total += shown(row, 10);
    EXPECT_EQ(list_total, Decimal::from("556.67"));

    list->post_all();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{stock::kAdjustmentsPostedMessage});
    EXPECT_EQ(number("select xyje from spdamx where ck = '一号库' and xh = 'E500'"), Decimal::from("4900.00"));
    EXPECT_EQ(number("select je from sptz where zy = '成本调整' and xh = 'E500'"), Decimal::from("560.00"));
    EXPECT_EQ(number("select je from sptz where zy = '成本调整' and xh = 'B200'"), Decimal::from("-3.33"));
    EXPECT_EQ(number("select sum(tzje) from cbtz"), list_total);
    Decimal after_post;
    for (int row = 0; row < list->vsgrid1->row_count(); ++row) after_post += shown(row, 10);
    EXPECT_EQ(after_post, list_total);

    messages->clear();
    messages->answers = {Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(voucher_lines(), (std::vector<std::string>{"511 0.00 556.67", "123 556.67 0.00"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, CostAdjustmentTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
