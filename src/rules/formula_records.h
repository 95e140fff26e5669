#pragma once
// The records field formulas work on: the header fields of a window (texts,
// each write a change of the field) and the current line of a document's
// lines (values, each write stored at once).
#include "rules/formula.h"
#include "rules/rule_host.h"

namespace morvantis::rules {

class HeaderFields final : public FormulaRecord {
public:
    explicit HeaderFields(RuleHost& form) : form_(form) {}
    int field_count() override { return form_.field_count(); }
    std::optional<Decimal> number(int field) override;
    // The text "0.00"; the window's change handling runs before this returns.
    void write(int field, const Decimal& result) override;

private:
    RuleHost& form_;
};

class CurrentLine final : public FormulaRecord {
public:
    explicit CurrentLine(LineHost& lines) : lines_(lines) {}
    int field_count() override { return lines_.line_field_count(); }
    // A number, or a text that reads as one; null is no number.
    std::optional<Decimal> number(int field) override;
    // Assigns the value and stores the line in the same step; a line that
    // holds the value already is left as it is.
    void write(int field, const Decimal& result) override;

private:
    LineHost& lines_;
};

}  // namespace morvantis::rules
