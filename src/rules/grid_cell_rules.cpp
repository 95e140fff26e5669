// The rules of one column of a document's lines grid, run after a cell edit
// ("2" at mask position 7) and for every column after a line was deleted
// ("3"): the null default of the current line's cell, the column's line
// formulas (each result stored with the line at once) and its column totals
// from the grid into a header field.
#include "common/date_text.h"
#include "common/text.h"
#include "kinds/document_kinds.h"
#include "platform/db/connection.h"
#include "rules/field_rules.h"
#include "rules/formula.h"
#include "rules/formula_records.h"
#include "rules/rule_call.h"

namespace morvantis::rules {

std::optional<Decimal> CurrentLine::number(int field) {
    db::Value value = lines_.line_value(field - 1);
    if (value.is_null()) return std::nullopt;
    return read_number(value.text());
}

void CurrentLine::write(int field, const Decimal& result) {
    const Decimal value = result.rounded(2);
    // A line that holds the result already (the formula of the column just
    // typed gives back what it held) is left as it is: nothing to store.
    const db::Value held = lines_.line_value(field - 1);
    if (held.is_number() && *held.decimal() == value) return;
    lines_.set_line_value(field - 1, db::Value(value));
    try {
        lines_.store_line();
    } catch (...) {
        // The line stays as the database holds it.
        lines_.discard_line_changes();
        throw;
    }
}

namespace {

int line_field_named(LineHost& lines, std::string_view name) {
    int count = lines.line_field_count();
    for (int i = 0; i < count; ++i)
        if (database_text_equal(trim(lines.line_field_name(i)), name)) return i;
    return -1;
}

db::Value null_default(metadata::FieldClass cls, const RuleContext& context) {
    switch (cls) {
        case metadata::FieldClass::Text: return db::Value(" ");
        case metadata::FieldClass::Number: return db::Value(Decimal(0));
        case metadata::FieldClass::Date: return db::Value(format_date(context.work_date));
        default: return db::Value();
    }
}

std::string pricing_method_text(const db::Value& value) {
    if (value.is_number()) return value.decimal_or_zero().normalized().to_string();
    return trim(value.text());
}

// Header field NN := the sum of grid column `column_index` over the lines the
// grid shows, "0.00" when it shows none. A cell that holds no number counts
// as nothing.
void write_grid_total(RuleHost& form, LineHost* lines, int column_index, const std::string& text) {
    auto target = parse_column_total(text);
    if (!target || *target > form.field_count()) return;
    int count = lines ? lines->grid_line_count() : 0;
    if (count <= 0) {
        form.set_field_text(*target - 1, "0.00");
        return;
    }
    if (column_index < 1 || column_index > lines->line_field_count()) return;
    Decimal total;
    for (int line = 1; line <= count; ++line)
        if (auto number = lines->grid_value(line, column_index).decimal()) total += *number;
    form.set_field_text(*target - 1, total.fixed(2));
}

// The column's second formula: on the lines layout of a kind whose lines
// name a pricing method, the current line's method chooses `calc1` ("1") or
// `calc2` ("0"); elsewhere it is `calc1`.
std::string alternative_formula(const metadata::GridOptionRow& row, LineHost* lines, bool current,
                                std::string_view lines_grid_table) {
    const kinds::DocumentKind* kind = kinds::find_kind_by_line_procedure(lines_grid_table);
    if (!kind || kind->rules.pricing_method_caption.empty()) return formula_text(row.calc1);
    int field = current ? line_field_named(*lines, kind->rules.pricing_method_caption) : -1;
    if (field < 0) return {};
    std::string method = pricing_method_text(lines->line_value(field));
    if (method == "1") return formula_text(row.calc1);
    if (method == "0") return formula_text(row.calc2);
    return {};
}

// The column totals of line field `field` (from 1; the grid column that
// shows it), found in the layout by the field's caption, so that a header
// total follows a line formula that changed the column.
void write_column_totals(RuleHost& form, LineHost& lines, const metadata::Layout& layout, int field, bool current,
                         std::string_view lines_grid_table) {
    if (field < 1 || field > lines.line_field_count()) return;
    const metadata::GridOptionRow* row = layout.find_by_caption(trim(lines.line_field_name(field - 1)));
    if (!row) return;
    const int column_index = field;
    const std::string alternative = alternative_formula(*row, &lines, current, lines_grid_table);
    for (const std::string& text : {formula_text(row->calc), alternative})
        if (is_column_total_text(text)) write_grid_total(form, &lines, column_index, text);
}

}  // namespace

RuleOutcome apply_grid_cell_rules(const RuleContext& context, RuleHost& form, int column_index,
                                  std::string_view lines_grid_table, std::string_view field_caption,
                                  std::string_view rule_mask) {
    RuleOutcome outcome;
    if (!context.connection) return outcome;
    db::Connection& connection = *context.connection;
    LineHost* lines = form.lines();
    try {
        metadata::Layout layout = metadata::Layout::kept(connection, lines_grid_table);
        const metadata::GridOptionRow* row = layout.find_by_caption(trim(field_caption));
        if (!row) return outcome;
        const bool current = lines && lines->has_current_line();

        if (current) {
            int field = line_field_named(*lines, trim(row->gridcaption));
            if (field >= 0 && lines->line_value(field).is_null()) {
                db::Value value = null_default(row->field_class(), context);
                if (!value.is_null()) lines->set_line_value(field, value);
            }
        }

        const std::string alternative = alternative_formula(*row, lines, current, lines_grid_table);
        const std::string calc = formula_text(row->calc);

        const char digit = mask_digit(rule_mask, 7);
        if (digit == '2') {
            // A line formula that wrote a column also brings that column's
            // header total up to date at once, as an edit of the column would.
            auto written = [&](int target) {
                write_column_totals(form, *lines, layout, target, current, lines_grid_table);
            };
            if (calc.size() == 3 || calc.size() == 8) {
                if (is_column_total_text(calc)) {
                    write_grid_total(form, lines, column_index, calc);
                } else if (current) {
                    CurrentLine line(*lines);
                    if (auto formula = parse_two_operand(calc); formula && evaluate(*formula, line))
                        written(formula->target);
                }
            } else if (calc.size() == 11 && current) {
                CurrentLine line(*lines);
                if (auto formula = parse_chained(calc); formula && evaluate(*formula, line) > 0)
                    written(formula->target);
            }
            if (!alternative.empty()) {
                if (is_column_total_text(alternative)) {
                    write_grid_total(form, lines, column_index, alternative);
                } else if (current) {
                    // Two operands whatever its length: a chain is not read here.
                    CurrentLine line(*lines);
                    if (auto formula = parse_two_operand(alternative); formula && evaluate(*formula, line))
                        written(formula->target);
                }
            }
        } else if (digit == '3') {
            if (is_column_total_text(calc)) write_grid_total(form, lines, column_index, calc);
            if (is_column_total_text(alternative)) write_grid_total(form, lines, column_index, alternative);
        }
    } catch (const db::DbError& e) {
        outcome.inform(trim(field_caption) + "的计算结果无法保存: " + e.what());
    }
    return outcome;
}

}  // namespace morvantis::rules
