#include "rules/formula.h"

#include "common/text.h"

namespace morvantis::rules {
namespace {

// A field number: two decimal digits, 01 to 99.
std::optional<int> formula_field_number_at(std::string_view text, std::size_t position) {
    if (position + 2 > text.size()) return std::nullopt;
    char a = text[position], b = text[position + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    int n = (a - '0') * 10 + (b - '0');
    if (n == 0) return std::nullopt;
    return n;
}

int formula_digit_count(__int128 units) {
    if (units < 0) units = -units;
    int n = 1;
    while (units >= 10) {
        units /= 10;
        ++n;
    }
    return n;
}

// Operands and results are kept within 18 significant digits, so that no
// product or quotient of two of them leaves the exact range.
constexpr int kFormulaMaxDigits = 18;

bool formula_operand_fits(const Decimal& value) {
    return formula_digit_count(value.normalized().units()) <= kFormulaMaxDigits;
}

bool formula_field_in_range(int field, int count) { return field >= 1 && field <= count; }

}  // namespace

std::string formula_text(std::string_view column_value) { return trim(column_value); }

std::optional<TwoOperandFormula> parse_two_operand(std::string_view text) {
    if (text.size() < 8) return std::nullopt;
    auto target = formula_field_number_at(text, 0);
    auto first = formula_field_number_at(text, 3);
    auto second = formula_field_number_at(text, 6);
    if (!target || !first || !second) return std::nullopt;
    return TwoOperandFormula{*target, *first, text[5], *second};
}

std::optional<ChainedFormula> parse_chained(std::string_view text) {
    if (text.size() != 11) return std::nullopt;
    auto target = formula_field_number_at(text, 0);
    auto first = formula_field_number_at(text, 3);
    auto second = formula_field_number_at(text, 6);
    auto third = formula_field_number_at(text, 9);
    if (!target || !first || !second || !third) return std::nullopt;
    return ChainedFormula{*target, *first, text[5], *second, text[8], *third};
}

bool is_column_total_text(std::string_view text) { return !text.empty() && text.front() == '#'; }

std::optional<int> parse_column_total(std::string_view text) {
    if (!is_column_total_text(text)) return std::nullopt;
    return formula_field_number_at(text, 1);
}

std::optional<Decimal> read_number(std::string_view text) {
    std::string body = trim(text);
    if (!is_plain_number(body)) return std::nullopt;
    auto value = Decimal::parse(body);
    if (!value || !formula_operand_fits(*value) || value->scale() > Decimal::max_scale) return std::nullopt;
    return value;
}

std::optional<Decimal> apply_operator(char op, const Decimal& a, const Decimal& b) {
    if (!formula_operand_fits(a) || !formula_operand_fits(b)) return std::nullopt;
    switch (op) {
        case '+': return (a + b).rounded(2);
        case '-': return (a - b).rounded(2);
        case '*': return (a * b).rounded(2);
        case '/':
            // Straight to two places, so the quotient is rounded once.
            if (b.is_zero()) return std::nullopt;
            return a.divided(b, 2);
        default: return std::nullopt;
    }
}

bool evaluate(const TwoOperandFormula& formula, FormulaRecord& record) {
    int count = record.field_count();
    for (int field : {formula.target, formula.first, formula.second})
        if (!formula_field_in_range(field, count)) return false;
    auto a = record.number(formula.first);
    auto b = record.number(formula.second);
    if (!a || !b) return false;
    auto result = apply_operator(formula.op, *a, *b);
    if (!result) return false;
    record.write(formula.target, *result);
    return true;
}

int evaluate(const ChainedFormula& formula, FormulaRecord& record) {
    int count = record.field_count();
    for (int field : {formula.target, formula.first, formula.second, formula.third})
        if (!formula_field_in_range(field, count)) return 0;
    auto a = record.number(formula.first);
    auto b = record.number(formula.second);
    auto c = record.number(formula.third);
    if (!a || !b || !c) return 0;
    // A division by zero in either step leaves the target as it was: half a
    // formula would store a figure that means nothing.
    if ((formula.op1 == '/' && b->is_zero()) || (formula.op2 == '/' && c->is_zero())) return 0;
    int writes = 0;
    if (auto first = apply_operator(formula.op1, *a, *b)) {
        record.write(formula.target, *first);
        ++writes;
    }
    // The second step works on the target as it is now stored: the rounded
    // first step, or the old value when the first step wrote nothing.
    auto stored = record.number(formula.target);
    if (!stored) return writes;
    if (auto second = apply_operator(formula.op2, *stored, *c)) {
        record.write(formula.target, *second);
        ++writes;
    }
    return writes;
}

}  // namespace morvantis::rules
