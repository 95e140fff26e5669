#pragma once
// The field-rule engine: every metadata-driven window checks, looks up,
// locks, defaults, computes and length-checks its fields through these
// calls. A field's rules are stored in its `gridoption` row (found by table
// name and caption); the calling event passes a rule mask, a short string
// of digits whose character p selects the variant of rule p:
//
//   1 required "1"            5 read-only: "1" disable, "2" grid before-edit
//   2 value type "1"          6 default value "1"
//   3 unique: "1" adding,     7 formulas: "1" header formula step here;
//     "2" modifying, "3"        "2"/"3" in the grid engine and header totals
//     document header         8 fixed length "1"
//   4 lookup: "1" pick list, "2" values in use, "3" typed text, "4" the
//     typed text's exact match alone (a field left by Tab or a click)
//
// "0", a digit a rule does not know and a missing character switch the rule
// off. The positions run in order; a failed check (1, 2, 3, 8) reports the
// caption followed by its message, fails the outcome, asks for the focus on
// the field when it is enabled and ends the call.
//
// The engine keeps no state between calls and reads the rule row afresh on
// every call. It shows nothing: every call returns a RuleOutcome with the
// messages in the order they arose, which the window shows. A database
// error inside a rule becomes such a message and fails the outcome; it never
// leaves the engine. Lookups and formulas act on the window through
// RuleHost as they run (a write is a change of the field, a pick list is
// modal).
#include <stdexcept>
#include <string>
#include <string_view>

#include <vector>

#include "rules/rule_host.h"
#include "rules/rule_outcome.h"

namespace morvantis::rules {

// Mask characters a window passes (positions counted from 1).
char mask_digit(std::string_view rule_mask, int position);

// The masks the callers pass.
namespace masks {
inline constexpr const char* kAddLoad = "000011";
inline constexpr const char* kModifyLoad = "00001";
inline constexpr const char* kLookupButton = "00010";
inline constexpr const char* kEnterLookup = "0003000";
// A field left (Tab, Shift+Tab, a click elsewhere in its window) after it
// was typed in: what Enter fills for a text that names a row exactly, and
// nothing else (no list, no message), so the fields hold the same whichever
// way the clerk left the field. A text that names no row empties the name
// beside it, as Enter does.
inline constexpr const char* kLeaveLookup = "0004000";
inline constexpr const char* kAddSave = "11100011";
inline constexpr const char* kModifySave = "11200011";
inline constexpr const char* kRateAddSave = "1110001";
inline constexpr const char* kDocumentLoad = "00001";
inline constexpr const char* kHeaderChange = "0000001";
inline constexpr const char* kStockDocumentSave = "11300";
inline constexpr const char* kCashDocumentSave = "11100";
inline constexpr const char* kGridBeforeEdit = "00002";
inline constexpr const char* kNewDocument = "000001";
inline constexpr const char* kValuesInUse = "00020";
inline constexpr const char* kGridAfterEdit = "0000002";
inline constexpr const char* kGridLineDeleted = "0000003";
inline constexpr const char* kHeaderTotals = "0000003";
inline constexpr const char* kCompositeAdd = "001";
inline constexpr const char* kCompositeModify = "002";
}  // namespace masks

// The messages, each shown after the field's caption.
inline constexpr const char* kRequiredMessage = "不能为空!";
inline constexpr const char* kNumberMessage = "为数值型字段,请确认输入数字!";
inline constexpr const char* kDateMessage = "为日期型字段,请确认正确的日期!";
inline constexpr const char* kUniqueMessage = "已经存在!";
inline constexpr const char* kFixedLengthMessage = "为固定长度的项目,请确认正确的输入!";
inline constexpr const char* kCompositeMessage = "编码复合性查询重复错误.";
inline constexpr const char* kLookupMissMessage = "输入错误，请查正再输入。";

// One header field of `form` under `rule_mask`. `field_index` counts from 1
// (element field_index - 1 of the window's fields). `data_control` is the
// record the window edits (nullptr when it has none); only the unique check
// of a modify ("2") and of a document header ("3") reads it.
RuleOutcome apply_field_rules(const RuleContext& context, RuleHost& form, RecordAccess* data_control,
                              int field_index, std::string_view table_name, std::string_view field_caption,
                              std::string_view rule_mask);

// A save's validation pass: the rules of every visible field from index 0
// (up to `field_limit` fields when it is not negative) with the field's
// caption; the pass goes on after a failure, so every failing field
// reports, and the last failure's field takes the focus.
RuleOutcome run_validation_pass(const RuleContext& context, RuleHost& form, RecordAccess* data_control,
                                std::string_view table_name, std::string_view rule_mask, int field_limit = -1);

// The load-time calls (read-only, defaults): every field 0 to `last_field_index`.
RuleOutcome apply_rules_to_fields(const RuleContext& context, RuleHost& form, RecordAccess* data_control,
                                  std::string_view table_name, std::string_view rule_mask, int last_field_index);

// A save's names for the codes typed without their lookup: every visible
// field (up to `field_limit` fields when it is not negative) whose rule row
// looks typed text up and that holds a code, while the field after it, its
// name (a field with no lookup of its own), is empty, takes the lookup's
// row for that exact code as Enter in the field would: each of the row's
// further columns into the field it fills, where that field is empty (a
// null column leaves it). One query per such field; a code that names no
// row exactly changes nothing. A database error becomes a message of the
// failed outcome, as in every rule call.
RuleOutcome fill_names_of_typed_codes(const RuleContext& context, RuleHost& form, std::string_view table_name,
                                      int field_limit = -1);

// The composite key of the add ("001") and modify ("002") windows: for each
// `gridoption` row of the table with a `someonly`, the fields it names (two
// characters per `xh`) must not together repeat a stored record; a modify
// compares with the other records only. On a repeat the outcome fails with
// the plain message "编码复合性查询重复错误.".
RuleOutcome check_composite_unique(const RuleContext& context, RuleHost& form, RecordAccess* data_control,
                                   std::string_view table_name, std::string_view mode);

// A header total: the text header field `field` (from 0) is to show.
struct HeaderTotal {
    int field = 0;
    std::string text;
    bool operator==(const HeaderTotal&) const = default;
};

// The header totals cannot be computed (a query the database refuses, a
// column the lines table lacks); what() is the operator's message.
class HeaderTotalsRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The header totals from the stored lines of document `document_no`
// (mask position 7 "3"), for a header of `field_count` fields: each "#NN"
// formula of the lines table's rows gives header field NN the total of its
// column, "0.00" each when `lines_shown` is false (the window shows no line).
// In `xh` order, `calc` before `calc1` before `calc2`: a later total of the
// same field stands. Another mask gives none. Every total is computed
// before any is handed back: throws HeaderTotalsRefused when one cannot be,
// so the save stops before it stores anything.
std::vector<HeaderTotal> header_totals_from_db(db::Connection& connection, std::string_view lines_table,
                                               std::string_view document_no, std::string_view rule_mask,
                                               int field_count, bool lines_shown);

// One column of a document's lines grid (the line-grid layout add<X>2):
// the null default of the current line's cell, then under "2" the column's
// line formulas (each write stored at once) and grid totals, under "3" its
// grid totals only. `column_index` is the grid column a total sums.
RuleOutcome apply_grid_cell_rules(const RuleContext& context, RuleHost& form, int column_index,
                                  std::string_view lines_grid_table, std::string_view field_caption,
                                  std::string_view rule_mask);

}  // namespace morvantis::rules
