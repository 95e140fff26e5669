#pragma once
// A posted row of the count sheet `pdb` is not changed: the stock it set
// and the ledger rows it made stand for it (stock_count_posting.h). The
// guard goes on every list's recordset over `pdb` (the count sheet, the
// report settings' page of it), so that every change written through a
// list (the modify window, a grid cell) passes it inside the write's own
// transaction, under the stock book's lock (stock/stock_book.h), which the
// posting takes before it reads the rows: no posting falls between the
// check and the write. The refusal is "该单据已入帐,不能修改！". New rows and
// deletes are not its concern.
#include "platform/db/paged_recordset.h"

namespace morvantis::inventory {

db::WriteGuard posted_count_row_guard();

}  // namespace morvantis::inventory
