#pragma once
// The header of a document window and its storing: the header table's field
// rows in `xh` order give the slots (slot i holds row i; the shown rows come
// first, so the shown rows are slots 0 .. n - 1), the text a slot shows for
// a stored value, and the save of a document: the defaults of the empty
// read-only fields, the header record and the copy of the header fields that
// the lines also carry into every line, in one transaction.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forms/records/header_values.h"
#include "kinds/voucher_facet.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace morvantis::rules {
class RuleHost;
struct RuleContext;
struct RuleOutcome;
}

namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::forms {

// What a slot shows for a stored value: numbers by the second character of
// `show_module` ("0" two decimals, "1" six, anything else two), dates as
// "YYYY-MM-DD", everything else as stored; null shows empty.
std::string header_display_text(const metadata::GridOptionRow& row, const db::Value& value);

// The default of an `mr_data`: "#WORKTIME" the working date "YYYY-MM-DD",
// "#WORKNAME" the operator, another "#..." nothing, any other text as stored.
std::string field_default_text(const rules::RuleContext& context, const std::string& mr_data);

// The save's defaults: every empty, visible, disabled (read-only) field
// whose row has a default gets it, written through `form` (a change of the
// field). Enabled fields keep what they hold.
void fill_read_only_defaults(const rules::RuleContext& context, const metadata::Layout& header,
                             rules::RuleHost& form);

// A document whose header row is gone (the tidy removes a document left
// without lines, perhaps the one a window still shows) is never saved and
// takes no new line.
inline constexpr const char* kDocumentGoneNoSaveMessage =
    "该单据已不存在(已被数据整理删除),不能保存！";
inline constexpr const char* kDocumentGoneNoNewLineMessage =
    "该单据已不存在(已被数据整理删除),不能新增！";
// Whether the header row of document `number` is stored.
bool document_header_exists(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number);
// The select it runs, for a caller that asks for its rows ahead.
db::Connection::BatchStatement document_header_exists_select(db::Connection& connection,
                                                             const kinds::DocumentKind& kind,
                                                             const std::string& number);

// Writes every visible field, trimmed, into its column of the header record
// of `number` (one statement). Empty number and date fields are stored as
// null; a text that does not fit its column throws db::DbError (Invalid)
// with a message naming the field; a header row that is no longer stored
// throws db::DbError (NotFound) with kDocumentGoneNoSaveMessage.
void write_document_header(db::Connection& connection, const metadata::Layout& header, const HeaderValues& values,
                           const std::string& number);
// Its statement, not run (the row it changes is to be counted: 0 when the
// header is gone).
db::Connection::BatchStatement document_header_update(db::Connection& connection, const metadata::Layout& header,
                                                      const HeaderValues& values, const std::string& number);

// Copies every header field whose column the lines table's field rows also
// name into all lines of `number` (one statement), the slot's text as it
// stands, shown or not.
void copy_header_to_lines(db::Connection& connection, const metadata::Layout& header, const kinds::DocumentKind& kind,
                          const HeaderValues& values, const std::string& number);
// Its statement, not run; nullopt when no header field is copied.
std::optional<db::Connection::BatchStatement> header_to_lines_update(db::Connection& connection,
                                                                     const metadata::Layout& header,
                                                                     const kinds::DocumentKind& kind,
                                                                     const HeaderValues& values,
                                                                     const std::string& number);

// The voucher made from a document, removed before the document is saved
// again: when field `slot` reads exactly "已转入", `remove` deletes the
// voucher `voucher_number` (header and lines), inside the caller's
// transaction, and the field then reads "未转入". A voucher already posted to
// the ledger or closed is never deleted: `remove` hands back its booked state
// instead, and the result is the refusal to tell the operator, so the save
// stops with nothing changed. The vouchers are the ledger's: the kind's window
// passes the ledger's removal (ledger::delete_unbooked_voucher) in.
inline constexpr const char* kVoucherMadeState = kinds::kVoucherMade;
inline constexpr const char* kVoucherNotMadeState = kinds::kVoucherNotMade;
// The refusal to change a document whose own voucher is booked:
// "该单据的记帐凭证" + the voucher number + its state + ",不能删除,单据不能修改！".
std::string booked_document_voucher_refusal(std::string_view voucher_number, std::string_view state);
// Deletes a voucher unless it is booked; the booked state when it was kept.
using VoucherRemoval = std::function<std::optional<std::string>(db::Connection&, const std::string& voucher_number)>;
struct VoucherDrop {
    std::optional<std::string> refusal;  // the message when the voucher is booked
    explicit operator bool() const { return !refusal; }  // the save may go on
};
VoucherDrop drop_document_voucher(db::Connection& connection, rules::RuleHost& form, int slot,
                                  const std::string& voucher_number, const VoucherRemoval& remove);

// The header totals from the stored lines of `number` (mask "0000003" of
// the kind's lines table, rules::header_totals_from_db) written into
// `header`, with the header formulas they start; `lines_shown` is whether
// the window shows any line. Returns what those formulas reported. Throws
// rules::HeaderTotalsRefused before anything is written when a total
// cannot be computed.
rules::RuleOutcome total_document_header(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                         HeaderValues& header, bool lines_shown, const std::string& number);

// The names of the codes typed without their lookup
// (rules::fill_names_of_typed_codes), the defaults, the header record and
// the copy into the lines, in one transaction (joining the caller's) on the
// context's connection: the document is stored whole or not at all.
// `header` is the header as the window showed it and ends as the window is
// to show it (the names and defaults written, with the header formulas they
// start). Returns what those
// formulas reported. Throws db::DbError when the database refuses.
rules::RuleOutcome save_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                 HeaderValues& header, const std::string& number);
// The same inside the caller's transaction, which has the header row of
// `number` locked and known to be stored: the names and defaults into
// `header`, and the header record and its copy into the lines sent with the
// transaction's commit (on the server in its round trip). Returns what the
// formulas reported; the caller commits.
rules::RuleOutcome save_locked_document_with_commit(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                                    HeaderValues& header, const std::string& number,
                                                    db::Transaction& transaction);

// A family's store of the document, one transaction: the header row locked
// and checked (stored, not posted: db::WriteRefused with
// kinds::kPostedNoSaveMessage otherwise), `lines` (the family's writes and
// checks of its lines, in the transaction it is given; a refusal of its own
// ends that transaction and is thrown on), the header's totals, and the
// header with its copy into the lines. On the server, outside a caller's
// transaction, the check goes with the first statement and the header with
// the commit; when the check refuses, the store runs again the long way,
// which says why. Returns what the formulas reported.
rules::RuleOutcome store_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                  HeaderValues& header, bool lines_shown, const std::string& number,
                                  const std::function<void(db::Transaction&)>& lines);

}  // namespace morvantis::forms
