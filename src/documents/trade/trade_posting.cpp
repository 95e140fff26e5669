/*
 * Ties the posting of a stock document to the vouchers generated from its stored header. Posting
 * and re-posting hand the stock service a callback that runs make_document_vouchers, which reads
 * the header, decides from total and payment which vouchers apply and makes them one by one.
 * Unposting checks the vouchers first, then reverses the stock and deletes them. Refusals travel
 * as TradePostingRefused, thrown before the commit is reached.
 */
#include "documents/trade/trade_posting.h"

#include "common/text.h"
#include "kinds/document_kind.h"
#include "kinds/voucher_facet.h"
#include "ledger/close/document_voucher.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::documents {

namespace {

// Turns a kind without a voucher facet into a refusal, so the callers can use the prefixes without
// testing the facet themselves.
const kinds::DocumentVouchers& vouchers_of(const kinds::DocumentKind& kind) {
    if (!kind.vouchers) throw TradePostingRefused(kind.kind + "不产生记帐凭证");
    return *kind.vouchers;
}

// The stored header values the vouchers depend on.
struct VoucherHeader {
    std::optional<Decimal> total;    // zje
    std::optional<Decimal> payment;  // fkje
    std::string account;             // ccode
    std::string goods_case;          // jhxs
    std::string money_case;          // jsfs
};

// The row indexes follow the column order of the select, so the two must change together. A null
// zje or fkje stays an empty optional, and a number with no stored header is refused.
VoucherHeader read_voucher_header(db::Connection& connection, const kinds::DocumentKind& kind,
                                  const std::string& number) {
    auto result = connection.query(
        "select zje, fkje, ccode, jhxs, jsfs from " + connection.quote_identifier(kind.header_table) + " where dh = ?",
        {number});
    if (result.rows.empty()) throw TradePostingRefused("单据不存在: " + number);
    auto& row = result.rows.front();
    VoucherHeader header;
    if (!row[0].is_null()) header.total = row[0].decimal();
    if (!row[1].is_null()) header.payment = row[1].decimal();
    header.account = trim(row[2].text());
    header.goods_case = row[3].text();
    header.money_case = row[4].text();
    return header;
}

// A null payment and a payment of 0 both count as none; a negative one counts as a payment.
bool has_payment(const VoucherHeader& header) { return header.payment && !header.payment->is_zero(); }

// A state handed back means the voucher is booked. The message words 已结转 as closed and any other
// state as posted to the ledger.
void delete_unbooked(db::Connection& connection, const std::string& voucher) {
    if (auto booked = ledger::delete_unbooked_voucher(connection, voucher))
        throw TradePostingRefused("记帐凭证" + voucher + "已" + (*booked == "已结转" ? std::string("结转") : "登帐") +
                                  ",不能删除！");
}

// The request is filled by position, so the values must keep the field order of
// ledger::DocumentVoucherRequest. For document 0012 the fifth value is 转0012 followed by the
// facet's summary. A refused result becomes an exception, so the caller leaves before its commit;
// otherwise the message comes back for display.
std::string make_one(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                     const kinds::VoucherName& name, const std::string& category, const std::string& user,
                     const ledger::ReplaceQuestion& ask_replace) {
    ledger::DocumentVoucherRequest request{kind.header_table,
                                           number,
                                           std::string(name.template_kind),
                                           category,
                                           "转" + number + std::string(name.summary),
                                           std::string(name.prefix),
                                           user};
    ledger::MakeResult result = ledger::make_voucher_from_document(connection, request, ask_replace);
    if (result.outcome == ledger::MakeResult::Outcome::Refused) throw TradePostingRefused(result.message);
    return result.message;
}

}  // namespace

// The number is trimmed before the prefix goes on, so padding in the caller's text doesn't give a
// second voucher number for one document.
std::string goods_voucher_number(const kinds::DocumentKind& kind, const std::string& number) {
    return std::string(vouchers_of(kind).goods.prefix) + trim(number);
}

std::string money_voucher_number(const kinds::DocumentKind& kind, const std::string& number) {
    return std::string(vouchers_of(kind).money.prefix) + trim(number);
}

std::optional<std::string> voucher_problem(db::Connection& connection, const kinds::DocumentKind& kind,
                                           const std::string& number) {
    VoucherHeader header = read_voucher_header(connection, kind, number);
    // Without a total no voucher is made, so a missing account is not reported.
    // make_document_vouchers tests in the same order.
    if (!header.total || header.total->is_zero()) return std::nullopt;
    if (has_payment(header) && header.account.empty()) return std::string(kChooseAccountMessage);
    return std::nullopt;
}

std::vector<std::string> make_document_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number, const std::string& user,
                                                const ledger::ReplaceQuestion& ask_replace) {
    const kinds::DocumentVouchers& names = vouchers_of(kind);
    const std::string dh = trim(number);
    VoucherHeader header = read_voucher_header(connection, kind, dh);
    // The total is tested before the account: a total of 0 with a payment of 50 and no account
    // gives this message, not a refusal.
    if (!header.total || header.total->is_zero()) return {kNoVoucherDataMessage};
    if (has_payment(header) && header.account.empty()) throw TradePostingRefused(kChooseAccountMessage);

    db::Transaction transaction(connection);
    std::vector<std::string> messages;
    messages.push_back(make_one(connection, kind, dh, names.goods, header.goods_case, user, ask_replace));
    if (names.has_money()) {
        // When a payment has been taken out since the vouchers were last made, the old money
        // voucher has to go. If that one is booked, delete_unbooked throws, the commit is not
        // reached and the goods voucher made above isn't kept either.
        if (has_payment(header))
            messages.push_back(make_one(connection, kind, dh, names.money, header.money_case, user, ask_replace));
        else
            delete_unbooked(connection, money_voucher_number(kind, dh));
    }
    transaction.commit();
    return messages;
}

std::vector<std::string> post_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                            const std::string& number, const std::string& user,
                                            const posting::IssueCostPrompt& ask_cost,
                                            const ledger::ReplaceQuestion& ask_replace) {
    // The vouchers are made inside the posting's own transaction, so that
    // its issue-cost question comes before that transaction starts.
    std::vector<std::string> messages;
    // The lambda fills the local messages by reference, so it has to run before this call returns;
    // if the posting throws, no messages reach the caller.
    posting::post_stock_document(connection, kind, trim(number), ask_cost,
                                 [&] { messages = make_document_vouchers(connection, kind, number, user, ask_replace); });
    return messages;
}

void unpost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    const std::string dh = trim(number);
    std::vector<std::string> vouchers;
    // A kind without a money voucher has just the goods voucher to check and delete.
    if (vouchers_of(kind).has_money()) vouchers.push_back(money_voucher_number(kind, dh));
    vouchers.push_back(goods_voucher_number(kind, dh));
    db::Transaction transaction(connection);
    // All the vouchers are checked before the stock is touched, so one booked voucher refuses the
    // whole unpost.
    for (const std::string& voucher : vouchers)
        if (ledger::voucher_is_booked(connection, voucher)) throw TradePostingRefused(kBookedVoucherMessage);
    posting::unpost_stock_document(connection, kind, dh);
    for (const std::string& voucher : vouchers) ledger::delete_voucher(connection, voucher);
    transaction.commit();
}

std::vector<std::string> repost_with_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                              const std::string& number, const std::string& user,
                                              const posting::IssueCostPrompt& ask_cost,
                                              const ledger::ReplaceQuestion& ask_replace) {
    std::vector<std::string> messages;
    // The vouchers follow the same rules as in a first posting, with ask_replace passed on for
    // those that already exist.
    posting::repost_stock_document_quietly(
        connection, kind, trim(number), ask_cost,
        [&] { messages = make_document_vouchers(connection, kind, number, user, ask_replace); });
    return messages;
}

}  // namespace morvantis::documents
