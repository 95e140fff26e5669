#pragma once
// Pulling one document into another: a stock-in document is filled from an
// open purchase order, a stock-out document from an open sales order. The
// receiving header's pull field (its `gridoption` row has `xz` "#" followed
// by the source prefix, "cgd" or "xsdj") names the source kind; the source
// tables are the prefix followed by "1" (header) and "2" (lines). Which
// source column fills which receiving field comes from `comparetable`:
//   header rows (tablename = receiving header table, Ctablename = prefix):
//     the source header's column `xzfieldname` (or the default `mr_data`)
//     into receiving header field `xh` (index xh - 1);
//   line rows (tablename = "ADD" + receiving lines table): the source line's
//     column `xzfieldname` (or the default) into the receiving column
//     `fieldname`; rows with Cxh > 0 are also the pick list's columns.
//
// The pull appends every line of the chosen order to the receiving document
// (its blank lines removed first) in one transaction, writes the mapped
// header values into the window's header fields (they are stored when the
// operator saves), shows the lines again, and asks whether the order is
// complete. A posted receiving document is never pulled into.
#include <optional>
#include <string>

#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::forms {

class DocumentForm;

inline constexpr const char* kPullWindowName = "FrmLoadForm";
inline constexpr const char* kPullWindowCaption = "调单选择";
inline constexpr const char* kPullQuestionPrefix = "确定要把单号：";
inline constexpr const char* kPullQuestionSuffix = "的单据转入？";
inline constexpr const char* kNoReceivingNumberMessage = "目标单据中的单号为空，不能转入。";
inline constexpr const char* kNoSourceDocumentMessage = "原单号不存在，不能转入。";
inline constexpr const char* kPostedDocumentMessage = "该单据已入帐,不能新增！";
inline constexpr const char* kCompletionQuestion = "调入单据完成，请确认是否将此采购设定为单据完成状态？";
inline constexpr const char* kOpenOrderState = "未完成";
inline constexpr const char* kCompletedOrderState = "已完成";
// The mask of the pull labels: the fourth character "3" is the pull variant of the lookup rule.
inline constexpr const char* kPullRuleMask = "0003000";

// Whether the document on `form` is stored as posted ("已入帐" in the
// header's `rzzt`); false without a document or for a kind that keeps no
// posting state. Throws db::DbError when the header cannot be read.
bool document_is_posted(DocumentForm& form);

// "确定要把单号：" + number + "的单据转入？"
std::string pull_question(const std::string& number);

// The source prefix of a receiving header's pull field: the `xz` of the
// field's row (found by column name) without its "#". nullopt when the
// field has no row or is no pull field.
std::optional<std::string> pull_source_prefix(db::Connection& connection, const std::string& header_table,
                                              const std::string& field_name);

// The pick list's select without its condition:
//   select "dh" as "单号", "xh" as "型号", ... from "cgd2"
// one column per line row with Cxh > 0, in Cxh order, under its
// `cgridcaption`; a numeric row (`fieldtype` "N...") only when the second
// character of its `SHOW_MODULE` is "0" or "1". Columns and tables are
// checked against the catalogue. Throws FormsError when the source lines
// table or a listed column does not exist or a listed row has no caption.
std::string build_import_picker_select(db::Connection& connection, const std::string& receiving_lines_table,
                                       const std::string& source_prefix);

// The list of open order lines: the picker select + " where djzt=? order by dh".
struct PullList {
    std::string source_prefix;
    std::string select;
    db::Params params;
};

// The pull label of a document window: checks the pull field
// (`field_name` of the window's header table, its row's lookup mask
// character 4 being "3"), sets the hand-over values (caller_form,
// current_table_name, pull_target_line_table, pull_source_table,
// lookup_field_index := field_number) and returns the list to show.
// nullopt (nothing shown) when the field is no pull field or the mask has no
// pull variant; a posted receiving document is refused with "该单据已入帐,
// 不能新增！". Failures to build the list are shown and give nullopt.
std::optional<PullList> prepare_pull_list(DocumentForm& form, const std::string& field_name, int field_number = 1,
                                          const std::string& rule_mask = kPullRuleMask);

// prepare_pull_list, then the pick list `FrmLoadForm` modal over it; returns
// when it has closed. False when nothing was shown.
bool show_pull_document_list(DocumentForm& form, const std::string& field_name, int field_number = 1,
                             const std::string& rule_mask = kPullRuleMask);

enum class PullOutcome {
    Pulled,        // lines appended, header fields written, lines shown again
    NoReceiver,    // the window shows no document: "目标单据中的单号为空，不能转入。"
    NoSource,      // the order has no lines or no header: "原单号不存在，不能转入。"
    Posted,        // the receiving document is posted: "该单据已入帐,不能新增！"
    Failed,        // the mapping or the database refused: shown, nothing changed
};

// The copy of order `source_number` (prefix `source_prefix`) into the
// document on `form`, after the operator confirmed it. The receiving lines
// table is the window's kind's. In one transaction: the receiving lines
// without goods model or brand are deleted and one line per order line is
// appended (DH the receiving number, then each line row's default and
// source value). Then the header rows write their defaults and source
// values into the window's header fields, in `xh` order, through the
// window's change handling; the lines are shown again; and the completion
// question follows: Yes marks the order's lines and header "已完成" in one
// transaction. `document_busy` is set while copying and cleared on every path.
PullOutcome import_source_document(DocumentForm& form, const std::string& source_prefix,
                                   const std::string& source_number);

}  // namespace morvantis::forms
