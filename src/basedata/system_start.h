#pragma once
// System start and un-start from the opening stock.
//
// The start turns the opening stock of every stock balance row into its
// current stock, zeroes the period receipts and issues, writes one "期初库存"
// row per balance row into the stock ledger and sets the started flag: the
// `appreadonly` of the `gridoption` rows SPDAMX/QCSL and SPDAMX/QCDJ, which
// also locks the opening quantity and cost in the add and modify windows.
// The un-start zeroes the current stock and the period columns, empties the
// stock ledger and clears the flag. The opening columns are never touched.
//
// Each runs in one transaction and re-reads the started flag in it, so that
// what was asked before still holds when it writes: a failure changes
// nothing. The questions and messages around them are the window's
// (system_start_actions.h).
namespace morvantis::db {
class Connection;
}

namespace morvantis::basedata {

inline constexpr const char* kAlreadyStartedMessage = "系统已经启用。";
inline constexpr const char* kStartQuestion = "系统启用将商品的期初库存转化为现有库存信息，请确认是否继续？";
inline constexpr const char* kStartDoneMessage = "系统启用完成！";
inline constexpr const char* kUnstartQuestion = "系统启用将商品的现有库存信息转化为期初库存，请确认是否继续？";
inline constexpr const char* kUnstartPostedQuestion =
    "库存台帐中已有期初库存以外的记录（已入帐的单据），反启用将删除全部库存台帐记录，请再次确认是否继续？";
inline constexpr const char* kUnstartDoneMessage = "系统反启用完成！";
inline constexpr const char* kFlagMissingMessage =
    "找不到系统启用标志（gridoption 中表 SPDAMX 字段 QCSL 的记录），不能启用系统。";

// What a start or un-start did; Declined and Failed are the window's (the
// operator said no; the database refused and the operator was told).
enum class StartOutcome { Done, Declined, AlreadyStarted, FlagMissing, Failed };

// Whether the started flag is set; nullopt when its row is missing.
struct StartedFlag {
    bool present = false;
    bool started = false;
};
StartedFlag read_started_flag(db::Connection& connection);

// The start: FlagMissing or AlreadyStarted (nothing written) when the flag
// says so at the time it writes, Done otherwise. Throws db::DbError.
StartOutcome open_opening_stock(db::Connection& connection);
// Whether the stock ledger holds rows besides the opening stock (posted
// documents), which an un-start deletes too.
bool ledger_has_posted_rows(db::Connection& connection);
// The un-start. Throws db::DbError.
StartOutcome close_opening_stock(db::Connection& connection);

}  // namespace morvantis::basedata
