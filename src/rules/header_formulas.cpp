// The computed header fields: the header formula step (mask position 7 "1")
// evaluates a field's `calc` and `calc1` on the header fields whenever the
// field changes or is saved, and header_totals_from_db computes the header
// totals from a document's stored lines when it is saved.
#include <algorithm>
#include <utility>
#include <vector>

#include "common/text.h"
#include "platform/db/connection.h"
#include "rules/field_rules.h"
#include "rules/formula.h"
#include "rules/formula_records.h"
#include "rules/rule_call.h"

namespace morvantis::rules {

std::optional<Decimal> HeaderFields::number(int field) { return read_number(form_.field_text(field - 1)); }

void HeaderFields::write(int field, const Decimal& result) { form_.set_field_text(field - 1, result.fixed(2)); }

namespace {

// The header formula steps running at this moment, outermost first. A write
// into a header field runs that field's step again from inside the window's
// change handling; a step already running for the same field of the same
// window is not entered again, which ends a cycle of formulas while leaving
// every chain without a cycle exactly as it would run unguarded.
thread_local std::vector<std::pair<const RuleHost*, int>> running_header_steps;

class RunningHeaderStep {
public:
    RunningHeaderStep(const RuleHost& form, int field) { running_header_steps.emplace_back(&form, field); }
    ~RunningHeaderStep() { running_header_steps.pop_back(); }
    static bool running(const RuleHost& form, int field) {
        return std::find(running_header_steps.begin(), running_header_steps.end(), std::make_pair(&form, field)) !=
               running_header_steps.end();
    }
};

}  // namespace

namespace detail {

void apply_header_formula_step(FieldCall& call) {
    if (call.digit(7) != '1') return;
    if (RunningHeaderStep::running(call.form, call.field_index)) return;
    RunningHeaderStep step(call.form, call.field_index);
    HeaderFields header(call.form);
    // `calc` only when it is exactly a two-operand formula; `calc1` whenever
    // it is set, read on its first eight characters.
    std::string calc = formula_text(call.row.calc);
    if (calc.size() == 8)
        if (auto formula = parse_two_operand(calc)) evaluate(*formula, header);
    std::string calc1 = formula_text(call.row.calc1);
    if (!calc1.empty())
        if (auto formula = parse_two_operand(calc1)) evaluate(*formula, header);
}

}  // namespace detail

namespace {

enum class TotalColumn { Calc, Calc1, Calc2 };

// A `calc1` total of 1 or more shows two decimals; below 1 (zero and
// negative totals included) it shows the plain number: 0.5, 0, -3.
std::string calc1_total_text(const Decimal& total) {
    if (total >= Decimal(1)) return total.fixed(2);
    return total.normalized().to_string();
}

}  // namespace

std::vector<HeaderTotal> header_totals_from_db(db::Connection& connection, std::string_view lines_table,
                                               std::string_view document_no, std::string_view rule_mask,
                                               int field_count, bool lines_shown) {
    std::vector<HeaderTotal> totals;
    if (mask_digit(rule_mask, 7) != '3') return totals;
    try {
        metadata::Layout layout = metadata::Layout::kept(connection, lines_table);
        // Each total's field, its column and its kind; the sums in one select.
        struct Wanted {
            int field;
            std::string column;
            TotalColumn kind;
        };
        std::vector<Wanted> wanted;
        std::shared_ptr<const db::TableDef> table;
        for (auto& row : layout.rows()) {
            const std::pair<TotalColumn, const std::string*> columns[] = {
                {TotalColumn::Calc, &row.calc}, {TotalColumn::Calc1, &row.calc1}, {TotalColumn::Calc2, &row.calc2}};
            for (auto& [kind, column_text] : columns) {
                std::string text = formula_text(*column_text);
                if (!is_column_total_text(text)) continue;
                auto target = parse_column_total(text);
                if (!target || *target > field_count) continue;  // names no header field
                if (!lines_shown) {
                    totals.push_back({*target - 1, "0.00"});
                    continue;
                }
                if (!table) table = db::require_shared_table_def(connection, lines_table);
                const db::ColumnDef& column = db::require_column_def(*table, row.fieldname);
                wanted.push_back({*target - 1, column.name, kind});
            }
        }
        if (wanted.empty()) return totals;
        const db::ColumnDef& number = db::require_column_def(*table, "dh");
        std::string sums;
        for (const Wanted& total : wanted)
            sums += (sums.empty() ? "sum(" : ", sum(") + connection.quote_identifier(total.column) + ")";
        const db::ResultSet result = connection.query("select " + sums + " from " +
                                                          connection.quote_identifier(table->name) + " where " +
                                                          connection.quote_identifier(number.name) + "=?",
                                                      {trim(document_no)});
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const db::Value total = result.rows.empty() ? db::Value() : result.rows.front().at(i);
            auto sum = total.decimal();
            if (!sum)
                totals.push_back({wanted[i].field, "0"});
            else if (wanted[i].kind == TotalColumn::Calc1)
                totals.push_back({wanted[i].field, calc1_total_text(*sum)});
            else
                totals.push_back({wanted[i].field, sum->fixed(2)});
        }
    } catch (const db::DbError& e) {
        throw HeaderTotalsRefused(std::string("单据合计无法计算,单据没有保存: ") + e.what());
    }
    return totals;
}

}  // namespace morvantis::rules
