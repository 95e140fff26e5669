#pragma once
// The filter rows of the query window, the browse window and the goods
// pickers turned into SQL: each row is a field (by its caption), an
// operator and a typed value; rows are joined by "and"/"or", nested from
// the left, ( ( c1 and c2 ) or c3 ), or flat as the caller chooses (RowJoin).
// Values always travel as bound
// parameters and columns are taken from the catalogue and quoted, so
// nothing the operator types becomes SQL text.
//
// Nothing here touches a window: the filter panel (forms/filter_panel.h)
// collects the rows, calls the builder and shows the messages for the rows
// it had to drop.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "metadata/grid_select.h"
#include "metadata/gridoption.h"
#include "platform/db/connection.h"
#include "platform/db/table_def.h"

namespace morvantis::forms {

// Shown after the field's caption when a value does not fit the field.
inline constexpr const char* kMismatchMessage = ":字段的数据不符，查询/统计条件被忽略！";

// The operators of the query windows, in their list order; "%" is a LIKE.
inline constexpr std::array<const char*, 7> kQueryOperators{"=", ">", "<", ">=", "<=", "%", "<>"};
// The joiners between two rows; a new window starts with "and " in every box.
inline constexpr std::array<const char*, 2> kJoiners{"and", "or"};
inline constexpr const char* kDefaultJoiner = "and ";
inline constexpr int kQueryRowCount = 4;

// How the rows' conditions are joined. Nested from the left, each joiner
// takes everything before it: ( ( c0 and c1 ) or c2 ). Flat, the rows stand
// side by side and the database's own precedence of "and" over "or" applies:
// c0 and c1 or c2 and c3 is (c0 and c1) or (c2 and c3).
enum class RowJoin { NestFromLeft, Flat };

struct QueryRow {
    std::string caption;   // field caption as chosen
    std::string op;        // operator as chosen
    std::string value;     // value as typed
};

// What one row gives: a condition, nothing (an empty row, an unknown
// operator, a field class no condition can be built on), or a value that
// does not fit its field (the caller shows the mismatch message).
enum class RowOutcome { Condition, None, Mismatch };

struct RowCondition {
    RowOutcome outcome = RowOutcome::None;
    metadata::SqlCondition condition;  // text begins with two blanks
};

struct QueryCondition {
    // Empty, or " where ..." with its parameters.
    metadata::SqlCondition where;
    // The captions of the rows dropped because their value did not fit, in row order.
    std::vector<std::string> mismatched;
};

// Builds conditions over one table's `gridoption` row set. The table must
// exist in the catalogue (FormsError otherwise).
class ConditionBuilder {
public:
    ConditionBuilder(db::Connection& connection, metadata::Layout layout);
    ConditionBuilder(db::Connection& connection, std::string_view table);

    const metadata::Layout& layout() const { return layout_; }

    // One row by the field's class:
    //   number, comparison, numeric value   "  col>?"            (exact decimal)
    //   text, comparison                     "  col=?"            (value as typed)
    //   text, comparison, value "NULL"       "  (length(rtrim(col))=0 or  col is NULL) "
    //   date, comparison, a date             "  col>=?"           ("YYYY-MM-DD")
    //   text, "%"                            "  col like ?"       (trimmed value; the operator types the wildcards)
    // A number or date value that is not one, or "%" on a field that is not
    // text, is a mismatch. Throws FormsError for a caption the table has no
    // row for or a column the table lacks.
    RowCondition row(std::string_view op, std::string_view value, std::string_view caption) const;

    // The rows of a query window. Row i takes part when its trimmed caption
    // and trimmed value are both non-empty and it gives a condition; it is
    // joined to what went before by joiners[i - 1], the box after the row
    // above it, whichever rows above took part. Throws FormsError for a
    // joiner other than "and"/"or" (blanks and letter case aside).
    QueryCondition build(const std::vector<QueryRow>& rows, const std::vector<std::string>& joiners,
                         RowJoin join = RowJoin::NestFromLeft) const;

private:
    db::Connection& connection_;
    metadata::Layout layout_;
    db::TableDef table_;
};

// The mismatch message of a field.
std::string mismatch_message(std::string_view caption);

// The field lists of a query window: every caption in `xh` order, and for
// each of the four rows the caption of the last field marked with the row's
// number at position 3 of `show_module` (empty when none). A `show_module`
// that is short or has no digit 1 to 4 there is no preset.
struct QueryFieldLists {
    std::vector<std::string> captions;
    std::array<std::string, kQueryRowCount> presets;
};
QueryFieldLists query_field_lists(const metadata::Layout& layout);

}  // namespace morvantis::forms
