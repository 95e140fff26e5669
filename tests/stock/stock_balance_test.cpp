// The balance rules alone, with worked figures: every movement, and every
// reversal giving back what its movement took.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stock/ledger_movements.h"
#include "stock/stock_balance.h"

namespace morvantis::testing {
namespace {

using namespace stock;

// Figures are given as text so that no binary floating-point value comes between the table and
// Decimal.
Decimal d(const char* text) {
    return Decimal::from(text);
}

// The four running totals start at zero, so the last four figures of an expected text are exactly
// what the movement added to them. The unit cost is passed in, not divided out, because a balance
// may hold a rounded one, such as 33.333333 for 3 pieces worth 100.
Balance balance(const char* xysl, const char* xydj, const char* xyje) {
    return {d(xysl), d(xydj), d(xyje), Decimal(), Decimal(), Decimal(), Decimal()};
}

// "xysl xydj xyje sl1 je1 sl2 je2"
std::string text(const Balance& b) {
    return b.xysl.fixed(2) + " " + b.xydj.fixed(6) + " " + b.xyje.fixed(2) + " " + b.sl1.fixed(2) + " " +
           b.je1.fixed(2) + " " + b.sl2.fixed(2) + " " + b.je2.fixed(2);
}

TEST(StockBalanceRules, MovementsWithWorkedFigures) {
    struct Case {
        const char* name;
        Balance before;
        // Filled by position: kind, quantity, amount, cost. For an issue the amount is the
        // document's and the cost is per unit, so {3, 45, 10} at cost takes 30 from the stock, not
        // 45.
        Movement movement;
        const char* after;
    };
    // Averaging divides the new amount by the new quantity: (100 + 80) / (10 + 5) = 12. Where a
    // receipt turns owed stock positive, the old amount is dropped: -5 + 8 = 3 at 96 / 8 = 12
    // gives 36, not -50 + 96 = 46. While stock stays owed, or ends at exactly zero, the amounts
    // are still added up but the unit cost stays. A split product leaves at 1 x 20, though its
    // issue total records the document's 60.
    const std::vector<Case> cases{
        {"receipt into a new row", balance("0", "0", "0"), {MovementKind::Receipt, d("10"), d("100")},
         "10.00 10.000000 100.00 10.00 100.00 0.00 0.00"},
        {"receipt averages", balance("10", "10", "100"), {MovementKind::Receipt, d("5"), d("80")},
         "15.00 12.000000 180.00 5.00 80.00 0.00 0.00"},
        // Owed stock covered: the receipt's own price, and the amount agrees with it.
        {"receipt covering owed stock", balance("-5", "10", "-50"), {MovementKind::Receipt, d("8"), d("96")},
         "3.00 12.000000 36.00 8.00 96.00 0.00 0.00"},
        {"receipt leaving stock owed", balance("-5", "10", "-50"), {MovementKind::Receipt, d("2"), d("80")},
         "-3.00 10.000000 30.00 2.00 80.00 0.00 0.00"},
        {"receipt to exactly zero keeps the cost", balance("5", "10", "50"), {MovementKind::Receipt, d("-5"), d("-40")},
         "0.00 10.000000 10.00 -5.00 -40.00 0.00 0.00"},
        {"issue at the running cost", balance("10", "10", "100"),
         {MovementKind::IssueAtCost, d("3"), d("45"), d("10")}, "7.00 10.000000 70.00 0.00 0.00 3.00 30.00"},
        {"issue beyond the stock", balance("2", "10", "20"), {MovementKind::IssueAtCost, d("5"), d("45"), d("10")},
         "-3.00 10.000000 -30.00 0.00 0.00 5.00 50.00"},
        {"issue without a recorded cost takes the running one", balance("18", "5.666667", "102"),
         {MovementKind::IssueAtCost, d("4"), d("40")}, "14.00 5.666667 79.33 0.00 0.00 4.00 22.67"},
        {"issued line coming back at its cost", balance("7", "10", "70"),
         {MovementKind::IssueAtCost, d("-3"), d("-45"), d("12"), true}, "10.00 10.600000 106.00 0.00 0.00 -3.00 -36.00"},
        {"issued line covering owed stock", balance("-2", "10", "-20"),
         {MovementKind::IssueAtCost, d("-5"), d("-45"), d("8"), true}, "3.00 8.000000 24.00 0.00 0.00 -5.00 -40.00"},
        {"damage at its amount", balance("10", "10", "100"),
         {MovementKind::IssueAtAmount, d("2"), d("30"), d("15")}, "8.00 8.750000 70.00 0.00 0.00 2.00 30.00"},
        {"damage of the whole quantity keeps the cost", balance("10", "10", "100"),
         {MovementKind::IssueAtAmount, d("10"), d("90"), d("9")}, "0.00 10.000000 10.00 0.00 0.00 10.00 90.00"},
        {"transfer out of a new row", balance("0", "0", "0"),
         {MovementKind::IssueAtAmount, d("4"), d("48"), d("12")}, "-4.00 12.000000 -48.00 0.00 0.00 4.00 48.00"},
        {"split product out at its cost, issues at the document's amount", balance("5", "20", "100"),
         {MovementKind::ProductIssue, d("1"), d("60"), d("20")}, "4.00 20.000000 80.00 0.00 0.00 1.00 60.00"},
        {"split product back at its cost", balance("4", "20", "80"),
         {MovementKind::ProductIssue, d("-1"), d("-60"), d("20"), true}, "5.00 20.000000 100.00 0.00 0.00 -1.00 -60.00"},
        {"cost adjustment", balance("3", "33.333333", "100"),
         {MovementKind::CostChange, d("3"), d("20"), d("40")}, "3.00 40.000000 120.00 0.00 0.00 0.00 0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // apply() changes the balance in place, so each case works on a copy.
        Balance b = c.before;
        apply(b, c.movement);
        EXPECT_EQ(text(b), c.after);
    }
    Balance b = balance("3", "33.333333", "100");
    // The return value is the change in stock value, 3 x 40 - 100 = 20, which is the amount the
    // cost adjustment case above carries.
    EXPECT_EQ(set_unit_cost(b, d("40")), d("20"));
}

// A movement and then its reversal, with nothing between, give back the
// balance (the unit cost within its six places).
TEST(StockBalanceRules, ReversalsGiveBackWhatTheMovementTook) {
    // Ten pieces are enough that no movement below reaches zero or owed stock, where the unit cost
    // is kept or replaced instead of averaged. Damage of 2 for 30, for example, leaves 8 worth 70
    // at 8.75, and its reversal returns to 10 worth 100 at 10.
    const Balance start = balance("10", "10", "100");
    const std::vector<Movement> movements{
        {MovementKind::Receipt, d("5"), d("50")},
        {MovementKind::Receipt, d("-2"), d("-24")},
        {MovementKind::IssueAtCost, d("3"), d("45"), d("10")},
        {MovementKind::IssueAtCost, d("-1"), d("-9"), d("10")},
        {MovementKind::IssueAtAmount, d("2"), d("30"), d("15")},
        {MovementKind::ProductIssue, d("1"), d("60"), d("10")},
    };
    for (const Movement& movement : movements) {
        SCOPED_TRACE(movement.quantity.fixed(2) + " " + movement.amount.fixed(2));
        Balance b = start;
        apply(b, movement);
        apply(b, reversal_of(movement));
        // The text holds all seven figures, so the running totals must return to zero as well.
        EXPECT_EQ(text(b), text(start));
        EXPECT_TRUE(reversal_of(movement).reversal);
        // The reversal has to carry the movement's own cost, since the running cost may have moved
        // by the time it is applied.
        EXPECT_EQ(reversal_of(movement).cost, movement.cost);
    }
}

TEST(StockBalanceRules, EveryLedgerKindOfAPostingHasItsMovement) {
    // Blue and red rows share a kind: a return differs by its negative quantity, not by its
    // movement.
    const std::vector<std::pair<const char*, MovementKind>> kinds{
        {"入库蓝单", MovementKind::Receipt},       {"入库红单", MovementKind::Receipt},
        {"出仓蓝单", MovementKind::IssueAtCost},   {"出仓红单", MovementKind::IssueAtCost},
        {"组装材料", MovementKind::IssueAtCost},   {"组装成品", MovementKind::Receipt},
        {"拆分入库", MovementKind::Receipt},       {"拆分出库", MovementKind::ProductIssue},
        {"调拨调入", MovementKind::Receipt},       {"调拨调出", MovementKind::IssueAtAmount},
        {"破损单", MovementKind::IssueAtAmount},   {"成本调整", MovementKind::CostChange},
    };
    for (auto& [zy, kind] : kinds) {
        SCOPED_TRACE(zy);
        // ASSERT stops the test here, because the next line dereferences the result.
        ASSERT_TRUE(ledger_movement(zy));
        EXPECT_EQ(*ledger_movement(zy), kind);
    }
    // Opening stock and stock counts yield no movement, so a caller must handle these rows itself
    // before asking, as replayed_balance() does with its two named kinds.
    EXPECT_FALSE(ledger_movement("期初库存"));
    EXPECT_FALSE(ledger_movement("盘点表"));
}

}  // namespace
}  // namespace morvantis::testing
