#pragma once
// The demonstration set walked through its payments and receipts, their
// summary vouchers (F001, S001), the ledger's review, posting and month-end
// close and the business closes, through the services, as the tests of the
// summary vouchers' way into the ledger share it.
#include <gtest/gtest.h>

#include <string>

#include "basedata/system_start.h"
#include "common/text.h"
#include "finance/arap/partner_balances.h"
#include "ledger/close/ledger_close.h"
#include "ledger/voucher_makers/settlement_voucher.h"
#include "ledger/vouchers/voucher_posting.h"
#include "ledger/vouchers/voucher_review.h"
#include "ledger/vouchers/voucher_store.h"
#include "periodclose/business_close.h"
#include "periodclose/whole_database_close.h"
#include "servermanager/demo_data.h"
#include "support/account_set_test.h"

namespace morvantis::testing {

class SummaryVoucherWalk : public AccountSetTest {
protected:
    struct Register {
        const char* table;
        const char* kind;
        const char* prefix;
        const char* partner_columns;  // code and name
        const char* partner;          // code, name
    };
    static constexpr Register kPayments{"fkd", "付款单", "F", "gysbm, gysmc", "'G001', '恒远陶瓷有限公司'"};
    static constexpr Register kReceipts{"skd", "收款单", "S", "khbm, khmc", "'K001', '城北建材商行'"};
    static constexpr CivilDate kWorkDate{2026, 12, 16};

    void SetUp() override {
        AccountSetTest::SetUp();
        servermanager::load_demo_data(c());
        temporary_name = test_server->unique_name("temp");
        lock_name = test_server->unique_name("lock");
    }

    void start_system() { ASSERT_EQ(basedata::open_opening_stock(c()), basedata::StartOutcome::Done); }

    // A payment or receipt in cash, as the register's add window saves it.
    void settle(const Register& r, const std::string& dh, const char* amount) {
        c().execute(std::string("insert into ") + r.table + " (dh, rq, " + r.partner_columns + ", je, jsfs) values (?, ?, " +
                        r.partner + ", ?, '现金')",
                    {dh, format_date(kWorkDate), Decimal::from(amount)});
    }

    // 产生凭证 in the register's window, Yes to every question.
    ledger::MakeResult make(const Register& r) {
        ledger::SettlementVoucherRequest request{r.table, r.kind, "", r.kind, r.prefix, kWorkDate, "系统管理员"};
        return ledger::make_voucher_from_settlements(c(), request, [] { return true; });
    }

    // 全部审核, 登帐 and 期末结帐.
    void book_and_close_month() {
        ledger::approve_all_vouchers(c(), "会计");
        ledger::post_vouchers(c(), "会计");
        auto closed = ledger::close_month(c(), {kWorkDate, "会计"});
        ASSERT_TRUE(closed.closed) << closed.refusal;
    }

    // 期末结转 without questions: its refusal, or "closed".
    std::string business_close(const std::string& file_name) {
        periodclose::BusinessCloseRequest request{name, {kWorkDate, "系统管理员", folder.path() + "/" + file_name, ""},
                                                  temporary_name, lock_name};
        return periodclose::close_business_period(test_server->server(), c(), request).refusal.value_or("closed");
    }
    std::string whole_database_close(const std::string& file_name) {
        return periodclose::close_whole_database_period(test_server->server(), c(),
                                                        {kWorkDate, "系统管理员", folder.path() + "/" + file_name, ""},
                                                        lock_name)
            .refusal.value_or("closed");
    }

    // The credit balance of an account in the ledger's closed turnover
    // (opening and every close), as the balance sheet reads it.
    Decimal credit_balance(const char* code) {
        return c()
            .scalar("select coalesce(x2, 0) + coalesce(x4, 0) - coalesce(x1, 0) - coalesce(x3, 0) from km_code1 "
                    "where ccode = ?",
                    {std::string(code)})
            .decimal_or_zero();
    }
    // What 应付款统计表 and 应收款统计表 show in all.
    Decimal payables_total() {
        finance::arap::rebuild_partner_balances(c());
        return c().scalar("select sum(ye) from yfktj").decimal_or_zero();
    }
    Decimal receivables_total() {
        finance::arap::rebuild_partner_balances(c());
        return c().scalar("select sum(ye) from ysktj").decimal_or_zero();
    }

    std::string voucher_total(const std::string& number) {
        auto voucher = ledger::read_voucher(c(), number);
        return voucher ? voucher->header.debit_total.value_or(Decimal()).fixed(2) + " " + voucher->header.state
                       : "none";
    }

    TempFolder folder;
    std::string temporary_name;
    std::string lock_name;
};

}  // namespace morvantis::testing
