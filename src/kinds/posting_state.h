#pragma once
// The posting state `rzzt` that the header (and the lines) of a posting
// kind carry: "已入帐" once posted, "未入帐" otherwise. One reading of it for
// every check that refuses to change a posted document (the save, the line
// delete, a new line, the pull, the goods pickers, the posting driver), and
// one writing of it, the posting driver's (which a posting step may carry
// into its own update of the same rows, PostingStateRows).
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/connection.h"

namespace morvantis::kinds {

struct DocumentKind;

// The header (and lines) column that keeps the state.
inline constexpr const char* kPostingStateColumn = "rzzt";
inline constexpr const char* kPosted = "已入帐";
inline constexpr const char* kNotPosted = "未入帐";

// What a posted document refuses: a change, a deletion, a new line.
inline constexpr const char* kPostedNoSaveMessage = "该单据已入帐,不能修改！";
inline constexpr const char* kPostedNoDeleteMessage = "该单据已入帐,不能删除！";
inline constexpr const char* kPostedNoNewLineMessage = "该单据已入帐,不能新增！";

// Whether a state text, blanks around it aside, says posted.
bool is_posted_state(std::string_view state);

// The stored posting state of the header row of `number` (trimmed), trimmed;
// "" when it is null or the header table keeps no posting state; nullopt
// when there is no such header row. Throws db::DbError when the header
// table cannot be read.
std::optional<std::string> stored_posting_state(db::Connection& connection, const DocumentKind& kind,
                                                const std::string& number);

// The select stored_posting_state reads, for a reader that asks for it
// ahead (db::Connection::prefetch).
db::Connection::BatchStatement posting_state_select(db::Connection& connection, const DocumentKind& kind,
                                                    const std::string& number);

// Whether the stored document is posted: false without such a document or
// for a kind that keeps no posting state.
bool document_is_posted(db::Connection& connection, const DocumentKind& kind, const std::string& number);

// Inside the caller's transaction: the stored posting state as
// stored_posting_state reads it, with the header row of the document locked
// until the transaction ends, so that no other client posts, unposts or
// writes the document in between. The posting driver reads the state so,
// and so does every writer of a document (its save, a line written or
// deleted, a new line, a pull) before it writes.
std::optional<std::string> locked_posting_state(db::Connection& connection, const DocumentKind& kind,
                                                const std::string& number);

// The same as a select for a batch of the caller's (the posting driver
// reads it with its steps' first reads), which locks the header row as it
// reads it (db::Connection::locking_select); posting_state_of reads its
// result as locked_posting_state gives it.
db::Connection::BatchStatement locked_posting_state_select(db::Connection& connection, const DocumentKind& kind,
                                                          const std::string& number);
std::optional<std::string> posting_state_of(const db::ResultSet& rows);

// Inside the caller's transaction: locks the document as
// locked_posting_state does and refuses (db::WriteRefused with `refusal`,
// one of the messages above) when it is posted.
void lock_unposted_document(db::Connection& connection, const DocumentKind& kind, const std::string& number,
                            const char* refusal);

// Inside the caller's transaction, before a write of a document's lines (a
// cell, a new line): the header row of `number` locked as
// locked_posting_state locks it, and the write refused (db::WriteRefused)
// with `gone` when there is no such header row (the document discarded or
// tidied away meanwhile: no line is left without its header), and with
// `posted` when the kind locks posted lines and the document is posted.
void lock_document_for_lines(db::Connection& connection, const DocumentKind& kind, const std::string& number,
                             const char* gone, const char* posted);
// The same as a count for db::Connection::hold_check: the header rows of
// `number` that allow the write (1, or 0 when there is none or, with
// `posted_refused`, it is posted), read with the row locked.
db::Connection::BatchStatement lines_write_check(db::Connection& connection, const DocumentKind& kind,
                                                 const std::string& number, bool posted_refused);

// Whether the lines table of the kind keeps a posting state of its own.
// Throws db::DbError when the lines table cannot be read.
bool lines_keep_posting_state(db::Connection& connection, const DocumentKind& kind);

// The rows of a document that a posting step has already written the state
// into, along with its own update of the same rows (the header's cost total,
// every line's kept cost): one update of each row, not two.
struct PostingStateRows {
    bool header = false;
    bool lines = false;  // every line of the document
};

// Writes `state` into the header row of `number` (trimmed) and into its
// lines when the lines table keeps a posting state, except the rows
// `written` says hold it already: what the posting driver does under its
// locks, inside its transaction. Throws db::DbError.
void write_posting_state(db::Connection& connection, const DocumentKind& kind, const std::string& number,
                         const char* state, PostingStateRows written = {});

}  // namespace morvantis::kinds
