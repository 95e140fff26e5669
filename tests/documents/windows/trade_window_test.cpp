// The trade document windows as an operator drives them: opening from the
// menu entry, entering a stock-out with a typed goods code, its save with
// the price floor and the stock check, posting and unposting with their
// questions, the line delete, the tidy and the batch re-post.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <thread>

#include "documents/windows/business_document_window.h"
#include "documents/document_messages.h"
#include "documents/posting/document_posting.h"
#include "documents/trade/windows/trade_family.h"
#include "documents/trade/windows/trade_save_actions.h"
#include "documents/windows/trade_window_test_support.h"
#include "kinds/document_kinds.h"
#include "kinds/posting_state.h"
#include "kinds/stock_facet.h"
#include "session/access_code.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/grid_model.h"
#include "stock/stock_posting.h"
#include "orvexa/program_windows.h"
#include "support/concurrent_clients.h"
#include "support/windows/document_window_controls.h"

namespace morvantis::testing {
namespace {

using namespace documents;
using ui::Answer;

class TradeWindowTest : public TradeWindowFixture {
protected:
    std::unique_ptr<BusinessDocumentWindow> open(const char* kind) {
        auto window = std::make_unique<BusinessDocumentWindow>(*catalog, *kinds::find_document_kind(kind), trade_family());
        window->open_without_document();
        return window;
    }
    std::string new_document(BusinessDocumentWindow& w) {
        messages->answers.push_back(Answer::No);
        w.add_document_or_line();
        return w.text_of_caption("单号");
    }
    void field(BusinessDocumentWindow& w, const char* caption, const char* text) {
        w.set_field_text(w.slot_of_caption(caption), text);
    }
    int column(BusinessDocumentWindow& w, const char* caption) {
        for (int c = 0; c < controls_of(w).vsgrid1->column_count(); ++c)
            if (controls_of(w).vsgrid1->caption(c).toStdString() == caption) return c;
        return -1;
    }
    void type_cell(BusinessDocumentWindow& w, int row, const char* caption, const char* value) {
        auto* model = controls_of(w).vsgrid1->model();
        controls_of(w).vsgrid1->set_current(row, column(w, caption));
        ASSERT_TRUE(model->setData(model->index(row, column(w, caption)), QString::fromUtf8(value), Qt::EditRole));
    }
    // A stock-out of 东方建材 from 一号库 by 零售部, line 1: goods A100 typed as "a100".
    std::string stock_out_with_line(BusinessDocumentWindow& w, const char* quantity, const char* price) {
        std::string dh = new_document(w);
        field(w, "客户编码", "K01");
        field(w, "客户名称", "东方建材");
        field(w, "仓库", "一号库");
        field(w, "部门", "零售部");
        type_cell(w, 0, "型号", " a100 ");
        w.enter_in_cell(0, 0);
        type_cell(w, 0, "数量", quantity);
        type_cell(w, 0, "单价", price);
        return dh;
    }
    void stock(const char* quantity, const char* cost) {
        c().execute("insert into spdamx (ck, xh, xysl, xydj, xyje, sl1, je1, sl2, je2) values ('一号库', 'A100', ?, ?, ?, 0, 0, 0, 0)",
                    {Decimal::from(quantity), Decimal::from(cost),
                     (Decimal::from(quantity) * Decimal::from(cost)).rounded(2)});
    }
};

TEST_P(TradeWindowTest, EachKindOpensFromItsMenuEntryWithItsOwnControls) {
    orvexa::register_program_windows(*catalog);
    for (auto& kind : kinds::document_kinds()) {
        if (kind.window.family != kinds::WindowFamily::Trade) continue;
        SCOPED_TRACE(kind.form);
        ASSERT_TRUE(catalog->run_function(kind.kind, kind.form));
        auto* window = qobject_cast<BusinessDocumentWindow*>(catalog->registry().find(kind.form));
        ASSERT_TRUE(window);
        EXPECT_EQ(controls_of(*window).lbtitle->text().toStdString(), "演示公司" + kind.kind);
        EXPECT_EQ(controls_of(*window).uc_rz1 != nullptr, kind.rules.posts);
        EXPECT_EQ(controls_of(*window).Label2 ? controls_of(*window).Label2->text().toStdString() : std::string(),
                  trade_steps(kind)->label2);
        EXPECT_FALSE(window->document_number());
        window->close();
    }
    EXPECT_EQ(count("select count(*) from record where nr = '出仓单'"), 1);
}

TEST_P(TradeWindowTest, ATypedCodeFillsTheStockOutLineWithTheCustomersLastPrice) {
    // An earlier sale to the customer sets the price of the next one.
    store_stock_document("CCD1", "20240101001", "出仓单", "正常出库", {{"A100", "1", "11.5"}});
    c().execute("update CCD2 set khbm = 'K01'");
    auto w = open("出仓单");
    std::string dh = new_document(*w);
    field(*w, "客户编码", "K01");
    field(*w, "仓库", "一号库");
    type_cell(*w, 0, "型号", " a100 ");
    EXPECT_TRUE(w->enter_in_cell(0, 0));
    auto line = c().query("select xh, pp, gg, dj, cbdj from CCD2 where dh = ?", {dh});
    ASSERT_EQ(line.rows.size(), 1u);
    EXPECT_EQ(line.rows[0][0].text(), "A100");
    EXPECT_EQ(line.rows[0][1].text(), "东鹏");
    EXPECT_EQ(line.rows[0][2].text(), "600X600");
    EXPECT_EQ(line.rows[0][3].decimal_or_zero(), Decimal::from("11.5"));
    EXPECT_EQ(line.rows[0][4].decimal_or_zero(), Decimal(0));
    // The caret moves to the first editable column after the code.
    EXPECT_EQ(controls_of(*w).vsgrid1->current_column(), column(*w, "数量"));
    // The cost price column stays hidden from the operator.
    EXPECT_TRUE(
        controls_of(*w).vsgrid1->view()->isColumnHidden(kinds::find_document_kind("出仓单")->issue_cost->grid_column));

    type_cell(*w, 0, "型号", "NOSUCH");
    EXPECT_FALSE(w->enter_in_cell(0, 0));
    EXPECT_TRUE(messages->saw("输入无效，请确认数据的正确性！"));
}

TEST_P(TradeWindowTest, TheStockOutSaveHoldsThePriceFloorAndReportsShortStock) {
    auto w = open("出仓单");
    std::string dh = stock_out_with_line(*w, "2", "9.99");  // 零售部's floor for A100 is 10
    messages->clear();
    EXPECT_EQ(w->save(), SaveOutcome::Refused);
    EXPECT_TRUE(messages->saw("低于按规定的价格：规格：A100单价：10.00"));
    EXPECT_TRUE(c().scalar("select rq from CCD1 where dh = ?", {dh}).is_null());

    // At the floor the save goes through, but no stock row means no posting.
    type_cell(*w, 0, "单价", "10");
    messages->clear();
    EXPECT_EQ(w->save(), SaveOutcome::SavedShort);
    EXPECT_TRUE(messages->saw("型号：A100在仓库:一号库 没有进销记录！"));
    EXPECT_TRUE(messages->saw("保存成功!"));
    EXPECT_EQ(text("select rq from CCD1 where dh = ?", {dh}), "2024-03-05");
    EXPECT_EQ(number("select zje from CCD1 where dh = ?", {dh}), Decimal(20));
    EXPECT_EQ(text("select khbm from CCD2 where dh = ?", {dh}), "K01");

    stock("1", "6");
    messages->clear();
    EXPECT_EQ(w->save(), SaveOutcome::SavedShort);
    EXPECT_TRUE(messages->saw("库存不足！型号：A100的库存为：1.00"));
    c().execute("update spdamx set xysl = 5");
    EXPECT_EQ(w->save(), SaveOutcome::Saved);

    field(*w, "部门", "");
    messages->clear();
    EXPECT_EQ(w->save(), SaveOutcome::Refused);
    EXPECT_TRUE(messages->saw("请选择部门"));
}

TEST_P(TradeWindowTest, AReturnIsStoredNegativeAndSavesTheSameTwice) {
    auto w = open("出仓单");
    std::string dh = stock_out_with_line(*w, "5", "3");
    field(*w, "单据类型", "退货单");
    EXPECT_EQ(w->save(), SaveOutcome::Saved);
    EXPECT_EQ(w->save(), SaveOutcome::Saved);
    EXPECT_EQ(number("select sl from CCD2 where dh = ?", {dh}), Decimal(-5));
    EXPECT_EQ(number("select je from CCD2 where dh = ?", {dh}), Decimal(-15));
    EXPECT_EQ(number("select zje from CCD1 where dh = ?", {dh}), Decimal(-15));
}

TEST_P(TradeWindowTest, PostingAndUnpostingFromTheWindowAskTheirQuestions) {
    stock("10", "6");
    auto w = open("出仓单");
    std::string dh = stock_out_with_line(*w, "2", "12");
    messages->clear();
    messages->answers = {Answer::Yes};  // 请确认是否入帐？
    w->post();
    EXPECT_TRUE(messages->saw(documents::kPostQuestion));
    EXPECT_TRUE(messages->saw("产生出仓单*正常出库记帐凭证转入完毕！"));
    EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {dh}), "已入帐");
    EXPECT_EQ(w->text_of_caption("入帐状态"), "已入帐");
    EXPECT_EQ(number("select xysl from spdamx"), Decimal(8));
    // A posted document takes no edits, no new line and no second posting.
    EXPECT_FALSE(w->allow_cell_edit(0, column(*w, "数量")));
    messages->clear();
    w->post();
    EXPECT_TRUE(messages->saw(kPostedNoSaveMessage));
    messages->answers = {Answer::Yes};
    w->delete_line();
    EXPECT_TRUE(messages->saw(kPostedNoDeleteMessage));

    messages->answers = {Answer::No};  // 请确认是否反入帐？
    w->unpost();
    EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {dh}), "已入帐");
    messages->answers = {Answer::Yes};
    w->unpost();
    EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {dh}), "未入帐");
    EXPECT_EQ(number("select xysl from spdamx"), Decimal(10));
    EXPECT_EQ(count("select count(*) from jzpz1"), 0);
    EXPECT_TRUE(w->allow_cell_edit(0, column(*w, "数量")));
}

// 入帐 on a stock-out the stock does not cover: the save tells the shortfall
// and "保存成功!", and the last word says the document was not posted, and
// why; nothing is posted, asked or made.
TEST_P(TradeWindowTest, APostingShortOfStockEndsSayingTheDocumentIsNotPosted) {
    auto w = open("出仓单");
    std::string dh = stock_out_with_line(*w, "2", "12");
    struct Case {
        const char* stock;  // nullptr: no balance row
        const char* shortfall;
    };
    for (const Case& shortage : {Case{nullptr, "型号：A100在仓库:一号库 没有进销记录！"},
                                 Case{"1", "库存不足！型号：A100的库存为：1.00"}}) {
        SCOPED_TRACE(shortage.shortfall);
        if (shortage.stock) stock(shortage.stock, "6");
        messages->clear();
        w->post();
        EXPECT_EQ(messages->texts(),
                  (std::vector<std::string>{shortage.shortfall, kSavedMessage, kShortOfStockNotPostedMessage}));
        EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {dh}), "未入帐");
        EXPECT_EQ(w->text_of_caption("入帐状态"), "未入帐");
        EXPECT_EQ(count("select count(*) from sptz"), 0);
        EXPECT_EQ(count("select count(*) from jzpz1"), 0);
    }
    EXPECT_EQ(number("select xysl from spdamx"), Decimal(1));
}

// 入帐 right after 存盘 does not store the document again, but a line
// another client changed since the save (or a header field typed) is
// stored before the posting, with the header's totals following it.
TEST_P(TradeWindowTest, PostingAfterASaveStoresAgainOnlyWhatChangedSince) {
    stock("10", "6");
    auto w = open("出仓单");
    std::string dh = stock_out_with_line(*w, "2", "12");
    ASSERT_EQ(w->save(), SaveOutcome::Saved);
    ASSERT_EQ(number("select zje from CCD1 where dh = ?", {dh}), Decimal(24));
    auto other = test_server->connect(c().database());
    other->execute("update CCD2 set sl = 3, je = 36 where dh = ?", {dh});
    messages->clear();
    messages->answers = {Answer::Yes};
    w->post();
    EXPECT_TRUE(messages->saw(kSavedMessage));
    EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {dh}), "已入帐");
    EXPECT_EQ(number("select zje from CCD1 where dh = ?", {dh}), Decimal(36));
    EXPECT_EQ(number("select xysl from spdamx"), Decimal(7));

    std::string second = stock_out_with_line(*w, "1", "12");
    ASSERT_EQ(w->save(), SaveOutcome::Saved);
    field(*w, "客户名称", "东方建材公司");
    messages->clear();
    messages->answers = {Answer::Yes};
    w->post();
    EXPECT_EQ(text("select khmc from CCD1 where dh = ?", {second}), "东方建材公司");
    EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {second}), "已入帐");

    // Nothing changed: the messages are a save's and a posting's all the same.
    std::string third = stock_out_with_line(*w, "1", "12");
    ASSERT_EQ(w->save(), SaveOutcome::Saved);
    messages->clear();
    messages->answers = {Answer::Yes};
    w->post();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{kSavedMessage, documents::kPostQuestion, kSavedMessage,
                                                           "产生出仓单*正常出库记帐凭证转入完毕！"}));
    EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {third}), "已入帐");
    EXPECT_EQ(number("select zje from CCD1 where dh = ?", {third}), Decimal(12));
    EXPECT_EQ(number("select xysl from spdamx"), Decimal(5));
}

// Another client posts the document after this window read it: the window
// still shows it unposted, but nothing it writes gets in, and its post says
// that the document is posted before it asks anything.
TEST_P(TradeWindowTest, AWindowThatMissedAnotherClientsPostingWritesNothingAndShowsTheStoredState) {
    stock("10", "6");
    auto w = open("出仓单");
    std::string dh = stock_out_with_line(*w, "2", "12");
    ASSERT_EQ(w->save(), SaveOutcome::Saved);
    auto other = test_server->connect(c().database());
    documents::post_document(*other, *kinds::find_document_kind("出仓单"), dh, "李四", {});
    ASSERT_EQ(w->text_of_caption("入帐状态"), "未入帐");

    // A cell typed: refused when it is written.
    messages->clear();
    auto* model = controls_of(*w).vsgrid1->model();
    const int quantity = column(*w, "数量");
    controls_of(*w).vsgrid1->set_current(0, quantity);
    EXPECT_FALSE(model->setData(model->index(0, quantity), QStringLiteral("5"), Qt::EditRole));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kPostedNoSaveMessage});
    EXPECT_EQ(number("select sl from CCD2 where dh = ?", {dh}), Decimal(2));

    // 入帐: said to be posted before any question, the stored state shown.
    messages->clear();
    messages->answers = {Answer::Yes, Answer::Yes, Answer::Yes};
    w->post();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{documents::kAlreadyPostedMessage});
    EXPECT_EQ(w->text_of_caption("入帐状态"), "已入帐");
    EXPECT_EQ(number("select xysl from spdamx"), Decimal(8));
}

// A line written while another client's posting holds the document waits
// for it, then finds the document posted and writes nothing.
TEST_P(TradeWindowTest, ALineWrittenWhileAnotherClientPostsWaitsForItAndIsRefused) {
    stock("10", "6");
    auto w = open("出仓单");
    std::string dh = stock_out_with_line(*w, "2", "12");
    ASSERT_EQ(w->save(), SaveOutcome::Saved);
    const kinds::DocumentKind& kind = *kinds::find_document_kind("出仓单");
    auto other = test_server->connect(c().database());
    auto watcher = test_server->connect(c().database());
    db::Transaction theirs(*other);
    // What the posting driver does first: the document locked, then marked.
    ASSERT_EQ(kinds::locked_posting_state(*other, kind, dh), std::string("未入帐"));
    other->execute("update CCD1 set rzzt = ? where dh = ?", {std::string(kinds::kPosted), dh});

    auto& lines = controls_of(*w).Adodc1->recordset();
    lines.move_to(0);
    lines.set_value("数量", db::Value(Decimal(5)));
    std::string refusal;
    std::thread write([&] {
        try {
            lines.update();
        } catch (const db::WriteRefused& refused) {
            refusal = refused.what();
        } catch (const std::exception& e) {
            refusal = std::string("failed: ") + e.what();
        }
    });
    wait_for_blocked_session(*watcher);
    theirs.commit();
    write.join();
    lines.cancel_update();
    EXPECT_EQ(refusal, kPostedNoSaveMessage);
    EXPECT_EQ(number("select sl from CCD2 where dh = ?", {dh}), Decimal(2));
}

TEST_P(TradeWindowTest, TheStockInAsksItsAccessCodeBeforeUnposting) {
    auto w = open("进仓单");
    std::string dh = new_document(*w);
    field(*w, "供应商编码", "G01");
    field(*w, "仓库", "一号库");
    type_cell(*w, 0, "型号", "A100");
    w->enter_in_cell(0, 0);
    type_cell(*w, 0, "数量", "4");
    type_cell(*w, 0, "单价", "2.5");
    messages->answers = {Answer::Yes};
    w->post();
    ASSERT_EQ(text("select rzzt from JCD1 where dh = ?", {dh}), "已入帐");
    messages->inputs = {std::string("wrong")};
    w->unpost();
    EXPECT_EQ(text("select rzzt from JCD1 where dh = ?", {dh}), "已入帐");
    messages->inputs = {session::access_code(context.work_date)};
    messages->answers = {Answer::Yes};
    w->unpost();
    EXPECT_EQ(text("select rzzt from JCD1 where dh = ?", {dh}), "未入帐");
}

TEST_P(TradeWindowTest, DeletingALineRecomputesTheTotalsAndSavesTheDocument) {
    auto w = open("销售订单");
    std::string dh = new_document(*w);
    field(*w, "客户编码", "K01");
    type_cell(*w, 0, "型号", "A100");
    w->enter_in_cell(0, 0);
    type_cell(*w, 0, "数量", "2");
    type_cell(*w, 0, "单价", "3");
    messages->answers = {Answer::Yes};  // a new line
    w->add_document_or_line();
    type_cell(*w, 1, "型号", "B200");
    w->enter_in_cell(1, 0);
    type_cell(*w, 1, "数量", "1");
    type_cell(*w, 1, "单价", "4");
    w->save();
    EXPECT_EQ(number("select zje from xsdj1 where dh = ?", {dh}), Decimal(10));
    controls_of(*w).vsgrid1->set_current(0, 0);
    messages->answers = {Answer::Yes};
    w->delete_line();
    EXPECT_EQ(count("select count(*) from xsdj2 where dh = ?", {dh}), 1);
    EXPECT_EQ(w->text_of_caption("总金额"), "4.00");
    EXPECT_EQ(number("select zje from xsdj1 where dh = ?", {dh}), Decimal(4));
}

TEST_P(TradeWindowTest, TheTidyRemovesBlankLinesAndEmptyDocumentsAndRenumbers) {
    auto w = open("采购单");
    for (int i = 0; i < 5; ++i) new_document(*w);
    c().execute("update cgd2 set xh = 'A100' where dh in ('20240305001', '20240305002', '20240305003')");
    w->tidy();
    EXPECT_TRUE(messages->saw("数据整理完毕!"));
    EXPECT_EQ(count("select count(*) from cgd1"), 3);
    EXPECT_EQ(count("select xh from maxdh where lb = '采购单'"), 3);
    EXPECT_EQ(new_document(*w), "20240305004");
}

TEST_P(TradeWindowTest, TheBatchRepostPostsEveryPostedStockOutAgainBehindItsCode) {
    stock("10", "6");
    store_stock_document("CCD1", "C1", "出仓单", "正常出库", {{"A100", "2", "9"}});
    store_stock_document("CCD1", "C2", "出仓单", "正常出库", {{"B200", "1", "9"}});  // no stock of B200
    c().execute("update CCD1 set rzzt = '已入帐'");
    // The stock that counts is the header warehouse's, which the posting issues from.
    c().execute("update CCD2 set ck = '二号库' where dh = 'C1'");
    auto w = open("出仓单");
    messages->inputs = {std::string("tovelk417")};
    batch_repost(*w);
    EXPECT_EQ(count("select count(*) from sptz"), 0);
    messages->inputs = {std::string(documents::kBatchRepostAccessCode)};
    messages->answers = {Answer::Yes};
    batch_repost(*w);
    EXPECT_TRUE(messages->saw("型号：B200在仓库:一号库 没有进销记录！"));
    EXPECT_EQ(number("select xysl from spdamx where xh = 'A100'"), Decimal(8));
    EXPECT_EQ(count("select count(*) from sptz where dh = 'C1'"), 1);
    EXPECT_EQ(count("select count(*) from sptz where dh = 'C2'"), 0);
    EXPECT_EQ(controls_of(*w).lcaption->text().toStdString(), "C1");  // the last document posted
    EXPECT_EQ(w->document_number(), "C1");
    EXPECT_FALSE(w->busy());
}

TEST_P(TradeWindowTest, TheHeaderTotalsFollowTheLineFormulasAsTheLinesAreTyped) {
    for (const char* kind : {"进仓单", "出仓单"}) {
        SCOPED_TRACE(kind);
        auto w = open(kind);
        new_document(*w);
        field(*w, "仓库", "一号库");
        type_cell(*w, 0, "型号", "A100");
        w->enter_in_cell(0, 0);
        type_cell(*w, 0, "数量", "3");
        type_cell(*w, 0, "单价", "2.5");
        EXPECT_EQ(w->text_of_caption("总数量"), "3.00");
        EXPECT_EQ(w->text_of_caption("总金额"), "7.50");
        // The amount follows the quantity, and its total with it.
        type_cell(*w, 0, "数量", "4");
        EXPECT_EQ(w->text_of_caption("总数量"), "4.00");
        EXPECT_EQ(w->text_of_caption("总金额"), "10.00");
    }
}

TEST_P(TradeWindowTest, AStockOutHeaderWithoutADepartmentFieldTakesNoOtherFieldForIt) {
    // The header's layout shows no department field: the field where it stood shows the next row.
    const int department_slot = open("出仓单")->slot_of_column("bm");
    ASSERT_GE(department_slot, 0);
    c().execute("update gridoption set vshow = 0 where tablename = 'CCD1' and fieldname = 'bm'");
    stock("10", "6");
    auto w = open("出仓单");
    ASSERT_LT(w->slot_of_column("bm"), 0);
    std::string dh = new_document(*w);
    field(*w, "客户编码", "K01");
    field(*w, "客户名称", "东方建材");
    field(*w, "仓库", "一号库");
    w->set_field_text(department_slot, "零售部");
    type_cell(*w, 0, "型号", "A100");
    w->enter_in_cell(0, 0);
    type_cell(*w, 0, "数量", "2");
    type_cell(*w, 0, "单价", "12");
    EXPECT_EQ(trade_header_values(*w).department, "");
    messages->clear();
    EXPECT_EQ(w->save(), SaveOutcome::Refused);
    EXPECT_EQ(messages->texts(), std::vector<std::string>{kChooseDepartmentMessage});
    EXPECT_TRUE(c().scalar("select rq from CCD1 where dh = ?", {dh}).is_null());
}

// The captions are the operator's: renamed, the save still reads the number,
// type, sale form, department and warehouse from the fields of their columns
// (the price floor needs a normal sale by a department, the stock check the
// warehouse, the negated lines the return type).
TEST_P(TradeWindowTest, TheStockOutSaveReadsItsHeaderByColumnWhateverTheCaptions) {
    c().execute("update gridoption set gridcaption = '本单' || gridcaption where tablename = 'CCD1' and "
                "fieldname in ('dh', 'djlx', 'jhxs', 'ck', 'bm')");
    auto w = open("出仓单");
    ASSERT_LT(w->slot_of_caption("单号"), 0);
    messages->answers.push_back(Answer::No);
    w->add_document_or_line();
    const std::string dh = w->text_of_column("dh");
    ASSERT_FALSE(dh.empty());
    auto set = [&w](const char* column, const char* text) {
        ASSERT_GE(w->slot_of_column(column), 0) << column;
        w->set_field_text(w->slot_of_column(column), text);
    };
    set("khbm", "K01");
    set("khmc", "东方建材");
    set("ck", "一号库");
    set("bm", "零售部");
    type_cell(*w, 0, "型号", "A100");
    w->enter_in_cell(0, 0);
    type_cell(*w, 0, "数量", "2");
    type_cell(*w, 0, "单价", "9.99");
    messages->clear();
    EXPECT_EQ(w->save(), SaveOutcome::Refused);
    EXPECT_TRUE(messages->saw("低于按规定的价格：规格：A100单价：10.00"));

    type_cell(*w, 0, "单价", "10");
    messages->clear();
    EXPECT_EQ(w->save(), SaveOutcome::SavedShort);
    EXPECT_TRUE(messages->saw("型号：A100在仓库:一号库 没有进销记录！"));
    EXPECT_EQ(text("select bm from CCD1 where dh = ?", {dh}), "零售部");

    set("djlx", "退货单");
    EXPECT_EQ(w->save(), SaveOutcome::Saved);
    EXPECT_EQ(number("select sl from CCD2 where dh = ?", {dh}), Decimal(-2));
}

INSTANTIATE_TEST_SUITE_P(Engines, TradeWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
