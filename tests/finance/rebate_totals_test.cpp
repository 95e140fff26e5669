// The rebate totals per partner name: the opening rebate, the amount and
// rebate of the result, the rebate settled by reward goods and rebate
// offsets, and what is still owed.
#include "finance/rebates/rebate_totals.h"

#include <gtest/gtest.h>

#include "finance/rebate_computation_test_support.h"
#include "finance/rebates/rebate_computation.h"

namespace morvantis::testing {
namespace {

using finance::rebates::compute_rebates;
using finance::rebates::total_rebates;
using Rows = std::vector<std::string>;

class RebateTotalsTest : public RebateTest {
protected:
    void opening(const RebateKind& kind, const char* name, const char* rebate) {
        c().insert_row(kind.opening_table, {{kind.partner_name, name}, {"yffl", amount_or_null(rebate)}});
    }
    void settlement(const RebateKind& kind, const char* name, const char* kind_of_settlement, const char* amount) {
        c().insert_row(kind.offset_table,
                       {{"dh", "D" + std::to_string(++settlements)},
                        {kind.partner_name, name},
                        {"jsfs", kind_of_settlement},
                        {"je", Decimal::from(amount)}});
    }
    // A result row as the run leaves it.
    void result(const RebateKind& kind, const char* name, const char* amount, const char* rebate) {
        c().insert_row(kind.result_table, {{"dq", ""},
                                           {kind.partner_name, name},
                                           {"pp", "PA"},
                                           {kind.amount_column, Decimal::from(amount)},
                                           {"je", amount_or_null(rebate)}});
    }
    std::string totals_columns(const RebateKind& kind) {
        return std::string(kind.partner_name) + ",qcfl," + kind.amount_column + ",je,jsje,yfje,bz";
    }
    int settlements = 0;
};

TEST_P(RebateTotalsTest, SupplierExampleSettlesRewardGoodsAndOffsetsAgainstOpeningAndEarned) {
    const RebateKind& k = supplier_kind();
    supplier_example();
    opening(k, "甲供应商", "50");
    opening(k, "甲供应商", "70");  // only the first opening row counts
    settlement(k, "甲供应商", "冲返利", "100");
    settlement(k, "甲供应商", "现金", "1000");
    compute_rebates(c(), k);
    total_rebates(c(), k);
    EXPECT_EQ(rows_of(k.totals_table, totals_columns(k)), Rows{"甲供应商|50.00|16000.00|380.00|400.00|30.00|"});
}

TEST_P(RebateTotalsTest, NamesMatchAsStoredAndMissingSourcesCountNothing) {
    const RebateKind& k = supplier_kind();
    // Earned 30, opening 100, reward goods 20 (one returned), offsets 50.
    result(k, "O'Brien", "1000", "10");
    result(k, "O'Brien", "2000", "20");
    opening(k, "O'Brien", "100");
    stock_in({"2024-01-01", "", "G9", "O'Brien", "PA", "X1", "30", "入库单", "奖励品入库"});
    stock_in({"2024-01-02", "", "G9", "O'Brien", "PA", "X1", "-10", "退货单", "奖励品入库"});
    settlement(k, "O'Brien", "冲返利", "50");
    // Offsets alone; an opening row without rebate.
    result(k, "乙供应商", "500", "5");
    opening(k, "乙供应商", nullptr);
    settlement(k, "乙供应商", "冲返利", "8");
    // Nothing besides the result; a stored name with leading blanks is
    // another name. An empty rebate leaves what is owed empty.
    result(k, "丙供应商", "400", nullptr);
    opening(k, "  丙供应商", "99");
    total_rebates(c(), k);
    EXPECT_EQ(rows_of(k.totals_table, totals_columns(k)),
              (Rows{"O'Brien|100.00|3000.00|30.00|70.00|60.00|", "丙供应商|0.00|400.00|NULL|0.00|NULL|",
                    "乙供应商|0.00|500.00|5.00|8.00|-3.00|"}));
}

TEST_P(RebateTotalsTest, TheCustomerKindsShareOpeningAndSettlementAndAnEmptyResultGivesNoRows) {
    result(home_decoration_kind(), "乙公司", "110", "11");
    result(distributor_kind(), "乙公司", "93", "9.3");
    opening(home_decoration_kind(), "乙公司", "5");
    stock_out({"2024-03-06", "华东", "K01", "乙公司", "PA", "X1", "2", "出仓单", "奖励品出库", "门市部", "零售"});
    settlement(home_decoration_kind(), "乙公司", "冲返利", "1");
    for (const RebateKind* kind : {&home_decoration_kind(), &distributor_kind()}) total_rebates(c(), *kind);
    EXPECT_EQ(rows_of("fgsfltj", totals_columns(home_decoration_kind())), Rows{"乙公司|5.00|110.00|11.00|3.00|13.00|"});
    EXPECT_EQ(rows_of("jxsfltj", totals_columns(distributor_kind())), Rows{"乙公司|5.00|93.00|9.30|3.00|11.30|"});

    total_rebates(c(), supplier_kind());
    EXPECT_TRUE(rows_of("gysfltj", "gysmc").empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, RebateTotalsTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
