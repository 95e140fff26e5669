// The count sheet window opened from its menu entry: a row entered through
// the add window with its formulas, the posted-row refusal of modify, the
// posting and the voucher buttons, deletion of a posted row.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "forms/add_modify_window.h"
#include "inventory/windows/stock_count_window.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/vouchers/voucher_states.h"
#include "ledger/vouchers/voucher_store.h"
#include "orvexa/program_windows.h"
#include "platform/ui/data_control.h"
#include "platform/ui/grid.h"
#include "platform/ui/messages.h"
#include "printing/windows/print_test_support.h"
#include "support/windows/window_test.h"

namespace morvantis::testing {
namespace {

using namespace inventory;

class StockCountWindowTest : public WindowTest {
protected:
    StockCountWindow* open() {
        orvexa::register_program_windows(*catalog);
        if (!catalog->run_function("盘点表", "frmpdb")) return nullptr;
        return dynamic_cast<StockCountWindow*>(catalog->registry().find("frmpdb"));
    }
    std::string text(const std::string& sql) { return c().scalar(sql).text(); }
};

TEST_P(StockCountWindowTest, EnterPostAndMakeTheVoucherFromTheList) {
    c().insert_row("spdamx", {{"ck", "总仓"}, {"xh", "A1"}, {"xysl", Decimal(10)}, {"xydj", Decimal(10)},
                              {"xyje", Decimal(100)}, {"sl1", Decimal()}, {"je1", Decimal()}, {"sl2", Decimal()},
                              {"je2", Decimal()}});
    auto* list = open();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->lbtitle->text().toStdString(), "演示公司盘点表");
    EXPECT_EQ(list->windowTitle().toStdString(), "盘点表");
    EXPECT_TRUE(list->Fmenu->isHidden());
    EXPECT_EQ(list->vsgrid1->row_count(), 0);
    list->modify_count_row();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"无数据可修改！"});

    // A count row through the add window: the saves compute the counted
    // amount and the differences from the book, and the row is unposted.
    messages->clear();
    {
        forms::AddModifyWindow add(context, forms::AddModifyMode::Add, *list, "pdb");
        ASSERT_TRUE(add.load());
        EXPECT_EQ(add.Label1()[10]->text().toStdString(), "实盘数量");
        add.Text1()[0]->setText("总仓");
        add.Text1()[2]->setText("A1");
        add.Text1()[7]->setText("10");
        add.Text1()[8]->setText("10");
        add.Text1()[9]->setText("100");
        add.Text1()[10]->setText("8");
        add.Text1()[11]->setText("8");
        ASSERT_TRUE(add.save());
    }
    EXPECT_EQ(list->vsgrid1->row_count(), 1);
    EXPECT_EQ(text("select rzzt from pdb"), "未入帐");
    EXPECT_EQ(c().scalar("select sjje from pdb").decimal(), Decimal(64));
    EXPECT_EQ(c().scalar("select yksl from pdb").decimal(), Decimal(-2));
    EXPECT_EQ(c().scalar("select ykje from pdb").decimal(), Decimal(-36));

    // The voucher waits for the posting.
    messages->clear();
    list->make_voucher();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"存在未入帐的盘点记录"});

    messages->clear();
    list->post_count();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"数据入帐完成。"});
    EXPECT_TRUE(list->Fmenu->isHidden());
    EXPECT_EQ(list->lmenu->text().toStdString(), "系统正在对:A1入帐......");
    EXPECT_EQ(list->Adodc1->value_at(0, "入帐状态")->text(), "已入帐");
    EXPECT_EQ(c().scalar("select xyje from spdamx").decimal(), Decimal(64));
    messages->clear();
    list->post_count();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"无数据入帐。"});

    // A posted row refuses the modify window.
    messages->clear();
    list->vsgrid1->set_current(0, 0);
    list->modify_count_row();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"该单据已入帐,不能修改！"});

    // The voucher: the question, then P001 of the loss.
    messages->clear();
    messages->answers = {ui::Answer::No};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"请确认是否把本单转入记帐凭证？"});
    EXPECT_EQ(c().scalar("select count(*) from jzpz1 where j1='P001'").integer(), 0);
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(),
              (std::vector<std::string>{"请确认是否把本单转入记帐凭证？", "产生库存盘点*盘亏记帐凭证转入完毕！"}));
    EXPECT_EQ(c().scalar("select count(*) from jzpz2 where j0='P001'").integer(), 2);

    // A posted row can be deleted, clearing the sheet for the next count.
    messages->clear();
    messages->answers = {ui::Answer::Yes};
    list->delete_record();
    EXPECT_EQ(c().scalar("select count(*) from pdb").integer(), 0);
    messages->clear();
    list->make_voucher();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"无数据转入记帐凭证"});

    // The list prints under the cost adjustment's print right.
    messages->clear();
    context.current_user = "王五";
    list->print();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"对不起，你没有进入本功能的权限！"});
}

// P001 closed into the balances covers its rows for good: a run sums only
// the rows posted since, and with none of them there is nothing to book.
TEST_P(StockCountWindowTest, AClosedP001IsNeverCountedAgain) {
    auto posted_row = [&](const char* goods, int surplus) {
        c().insert_row("pdb", {{"ck", "总仓"}, {"xh", goods}, {"ykje", Decimal(surplus)}, {"rzzt", "已入帐"}});
    };
    auto p001_lines = [&] {
        std::vector<std::string> lines;
        for (auto& row : c().query("select j28, j29 from jzpz2 where j0 = 'P001' order by ID").rows)
            lines.push_back(row[0].decimal_or_zero().fixed(2) + " " + row[1].decimal_or_zero().fixed(2));
        return lines;
    };
    posted_row("A1", -36);
    posted_row("A2", 6);
    auto* list = open();
    ASSERT_NE(list, nullptr);
    messages->answers = {ui::Answer::Yes};
    list->make_voucher();
    ASSERT_EQ(p001_lines(), (std::vector<std::string>{"30.00 0.00", "0.00 30.00"}));
    ledger::move_voucher_states(c(), {ledger::kUnreviewed}, ledger::kPosted);
    ledger::move_voucher_states(c(), {ledger::kPosted}, ledger::kClosed);

    messages->clear();
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), std::vector<std::string>{"无数据转入记帐凭证"});
    EXPECT_EQ(text("select flag from jzpz1 where j1 = 'P001'"), "已结转");

    // A surplus counted after the close: P001 of it alone, after the question.
    posted_row("A3", 20);
    messages->clear();
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(messages->texts(), (std::vector<std::string>{"请确认是否把本单转入记帐凭证？",
                                                           ledger::kReplaceVoucherQuestion,
                                                           "产生库存盘点*盘盈记帐凭证转入完毕！"}));
    EXPECT_EQ(p001_lines(), (std::vector<std::string>{"20.00 0.00", "0.00 20.00"}));
    // Made again in review: the closed rows stay out.
    messages->clear();
    messages->answers = {ui::Answer::Yes, ui::Answer::Yes};
    list->make_voucher();
    EXPECT_EQ(p001_lines(), (std::vector<std::string>{"20.00 0.00", "0.00 20.00"}));
    EXPECT_EQ(text("select flag from jzpz1 where j1 = 'P001'"), "未审核");
}

TEST(StockCountTemplates, CountAndReasonableStockTemplatesAreInstalled) {
    expect_templates_installed({"pdb", "HLKC"});
}

INSTANTIATE_TEST_SUITE_P(Engines, StockCountWindowTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
