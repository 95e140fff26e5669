#pragma once
// Account sets: rows of table ztgl in the main database, each naming a
// database of its own made from the template backup. The services make,
// register again and delete them; they show nothing: what they have to
// tell comes back in the SetupReport, and the one question (whether to
// register a database the server holds already) is asked through the
// caller's SetupQuestion before anything is written. The window actions
// that tell and ask are windows/account_set_actions.h.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/server.h"
#include "servermanager/setup_actions.h"

namespace morvantis::servermanager {

// The list the account-set window shows: the key ID (hidden) and the four
// columns under their captions.
inline constexpr const char* kAccountSetListSql =
    "select ID, mc as 帐套名称, datamc as 数据库名称, apppath as 数据目录, flag as 默认状态 from ztgl order by ID";

struct NewAccountSet {
    std::string name;           // 帐套名称
    std::string folder;         // 帐套数据目录
    std::string default_flag;   // 是否默认帐套: "1" makes it the default
    std::string database_name;  // 数据库英文名称
};

// What a new account set's database gets after the template's rows, before
// its ztgl row is written (the demonstration data); empty: nothing.
using AccountSetContents = std::function<void(db::Connection&)>;

// Saves a new account set: checks the entries, makes its database from the
// template, fills it with `contents`, then writes its ztgl row in the main
// database. A failure part way leaves neither a database without a row nor
// a row without a database; every refusal and failure is in the report.
//
// A database of that name that the server holds already and that is an
// account set's (one the main database lost when it was made anew) is
// registered again when `register_again` says yes, with its data as they
// are: neither the template nor `contents` touch it. Any other database of
// that name is refused.
SetupReport make_account_set(const MainDatabase& main_database, db::Server& server, const NewAccountSet& entries,
                             const SetupQuestion& register_again, const OperationProgress& progress = {},
                             const AccountSetContents& contents = {});

// The account sets the ztgl of main database `database` names, as
// "name(database)"; empty when it names none or cannot be read.
std::vector<std::string> registered_account_sets(db::Server& server, const std::string& database);

// Deletes the account set of ztgl row `id` (database `database_name`; the
// caller has asked): the row goes in a transaction that commits only after
// the database is dropped. A database that no longer exists lets the row
// go; one in use keeps both. The main database is refused.
SetupReport remove_account_set(const MainDatabase& main_database, db::Server& server, std::int64_t id,
                               const std::string& database_name);

}  // namespace morvantis::servermanager
