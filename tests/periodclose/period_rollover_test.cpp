// The roll-over both business period closes run after their backup: the
// history row, the stock and partner roll-overs and the clearing of the
// business and finance groups, as one transaction on the account set.
#include "periodclose/period_rollover.h"

#include <gtest/gtest.h>

#include <csignal>

#include "inventory/stock_recalculation.h"
#include "periodclose/period_close_test_support.h"
#include "periodclose/stock_rollover.h"
#include "support/child_process.h"
#include "support/failing_connection.h"

namespace morvantis::testing {
namespace {

using periodclose::ArchiveEntry;
using periodclose::roll_over_business_period;

using PeriodRolloverTest = PeriodCloseBooksTest;

ArchiveEntry march_entry(const std::string& remark = "  三月结转 ") {
    return ArchiveEntry{CivilDate{2024, 3, 5}, " 系统管理员 ", " /backups/2024-03.bak ", remark};
}

// The rows as text, numbers with two decimals.
Texts rows_of(db::Connection& c, const std::string& sql) {
    Texts out;
    for (const db::Row& row : c.query(sql).rows) {
        std::string line;
        for (const db::Value& v : row) {
            const std::string shown = v.is_null() ? "NULL" : v.is_number() ? v.decimal()->fixed(2) : v.text();
            line += (line.empty() ? "" : " ") + shown;
        }
        out.push_back(line);
    }
    return out;
}

TEST_P(PeriodRolloverTest, RollsStockAndPartnersOverAndEmptiesTheBusinessAndFinanceGroups) {
    books();
    std::vector<std::string> statuses;
    roll_over_business_period(c(), march_entry(), [&](const std::string& s) { statuses.push_back(s); });

    // Stock: opening = current, the period's totals 0, one opening ledger row per balance.
    EXPECT_EQ(rows_of(c(), "select ck, qcsl, qcje, xysl, xyje, sl1, je1, sl2, je2 from spdamx order by id"),
              (Texts{"一号库 3.00 30.00 3.00 30.00 0.00 0.00 0.00 0.00", "二号库 2.00 9.00 2.00 9.00 0.00 0.00 0.00 0.00"}));
    EXPECT_EQ(rows_of(c(), "select s.zy, s.ck, s.xh, s.sl, s.je, s.jcsl, s.jcje from sptz s join spdamx m on "
                           "m.id=s.xh_id order by s.id"),
              (Texts{"期初库存 一号库 A-1 3.00 30.00 3.00 30.00", "期初库存 二号库 B-2 2.00 9.00 2.00 9.00"}));
    EXPECT_EQ(count("sptz"), 2);

    // Partners: each balance becomes the opening, the rebate 0.00. S01: 100 - paid 50 -
    // returns 40 - offsets 10 + stock-in 50 + expenses 15; K01: 200 - 150 - 20 + 300.
    EXPECT_EQ(rows_of(c(), "select gysbm, je, yffl from qcyf"), (Texts{"S01 65.00 0.00"}));
    EXPECT_EQ(rows_of(c(), "select khbm, je, yffl from qcys"), (Texts{"K01 330.00 0.00"}));

    // The documents of both groups are gone; the goods file stays.
    for (const std::string& table : document_tables()) EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(count("spda"), 1);

    EXPECT_EQ(rows_of(c(), "select FileName, RQ, czy, BZ from history"),
              (Texts{"/backups/2024-03.bak 2024-03-05 系统管理员 三月结转"}));
    EXPECT_FALSE(statuses.empty());

    // The rolled book agrees with a recalculation from its ledger.
    const auto recalculated = inventory::recalculate_stock_balances(c());
    EXPECT_EQ(recalculated.balance_rows_changed, 0);
    EXPECT_EQ(recalculated.ledger_rows_changed, 0);
}

TEST_P(PeriodRolloverTest, ABlankRemarkAndABlankFileLeaveTheirColumnsEmpty) {
    groups();
    roll_over_business_period(c(), ArchiveEntry{CivilDate{2024, 3, 5}, "张三", "  ", "   "});
    EXPECT_EQ(rows_of(c(), "select FileName, RQ, czy, BZ from history"), (Texts{"NULL 2024-03-05 张三 NULL"}));
}

TEST_P(PeriodRolloverTest, TheStockRollOverPassesNullsOnAndRunsTwiceAsOnce) {
    c().execute("insert into spdamx (ck, xh, xysl, xydj, xyje, sl1) values ('一号库', 'N-1', null, null, null, 4)");
    c().execute("insert into spdamx (ck, xh, xysl, xydj, xyje) values ('一号库', 'Z-0', 0, 0, 0)");
    periodclose::roll_stock_balances(c());
    periodclose::roll_stock_balances(c());
    EXPECT_EQ(rows_of(c(), "select xh, qcsl, qcdj, qcje, sl1 from spdamx order by id"),
              (Texts{"N-1 NULL NULL NULL 0.00", "Z-0 0.00 0.00 0.00 0.00"}));
    EXPECT_EQ(rows_of(c(), "select xh, zy, sl, jcsl, jcje from sptz order by id"),
              (Texts{"N-1 期初库存 NULL NULL NULL", "Z-0 期初库存 0.00 0.00 0.00"}));
}

// A failure at any step after the history row leaves the account set as it
// was: the history row, the rolled stock and partners and the emptied
// groups all go back.
TEST_P(PeriodRolloverTest, AFailureAtAnyStepChangesNothing) {
    books();
    const auto before = snapshot();
    for (const char* step : {"update spdamx", "delete from sptz", "yfktj", "delete from qcys", "insert into qcyf",
                             "drop table"}) {
        FailingConnection failing(test_server->connect(account_set));
        failing.fails_from = step;
        EXPECT_ANY_THROW(roll_over_business_period(failing, march_entry())) << step;
        EXPECT_TRUE(failing.failing) << step << ": the step was never reached";
        EXPECT_EQ(snapshot(), before) << step;
    }
}

// A close in a process of its own that kills itself as it clears
// qmjz_money: arguments data source, account set.
const ChildRoutineRegistration roll_over_killed_while_clearing(
    "roll-over killed while clearing", [](const std::vector<std::string>& a) {
        auto link = db::open_server(a.at(0))->connect(a.at(1));
        roll_over_business_period(*link, march_entry(), [](const std::string& status) {
            if (status.find("qmjz_money") != std::string::npos) std::raise(SIGKILL);
        });
    });

// The process killed in the middle of the clearing: the engine undoes the
// open transaction, and the account set is as it was.
TEST_P(PeriodRolloverTest, AKilledCloseLeavesTheAccountSetAsItWas) {
    books();
    const auto before = snapshot();
    const ChildEnd end =
        run_child_routine("roll-over killed while clearing", {test_server->data_source(), account_set});
    ASSERT_FALSE(end.timed_out) << "the close neither reached the clearing nor ended";
    ASSERT_EQ(end.signal, SIGKILL) << "the close ended before it was killed";
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Engines, PeriodRolloverTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
