#pragma once
// The payables statistic `yfktj` (one row per supplier) and the receivables
// statistic `ysktj` (one row per customer), rebuilt from the opening
// payables and receivables, the posted stock-in and stock-out documents, the
// payments and receipts and the current-account expenses (what counts is in
// partner_sources.h). The receivables and payables window runs it at every
// opening; the business period close runs it before it rolls each partner's
// balance over.
//
// Each source is summed for all partners in one grouped statement, a
// missing amount counting as 0. Every opening row gives a row (the sums of a
// code that the opening table repeats land on its first row); a partner the
// documents alone name gets a row with the name of the first source that
// met it; the documents without a partner code are gathered on one row
// without code. Every row carries ye = jcje - js1 - js2 - js3 + zj1 + zj2.
//
// One transaction: both tables are dropped, re-created from their
// `gridoption` rows and filled, or nothing changes; another client sees the
// old tables until it commits. Throws metadata::MetadataError when a table cannot
// be made, db::DbError when a read or write fails.
namespace morvantis::db {
class Connection;
}
namespace morvantis::finance::arap {

void rebuild_partner_balances(db::Connection& connection);

}  // namespace morvantis::finance::arap
