// The price list's add without a window: one row per goods item the brand
// and model select, written through the list's recordset in one
// transaction, so that a refused row leaves none stored and the list is to
// be read again.
#include <gtest/gtest.h>

#include "basedata/price_list.h"
#include "metadata/grid_select.h"
#include "platform/db/errors.h"
#include "platform/db/paged_recordset.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

class PriceListTest : public AccountSetTest {
protected:
    void SetUp() override {
        AccountSetTest::SetUp();
        for (const char* xh : {"HY8001", "HY8002"})
            c().execute("insert into spda (xh, pp, sj) values (?, ?, 0)", {std::string(xh), std::string("恒远")});
        // The list as its window reads it, its key riding along.
        std::string select = metadata::build_grid_select(c(), "BJB", metadata::SelectMode::Shown);
        select.insert(select.find(" from "), ", ID");
        list.open(c(), select);
    }
    // The add window's fields of BJB: customer code and name, brand, model,
    // price, date, remark.
    static forms::HeaderValues fields(const std::string& brand, const std::string& model) {
        forms::HeaderValues values;
        for (const char* text : {"K001", "城北建材", "", "", "53.5", "2024-1-2", "批量"}) values.push_back({"", text});
        values[2].text = brand;
        values[3].text = model;
        return values;
    }
    std::int64_t stored() { return c().scalar("select count(*) from BJB").decimal_or_zero().to_int64().value_or(-1); }

    db::PagedRecordset list;
};

TEST_P(PriceListTest, StoresOneRowPerMatchingGoodsItemOrRefusesAndStoresNone) {
    struct Case {
        std::string brand, model;
        int stored;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", " ", 0, basedata::kNoBrandOrModelMessage},
        {"雅石", "", 0, basedata::kNoGoodsMatchedMessage},
        {"", "HY8002", 1, forms::kRecordSavedMessage},
        {"恒远", "", 2, forms::kRecordSavedMessage},
    };
    for (const Case& k : cases) {
        c().execute("delete from BJB");
        list.requery();
        basedata::PriceListWrite outcome = basedata::store_price_list_rows(nullptr, fields(k.brand, k.model), list, "BJB");
        EXPECT_EQ(outcome.write.stored, k.stored) << k.brand << "|" << k.model;
        EXPECT_EQ(outcome.write.message, k.message);
        EXPECT_FALSE(outcome.list_to_reread);
        EXPECT_EQ(stored(), k.stored);
    }
    EXPECT_EQ(c().scalar("select min(xh) from BJB where khbm='K001' and pp='恒远' and dj=53.5").text(), "HY8001");
}

TEST_P(PriceListTest, ARowItsListRefusesRollsBackEveryRow) {
    int inserts = 0;
    list.set_write_guard([&inserts](db::Connection&, const db::RowWrite& write) {
        if (write.kind == db::RowWrite::Kind::Insert && ++inserts == 2) throw db::WriteRefused("不能增加");
    });
    basedata::PriceListWrite outcome = basedata::store_price_list_rows(nullptr, fields("恒远", ""), list, "BJB");
    EXPECT_EQ(outcome.write.stored, 0);
    EXPECT_EQ(outcome.write.message, "保存失败,请确认数据的正确性和数据的长度:\n不能增加");
    EXPECT_TRUE(outcome.list_to_reread);
    EXPECT_EQ(stored(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, PriceListTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
