// The demonstration set's customers at work, as a new user meets them: a
// sale to the distributor K001, its customer looked up by the typed code,
// earns the 1 % of its distributor rate, and the posted sales show in
// 分销商业绩表 (the distributor) and 门市业绩表 (the retail customer, by the
// shop's department).
#include <gtest/gtest.h>

#include <QLineEdit>
#include <utility>

#include "basedata/system_start.h"
#include "documents/trade/windows/trade_family.h"
#include "finance/rebates/rebate_computation.h"
#include "finance/rebates/rebate_kinds.h"
#include "ledger/statements/pivot_reports.h"
#include "servermanager/demo_data.h"
#include "support/windows/document_window_test.h"
#include "support/windows/keys.h"

namespace morvantis::testing {
namespace {

using finance::rebates::RebateKindId;
using ui::Answer;

class DemoSalesTest : public DocumentWindowTest {
protected:
    const documents::DocumentFamily& family() const override { return documents::trade_family(); }
    void SetUp() override {
        DocumentWindowTest::SetUp();
        servermanager::load_demo_data(c());
    }

    // A 出仓单 of one line to `customer`, its code typed and Enter pressed,
    // saved and posted; its number.
    std::string posted_sale(const char* customer, const char* warehouse, const char* department, const char* goods,
                            const char* quantity, const char* price) {
        auto w = open("出仓单");
        std::string dh = new_document(*w);
        const int slot = w->slot_of_caption("客户编码");
        EXPECT_GE(slot, 0);
        if (slot < 0) return dh;
        w->Text1()[slot]->setText(customer);
        press_key(*w->Text1()[slot], Qt::Key_Return);
        field(*w, "仓库", warehouse);
        field(*w, "部门", department);
        type_cell(*w, 0, "型号", goods);
        w->enter_in_cell(0, 0);
        type_cell(*w, 0, "数量", quantity);
        type_cell(*w, 0, "单价", price);
        messages->clear();
        messages->answers = {Answer::Yes};  // 请确认是否入帐？
        w->post();
        EXPECT_EQ(text("select rzzt from CCD1 where dh = ?", {dh}), "已入帐")
            << (messages->shown.empty() ? "" : messages->texts().back());
        return dh;
    }
    // The first row of a pivot as shown: its key and its first brand's sum.
    std::pair<std::string, Decimal> first_pivot_row(const char* table) {
        auto shown = c().query(ledger::statements::pivot_display_select(c(), table));
        if (shown.rows.empty() || shown.rows[0].size() < 2) return {"<none>", Decimal()};
        return {shown.rows[0][0].text(), shown.rows[0][1].decimal_or_zero()};
    }
};

TEST_P(DemoSalesTest, ADistributorsSaleEarnsItsRebateAndEachSaleShowsInItsReport) {
    ASSERT_EQ(basedata::open_opening_stock(c()), basedata::StartOutcome::Done);
    const std::string distributor_sale = posted_sale("K001", "主仓库", "分销部", "HY8001", "100", "60");
    EXPECT_EQ(text("select khlb from CCD2 where dh = ?", {distributor_sale}), "经销商");
    posted_sale("K005", "门市仓", "门市零售部", "YS3105", "2", "360");

    auto run = finance::rebates::compute_rebates(c(), finance::rebates::rebate_kind(RebateKindId::Distributor));
    EXPECT_TRUE(run.notices.empty()) << run.notices.front();
    // The other distributor's rate keeps its row, with nothing sold.
    auto earned = c().query("select khmc, pp, chje, je from jxsfl where chje <> 0");
    ASSERT_EQ(earned.rows.size(), 1u);
    EXPECT_EQ(earned.rows[0][0].text(), "城北建材商行");
    EXPECT_EQ(earned.rows[0][1].text(), "恒远");
    EXPECT_EQ(earned.rows[0][2].decimal_or_zero(), Decimal::from("6000"));
    EXPECT_EQ(earned.rows[0][3].decimal_or_zero(), Decimal::from("60"));

    using ledger::statements::SalesPivot;
    for (auto pivot : {SalesPivot::Distributor, SalesPivot::Shop}) {
        auto outcome = ledger::statements::refresh_sales_pivot(c(), pivot, [](const std::string&) {});
        EXPECT_TRUE(outcome.refreshed) << outcome.refusal;
    }
    EXPECT_EQ(first_pivot_row("分销商业绩表"), std::make_pair(std::string("城北建材商行"), Decimal::from("6000")));
    EXPECT_EQ(first_pivot_row("门市业绩表"), std::make_pair(std::string("门市零售部"), Decimal::from("720")));
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoSalesTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
