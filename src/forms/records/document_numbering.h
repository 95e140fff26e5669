#pragma once
// Document numbers: the working date as yyyymmdd followed by the kind's
// serial of that day, three digits up to the 999th document and as many as
// it takes from the 1000th. The last serial of each day and kind is kept in
// `maxdh` (rq the day "YYYY-MM-DD", lb the kind name, xh the serial).
//
// A number is drawn inside a transaction that holds `maxdh` for the drawing
// client, so two clients creating documents of one kind on one day never get
// the same number, and a number already carried by a header of the kind is
// passed over. Drawn inside the caller's transaction (the one that stores the
// new header), a rollback gives the number back.
#include <cstdint>
#include <string>

#include "common/date_text.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::forms {

std::string format_document_number(const CivilDate& day, std::int64_t serial);

// The next number of `kind` for `day`; a header of the kind's table that
// already holds a drawn number makes the draw go on to the next serial.
std::string draw_document_number(db::Connection& connection, const kinds::DocumentKind& kind, const CivilDate& day);

// The same in the caller's transaction, with the check that no header holds
// the number already sent with the transaction's next statement (on the
// server its commit: db::Connection::hold_check), so that a new document
// takes one round trip less. A number in use throws db::CheckRefused (the
// transaction can only roll back, and the counter with it): draw it again
// with draw_document_number.
std::string draw_number_checked_later(db::Connection& connection, const kinds::DocumentKind& kind,
                                      const CivilDate& day);

// Rebuilds the kind's counters from its headers: one row per day that still
// has documents, holding the largest serial of that day (as a number, so the
// 1000th document counts above the 999th). One transaction.
void rebuild_document_counters(db::Connection& connection, const kinds::DocumentKind& kind);

// The tidy command of a document window: the kind's blank lines go (its
// tidy rule says which), then the documents left without lines, and the
// counters are rebuilt from the numbers that remain, so the next new
// document of a day follows the highest number still present. A posted
// document loses nothing, neither lines nor header. One transaction.
inline constexpr const char* kTidyDoneMessage = "数据整理完毕!";
void tidy_documents(db::Connection& connection, const kinds::DocumentKind& kind);

}  // namespace morvantis::forms
