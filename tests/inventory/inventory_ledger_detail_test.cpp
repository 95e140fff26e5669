// The inventory ledger detail on both engines adds up: after a day of every
// movement kind, each row's running balance is the one before it plus what
// came in less what went out, in quantity and in amount; a sale goes out at
// its cost, not at its price, and a cost adjustment moves the amount only.
#include <set>

#include "common/text.h"
#include "inventory/inventory_ledger_detail.h"
#include "inventory/inventory_test_support.h"
#include "inventory/stock_replay.h"

namespace morvantis::testing {
namespace {

class InventoryLedgerDetailTest : public InventoryTest {
protected:
    struct DetailRow {
        std::string kind;
        Decimal quantity, price, amount;     // 数量, 单价, 金额
        Decimal running_quantity, running_amount;  // 结存数量, 结存金额
    };

    // The detail of the pair as the ledger window lists it, after its replay.
    std::vector<DetailRow> detail(const std::string& ck, const std::string& xh) {
        inventory::replay_stock_ledger(c(), ck, xh);
        const inventory::LedgerDetailSelect select = inventory::ledger_detail_select(c(), ck, xh);
        const db::ResultSet result = c().query(select.select + select.order, select.params);
        auto column = [&](const char* caption) {
            for (std::size_t i = 0; i < result.columns.size(); ++i)
                if (result.columns[i].name == caption) return i;
            ADD_FAILURE() << "no column " << caption;
            return std::size_t{0};
        };
        const std::size_t kind = column("摘要"), quantity = column("数量"), price = column("单价"),
                          amount = column("金额"), running_quantity = column("结存数量"),
                          running_amount = column("结存金额");
        std::vector<DetailRow> rows;
        for (const db::Row& r : result.rows)
            rows.push_back({trim(r[kind].text()), r[quantity].decimal_or_zero(), r[price].decimal_or_zero(),
                            r[amount].decimal_or_zero(), r[running_quantity].decimal_or_zero(),
                            r[running_amount].decimal_or_zero()});
        return rows;
    }

    static std::string text(const DetailRow& r) {
        return r.kind + " " + r.quantity.fixed(2) + " " + r.price.fixed(6) + " " + r.amount.fixed(2) + " = " +
               r.running_quantity.fixed(2) + " " + r.running_amount.fixed(2);
    }
};

// The kinds that take stock out, as a clerk reads the ledger.
const std::set<std::string> kOutgoing{"出仓蓝单", "出仓红单", "调拨调出", "破损单", "组装材料", "拆分出库"};

TEST_P(InventoryLedgerDetailTest, EveryRunningBalanceIsThePreviousPlusInLessOut) {
    post_a_day();
    for (auto& [ck, xh] : pairs()) {
        SCOPED_TRACE(ck + " " + xh);
        Decimal quantity, amount;
        const auto rows = detail(ck, xh);
        EXPECT_EQ(rows.size(), static_cast<std::size_t>(std::stoll(
                                   text_of("select count(*) from sptz where ck=? and xh=?", {ck, xh}))));
        for (const DetailRow& row : rows) {
            SCOPED_TRACE(text(row));
            const bool out = kOutgoing.count(row.kind) > 0;
            quantity += out ? -row.quantity : row.quantity;
            amount += out ? -row.amount : row.amount;
            EXPECT_EQ(row.running_quantity, quantity);
            EXPECT_EQ(row.running_amount, amount);
        }
        EXPECT_EQ(quantity.fixed(2) + " " + amount.fixed(2),
                  c().scalar("select xysl from spdamx where ck=? and xh=?", {ck, xh}).decimal_or_zero().fixed(2) +
                      " " +
                      c().scalar("select xyje from spdamx where ck=? and xh=?", {ck, xh}).decimal_or_zero().fixed(2));
    }

    // 总仓 A1: the sale of 4 at 20.00 goes out at its cost 11.00, not at its
    // price; the transfer out at its own amount; the cost adjustment to 11.50
    // keeps the quantity; the sale unposted comes back at the cost it left at
    // and goes out again at the running cost then.
    std::vector<std::string> a1;
    for (const DetailRow& row : detail("总仓", "A1")) a1.push_back(text(row));
    EXPECT_EQ(a1, (std::vector<std::string>{
                      "期初库存 10.00 10.000000 100.00 = 10.00 100.00",
                      "入库蓝单 5.00 13.000000 65.00 = 15.00 165.00",
                      "出仓蓝单 4.00 11.000000 44.00 = 11.00 121.00",
                      "入库红单 -1.00 13.000000 -13.00 = 10.00 108.00",
                      "出仓红单 -1.00 10.800000 -10.80 = 11.00 118.80",
                      "调拨调出 2.00 11.000000 22.00 = 9.00 96.80",
                      "成本调整 0.00 0.744444 6.70 = 9.00 103.50",
                      "出仓蓝单 -4.00 11.000000 -44.00 = 13.00 147.50",
                      "出仓蓝单 4.00 11.346154 45.38 = 9.00 102.12",
                  }));
}

INSTANTIATE_TEST_SUITE_P(Engines, InventoryLedgerDetailTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
