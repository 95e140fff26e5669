/*
 * Turns header values into display text and defaults, and saves a document's header together with
 * the columns its lines share with it. The *_update and *_select functions only build statements,
 * so they can be run at once or handed over with a commit. store_document drives the whole save:
 * lines first, then totals computed from the stored lines, then names and defaults, then the
 * header and its copy into the lines. HeaderValues is the shared state; a HeaderValuesHost lets
 * the rules write into it before it is stored.
 */
#include "forms/records/document_header.h"

#include <utility>

#include "common/date_text.h"
#include "common/text.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "platform/db/column_value.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "forms/records/header_values_host.h"
#include "rules/field_rules.h"
#include "rules/rule_host.h"
#include "rules/rule_outcome.h"

namespace morvantis::forms {

// Formats by the row's field class and falls back to the stored text when a number or date cannot
// be read, so odd data stays visible. A number 12.5 with two display places becomes 12.50; NULL
// becomes an empty text.
std::string header_display_text(const metadata::GridOptionRow& row, const db::Value& value) {
    if (value.is_null()) return {};
    switch (row.field_class()) {
    case metadata::FieldClass::Number: {
        auto number = value.decimal();
        if (!number) return value.text();
        return number->fixed(row.display_places());
    }
    case metadata::FieldClass::Date: {
        auto date = parse_date(trim(value.text()));
        return date ? format_date(*date) : value.text();
    }
    default: return value.text();
    }
}

// Trimming serves only the tests: a plain default is returned with its blanks, so " A " stays " A
// ". A text starting with # that is neither of the two known marks gives an empty text, which the
// caller takes as no default.
std::string field_default_text(const rules::RuleContext& context, const std::string& mr_data) {
    std::string trimmed = trim(mr_data);
    if (trimmed.empty()) return {};
    if (trimmed.front() != '#') return mr_data;
    if (trimmed == "#WORKTIME") return format_date(context.work_date);
    if (trimmed == "#WORKNAME") return context.operator_name;
    return {};
}

// Form slots run parallel to the layout rows, so the slot advances for skipped rows too. Only
// visible, disabled fields without text are filled; an enabled field is left for the operator, and
// a value already there is kept.
void fill_read_only_defaults(const rules::RuleContext& context, const metadata::Layout& header,
                             rules::RuleHost& form) {
    int slot = 0;
    for (auto& row : header.rows()) {
        if (slot >= form.field_count()) break;
        if (form.field_visible(slot) && !form.field_enabled(slot) && trim(form.field_text(slot)).empty() &&
            !trim(row.mr_data).empty()) {
            std::string value = field_default_text(context, row.mr_data);
            if (!value.empty()) form.set_field_text(slot, value);
        }
        ++slot;
    }
}

namespace {

// Puts the field's caption before the conversion error, so that the message names the field with
// the bad text.
db::Value field_value(const db::ColumnDef& column, const std::string& caption, const std::string& text) {
    try {
        return db::column_value_from_text(column.type, text);
    } catch (const db::DbError& e) {
        throw db::DbError(db::DbError::Kind::Invalid, caption + ": " + e.what());
    }
}

}  // namespace

// Returns the statement without running it, though looking up the table definition may already
// throw.
db::Connection::BatchStatement document_header_exists_select(db::Connection& connection,
                                                             const kinds::DocumentKind& kind,
                                                             const std::string& number) {
    auto table = db::require_shared_table_def(connection, kind.header_table);
    return {"select 1 from " + connection.quote_identifier(table->name) + " where dh = ?", {number}};
}

bool document_header_exists(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number) {
    const db::Connection::BatchStatement select = document_header_exists_select(connection, kind, number);
    return !connection.query(select.sql, select.params).rows.empty();
}

// Builds the update from the visible fields whose row names a column. Values are matched to rows
// by position, so the slot advances over hidden ones: with fields A, B and C and B hidden, the
// text sets A and C, and the parameters are A, C and the document number. Rows beyond the given
// values are ignored, and a column missing from the table throws.
db::Connection::BatchStatement document_header_update(db::Connection& connection, const metadata::Layout& header,
                                                      const HeaderValues& values, const std::string& number) {
    auto table = db::require_shared_table_def(connection, header.table());
    std::string assignments;
    db::Params params;
    int slot = 0;
    for (auto& row : header.rows()) {
        if (slot >= static_cast<int>(values.size())) break;
        if (values[slot].visible && !row.column().empty()) {
            const db::ColumnDef* column = table->column(row.column());
            if (!column)
                throw db::DbError(db::DbError::Kind::NotFound, "表" + table->name + "中没有字段" + row.column());
            if (!assignments.empty()) assignments += ", ";
            assignments += connection.quote_identifier(column->name) + " = ?";
            params.push_back(field_value(*column, row.caption(), trim(values[slot].text)));
        }
        ++slot;
    }
    // Without a shown field the row is still checked: what is saved must exist.
    if (assignments.empty()) assignments = "dh = dh";
    // The number goes last because its placeholder stands in the where part, after all
    // assignments.
    params.push_back(number);
    return {"update " + connection.quote_identifier(table->name) + " set " + assignments + " where dh = ?",
            std::move(params)};
}

// An update that touches no row is taken to mean that the document no longer exists, and throws.
void write_document_header(db::Connection& connection, const metadata::Layout& header, const HeaderValues& values,
                           const std::string& number) {
    const db::Connection::BatchStatement update = document_header_update(connection, header, values, number);
    if (connection.execute(update.sql, update.params) == 0)
        throw db::DbError(db::DbError::Kind::NotFound, kDocumentGoneNoSaveMessage);
}

// Builds the update that copies header values into all lines of the document, for the columns both
// layouts have; nullopt when they share none. Unlike the header update, it ignores visibility and
// passes the text untrimmed.
std::optional<db::Connection::BatchStatement> header_to_lines_update(db::Connection& connection,
                                                                     const metadata::Layout& header,
                                                                     const kinds::DocumentKind& kind,
                                                                     const HeaderValues& values,
                                                                     const std::string& number) {
    metadata::Layout lines = metadata::Layout::kept(connection, kind.lines_table);
    auto table = db::require_shared_table_def(connection, kind.lines_table);
    std::string assignments;
    db::Params params;
    for (auto& row : header.rows()) {
        const metadata::GridOptionRow* line_row = lines.find_by_column(row.column());
        // The value is found by the row's own number, not by its place in the loop: xh 1 reads
        // values[0] and xh 4 reads values[3]. A number outside the values skips the row.
        int slot = row.xh - 1;
        if (!line_row || slot < 0 || slot >= static_cast<int>(values.size())) continue;
        const db::ColumnDef* column = table->column(line_row->column());
        if (!column) throw db::DbError(db::DbError::Kind::NotFound, "表" + table->name + "中没有字段" + line_row->column());
        if (!assignments.empty()) assignments += ", ";
        assignments += connection.quote_identifier(column->name) + " = ?";
        params.push_back(field_value(*column, row.caption(), values[slot].text));
    }
    if (assignments.empty()) return std::nullopt;
    params.push_back(number);
    return db::Connection::BatchStatement{
        "update " + connection.quote_identifier(table->name) + " set " + assignments + " where dh = ?",
        std::move(params)};
}

void copy_header_to_lines(db::Connection& connection, const metadata::Layout& header, const kinds::DocumentKind& kind,
                          const HeaderValues& values, const std::string& number) {
    if (auto update = header_to_lines_update(connection, header, kind, values, number))
        connection.execute(update->sql, update->params);
}

std::string booked_document_voucher_refusal(std::string_view voucher_number, std::string_view state) {
    return "该单据的记帐凭证" + trim(voucher_number) + std::string(state) + ",不能删除,单据不能修改！";
}

// Acts only when the slot exists and its field shows exactly the voucher-made state; otherwise the
// result is empty and `remove` is not called. A text returned by `remove` is the state that
// forbids the removal: it goes into the refusal and the field keeps its value. After a removal
// only the form's field is changed here, so storing the new state is left to the caller.
VoucherDrop drop_document_voucher(db::Connection& connection, rules::RuleHost& form, int slot,
                                  const std::string& voucher_number, const VoucherRemoval& remove) {
    if (slot < 0 || slot >= form.field_count() || form.field_text(slot) != kVoucherMadeState) return {};
    if (auto booked = remove(connection, voucher_number))
        return {booked_document_voucher_refusal(voucher_number, *booked)};
    form.set_field_text(slot, kVoucherNotMadeState);
    return {};
}

// The totals are computed from the lines in the database, so changed lines must be written before
// this is called. They are set through the host, which puts them into `header` for the save that
// follows and gathers the outcome returned here.
rules::RuleOutcome total_document_header(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                         HeaderValues& header, bool lines_shown, const std::string& number) {
    if (!context.connection) throw db::DbError(db::DbError::Kind::Connection, "没有连接帐套数据库");
    auto totals = rules::header_totals_from_db(*context.connection, kind.lines_table, number,
                                               rules::masks::kHeaderTotals, static_cast<int>(header.size()),
                                               lines_shown);
    HeaderValuesHost host(header, context, kind.header_table);
    for (auto& total : totals) host.set_field_text(total.field, total.text);
    return std::move(host.outcome());
}

namespace {

// The names of the codes typed without their lookup and the defaults, into
// `host`'s header.
void complete_header(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                     const metadata::Layout& layout, HeaderValuesHost& host) {
    // A code typed and left without its lookup (a partner, an account)
    // still takes its name, as Enter in its field would have given it.
    host.outcome().append(rules::fill_names_of_typed_codes(context, host, kind.header_table));
    // Defaults come after the names: a read-only field that has just received a name is no longer
    // empty and keeps it.
    fill_read_only_defaults(context, layout, host);
}

}  // namespace

// Completes the header, then writes it and its copy into the lines within one transaction.
// store_document calls this with its own transaction already open, so the commit here is followed
// by the outer one.
rules::RuleOutcome save_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                 HeaderValues& header, const std::string& number) {
    if (!context.connection) throw db::DbError(db::DbError::Kind::Connection, "没有连接帐套数据库");
    db::Connection& connection = *context.connection;
    metadata::Layout layout = metadata::Layout::kept(connection, kind.header_table);
    db::Transaction transaction(connection);
    HeaderValuesHost host(header, context, kind.header_table);
    // Must precede both writes, since they read the names and defaults from `header`.
    complete_header(context, kind, layout, host);
    write_document_header(connection, layout, header, number);
    copy_header_to_lines(connection, layout, kind, header, number);
    transaction.commit();
    return std::move(host.outcome());
}

// Does the work of save_document for a caller that already holds the transaction, but sends the
// writes along with the commit instead of running them one by one. The transaction is finished
// when this returns, so the caller must not commit it again.
rules::RuleOutcome save_locked_document_with_commit(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                                    HeaderValues& header, const std::string& number,
                                                    db::Transaction& transaction) {
    if (!context.connection) throw db::DbError(db::DbError::Kind::Connection, "没有连接帐套数据库");
    db::Connection& connection = *context.connection;
    metadata::Layout layout = metadata::Layout::kept(connection, kind.header_table);
    HeaderValuesHost host(header, context, kind.header_table);
    complete_header(context, kind, layout, host);
    // The header update has to stay first in the list, because the row count checked after the
    // commit is the front one.
    std::vector<db::Connection::BatchStatement> writes{document_header_update(connection, layout, header, number)};
    if (auto copy = header_to_lines_update(connection, layout, kind, header, number)) writes.push_back(std::move(*copy));
    // The header row is locked and stored: its update finds it.
    if (transaction.commit_with(writes).front() == 0)
        throw db::DbError(db::DbError::Kind::NotFound, kDocumentGoneNoSaveMessage);
    return std::move(host.outcome());
}

// Has two ways to the same result. When round trips are costly and no transaction is open, the
// short way holds the posting check and sends the final writes with the commit. If that check
// refuses, everything is done again the long way, which locks the document first. `lines` can
// therefore run twice and must write the same lines each time; an exception other than
// CheckRefused from the short way goes straight to the caller.
rules::RuleOutcome store_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                  HeaderValues& header, bool lines_shown, const std::string& number,
                                  const std::function<void(db::Transaction&)>& lines) {
    if (!context.connection) throw db::DbError(db::DbError::Kind::Connection, "没有连接帐套数据库");
    db::Connection& connection = *context.connection;
    // Inside an outer transaction the long way is taken, as the short way commits by itself.
    if (!connection.round_trips_are_cheap() && !connection.in_transaction()) {
        // The header as the window showed it, for the long way.
        const HeaderValues shown = header;
        try {
            db::Transaction transaction(connection, {kind.header_table, kind.lines_table});
            // Placed before the first write, so that the check covers the lines as well as the
            // header.
            connection.hold_check(kinds::lines_write_check(connection, kind, number, true));
            lines(transaction);
            rules::RuleOutcome changes = total_document_header(context, kind, header, lines_shown, number);
            changes.append(save_locked_document_with_commit(context, kind, header, number, transaction));
            return changes;
        } catch (const db::CheckRefused&) {
            // Posted meanwhile, or gone: the long way says which.
            header = shown;
        }
    }
    db::Transaction transaction(connection);
    // Posted by another client since the window's check: nothing is written.
    kinds::lock_unposted_document(connection, kind, number, kinds::kPostedNoSaveMessage);
    // The order matters: the totals read the lines just written, and the save stores the totals
    // just put into `header`. Swapped, the header would keep totals of the former lines.
    lines(transaction);
    rules::RuleOutcome changes = total_document_header(context, kind, header, lines_shown, number);
    changes.append(save_document(context, kind, header, number));
    transaction.commit();
    return changes;
}

}  // namespace morvantis::forms
