#pragma once
// The entry window's save and delete of a voucher, without the window.
//
// The save checks the voucher as the window shows it, in this order, and
// refuses at the first fault with its message (VoucherSaveRefused), having
// written nothing: the number (empty, longer than 20 characters, one of the
// numbers the ledger close writes), the date, the attachments, that there is
// a line, then line by line the account and that exactly one side holds an
// amount, then that the totals agree, each amount taken at the four
// decimals it is stored with (0.00001 is no amount). It then writes in one
// transaction under the voucher lock (voucher_store.h): a new voucher whose
// number no other voucher holds, or the stored voucher rewritten under its
// header row, which it refuses unless the voucher is still unreviewed or
// rejected. A voucher saved is unreviewed.
//
// The delete removes the stored voucher in one transaction, refused unless
// it is unreviewed or rejected. Database failures throw db::DbError and
// leave everything as it was.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/decimal.h"
#include "ledger/vouchers/voucher.h"
#include "ledger/vouchers/voucher_error.h"
#include "ledger/vouchers/voucher_grid.h"
#include "ledger/vouchers/voucher_store.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::ledger {

inline constexpr const char* kBadDateMessage = "请输入正确的日期格式!";
inline constexpr const char* kAttachmentsNotNumberMessage = "请输入数值!";
inline constexpr const char* kAttachmentsNegativeMessage = "请输入正数!";
inline constexpr const char* kNoVoucherLinesMessage = "请输入凭证内容!";
inline constexpr const char* kUnknownAccountMessage = "科目录入有误,请核对!";
inline constexpr const char* kOneSideMessage = "借方和贷方不能同时为零，也不能同时不为零！";
inline constexpr const char* kVoucherSavedMessage = "此单据已保存成功!";
inline constexpr const char* kDeleteVoucherQuestion = "确定要删除该凭证吗?";

// A carry-forward voucher's number (kCloseVoucherNumbers) typed in.
std::string close_voucher_number_message(std::string_view number);

// What the window shows, as text.
struct VoucherEntry {
    std::string number;       // 凭证编号
    std::string date;         // 日期
    std::string type;         // 凭证类别
    std::string attachments;  // 附件
    std::string poster;       // 过帐
    std::string reviewer;     // 审核
    std::string maker;        // 制单
    VoucherLayout layout = VoucherLayout::Amount;
    std::vector<VoucherGridLine> lines;
};

struct VoucherTotals {
    Decimal debit;
    Decimal credit;
};

// The sums of the lines' debit and credit cells (the number each begins
// with, each to the fourth place as stored; none counts 0), as the window
// shows them while lines are typed and as the save checks them.
VoucherTotals voucher_line_totals(const std::vector<VoucherGridLine>& lines);

// The field a refusal is about, for the window to put the focus in.
enum class VoucherField { Number, Date, Attachments, Lines };

class VoucherSaveRefused : public VoucherError {
public:
    VoucherSaveRefused(const std::string& message, VoucherField field, std::optional<int> line = std::nullopt,
                       std::optional<VoucherTotals> totals = std::nullopt)
        : VoucherError(message), field(field), line(line), totals(totals) {}
    VoucherField field;
    std::optional<int> line;               // the line at fault (0 is the first)
    std::optional<VoucherTotals> totals;   // once the lines passed: the totals the window shows
};

struct VoucherSaveRequest {
    VoucherEntry entry;
    // The number the shown voucher is stored under; nullopt for a new
    // voucher, which the save inserts.
    std::optional<std::string> stored_number;
    std::string operator_name;  // the maker of a new voucher whose maker box is empty
};

struct SavedVoucher {
    std::int64_t id = 0;
    std::string number;  // as stored: trimmed
    VoucherTotals totals;
    std::string maker;
};

// The voucher the entry would store, checked as above (nothing is read
// but the chart of accounts through `accounts`). Throws VoucherSaveRefused.
Voucher checked_entry_voucher(const VoucherSaveRequest& request, const AccountLookup& accounts);

// Checks and stores the voucher. Throws VoucherSaveRefused, with nothing
// written; the number and state refusals of the store come as refusals of
// the number field with the totals.
SavedVoucher save_entry_voucher(db::Connection& connection, const VoucherSaveRequest& request,
                                const AccountLookup& accounts);

// Deletes the voucher stored under `stored_number`. Returns whether anything
// was deleted (false when it is gone already). Throws VoucherError when it
// is no longer unreviewed or rejected; nothing is deleted then.
bool delete_entry_voucher(db::Connection& connection, std::string_view stored_number);

}  // namespace morvantis::ledger
