#include "queries/query_condition.h"

#include "common/date_text.h"
#include "common/decimal.h"
#include "common/text.h"
#include "forms/forms_error.h"
#include "platform/ui/messages.h"

namespace morvantis::queries {
namespace {

bool is_comparison(std::string_view op) {
    for (auto* known : kQueryOperators)
        if (op == known && op != "%") return true;
    return false;
}

db::TableDef require_query_table(db::Connection& connection, const forms::Layout& layout) {
    auto def = connection.table_def(layout.table());
    if (!def) throw forms::FormsError("表不存在: " + layout.table());
    return *def;
}

// The joiner as SQL, with a blank on either side so that it never runs into
// the condition before or after it.
std::string joiner_sql(std::string_view joiner) {
    std::string j = ascii_lower(trim(joiner));
    if (j == "and" || j == "or") return " " + j + " ";
    throw forms::FormsError("查询条件的连接只能是and或or: " + std::string(trim(joiner)));
}

}  // namespace

ConditionBuilder::ConditionBuilder(db::Connection& connection, forms::Layout layout)
    : connection_(connection), layout_(std::move(layout)), table_(require_query_table(connection, layout_)) {}

ConditionBuilder::ConditionBuilder(db::Connection& connection, std::string_view table)
    : ConditionBuilder(connection, forms::Layout::load(connection, table)) {}

RowCondition ConditionBuilder::row(std::string_view op, std::string_view value, std::string_view caption) const {
    const forms::GridOptionRow* field = layout_.find_by_caption(trim(caption));
    if (!field) throw forms::FormsError("表" + layout_.table() + "中没有查询项目: " + trim(caption));
    const db::ColumnDef* column = table_.column(field->column());
    if (!column) throw forms::FormsError("表" + table_.name + "中没有字段" + field->column() + "(" + field->caption() + ")");
    const std::string col = connection_.quote_identifier(column->name);
    const forms::FieldClass cls = field->field_class();

    RowCondition result;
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
            case forms::FieldClass::Number: {
                auto number = Decimal::parse(trim(value));
                if (!number) return mismatch();
                return condition("  " + col + sql_op + "?", {*number});
            }
            case forms::FieldClass::Text:
                // "NULL" asks for the empty fields, whatever the operator.
                if (trim(value) == "NULL")
                    return condition("  (length(rtrim(" + col + "))=0 or  " + col + " is NULL) ", {});
                return condition("  " + col + sql_op + "?", {std::string(value)});
            case forms::FieldClass::Date: {
                auto date = parse_date(trim(value));
                if (!date) return mismatch();
                return condition("  " + col + sql_op + "?", {format_date(*date)});
            }
            case forms::FieldClass::Other: return result;
        }
    }
    if (op == "%") {
        if (cls != forms::FieldClass::Text) return mismatch();
        return condition("  " + col + " like ?", {trim(value)});
    }
    return result;
}

QueryCondition ConditionBuilder::build(const std::vector<QueryRow>& rows, const std::vector<std::string>& joiners) const {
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
            std::string joiner = i - 1 < joiners.size() ? joiners[i - 1] : std::string(kDefaultJoiner);
            text = " ( " + text + joiner_sql(joiner) + c.condition.text + " ) ";
        }
        params.insert(params.end(), c.condition.params.begin(), c.condition.params.end());
    }
    if (!trim(text).empty()) out.where = {" where " + text, std::move(params)};
    return out;
}

std::string mismatch_message(std::string_view caption) { return std::string(caption) + kMismatchMessage; }

void report_mismatches(const QueryCondition& condition) {
    for (auto& caption : condition.mismatched) ui::messages().info(mismatch_message(caption));
}

QueryFieldLists query_field_lists(const forms::Layout& layout) {
    QueryFieldLists lists;
    for (auto& row : layout.rows()) {
        lists.captions.push_back(row.caption());
        char mark = row.show_module_at(3);
        if (mark >= '1' && mark <= '4') lists.presets[mark - '1'] = row.caption();
    }
    return lists;
}

StatisticsFieldLists statistics_field_lists(const forms::Layout& layout) {
    StatisticsFieldLists lists;
    for (auto& row : layout.rows()) {
        if (row.field_class() != forms::FieldClass::Number) lists.group_by.push_back(row.caption());
        else if (row.show_module_at(1) == '2' && row.show_module_at(2) == '0') lists.sums.push_back(row.caption());
    }
    return lists;
}

std::string show_module_with_default_row(const std::optional<std::string>& show_module, int row_number) {
    std::string old = show_module ? trim(*show_module) : std::string();
    std::string value = old.substr(0, std::min<std::size_t>(2, old.size()));
    if (value.size() < 1) value += '0';
    if (value.size() < 2) value += '9';
    value += static_cast<char>('0' + row_number);
    if (old.size() > 3) value += old.substr(3);
    return value;
}

int store_default_query_rows(db::Connection& connection, const forms::Layout& layout,
                             const std::vector<std::string>& captions) {
    db::Transaction transaction(connection);
    int written = 0;
    for (std::size_t i = 0; i < captions.size() && i < static_cast<std::size_t>(kQueryRowCount); ++i) {
        std::string caption = trim(captions[i]);
        if (caption.empty()) continue;
        const forms::GridOptionRow* field = layout.find_by_caption(caption);
        if (!field) continue;
        // Read afresh: the layout may be older than the row.
        db::Value stored = connection.scalar("select show_module from gridoption where id=?", {field->id});
        std::optional<std::string> current;
        if (!stored.is_null()) current = stored.text();
        connection.execute("update gridoption set show_module=? where id=?",
                           {show_module_with_default_row(current, static_cast<int>(i) + 1), field->id});
        ++written;
    }
    transaction.commit();
    return written;
}

bool refresh_query_costs(db::Connection& connection, std::string_view table_name) {
    if (trim(table_name) != "CCD2") return false;
    connection.execute("UPDATE ccd2 set cbjemx =cbdj*sl");
    return true;
}

}  // namespace morvantis::queries
