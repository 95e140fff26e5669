#pragma once
// The choice of table groups for a backup, `backuptable`: its `xuanz` flags,
// set a function at a time in a grid or a whole category at a time (the
// backup catalogue's and the close window's category lists), and the one
// read of its rows by a filter (the marked rows a backup or a clearing
// takes, the categories a period close clears).
//
// Transactions: the category toggle is one statement; nothing is asked or
// shown. The selection stays in the account set after the window closes.
#include <string>
#include <utility>
#include <vector>

namespace morvantis::db {
class Connection;
}
namespace morvantis::admin {

// The close window's grid: flag, category and function, by category and name.
inline constexpr const char* kBackupSelectionSelect =
    "select xuanz as 选择, function_lb as 功能类别, function_mc as 功能名称 from backuptable "
    "order by function_lb, function_mc";

// Every category once, as stored, without the rows that have none, by name.
std::vector<std::string> backup_categories(db::Connection& account);

// Selects every function of the category (its rows whose category is the
// given one, blanks around either not counting) when its first row (by
// `id`) is not selected (`xuanz` other than 1), else deselects them all; a
// category without rows changes nothing. Returns whether the category is
// selected now.
bool toggle_backup_category(db::Connection& account, const std::string& category);

// A row of `backuptable`: its function's name and its table group, both
// trimmed, empty when null.
struct BackupGroupRow {
    std::string function_name;
    std::string group;
};

// Which rows: those marked for the backup (`xuanz` 1), or those of the
// categories named.
class BackupRowFilter {
public:
    static BackupRowFilter marked() { return BackupRowFilter(true, {}); }
    static BackupRowFilter in_categories(std::vector<std::string> categories) {
        return BackupRowFilter(false, std::move(categories));
    }
    bool marked_rows() const { return marked_; }
    const std::vector<std::string>& categories() const { return categories_; }

private:
    BackupRowFilter(bool marked, std::vector<std::string> categories)
        : marked_(marked), categories_(std::move(categories)) {}
    bool marked_;
    std::vector<std::string> categories_;
};

// The rows the filter selects, in `id` order.
std::vector<BackupGroupRow> backup_group_rows(db::Connection& account, const BackupRowFilter& filter);

}  // namespace morvantis::admin
