// The count sheet's write guard, as every list over `pdb` carries it: a
// posted row is not changed, whoever writes through the list.
#include <gtest/gtest.h>

#include "inventory/stock_count_posting.h"
#include "inventory/stock_count_row_guard.h"
#include "platform/db/errors.h"
#include "platform/db/paged_recordset.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

class StockCountRowGuardTest : public AccountSetTest {
protected:
    std::int64_t count_row(const char* xh, const char* rzzt) {
        return c().insert_row("pdb", {{"ck", "总仓"}, {"xh", xh}, {"sjsl", Decimal(1)}, {"rzzt", rzzt}});
    }
    std::string counted(std::int64_t id) {
        return c().scalar("select sjsl from pdb where ID=?", {id}).decimal_or_zero().fixed(0);
    }
};

TEST_P(StockCountRowGuardTest, APostedRowRefusesAChangeThroughTheListAndOthersPass) {
    const auto posted = count_row("A1", "已入帐");
    const auto open = count_row("B2", "未入帐");
    db::PagedRecordset list;
    list.set_write_guard(inventory::posted_count_row_guard());
    list.open(c(), "select ID, xh, sjsl from pdb order by ID");

    list.move_to(0);
    list.set_value("sjsl", Decimal(7));
    try {
        list.update();
        ADD_FAILURE() << "a posted row was changed";
    } catch (const db::WriteRefused& refusal) {
        EXPECT_EQ(std::string(refusal.what()), inventory::kPostedRowMessage);
    }
    list.cancel_update();
    EXPECT_EQ(counted(posted), "1");

    list.move_to(1);
    list.set_value("sjsl", Decimal(7));
    list.update();
    EXPECT_EQ(counted(open), "7");

    list.add_new();
    list.set_value("xh", db::Value("C3"));
    list.update();
    // A delete is not a change of the row's figures: the list's delete stays as it was.
    list.move_to(0);
    list.delete_current();
    EXPECT_EQ(c().scalar("select count(*) from pdb").decimal_or_zero().fixed(0), "2");
}

INSTANTIATE_TEST_SUITE_P(Engines, StockCountRowGuardTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
