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
// (its blank lines removed first) in one transaction and hands back the
// mapped header values for the window's header fields (they are stored when
// the operator saves); the window then asks whether the order is complete.
// A posted receiving document is never pulled into. This file is the
// service, without a window: it decides and writes the pull; the window's
// steps around it (the list, the questions, the messages) are
// forms/document_pull_actions.h.
#include <optional>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "kinds/posting_state.h"
#include "platform/db/value.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}
namespace morvantis::forms {

inline constexpr const char* kPullWindowName = "FrmLoadForm";
inline constexpr const char* kPullWindowCaption = "调单选择";
inline constexpr const char* kPullQuestionPrefix = "确定要把单号：";
inline constexpr const char* kPullQuestionSuffix = "的单据转入？";
inline constexpr const char* kNoReceivingNumberMessage = "目标单据中的单号为空，不能转入。";
inline constexpr const char* kNoSourceDocumentMessage = "原单号不存在，不能转入。";
inline constexpr const char* kPostedDocumentMessage = kinds::kPostedNoNewLineMessage;
inline constexpr const char* kCompletionQuestion = "调入单据完成，请确认是否将此采购设定为单据完成状态？";
inline constexpr const char* kOpenOrderState = "未完成";
inline constexpr const char* kCompletedOrderState = "已完成";
// The mask of the pull labels: the fourth character "3" is the pull variant of the lookup rule.
inline constexpr const char* kPullRuleMask = "0003000";

// "确定要把单号：" + number + "的单据转入？"
std::string pull_question(const std::string& number);

// The source prefix of a receiving header's pull field: the `xz` of the
// field's row (found by column name) without its "#". nullopt when the
// field has no row or is no pull field.
std::optional<std::string> pull_source_prefix(db::Connection& connection, const std::string& header_table,
                                              const std::string& field_name);

// The pick list's select without its condition:
//   select "dh" as "单号", "xh" as "型号", ... from <prefix>2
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

enum class PullOutcome {
    Pulled,      // lines appended, header fields written, lines shown again
    NoReceiver,  // the window shows no document: "目标单据中的单号为空，不能转入。"
    NoSource,    // the order has no lines or no header: "原单号不存在，不能转入。"
    Posted,      // the receiving document is posted: "该单据已入帐,不能新增！"
    Failed,      // the mapping or the database refused: shown, nothing changed
};

// A receiving header field (index from 0) and the text the pull writes into it.
struct PulledHeaderValue {
    int index;
    std::string text;
};

// What the mapping's defaults "#WORKTIME" and "#WORKNAME" write.
struct PullDefaults {
    CivilDate work_date;
    std::string user;  // the operator, as logged in
};

struct PullResult {
    PullOutcome outcome = PullOutcome::Pulled;
    std::string failure;                         // Failed: what refused
    std::vector<PulledHeaderValue> header_writes;  // Pulled: in mapping order
};

// The copy of order `source_number` (prefix `source_prefix`) into document
// `receiving_number` of `kind`, whose header has `header_field_count`
// fields. Everything is read and checked first; then, in one transaction,
// the receiving lines without goods model or brand are deleted and one line
// per order line is appended (DH the receiving number, then each line row's
// default and source value). The header rows' defaults and source values
// come back in `xh` order, for the window's header fields. The defaults
// "#WORKTIME" and "#WORKNAME" are `defaults`' working date and operator.
PullResult pull_order_lines(db::Connection& connection, const PullDefaults& defaults,
                            const kinds::DocumentKind& kind, const std::string& receiving_number,
                            int header_field_count, const std::string& source_prefix,
                            const std::string& source_number);

// Marks the order's lines and header "已完成", in one transaction.
void complete_source_order(db::Connection& connection, const std::string& source_prefix,
                           const std::string& source_number);

}  // namespace morvantis::forms
