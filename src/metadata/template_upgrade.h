#pragma once
// An account set made from an earlier template lacks the tables the template
// gained since. Each is made in it, with the template's rows, when the set
// is logged into, so what reads them (the close reads its carry-forward
// accounts) finds them in every set. Only the tables named here: a table an
// operator dropped from a set on purpose is not brought back.
//
// Transaction: the tables are made and filled in one (db::add_missing_tables);
// a second client logging in meanwhile finds them made. Failures (the
// template file missing or damaged, the database refusing) throw
// db::DbError and leave the set as it was.
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}

namespace morvantis::metadata {

// The close's carry-forward accounts: which accounts each close voucher
// carries, their names, its summary and its side.
inline constexpr const char* kCarryAccountsTable = "jzkmgs";

// The tables the template gained after account sets were first made from it.
const std::vector<std::string>& tables_added_to_template();

// Makes those `account` lacks from the template backup `template_path`.
void add_tables_added_to_template(db::Connection& account, const std::string& template_path);

}  // namespace morvantis::metadata
