#pragma once
// A new document is stored the moment its number is drawn (a header row
// holding only the number and one blank line, document_lines.h), so that
// its lines can be typed straight into the lines table. One its clerk leaves
// without saving it (let go at the question, or with nothing typed) goes
// again with its lines, rather than stay behind as an empty document that
// lists, counts at a close and blocks nothing but the clerk's view.
//
// Its number stays spent: the counter is not turned back, and no other
// document is renumbered.
#include <string>

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::forms {

enum class UnsavedDocumentDiscard {
    Removed,  // the header row and every line of the number are gone
    Saved,    // its header holds more than its number: a save stored it, it stays
    Posted,   // posted meanwhile: it stays
    Gone,     // no header row of the number (a tidy took it)
};

// Removes document `number` of `kind` with its lines, when its header row
// holds nothing but its number (a header column other than the number and
// the key, null or blank), as 新增 stored it and no save has written it
// since. One transaction; the header row is locked before it is read, so a
// save, posting or line write of another client either comes first (and the
// document stays) or finds it gone. Refused at once on a database kept
// read-only (db::ReadOnlyRefused). Throws db::DbError when the database
// refuses.
UnsavedDocumentDiscard discard_unsaved_document(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number);

}  // namespace morvantis::forms
