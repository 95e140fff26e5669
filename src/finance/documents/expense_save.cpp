/*
 * Stores an expense document in one transaction and drops the voucher made from its earlier state.
 * store_expense_document checks first whether that voucher is booked, then completes the lines,
 * cuts them to the monthly limit where the kind asks for it, totals the header, deletes the
 * voucher and saves the header. The order matters: the cuts change stored lines, so the totals
 * come after them, and the voucher state is reset in the header before that is written.
 */
#include "finance/documents/expense_save.h"

#include "common/decimal.h"
#include "common/text.h"
#include "finance/documents/expense_kinds.h"
#include "forms/records/document_header.h"
#include "forms/records/line_names.h"
#include "kinds/document_kind.h"
#include "ledger/accounts/expense_account_lookups.h"
#include "ledger/vouchers/voucher_store.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"

namespace morvantis::finance {

namespace {

constexpr const char* kVoucherStateColumn = "PZZT";

// Turns the nullptr for a foreign kind into a logic_error, so the code below can use the steps
// without a test.
const ExpenseSteps& steps_of(const kinds::DocumentKind& kind) {
    const ExpenseSteps* steps = expense_steps(kind);
    if (!steps) throw std::logic_error("not an expense document kind: " + kind.kind);
    return *steps;
}

// The voucher state the header row of `number` holds, trimmed.
std::string stored_voucher_state(db::Connection& connection, const kinds::DocumentKind& kind,
                                 const std::string& number) {
    return trim(connection
                    .scalar("select PZZT from " + connection.quote_identifier(kind.header_table) + " where dh = ?",
                            {number})
                    .text());
}

// Each stored line with an account, in line order, cut by its account's
// excess over the monthly limit; the notices of the cuts.
std::vector<std::string> cut_lines_to_month_limits(db::Connection& connection, const kinds::DocumentKind& kind,
                                                   const std::string& number, CivilDate claim_date) {
    const std::string table = connection.quote_identifier(kind.lines_table);
    auto lines = connection.query("select ID, km_code from " + table + " where dh = ? order by ID", {number});
    std::vector<std::string> notices;
    for (auto& line : lines.rows) {
        const std::string code = trim(line.at(1).text());
        if (code.empty()) continue;
        // Asked anew for each line, after the earlier cuts were stored. With a limit of 1000 and
        // lines of 500 and 700 on one account, the first is cut by 200 to 300; the month then
        // totals 1000 and the second stays whole.
        ledger::MonthLimitExcess excess =
            ledger::check_account_month_limit(connection, code, kind.lines_table, claim_date);
        // The message is kept before the zero test, so a notice without a cut also reaches the
        // operator.
        if (!excess.message.empty()) notices.push_back(excess.message);
        if (excess.excess.is_zero()) continue;
        connection.execute("update " + table + " set je = coalesce(je, 0) - ? where ID = ?",
                           {excess.excess, line.at(0)});
    }
    return notices;
}

// The header's fields are the shown rows of the header table, in their order.
void show_voucher_not_made(const metadata::Layout& layout, forms::HeaderValues& header) {
    const int slot = layout.slot_of_column(kVoucherStateColumn);
    // A slot outside the header's values is passed over, so a layout without a field for the state
    // is no error.
    if (slot >= 0 && slot < static_cast<int>(header.size())) header[slot].text = forms::kVoucherNotMadeState;
}

}  // namespace

// Gives the refusal text when the document's voucher is booked, and nullopt when
// voucher_booked_state reports nothing.
std::optional<std::string> expense_document_locked(db::Connection& connection, const kinds::DocumentKind& kind,
                                                   const std::string& number) {
    const std::string voucher = expense_voucher_number(steps_of(kind), number);
    if (auto booked = ledger::voucher_booked_state(connection, voucher))
        return booked_expense_voucher_refusal(voucher, *booked);
    return std::nullopt;
}

ExpenseSaveResult store_expense_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                         forms::HeaderValues& header, bool lines_shown, const std::string& number,
                                         CivilDate claim_date) {
    if (!context.connection) throw db::DbError(db::DbError::Kind::Connection, "没有连接帐套数据库");
    db::Connection& connection = *context.connection;
    const ExpenseSteps& steps = steps_of(kind);
    db::Transaction transaction(connection);
    // Read from the stored row rather than the header passed in, and kept in a flag because the
    // save below resets the state.
    const bool voucher_made = stored_voucher_state(connection, kind, number) == forms::kVoucherMadeState;
    if (voucher_made) {
        // Locked before the check, so that the voucher cannot become booked between the check and
        // its deletion below.
        ledger::lock_voucher_tables(connection);
        if (auto refusal = expense_document_locked(connection, kind, number)) {
            transaction.commit();  // refused before any write: a caller's transaction stays usable
            throw ExpenseSaveRefused(*refusal);
        }
    }

    // An account code left without its lookup still names its account.
    forms::name_lines_from_codes(connection, kind, number, kAccountLookupColumn);
    ExpenseSaveResult result;
    if (steps.checks_month_limit) {
        // The limit sums the stored lines by their own date: the header's
        // date goes into them first.
        metadata::Layout layout = metadata::Layout::kept(connection, kind.header_table);
        // Runs inside the same transaction as the cuts, so a later failure takes back both.
        forms::copy_header_to_lines(connection, layout, kind, header, number);
        result.limit_notices = cut_lines_to_month_limits(connection, kind, number, claim_date);
    }
    // Follows the cuts: lines of 500 and 700 cut to 300 and 700 give a total of 1000, not 1200.
    result.changes = forms::total_document_header(context, kind, header, lines_shown, number);
    if (voucher_made) ledger::delete_voucher(connection, expense_voucher_number(steps, number));
    // Changes the caller's header too, so the state shown after the save matches the one stored by
    // save_document.
    show_voucher_not_made(metadata::Layout::kept(connection, kind.header_table), header);
    result.changes.append(forms::save_document(context, kind, header, number));
    transaction.commit();
    return result;
}

}  // namespace morvantis::finance
