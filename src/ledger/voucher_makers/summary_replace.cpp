#include "ledger/voucher_makers/summary_replace.h"

#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace summary_replace_detail {

// What is stored under the number, as far as the replace rule looks at it.
struct StoredVoucher {
    bool exists = false;
    std::optional<std::string> state;   // the header's (or first line's) state
    std::optional<std::string> booked;  // posted or closed, by any of its rows
    bool holds_cleared_rows = false;    // amounts of rows a business close took away

    bool posted() const { return booked == kPosted || state == kPosted; }
    bool closed() const { return booked == kClosed || state == kClosed; }
    bool operator==(const StoredVoucher&) const = default;
};

StoredVoucher stored_voucher(db::Connection& connection, const std::string& number) {
    StoredVoucher stored;
    stored.exists = voucher_exists(connection, number);
    if (stored.exists) {
        stored.state = voucher_state(connection, number);
        stored.booked = voucher_booked_state(connection, number);
        stored.holds_cleared_rows = voucher_holds_cleared_rows(connection, number);
    }
    return stored;
}

// A voucher holding amounts of rows a business close took away is in the
// ledger only once it is closed: replaced before, those amounts would be
// in no voucher. What is left to do depends on how far it got.
std::optional<std::string> cleared_rows_refusal(const std::string& number, const StoredVoucher& stored) {
    if (!stored.holds_cleared_rows || stored.closed()) return std::nullopt;
    const char* left = stored.posted()             ? "期末结帐"
                       : stored.state == kApproved ? "登帐并期末结帐"
                                                   : "审核、登帐并期末结帐";
    return cleared_rows_held_text(number) + ",请先" + left + "后再重新转入！";
}

MakeResult refused(const std::string& number, std::string message) {
    return {MakeResult::Outcome::Refused, number, std::move(message)};
}

}  // namespace summary_replace_detail

SummaryDraft summary_voucher_draft(const std::string& number, const CivilDate& work_date, const std::string& maker) {
    if (!is_valid_date(work_date.year, work_date.month, work_date.day))
        return SummaryDraft::refused(std::string("工作日期不是有效日期") + kCannotMakeVoucher);
    Voucher voucher;
    VoucherHeader& h = voucher.header;
    h.number = number;
    h.date = format_date(work_date);
    h.attachments = 1;
    h.maker = maker;
    h.state = std::string(kUnreviewed);
    return {std::move(voucher), {}};
}

MakeResult replace_summary_voucher(db::Connection& connection, const SummaryRun& run, const ReplaceQuestion& ask) {
    namespace srd = summary_replace_detail;
    const std::string& number = run.number;
    if (auto problem = voucher_number_problem(number)) return srd::refused(number, *problem);

    // The question comes before the transaction, so no lock is held while
    // the operator answers.
    const srd::StoredVoucher before = srd::stored_voucher(connection, number);
    if (auto refusal = srd::cleared_rows_refusal(number, before)) return srd::refused(number, *refusal);
    const SummaryDraft draft = run.draft(connection, before.closed());
    if (!draft.voucher) return srd::refused(number, draft.refusal);
    if (auto problem = voucher_amounts_problem(*draft.voucher)) return srd::refused(number, *problem);
    if (before.posted())
        return srd::refused(number, "记帐凭证" + number + std::string(kPosted) + ",请先反登帐后再重新转入！");
    if (before.exists && !ask()) return {MakeResult::Outcome::Kept, number, {}};

    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    // The refusals below write nothing; they commit so that the connection
    // stays usable.
    if (srd::stored_voucher(connection, number) != before) {
        // Another client wrote, posted or deleted the number meanwhile: what
        // the operator agreed to replace is no longer what is stored.
        transaction.commit();
        return srd::refused(number, "记帐凭证" + number + "在确认期间已被改动,请重新转入！");
    }
    const SummaryDraft again = run.draft(connection, before.closed());
    if (again.voucher != draft.voucher) {
        transaction.commit();
        return srd::refused(number, "转入的数据在确认期间已被改动,请重新转入！");
    }
    if (run.rows) cover_summed_rows(connection, *run.rows, number, before.closed());
    if (before.exists) delete_voucher(connection, number);
    write_made_voucher(connection, *draft.voucher);
    transaction.commit();
    return {MakeResult::Outcome::Made, number, run.made_message};
}

}  // namespace morvantis::ledger
