// Payments and receipts reach the ledger through their summary vouchers
// (F001, S001), which every run replaces. Across business closes each amount
// is in the ledger exactly once: a voucher still holding rows a close took
// away is reviewed, posted and closed before a run may replace it; the
// partners' roll-over and the ledger's 应付帐款 and 应收帐款 agree. And no
// business close runs before the system start. Walked on the demonstration
// set, through the services, on both engines.
#include <gtest/gtest.h>

#include <filesystem>

#include "admin/server_operation_lock.h"
#include "admin/temporary_database.h"
#include "common/text.h"
#include "basedata/system_start.h"
#include "finance/arap/partner_balances.h"
#include "ledger/close/ledger_close.h"
#include "ledger/voucher_makers/settlement_voucher.h"
#include "ledger/vouchers/voucher_posting.h"
#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/voucher_save.h"
#include "ledger/vouchers/voucher_store.h"
#include "periodclose/business_close.h"
#include "periodclose/system_start_guard.h"
#include "periodclose/unfinished_documents.h"
#include "periodclose/summary_voucher_test_support.h"
#include "periodclose/whole_database_close.h"

namespace morvantis::testing {
namespace {

using ledger::MakeResult;
using Outcome = MakeResult::Outcome;
using periodclose::UnfinishedDocuments;

class SummaryVoucherCloseTest : public SummaryVoucherWalk {};

TEST_P(SummaryVoucherCloseTest, VouchersLeftUnpostedAtTwoClosesCarryEveryAmountIntoTheLedgerOnce) {
    start_system();
    EXPECT_EQ(credit_balance("202"), Decimal::from("53600.00"));
    EXPECT_EQ(-credit_balance("113"), Decimal::from("98500.00"));

    // Period 1: FK001 1 000.00 and SK001 500.00 made into F001 and S001,
    // left unposted at the close.
    settle(kPayments, "FK001", "1000");
    settle(kReceipts, "SK001", "500");
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    ASSERT_EQ(business_close("period1.bak"), "closed");
    EXPECT_EQ(payables_total(), Decimal::from("52600.00"));  // G001 opens at 34 000.00
    EXPECT_EQ(receivables_total(), Decimal::from("98000.00"));

    // Period 2: a run would replace what only the vouchers still hold; it
    // refuses, naming the voucher and what to do.
    settle(kPayments, "FK002", "200");
    settle(kReceipts, "SK002", "300");
    for (const Register& r : {kPayments, kReceipts}) {
        SCOPED_TRACE(r.kind);
        const MakeResult refused = make(r);
        EXPECT_EQ(refused.outcome, Outcome::Refused);
        EXPECT_EQ(refused.message, std::string("记帐凭证") + r.prefix +
                                       "001中有期末结转时已清除的单据金额,请先审核、登帐并期末结帐后再重新转入！");
    }
    EXPECT_EQ(voucher_total("F001"), "1000.00 未审核");
    EXPECT_EQ(voucher_total("S001"), "500.00 未审核");

    // Reviewed, posted and closed, the vouchers are in the balances; the
    // runs then replace them with the new rows alone.
    book_and_close_month();
    EXPECT_EQ(credit_balance("202"), Decimal::from("52600.00"));
    EXPECT_EQ(-credit_balance("113"), Decimal::from("98000.00"));
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("F001"), "200.00 未审核");
    EXPECT_EQ(voucher_total("S001"), "300.00 未审核");

    // The second close, the new vouchers again unposted.
    ASSERT_EQ(business_close("period2.bak"), "closed");
    settle(kPayments, "FK003", "70");
    EXPECT_EQ(make(kPayments).outcome, Outcome::Refused);
    book_and_close_month();
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("F001"), "70.00 未审核");
    book_and_close_month();

    // Every payment and receipt once: 1 000 + 200 + 70 paid, 500 + 300 received.
    EXPECT_EQ(credit_balance("202"), Decimal::from("52330.00"));
    EXPECT_EQ(-credit_balance("113"), Decimal::from("97700.00"));
    EXPECT_EQ(payables_total(), credit_balance("202"));
    EXPECT_EQ(receivables_total(), -credit_balance("113"));
}

TEST_P(SummaryVoucherCloseTest, AVoucherPostedButNotClosedAtTheCloseIsClosedBeforeTheNextRun) {
    start_system();
    settle(kPayments, "FK003", "100");
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    ledger::approve_all_vouchers(c(), "会计");
    ledger::post_vouchers(c(), "会计");
    // The whole-database close marks the voucher as the business close does.
    ASSERT_EQ(whole_database_close("period1"), "closed");

    // Unposting, as the old refusal told, no longer lets a run drop the 100.00.
    settle(kPayments, "FK004", "50");
    MakeResult run = make(kPayments);
    EXPECT_EQ(run.outcome, Outcome::Refused);
    EXPECT_EQ(run.message, "记帐凭证F001中有期末结转时已清除的单据金额,请先期末结帐后再重新转入！");
    ledger::unpost_vouchers(c());
    run = make(kPayments);
    EXPECT_EQ(run.outcome, Outcome::Refused);
    EXPECT_EQ(run.message, "记帐凭证F001中有期末结转时已清除的单据金额,请先登帐并期末结帐后再重新转入！");
    EXPECT_EQ(voucher_total("F001"), "100.00 审核通过");

    ledger::post_vouchers(c(), "会计");
    auto closed = ledger::close_month(c(), {kWorkDate, "会计"});
    ASSERT_TRUE(closed.closed) << closed.refusal;
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("F001"), "50.00 未审核");
    book_and_close_month();
    EXPECT_EQ(credit_balance("202"), Decimal::from("53450.00"));
    EXPECT_EQ(payables_total(), credit_balance("202"));
}

TEST_P(SummaryVoucherCloseTest, AVoucherHoldingRowsACloseTookAwayIsNotDeletedByHandAndKeepsItsMarkUnderANewNumber) {
    start_system();
    settle(kReceipts, "SK001", "500");
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    ASSERT_EQ(business_close("period1.bak"), "closed");
    try {
        ledger::delete_entry_voucher(c(), "S001");
        ADD_FAILURE() << "deleted";
    } catch (const ledger::VoucherError& refused) {
        EXPECT_STREQ(refused.what(), "记帐凭证S001中有期末结转时已清除的单据金额,不能删除!");
    }
    EXPECT_EQ(voucher_total("S001"), "500.00 未审核");

    // Saved by hand under another number, it takes the mark along; the
    // next run makes S001 anew of the new receipts alone.
    ledger::Voucher renumbered = *ledger::read_voucher(c(), "S001");
    renumbered.header.number = "S001A";
    ledger::rewrite_voucher(c(), "S001", renumbered);
    EXPECT_TRUE(ledger::voucher_holds_cleared_rows(c(), "S001A"));
    EXPECT_THROW(ledger::delete_entry_voucher(c(), "S001A"), ledger::VoucherError);
    settle(kReceipts, "SK002", "300");
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("S001"), "300.00 未审核");
    EXPECT_FALSE(ledger::voucher_holds_cleared_rows(c(), "S001"));
    book_and_close_month();
    EXPECT_EQ(-credit_balance("113"), Decimal::from("97700.00"));
    EXPECT_EQ(receivables_total(), -credit_balance("113"));
}

TEST_P(SummaryVoucherCloseTest, RowsOfAVoucherDeletedByHandAreUnfinishedAndSummedAgain) {
    start_system();
    settle(kReceipts, "SK001", "500");
    settle(kReceipts, "SK002", "300");
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    ASSERT_TRUE(ledger::delete_entry_voucher(c(), "S001"));

    // The close's question names them; the clerk answers 否 and makes the
    // voucher again, which sums them.
    const std::vector<UnfinishedDocuments> unfinished = periodclose::unfinished_documents(c());
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].table, "skd");
    EXPECT_EQ(unfinished[0].numbers, (std::vector<std::string>{"SK001", "SK002"}));
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("S001"), "800.00 未审核");
    book_and_close_month();
    EXPECT_TRUE(periodclose::unfinished_documents(c()).empty());
    ASSERT_EQ(business_close("period1.bak"), "closed");
    EXPECT_EQ(-credit_balance("113"), Decimal::from("97700.00"));
    EXPECT_EQ(receivables_total(), -credit_balance("113"));
}

TEST_P(SummaryVoucherCloseTest, TheQuestionNamesASummaryVoucherNotClosedThatHoldsRowsTheCloseTakes) {
    start_system();
    settle(kPayments, "FK001", "1000");
    settle(kReceipts, "SK001", "500");
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    ledger::approve_all_vouchers(c(), "会计");
    ledger::post_vouchers(c(), "会计");
    ASSERT_TRUE(ledger::close_month(c(), {kWorkDate, "会计"}).closed);

    // F001 made again over a new payment, posted but not closed.
    settle(kPayments, "FK002", "200");
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    ledger::approve_all_vouchers(c(), "会计");
    ledger::post_vouchers(c(), "会计");
    const std::vector<UnfinishedDocuments> unfinished = periodclose::unfinished_documents(c());
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].name, "付款单");
    EXPECT_EQ(unfinished[0].table, "fkd");
    EXPECT_EQ(unfinished[0].numbers, std::vector<std::string>{"F001"});
    EXPECT_TRUE(unfinished[0].voucher_not_closed);
    EXPECT_FALSE(unfinished[0].without_voucher);

    // The close marks F001, which carries the 200.00 alone from now on; S001
    // was closed before and holds nothing the close took.
    EXPECT_EQ(business_close("period1.bak"), "closed");
    EXPECT_TRUE(ledger::voucher_holds_cleared_rows(c(), "F001"));
    EXPECT_FALSE(ledger::voucher_holds_cleared_rows(c(), "S001")) << "closed before the close";
    EXPECT_TRUE(periodclose::unfinished_documents(c()).empty());
}

TEST_P(SummaryVoucherCloseTest, TheCloseRefusesAVoucherNotClosedThatNobodyWasAskedAbout) {
    start_system();
    settle(kPayments, "FK001", "1000");
    const std::vector<UnfinishedDocuments> asked = periodclose::unfinished_documents(c());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].without_voucher);

    // Made into F001 after the question: the rows are no longer what the
    // operator was shown.
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    periodclose::BusinessCloseRequest request{name, {kWorkDate, "系统管理员", folder.path() + "/april.bak", ""},
                                              temporary_name, lock_name};
    request.unfinished_agreed = asked;
    EXPECT_EQ(periodclose::close_business_period(test_server->server(), c(), request).refusal.value_or("closed"),
              periodclose::kUnfinishedAppearedMessage);
    EXPECT_EQ(c().scalar("select count(*) from fkd").integer(), 1);
    EXPECT_FALSE(ledger::voucher_holds_cleared_rows(c(), "F001"));

    request.unfinished_agreed = periodclose::unfinished_documents(c());
    EXPECT_EQ(periodclose::close_business_period(test_server->server(), c(), request).refusal.value_or("closed"),
              "closed");
    EXPECT_TRUE(ledger::voucher_holds_cleared_rows(c(), "F001"));
}

TEST_P(SummaryVoucherCloseTest, TheSummaryVouchersOfOneAmountSumNoTableTheCloseClears) {
    // Cost adjustments (CB001), the stock count (P001) and salaries (G001)
    // keep their rows across a close: their vouchers are never marked.
    for (const std::string& group : periodclose::cleared_table_groups(c()))
        for (const std::string& table : admin::group_tables(c(), group))
            for (const char* kept : {"cbtz", "pdb", "yggz"}) EXPECT_FALSE(iequals(table, kept)) << group;
}

TEST_P(SummaryVoucherCloseTest, NoCloseRunsBeforeTheSystemStart) {
    // The demonstration set's opening stock, typed and not started.
    const std::string openings = "select count(*), sum(qcsl), sum(qcje), sum(xysl) from spdamx";
    auto before = c().query(openings).rows.at(0);
    EXPECT_EQ(before[0].integer(), 7);
    EXPECT_EQ(before[1].decimal_or_zero(), Decimal::from("1551"));
    EXPECT_EQ(before[2].decimal_or_zero(), Decimal::from("109874.00"));
    settle(kPayments, "FK001", "1000");

    EXPECT_EQ(business_close("march.bak"), periodclose::kSystemNotStartedCloseMessage);
    EXPECT_EQ(whole_database_close("march"), periodclose::kSystemNotStartedCloseMessage);
    EXPECT_EQ(c().query(openings).rows.at(0), before);
    EXPECT_EQ(c().scalar("select count(*) from history").integer(), 0);
    EXPECT_EQ(c().scalar("select count(*) from fkd").integer(), 1);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(admin::try_lock_server_operations(test_server->server(), lock_name)) << "no lock left";

    // Started, the close runs and the openings are the stock.
    start_system();
    EXPECT_EQ(business_close("march.bak"), "closed");
    auto after = c().query(openings).rows.at(0);
    EXPECT_EQ(after[2].decimal_or_zero(), Decimal::from("109874.00"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SummaryVoucherCloseTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
