// An archive of a business close is the record of a closed period: every
// write that would change its books is refused before anything changes, by
// whatever path it comes (a service, a statement of any form, the command
// box, another connection to it), while the reports, statistics and the
// usage log work on it as on the account set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/sql_command.h"
#include "documents/posting/document_posting.h"
#include "documents/trade_test_support.h"
#include "finance/arap/partner_balances.h"
#include "finance/rebates/rebate_computation.h"
#include "finance/rebates/rebate_kinds.h"
#include "forms/records/document_numbering.h"
#include "kinds/document_kinds.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/statements/balance_statements.h"
#include "ledger/vouchers/voucher_posting.h"
#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/voucher_save.h"
#include "periodclose/archive_history.h"
#include "periodclose/business_close.h"
#include "platform/db/backup_file.h"
#include "platform/db/postgresql/postgresql_server.h"
#include "queries/cash_day_report.h"
#include "queries/sales_day_report.h"
#include "session/users/account_users.h"

namespace morvantis::testing {
namespace {

// Each test posts one of two stock-ins, backs the account set up to a file and restores that as an
// archive, reached through a(), while c() stays on the account set. books() turns the archive's
// contents into lines of text that both tests compare before and after their work. The first test
// runs a list of writes and wants the same exception from each; the second runs the reports and
// the usage log, which must succeed with the books unchanged. SetUp must finish its changes before
// the backup, since the archive holds only what the file does.
const kinds::DocumentKind& stock_in() { return *kinds::find_document_kind("进仓单"); }

class ArchiveReadOnlyTest : public TradeTest {
protected:
    void SetUp() override {
        TradeTest::SetUp();
        // A posted stock-in with its voucher, closed since, a stored one not
        // yet posted.
        store_stock_document("JCD1", "J1", "入库单", "正常入库", {{"A100", "10", "5"}});
        store_stock_document("JCD1", "J2", "入库单", "正常入库", {{"A100", "4", "6"}});
        // The questions are asked first and their answers handed to the post; the lambda says yes
        // to whatever is asked.
        documents::post_document(c(), stock_in(), "J1", "张三",
                                 documents::ask_posting_questions(c(), stock_in(), "J1", {}, [] { return true; }));
        // With no condition on the number, this relies on the posting of J1 having made the
        // voucher. The lines of that voucher then give an account that is in use, for the test
        // that tries to delete one.
        voucher = c().scalar("select j1 from jzpz1").text();
        voucher_account = c().scalar("select km_code from jzpz2 where j0 = ?", {voucher}).text();
        // The voucher's head and lines are marked closed by plain updates instead of a real close.
        // It has to happen before the backup, or the archive would hold an open voucher.
        c().execute("update jzpz1 set flag = '已结转'");
        c().execute("update jzpz2 set flag = '已结转'");
        file = folder.path() + "/march.bak";
        db::write_backup(c(), file);
        archive = periodclose::restore_new_archive(test_server->server(), c(), name, file);
    }
    void TearDown() override {
        // The connection is given up before its database is dropped. On PostgreSQL the archives
        // are databases on the server that would outlive the test; with the other engine the cast
        // gives null and nothing is dropped here.
        archive.reset();
        if (auto* pg = dynamic_cast<db::PgServer*>(&test_server->server()))
            for (const std::string& left : periodclose::archive_databases(*pg, name)) pg->drop_forcefully(left);
        TradeTest::TearDown();
    }
    db::Connection& a() { return *archive; }

    // What the books of the archive hold, table by table.
    std::vector<std::string> books() {
        std::vector<std::string> counts;
        // The order matters to the first test, which reads entry 1 as the count of JCD2.
        for (const char* table : {"JCD1", "JCD2", "spdamx", "sptz", "maxdh", "jzpz1", "jzpz2", "qxszmx", "ckda"}) {
            const std::string select = std::string("select count(*) from ") + table;
            counts.push_back(std::string(table) + " " + std::to_string(*a().scalar(select).integer()));
        }
        // Row counts miss a change made in place, so three values join them: the status of J2,
        // which one of the tried updates would set, the xysl of A100 to two decimals with null as
        // 0, and the number of spdamx rows whose bz is 'x', the mark that the read-write attempts
        // try to leave.
        counts.push_back("J2 " + a().scalar("select rzzt from JCD1 where dh = 'J2'").text());
        counts.push_back("A100 " + a().scalar("select xysl from spdamx where xh = 'A100'").decimal_or_zero().fixed(2));
        counts.push_back("marked " + std::to_string(*a().scalar("select count(*) from spdamx where bz = 'x'").integer()));
        return counts;
    }

    TempFolder folder;
    std::string file;
    std::string voucher;
    std::string voucher_account;
    std::unique_ptr<db::Connection> archive;
};

TEST_P(ArchiveReadOnlyTest, EveryWriteOfTheBooksIsRefusedBeforeAnythingChanges) {
    const std::vector<std::string> before = books();
    // The two stock-ins have one line each, hence two rows. If the archive were empty, the deletes
    // would find nothing to remove and an unchanged books() would prove nothing.
    ASSERT_EQ(before[1], "JCD2 2");
    ASSERT_FALSE(voucher.empty());
    const std::string user = "系统管理员";
    struct Write {
        const char* what;
        std::function<void()> run;
    };
    // The lambdas only run in the loop below. They capture by reference, so the voucher, the
    // account and the user must stay as they are until then.
    const std::vector<Write> writes{
        {"a new document's number", [&] { forms::draw_document_number(a(), stock_in(), CivilDate{2024, 3, 6}); }},
        {"posting", [&] { documents::post_document(a(), stock_in(), "J2", user, {}); }},
        // Each refused before its own guards, which would refuse it otherwise.
        {"unposting a document whose voucher is closed", [&] { documents::unpost_document(a(), stock_in(), "J1"); }},
        {"posting a document posted already", [&] { documents::post_document(a(), stock_in(), "J1", user, {}); }},
        {"the questions before posting a document whose voucher is closed",
         [&] { documents::ask_posting_questions(a(), stock_in(), "J1", {}, [] { return true; }); }},
        {"deleting a closed voucher", [&] { ledger::delete_entry_voucher(a(), voucher); }},
        {"deleting an account that vouchers use", [&] { ledger::delete_account(a(), voucher_account); }},
        {"the review of every voucher", [&] { ledger::approve_all_vouchers(a(), user); }},
        {"the vouchers' posting", [&] { ledger::post_vouchers(a(), user); }},
        {"an insert", [&] { a().execute("insert into ckda (ckbm, CKMC) values ('02', '二号库')"); }},
        {"an update", [&] { a().execute("update JCD1 set rzzt = '已入帐' where dh = ?", {"J2"}); }},
        {"a delete in a transaction",
         [&] {
             // A refusal at the delete leaves the block before the commit, and the transaction
             // object goes out of scope uncommitted.
             db::Transaction transaction(a());
             a().execute("delete from JCD2");
             transaction.commit();
         }},
        {"rows inserted together", [&] { a().insert_rows("ckda", {"ckbm", "CKMC"}, {{"03", "三号库"}}); }},
        {"a batch", [&] { a().execute_batch({{"delete from maxdh", {}}, {"delete from sptz", {}}}); }},
        {"a table made", [&] { a().execute("create table scratch (x integer)"); }},
        {"a table dropped", [&] { a().drop_table("ckda"); }},
        {"a script", [&] { a().execute_script("delete from JCD1; delete from JCD2"); }},
        {"the command box", [&] { admin::run_sql_command(a(), "delete from JCD2"); }},
        // What would make the box's transaction or session read-write, on
        // either engine, runs nothing either.
        {"the command box turning its transaction read-write",
         [&] {
             // The third argument, true, would make the setting hold for the current transaction,
             // so the update after the semicolon would run read-write. If it got through, "marked"
             // in books() would rise from 0.
             admin::run_sql_command(a(), "select set_config('transaction_read_only','off',true); update spdamx set bz='x'");
         }},
        {"the command box setting its transaction read-write",
         [&] { admin::run_sql_command(a(), "set transaction read write; update spdamx set bz='x'"); }},
        {"the command box setting its session read-write",
         [&] { admin::run_sql_command(a(), "set session characteristics as transaction read write"); }},
        {"the command box resetting its session", [&] { admin::run_sql_command(a(), "reset all"); }},
        {"the command box's query_only", [&] { admin::run_sql_command(a(), "pragma query_only = 0; update spdamx set bz='x'"); }},
        {"a statement turning its transaction read-write",
         [&] {
             db::Transaction transaction(a());
             a().query(a().engine() == db::Engine::PostgreSql ? "select set_config('transaction_read_only', 'off', true)"
                                                              : "pragma query_only = 0");
             a().execute("update spdamx set bz = 'x'");
             transaction.commit();
         }},
        {"another connection to it", [&] { db::open_connection(a().connection_string())->execute("delete from JCD1"); }},
        {"the writers' lockout of a close", [&] { a().lock_out_other_writers(std::chrono::milliseconds(100)); }},
        {"a business close",
         [&] {
             // The archive is named as the account set to close, with a backup path that the setup
             // has not used. The close must throw here: a refusal handed back in its outcome would
             // go unnoticed by this lambda and count as "not refused".
             periodclose::BusinessCloseRequest request{
                 a().database(), {CivilDate{2024, 3, 31}, user, folder.path() + "/april.bak", "april"},
                 test_server->unique_name("temp"), test_server->unique_name("lock")};
             periodclose::close_business_period(test_server->server(), a(), request);
         }},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.what);
        // Only the archive's own exception passes. Another one, such as a guard objecting to a
        // closed voucher, also stops the write but counts as a failure, because the archive has to
        // refuse first.
        try {
            write.run();
            ADD_FAILURE() << "not refused";
        } catch (const db::ReadOnlyRefused& refused) {
            EXPECT_STREQ(refused.what(), "历史数据只能查询，不能修改。");
        } catch (const std::exception& e) {
            ADD_FAILURE() << "refused otherwise: " << e.what();
        }
        // Compared after each write, so the trace names the one that changed something. The
        // expected value stays the first reading, so a change that got through fails the later
        // entries as well.
        EXPECT_EQ(books(), before);
    }
    // The connection goes on reading, and the account set was never touched.
    EXPECT_EQ(*a().scalar("select count(*) from JCD1").integer(), 2);
    EXPECT_EQ(count("select count(*) from JCD1"), 2);
}

TEST_P(ArchiveReadOnlyTest, ReportsStatisticsAndTheUsageLogWorkOnIt) {
    const std::vector<std::string> before = books();
    // The usage log is a table that books() leaves out, so it can grow while the books must stay
    // equal. One use of a right must add exactly one row.
    const std::int64_t log = *a().scalar("select count(*) from record").integer();
    EXPECT_TRUE(session::use_right(a(), "系统管理员", "进仓单", CivilDate{2024, 3, 6}));
    EXPECT_EQ(*a().scalar("select count(*) from record").integer(), log + 1);
    finance::arap::rebuild_partner_balances(a());
    finance::rebates::compute_rebates(a(), finance::rebates::rebate_kind(finance::rebates::RebateKindId::Supplier));
    queries::refresh_sales_day_report(a(), CivilDate{2024, 3, 5}, "东鹏", "雅居");
    queries::refresh_cash_day_report(a(), CivilDate{2024, 3, 5});
    // The balance sheet reports trouble in its refusal text, which therefore has to be checked; a
    // refusal thrown by one of the calls above would fail the test by itself.
    const auto sheet = ledger::statements::refresh_balance_sheet(a(), {});
    EXPECT_TRUE(sheet.refusal.empty()) << sheet.refusal;
    EXPECT_EQ(books(), before);
}

// Runs both tests once for each value of EngineValues(); without it neither would run.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveReadOnlyTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
