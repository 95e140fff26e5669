#pragma once
// New documents and new lines. A new document is stored the moment its
// number is drawn: a header row holding only the number and one blank line,
// in one transaction with the drawing, so a rollback leaves neither and
// gives the number back. A blank line holds, for every shown column of the
// kind's line layout, one blank (text), 0 (number) or the working date
// (date), and the key column (the layout's first) holds the key it is given.
#include <optional>
#include <string>
#include <string_view>

#include "common/date_text.h"
#include "kinds/document_kind.h"
#include "kinds/posting_state.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::forms {

// The texts of the refusals of a new line.
inline constexpr const char* kNoDocumentNumberMessage = "该单号为空，请确认在新增记录前先新增单据！";
using kinds::kPostedNoNewLineMessage;
inline constexpr const char* kBlankLineExistsMessage = "该单据已存在空记录,不能新增！";
inline constexpr const char* kNewDocumentOrLineQuestion =
    "请选择单据新增还是记录新增，若记录新增请按‘是’，否则按‘否’";

// Draws the number and stores the header row and its first blank line (key
// one blank). Returns the number.
std::string create_document(db::Connection& connection, const kinds::DocumentKind& kind, const CivilDate& work_date);

// Appends a blank line to document `number` with `key` in its key column.
void insert_blank_line(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                       const CivilDate& work_date, const std::string& key);

// The condition that picks the blank lines under `rule`, over the key and
// brand columns as given (quoted by the caller where needed):
//   ModelEmpty     trim(key) = ''
//   ModelOrBrand   key is null or brand is null or trim(key) = '' or trim(brand) = ''
//                  (key is null or trim(key) = '' for lines without a brand)
// "" for BlankLines::None.
std::string blank_line_condition(kinds::BlankLines rule, std::string_view key = "xh", std::string_view brand = "pp");
// The same over the kind's blank-line columns (its goods model and brand, or
// the account code of account lines).
std::string blank_line_condition(const kinds::DocumentKind& kind, kinds::BlankLines rule);

// Deletes the blank lines under `rule` (over the kind's blank-line columns)
// from the kind's lines table: of
// document `number`, or of every document when it is nullopt. Inside the
// caller's transaction (on the server sent with its next statement);
// nothing for BlankLines::None.
void delete_blank_lines(db::Connection& connection, const kinds::DocumentKind& kind, kinds::BlankLines rule,
                        const std::optional<std::string>& number);

// The position (from 0, in line order) of the first line whose key column is
// empty or blank; nullopt when every line has a key.
std::optional<int> first_blank_line(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number);

// Whether the kind's settings make a new line copy the key of the current line.
bool copies_key_on_new_line(db::Connection& connection, const kinds::DocumentKind& kind);

// A new line of document `number`, checked and stored in one transaction:
// refused (nothing stored) for an empty number, a document whose header row
// is gone, a posted document or a line without a key. The refusal's text, or nullopt when the line was stored.
struct NewLineRefusal {
    std::string message;
    bool plain = false;             // shown without the information icon
    std::optional<int> blank_line;  // the line without a key
};
// With `stored`, the new line as stored (every column of the lines table,
// one row), for a window that shows it without reading the lines again. On
// the server the checks, the line and the commit go in one round trip; when
// a check refuses, the checks are read again, their reason told.
std::optional<NewLineRefusal> add_document_line(db::Connection& connection, const kinds::DocumentKind& kind,
                                                const std::string& number, const CivilDate& work_date,
                                                const std::string& key, db::ResultSet* stored = nullptr);

}  // namespace morvantis::forms
