// The payables and receivables statistics rebuilt from the opening balances
// and the documents: what each kind of document and settlement adds, the
// rows of repeated codes, of partners without an opening row and of
// documents without a code, and the rebuild as one transaction.
#include "finance/arap/partner_balances.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/text.h"
#include "finance/partner_balance_test_support.h"

namespace morvantis::testing {
namespace {

using finance::arap::rebuild_partner_balances;

using PartnerBalanceTest = PartnerBooksTest;

TEST_P(PartnerBalanceTest, AnEmptyBookGivesTwoEmptyStatisticsMadeFromTheirFieldRows) {
    c().execute("insert into yfktj (gysbm, ye) values ('旧', 1)");  // what the last rebuild left
    rebuild_partner_balances(c());
    EXPECT_EQ(statistic(PartnerSide::Supplier), Texts{});
    EXPECT_EQ(statistic(PartnerSide::Customer), Texts{});
    auto columns = [&](const char* table) {
        Texts names;
        auto def = c().table_def(table);
        for (auto& column : def->columns) names.push_back(ascii_lower(column.name));
        return names;
    };
    EXPECT_EQ(columns("yfktj"), (Texts{"gysbm", "gysmc", "jcje", "js1", "js2", "js3", "zj1", "zj2", "ye"}));
    EXPECT_EQ(columns("ysktj"), (Texts{"khbm", "khmc", "jcje", "js1", "js2", "js3", "zj1", "zj2", "ye"}));
}

TEST_P(PartnerBalanceTest, SupplierAndCustomerCountWhatTheirSideSettlesAndOffsets) {
    s01_book();
    k01_book();
    rebuild_partner_balances(c());
    // js1 20 paid on the stock-in + 30 cash; js2 the return; js3 the
    // 现金冲欠款 payment; 冲返利, the unposted and the other form count nowhere.
    EXPECT_EQ(statistic(PartnerSide::Supplier), (Texts{"S01 甲供应商 100.00 50.00 40.00 10.00 50.00 15.00 65.00"}));
    // A customer's offset is 现金冲返利; its 现金冲欠款 counts nowhere.
    EXPECT_EQ(statistic(PartnerSide::Customer), (Texts{"K01 甲客户 200.00 150.00 0.00 20.00 300.00 0.00 330.00"}));
}

TEST_P(PartnerBalanceTest, EveryKindOfSettlementCountsOnItsSide) {
    struct Case {
        PartnerSide side;
        const char* kind;
        const char* expected;  // the row of a partner with one payment or receipt of 10
    };
    const Case cases[] = {
        {PartnerSide::Supplier, "银行存款", "P 10.00 0.00 0.00 -10.00"},
        {PartnerSide::Supplier, "坏帐", "P 10.00 0.00 0.00 -10.00"},
        {PartnerSide::Supplier, "冲应付款", "P 10.00 0.00 0.00 -10.00"},
        {PartnerSide::Supplier, "冲应收款", ""},
        {PartnerSide::Supplier, "银行冲返利", "P 0.00 0.00 10.00 -10.00"},
        {PartnerSide::Supplier, "返利冲欠款", "P 0.00 0.00 10.00 -10.00"},
        {PartnerSide::Supplier, "现金冲返利", ""},
        {PartnerSide::Customer, "现金", "P 10.00 0.00 0.00 -10.00"},
        {PartnerSide::Customer, "冲应收款", "P 10.00 0.00 0.00 -10.00"},
        {PartnerSide::Customer, "冲应付款", ""},
        {PartnerSide::Customer, "银行冲返利", "P 0.00 0.00 10.00 -10.00"},
        {PartnerSide::Customer, "返利冲欠款", "P 0.00 0.00 10.00 -10.00"},
        {PartnerSide::Customer, "冲返利", ""},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.kind);
        auto& s = partner_sources(k.side);
        c().execute("delete from " + std::string(s.money_table));
        money(k.side, "M1", "P", "某", k.kind, "10");
        rebuild_partner_balances(c());
        Texts rows;
        for (auto& row : c().query("select " + std::string(s.code) + ",js1,js2,js3,ye from " +
                                   std::string(s.statistic_table))
                             .rows)
            rows.push_back(row[0].text() + " " + money_text(row[1]) + " " + money_text(row[2]) + " " +
                           money_text(row[3]) + " " + money_text(row[4]));
        EXPECT_EQ(rows, *k.expected ? Texts{k.expected} : Texts{});
    }
}

TEST_P(PartnerBalanceTest, RowsOfOpeningTablePartnersWithoutOpeningAndDocumentsWithoutCode) {
    const auto side = PartnerSide::Supplier;
    // A code the opening table repeats: the documents land on its first row.
    opening(side, "S03", "丙一", "10");
    opening(side, "S03", "丙二", "5");
    stock(side, "J0031", "S03", "丙", "入库单", "7", nullptr);  // nothing paid: fkje null
    // An opening amount that is null, and a code spelled in other letters
    // by the documents.
    opening(side, "s06", "己", nullptr);
    money(side, "F0061", "S06", "己", "现金", "4");
    // No opening row: the name of the first source that met it, in the
    // order deliveries, settling, returns, offsets, expenses.
    money(side, "F0041", "S04", "付款名", "现金", "1");
    stock(side, "J0041", "S04", "入库名", "入库单", "9", "0");
    expense(side, "W0051", " S05 ", "  乙供应商 ", "6");  // entered by hand: trimmed
    // Documents without a code, null or empty, on one row of their own.
    stock(side, "J0091", nullptr, "无名", "入库单", "3", "0");
    money(side, "F0091", "", "无名", "现金冲欠款", "1");
    expense(side, "W0091", nullptr, nullptr, "2");
    opening(side, nullptr, "无编码期初", "8");
    rebuild_partner_balances(c());

    Texts rows = statistic(side);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (Texts{"NULL 无名 0.00 0.00 0.00 1.00 3.00 2.00 4.00",
                           "NULL 无编码期初 8.00 0.00 0.00 0.00 0.00 0.00 8.00",
                           "S03 丙一 10.00 0.00 0.00 0.00 7.00 0.00 17.00",
                           "S03 丙二 5.00 0.00 0.00 0.00 0.00 0.00 5.00",
                           "S04 入库名 0.00 1.00 0.00 0.00 9.00 0.00 8.00",
                           "S05 乙供应商 0.00 0.00 0.00 0.00 0.00 6.00 6.00",
                           "s06 己 0.00 4.00 0.00 0.00 0.00 0.00 -4.00"}));

    // Nothing changed, nothing changes.
    Texts first = statistic(side);
    rebuild_partner_balances(c());
    EXPECT_EQ(statistic(side), first);
}

TEST_P(PartnerBalanceTest, AFailedRebuildLeavesTheTablesOfTheLastOne) {
    s01_book();
    rebuild_partner_balances(c());
    const Texts before = statistic(PartnerSide::Supplier);
    stock(PartnerSide::Supplier, "J0099", "S01", "甲供应商", "入库单", "1000", "0");
    // The receivables half meets a source table it cannot read, after the
    // payables half was written.
    c().execute("drop table WLFYkh1");
    EXPECT_ANY_THROW(rebuild_partner_balances(c()));
    EXPECT_FALSE(c().in_transaction());
    EXPECT_EQ(statistic(PartnerSide::Supplier), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, PartnerBalanceTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
