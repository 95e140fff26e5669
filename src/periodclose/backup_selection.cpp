/*
 * Lists the categories of `backuptable` and switches the backup flag for a whole category at a
 * time.
 */
#include "periodclose/backup_selection.h"

#include "platform/db/connection.h"

namespace morvantis::periodclose {

std::vector<std::string> backup_categories(db::Connection& account) {
    auto rows =
        account.query("select distinct function_lb from backuptable where function_lb is not null order by function_lb");
    std::vector<std::string> categories;
    for (const db::Row& row : rows.rows) categories.push_back(row[0].text());
    return categories;
}

bool toggle_backup_category(db::Connection& account, const std::string& category) {
    auto first = account.query("select xuanz from backuptable where function_lb=? order by id", {category});
    if (first.rows.empty()) return false;
    const db::Value& flag = first.rows.front()[0];
    // The first row decides for all: flags null, 1, 1 count as not selected and all become 1,
    // while 1, 0, 0 all become 0.
    const bool select = flag.is_null() || flag.text() != "1";
    account.execute("update backuptable set xuanz=? where function_lb=?", {select ? 1 : 0, category});
    return select;
}

}  // namespace morvantis::periodclose
