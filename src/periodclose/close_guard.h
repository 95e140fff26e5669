#pragma once
// What keeps a close's backup and its clearing of one mind: the close holds
// the account set's writers' lockout (db::Connection::lock_out_other_writers)
// from before its backup to the end of its roll-over, so no other client's
// save, post, unpost, voucher or register write falls between the two; and
// inside the roll-over's transaction it checks that each table it backed up
// and is about to empty still holds the rows it backed up (their number and
// their largest `ID`: identities are never given twice, so a row added or
// removed since shows), and that its connection still holds the lockout (a
// lost server session lets go of it). Either failing refuses the close
// before anything is cleared.
//
// Nothing is asked or shown here; the caller asked its questions before it
// took the lockout.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

// How long a close waits for the writes under way on other computers.
inline constexpr std::chrono::seconds kCloseWaitForWriters{15};
inline constexpr const char* kWritersBusyMessage = "其他电脑正在保存数据，期末结转没有进行，请稍后再试。";
inline constexpr const char* kLockoutLostMessage =
    "与数据库的连接中断过，不能确认备份之后数据没有变动，期末结转已取消，数据没有清除。请重新结转。";

// What the backup held of one table it saved and the clearing empties.
struct BackedUpTable {
    std::string table;
    long long rows = 0;
    std::string last_id;  // the largest `ID` as text; empty without rows or an `ID`
    bool operator==(const BackedUpTable&) const = default;
};

// The tables of `groups` (table groups) as they are now, in group order.
std::vector<BackedUpTable> read_backed_up_tables(db::Connection& account, const std::vector<std::string>& groups);

// The refusal when a table differs from what was backed up, or `account`
// no longer locks other writers out; nullopt when the clearing may go on.
// Runs inside the roll-over's transaction.
std::optional<std::string> backed_up_tables_changed(db::Connection& account,
                                                    const std::vector<BackedUpTable>& backed_up);

}  // namespace morvantis::periodclose
