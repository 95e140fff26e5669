#pragma once
// Filling a document line from the record that its key names: the goods
// model (or, on the expense documents, the account code) finds one record
// through the goods query of the line layout, and the record's columns are
// copied by position into the current line: the record's first column into
// the line's first column, and so on.
//
// The goods query is the `xzfieldname` of the layout row of the key column,
// a select that ends in a where clause ("... from spda where 1=1"); the key
// conditions are appended to it as " and xh=?" (" and ck=?", " and ccode=?")
// with the values bound, so nothing typed becomes SQL text.
//
//   auto query = forms::goods_query(connection, "ADDJCD2", "型号", {{"xh", forms::typed_code(text)}});
//   if (query) forms::fill_line_from_goods(context, *window.lines(), *query);
//
// A kind that fills its lines in its own way (the sale lines of the
// stock-out) builds its fill from the steps below: find the record, copy
// it, assign further values, store the line.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/value.h"

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::db {
class Connection;
}
namespace morvantis::rules {
class LineHost;
}
namespace morvantis::forms {

inline constexpr const char* kGoodsNotFoundMessage = "输入无效，请确认数据的正确性！";

// One key condition of a goods query: a column of the query's table (a plain
// name fixed by the caller, never typed) and the value it must equal.
struct KeyCondition {
    std::string column;
    std::string value;
};

struct GoodsQuery {
    std::string sql;
    db::Params params;
};

// A code as the operator typed it, as it is looked up: trimmed, upper case.
std::string typed_code(std::string_view text);

// The goods query of layout `line_layout` for the key column captioned
// `key_caption` (the first such row in `xh` order), with the conditions
// appended in order. nullopt when the layout has no such row or the row
// holds no query. Throws FormsError for a condition column that is not a
// plain name.
std::optional<GoodsQuery> goods_query(db::Connection& connection, std::string_view line_layout,
                                      std::string_view key_caption, const std::vector<KeyCondition>& keys);

// The select find_goods_record runs for `query` (its first record, the
// first entered), for a caller that asks for its rows ahead
// (db::Connection::prefetch).
std::pair<std::string, db::Params> goods_record_select(db::Connection& connection, const GoodsQuery& query);

// How a typed code came to be looked up: Enter in its cell, which asks for
// it (a code that names nothing is told), or the clerk leaving the cell by
// Tab or a click, which fills the line as Enter would when the code names a
// record exactly and otherwise leaves the line as typed, untold.
enum class CodeEntry { Enter, Leave };

enum class FillOutcome {
    Filled,    // the record was found and the line written
    NotFound,  // the query found nothing: "输入无效，请确认数据的正确性！" was shown after
               // Enter (nothing after a leave), the line untouched
    NoLine,    // the window has no current line: nothing was read or shown
    Failed,    // the database refused the query or the line: shown, the line as it was
};

// Further line values written with the copy, by the line column's caption.
using LineAssignments = std::vector<std::pair<std::string, db::Value>>;

// Copies the first record of `query` (the first entered of several) into the current line: a null value
// leaves the line column as it is, a blank one writes two blanks, any other
// the value's text trimmed and in upper case (numbers as they are). Columns
// of the record past the line's last column are left out. `also` is then
// assigned (a caption the line lacks is skipped) and the line is stored once.
FillOutcome fill_line_from_goods(session::LoginContext& context, rules::LineHost& line, const GoodsQuery& query,
                                 const LineAssignments& also = {}, CodeEntry entry = CodeEntry::Enter);

// --- The steps of a fill ---

// The first record of `query`, or the outcome that ends the fill (the
// message of NotFound and Failed shown; NoLine without a current line).
struct FoundGoods {
    FillOutcome outcome = FillOutcome::Filled;
    db::Row record;
};
FoundGoods find_goods_record(session::LoginContext& context, rules::LineHost& line, const GoodsQuery& query,
                             CodeEntry entry = CodeEntry::Enter);

// Copies the record into the current line by position: a null value leaves
// the line column, a blank one writes `blank`, any other the value's text
// trimmed and in upper case (numbers as they are); columns past the line's
// last are left out. Nothing is stored yet.
void copy_goods_record(rules::LineHost& line, const db::Row& record, const char* blank);

// Assigns the line column captioned `caption`; a caption the line lacks is skipped.
void assign_line_value(rules::LineHost& line, std::string_view caption, const db::Value& value);

// Stores the line once; a refused line is put back as it was and said so.
FillOutcome store_filled_line(rules::LineHost& line);

// The line field whose caption (trimmed) is `caption`, -1 when none.
int line_field_by_caption(rules::LineHost& line, std::string_view caption);

}  // namespace morvantis::forms
