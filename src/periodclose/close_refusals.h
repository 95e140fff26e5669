#pragma once
// What refuses a business close (and the whole-database close) whatever the
// operator would answer. Both closes ask it before anything runs and again
// under their writers' lockout, where no other client can change it; the
// close windows ask it before their questions.
//   - the system not started (system_start_guard.h);
//   - a summary voucher out of date (ledger/vouchers/voucher_store.h: a row
//     it sums was deleted or changed since it was made) that holds rows the
//     close takes away: taken away, they could never be summed again, and
//     the voucher, never approved, would carry their old amounts for good.
#include <optional>
#include <string>

namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

// "记帐凭证F001中的单据已删除或修改,请重新产生凭证后再期末结转！", naming
// every such voucher that holds rows of the tables the close clears;
// nullopt when there is none. Reads only; throws db::DbError.
std::optional<std::string> out_of_date_voucher_refusal(db::Connection& account);

// The first of the refusals above; nullopt when the close may go on.
std::optional<std::string> close_refusal(db::Connection& account);

}  // namespace morvantis::periodclose
