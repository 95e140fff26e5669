#pragma once
// The field formulas of `calc`, `calc1` and `calc2`. There is no expression
// grammar: a formula has one of three fixed shapes, read from fixed character
// positions of the trimmed text (counted from 1):
//
//   AA?BBoCC      two operands: field AA := field BB o field CC
//   AA?BBoCCpDD   chained:      field AA := (field BB o field CC) p field DD,
//                               the first step stored and read back
//   #NN           column total: header field NN := total of the carrying column
//
// Field numbers are two decimal digits counted from 1; position 3 is never
// read. Operators are "+", "-", "*" and "/"; any other character is no
// operator and that step does nothing. Results are exact decimals rounded
// half away from zero to two places and written as "0.00".
#include <optional>
#include <string>
#include <string_view>

#include "common/decimal.h"

namespace morvantis::rules {

struct TwoOperandFormula {
    int target = 0;
    int first = 0;
    char op = 0;
    int second = 0;
};

struct ChainedFormula {
    int target = 0;
    int first = 0;
    char op1 = 0;
    int second = 0;
    char op2 = 0;
    int third = 0;
};

// The text as every reader takes it: leading and trailing blanks removed.
std::string formula_text(std::string_view column_value);

// Positions 1 to 8 of the trimmed text as a two-operand formula, whatever
// follows them. nullopt for a text shorter than 8 characters or a field
// number that is not two digits or is 00: such a formula is ignored.
std::optional<TwoOperandFormula> parse_two_operand(std::string_view text);
// A chained formula: the trimmed text has exactly 11 characters.
std::optional<ChainedFormula> parse_chained(std::string_view text);
// "#NN": the header field number at positions 2 and 3 of a trimmed text that
// begins with "#", whatever its length; nullopt when they are not two digits
// or are 00.
std::optional<int> parse_column_total(std::string_view text);
bool is_column_total_text(std::string_view text);

// The numeric test of the operands: an optional sign, digits, an optional
// decimal point with digits, blanks around allowed. Empty text and words are
// not numeric; neither are numbers too long to compute with exactly.
std::optional<Decimal> read_number(std::string_view text);

// a o b rounded to two places; nullopt when `op` is no operator, for a zero
// divisor, or when the result would not fit.
std::optional<Decimal> apply_operator(char op, const Decimal& a, const Decimal& b);

// The record a formula reads and writes: the header fields of a window or
// the current line. Field numbers count from 1.
class FormulaRecord {
public:
    virtual ~FormulaRecord() = default;
    virtual int field_count() = 0;
    // The field's number; nullopt when it does not pass the numeric test.
    virtual std::optional<Decimal> number(int field) = 0;
    // Writes a result, already rounded to two places.
    virtual void write(int field, const Decimal& result) = 0;
};

// Evaluates against the record; returns whether the target was written. A
// formula naming a field past the record's last writes nothing.
bool evaluate(const TwoOperandFormula& formula, FormulaRecord& record);
// Both steps, left to right: the three operands are tested once before
// anything is computed, and a zero divisor in either step writes nothing at
// all; a step whose operator is none is skipped; the second step reads the
// target as it is then stored, and is skipped when that is no number.
// Returns the number of writes.
int evaluate(const ChainedFormula& formula, FormulaRecord& record);

}  // namespace morvantis::rules
