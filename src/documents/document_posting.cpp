/*
 * Joins the stock posting of a document with the making and deleting of its vouchers. The stored
 * header record decides which vouchers there are: one for goods and, on kinds that have it, one
 * for money. Their making is handed to the posting as a callback, and later calls find them again
 * because a voucher's number is its prefix followed by the document's number. Questions about
 * replacing vouchers are answered either beforehand, through ask_posting_questions and the
 * PostingAnswers it returns, or while the vouchers are made. A refusal is thrown as
 * DocumentPostingRefused.
 */
#include "documents/document_posting.h"

#include "common/text.h"
#include "kinds/document_kind.h"
#include "kinds/voucher_facet.h"
#include "ledger/close/document_voucher.h"
#include "ledger/close/voucher_templates.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::documents {

namespace {

// Callers for which a kind without vouchers is an ordinary case test kind.vouchers themselves
// before they come here.
const kinds::DocumentVouchers& vouchers_of(const kinds::DocumentKind& kind) {
    if (!kind.vouchers) throw DocumentPostingRefused(kind.kind + "不产生记帐凭证");
    return *kind.vouchers;
}

// The stored header values the vouchers depend on.
struct VoucherHeader {
    std::optional<Decimal> total;    // the facet's total column
    std::optional<Decimal> payment;  // its payment column, on kinds with a money voucher
    std::string account;             // the payment's account
    // The two cases become the category of the goods and the money voucher's request; case_of
    // fills them.
    std::string goods_case;
    std::string money_case;
};

// Reads the first row unchecked, so the result must have one, as read_header_record ensures. A
// null value gives nullopt, while a column the table lacks is a refusal.
std::optional<Decimal> optional_number(const db::ResultSet& result, std::string_view column) {
    int index = result.column_index(column);
    if (index < 0) throw DocumentPostingRefused("单据表中没有字段" + std::string(column));
    const db::Value& value = result.rows.front()[index];
    if (value.is_null()) return std::nullopt;
    return value.decimal();
}

std::string text_of(const db::ResultSet& result, std::string_view column) {
    int index = result.column_index(column);
    if (index < 0) throw DocumentPostingRefused("单据表中没有字段" + std::string(column));
    return result.rows.front()[index].text();
}

// An empty case_column means that the kind has one fixed case and no column is looked up.
std::string case_of(const db::ResultSet& result, const kinds::VoucherName& name) {
    return name.case_column.empty() ? std::string(name.fixed_case) : text_of(result, name.case_column);
}

// The stored header record of the document: what its vouchers are made from.
db::ResultSet read_header_record(db::Connection& connection, const kinds::DocumentKind& kind,
                                 const std::string& number) {
    // A table name cannot be a bound parameter, so it goes in as a quoted identifier, while the
    // number is bound.
    auto result =
        connection.query("select * from " + connection.quote_identifier(kind.header_table) + " where dh = ?", {number});
    if (result.rows.empty()) throw DocumentPostingRefused("单据不存在: " + number);
    return result;
}

VoucherHeader voucher_header_of(const kinds::DocumentKind& kind, const db::ResultSet& result) {
    const kinds::DocumentVouchers& names = vouchers_of(kind);
    VoucherHeader header;
    header.total = optional_number(result, names.total_column);
    header.goods_case = case_of(result, names.goods);
    // The money columns are looked up only here. On other kinds `payment` stays empty, which makes
    // has_payment false, and the lack of such columns is no refusal.
    if (names.has_money()) {
        header.payment = optional_number(result, names.payment_column);
        // Trimmed so that an account of blanks alone counts as not chosen in the later tests for
        // an empty one.
        header.account = trim(text_of(result, names.account_column));
        header.money_case = case_of(result, names.money);
    }
    return header;
}

VoucherHeader read_voucher_header(db::Connection& connection, const kinds::DocumentKind& kind,
                                  const std::string& number) {
    // Called for its refusal alone, so that a kind without vouchers is turned away before the
    // query.
    vouchers_of(kind);
    return voucher_header_of(kind, read_header_record(connection, kind, number));
}

// Null and zero both mean that there is nothing to book; a negative total counts as a total.
bool has_total(const VoucherHeader& header) { return header.total && !header.total->is_zero(); }
bool has_payment(const VoucherHeader& header) { return header.payment && !header.payment->is_zero(); }

// A returned state means that the voucher is booked. The exception then leaves
// make_document_vouchers before its commit.
void delete_unbooked(db::Connection& connection, const std::string& voucher) {
    if (auto booked = ledger::delete_unbooked_voucher(connection, voucher))
        throw DocumentPostingRefused(booked_voucher_message(voucher, *booked, "不能删除！"));
}

// Makes one voucher from the record already read and returns the ledger's message. `number` must
// be trimmed by the caller, since it goes into the request and the voucher's number as it stands.
std::string make_one(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                     const db::ResultSet& record, const kinds::VoucherName& name, const std::string& category,
                     const std::string& user, const ReplaceAnswer& replace) {
    // The values are given by position, so their order has to follow the fields of the request.
    ledger::DocumentVoucherRequest request{kind.header_table,
                                           number,
                                           std::string(name.template_kind),
                                           category,
                                           "转" + number + std::string(name.summary),
                                           std::string(name.prefix),
                                           user};
    // The same number that goods_voucher_number or money_voucher_number builds; answers collected
    // beforehand are looked up under it.
    const std::string voucher = std::string(name.prefix) + number;
    // The ledger's question takes no argument, so the lambda adds the voucher's number. An empty
    // `replace` counts as a no.
    ledger::MakeResult result =
        ledger::make_voucher_from_document(connection, request, ledger::SourceRecord(record.columns, record.rows.front()),
                                           [&] { return replace && replace(voucher); });
    if (result.outcome == ledger::MakeResult::Outcome::Refused) throw DocumentPostingRefused(result.message);
    return result.message;
}

// The vouchers a posting of the stored document makes again (those it would
// replace) and deletes, as make_document_vouchers will find them.
struct VoucherPlan {
    std::vector<std::string> made;
    std::vector<std::string> deleted;
};

// Only reads. The plan stays empty for a kind without vouchers and for a document without a total,
// the cases in which make_document_vouchers makes none either.
VoucherPlan plan_vouchers(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& dh) {
    VoucherPlan plan;
    if (!kind.vouchers) return plan;
    VoucherHeader header = read_voucher_header(connection, kind, dh);
    if (!has_total(header)) return plan;
    plan.made.push_back(goods_voucher_number(kind, dh));
    // The payment decides the list: with a total of 100 and a payment of 0 the goods voucher is to
    // be made and the money voucher deleted.
    if (kind.vouchers->has_money())
        (has_payment(header) ? plan.made : plan.deleted).push_back(money_voucher_number(kind, dh));
    return plan;
}

// Keeps its own copy of the question, ignores which voucher is meant, and answers no when there is
// no question to ask.
ReplaceAnswer ask_each_time(const ledger::ReplaceQuestion& ask_replace) {
    return [ask_replace](const std::string&) { return ask_replace && ask_replace(); };
}

std::vector<std::string> post_document(db::Connection& connection, const kinds::DocumentKind& kind,
                                       const std::string& number, const std::string& user, bool repost,
                                       const posting::IssueCostPrompt& ask_cost, const ReplaceAnswer& replace) {
    // The vouchers are made inside the posting's own transaction, so that
    // its issue-cost question comes before that transaction starts.
    std::vector<std::string> messages;
    // Captures by reference and fills `messages`, so it has to run before this function returns.
    auto vouchers = [&] { messages = make_document_vouchers(connection, kind, number, user, replace); };
    if (repost)
        posting::repost_stock_document_quietly(connection, kind, trim(number), ask_cost, vouchers);
    else
        posting::post_stock_document(connection, kind, trim(number), ask_cost, vouchers);
    return messages;
}

}  // namespace

std::string booked_voucher_message(const std::string& voucher, const std::string& state, const std::string& action) {
    return "记帐凭证" + voucher + state + "," + action;
}

// Trimming makes "12 " and "12" lead to the same voucher: with a prefix "P" both give "P12".
std::string goods_voucher_number(const kinds::DocumentKind& kind, const std::string& number) {
    return std::string(vouchers_of(kind).goods.prefix) + trim(number);
}

// Meant for kinds with a money voucher; the callers here test has_money first.
std::string money_voucher_number(const kinds::DocumentKind& kind, const std::string& number) {
    return std::string(vouchers_of(kind).money.prefix) + trim(number);
}

// Makes the account test of make_document_vouchers without writing anything and returns the
// message instead of throwing it. A document that does not exist still throws.
std::optional<std::string> voucher_problem(db::Connection& connection, const kinds::DocumentKind& kind,
                                           const std::string& number) {
    if (!kind.vouchers) return std::nullopt;
    VoucherHeader header = read_voucher_header(connection, kind, number);
    if (!has_total(header)) return std::nullopt;
    if (has_payment(header) && header.account.empty()) return std::string(kChooseAccountMessage);
    return std::nullopt;
}

std::vector<std::string> make_document_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number, const std::string& user,
                                                const ReplaceAnswer& replace) {
    if (!kind.vouchers) return {};
    const kinds::DocumentVouchers& names = *kind.vouchers;
    const std::string dh = trim(number);
    // Read once, so that the header's tests and both vouchers work from the same record.
    const db::ResultSet record = read_header_record(connection, kind, dh);
    VoucherHeader header = voucher_header_of(kind, record);
    // Returns before a transaction is opened, with the message as the only result.
    if (!has_total(header)) return {kNoVoucherDataMessage};
    if (has_payment(header) && header.account.empty()) throw DocumentPostingRefused(kChooseAccountMessage);

    // Holds both vouchers together: a refusal of the money voucher skips the commit below, so the
    // goods voucher is not committed without it.
    db::Transaction transaction(connection);
    std::vector<std::string> messages;
    messages.push_back(make_one(connection, kind, dh, record, names.goods, header.goods_case, user, replace));
    if (names.has_money()) {
        // A payment that went from 50 to 0 since the last posting takes the second branch: the
        // stored money voucher is deleted, and no message is added for it.
        if (has_payment(header))
            messages.push_back(make_one(connection, kind, dh, record, names.money, header.money_case, user, replace));
        else if (const std::string voucher = money_voucher_number(kind, dh); ledger::voucher_exists(connection, voucher))
            delete_unbooked(connection, voucher);
    }
    transaction.commit();
    return messages;
}

ReplaceAnswer PostingAnswers::replace_answer() const {
    // The answers are copied into the function, which can therefore outlive this object. A voucher
    // that was not asked about gives false, so one stored only after the questions is not replaced
    // without consent.
    return [agreed = replacements](const std::string& voucher) {
        auto answer = agreed.find(voucher);
        return answer != agreed.end() && answer->second;
    };
}

// Asks before anything is posted, so that the user's thinking time does not fall within the
// posting's transaction. Refuses when a voucher that would be replaced or deleted is already
// booked.
PostingAnswers ask_posting_questions(db::Connection& connection, const kinds::DocumentKind& kind,
                                     const std::string& number, const posting::IssueCostPrompt& ask_cost,
                                     const ledger::ReplaceQuestion& ask_replace) {
    const std::string dh = trim(number);
    PostingAnswers answers;
    // Only passed on: the posting itself puts the issue-cost question.
    answers.ask_cost = ask_cost;

    VoucherPlan plan = plan_vouchers(connection, kind, dh);
    // Vouchers to be deleted are tested first, so that a booked one refuses before any replace
    // question is put.
    for (const std::string& voucher : plan.deleted)
        if (auto booked = ledger::voucher_booked_state(connection, voucher))
            throw DocumentPostingRefused(booked_voucher_message(voucher, *booked, "不能删除！"));
    for (const std::string& voucher : plan.made) {
        // Nothing is stored under this number, so there is nothing to replace and no answer is
        // recorded.
        if (!ledger::voucher_exists(connection, voucher)) continue;
        if (auto booked = ledger::voucher_booked_state(connection, voucher))
            throw DocumentPostingRefused(booked_voucher_message(voucher, *booked, "不能删除后重新转入！"));
        // Kept under the voucher's number, where replace_answer finds it; a missing question is
        // recorded as a no.
        answers.replacements[voucher] = ask_replace && ask_replace();
    }
    return answers;
}

std::vector<std::string> post_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                            const std::string& number, const std::string& user,
                                            const PostingAnswers& answers) {
    // `false` chooses a first posting over a repost. The replace answers are those already given,
    // so no such question comes up here.
    return post_document(connection, kind, number, user, false, answers.ask_cost,
                         answers.replace_answer());
}

std::vector<std::string> post_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                            const std::string& number, const std::string& user,
                                            const posting::IssueCostPrompt& ask_cost,
                                            const ledger::ReplaceQuestion& ask_replace) {
    // Here the replace question is put while the vouchers are being made, within the posting's
    // transaction.
    return post_document(connection, kind, number, user, false, ask_cost, ask_each_time(ask_replace));
}

// Takes back the posting and deletes the vouchers together. For a kind without vouchers the list
// stays empty and only the stock posting is undone.
void unpost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    const std::string dh = trim(number);
    std::vector<std::string> vouchers;
    if (kind.vouchers) {
        if (kind.vouchers->has_money()) vouchers.push_back(money_voucher_number(kind, dh));
        vouchers.push_back(goods_voucher_number(kind, dh));
    }
    // Opened before the stored and booked tests, so that they, the unposting and the deletes share
    // one transaction.
    db::Transaction transaction(connection);
    // Only the vouchers that are stored need the booked test and the delete.
    std::erase_if(vouchers, [&](const std::string& voucher) { return !ledger::voucher_exists(connection, voucher); });
    // The whole list is tested before the first change, so a booked goods voucher also keeps the
    // money voucher from being deleted.
    for (const std::string& voucher : vouchers)
        if (auto booked = ledger::voucher_booked_state(connection, voucher))
            throw DocumentPostingRefused(booked_voucher_message(voucher, *booked, "不能反入帐！"));
    posting::unpost_stock_document(connection, kind, dh);
    for (const std::string& voucher : vouchers) ledger::delete_voucher(connection, voucher);
    transaction.commit();
}

std::vector<std::string> repost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                              const std::string& number, const std::string& user,
                                              const PostingAnswers& answers) {
    // `true` chooses the repost; the vouchers are made by the same callback as in a first posting.
    return post_document(connection, kind, number, user, true, answers.ask_cost,
                         answers.replace_answer());
}

std::vector<std::string> repost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                              const std::string& number, const std::string& user,
                                              const posting::IssueCostPrompt& ask_cost,
                                              const ledger::ReplaceQuestion& ask_replace) {
    // Like the posting with callbacks, this asks about each stored voucher as it is reached, not
    // beforehand.
    return post_document(connection, kind, number, user, true, ask_cost, ask_each_time(ask_replace));
}

}  // namespace morvantis::documents
