#pragma once
// An account set made from an earlier template lacks what the template
// gained or corrected since; both reach the set when it is logged into.
//
// Tables the template gained: each is made in the set, with the template's
// rows, so what reads them (the close reads its carry-forward accounts)
// finds them in every set. Only the tables named here: a table an operator
// dropped from a set on purpose is not brought back. The tables are made and
// filled in one transaction (db::add_missing_tables); a second client
// logging in meanwhile finds them made.
//
// Columns the template gained in tables every set has: each is added where
// it is missing (alter table), empty, as the template has it for a row that
// says nothing; a second client adding it meanwhile is taken as done.
//
// Lookups the template corrected: a field row (gridoption) whose list and
// typed lookup texts are still exactly the ones the template had before its
// correction takes the template's texts; a row whose texts an operator
// changed keeps them. The template file is read only when a row still holds
// the old texts; the rows are written in one transaction, each only while it
// still holds them, so a second client mending meanwhile changes nothing.
//
// Failures (the template file missing or damaged when it is needed, the
// database refusing) throw db::DbError and leave the set as it was.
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

// A column the template gained after account sets were made from it: its
// table, its name and its type in the SQL both engines take.
struct AddedColumn {
    const char* table;
    const char* column;
    const char* type;
};
const std::vector<AddedColumn>& columns_added_to_template();

// Adds those `account` lacks, where it has their table; returns how many it
// added. Throws db::DbError.
int add_columns_added_to_template(db::Connection& account);

// A field's lookup the template corrected after account sets were made from
// it: the gridoption row of `table` and `field`, and the list and typed
// lookup texts (xzfieldname, xzfieldname1) it had before.
struct CorrectedLookup {
    const char* table;
    const char* field;
    const char* list;
    const char* typed;
};
const std::vector<CorrectedLookup>& lookups_corrected_in_template();

// Gives each row of `account` that still holds exactly a corrected lookup's
// old texts the template's texts, read from the template backup
// `template_path`; returns the rows mended.
int mend_lookups_corrected_in_template(db::Connection& account, const std::string& template_path);

}  // namespace morvantis::metadata
