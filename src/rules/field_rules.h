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
//   4 lookup: "1" pick list, "2" values in use, "3" typed text
//
// "0", a digit a rule does not know and a missing character switch the rule
// off. The positions run in order; a failed check (1, 2, 3, 8) shows the
// caption followed by its message, clears `validation_passed`, moves the
// focus to the field when it is enabled and ends the call.
//
// The engine keeps no state between calls and reads the rule row afresh on
// every call. A database error inside a rule is shown to the operator and
// fails the validation; it never leaves the engine.
#include <string>
#include <string_view>

#include "rules/rule_host.h"

namespace morvantis::session {
struct LoginContext;
}
namespace morvantis::rules {

// Mask characters a window passes (positions counted from 1).
char mask_digit(std::string_view rule_mask, int position);

// The masks the callers pass.
namespace masks {
inline constexpr const char* kAddLoad = "000011";
inline constexpr const char* kModifyLoad = "00001";
inline constexpr const char* kLookupButton = "00010";
inline constexpr const char* kEnterLookup = "0003000";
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
void apply_field_rules(session::LoginContext& context, RuleHost& form, RecordAccess* data_control, int field_index,
                       std::string_view table_name, std::string_view field_caption, std::string_view rule_mask);

// A save's validation pass: `validation_passed` := True, then the rules of
// every visible field from index 0 (up to `field_limit` fields when it is
// not negative) with the field's caption; the pass goes on after a failure.
// Returns `validation_passed`.
bool run_validation_pass(session::LoginContext& context, RuleHost& form, RecordAccess* data_control,
                         std::string_view table_name, std::string_view rule_mask, int field_limit = -1);

// The load-time calls (read-only, defaults): every field 0 to `last_field_index`.
void apply_rules_to_fields(session::LoginContext& context, RuleHost& form, RecordAccess* data_control,
                           std::string_view table_name, std::string_view rule_mask, int last_field_index);

// The composite key of the add ("001") and modify ("002") windows: for each
// `gridoption` row of the table with a `someonly`, the fields it names (two
// characters per `xh`) must not together repeat a stored record; a modify
// compares with the other records only. On a repeat: "编码复合性查询重复错误."
// and `validation_passed` := False.
void check_composite_unique(session::LoginContext& context, RuleHost& form, RecordAccess* data_control,
                            std::string_view table_name, std::string_view mode);

// The header totals from the stored lines of document `document_no`
// (mask position 7 "3"): each "#NN" formula of the lines table's rows writes
// the total of its column into header field NN. All totals are computed
// before any is written: when one cannot be (a query the database refuses,
// a column the lines table lacks) a message is shown, nothing is written,
// `validation_passed` := False and the result is false, so the save stops
// before it stores anything.
bool recalc_header_totals_from_db(session::LoginContext& context, RuleHost& form, std::string_view lines_table,
                                  std::string_view document_no, std::string_view rule_mask);

// One column of a document's lines grid (the line-grid layout add<X>2):
// the null default of the current line's cell, then under "2" the column's
// line formulas (each write stored at once) and grid totals, under "3" its
// grid totals only. `column_index` is the grid column a total sums.
void apply_grid_cell_rules(session::LoginContext& context, RuleHost& form, int column_index,
                           std::string_view lines_grid_table, std::string_view field_caption,
                           std::string_view rule_mask);

}  // namespace morvantis::rules
