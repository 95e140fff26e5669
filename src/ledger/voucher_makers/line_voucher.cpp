/*
 * Turns one stored document into a balanced voucher, its lines on one side and its header total on
 * the other. build() reads the document, checks it and puts the voucher together, and hands back a
 * refusal text instead when a step throws Refusal. make_voucher_from_lines runs build() once
 * before the replace question and again under the voucher lock, and it is the second result that
 * gets stored. The transferred marks are written in that same transaction, so the voucher and the
 * marks are committed together.
 */
#include "ledger/voucher_makers/line_voucher.h"

#include <map>
#include <optional>
#include <vector>

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "ledger/accounts/chart_of_accounts.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"

namespace morvantis::ledger {

namespace line_voucher_detail {

constexpr const char* kCannotMake = ",不能转入记帐凭证！";
constexpr const char* kTransferred = "已转入";

// A refusal raised while the voucher is put together; nothing is written
// before it is caught.
struct Refusal {
    std::string message;
};

// The lines table's columns behind the captions the voucher reads, as its
// field rows name them; the stored names where a caption has no row.
struct LineColumns {
    std::string account = "km_code";
    std::string item = "km_name";
    std::string amount = "je";
};

LineColumns line_columns(db::Connection& connection, const std::string& lines_table) {
    const metadata::Layout layout = metadata::Layout::load(connection, lines_table);
    LineColumns columns;
    // Each pair holds a pointer into `columns`, so a caption found in the layout overwrites its
    // default in place and the other two keep theirs.
    for (auto [caption, column] : {std::pair{"科目代码", &columns.account}, std::pair{"费用项目", &columns.item},
                                   std::pair{"金额", &columns.amount}})
        if (auto named = layout.column_for_caption(caption); !named.empty()) *column = named;
    return columns;
}

struct DocumentLine {
    std::optional<std::string> account;
    std::optional<std::string> item;
    std::optional<Decimal> amount;
};

struct Document {
    std::string number;  // dh, trimmed
    std::optional<std::string> date;
    std::optional<Decimal> total;  // zje
    std::string balancing_code;    // ZZCODE, trimmed
    std::optional<std::string> balancing_name;
    std::vector<DocumentLine> lines;
};

// Keeps NULL apart from empty text. The text is not trimmed here; check_document and build_voucher
// each trim the account code themselves.
std::optional<std::string> text_of(const db::Value& value) {
    if (value.is_null()) return std::nullopt;
    return value.text();
}

// The name becomes part of the SQL text, where it cannot be bound as a parameter, so it must pass
// the identifier test before anything else uses it. Throws Refusal, which build() catches.
std::string table_name(db::Connection& connection, const std::string& table) {
    if (!is_plain_identifier(table) || !connection.has_table(table))
        throw Refusal{"单据表" + table + "不存在" + kCannotMake};
    return connection.quote_identifier(table);
}

Document read_document(db::Connection& connection, const LineVoucherRequest& r) {
    const std::string header_table = table_name(connection, r.header_table);
    const std::string lines_table = table_name(connection, r.lines_table);
    Document document;
    document.number = trim(r.document_number);
    auto header = connection.query("select rq, zje, ZZCODE, ZZNAME from " + header_table + " where dh = ?",
                                   {document.number});
    if (header.rows.empty()) throw Refusal{"单据" + document.number + "不存在" + kCannotMake};
    const db::Row& h = header.rows.front();
    // A NULL date is accepted and leaves the voucher undated; a text that does not parse refuses
    // the document. A valid one is reformatted, so the voucher does not carry the stored spelling.
    if (!h[0].is_null()) {
        auto date = parse_date(trim(h[0].text()));
        if (!date) throw Refusal{"单据日期" + h[0].text() + "不是有效日期" + kCannotMake};
        document.date = format_date(*date);
    }
    document.total = h[1].decimal();
    document.balancing_code = trim(h[2].is_null() ? std::string() : h[2].text());
    if (!h[3].is_null()) document.balancing_name = trim(h[3].text());

    const LineColumns columns = line_columns(connection, r.lines_table);
    // The order by ID fixes the order of the voucher's lines and the line numbers that
    // check_document names in its refusals.
    auto lines = connection.query("select " + columns.account + ", " + columns.item + ", " + columns.amount +
                                      " from " + lines_table + " where dh = ? order by ID",
                                  {document.number});
    for (auto& row : lines.rows) {
        // A NULL amount passes, but text that is no number must stop here: check_document counts a
        // missing amount as zero and could not tell the two apart.
        if (!row[2].is_null() && !row[2].decimal())
            throw Refusal{"单据的金额" + row[2].text() + "不是数字" + kCannotMake};
        document.lines.push_back({text_of(row[0]), text_of(row[1]), row[2].decimal()});
    }
    return document;
}

// The document's accounts are all in the chart (read once for the
// document), and its lines add up to its total: a voucher that balances on
// accounts the ledger knows.
void check_document(db::Connection& connection, const Document& document) {
    if (document.balancing_code.empty()) throw Refusal{std::string("单据没有指定对方科目") + kCannotMake};
    std::vector<std::string> codes{document.balancing_code};
    for (auto& line : document.lines) codes.push_back(line.account.value_or(""));
    const std::map<std::string, Account> chart = find_accounts(connection, codes);
    auto refuse_unknown_account = [&](const std::string& code) {
        if (!chart.count(account_key(code))) throw Refusal{"科目代码" + code + "不在会计科目中" + kCannotMake};
    };
    refuse_unknown_account(document.balancing_code);
    Decimal lines_total;
    // The refusal counts lines from 1 in ID order: if the third line has a blank account, i is 2
    // and the message says 第3行. The blank test comes before the chart lookup so that the message
    // names the line and not an empty code.
    for (std::size_t i = 0; i < document.lines.size(); ++i) {
        const std::string code = trim(document.lines[i].account.value_or(""));
        if (code.empty()) throw Refusal{"第" + std::to_string(i + 1) + "行没有科目代码" + kCannotMake};
        refuse_unknown_account(code);
        lines_total += document.lines[i].amount.value_or(Decimal());
    }
    // Exact comparison, with a missing amount or total taken as zero. Lines of 120.50 and 79.50
    // pass against a total of 200.00 and are refused against 199.99; a document with no lines
    // passes this test if its total is zero or missing.
    if (lines_total != document.total.value_or(Decimal())) throw Refusal{kUnbalancedMessage};
}

VoucherLine voucher_line(const LineVoucherRequest& r, std::string code, std::optional<std::string> name,
                         const std::optional<Decimal>& amount, bool debit) {
    VoucherLine line;
    line.summary = r.summary;
    line.account_code = std::move(code);
    line.account_name = std::move(name);
    // Without an amount neither side is assigned here. With one, the opposite side gets an
    // explicit zero: 50 with `debit` true gives debit 50 and credit 0.
    if (amount) {
        line.debit = debit ? *amount : Decimal();
        line.credit = debit ? Decimal() : *amount;
    }
    return line;
}

// Relies on check_document having run: both header totals are copied from the document's total and
// are not summed from the lines. With lines of 30 and 70 on the debit side and a total of 100, the
// result is two debit lines followed by one credit line of 100.
Voucher build_voucher(const LineVoucherRequest& r, const Document& document, std::string number) {
    Voucher voucher;
    auto& h = voucher.header;
    h.number = std::move(number);
    h.date = document.date;
    h.type = r.voucher_type;
    h.attachments = 1;
    h.maker = r.maker;
    h.debit_total = document.total;
    h.credit_total = document.total;
    h.state = std::string(kUnreviewed);
    for (auto& line : document.lines)
        voucher.lines.push_back(
            voucher_line(r, trim(line.account.value_or("")), line.item, line.amount, r.lines_on_debit));
    // The negated flag puts the balancing line on the side the document lines do not use.
    voucher.lines.push_back(voucher_line(r, document.balancing_code, document.balancing_name, document.total,
                                         !r.lines_on_debit));
    return voucher;
}

// The voucher built from the stored document, or why it cannot be.
struct Built {
    std::string number;
    std::optional<Voucher> voucher;
    std::string refusal;
};

// Catches only Refusal, so a database error passes through to the caller. `voucher` is set as the
// last step, which lets callers test it alone to know whether the build succeeded.
Built build(db::Connection& connection, const LineVoucherRequest& request) {
    Built built;
    try {
        const Document document = read_document(connection, request);
        if (document.number.empty()) throw Refusal{std::string("单据号为空") + kCannotMake};
        // Prefix "B" and document number "1024" give "B1024". It is set before the remaining
        // checks so that their refusals can name the voucher; a refusal from read_document leaves
        // it empty.
        built.number = trim(request.number_prefix + document.number);
        if (auto problem = voucher_number_problem(built.number)) throw Refusal{*problem};
        check_document(connection, document);
        Voucher voucher = build_voucher(request, document, built.number);
        // Refused before any question: the store would not take it.
        if (auto problem = voucher_amounts_problem(voucher)) throw Refusal{*problem};
        built.voucher = std::move(voucher);
    } catch (const Refusal& refusal) {
        built.refusal = refusal.message;
    }
    return built;
}

MakeResult refused(const Built& built) { return {MakeResult::Outcome::Refused, built.number, built.refusal}; }

// Must run inside the caller's transaction, after build() has accepted both table names, because
// they are only quoted here and not checked again. The number is trimmed as in read_document, so
// the marks go to the rows that were read.
void mark_transferred(db::Connection& connection, const LineVoucherRequest& r) {
    const std::string number = trim(r.document_number);
    for (auto& table : {r.header_table, r.lines_table})
        connection.execute("update " + connection.quote_identifier(table) + " set PZZT = ? where dh = ?",
                           {kTransferred, number});
}

}  // namespace line_voucher_detail

MakeResult make_voucher_from_lines(db::Connection& connection, const LineVoucherRequest& request,
                                   const ReplaceQuestion& ask) {
    namespace lvd = line_voucher_detail;
    const lvd::Built first = lvd::build(connection, request);
    if (!first.voucher) return lvd::refused(first);
    // The question comes before the voucher's transaction, so no lock is
    // held while the operator answers; the store checks again under it.
    bool replace = false;
    if (voucher_exists(connection, first.number)) {
        // A booked voucher is refused before the operator is asked, since a Yes could not be acted
        // on.
        if (auto booked = voucher_booked_state(connection, first.number))
            return {MakeResult::Outcome::Refused, first.number, booked_voucher_refusal(first.number, *booked)};
        // An empty `ask` counts as No, so a stored voucher is kept when there is nobody to ask.
        replace = ask && ask();
        if (!replace) return {MakeResult::Outcome::Kept, first.number, {}};
    }

    db::Transaction transaction(connection);
    lock_voucher_tables(connection);
    // Read again under the lock: the voucher is the document as it is stored
    // now, whatever changed while the question was open.
    const lvd::Built built = lvd::build(connection, request);
    if (!built.voucher) return lvd::refused(built);
    MakeResult result = store_generated_voucher(connection, *built.voucher, replace,
                                                voucher_made_message(request.form_name, request.voucher_type));
    // Any result other than Made returns before the marks and the commit, so the document is not
    // marked without its voucher.
    if (!result.made()) return result;
    lvd::mark_transferred(connection, request);
    transaction.commit();
    return result;
}

}  // namespace morvantis::ledger
