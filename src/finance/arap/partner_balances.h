#pragma once
// The payables statistic `yfktj` (one row per supplier) and the receivables
// statistic `ysktj` (one row per customer), rebuilt from the opening
// payables and receivables, the posted stock-in and stock-out documents, the
// payments and receipts and the current-account expense documents. The
// receivables and payables window runs it at every opening; the business
// period close runs it before it rolls each partner's balance over.
//
// One transaction: both tables are dropped, re-created from their
// `gridoption` rows and filled, or nothing changes. Throws db::DbError.
namespace morvantis::db {
class Connection;
}
namespace morvantis::finance::arap {

void rebuild_partner_balances(db::Connection& connection);

}  // namespace morvantis::finance::arap
