/*
 * Turns one stored document into a voucher by way of the templates of its kind and case. build()
 * reads or takes over the header record, checks number and templates, and puts the voucher
 * together; a Refusal thrown on the way becomes the reason in the result. Both entry points share
 * it and pass the finished voucher to store_generated_voucher, which does the writing. They differ
 * in who settles a replacement: the first asks the operator itself, the second is given the answer
 * by a caller already in a transaction.
 */
#include "ledger/voucher_makers/document_voucher.h"

#include <optional>

#include "common/date_text.h"
#include "common/text.h"
#include "ledger/voucher_makers/voucher_templates.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace document_voucher_detail {

// Ends the refusals raised here, each of which puts its own reason in front.
constexpr const char* kCannotMake = ",不能转入记帐凭证！";

// A refusal raised while the voucher is put together; nothing is written
// before it is caught.
struct Refusal {
    std::string message;
};

std::string kind_and_case(const DocumentVoucherRequest& r) { return trim(r.form_name) + "*" + trim(r.category); }

SourceRecord read_header(db::Connection& connection, const DocumentVoucherRequest& r) {
    // Tested first so that a missing table becomes a refusal with a reason instead of a database
    // error from the select.
    if (!connection.has_table(r.header_table)) throw Refusal{"单据表" + r.header_table + "不存在" + kCannotMake};
    auto number = trim(r.document_number);
    auto result =
        connection.query("select * from " + connection.quote_identifier(r.header_table) + " where dh = ?", {number});
    if (result.rows.empty()) throw Refusal{"单据" + number + "不存在" + kCannotMake};
    return SourceRecord(std::move(result.columns), std::move(result.rows.front()));
}

// Every template row of the kind and case, each column it names present in
// the header record.
std::vector<VoucherTemplate> read_templates(db::Connection& connection, const DocumentVoucherRequest& r,
                                            const SourceRecord& header) {
    auto rows = read_voucher_templates(connection, r.form_name, r.category);
    if (rows.empty()) throw Refusal{"没有" + kind_and_case(r) + "的凭证模板" + kCannotMake};
    for (auto& row : rows) {
        for (auto& column : template_columns(row)) {
            if (column.empty()) throw Refusal{"凭证模板" + kind_and_case(r) + "没有指定金额字段" + kCannotMake};
            if (!header.has(column))
                throw Refusal{"凭证模板" + kind_and_case(r) + "所用的字段" + column + "在单据中不存在" + kCannotMake};
        }
    }
    return rows;
}

// A null date leaves the voucher without one; a text that does not parse is refused. Otherwise the
// date is rewritten in format_date's form, whatever form the document held.
std::optional<std::string> header_date(const SourceRecord& header) {
    auto& value = header.value("rq");
    if (value.is_null()) return std::nullopt;
    auto date = parse_date(trim(value.text()));
    if (!date) throw Refusal{"单据日期" + value.text() + "不是有效日期" + kCannotMake};
    return format_date(*date);
}

// The row's amount; nullopt when the column is empty.
std::optional<Decimal> row_amount(const VoucherTemplate& row, const SourceRecord& header) {
    auto column = trim(row.amount_column.value_or(""));
    auto& value = header.value(column);
    // Null and blank text both count as no amount, which is kept apart from zero: the line's
    // amount stays empty. Other content that is no number is refused.
    if (value.is_null() || (value.is_text() && trim(value.text()).empty())) return std::nullopt;
    auto amount = value.decimal();
    if (!amount) throw Refusal{"单据的字段" + column + "不是金额" + kCannotMake};
    return amount;
}

Voucher build_voucher(const DocumentVoucherRequest& r, const SourceRecord& header,
                      const std::vector<VoucherTemplate>& rows, std::string number) {
    Voucher voucher;
    auto& h = voucher.header;
    h.number = std::move(number);
    h.date = header_date(header);
    h.attachments = 1;
    h.maker = r.maker;
    h.state = std::string(kUnreviewed);
    Decimal total;
    for (auto& row : rows) {
        // Set again for each row, so the last template row decides the type of the whole voucher.
        h.type = row.voucher_type;
        auto amount = row_amount(row, header);
        VoucherLine debit;
        debit.summary = r.summary;
        debit.account_code = template_account(row.debit_code, header, IndirectText::AsStored);
        debit.account_name = template_account(row.debit_name, header, IndirectText::AsStored);
        debit.debit = amount;
        // The opposite side is an explicit zero, while the line's own side may be empty.
        debit.credit = Decimal();
        VoucherLine credit;
        credit.summary = r.summary;
        credit.account_code = template_account(row.credit_code, header, IndirectText::AsStored);
        credit.account_name = template_account(row.credit_name, header, IndirectText::AsStored);
        credit.debit = Decimal();
        credit.credit = amount;
        voucher.lines.push_back(std::move(debit));
        voucher.lines.push_back(std::move(credit));
        // Each amount is counted once though it stands on two lines, so one sum serves both sides.
        // Rows of 100 and 20 give four lines and totals of 120 each; a row without an amount still
        // adds its two lines.
        if (amount) total += *amount;
    }
    h.debit_total = total;
    h.credit_total = total;
    return voucher;
}

}  // namespace document_voucher_detail

namespace document_voucher_detail {

// The voucher built from the document, or why it cannot be.
struct Built {
    // Filled as soon as it is known, so later refusals still carry the voucher number; a refusal
    // before that leaves it empty.
    std::string number;
    std::optional<Voucher> voucher;
    std::string refusal;
};

Built build(db::Connection& connection, const DocumentVoucherRequest& request,
            const std::optional<SourceRecord>& known_header) {
    Built built;
    // Refusals end here as text; database errors are not caught and reach the caller.
    try {
        // A header handed in is used without a second read, so the voucher rests on the record the
        // caller's transaction has just read.
        const SourceRecord header = known_header ? *known_header : read_header(connection, request);
        auto dh = trim(header.value("dh").text());
        if (dh.empty()) throw Refusal{std::string("单据号为空") + kCannotMake};
        // Built from the dh of the stored record, not from the request: prefix "J" and dh " 1001 "
        // give "J1001".
        built.number = trim(request.number_prefix + dh);
        if (auto problem = voucher_number_problem(built.number)) throw Refusal{*problem};
        auto rows = read_templates(connection, request, header);
        Voucher voucher = build_voucher(request, header, rows, built.number);
        // Refused before any question: the store would not take it.
        if (auto problem = voucher_amounts_problem(voucher)) throw Refusal{*problem};
        // Set last, so a present voucher means that every check above has passed.
        built.voucher = std::move(voucher);
    } catch (const Refusal& refusal) {
        built.refusal = refusal.message;
    }
    return built;
}

}  // namespace document_voucher_detail

MakeResult make_voucher_from_document(db::Connection& connection, const DocumentVoucherRequest& request,
                                      const ReplaceQuestion& ask) {
    namespace dvd = document_voucher_detail;
    dvd::Built built = dvd::build(connection, request, std::nullopt);
    if (!built.voucher) return {MakeResult::Outcome::Refused, built.number, built.refusal};
    // The question comes before the voucher's transaction, so no lock is
    // held while the operator answers; the store checks again under it.
    bool replace = false;
    if (voucher_exists(connection, built.number)) {
        // A booked voucher is refused before the question, as a Yes could not be carried out.
        if (auto booked = voucher_booked_state(connection, built.number))
            return {MakeResult::Outcome::Refused, built.number, booked_voucher_refusal(built.number, *booked)};
        // Without a question function the answer counts as No, and the stored voucher is kept.
        replace = ask && ask();
        if (!replace) return {MakeResult::Outcome::Kept, built.number, {}};
    }
    // If no voucher was stored above, `replace` is still false, so one that another client stores
    // in the meantime is kept, not overwritten.
    return store_generated_voucher(connection, *built.voucher, replace,
                                   voucher_made_message(request.form_name, request.category));
}

MakeResult make_voucher_from_document(db::Connection& connection, const DocumentVoucherRequest& request,
                                      const SourceRecord& header, bool replace) {
    namespace dvd = document_voucher_detail;
    dvd::Built built = dvd::build(connection, request, header);
    if (!built.voucher) return {MakeResult::Outcome::Refused, built.number, built.refusal};
    // No test for a stored voucher is made here: the store makes it under its lock and applies
    // `replace` there.
    return store_generated_voucher(connection, *built.voucher, replace,
                                   voucher_made_message(request.form_name, request.category));
}

}  // namespace morvantis::ledger
