// The running-balance detail of one supplier or customer: its six groups in
// order, each by document number, the balance after every row, and that it
// ends on the partner's balance in the statistic.
#include "finance/arap/partner_detail.h"

#include <gtest/gtest.h>

#include "common/text.h"
#include "finance/arap/partner_balances.h"
#include "finance/partner_balance_test_support.h"
#include "metadata/gridoption.h"

namespace morvantis::testing {
namespace {

using finance::arap::build_partner_detail;
using finance::arap::rebuild_partner_balances;

using PartnerDetailTest = PartnerBooksTest;

// The balance column is checked by hand arithmetic: 100 opening, then +50 -20 = 130, -30 = 100,
// -40 = 60, -10 = 50 and +15 = 65. J0003 stands after F0001 because the group ranks before the
// document number.
TEST_P(PartnerDetailTest, SupplierDetailRunsByGroupAndEndsOnItsBalance) {
    s01_book();
    build_partner_detail(c(), PartnerSide::Supplier, "S01");
    EXPECT_EQ(detail(PartnerSide::Supplier),
              (Texts{"期初应付 S01 甲供应商 100.00 0.00 0.00 0.00 0.00 0.00 100.00",
                     "J0002 S01 甲供应商 0.00 20.00 0.00 0.00 50.00 0.00 130.00",
                     "F0001 S01 甲供应商 0.00 30.00 0.00 0.00 0.00 0.00 100.00",
                     "J0003 S01 甲供应商 0.00 0.00 40.00 0.00 0.00 0.00 60.00",
                     "F0002 S01 甲供应商 0.00 0.00 0.00 10.00 0.00 0.00 50.00",
                     "W0001 S01 甲供应商 0.00 0.00 0.00 0.00 0.00 15.00 65.00"}));
    // The statistic has to be rebuilt before it is read. The detail was built earlier, so its
    // 65.00 is reached without help from this rebuild.
    rebuild_partner_balances(c());
    EXPECT_EQ(statistic_balance(PartnerSide::Supplier, "S01"), "65.00");
}

// S0002 is the row that matters: its 20.00 sits in the third decrease column and still lowers the
// balance. The run is 200, then +300 -100 = 400, -50 = 350, -20 = 330.
TEST_P(PartnerDetailTest, CustomerDetailCountsTheOffsetsItsStatisticCounts) {
    k01_book();
    build_partner_detail(c(), PartnerSide::Customer, "K01");
    EXPECT_EQ(detail(PartnerSide::Customer),
              (Texts{"期初应收 K01 甲客户 200.00 0.00 0.00 0.00 0.00 0.00 200.00",
                     "C0001 K01 甲客户 0.00 100.00 0.00 0.00 300.00 0.00 400.00",
                     "S0001 K01 甲客户 0.00 50.00 0.00 0.00 0.00 0.00 350.00",
                     "S0002 K01 甲客户 0.00 0.00 0.00 20.00 0.00 0.00 330.00"}));
    rebuild_partner_balances(c());
    EXPECT_EQ(statistic_balance(PartnerSide::Customer, "K01"), "330.00");
}

TEST_P(PartnerDetailTest, EachPartnersDetailEndsOnItsStatisticBalance) {
    s01_book();
    k01_book();
    for (auto side : {PartnerSide::Supplier, PartnerSide::Customer}) {
        stock(side, "T0001", "P2", "乙", "退货单", "-5", nullptr);  // a null amount paid counts 0
        // The stock type differs by side, so it is taken from partner_sources. The temporary
        // string lives until the call ends, which keeps the c_str() pointer valid for the insert.
        stock(side, "T0002", "P2", "乙", std::string(partner_sources(side).stock_type).c_str(), "12", nullptr);
        money(side, "M0001", "P2", "乙", "返利冲欠款", nullptr);
        money(side, "M0002", "P2", "乙", "银行冲返利", "2");
        expense(side, "E0001", "P2", "乙", nullptr);
    }
    // One rebuild serves all four comparisons, since nothing is posted after it.
    rebuild_partner_balances(c());
    // P2 exists on both sides under the same code, so a detail that mixed the sides would miss its
    // statistic.
    for (auto [side, code] : {std::pair{PartnerSide::Supplier, "S01"}, std::pair{PartnerSide::Supplier, "P2"},
                              std::pair{PartnerSide::Customer, "K01"}, std::pair{PartnerSide::Customer, "P2"}}) {
        SCOPED_TRACE(code);
        build_partner_detail(c(), side, code);
        // back() needs at least one row, which the postings above give all four partners.
        EXPECT_EQ(balances(side).back(), statistic_balance(side, code));
    }
    // The table still holds the last build of the loop, customer P2. T0002 gives 12, then the
    // return T0001 takes 5 off although its number is lower, the null offset leaves 7, M0002 takes
    // 2, and the null expense leaves 5.
    EXPECT_EQ(balances(PartnerSide::Customer), (Texts{"12.00", "7.00", "7.00", "5.00", "5.00"}));
}

// Documents go in with the higher number first, so insertion order cannot pass for number order.
// The apostrophe in the code would break a statement that pasted it in unescaped.
TEST_P(PartnerDetailTest, WithinAGroupByNumberAndTheCodeBound) {
    const auto side = PartnerSide::Supplier;
    const char* code = "O'Neil";
    stock(side, "J0020", code, "欧", "入库单", "20", "0");
    stock(side, "J0010", code, "欧", "入库单", "10", "0");
    money(side, "F0002", code, "欧", "现金", "3");
    money(side, "F0001", code, "欧", "现金", "1");
    // Another partner's document: its 99 would show in both the numbers and the balances if the
    // code did not restrict the rows.
    stock(side, "J0030", "S09", "别人", "入库单", "99", "0");
    build_partner_detail(c(), side, code);
    Texts numbers;
    // The document number is the text before the first space of a detail row.
    for (auto& row : detail(side)) numbers.push_back(row.substr(0, row.find(' ')));
    // No opening row: the detail starts with the first posted document.
    EXPECT_EQ(numbers, (Texts{"J0010", "J0020", "F0001", "F0002"}));
    // 10, then +20 = 30, -1 = 29, -3 = 26.
    EXPECT_EQ(balances(side), (Texts{"10.00", "30.00", "29.00", "26.00"}));

    // The same partner again gives the same rows; a code without rows, none.
    Texts first = detail(side);
    build_partner_detail(c(), side, code);
    EXPECT_EQ(detail(side), first);
    build_partner_detail(c(), side, "无此编码");
    EXPECT_EQ(detail(side), Texts{});
}

TEST_P(PartnerDetailTest, TheDetailTablesHoldTheTenColumnsInOrderAndTheHiddenOrder) {
    for (auto [layout, code, name] :
         {std::tuple{"yfkMX", "gysbm", "gysmc"}, std::tuple{"ySkMX", "khbm", "khmc"}}) {
        auto rows = metadata::Layout::load(c(), layout);
        Texts fields;
        // Names are lowercased before comparing, so the case stored in the layout does not matter,
        // while a changed order or visibility does.
        for (auto& row : rows.rows()) fields.push_back(ascii_lower(row.fieldname) + (row.vshow ? "" : " hidden"));
        EXPECT_EQ(fields, (Texts{"dh", code, name, "jcje", "js1", "js2", "js3", "zj1", "zj2", "ye", "id hidden"}));
    }
    // This test posts no documents for K01, yet the table must exist after the build. Without an
    // identity column the engine does not number the rows itself, so id values have to be supplied
    // on insert.
    build_partner_detail(c(), PartnerSide::Customer, "K01");
    EXPECT_TRUE(c().table_def("yskmx"));
    EXPECT_FALSE(c().table_def("yskmx")->has_identity());
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerDetailTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
