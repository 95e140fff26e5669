// A payment or receipt deleted or changed after its summary voucher (F001,
// S001) was made goes through, and the voucher, out of date, is neither
// reviewed, posted nor closed (month-end or business) until 产生凭证 makes
// it again; a voucher the registers hold keeps its number. The clerk doing
// what each refusal says ends with the ledger's 应付帐款 and 应收帐款 moved by
// the registers' rows as stored, as 应付款统计表 and 应收款统计表 show them.
// Rows are written through the register list's records, as its window
// writes them. Walked on the demonstration set, on both engines.
#include <gtest/gtest.h>

#include <functional>

#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/vouchers/voucher_grid.h"
#include "ledger/vouchers/voucher_save.h"
#include "periodclose/summary_voucher_test_support.h"
#include "platform/db/paged_recordset.h"

namespace morvantis::testing {
namespace {

using Outcome = ledger::MakeResult::Outcome;

class SummaryVoucherRowsChangedTest : public SummaryVoucherWalk {
protected:
    // The row `dh` of the register as its list holds it, every write passing
    // the guard the register's window puts on the list.
    void write_through_list(const Register& r, const std::string& dh,
                            const std::function<void(db::PagedRecordset&)>& write) {
        db::PagedRecordset list;
        list.open(c(), std::string("select * from ") + r.table + " order by ID");
        list.set_write_guard(ledger::summed_rows_guard(ledger::settlement_rows(r.table), r.prefix));
        for (list.move_first(); !list.eof(); list.move_next())
            if (trim(list.value("dh").text()) == dh) return write(list);
        ADD_FAILURE() << dh << " not listed";
    }
    void delete_row(const Register& r, const std::string& dh) {
        write_through_list(r, dh, [](db::PagedRecordset& row) { row.delete_current(); });
    }
    void change_row(const Register& r, const std::string& dh, const std::string& column, db::Value value) {
        write_through_list(r, dh, [&](db::PagedRecordset& row) {
            row.set_value(column, std::move(value));
            row.update();
        });
    }

    // What refused `action`, or "went through".
    static std::string refusal_of(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::exception& refused) {
            return refused.what();
        }
        return "went through";
    }
    std::string month_close_refusal() {
        auto closed = ledger::close_month(c(), {kWorkDate, "会计"});
        return closed.closed ? "closed" : closed.refusal;
    }
    std::string stale(const char* number, const char* then) {
        return std::string("记帐凭证") + number + "中的单据已删除或修改,请重新产生凭证后再" + then + "！";
    }
};

TEST_P(SummaryVoucherRowsChangedTest, AReceiptDeletedAfterItsVoucherWasMadeReachesTheLedgerOnlyOnceMadeAgain) {
    start_system();
    EXPECT_EQ(-credit_balance("113"), Decimal::from("98500.00"));
    settle(kReceipts, "SK1", "500");
    settle(kReceipts, "SK2", "300");
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("S001"), "800.00 未审核");

    // The delete goes through; S001 still says 800.00 but is no longer
    // reviewed, one by one or all at once, nor closed either way.
    delete_row(kReceipts, "SK2");
    EXPECT_EQ(c().scalar("select count(*) from skd").integer(), 1);
    EXPECT_EQ(refusal_of([&] { ledger::review_voucher(c(), "S001", ledger::kUnreviewed, "会计"); }),
              stale("S001", "审核"));
    EXPECT_EQ(refusal_of([&] { ledger::approve_all_vouchers(c(), "会计"); }), stale("S001", "审核"));
    EXPECT_EQ(voucher_total("S001"), "800.00 未审核");
    EXPECT_EQ(month_close_refusal(), stale("S001", "期末结帐"));
    EXPECT_EQ(business_close("april.bak"), stale("S001", "期末结转"));
    EXPECT_EQ(c().scalar("select count(*) from skd").integer(), 1) << "nothing cleared";

    // Made again, it holds the 500.00 left and takes the way into the ledger.
    ASSERT_EQ(make(kReceipts).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("S001"), "500.00 未审核");
    book_and_close_month();
    EXPECT_EQ(-credit_balance("113"), Decimal::from("98000.00"));
    EXPECT_EQ(receivables_total(), -credit_balance("113"));
    ASSERT_EQ(business_close("april.bak"), "closed");
    EXPECT_EQ(receivables_total(), -credit_balance("113"));
}

TEST_P(SummaryVoucherRowsChangedTest, APaymentChangedAfterItsVoucherWasApprovedIsNeitherPostedNorClosed) {
    start_system();
    EXPECT_EQ(credit_balance("202"), Decimal::from("53600.00"));
    settle(kPayments, "FK1", "1000");
    settle(kPayments, "FK2", "400");
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    ledger::approve_all_vouchers(c(), "会计");
    EXPECT_EQ(voucher_total("F001"), "1400.00 审核通过");

    // FK2 is 100.00 now, as its modify window saves it.
    change_row(kPayments, "FK2", "je", Decimal(100));
    EXPECT_EQ(refusal_of([&] { ledger::post_vouchers(c(), "会计"); }), stale("F001", "登帐"));
    EXPECT_EQ(voucher_total("F001"), "1400.00 审核通过");
    EXPECT_EQ(month_close_refusal(), stale("F001", "期末结帐"));
    EXPECT_EQ(business_close("april.bak"), stale("F001", "期末结转"));
    EXPECT_EQ(whole_database_close("april"), stale("F001", "期末结转"));
    EXPECT_EQ(c().scalar("select count(*) from fkd").integer(), 2) << "nothing cleared";

    // Made again of 1 100.00; a remark written since changes nothing it sums.
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("F001"), "1100.00 未审核");
    change_row(kPayments, "FK1", "bz", std::string("支票已寄出"));
    book_and_close_month();
    EXPECT_EQ(voucher_total("F001"), "1100.00 已结转");
    EXPECT_EQ(credit_balance("202"), Decimal::from("52500.00"));
    EXPECT_EQ(payables_total(), credit_balance("202"));
}

// What a change through the list does to the voucher holding the row: a
// column it sums (amount, settlement kind, accounts) leaves it out of date;
// another column, or the same value written again (the modify window writes
// every field), does not.
TEST_P(SummaryVoucherRowsChangedTest, OnlyAChangeOfWhatTheVoucherSumsLeavesItOutOfDate) {
    settle(kPayments, "FK1", "400");
    c().execute("update fkd set ccode = '101', skkm = '102'");
    struct Case {
        const char* column;
        db::Value value;
        bool out_of_date;
    };
    const Case cases[] = {
        {"je", Decimal(150), true},           {"jsfs", std::string("支票"), true},
        {"ccode", std::string("102"), true},  {"skkm", db::Value(), true},
        {"je", Decimal(400), false},          {"ccode", std::string("101 "), false},
        {"bz", std::string("备注"), false},   {"gysmc", std::string("恒远陶瓷"), false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(std::string(one.column) + " = " + one.value.text());
        ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
        change_row(kPayments, "FK1", one.column, one.value);
        EXPECT_EQ(refusal_of([&] { ledger::approve_all_vouchers(c(), "会计"); }),
                  one.out_of_date ? stale("F001", "审核") : "went through");
        c().execute("update fkd set je = 400, jsfs = '现金', ccode = '101', skkm = '102'");
    }
}

// F001 as the entry window shows it (凭证定位), saved under another number.
class SummaryVoucherRenumberTest : public SummaryVoucherRowsChangedTest {
protected:
    ledger::SavedVoucher save_under(const std::string& stored, const std::string& number) {
        const ledger::Voucher shown = *ledger::read_voucher(c(), stored);
        ledger::VoucherSaveRequest request;
        request.stored_number = stored;
        request.entry.number = number;
        request.entry.date = shown.header.date.value_or("");
        request.entry.type = shown.header.type.value_or("");
        request.entry.attachments = "1";
        request.entry.maker = shown.header.maker.value_or("");
        request.operator_name = "会计";
        for (const ledger::VoucherLine& line : shown.lines) {
            ledger::VoucherGridLine grid{};
            grid[ledger::kAccountCodeColumn] = line.account_code.value_or("");
            grid[ledger::kSummaryColumn] = line.summary.value_or("");
            grid[ledger::kDebitColumn] = line.debit.value_or(Decimal()).fixed(2);
            grid[ledger::kCreditColumn] = line.credit.value_or(Decimal()).fixed(2);
            request.entry.lines.push_back(grid);
        }
        return ledger::save_entry_voucher(c(), request, [this](std::string_view code) {
            auto account = ledger::find_account(c(), code);
            return account ? std::optional<ledger::LineAccount>({account->code, account->name.value_or("")})
                           : std::nullopt;
        });
    }
};

// Saved under F900 while FK1 records F001, the next run would sum FK1 again
// beside F900: the number of a voucher the registers hold stays as it is.
// Saved under its own number it is written again.
TEST_P(SummaryVoucherRenumberTest, AVoucherTheRegistersHoldKeepsItsNumber) {
    start_system();
    settle(kPayments, "FK1", "1000");
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    EXPECT_EQ(refusal_of([&] { save_under("F001", "F900"); }), "记帐凭证F001由单据汇总生成,不能修改凭证编号!");
    EXPECT_EQ(voucher_total("F900"), "none");
    EXPECT_EQ(voucher_total("F001"), "1000.00 未审核");
    EXPECT_EQ(refusal_of([&] { save_under("F001", "F001"); }), "went through");

    settle(kPayments, "FK2", "200");
    ASSERT_EQ(make(kPayments).outcome, Outcome::Made);
    EXPECT_EQ(voucher_total("F001"), "1200.00 未审核");
    book_and_close_month();
    EXPECT_EQ(credit_balance("202"), Decimal::from("52400.00"));
    EXPECT_EQ(payables_total(), credit_balance("202"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SummaryVoucherRowsChangedTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, SummaryVoucherRenumberTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
