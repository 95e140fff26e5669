/*
 * Detects changes in the saved tables between the backup and the clearing. A first pass records a
 * row count and highest ID for each table of the given groups; the later check reads them again
 * the same way and reports the first table that differs.
 */
#include "periodclose/close_guard.h"

#include "admin/temporary_database.h"
#include "platform/db/connection.h"

namespace morvantis::periodclose {
namespace {

BackedUpTable read_backed_up_table(db::Connection& account, const std::string& table) {
    BackedUpTable read;
    read.table = table;
    auto def = account.table_def(table);
    if (!def) return read;
    // Without an `ID` column only the count is read. With one, 10 rows ending at 40 that lose a
    // row and gain row 41 still differ, though the count is 10 again.
    const db::ColumnDef* id = def->column("ID");
    const std::string name = account.quote_identifier(def->name);
    auto row = account
                   .query("select count(*), " + (id ? "max(" + account.quote_identifier(id->name) + ")" : "null") +
                          " from " + name)
                   .rows.at(0);
    read.rows = row[0].integer().value_or(0);
    read.last_id = row[1].is_null() ? std::string() : row[1].text();
    return read;
}

}  // namespace

std::vector<BackedUpTable> read_backed_up_tables(db::Connection& account, const std::vector<std::string>& groups) {
    std::vector<BackedUpTable> tables;
    for (const std::string& group : groups)
        for (const std::string& table : admin::group_tables(account, group))
            tables.push_back(read_backed_up_table(account, table));
    return tables;
}

std::optional<std::string> backed_up_tables_changed(db::Connection& account,
                                                    const std::vector<BackedUpTable>& backed_up) {
    // Without the lockout a match would prove nothing, as another write could follow the reading
    // at once.
    if (!account.locks_out_other_writers()) return std::string(kLockoutLostMessage);
    for (const BackedUpTable& table : backed_up)
        if (read_backed_up_table(account, table.table) != table)
            return "表【" + table.table + "】在备份之后有变动，期末结转已取消，数据没有清除。请重新结转。";
    return std::nullopt;
}

}  // namespace morvantis::periodclose
