#pragma once
// The rows of the registers that a summary voucher sums (payments `fkd` and
// receipts `skd` by F001 and S001, salaries `yggz` by G001) as the voucher
// booked them: once that voucher is posted to the ledger or closed, a row it
// covers is neither changed nor deleted, or the register would tell another
// figure than the ledger holds. New rows are free: no voucher covers them.
//
// The guard goes on the register list's recordset, so every write through
// the list (the add and modify windows, the delete, a grid cell) passes it
// inside its own transaction, under the voucher lock (voucher_store.h), so
// that no voucher is posted between the check and the write. The refusal is
// the one every covered summed row gets (ledger::booked_cover_refusal):
// "记帐凭证F001已登帐,请先反登帐后再修改！", "...已结转,不能删除！".
#include <string>

#include "ledger/voucher_makers/summary_replace_rows.h"
#include "platform/db/paged_recordset.h"

namespace morvantis::finance {

db::WriteGuard covered_register_row_guard(ledger::SummedRows rows, std::string number_prefix);

}  // namespace morvantis::finance
