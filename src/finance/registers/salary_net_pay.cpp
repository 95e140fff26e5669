#include "finance/registers/salary_net_pay.h"

#include "common/decimal.h"

#include "finance/registers/salary_voucher.h"
#include "ledger/voucher_makers/summary_replace_rows.h"
#include "ledger/vouchers/voucher_store.h"
#include "platform/db/connection.h"

namespace morvantis::finance {

std::int64_t compute_net_pay(db::Connection& connection) {
    db::Transaction transaction(connection);
    ledger::lock_voucher_tables(connection);
    // A row a booked G001 covers keeps the pay the ledger holds, and an
    // unposted G001 whose rows' pay changes is made again: of the rows a
    // voucher has summed, those whose pay would change are written as the
    // list writes them.
    const ledger::SummedRows summed = salary_rows();
    for (const db::Row& row :
         connection.query("select ID, SFGZ, JSX1, JSX2, JSX3, JSX4 from yggz where pzh is not null or pzjz is not null")
             .rows) {
        const Decimal net = row[2].decimal_or_zero() + row[3].decimal_or_zero() + row[4].decimal_or_zero() -
                            row[5].decimal_or_zero();
        if (!row[1].is_null() && (row[1].decimal_or_zero() - net).is_zero()) continue;
        const db::RowWrite write{db::RowWrite::Kind::Update, row[0], {{summed.amount_column, net}}};
        if (auto refusal = ledger::take_summed_row_write(connection, summed, kSalaryVoucherPrefix, write))
            throw db::WriteRefused(*refusal);
    }
    const std::int64_t rows = connection.execute(
        "update yggz set SFGZ = coalesce(JSX1, 0) + coalesce(JSX2, 0) + coalesce(JSX3, 0) - coalesce(JSX4, 0)");
    transaction.commit();
    return rows;
}

}  // namespace morvantis::finance
