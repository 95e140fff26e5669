#pragma once
// Whether a voucher on the entry window holds input its clerk has not saved:
// what is on screen against what the window showed last (a voucher loaded or
// saved, or an empty one). A line with nothing in it (added and left blank)
// is no input.
#include "ledger/vouchers/voucher_save.h"

namespace morvantis::ledger {

bool voucher_entry_changed(const VoucherEntry& shown, const VoucherEntry& now);

}  // namespace morvantis::ledger
