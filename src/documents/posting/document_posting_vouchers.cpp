/*
 * Plans and writes the vouchers of one document, with the same header reading serving the
 * questions asked before a posting and the posting step itself. A stored header row becomes a
 * VoucherHeader, and its total and payment alone decide which vouchers are made and which are
 * deleted. In the step, prepare or prepare_from settles that plan and raises the refusals it can
 * foresee, and write then carries it out, so write relies on a prepare for the same run having
 * come first. Both take voucher numbers from the same two functions, which keeps the planned,
 * checked and deleted numbers in agreement.
 */
#include "documents/posting/document_posting_vouchers.h"

#include <map>

#include "common/text.h"
#include "documents/posting/document_posting_step.h"
#include "kinds/document_kind.h"
#include "kinds/voucher_facet.h"
#include "ledger/voucher_makers/document_voucher.h"
#include "ledger/voucher_makers/generated_voucher.h"
#include "ledger/voucher_makers/voucher_templates.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::documents {

namespace {

// Turns a kind without a voucher facet into a DocumentPostingRefused, so callers can use the
// returned facet without testing the optional themselves.
const kinds::DocumentVouchers& vouchers_of(const kinds::DocumentKind& kind) {
    if (!kind.vouchers) throw DocumentPostingRefused(kind.kind + "不产生记帐凭证");
    return *kind.vouchers;
}

// The stored header values the vouchers depend on.
struct VoucherHeader {
    std::optional<Decimal> total;    // the facet's total column
    std::optional<Decimal> payment;  // its payment column, on kinds with a money voucher
    std::string account;             // the payment's account
    std::string goods_case;
    std::string money_case;

    // A null total and a stored 0 count the same: neither leads to a voucher. A negative amount is
    // not zero, so it does count as a total.
    bool has_total() const { return total && !total->is_zero(); }
    bool has_payment() const { return payment && !payment->is_zero(); }
};

// Needs at least one row, since it takes the front one; callers pass the result through
// found_header_record first. A column the table lacks is a refusal, while a null in an existing
// column is a plain nullopt.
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

// An empty case_column means the case is the same for every document of the kind; otherwise each
// document carries its own in that header column.
std::string case_of(const db::ResultSet& result, const kinds::VoucherName& name) {
    return name.case_column.empty() ? std::string(name.fixed_case) : text_of(result, name.case_column);
}

// The stored header record of the document: what its vouchers are made from.
db::Connection::BatchStatement header_record_read(db::Connection& connection, const kinds::DocumentKind& kind,
                                                  const std::string& number) {
    // The table name cannot be a bound parameter, so it is quoted into the text, while the
    // document number is bound.
    return {"select * from " + connection.quote_identifier(kind.header_table) + " where dh = ?", {number}};
}

db::ResultSet found_header_record(db::ResultSet result, const std::string& number) {
    if (result.rows.empty()) throw DocumentPostingRefused("单据不存在: " + number);
    return result;
}

db::ResultSet read_header_record(db::Connection& connection, const kinds::DocumentKind& kind,
                                 const std::string& number) {
    const db::Connection::BatchStatement read = header_record_read(connection, kind, number);
    return found_header_record(connection.query(read.sql, read.params), number);
}

// On a kind without a money voucher the payment stays nullopt, so has_payment() is false there and
// the later money branches need no has_money() test of their own.
VoucherHeader voucher_header_of(const kinds::DocumentKind& kind, const db::ResultSet& result) {
    const kinds::DocumentVouchers& names = vouchers_of(kind);
    VoucherHeader header;
    header.total = optional_number(result, names.total_column);
    header.goods_case = case_of(result, names.goods);
    if (names.has_money()) {
        header.payment = optional_number(result, names.payment_column);
        header.account = trim(text_of(result, names.account_column));
        header.money_case = case_of(result, names.money);
    }
    return header;
}

VoucherHeader read_voucher_header(db::Connection& connection, const kinds::DocumentKind& kind,
                                  const std::string& number) {
    // Called for its throw alone: a kind without the facet is refused before a query is sent.
    vouchers_of(kind);
    return voucher_header_of(kind, read_header_record(connection, kind, number));
}

// What the posting finds stored of a voucher it would make or delete.
struct StoredVoucher {
    bool exists = false;
    std::optional<std::string> booked;
};
using StoredVouchers = std::map<std::string, StoredVoucher>;

// Works on rows already read. at() throws std::out_of_range for a number missing from the map, so
// the lists passed in may hold only numbers that possible_vouchers returned for the same document.
void refuse_booked(const StoredVouchers& stored, const std::vector<std::string>& vouchers, const std::string& action) {
    for (const std::string& voucher : vouchers)
        if (auto booked = stored.at(voucher).booked)
            throw DocumentPostingRefused(ledger::booked_voucher_refusal(voucher, *booked, action));
}

// Asks the database once per voucher. Unposting uses this overload because it has no first reads
// to take the state from.
void refuse_booked(db::Connection& connection, const std::vector<std::string>& vouchers, const std::string& action) {
    for (const std::string& voucher : vouchers)
        if (auto booked = ledger::voucher_booked_state(connection, voucher))
            throw DocumentPostingRefused(ledger::booked_voucher_refusal(voucher, *booked, action));
}

// Every voucher a posting of the document may make or delete: the goods
// voucher, and the money voucher on kinds that have one.
std::vector<std::string> possible_vouchers(const kinds::DocumentKind& kind, const std::string& number) {
    // The order matters: voucher_reads emits its statements in this order and prepare_from
    // consumes the results by position.
    std::vector<std::string> vouchers{goods_voucher_number(kind, number)};
    if (vouchers_of(kind).has_money()) vouchers.push_back(money_voucher_number(kind, number));
    return vouchers;
}

class VoucherStep : public PostingStep {
public:
    std::vector<std::string> tables() const override { return ledger::voucher_tables(); }

    void lock(db::Connection& connection) override { ledger::lock_voucher_tables(connection); }

    void prepare(const PostingRun& run) override {
        // Clears what an earlier prepare left, so that a refusal further down cannot leave an old
        // plan for write to carry out.
        makes_ = false;
        plan_ = {};
        if (run.action == PostingAction::Unpost) {
            // Only stored vouchers enter the list, so a document that has none unposts with an
            // empty plan and no refusal.
            plan_.deleted = stored_vouchers(run.connection, run.kind, run.number);
            refuse_booked(run.connection, plan_.deleted, "不能反入帐！");
            return;
        }
        // Runs the reads one by one and hands them to prepare_from, so the results are judged by
        // the same code whether the caller or this method fetched them.
        std::vector<db::Connection::BatchStatement> reads = first_reads(run);
        std::vector<db::ResultSet> read;
        for (const db::Connection::BatchStatement& statement : reads)
            read.push_back(run.connection.query(statement.sql, statement.params));
        prepare_from(run, std::move(read));
    }

    // The header record, and whether each voucher the posting may make or
    // delete is stored and booked: read with the posting state, under the
    // voucher lock.
    std::vector<db::Connection::BatchStatement> first_reads(const PostingRun& run) override {
        // Unposting needs no header values, only the stored vouchers, which prepare looks up
        // itself.
        if (run.action == PostingAction::Unpost) return {};
        return voucher_reads(run.connection, run.kind, run.number);
    }

    void prepare_from(const PostingRun& run, std::vector<db::ResultSet> read) override {
        if (run.action == PostingAction::Unpost) {
            // This does not loop: the unpost branch of prepare returns before it would reach
            // prepare_from.
            prepare(run);
            return;
        }
        makes_ = false;
        plan_ = {};
        header_ = voucher_header_of(run.kind, found_header_record(std::move(read.at(0)), run.number));
        StoredVouchers stored;
        // Result 0 is the header, then come two results per voucher, existence before booked
        // state: 1 and 2 for the goods voucher, 3 and 4 for the money voucher. Adding a read to
        // voucher_reads means moving these positions too.
        std::size_t next = 1;
        for (const std::string& voucher : possible_vouchers(run.kind, run.number)) {
            StoredVoucher& found = stored[voucher];
            found.exists = !read.at(next++).rows.empty();
            found.booked = ledger::booked_state_in(read.at(next++));
        }
        // Returning with makes_ still false is no refusal: the posting goes on and write only
        // reports that there was nothing to make. The account is therefore not checked for a
        // document without a total.
        if (!header_.has_total()) return;
        if (header_.has_payment() && header_.account.empty())
            throw DocumentPostingRefused(kChooseAccountMessage, std::string(vouchers_of(run.kind).account_column));
        plan_ = plan_of(run.kind, run.number, header_);
        // The plan names the money voucher for deletion whenever there is no payment, stored or
        // not, so absent ones are dropped here. The made list keeps absent numbers, since those
        // are simply new vouchers.
        std::erase_if(plan_.deleted, [&](const std::string& voucher) { return !stored.at(voucher).exists; });
        refuse_booked(stored, plan_.deleted, "不能删除！");
        refuse_booked(stored, plan_.made, "不能删除后重新转入！");
        // Set last, so it is true only when each check above has passed.
        makes_ = true;
    }

    void write(const PostingRun& run, PostingOutcome& outcome) override {
        if (run.action == PostingAction::Unpost) {
            for (const std::string& voucher : plan_.deleted) ledger::delete_voucher(run.connection, voucher);
            return;
        }
        // Stored vouchers are left alone in this case, because the plan is empty when there is no
        // total.
        if (!makes_) {
            outcome.messages.push_back(kNoVoucherDataMessage);
            return;
        }
        // The optional is used directly because prepare_from went through vouchers_of for this
        // kind before makes_ could become true.
        const kinds::DocumentVouchers& names = *run.kind.vouchers;
        // The templates go with the header's read.
        run.connection.prefetch(ledger::voucher_templates_read(names.goods.template_kind, header_.goods_case));
        if (header_.has_payment())
            run.connection.prefetch(ledger::voucher_templates_read(names.money.template_kind, header_.money_case));
        // Read again: the steps before wrote into it (the stock-out's cost total).
        record_ = read_header_record(run.connection, run.kind, run.number);
        // Which vouchers to make still follows header_, read in prepare, while their contents come
        // from the fresh record_. A change made to the payment by an earlier step would thus not
        // alter the choice.
        outcome.messages.push_back(make_one(run, names.goods, header_.goods_case));
        if (header_.has_payment()) outcome.messages.push_back(make_one(run, names.money, header_.money_case));
        for (const std::string& voucher : plan_.deleted) ledger::delete_voucher(run.connection, voucher);
    }

    // Static and free of database access, so plan_vouchers can use it without a step. Total 500
    // and payment 200 give two made numbers; total 500 and payment 0 give the goods voucher as
    // made and the money voucher as deleted; total 0 gives two empty lists even with a payment.
    static VoucherPlan plan_of(const kinds::DocumentKind& kind, const std::string& number, const VoucherHeader& header) {
        VoucherPlan plan;
        if (!header.has_total()) return plan;
        plan.made.push_back(goods_voucher_number(kind, number));
        if (kind.vouchers->has_money())
            (header.has_payment() ? plan.made : plan.deleted).push_back(money_voucher_number(kind, number));
        return plan;
    }

private:
    // Needs record_ filled by write beforehand. A voucher the maker declines with Refused becomes
    // an exception, which ends the posting; for other outcomes the maker's message goes back to be
    // shown.
    std::string make_one(const PostingRun& run, const kinds::VoucherName& name, const std::string& category) {
        ledger::DocumentVoucherRequest request{run.kind.header_table,
                                               run.number,
                                               std::string(name.template_kind),
                                               category,
                                               "转" + run.number + std::string(name.summary),
                                               std::string(name.prefix),
                                               run.user};
        const std::string voucher = std::string(name.prefix) + run.number;
        ledger::MakeResult result = ledger::make_voucher_from_document(
            run.connection, request, ledger::SourceRecord(record_->columns, record_->rows.front()),
            run.answers.replaces(voucher));
        if (result.outcome == ledger::MakeResult::Outcome::Refused) throw DocumentPostingRefused(result.message);
        return result.message;
    }

    bool makes_ = false;  // false: no total, nothing to make
    // Empty until write reads the header again; prepare works from its own copy of the row.
    std::optional<db::ResultSet> record_;
    VoucherHeader header_;
    VoucherPlan plan_;
};

}  // namespace

std::string goods_voucher_number(const kinds::DocumentKind& kind, const std::string& number) {
    return std::string(vouchers_of(kind).goods.prefix) + trim(number);
}

std::string money_voucher_number(const kinds::DocumentKind& kind, const std::string& number) {
    return std::string(vouchers_of(kind).money.prefix) + trim(number);
}

std::vector<db::Connection::BatchStatement> voucher_reads(db::Connection& connection, const kinds::DocumentKind& kind,
                                                          const std::string& number) {
    if (!kind.vouchers) return {};
    const std::string dh = trim(number);
    std::vector<db::Connection::BatchStatement> reads{header_record_read(connection, kind, dh)};
    // Two statements per voucher, existence first, after the header at position 0. prepare_from
    // reads the results by these positions.
    for (const std::string& voucher : possible_vouchers(kind, dh)) {
        reads.push_back(ledger::voucher_exists_read(voucher));
        reads.push_back(ledger::voucher_booked_read(voucher));
    }
    return reads;
}

// Looks at the stored header, so unsaved edits are not seen. A payment without an account is no
// problem while the total is null or zero, since no voucher would be made.
std::optional<std::string> voucher_problem(db::Connection& connection, const kinds::DocumentKind& kind,
                                           const std::string& number) {
    if (!kind.vouchers) return std::nullopt;
    VoucherHeader header = read_voucher_header(connection, kind, trim(number));
    if (!header.has_total()) return std::nullopt;
    if (header.has_payment() && header.account.empty()) return std::string(kChooseAccountMessage);
    return std::nullopt;
}

// Unlike the step's own plan, the deleted list is not narrowed to stored vouchers: without a
// payment it names the money voucher even if none exists.
VoucherPlan plan_vouchers(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    if (!kind.vouchers) return {};
    const std::string dh = trim(number);
    return VoucherStep::plan_of(kind, dh, read_voucher_header(connection, kind, dh));
}

std::vector<std::string> stored_vouchers(db::Connection& connection, const kinds::DocumentKind& kind,
                                         const std::string& number) {
    std::vector<std::string> vouchers;
    if (!kind.vouchers) return vouchers;
    const std::string dh = trim(number);
    if (kind.vouchers->has_money()) vouchers.push_back(money_voucher_number(kind, dh));
    vouchers.push_back(goods_voucher_number(kind, dh));
    // Removing the absent numbers keeps the rest in order, so the money voucher still precedes the
    // goods voucher.
    std::erase_if(vouchers, [&](const std::string& voucher) { return !ledger::voucher_exists(connection, voucher); });
    return vouchers;
}

std::unique_ptr<PostingStep> voucher_posting_step() { return std::make_unique<VoucherStep>(); }

}  // namespace morvantis::documents
