// The rebate run: daily sums of the lines each kind takes, each credited to
// the one rate key that fits it best, the bracket of the accumulated amount,
// the result per region, partner, brand and model, and the notices of the
// lines no rate takes.
#include "finance/rebates/rebate_computation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "finance/rebate_computation_test_support.h"
#include "forms/records/forms_error.h"

namespace morvantis::testing {
namespace {

using finance::rebates::compute_rebates;
using Rows = std::vector<std::string>;

// Expected rows in the order rows_of gives them.
Rows sorted(Rows rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

class RebateComputationTest : public RebateTest {
protected:
    const std::string supplier_result = "dq,gysmc,pp,xh,jhje,je";
    const std::string customer_result = "dq,khmc,pp,xh,chje,je";
};

TEST_P(RebateComputationTest, SupplierExampleEarnsOnTheBracketOfItsKeysAmountAndNamesWhatNoRateTakes) {
    supplier_example();
    auto run = compute_rebates(c(), supplier_kind());

    EXPECT_EQ(run.notices,
              (Rows{"日期：2024-07-05地区：华东供应商：甲供应商品牌：PA型号X1在返利率管理中未定义，该记录被忽略",
                    "日期：2024-08-15地区：华南供应商：甲供应商品牌：PB型号B1在返利率管理中未定义，该记录被忽略"}));
    // Deliveries and returns apart, the reward goods left out.
    EXPECT_EQ(rows_of("gysflJCD", "flag,rq,dq,gysbm,gysmc,pp,xh,je"),
              (Rows{"0|2024-02-10|华东|G01|甲供应商|PA|X1|8000.00", "0|2024-03-15|华北|G01|甲供应商|PA|X2|7000.00",
                    "0|2024-04-01|华北|G01|甲供应商|PA|X2|-1000.00", "0|2024-05-05|华东|G01|甲供应商|PB|B1|2000.00",
                    "0|2024-07-05|华东|G01|甲供应商|PA|X1|5000.00", "0|2024-08-15|华南|G01|甲供应商|PB|B1|1000.00"}));
    EXPECT_EQ(rows_of("gysfllJCD", "flag,rq1,rq2,dq,gysbm,gysmc,pp,xh,je,fdl,FLJE"),
              (Rows{"0|2024-01-01|2024-06-30||G01|甲供应商|PA||14000.00|0.02|280.00",
                    "0|2024-01-01|2024-12-31|华东|G01|甲供应商|PB|B1|2000.00|0.05|100.00"}));
    // The region and model of the rate key, not of the lines.
    EXPECT_EQ(rows_of("gysfl", supplier_result + ",bz"),
              (Rows{"|甲供应商|PA||14000.00|280.00|", "华东|甲供应商|PB|B1|2000.00|100.00|"}));
    EXPECT_EQ(rows_of("gysfl", "pp,fdl", 6), (Rows{"PA|0.020000", "PB|0.050000"}));
    // What the window's two boxes sum.
    const db::Row sums = c().query("select sum(jhje),sum(je) from gysfl").rows.at(0);
    EXPECT_EQ(sums[0].decimal(), Decimal::from("16000"));
    EXPECT_EQ(sums[1].decimal(), Decimal::from("380"));
}

TEST_P(RebateComputationTest, TheCustomerKindsTakeTheirDepartmentAndCustomerClass) {
    for (const RebateKind* kind : {&home_decoration_kind(), &distributor_kind()})
        rate(*kind, {"2024-01-01", "2024-12-31", "", "K01", "乙公司", "PA", "", "0", "99999999", "0.10"});
    //                                                                              type, form, department, class
    stock_out({"2024-03-01", "华东", "K01", "乙公司", "PA", "X1", "100", "出仓单", "正常出库", "家装部", "经销商"});
    stock_out({"2024-03-02", "华东", "K01", "乙公司", "PA", "X1", "20", "出仓单", "正常出库", "家装部", "零售"});
    stock_out({"2024-03-03", "华东", "K01", "乙公司", "PA", "X1", "3", "出仓单", "正常出库", "门市部", "经销商"});
    stock_out({"2024-03-04", "华东", "K01", "乙公司", "PA", "X1", "-10", "退货单", "正常出库", "家装部", "经销商"});
    stock_out({"2024-03-05", "华东", "K01", "乙公司", "PA", "X1", "4000", "出仓单", "正常出库", "门市部", "零售"});
    stock_out({"2024-03-06", "华东", "K01", "乙公司", "PA", "X1", "5000", "出仓单", "奖励品出库", "家装部", "经销商"});
    stock_out({"2024-03-07", "华南", "K02", "丙公司", "PA", "X1", "7", "出仓单", "正常出库", "家装部", "经销商"});

    auto home = compute_rebates(c(), home_decoration_kind());
    auto distributor = compute_rebates(c(), distributor_kind());
    const std::string notice = "日期：2024-03-07地区：华南分公司：丙公司品牌：PA型号X1在返利率管理中未定义，该记录被忽略";
    EXPECT_EQ(home.notices, Rows{notice});
    EXPECT_EQ(distributor.notices, Rows{notice});
    EXPECT_EQ(rows_of("fgsfl", customer_result), Rows{"|乙公司|PA||110.00|11.00"});
    EXPECT_EQ(rows_of("jxsfl", customer_result), Rows{"|乙公司|PA||93.00|9.30"});
    // Both regions of the line are kept; only the first is matched.
    EXPECT_EQ(rows_of("fgsflCCD", "dq1,dq2,je"),
              (Rows{"华东|二级|-10.00", "华东|二级|100.00", "华东|二级|20.00", "华南|二级|7.00"}));
}

TEST_P(RebateComputationTest, TheMostSpecificFittingRateIsCreditedOnce) {
    const RebateKind& k = supplier_kind();
    // Brand PA: any model and region, model X1 in any region, any model in 华东.
    rate(k, {"2024-01-01", "2024-12-31", "", "G01", "甲供应商", "PA", "", "0", "99999999", "0.01"});
    rate(k, {"2024-01-01", "2024-12-31", "", "G01", "甲供应商", "PA", "X1", "0", "99999999", "0.03"});
    rate(k, {"2024-01-01", "2024-12-31", "华东", "G01", "甲供应商", "PA", "", "0", "99999999", "0.02"});
    // Brand PB, two overlapping periods: the one first in key order takes the day.
    rate(k, {"2024-01-01", "2024-12-31", "", "G01", "甲供应商", "PB", "", "0", "99999999", "0.04"});
    rate(k, {"2024-06-01", "2024-12-31", "", "G01", "甲供应商", "PB", "", "0", "99999999", "0.05"});
    stock_in({"2024-05-01", "华东", "G01", "甲供应商", "PA", "X1", "1000"});  // the model before the region
    stock_in({"2024-05-02", "华北", "G01", "甲供应商", "PA", "X1", "100"});   // the model
    stock_in({"2024-05-03", "华东", "G01", "甲供应商", "PA", "X2", "200"});   // the region
    stock_in({"2024-05-04", "华北", "G01", "甲供应商", "PA", "X2", "300"});   // any
    stock_in({"2024-05-05", nullptr, "G01", "甲供应商", "PA", nullptr, "5"});  // no model nor region: any
    stock_in({"2024-07-01", "华北", "G01", "甲供应商", "PB", "Y1", "400"});
    stock_in({"2024-07-01", "华北", "G01", "甲供应商", "", "Y1", "9"});  // no brand: no rate
    stock_in({"2024-07-01", "华北", "G02", "乙供应商", "PA", "X1", "8"});  // another supplier: no rate

    auto run = compute_rebates(c(), k);
    EXPECT_EQ(run.notices.size(), 2u);
    EXPECT_EQ(rows_of("gysfllJCD", "rq1,dq,pp,xh,je,FLJE"),
              sorted(Rows{"2024-01-01|华东|PA||200.00|4.00", "2024-01-01||PA||305.00|3.05", "2024-01-01||PA|X1|1100.00|33.00",
                    "2024-01-01||PB||400.00|16.00", "2024-06-01||PB||0.00|0.00"}));
    // One row per region, name, brand and model: the two PB periods merge.
    EXPECT_EQ(rows_of("gysfl", supplier_result),
              sorted(Rows{"|甲供应商|PA||305.00|3.05", "|甲供应商|PA|X1|1100.00|33.00", "|甲供应商|PB||400.00|16.00",
                    "华东|甲供应商|PA||200.00|4.00"}));
}

TEST_P(RebateComputationTest, TheBracketHoldingTheAmountGivesTheRateOfTheWholeAmount) {
    const RebateKind& k = supplier_kind();
    struct Case {
        const char* code;
        const char* amount;
        const char* rebate;  // at the rates below
    };
    // Brackets 0–9 999.99 @0.01, 10 000–49 999.99 @0.02, 50 000–60 000 in
    // two rows @0.03 and @0.04 (the lower ID first), 70 000 up: nothing
    // between; -1 000–0 and 0–100 share 0 (the lower bound first).
    const Case cases[] = {{"S1", "9999.99", "100.00"}, {"S2", "10000.00", "200.00"}, {"S3", "49999.99", "1000.00"},
                          {"S4", "55000.00", "1650.00"}, {"S5", "65000.00", "0.00"}, {"S6", "0.00", "0.00"},
                          {"S7", "-500.00", "-2.50"}, {"S8", "-5000.00", "0.00"}};
    for (const Case& cs : cases) {
        rate(k, {"2024-01-01", "2024-12-31", "", cs.code, cs.code, "PA", "", "0", "9999.99", "0.01"});
        rate(k, {"2024-01-01", "2024-12-31", "", cs.code, cs.code, "PA", "", "10000", "49999.99", "0.02"});
        rate(k, {"2024-01-01", "2024-12-31", "", cs.code, cs.code, "PA", "", "50000", "60000", "0.03"});
        rate(k, {"2024-01-01", "2024-12-31", "", cs.code, cs.code, "PA", "", "50000", "60000", "0.04"});
        rate(k, {"2024-01-01", "2024-12-31", "", cs.code, cs.code, "PA", "", "70000", "99999999", "0.05"});
        rate(k, {"2024-01-01", "2024-12-31", "", cs.code, cs.code, "PA", "", "-1000", "0", "0.005"});
        if (std::string(cs.amount) != "0.00") stock_in({"2024-03-01", "华东", cs.code, cs.code, "PA", "X1", cs.amount});
    }
    // A rate of the same key in another period does not count.
    rate(k, {"2025-01-01", "2025-12-31", "", "S5", "S5", "PA", "", "60000", "70000", "0.09"});
    compute_rebates(c(), k);
    Rows expected{"S5|2025-01-01|0.00|0.00"};
    for (const Case& cs : cases) expected.push_back(std::string(cs.code) + "|2024-01-01|" + cs.amount + "|" + cs.rebate);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows_of("gysfllJCD", "gysbm,rq1,je,FLJE"), expected);
}

TEST_P(RebateComputationTest, TheFirstAndLastDaysOfValidityCount) {
    const RebateKind& k = supplier_kind();
    rate(k, {"2024-01-01", "2024-06-30", "", "G01", "甲供应商", "PA", "", "0", "99999999", "0.01"});
    for (const char* day : {"2023-12-31", "2024-01-01", "2024-06-30", "2024-07-01"})
        stock_in({day, "华东", "G01", "甲供应商", "PA", "X1", "100"});
    auto run = compute_rebates(c(), k);
    ASSERT_EQ(run.notices.size(), 2u);
    EXPECT_EQ(run.notices[0].substr(0, run.notices[0].find("地区")), "日期：2023-12-31");
    EXPECT_EQ(run.notices[1].substr(0, run.notices[1].find("地区")), "日期：2024-07-01");
    EXPECT_EQ(rows_of("gysfl", "jhje,je"), Rows{"200.00|2.00"});
}

TEST_P(RebateComputationTest, ReturnsBeyondTheDeliveriesLeaveANegativeAmountWithoutRate) {
    const RebateKind& k = supplier_kind();
    rate(k, {"2024-01-01", "2024-12-31", "", "G01", "甲供应商", "PA", "", "0", "99999999", "0.01"});
    stock_in({"2024-02-01", "华东", "G01", "甲供应商", "PA", "X1", "300"});
    stock_in({"2024-02-01", "华东", "G01", "甲供应商", "PA", "X1", "-500", "退货单"});
    stock_in({"2024-02-02", "华东", "G01", "甲供应商", "PA", "X1", nullptr});  // a null amount is passed over
    EXPECT_TRUE(compute_rebates(c(), k).notices.empty());
    EXPECT_EQ(rows_of("gysfl", "jhje,fdl,je"), Rows{"-200.00|0.00|0.00"});
}

TEST_P(RebateComputationTest, ARunReplacesTheLastOrChangesNothing) {
    supplier_example();
    const RebateKind& k = supplier_kind();
    compute_rebates(c(), k);
    compute_rebates(c(), k);
    EXPECT_EQ(rows_of("gysfl", "pp,jhje"), (Rows{"PA|14000.00", "PB|2000.00"}));

    // Without the result's layout the run fails before its end and leaves
    // the last run's tables as they were.
    stock_in({"2024-02-11", "华东", "G01", "甲供应商", "PA", "X1", "1"});
    c().execute("delete from gridoption where tablename = ?", {k.result_table});
    EXPECT_THROW(compute_rebates(c(), k), forms::FormsError);
    EXPECT_EQ(rows_of("gysflJCD", "count(*)"), Rows{"6"});
    EXPECT_EQ(rows_of("gysfl", "pp,jhje"), (Rows{"PA|14000.00", "PB|2000.00"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, RebateComputationTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
