/*
 * Turns the text of the entry window into a voucher and passes it to the store. Checking comes
 * first and reads no voucher tables; the checked voucher then goes to an insert or a rewrite,
 * depending on whether the request carries a stored number. Refusals from the store during a save
 * are turned into the same exception type as those of the checks, so the caller can handle both
 * alike.
 */
#include "ledger/vouchers/voucher_save.h"

#include "common/date_text.h"
#include "common/leading_number.h"
#include "common/text.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::ledger {

namespace {

using Refused = VoucherSaveRefused;

constexpr int kAmountPlaces = 4;

void check_number(const std::string& number) {
    if (auto problem = voucher_number_problem(number)) throw Refused(*problem, VoucherField::Number);
    if (is_close_voucher_number(number)) throw Refused(close_voucher_number_message(number), VoucherField::Number);
}

// The attachment count: a number, not below 0, stored whole.
std::int64_t checked_attachments(std::string_view text) {
    auto number = Decimal::parse(trim(text));
    // The whole value is rounded, but the sign is tested on the number as typed, so -0.4 is
    // refused although it rounds to 0. A number that gives no 64-bit integer is refused as not a
    // number.
    std::optional<std::int64_t> whole = number ? number->rounded(0).to_int64() : std::nullopt;
    if (!whole) throw Refused(kAttachmentsNotNumberMessage, VoucherField::Attachments);
    if (number->is_negative()) throw Refused(kAttachmentsNegativeMessage, VoucherField::Attachments);
    return *whole;
}

VoucherLine stored_line(const VoucherGridLine& cells, VoucherLayout layout, const Decimal& debit, const Decimal& credit) {
    VoucherLine line;
    line.account_code = trim(cells[kAccountCodeColumn]);
    line.account_name = trim(cells[kAccountNameColumn]);
    line.summary = trim(cells[kSummaryColumn]);
    line.debit = debit;
    line.credit = credit;
    line.quantity = leading_number(cells[kQuantityColumn]);
    line.price = leading_number(cells[kPriceColumn]);
    Decimal rate(1);
    if (shows_currency(layout)) {
        line.currency = trim(cells[kCurrencyColumn]);
        rate = leading_number(cells[kRateColumn]);
        // A blank or zero rate counts as 1, because the amount is divided by it below.
        if (rate.is_zero()) rate = Decimal(1);
    } else {
        line.currency = "RMB";
    }
    // The caller has made sure that exactly one side is non-zero, so a debit of 700 at a rate of 7
    // gives a currency amount of 100.
    line.rate = rate;
    // The one side that holds an amount, in the line's currency.
    line.currency_amount = (debit.is_zero() ? credit : debit).divided(rate);
    return line;
}

}  // namespace

std::string close_voucher_number_message(std::string_view number) {
    return "凭证编号" + std::string(number) + "留给期末结转凭证,不能手工录入!";
}

VoucherTotals voucher_line_totals(const std::vector<VoucherGridLine>& lines) {
    VoucherTotals totals;
    // Each amount as it is stored, to the fourth place.
    for (const VoucherGridLine& cells : lines) {
        // Rounding comes before adding: two debits of 0.00004 give 0 here, while their sum rounded
        // afterwards would give 0.0001.
        totals.debit += leading_number(cells[kDebitColumn]).rounded(kAmountPlaces);
        totals.credit += leading_number(cells[kCreditColumn]).rounded(kAmountPlaces);
    }
    return totals;
}

Voucher checked_entry_voucher(const VoucherSaveRequest& request, const AccountLookup& accounts) {
    const VoucherEntry& entry = request.entry;
    const std::string number = trim(entry.number);
    check_number(number);
    auto date = parse_date(trim(entry.date));
    if (!date) throw Refused(kBadDateMessage, VoucherField::Date);
    auto attachments = checked_attachments(entry.attachments);
    if (entry.lines.empty()) throw Refused(kNoVoucherLinesMessage, VoucherField::Lines);

    Voucher voucher;
    for (std::size_t i = 0; i < entry.lines.size(); ++i) {
        const VoucherGridLine& cells = entry.lines[i];
        const int line = static_cast<int>(i);
        if (!accounts(trim(cells[kAccountCodeColumn]))) throw Refused(kUnknownAccountMessage, VoucherField::Lines, line);
        // As stored: an amount below the fourth place is no amount.
        Decimal debit = leading_number(cells[kDebitColumn]).rounded(kAmountPlaces),
                credit = leading_number(cells[kCreditColumn]).rounded(kAmountPlaces);
        // The two tests agree when both sides are zero and when both hold an amount, so one
        // comparison refuses both cases.
        if (debit.is_zero() == credit.is_zero()) throw Refused(kOneSideMessage, VoucherField::Lines, line);
        voucher.lines.push_back(stored_line(cells, entry.layout, debit, credit));
    }
    const VoucherTotals totals = voucher_line_totals(entry.lines);
    // Equal when they agree to the four decimals the window shows.
    if (!(totals.debit - totals.credit).rounded(4).is_zero()) throw Refused(kUnbalancedMessage, VoucherField::Lines);

    VoucherHeader& h = voucher.header;
    h.number = number;
    h.date = format_date(*date);
    h.type = trim(entry.type);
    h.attachments = attachments;
    h.poster = trim(entry.poster);
    h.reviewer = trim(entry.reviewer);
    h.maker = trim(entry.maker);
    // Only a new voucher takes the operator as maker; a stored one saved with an empty maker box
    // keeps it empty.
    if (h.maker->empty() && !request.stored_number) h.maker = request.operator_name;
    h.debit_total = totals.debit;
    h.credit_total = totals.credit;
    h.state = std::string(kUnreviewed);
    return voucher;
}

SavedVoucher save_entry_voucher(db::Connection& connection, const VoucherSaveRequest& request,
                                const AccountLookup& accounts) {
    db::require_writable(connection);
    Voucher voucher = checked_entry_voucher(request, accounts);
    // checked_entry_voucher sets both totals and the maker before it returns, so these optionals
    // hold a value.
    const VoucherTotals totals{*voucher.header.debit_total, *voucher.header.credit_total};
    std::int64_t id = 0;
    // The checks ran outside this try, so their refusals keep their own field and line.
    // VoucherSaveRefused is itself a VoucherError and would otherwise be caught here and put on
    // the number field.
    try {
        id = request.stored_number ? rewrite_voucher(connection, *request.stored_number, voucher)
                                   : write_voucher(connection, voucher);
    } catch (const VoucherError& e) {
        throw Refused(e.what(), VoucherField::Number, std::nullopt, totals);
    }
    return {id, voucher.header.number, totals, *voucher.header.maker};
}

bool delete_entry_voucher(db::Connection& connection, std::string_view stored_number) {
    return delete_editable_voucher(connection, stored_number);
}

}  // namespace morvantis::ledger
