/*
 * Builds a voucher of debit and credit lines from one given amount and the templates' accounts,
 * then hands it to the summary replace step. The four public overloads differ only in the line
 * order and in whether summed rows are given; all go to make_summary_voucher, which packs the
 * number, the message and a draft callback into a SummaryRun. The callback runs draft, which has
 * add_lines fill the voucher; a template fault is thrown there as Refusal and turned by draft into
 * a refused result. When rows are given, draft totals them again and compares that with the
 * caller's figure.
 */
#include "ledger/voucher_makers/summary_voucher.h"

#include <optional>
#include <vector>

#include "common/text.h"
#include "ledger/voucher_makers/summary_replace.h"
#include "ledger/voucher_makers/voucher_templates.h"
#include "ledger/vouchers/voucher.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace summary_voucher_detail {

constexpr int kVoucherAmountPlaces = 4;

// A refusal found while the voucher is put together; nothing is written.
struct Refusal {
    std::string message;
};

// Also sets how many template rows are used, the first alone or the whole list.
enum class LineOrder {
    CreditThenDebitOfFirstRow,  // make_voucher_from_amount
    DebitThenCreditOfEveryRow,  // make_stock_count_voucher
};

std::string kind_and_case(const SummaryVoucherRequest& r) { return trim(r.form_name) + "*" + trim(r.category); }

// A plain account code or name, trimmed; a "#" value names a column of a
// record that these makers do not have.
std::optional<std::string> plain_account(const std::optional<std::string>& value, const SummaryVoucherRequest& r) {
    if (!value) return std::nullopt;
    // "#ykje" is refused and "1001" passes; a lone "#" is refused too, as indirect_column returns
    // an empty name for it rather than none.
    if (indirect_column(value))
        throw Refusal{"凭证模板" + kind_and_case(r) + "的科目" + trim(*value) + "不是科目代码" + kCannotMakeVoucher};
    return trim(*value);
}

VoucherLine voucher_line(const std::optional<std::string>& code, const std::optional<std::string>& name,
                         const SummaryVoucherRequest& r, const Decimal& debit, const Decimal& credit) {
    VoucherLine line;
    line.account_code = plain_account(code, r);
    line.account_name = plain_account(name, r);
    line.summary = r.summary;
    line.debit = debit;
    line.credit = credit;
    return line;
}

void add_lines(db::Connection& connection, const SummaryVoucherRequest& r, LineOrder order, Voucher& voucher) {
    auto rows = read_voucher_templates(connection, r.form_name, r.category);
    if (rows.empty()) throw Refusal{"没有" + kind_and_case(r) + "的凭证模板" + kCannotMakeVoucher};
    auto& h = voucher.header;
    // Rounding happens once, before the lines are made, so both sides and the totals are built
    // from the same figure.
    const Decimal amount = r.amount.rounded(kVoucherAmountPlaces);
    const Decimal zero = Decimal().rounded(kVoucherAmountPlaces);
    Decimal total = zero;
    // Every row of the kind and case is checked, also those the first-row
    // maker leaves unused: a "#" account is a template fault whichever row
    // holds it.
    for (const VoucherTemplate& row : rows)
        for (const auto* value : {&row.debit_code, &row.debit_name, &row.credit_code, &row.credit_name})
            plain_account(*value, r);
    // The list is known not to be empty here; on an empty one resize(1) would add a blank template
    // instead of cutting.
    if (order == LineOrder::CreditThenDebitOfFirstRow) rows.resize(1);
    for (auto& row : rows) {
        // The header has a single type, so with several rows the last one's stays.
        h.type = row.voucher_type;
        VoucherLine debit = voucher_line(row.debit_code, row.debit_name, r, amount, zero);
        VoucherLine credit = voucher_line(row.credit_code, row.credit_name, r, zero, amount);
        if (order == LineOrder::CreditThenDebitOfFirstRow) {
            voucher.lines.push_back(std::move(credit));
            voucher.lines.push_back(std::move(debit));
        } else {
            voucher.lines.push_back(std::move(debit));
            voucher.lines.push_back(std::move(credit));
        }
        total += amount;
    }
    h.debit_total = total;
    h.credit_total = total;
}

// `replacing_closed` changes which rows the second total counts: if the voucher was closed after
// the caller read 180, perhaps only 30 is still uncovered, and the draft is refused.
SummaryDraft draft(db::Connection& connection, const SummaryVoucherRequest& r, const std::string& number,
                   LineOrder order, const SummedRows* summed, bool replacing_closed) {
    SummaryDraft result = summary_voucher_draft(number, r.work_date, r.maker);
    // A draft without a voucher goes back unchanged, before the templates are read.
    if (!result.voucher) return result;
    try {
        add_lines(connection, r, order, *result.voucher);
    } catch (const Refusal& refusal) {
        return SummaryDraft::refused(refusal.message);
    }
    // The caller's total was read before: rows posted, unposted or changed
    // since then make it another voucher than the one asked for.
    if (summed && summed_rows_total(connection, *summed, number, replacing_closed) != summed->total)
        return SummaryDraft::refused("转入的数据在确认期间已被改动,请重新转入！");
    return result;
}

MakeResult make_summary_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                const ReplaceQuestion& ask, LineOrder order, const SummedRows* summed) {
    SummaryRun run;
    run.number = summary_voucher_number(request.number_prefix);
    // Null when the caller gave no rows; draft then makes no comparison of totals.
    run.rows = summed;
    run.made_message = voucher_made_message(request.form_name, request.category);
    // The callback holds `run`, `request` and the other arguments by reference, so it must not be
    // called after this function has returned.
    run.draft = [&](db::Connection& c, bool replacing_closed) {
        return draft(c, request, run.number, order, summed, replacing_closed);
    };
    return replace_summary_voucher(connection, run, ask);
}

}  // namespace summary_voucher_detail

MakeResult make_voucher_from_amount(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask) {
    namespace svd = summary_voucher_detail;
    return svd::make_summary_voucher(connection, request, ask, svd::LineOrder::CreditThenDebitOfFirstRow, nullptr);
}

MakeResult make_voucher_from_amount(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask, const SummedRows& summed) {
    namespace svd = summary_voucher_detail;
    return svd::make_summary_voucher(connection, request, ask, svd::LineOrder::CreditThenDebitOfFirstRow, &summed);
}

// Each template row takes the full amount: with 80 and two rows the voucher has four lines, and
// its debit and credit totals are both 160.
MakeResult make_stock_count_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask) {
    namespace svd = summary_voucher_detail;
    return svd::make_summary_voucher(connection, request, ask, svd::LineOrder::DebitThenCreditOfEveryRow, nullptr);
}

MakeResult make_stock_count_voucher(db::Connection& connection, const SummaryVoucherRequest& request,
                                    const ReplaceQuestion& ask, const SummedRows& summed) {
    namespace svd = summary_voucher_detail;
    return svd::make_summary_voucher(connection, request, ask, svd::LineOrder::DebitThenCreditOfEveryRow, &summed);
}

}  // namespace morvantis::ledger
