#pragma once
// The names the program gives the databases it makes for its own work, and
// the rule that keeps every other database off them.
//
// - a restore's loading database: `<name>_rs<pid>_<n>`;
// - the database a replacing restore sets aside: `<name>_old<pid>_<n>`;
// - an archive of a business close: `<account database>_archive_<pid>_<n>`.
// Each head is cut so that the whole stays a valid name. A name alone never
// makes a database a work database (Server::is_marked_work_database says
// that); the rule below only keeps new account sets from looking like one.
#include <string>
#include <string_view>

namespace morvantis::db {

inline constexpr const char* kWorkDatabaseNameMessage =
    "数据库英文名称无效:不能以_rs数字_数字、_old数字_数字或_archive_数字_数字结尾,这样的名称留给系统自己的工作数据库.";

// A name of its own for the database a restore loads before it takes
// `name`, and for the database that `name` named when it is set aside: the
// same head, so it sorts beside it.
std::string loading_database_name(std::string_view name);
std::string parked_database_name(std::string_view name);
// Whether a database name is of the form of one of the two above.
bool is_work_database_name(std::string_view name);

// A new name for an archive of the account set whose database is
// `account_database`, and whether `name` is of the form of one.
std::string archive_database_name(std::string_view account_database);
bool is_archive_database_name(std::string_view name, std::string_view account_database);

// Whether a name that an operator gives a new account set's database has the
// form of a work database's name of any kind:
// such a name is refused (kWorkDatabaseNameMessage), whatever it is free of.
bool is_work_database_name_form(std::string_view name);

}  // namespace morvantis::db
