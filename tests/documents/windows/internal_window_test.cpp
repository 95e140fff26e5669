// The internal stock document windows as an operator drives them: opening
// from the menu entries, goods taken from the stock of the document's
// warehouse, the Enter walk, the split's amount spread and product lookup,
// the brand check, posting and unposting with their questions, the damage
// voucher, the transfer's warehouses, the refusals of a posted document, the
// tidy, the arrows, the query and the print.
#include <gtest/gtest.h>

#include <QPushButton>
#include <filesystem>

#include "common/program_folder.h"
#include "documents/document_messages.h"
#include "documents/posting/document_posting.h"
#include "documents/internal/windows/cost_adjustment_window.h"
#include "documents/internal/internal_save.h"
#include "documents/windows/internal_test_support.h"
#include "forms/records/document_lines.h"
#include "kinds/stock_facet.h"
#include "orvexa/program_windows.h"
#include "platform/ui/data_control.h"
#include "stock/stock_posting.h"
#include "printing/print_output.h"
#include "queries/windows/query_window.h"
#include "session/access_code.h"
#include "support/windows/document_window_controls.h"
#include "support/test_databases.h"

namespace morvantis::testing {
namespace {

using documents::BusinessDocumentWindow;
using documents::SaveOutcome;
using ui::Answer;

// The tests act through the window and check against the database. The helpers below read the
// stored rows, so a value that is merely displayed does not satisfy them.
class InternalWindowTest : public InternalDocumentTest {
protected:
    // Worked out afresh from the work date in the context at each call. Every unpost that is meant
    // to get past the code prompt scripts this value as its input.
    std::string access_code() { return session::access_code(context.work_date); }
    // The posting state as stored in rzzt. A new document gives an empty text, a posted one 已入帐
    // and an unposted one 未入帐, so "never posted" and "posted and taken back" can be told apart.
    // The table name is joined into the select because a name cannot be bound; the number is
    // bound.
    std::string state(const char* table, const std::string& dh) {
        return text(std::string("select rzzt from ") + table + " where dh = ?", {dh});
    }
    // One goods row of one warehouse in spdamx. The quantity xysl is read unless another column is
    // named, as with xyje for the amount. The column is joined into the select, so pass only a
    // literal column name.
    Decimal balance(const char* warehouse, const char* goods, const char* column = "xysl") {
        return number(std::string("select ") + column + " from spdamx where ck = ? and xh = ?",
                      {std::string(warehouse), std::string(goods)});
    }
};

// The split's window with its pick lists recorded instead of shown.
class RecordingSplitWindow : public BusinessDocumentWindow {
public:
    // Built by the test itself and not through open(), so the test also has to call
    // open_without_document() before it starts a document.
    explicit RecordingSplitWindow(session::WindowCatalog& catalog)
        : BusinessDocumentWindow(catalog, *kinds::find_document_kind("拆分单"), documents::internal_family()) {}
    // Holds its own copies, so a pick can still be examined, and its select run, after the click
    // that caused it has returned.
    struct Pick {
        int field;
        std::string caption, select;
        db::Params params;
    };
    // Returns without choosing anything, so no modal list holds up the test. What the window asked
    // for is left in picks, in the order of the clicks.
    void show_pick_list(int field, const std::string& caption, const std::string& select,
                        const db::Params& params) override {
        picks.push_back({field, caption, select, params});
    }
    std::vector<Pick> picks;
};

// Goes through run_function and then the registry, the path of a menu entry, so the rights check
// and the log row in record are covered along with the window.
TEST_P(InternalWindowTest, EachWindowOpensFromItsMenuEntryAfterTheRightsCheck) {
    orvexa::register_program_windows(*catalog);
    for (auto& kind : kinds::document_kinds()) {
        // The list holds the kinds of every family. Filtering on the family means another internal
        // kind is tested here without being named.
        if (kind.window.family != kinds::WindowFamily::Internal) continue;
        SCOPED_TRACE(kind.form);
        ASSERT_TRUE(catalog->run_function(kind.kind, kind.form));
        auto* window = qobject_cast<BusinessDocumentWindow*>(catalog->registry().find(kind.form));
        ASSERT_TRUE(window);
        EXPECT_EQ(controls_of(*window).lbtitle->text().toStdString(), "演示公司" + kind.kind);
        EXPECT_TRUE(controls_of(*window).uc_rz1 && controls_of(*window).uc_frz1);
        EXPECT_FALSE(window->document_number());
        // One opening writes one row under the kind's name. The refused opening at the end depends
        // on this: the count for 调拨单 must still be 1 afterwards.
        EXPECT_EQ(count("select count(*) from record where nr = ?", {kind.kind}), 1);
        window->close();
    }
    // Opened apart from the loop because it is a window class of its own, registered under its own
    // name, and not a BusinessDocumentWindow.
    ASSERT_TRUE(catalog->run_function("成本调整", documents::kCostAdjustmentWindowName));
    auto* list = qobject_cast<documents::CostAdjustmentWindow*>(
        catalog->registry().find(documents::kCostAdjustmentWindowName));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->lbtitle->text().toStdString(), "演示公司成本调整");
    list->close();

    // Without the right the window stays closed.
    context.current_user = "无权限的人";
    EXPECT_FALSE(catalog->run_function("调拨单", "frmdbd"));
    EXPECT_TRUE(messages->saw("对不起，你没有进入本功能的权限！"));
    EXPECT_EQ(count("select count(*) from record where nr = '调拨单'"), 1);
}

// Covers the goods code cell from the refusal without a warehouse to the move to the next cell.
// The stock searched is that of the document's warehouse, so the same code may be found in one
// document and refused in another.
TEST_P(InternalWindowTest, TheLinesTakeTheirGoodsFromTheStockOfTheWarehouseAndEnterWalksOn) {
    // No warehouse yet: neither the typed code nor the stock picker.
    auto damage = open("破损单");
    new_document(*damage);
    messages->clear();
    type_cell(*damage, 0, "型号", "a100");
    EXPECT_FALSE(damage->enter_in_cell(0, 0));
    controls_of(*damage).cmdbrowse->click();
    // The message appears twice because there are two ways in: Enter on the typed code gives the
    // first, the browse button the second.
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"请先输入仓库信息！", "请先输入仓库信息！"}));
    auto empty = open("调拨单");
    new_document(*empty);
    messages->clear();
    controls_of(*empty).cmdbrowse->click();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请先选择仓库名称"});

    auto w = open("调拨单");
    std::string dh = new_document(*w);
    field(*w, "调出库", "一号库");
    type_cell(*w, 0, "型号", " a100 ");
    // The code was typed in lower case with spaces around it and still finds A100. No save is
    // called before the query below, so Enter itself stores the line, with the code as the stock
    // spells it.
    EXPECT_TRUE(w->enter_in_cell(0, 0));
    auto line = c().query("select xh, pp, dj from dbd2 where dh = ?", {dh});
    ASSERT_EQ(line.rows.size(), 1u);
    EXPECT_EQ(line.rows[0][0].text(), "A100");
    EXPECT_EQ(line.rows[0][1].text(), "东鹏");
    EXPECT_EQ(line.rows[0][2].decimal_or_zero(), Decimal(6));  // the warehouse's unit cost
    EXPECT_EQ(controls_of(*w).vsgrid1->current_column(), column(*w, "数量"));

    // Enter in the last editable column asks for a new line or document.
    messages->clear();
    messages->answers = {Answer::Cancel};
    w->enter_in_cell(0, column(*w, "备注"));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{forms::kNewDocumentOrLineQuestion});

    // Goods that only another warehouse holds are not found here.
    messages->clear();
    // D400 is in the goods file but has stock only in 二号库, while this document takes its goods
    // from 一号库. Being a known product is therefore not enough.
    type_cell(*w, 0, "型号", "D400");
    EXPECT_FALSE(w->enter_in_cell(0, 0));
    EXPECT_TRUE(messages->saw("输入无效，请确认数据的正确性！"));
}

// The price 9 typed on each line is a decoy: saving replaces it with a price worked out from the
// line's share of the total. B200 stands on two lines, so the shares must go by line and not by
// goods code.
TEST_P(InternalWindowTest, TheSplitSpreadsItsAmountOverItsLinesByQuantity) {
    auto w = open("拆分单");
    std::string dh = new_document(*w);
    field(*w, "仓库", "一号库");
    field(*w, "拆分型号", "A100");
    field(*w, "拆分数量", "1");
    field(*w, "总金额", "100");
    enter_line(*w, 0, "B200", "1", "9");
    new_line(*w);
    enter_line(*w, 1, "C300", "2", "9");
    new_line(*w);
    enter_line(*w, 2, "B200", "3", "9");
    messages->clear();
    ASSERT_TRUE(w->save() == SaveOutcome::Saved);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kSavedMessage});
    // Reads amount and price in the order the lines were entered, as texts with fixed decimals, so
    // rounding is compared to the last digit.
    auto lines = [&] {
        std::vector<std::string> out;
        for (auto& row : c().query("select je, dj from CFD2 where dh = ? order by ID", {dh}).rows)
            out.push_back(row[0].decimal_or_zero().fixed(2) + "@" + row[1].decimal_or_zero().fixed(6));
        return out;
    };
    // 100 by 1 : 2 : 3, the rest on the last line; each price amount / quantity.
    EXPECT_EQ(lines(), (std::vector<std::string>{"16.67@16.670000", "33.33@16.665000", "50.00@16.666667"}));
    EXPECT_EQ(number("select sum(je) from CFD2 where dh = ?", {dh}), Decimal(100));
    EXPECT_EQ(number("select ZJE from CFD1 where dh = ?", {dh}), Decimal(100));

    // A blank brand stops the save before anything is written; a null one does not.
    c().execute("update CFD2 set pp = '  ' where dh = ? and xh = 'C300'", {dh});
    // The total is changed along with the blank brand so that a partly written save would show:
    // ZJE would become 200 and the last line would no longer be 50.00.
    field(*w, "总金额", "200");
    messages->clear();
    EXPECT_FALSE(w->save() == SaveOutcome::Saved);
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, documents::kInvalidLinesMessage);
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::None);
    EXPECT_EQ(number("select ZJE from CFD1 where dh = ?", {dh}), Decimal(100));
    EXPECT_EQ(lines()[2], "50.00@16.666667");
    c().execute("update CFD2 set pp = null where dh = ? and xh = 'C300'", {dh});
    ASSERT_TRUE(w->save() == SaveOutcome::Saved);
    // The lines are spread again from the new total: 200 × 1/6 = 33.33, 200 × 2/6 = 66.67, and the
    // last line takes 200 − 33.33 − 66.67 = 100.00. The prices follow, for example 66.67 / 2 =
    // 33.335.
    EXPECT_EQ(lines(), (std::vector<std::string>{"33.33@33.330000", "66.67@33.335000", "100.00@33.333333"}));
}

// The product field needs a warehouse before it can offer anything, while the warehouse field must
// work without that condition. Both are clicked here and the recorded picks compared.
TEST_P(InternalWindowTest, TheSplitsProductIsLookedUpInTheStockOfItsWarehouse) {
    RecordingSplitWindow w(*catalog);
    w.open_without_document();
    new_document(w);
    const int product = w.slot_of_column("ZZXH");
    ASSERT_GE(product, 0);
    messages->clear();
    w.Command1()[product]->click();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kChooseWarehouseFirstMessage});
    EXPECT_TRUE(w.picks.empty());

    field(w, "仓库", "一号库");
    w.Command1()[product]->click();
    ASSERT_EQ(w.picks.size(), 1u);
    // Slots count from 0, but the field number handed to the pick list counts from 1.
    EXPECT_EQ(w.picks[0].field, product + 1);
    EXPECT_EQ(w.picks[0].caption, "拆分型号");
    ASSERT_EQ(w.picks[0].params.size(), 1u);
    EXPECT_EQ(w.picks[0].params[0].text(), "一号库");  // bound, never joined into the select
    // The recorded select is run as it stands with its own parameters. The order is appended here,
    // so the select must not end in an order of its own.
    auto listed = c().query(w.picks[0].select + " order by xh", w.picks[0].params);
    // A100, B200 and C300 are listed. C300 has a quantity of 0 and is still offered; D400 belongs
    // to the other warehouse and is left out.
    ASSERT_EQ(listed.rows.size(), 3u);
    EXPECT_EQ(listed.rows[0][0].text(), "A100");
    EXPECT_EQ(listed.rows[2][0].text(), "C300");

    // The other fields look up as their rules say, warehouse or not.
    w.Command1()[w.slot_of_caption("仓库")]->click();
    ASSERT_EQ(w.picks.size(), 2u);
    EXPECT_NE(w.picks[1].select.find("ckda"), std::string::npos);
}

// Takes one document through a refused post, a post, the locks of a posted document and the way
// back. Each step starts from the state the one before it left, so their order matters.
TEST_P(InternalWindowTest, TheAssemblyPostsAfterASaveAndUnpostsBehindTheAccessCode) {
    auto w = open("组装单");
    std::string dh = new_document(*w);
    field(*w, "仓库", "一号库");
    field(*w, "成品型号", "C300");
    field(*w, "成品数量", "1");
    enter_line(*w, 0, "A100", "2", "6");
    new_line(*w);  // a line without goods: blank brand
    messages->clear();
    messages->answers = {Answer::Yes};
    w->post();
    // The brand check comes before the post question: only its message is shown, and the scripted
    // Yes is not used up. The answers are assigned anew below, which drops that leftover.
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kInvalidLinesMessage});
    EXPECT_EQ(state("ZZD1", dh), "");
    EXPECT_EQ(count("select count(*) from sptz"), 0);

    // Deleting works on the current line, so the blank second line is selected first; otherwise
    // the A100 line could go instead.
    controls_of(*w).vsgrid1->set_current(1, 0);
    messages->answers = {Answer::Yes};  // 确定要删除吗？
    w->delete_line();
    EXPECT_EQ(count("select count(*) from ZZD2 where dh = ?", {dh}), 1);

    messages->clear();
    messages->answers = {Answer::Yes};  // 请确认是否入帐？
    w->post();
    EXPECT_TRUE(messages->saw(documents::kPostQuestion));
    EXPECT_EQ(state("ZZD1", dh), "已入帐");
    EXPECT_EQ(w->text_of_caption("入帐状态"), "已入帐");
    // Two of the 10 A100 are used up, leaving 8. The one C300 made takes over their cost, 2 × 6 =
    // 12, and with a quantity of 1 its unit cost DWCB is 12 as well.
    EXPECT_EQ(balance("一号库", "A100"), Decimal(8));
    EXPECT_EQ(balance("一号库", "C300"), Decimal(1));
    EXPECT_EQ(balance("一号库", "C300", "xyje"), Decimal(12));  // the components' amount
    EXPECT_EQ(number("select DWCB from ZZD1 where dh = ?", {dh}), Decimal(12));

    // Posted: no second posting, no save, no line delete, no cell edits.
    messages->clear();
    w->post();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kPostedNoSaveMessage});
    messages->clear();
    w->delete_line();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kPostedNoDeleteMessage});
    EXPECT_FALSE(w->allow_cell_edit(0, column(*w, "数量")));

    // Three attempts: a wrong code, the right code with the question answered No, and the right
    // code with Yes. Only the last may change the state and the stock, and the code has to be
    // given again each time.
    messages->inputs = {std::string("wrong")};
    w->unpost();
    EXPECT_EQ(state("ZZD1", dh), "已入帐");
    messages->inputs = {access_code()};
    messages->answers = {Answer::No};  // 请确认是否反入帐？
    w->unpost();
    EXPECT_EQ(state("ZZD1", dh), "已入帐");
    messages->inputs = {access_code()};
    messages->answers = {Answer::Yes};
    w->unpost();
    EXPECT_EQ(state("ZZD1", dh), "未入帐");
    EXPECT_EQ(balance("一号库", "A100"), Decimal(10));
    EXPECT_EQ(balance("一号库", "C300"), Decimal(0));
    EXPECT_TRUE(w->allow_cell_edit(0, column(*w, "数量")));
}

// The voucher's number is the document's number with P in front, which ties the two together:
// posting creates the voucher, unposting removes it, and a voucher already booked blocks the
// unpost.
TEST_P(InternalWindowTest, TheDamagePostsWithItsVoucherAndItsUnpostKeepsABookedVoucher) {
    auto w = open("破损单");
    std::string dh = new_document(*w);
    field(*w, "仓库", "一号库");
    enter_line(*w, 0, "A100", "2", "6");
    messages->clear();
    messages->answers = {Answer::Yes};
    w->post();
    const std::string voucher = "P" + dh;
    EXPECT_TRUE(messages->saw("产生破损单*破损单记帐凭证转入完毕！"));
    EXPECT_EQ(state("PSD1", dh), "已入帐");
    EXPECT_EQ(balance("一号库", "A100"), Decimal(8));
    EXPECT_EQ(text("select flag from jzpz1 where j1 = ?", {voucher}), "未审核");
    // The voucher carries the cost of the damaged goods, 2 × 6 = 12.
    EXPECT_EQ(number("select J7 from jzpz1 where j1 = ?", {voucher}), Decimal(12));
    EXPECT_EQ(text("select j2 from jzpz2 where j0 = ? order by ID", {voucher}), "转" + dh + "破损单");

    // A voucher in the ledger keeps its document posted.
    for (const char* booked : {"已登帐", "已结转"}) {
        // The flags are set directly in the header and the lines, standing in for the ledger's own
        // steps. Code and answer are right in both rounds, so the flag alone causes the refusal.
        c().execute("update jzpz1 set flag = ? where j1 = ?", {std::string(booked), voucher});
        c().execute("update jzpz2 set flag = ? where j0 = ?", {std::string(booked), voucher});
        messages->clear();
        messages->inputs = {access_code()};
        messages->answers = {Answer::Yes};
        w->unpost();
        EXPECT_TRUE(messages->saw(std::string("反入帐失败,单据没有改动:\n记帐凭证") + voucher + booked + ",不能反入帐！"));
        EXPECT_EQ(state("PSD1", dh), "已入帐");
        EXPECT_EQ(balance("一号库", "A100"), Decimal(8));
    }
    c().execute("update jzpz1 set flag = '未审核' where j1 = ?", {voucher});
    c().execute("update jzpz2 set flag = '未审核' where j0 = ?", {voucher});
    messages->inputs = {access_code()};
    messages->answers = {Answer::Yes};
    w->unpost();
    EXPECT_EQ(state("PSD1", dh), "未入帐");
    EXPECT_EQ(balance("一号库", "A100"), Decimal(10));
    EXPECT_EQ(count("select count(*) from jzpz1"), 0);
    EXPECT_EQ(count("select count(*) from jzpz2"), 0);

    // Nothing to book: posted, without a voucher.
    type_cell(*w, 0, "数量", "0");
    messages->clear();
    messages->answers = {Answer::Yes};
    w->post();
    EXPECT_TRUE(messages->saw(documents::kNoVoucherDataMessage));
    EXPECT_EQ(state("PSD1", dh), "已入帐");
    EXPECT_EQ(count("select count(*) from jzpz1"), 0);
}

TEST_P(InternalWindowTest, TheTransferNeedsBothWarehousesAndIsSavedBeforeItPosts) {
    auto w = open("调拨单");
    std::string dh = new_document(*w);
    field(*w, "调出库", "一号库");
    enter_line(*w, 0, "A100", "4", "6");
    messages->clear();
    w->post();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请先选择仓库名称"});
    // The refusal comes before the save: 调出库 is filled in on the window, yet the stored ck1 is
    // still null.
    EXPECT_TRUE(c().scalar("select ck1 from dbd1 where dh = ?", {dh}).is_null());

    field(*w, "调入库", "二号库");
    messages->clear();
    messages->answers = {Answer::Yes};
    w->post();
    // No save was called, so post() itself stored the header, and it also put the issuing
    // warehouse on the lines. The stock then moves by 4: 10 − 4 = 6 in one warehouse and 0 + 4 = 4
    // in the other.
    EXPECT_EQ(text("select ck2 from dbd1 where dh = ?", {dh}), "二号库");
    EXPECT_EQ(text("select ck1 from dbd2 where dh = ?", {dh}), "一号库");
    EXPECT_EQ(state("dbd1", dh), "已入帐");
    EXPECT_EQ(balance("一号库", "A100"), Decimal(6));
    EXPECT_EQ(balance("二号库", "A100"), Decimal(4));

    messages->inputs = {access_code()};
    messages->answers = {Answer::Yes};
    w->unpost();
    EXPECT_EQ(state("dbd1", dh), "未入帐");
    EXPECT_EQ(balance("一号库", "A100"), Decimal(10));
    EXPECT_EQ(balance("二号库", "A100"), Decimal(0));
}

// The transfer's warehouses are its own columns: captioned otherwise, the
// goods still come from the stock of the first, and the post still needs both.
TEST_P(InternalWindowTest, TheTransferReadsItsWarehousesByColumnWhateverTheCaptions) {
    // Done before the window is opened, so that it is built with the changed captions. The check
    // on 调出库 below proves they took effect; without it the test could pass on the old captions.
    c().execute("update gridoption set gridcaption = '本单' || gridcaption where tablename = 'dbd1' and "
                "fieldname in ('dh', 'ck1', 'ck2', 'rzzt')");
    auto w = open("调拨单");
    ASSERT_LT(w->slot_of_caption("调出库"), 0);
    messages->answers.push_back(Answer::No);
    w->add_document_or_line();
    const std::string dh = w->text_of_column("dh");
    ASSERT_FALSE(dh.empty());
    // Set by column name, since field() looks a field up by its caption and these captions have
    // changed.
    w->set_field_text(w->slot_of_column("ck1"), "一号库");
    enter_line(*w, 0, "A100", "4", "6");
    EXPECT_EQ(text("select xh from dbd2 where dh = ?", {dh}), "A100");
    messages->clear();
    w->post();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请先选择仓库名称"});

    w->set_field_text(w->slot_of_column("ck2"), "二号库");
    messages->clear();
    messages->answers = {Answer::Yes};
    w->post();
    EXPECT_EQ(state("dbd1", dh), "已入帐");
    EXPECT_EQ(balance("一号库", "A100"), Decimal(6));
    EXPECT_EQ(balance("二号库", "A100"), Decimal(4));
}

// Of the three documents only the second, unposted and without goods, may be removed. The first
// has a blank brand too but is posted, and the third has a proper line.
TEST_P(InternalWindowTest, TheTidyKeepsPostedDocumentsAndTheArrowsWalkTheNumbers) {
    // A posted assembly whose only line lost its brand, and an empty unposted one.
    c().execute("insert into ZZD1 (dh, rq, ck, rzzt) values ('20240305001', '2024-03-05', '一号库', '已入帐')");
    c().execute("insert into ZZD2 (dh, xh, pp, sl, rzzt) values ('20240305001', 'A100', ' ', 1, '已入帐')");
    c().execute("insert into ZZD1 (dh, rq, ck, rzzt) values ('20240305002', '2024-03-05', '一号库', '未入帐')");
    c().execute("insert into ZZD2 (dh, xh, pp, sl) values ('20240305002', ' ', ' ', 0)");
    c().execute("insert into ZZD1 (dh, rq, ck, rzzt) values ('20240305003', '2024-03-05', '一号库', '未入帐')");
    c().execute("insert into ZZD2 (dh, xh, pp, sl) values ('20240305003', 'B200', '东鹏', 1)");
    auto w = open("组装单");
    w->tidy();
    EXPECT_TRUE(messages->saw("数据整理完毕!"));
    EXPECT_EQ(count("select count(*) from ZZD1"), 2);
    EXPECT_EQ(count("select count(*) from ZZD2 where dh = '20240305001'"), 1);
    // This reads the value of xh, not a number of rows. It is 3, matching the end of 20240305003,
    // although only two documents are left.
    EXPECT_EQ(count("select xh from maxdh where lb = '组装单'"), 3);

    w->load_document("20240305001");
    messages->clear();
    EXPECT_FALSE(w->save() == SaveOutcome::Saved);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kPostedNoSaveMessage});
    // 20240305002 was removed by the tidy, so the next number after 001 is 003. A further step
    // shows the message and stays on 003, which is why going back leads to 001.
    w->show_next_document();
    EXPECT_EQ(w->document_number(), "20240305003");
    messages->clear();
    w->show_next_document();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"数据已移动到最后一条."});
    w->show_previous_document();
    EXPECT_EQ(w->document_number(), "20240305001");
}

TEST_P(InternalWindowTest, TheQueryListsTheKindsLinesAndThePrintFillsItsTemplate) {
    // The query window is looked up in the registry after search_lines(), so the program's windows
    // have to be registered with the catalog first.
    orvexa::register_program_windows(*catalog);
    auto w = open("调拨单");
    std::string dh = new_document(*w);
    field(*w, "调出库", "一号库");
    field(*w, "调入库", "二号库");
    enter_line(*w, 0, "A100", "4", "6");
    ASSERT_TRUE(w->save() == SaveOutcome::Saved);

    w->search_lines();
    auto* query = qobject_cast<queries::QueryWindow*>(catalog->registry().find(queries::kQueryWindowName));
    ASSERT_TRUE(query);
    EXPECT_EQ(query->table(), "DBD2");
    EXPECT_EQ(query->mode(), "1");
    query->close();

    TempFolder folder;
    // The program folder is a global setting. It is pointed at a temporary folder holding just the
    // transfer's template, and set back right after printing, before the checks, because a failed
    // ASSERT leaves the test at once.
    set_program_folder(folder.path());
    std::filesystem::copy_file(std::filesystem::path(template_path()).parent_path().parent_path() / "dbd.xlsx",
                               std::filesystem::path(folder.path()) / "dbd.xlsx");
    printing::ScopedRecordingPrintOutput output;
    messages->clear();
    w->print();
    set_program_folder("");
    // The text after << is evaluated only when the check fails, so front() is not reached while
    // the list of messages is empty.
    EXPECT_TRUE(messages->shown.empty()) << messages->texts().front();
    ASSERT_EQ(output->requests.size(), 1u);
    EXPECT_EQ(output->requests[0].kind, "preview");
}

// Every test above runs once for each value EngineValues() supplies, so the SQL written in them
// must be valid on all those engines.
INSTANTIATE_TEST_SUITE_P(Engines, InternalWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
