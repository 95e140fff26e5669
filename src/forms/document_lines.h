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

namespace morvantis::db {
class Connection;
}

namespace morvantis::forms {

struct DocumentKind;

// The texts of the refusals of a new line.
inline constexpr const char* kNoDocumentNumberMessage = "该单号为空，请确认在新增记录前先新增单据！";
inline constexpr const char* kPostedNoNewLineMessage = "该单据已入帐,不能新增！";
inline constexpr const char* kBlankLineExistsMessage = "该单据已存在空记录,不能新增！";
inline constexpr const char* kNewDocumentOrLineQuestion =
    "请选择单据新增还是记录新增，若记录新增请按‘是’，否则按‘否’";
inline constexpr const char* kPostedState = "已入帐";

// Draws the number and stores the header row and its first blank line (key
// one blank). Returns the number.
std::string create_document(db::Connection& connection, const DocumentKind& kind, const CivilDate& work_date);

// Appends a blank line to document `number` with `key` in its key column.
void insert_blank_line(db::Connection& connection, const DocumentKind& kind, const std::string& number,
                       const CivilDate& work_date, const std::string& key);

// The stored posting state `rzzt` of the header row of `number`, trimmed (""
// when null or when the table keeps no posting state); nullopt when there is
// no such header row.
std::optional<std::string> stored_posting_state(db::Connection& connection, std::string_view header_table,
                                                const std::string& number);
// The same for a kind's document, "" when there is no header row.
std::string stored_posting_state(db::Connection& connection, const DocumentKind& kind, const std::string& number);

// The position (from 0, in line order) of the first line whose key column is
// empty or blank; nullopt when every line has a key.
std::optional<int> first_blank_line(db::Connection& connection, const DocumentKind& kind, const std::string& number);

// Whether the kind's settings make a new line copy the key of the current line.
bool copies_key_on_new_line(db::Connection& connection, const DocumentKind& kind);

// A new line of document `number`, checked and stored in one transaction:
// refused (nothing stored) for an empty number, a posted document or a line
// without a key. The refusal's text, or nullopt when the line was stored.
struct NewLineRefusal {
    std::string message;
    bool plain = false;             // shown without the information icon
    std::optional<int> blank_line;  // the line without a key
};
std::optional<NewLineRefusal> add_document_line(db::Connection& connection, const DocumentKind& kind,
                                                const std::string& number, const CivilDate& work_date,
                                                const std::string& key);

}  // namespace morvantis::forms
