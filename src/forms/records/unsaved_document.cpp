/*
 * Deletes a document that was given a number but never filled in. The header is read inside a
 * transaction and checked in turn for being gone, posted or filled in; only a header that passes
 * all three is deleted together with its lines. The result tells the caller which case applied.
 */
#include "forms/records/unsaved_document.h"

#include "common/text.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"
#include "platform/db/connection.h"

namespace morvantis::forms {

namespace {

// Whether a header row holds anything but its number and its key.
bool holds_more_than_its_number(const db::ResultSet& header) {
    // The caller must have made sure that the header row exists.
    const db::Row& row = header.rows.front();
    for (std::size_t i = 0; i < header.columns.size() && i < row.size(); ++i) {
        const std::string& column = header.columns[i].name;
        if (iequals(column, "dh") || iequals(column, "ID")) continue;
        // Null and blank texts do not count as content.
        if (!row[i].is_null() && !trim(row[i].text()).empty()) return true;
    }
    return false;
}

// A header without the posting state column counts as not posted.
bool posted(const db::ResultSet& header) {
    for (std::size_t i = 0; i < header.columns.size(); ++i)
        if (iequals(header.columns[i].name, kinds::kPostingStateColumn))
            return kinds::is_posted_state(header.rows.front().at(i).text());
    return false;
}

}  // namespace

UnsavedDocumentDiscard discard_unsaved_document(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number) {
    db::require_writable(connection);
    const std::string dh = trim(number);
    const db::TableDef header_table = db::require_table_def(connection, kind.header_table);
    const db::TableDef lines_table = db::require_table_def(connection, kind.lines_table);
    db::Transaction transaction(connection);
    // Read through the locking select within the transaction, so that the checks and the deletes
    // concern the same header.
    const db::ResultSet header = connection.query(
        connection.locking_select("select * from " + connection.quote_identifier(header_table.name) + " where dh = ?"),
        {dh});
    if (header.rows.empty()) return UnsavedDocumentDiscard::Gone;
    // The posting state is itself a column with content, so this test has to come before the next
    // one for a posted header to be reported as posted.
    if (posted(header)) return UnsavedDocumentDiscard::Posted;
    if (holds_more_than_its_number(header)) return UnsavedDocumentDiscard::Saved;
    // The lines go before their header, and both deletes take effect only with the commit.
    connection.execute("delete from " + connection.quote_identifier(lines_table.name) + " where dh = ?", {dh});
    connection.execute("delete from " + connection.quote_identifier(header_table.name) + " where dh = ?", {dh});
    transaction.commit();
    return UnsavedDocumentDiscard::Removed;
}

}  // namespace morvantis::forms
