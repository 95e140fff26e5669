#pragma once
// The buttons of the expense and income document windows that write,
// around their services (expense_save.h, ledger/voucher_makers/line_voucher.h): each
// reads the window, asks first, calls the service, then tells the result
// and shows the document as stored. No question or message is shown while a
// transaction is open.
namespace morvantis::forms {
class DocumentForm;
}
namespace morvantis::documents {
class BusinessDocumentWindow;
}

namespace morvantis::finance {

inline constexpr const char* kNoExpenseDocumentToSaveMessage = "无单据数据可保存!";
inline constexpr const char* kNoVoucherDataMessage = "无数据转入记帐凭证？";
inline constexpr const char* kMakeVoucherQuestion = "请确认是否把本单转入记帐凭证？";

// The save button: refuses a document whose own voucher is posted or closed,
// runs the header field rules, stores the document, tells each cut of a
// monthly limit and then "保存成功!". True when the document was stored.
bool save_expense_document(forms::DocumentForm& form);

// Before the line delete asks its question: false, having said why, when
// the document's own voucher is posted or closed.
bool expense_line_delete_allowed(forms::DocumentForm& form);

// The voucher button: the save ("保存成功!" only when the window showed
// changes not stored yet), then (a total of 0 refused with
// "无数据转入记帐凭证？") the question "请确认是否把本单转入记帐凭证？" and the
// voucher from the document's lines; its message is shown after the call
// and the window shows the document again (凭证状态 已转入).
void make_expense_voucher(documents::BusinessDocumentWindow& window);

}  // namespace morvantis::finance
