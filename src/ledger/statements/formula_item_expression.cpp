/*
 * Turns the text of an item into a postfix list of steps and runs those steps on a small stack for
 * one account's columns. Parsing is a single pass in which the sum, product and factor levels call
 * each other and push an operator only after its operands. Evaluation relies on that order: it
 * takes operands off the stack without checking that they are there. A parsed expression is not
 * changed by evaluation, so one parse can serve many accounts.
 */
#include "ledger/statements/formula_item_expression.h"

#include <cstddef>
#include <string>

namespace morvantis::ledger::statements {

namespace {

using ItemStep = ItemExpression::Step;
using ItemStepKind = ItemExpression::Step::Kind;

ItemStep item_step(ItemStepKind kind, int column = 0, Decimal number = Decimal()) {
    return ItemStep{kind, column, number};
}

// Deep enough for any expression a person writes; keeps a hostile text from
// exhausting the stack.
constexpr int kItemExpressionMaxDepth = 64;

// Recursive descent, usual precedence: sums of products of signed factors.
class ItemExpressionParser {
public:
    explicit ItemExpressionParser(std::string_view text) : text_(text) {}

    // The whole text must be used up: "x1 x2" stops at the second x and is refused. On false the
    // steps may hold a partial list, which the caller has to drop.
    bool parse(std::vector<ItemStep>& steps) {
        if (!sum(steps, 0)) return false;
        skip_blanks();
        return at_ == text_.size();
    }

private:
    static bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

    void skip_blanks() {
        while (at_ < text_.size() && is_blank(text_[at_])) ++at_;
    }
    // A miss moves past blanks only, never past a character, so callers can try one sign after
    // another at the same place.
    bool take(char wanted) {
        skip_blanks();
        if (at_ < text_.size() && text_[at_] == wanted) {
            ++at_;
            return true;
        }
        return false;
    }
    // A word of ASCII letters and digits, lower-cased; empty when none.
    std::string word() {
        skip_blanks();
        std::string out;
        while (at_ < text_.size()) {
            char c = lower(text_[at_]);
            if (!((c >= 'a' && c <= 'z') || is_digit(c))) break;
            out += c;
            ++at_;
        }
        return out;
    }
    // Gives the index into the balance columns, so "x3" is 2; "x7", "x12" and the empty word give
    // -1.
    static int column_of(const std::string& name) {
        if (name.size() == 2 && name[0] == 'x' && name[1] >= '1' && name[1] <= '6') return name[1] - '1';
        return -1;
    }
    // Reads an unsigned number; signs belong to factor, which is why the fallback of a coalesce
    // cannot carry one.
    bool number(Decimal& value) {
        skip_blanks();
        std::size_t start = at_;
        while (at_ < text_.size() && is_digit(text_[at_])) ++at_;
        std::size_t whole = at_ - start;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            while (at_ < text_.size() && is_digit(text_[at_])) ++at_;
        }
        // At least one digit is needed: ".5" spans two characters and goes on, while a lone "." is
        // refused with the position put back.
        if (whole == 0 && at_ - start <= 1) {
            at_ = start;
            return false;
        }
        auto parsed = Decimal::parse(text_.substr(start, at_ - start));
        if (!parsed) return false;
        value = *parsed;
        return true;
    }

    // The operator is pushed right after its right operand, which makes equal signs group from the
    // left: "x1-x2-x3" becomes x1 x2 Subtract x3 Subtract, that is (x1-x2)-x3.
    bool sum(std::vector<ItemStep>& steps, int depth) {
        if (!product(steps, depth)) return false;
        for (;;) {
            if (take('+')) {
                if (!product(steps, depth)) return false;
                steps.push_back(item_step(ItemStepKind::Add));
            } else if (take('-')) {
                if (!product(steps, depth)) return false;
                steps.push_back(item_step(ItemStepKind::Subtract));
            } else {
                // Any other character is left unread for whoever called: a closing bracket for
                // factor, the end check for parse.
                return true;
            }
        }
    }
    bool product(std::vector<ItemStep>& steps, int depth) {
        if (!factor(steps, depth)) return false;
        for (;;) {
            if (take('*')) {
                if (!factor(steps, depth)) return false;
                steps.push_back(item_step(ItemStepKind::Multiply));
            } else if (take('/')) {
                if (!factor(steps, depth)) return false;
                steps.push_back(item_step(ItemStepKind::Divide));
            } else {
                return true;
            }
        }
    }
    // A sign binds tighter than a product: "-x1*x2" becomes x1 Negate x2 Multiply. Signs and
    // brackets both add to the depth, since each of them recurses; sum and product pass it on
    // unchanged.
    bool factor(std::vector<ItemStep>& steps, int depth) {
        if (depth > kItemExpressionMaxDepth) return false;
        if (take('-')) {
            if (!factor(steps, depth + 1)) return false;
            steps.push_back(item_step(ItemStepKind::Negate));
            return true;
        }
        // A leading plus changes nothing, so it leaves no step.
        if (take('+')) return factor(steps, depth + 1);
        if (take('(')) return sum(steps, depth + 1) && take(')');
        skip_blanks();
        if (at_ < text_.size() && (is_digit(text_[at_]) || text_[at_] == '.')) {
            Decimal value;
            if (!number(value)) return false;
            steps.push_back(item_step(ItemStepKind::Number, 0, value));
            return true;
        }
        std::string name = word();
        if (int column = column_of(name); column >= 0) {
            steps.push_back(item_step(ItemStepKind::Column, column));
            return true;
        }
        if (name != "coalesce" && name != "isnull") return false;
        // coalesce(col, n) or isnull(col, n): the column, n where it is NULL.
        if (!take('(')) return false;
        // Only a bare column may stand here, not a nested expression, so one step can carry both
        // the column and its fallback.
        int column = column_of(word());
        Decimal fallback;
        if (column < 0 || !take(',') || !number(fallback) || !take(')')) return false;
        steps.push_back(item_step(ItemStepKind::ColumnOr, column, fallback));
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// Places kept by a quotient or a product: the statements store four, so ten
// keep every stored figure exact while the scale stays bounded.
constexpr int kItemQuotientPlaces = 10;

}  // namespace

std::optional<ItemExpression> ItemExpression::parse(std::string_view expression) {
    // "--" would be a unary minus to us and a comment to the database: an
    // expression that reads differently there is refused.
    if (expression.find("--") != std::string_view::npos) return std::nullopt;
    // The steps are filled in place and leave this function only when the parse succeeds. Two
    // minus signs with a blank between them, as in "x1 - -x2", do get here and parse.
    ItemExpression parsed;
    ItemExpressionParser parser(expression);
    if (!parser.parse(parsed.steps_)) return std::nullopt;
    return parsed;
}

bool is_valid_item_expression(std::string_view expression) { return ItemExpression::parse(expression).has_value(); }

std::optional<Decimal> ItemExpression::value(const BalanceColumns& columns) const {
    std::vector<std::optional<Decimal>> stack;
    stack.reserve(steps_.size());
    for (const ItemStep& step : steps_) {
        // Operands and Negate finish inside this switch and continue the loop; the four operators
        // with two operands break out to the code below.
        switch (step.kind) {
        case ItemStepKind::Number: stack.emplace_back(step.number); continue;
        case ItemStepKind::Column: stack.push_back(columns[static_cast<std::size_t>(step.column)]); continue;
        case ItemStepKind::ColumnOr:
            stack.push_back(columns[static_cast<std::size_t>(step.column)].value_or(step.number));
            continue;
        case ItemStepKind::Negate:
            if (stack.back()) stack.back() = -*stack.back();
            continue;
        default: break;
        }
        // The right operand was pushed last, so it comes off first. The left one stays on the
        // stack and is overwritten with the result through the reference, which must be taken
        // after the pop.
        std::optional<Decimal> right = stack.back();
        stack.pop_back();
        std::optional<Decimal>& left = stack.back();
        // NULL in, NULL out, as in SQL.
        if (!left || !right) {
            // This comes before the division, so NULL divided by zero is NULL and does not throw.
            left.reset();
            continue;
        }
        switch (step.kind) {
        case ItemStepKind::Add: *left += *right; break;
        case ItemStepKind::Subtract: *left -= *right; break;
        case ItemStepKind::Multiply:
            *left *= *right;
            // Two factors of four places give eight and stay exact; a third such factor would give
            // twelve, which is cut to ten.
            if (left->scale() > kItemQuotientPlaces) left = left->rounded(kItemQuotientPlaces);
            break;
        case ItemStepKind::Divide:
            // An empty quotient is taken as a division by zero.
            left = left->divided(*right, kItemQuotientPlaces);
            if (!left) throw ItemDivisionByZero();
            break;
        default: break;
        }
    }
    // A parsed expression leaves exactly one value here; one without steps gives NULL.
    return stack.empty() ? std::nullopt : stack.back();
}

}  // namespace morvantis::ledger::statements
