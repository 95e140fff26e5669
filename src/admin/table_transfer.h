#pragma once
// The developer transfer tools: every row of one table copied from a source
// database into the same table of a target database, and the voucher lines'
// account names filled from the chart of accounts.
//
// Transactions and refusals:
// - transfer_table empties the target table and copies the rows in one
//   transaction on the target (metadata::copy_table_rows, mode "01"): every
//   `ID` is kept. A blank or unusable table name, or a table either side
//   lacks, is refused (forms::FormsError) before anything is written.
// - fill_voucher_account_names is one statement.
// The connections are the caller's own, never the login's.
#include <cstdint>
#include <string>
#include <string_view>

namespace morvantis::db {
class Connection;
}

namespace morvantis::admin {

void transfer_table(db::Connection& source, db::Connection& target, std::string_view table);
// The refusals of transfer_table alone, for the window before it asks.
void check_transfer_table(db::Connection& source, db::Connection& target, std::string_view table);

// Sets `jzpz2.j3` of every voucher line whose account the chart has to the
// account's name; returns the lines written.
std::int64_t fill_voucher_account_names(db::Connection& connection);

// The connection text of an embedded-engine database file the operator
// picked ("<folder>/<name>.sqlite"); throws forms::FormsError for another file.
std::string embedded_file_connection_string(const std::string& path);

}  // namespace morvantis::admin
