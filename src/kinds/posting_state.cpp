/*
 * Reads, locks and writes the posting state of a document. The readers share one select and one
 * decoding, posting_state_select and posting_state_of; the locking functions pass the same select
 * through locking_select and need the caller's open transaction to hold the lock. A writer locks
 * and checks first, then changes the document; write_posting_state comes last and leaves its
 * updates for the commit.
 */
#include "kinds/posting_state.h"

#include <vector>

#include "common/text.h"
#include "kinds/document_kind.h"
#include "platform/db/connection.h"

namespace morvantis::kinds {

// An exact match after trimming: an empty text or any unknown word counts as not posted.
bool is_posted_state(std::string_view state) { return trim(state) == kPosted; }

// The header row's posting state, or its number when the header keeps
// none, to tell whether the row is there.
db::Connection::BatchStatement posting_state_select(db::Connection& connection, const DocumentKind& kind,
                                                    const std::string& number) {
    auto header = db::require_shared_table_def(connection, kind.header_table);
    // A header without the state column is asked for dh instead, so a returned row still proves
    // that the document exists.
    const db::ColumnDef* state = header->column(kPostingStateColumn);
    return {"select " + connection.quote_identifier(state ? state->name : "dh") + " from " +
                connection.quote_identifier(header->name) + " where dh = ?",
            {trim(number)}};
}

std::optional<std::string> posting_state_of(const db::ResultSet& rows) {
    if (rows.rows.empty()) return std::nullopt;
    // The column name tells the two forms of the select apart. Without this test the document
    // number in dh would be returned as if it were a state; instead such a row gives "", and no
    // row at all gives nullopt.
    const bool kept = !rows.columns.empty() && iequals(rows.columns.front().name, kPostingStateColumn);
    return kept ? trim(rows.rows.front().at(0).text()) : std::string();
}

std::optional<std::string> stored_posting_state(db::Connection& connection, const DocumentKind& kind,
                                                const std::string& number) {
    const db::Connection::BatchStatement select = posting_state_select(connection, kind, number);
    return posting_state_of(connection.query(select.sql, select.params));
}

bool document_is_posted(db::Connection& connection, const DocumentKind& kind, const std::string& number) {
    // Takes no lock, so the answer may be outdated by the time of a write; writers use the locking
    // functions below.
    auto state = stored_posting_state(connection, kind, number);
    return state && is_posted_state(*state);
}

std::optional<std::string> locked_posting_state(db::Connection& connection, const DocumentKind& kind,
                                                const std::string& number) {
    const db::Connection::BatchStatement select = locked_posting_state_select(connection, kind, number);
    return posting_state_of(connection.query(select.sql, select.params));
}

db::Connection::BatchStatement locked_posting_state_select(db::Connection& connection, const DocumentKind& kind,
                                                          const std::string& number) {
    // Read to be written: refused first on a database kept read-only.
    db::require_writable(connection);
    db::Connection::BatchStatement select = posting_state_select(connection, kind, number);
    // Only the text changes; the number stays the first parameter.
    select.sql = connection.locking_select(select.sql);
    return select;
}

void lock_unposted_document(db::Connection& connection, const DocumentKind& kind, const std::string& number,
                            const char* refusal) {
    auto state = locked_posting_state(connection, kind, number);
    // A missing header row passes without refusal, unlike in lock_document_for_lines.
    if (state && is_posted_state(*state)) throw db::WriteRefused(refusal);
}

void lock_document_for_lines(db::Connection& connection, const DocumentKind& kind, const std::string& number,
                             const char* gone, const char* posted) {
    const std::optional<std::string> state = locked_posting_state(connection, kind, number);
    // Must come before the posted test, which reads the value of state.
    if (!state) throw db::WriteRefused(gone);
    if (kind.rules.locks_posted_lines && is_posted_state(*state)) throw db::WriteRefused(posted);
}

db::Connection::BatchStatement lines_write_check(db::Connection& connection, const DocumentKind& kind,
                                                 const std::string& number, bool posted_refused) {
    db::Connection::BatchStatement select = locked_posting_state_select(connection, kind, number);
    // For an existing document the count is 1; if it is posted and posted_refused is set, it is 0,
    // as it is for a missing one.
    select.sql = "select count(*) from (" + select.sql + ") h";
    // Without the column the inner select yields only dh, and a condition on h.rzzt would fail.
    const bool kept = db::require_shared_table_def(connection, kind.header_table)->column(kPostingStateColumn);
    if (posted_refused && kept) {
        // A null state compared with <> gives null and would drop the row; coalesce turns it into
        // '', so the document counts as unposted and allows the write. The posted word is added
        // after the number, in the order of the placeholders.
        select.sql += " where coalesce(trim(h." + connection.quote_identifier(kPostingStateColumn) + "), '') <> ?";
        select.params.emplace_back(kPosted);
    }
    return select;
}

bool lines_keep_posting_state(db::Connection& connection, const DocumentKind& kind) {
    return db::require_shared_table_def(connection, kind.lines_table)->column("rzzt") != nullptr;
}

void write_posting_state(db::Connection& connection, const DocumentKind& kind, const std::string& number,
                         const char* state, PostingStateRows written) {
    const std::string dh = trim(number);
    std::vector<db::Connection::BatchStatement> statements;
    // The header table is not probed for rzzt as the lines table is below, so the kind's header
    // must have that column unless written.header is set.
    if (!written.header)
        statements.push_back({"update " + connection.quote_identifier(kind.header_table) + " set rzzt=? where dh=?",
                              {state, dh}});
    // With written.header true and written.lines false, for example, only this update is sent, and
    // only if the lines keep a state.
    if (!written.lines && lines_keep_posting_state(connection, kind))
        statements.push_back({"update " + connection.quote_identifier(kind.lines_table) + " set rzzt=? where dh=?",
                              {state, dh}});
    // Sent with the commit that follows, on the server.
    connection.defer_batch(std::move(statements));
}

}  // namespace morvantis::kinds
