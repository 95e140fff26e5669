#pragma once
// What one call of the field-rule engine works on, shared by the files that
// implement its mask positions. Internal to src/rules.
#include <string>
#include <string_view>

#include "metadata/gridoption.h"
#include "rules/rule_host.h"
#include "rules/rule_outcome.h"

namespace morvantis::db {
class Connection;
struct TableDef;
struct ColumnDef;
}  // namespace morvantis::db

namespace morvantis::rules::detail {

struct FieldCall {
    const RuleContext& context;
    RuleOutcome& outcome;
    db::Connection& connection;
    RuleHost& form;
    RecordAccess* data_control;
    int field_index;  // from 1
    std::string_view table_name;
    std::string_view field_caption;
    std::string_view rule_mask;
    const metadata::GridOptionRow& row;

    // Element field_index - 1 of the window's fields, when the window has it.
    bool has_field() const;
    int box() const { return field_index - 1; }
    std::string text() const;
    char digit(int position) const;
};

// Fails the outcome with caption + message and asks for the focus on the
// field when it is enabled. Always returns false (the call ends).
bool report_failure(FieldCall& call, const char* message);

// Positions of apply_field_rules; the checks return false when they failed
// and the call ends.
bool check_required(FieldCall& call);
bool check_value_type(FieldCall& call);
bool check_unique(FieldCall& call);
void apply_lookup(FieldCall& call);
void apply_read_only(FieldCall& call);
void apply_default(FieldCall& call);
void apply_header_formula_step(FieldCall& call);
bool check_fixed_length(FieldCall& call);

// Typed values a user enters: plain decimal numbers, dates as yyyy-mm-dd
// (also yyyy-m-d and yyyy/m/d).
bool is_typed_number(std::string_view text);
bool is_typed_date(std::string_view text);

}  // namespace morvantis::rules::detail
