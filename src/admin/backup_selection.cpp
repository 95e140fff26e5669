/*
 * Reads and flips the xuanz flags of backuptable and lists its rows by flag or by category. The
 * toggle compares category names trimmed, while the category filter compares function_lb with the
 * names as given, so they should come in the stored spelling that backup_categories returns. The
 * flags live in the table, so a later read of the marked rows sees what a toggle stored.
 */
#include "admin/backup_selection.h"

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::admin {

std::vector<std::string> backup_categories(db::Connection& account) {
    auto rows =
        account.query("select distinct function_lb from backuptable where function_lb is not null order by function_lb");
    std::vector<std::string> categories;
    for (const db::Row& row : rows.rows) categories.push_back(row[0].text());
    return categories;
}

bool toggle_backup_category(db::Connection& account, const std::string& category) {
    const std::string name = trim(category);
    auto first = account.query("select xuanz from backuptable where trim(function_lb)=? order by id", {name});
    if (first.rows.empty()) return false;
    const db::Value& flag = first.rows.front()[0];
    // The first row decides for all: with flags 0, 1, 1 the whole category becomes selected, with
    // 1, 0, 0 deselected.
    const bool select = flag.is_null() || flag.text() != "1";
    account.execute("update backuptable set xuanz=? where trim(function_lb)=?", {select ? 1 : 0, name});
    return select;
}

std::vector<BackupGroupRow> backup_group_rows(db::Connection& account, const BackupRowFilter& filter) {
    std::string sql = "select function_mc, gridoption_id from backuptable where ";
    db::Params params;
    if (filter.marked_rows()) {
        sql += "xuanz=?";
        params.push_back(1);
    } else {
        if (filter.categories().empty()) return {};
        sql += "function_lb in (";
        for (const std::string& category : filter.categories()) {
            // No parameter is bound yet at the first category, so three categories give "?, ?, ?".
            sql += params.empty() ? "?" : ", ?";
            params.push_back(category);
        }
        sql += ")";
    }
    sql += " order by id";
    std::vector<BackupGroupRow> rows;
    for (const db::Row& row : account.query(sql, params).rows) rows.push_back({trim(row[0].text()), trim(row[1].text())});
    return rows;
}

}  // namespace morvantis::admin
