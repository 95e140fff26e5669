/*
 * Turns the rows of a query window, each a caption, an operator and a value, into one where clause
 * with bound parameters. The caption leads through the layout to a column of the catalogue, and
 * the field's class decides how the value is read. build() calls row() for each filled row, joins
 * the conditions it gets and collects the captions whose value did not fit. Column names are
 * quoted and values are bound, while operators and joiners enter the SQL as text and are therefore
 * matched against fixed words first.
 */
#include "forms/records/filter_condition.h"

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "forms/records/forms_error.h"

namespace morvantis::forms {
namespace {

// "%" is left out because row() turns it into a like. The match is exact, so an operator with
// blanks around it is not recognised.
bool is_comparison(std::string_view op) {
    for (auto* known : kQueryOperators)
        if (op == known && op != "%") return true;
    return false;
}

db::TableDef require_query_table(db::Connection& connection, const metadata::Layout& layout) {
    auto def = connection.table_def(layout.table());
    if (!def) throw FormsError("表不存在: " + layout.table());
    return *def;
}

// The joiner as SQL, with a blank on either side so that it never runs into
// the condition before or after it.
std::string joiner_sql(std::string_view joiner) {
    std::string j = ascii_lower(trim(joiner));
    if (j == "and" || j == "or") return " " + j + " ";
    throw FormsError("查询条件的连接只能是and或or: " + std::string(trim(joiner)));
}

}  // namespace

// The layout parameter has been moved from by the time the table is looked up, so the lookup reads
// layout_; that member must stay declared before table_.
ConditionBuilder::ConditionBuilder(db::Connection& connection, metadata::Layout layout)
    : connection_(connection), layout_(std::move(layout)), table_(require_query_table(connection, layout_)) {}

ConditionBuilder::ConditionBuilder(db::Connection& connection, std::string_view table)
    : ConditionBuilder(connection, metadata::Layout::kept(connection, table)) {}

RowCondition ConditionBuilder::row(std::string_view op, std::string_view value, std::string_view caption) const {
    const metadata::GridOptionRow* field = layout_.find_by_caption(trim(caption));
    if (!field) throw FormsError("表" + layout_.table() + "中没有查询项目: " + trim(caption));
    const db::ColumnDef* column = table_.column(field->column());
    if (!column) throw FormsError("表" + table_.name + "中没有字段" + field->column() + "(" + field->caption() + ")");
    const std::string col = connection_.quote_identifier(column->name);
    const metadata::FieldClass cls = field->field_class();

    RowCondition result;
    // Both helpers fill the one `result` through the reference and return a copy of it, so each
    // can end a branch directly.
    auto condition = [&](std::string text, db::Params params) {
        result.outcome = RowOutcome::Condition;
        result.condition = {std::move(text), std::move(params)};
        return result;
    };
    auto mismatch = [&] {
        result.outcome = RowOutcome::Mismatch;
        return result;
    };

    if (is_comparison(op)) {
        const std::string sql_op(op);
        switch (cls) {
            case metadata::FieldClass::Number: {
                auto number = Decimal::parse(trim(value));
                if (!number) return mismatch();
                return condition("  " + col + sql_op + "?", {*number});
            }
            case metadata::FieldClass::Text:
                // "NULL" asks for the empty fields, whatever the operator.
                if (trim(value) == "NULL")
                    return condition("  (length(rtrim(" + col + "))=0 or  " + col + " is NULL) ", {});
                // Bound with its blanks, unlike numbers and dates, which are trimmed before
                // parsing. Only the capital spelling "NULL" has the special meaning above.
                return condition("  " + col + sql_op + "?", {std::string(value)});
            case metadata::FieldClass::Date: {
                auto date = parse_date(trim(value));
                if (!date) return mismatch();
                return condition("  " + col + sql_op + "?", {format_date(*date)});
            }
            case metadata::FieldClass::Other: return result;
        }
    }
    if (op == "%") {
        if (cls != metadata::FieldClass::Text) return mismatch();
        // No wildcard is added: "ab%" finds values that begin with ab, while plain "ab" finds only
        // ab itself.
        return condition("  " + col + " like ?", {trim(value)});
    }
    return result;
}

QueryCondition ConditionBuilder::build(const std::vector<QueryRow>& rows, const std::vector<std::string>& joiners,
                                       RowJoin join) const {
    QueryCondition out;
    std::string text;
    db::Params params;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QueryRow& r = rows[i];
        if (trim(r.caption).empty() || trim(r.value).empty()) continue;
        RowCondition c = row(r.op, r.value, r.caption);
        if (c.outcome == RowOutcome::Mismatch) out.mismatched.push_back(trim(r.caption));
        if (c.outcome != RowOutcome::Condition) continue;
        if (text.empty()) {
            text = c.condition.text;
        } else {
            // Some earlier row has filled `text`, so i is at least 1. The joiner just before this
            // row counts: with the second of three rows blank, the third uses joiners[1] and
            // joiners[0] is dropped.
            std::string joiner = i - 1 < joiners.size() ? joiners[i - 1] : std::string(kDefaultJoiner);
            // For A or B and C, Flat leaves the grouping to SQL, which reads A or (B and C); the
            // other form brackets from the left and gives ((A or B) and C).
            if (join == RowJoin::Flat) text += joiner_sql(joiner) + c.condition.text;
            else text = " ( " + text + joiner_sql(joiner) + c.condition.text + " ) ";
        }
        // Appended in the order of the conditions, so each value meets its own placeholder.
        params.insert(params.end(), c.condition.params.begin(), c.condition.params.end());
    }
    if (!trim(text).empty()) out.where = {" where " + text, std::move(params)};
    return out;
}

std::string mismatch_message(std::string_view caption) { return std::string(caption) + kMismatchMessage; }

QueryFieldLists query_field_lists(const metadata::Layout& layout) {
    QueryFieldLists lists;
    for (auto& row : layout.rows()) {
        lists.captions.push_back(row.caption());
        char mark = row.show_module_at(3);
        // Mark '3' fills presets[2]; when two rows carry the same mark, the later one stands.
        if (mark >= '1' && mark <= '4') lists.presets[mark - '1'] = row.caption();
    }
    return lists;
}

}  // namespace morvantis::forms
