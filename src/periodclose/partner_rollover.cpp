/*
 * Rebuilds the partner statistics and carries their balances over as the new opening rows, in one
 * transaction.
 */
#include "periodclose/partner_rollover.h"

#include "finance/arap/partner_balances.h"
#include "platform/db/connection.h"

namespace morvantis::periodclose {

void roll_partner_balances(db::Connection& connection) {
    db::Transaction transaction(connection);
    // The rebuild has to come before the deletes: it starts from the old openings, which the
    // deletes remove.
    finance::arap::rebuild_partner_balances(connection);
    connection.execute("delete from qcys");
    connection.execute("delete from qcyf");
    connection.execute("insert into qcys (khbm, khmc, je, yffl) select khbm, khmc, ye, 0.00 from ysktj");
    connection.execute("insert into qcyf (gysbm, gysmc, je, yffl) select gysbm, gysmc, ye, 0.00 from yfktj");
    transaction.commit();
}

}  // namespace morvantis::periodclose
