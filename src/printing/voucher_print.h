#pragma once
// Printing one stored accounting voucher through the template JZPZ: the
// company name in A1, the voucher's heading line in A4, one row per line
// from row 6 (summary, account code, account name, debit, credit), the
// total row "合计" with the header's totals, the signature line under it,
// and a frame from row 5 down to the total row; then report.xlsx and its
// preview.
#include <string>

namespace morvantis::db {
class Connection;
}
namespace morvantis::session {
struct LoginContext;
}

namespace morvantis::printing {

inline constexpr const char* kVoucherTemplate = "JZPZ.xls";
inline constexpr const char* kVoucherPrintRight = "凭证输入打印";
inline constexpr const char* kNoVoucherToPrintText = "无数据打印";

// Prints the voucher stored under `voucher_number` as the store reads it
// (ledger::read_voucher): its lines in the order written, amounts with two
// decimals, a NULL text or amount left empty. Without a stored header the
// sheet holds "合计" alone under row 5. `heading` and `signature` are
// written as given. Any failure before the printout is saved (no template
// or no sheet "sheet1", a database error, a printout that cannot be saved)
// shows the print error message, closes the workbooks and returns false;
// true once report.xlsx is saved and on its way to the preview.
bool print_voucher_to_excel(db::Connection& account_connection, const std::string& company_name,
                            const std::string& template_name, const std::string& heading,
                            const std::string& signature, const std::string& voucher_number);

// The voucher windows' print command for the number in their number field:
// the operator's right "凭证输入打印" (a refusal is told by the rights check),
// "无数据打印" when no voucher is stored under the number, otherwise the
// print of the stored voucher, headed and signed from its header. What the
// window shows and has not saved is not printed. Returns whether it was
// printed.
bool print_stored_voucher(session::LoginContext& context, const std::string& number_text);

}  // namespace morvantis::printing
