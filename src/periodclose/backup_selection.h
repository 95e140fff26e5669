#pragma once
// The choice of table groups for the business period close's backup: the
// `xuanz` flags of `backuptable`, set one function at a time in the close
// window's grid or a whole category at a time.
//
// Transactions: the category toggle is one statement; nothing is asked or
// shown. The selection stays in the account set after the window closes.
#include <string>
#include <vector>

namespace morvantis::db {
class Connection;
}
namespace morvantis::periodclose {

// The close window's grid: flag, category and function, by category and name.
inline constexpr const char* kBackupSelectionSelect =
    "select xuanz as 选择, function_lb as 功能类别, function_mc as 功能名称 from backuptable "
    "order by function_lb, function_mc";

// Every category once, without the rows that have none, by name.
std::vector<std::string> backup_categories(db::Connection& account);

// Selects every function of the category when its first row (by `id`) is
// not selected, else deselects them all; a category without rows changes
// nothing. Returns whether the category is selected now.
bool toggle_backup_category(db::Connection& account, const std::string& category);

}  // namespace morvantis::periodclose
