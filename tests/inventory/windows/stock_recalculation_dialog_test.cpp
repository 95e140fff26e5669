// The recalculation under its progress dialog: real progress, a cancel
// that stops the run, and a failure told in a message.
#include "inventory/inventory_test_support.h"
#include "inventory/windows/stock_recalculation_dialog.h"
#include "platform/ui/messages.h"

namespace morvantis::testing {
namespace {

// Runs the recalculation's progress dialog alone, then the whole recalculation against a ledger it
// can replay and one it cannot. The dialog's step both reports progress and answers whether to go
// on: 1 of 4 gives 250 on the bar, a total of 0 is accepted, and after a cancel it returns false.
TEST(RecalculationProgressDialog, ShowsTheShareDoneAndStopsOnCancel) {
    inventory::RecalculationProgressDialog dialog;
    EXPECT_TRUE(dialog.step(1, 4));
    EXPECT_EQ(dialog.value(), 250);
    EXPECT_TRUE(dialog.labelText().contains(QStringLiteral("1 / 4")));
    EXPECT_TRUE(dialog.step(0, 0));
    dialog.cancel();
    EXPECT_FALSE(dialog.step(2, 4));
}

class RecalculationDialogTest : public InventoryTest {
protected:
    ui::ScopedScriptedMessages messages;
};

TEST_P(RecalculationDialogTest, RunsTheRecalculationAndTellsAFailure) {
    open_stock("总仓", "G1", "10", "2", "20");
    // Spoils the stored balance, so the 10, 2 and 20 expected below can only come from replaying
    // the ledger.
    c().execute("update spdamx set xysl=1, xydj=1, xyje=1");
    auto result = inventory::recalculate_stock_balances_with_progress(nullptr, c());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->balance_rows, 1);
    EXPECT_FALSE(result->cancelled);
    EXPECT_EQ(current("总仓", "G1"), "10.00 2.000000 20.00");
    EXPECT_TRUE(messages->shown.empty());

    // Each quantity is accepted as a row, but the run over both fails.
    for (int i = 0; i < 2; ++i)
        c().insert_row("sptz", {{"ck", "总仓"}, {"zy", "入库蓝单"}, {"xh", "G1"}, {"sl", Decimal::from("6000000000000")}});
    EXPECT_FALSE(inventory::recalculate_stock_balances_with_progress(nullptr, c()));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text.rfind("重新计算库存失败：", 0), 0u) << messages->shown[0].text;
    // The failed run leaves the earlier balance as it was.
    EXPECT_EQ(current("总仓", "G1"), "10.00 2.000000 20.00");
}

INSTANTIATE_TEST_SUITE_P(Engines, RecalculationDialogTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
