/*
 * Builds the temporary database that a backup is made from, and reads back where its content came
 * from. recreate_temporary_database must run first, since the fill expects the three metadata
 * tables to exist and be empty. The fill then copies the metadata, sets the marks and the source
 * row, and goes through the groups one by one, comparing row counts between the account set and
 * the copy as it goes. A failure is thrown at once and leaves what was already copied in place, so
 * a caller may use the result only after the fill returns normally.
 */
#include "admin/temporary_database.h"

#include <stdexcept>

#include "admin/backup_selection.h"
#include "common/text.h"
#include "metadata/table_rebuild.h"
#include "metadata/gridoption.h"
#include "platform/db/work_databases.h"

namespace morvantis::admin {
namespace {

using db::ColumnType;

db::TableDef temporary_table_def(std::string name, std::vector<db::ColumnDef> columns) {
    db::TableDef def;
    def.name = std::move(name);
    def.columns = std::move(columns);
    return def;
}

// The fill relies on two of these columns: xuanz holds the mark, 1 or 0, and gridoption_id the
// group that the mark is matched by.
db::TableDef temporary_backuptable_def() {
    return temporary_table_def("backuptable",
            {{"xuanz", ColumnType::integer()},
             {"function_lb", ColumnType::text(40)},
             {"function_mc", ColumnType::text(40)},
             {"gridoption_id", ColumnType::text(20)},
             {"time1", ColumnType::date()},
             {"time2", ColumnType::date()},
             {"id", ColumnType::identity()}});
}

// The columns are fixed here and not read from the account set, so a column added to its
// gridoption has no place in the copy until it is added here as well.
db::TableDef temporary_gridoption_def() {
    std::vector<db::ColumnDef> columns{{"xh", ColumnType::integer()},
                                       {"formname", ColumnType::text(20)},
                                       {"gridname", ColumnType::text(20)},
                                       {"tablename", ColumnType::text(30)},
                                       {"gridcaption", ColumnType::text(40)},
                                       {"fieldname", ColumnType::text(20)},
                                       {"fieldtype", ColumnType::text(15)},
                                       {"vshow", ColumnType::integer()},
                                       {"appnull", ColumnType::integer()},
                                       {"onlyone", ColumnType::integer()},
                                       {"appreadonly", ColumnType::integer()},
                                       {"xz", ColumnType::text(50)},
                                       {"calc", ColumnType::text(150)},
                                       {"calc1", ColumnType::text(150)},
                                       {"calc2", ColumnType::text(150)},
                                       {"xzfieldname", ColumnType::text(255)},
                                       {"xzfieldname1", ColumnType::text(200)},
                                       {"mr_data", ColumnType::text(50)},
                                       {"show_module", ColumnType::text(8)},
                                       {"printstring", ColumnType::text(10)},
                                       {"appoption", ColumnType::text(10)},
                                       {"bmlength", ColumnType::integer()},
                                       {"someonly", ColumnType::text(10)},
                                       {"somewhere", ColumnType::text(10)},
                                       {"login_id", ColumnType::text(20)},
                                       {"id", ColumnType::identity()}};
    return temporary_table_def("gridoption", std::move(columns));
}

// Has no id column: each fill adds one row, and read_backup_source takes the first it gets.
db::TableDef temporary_backupsource_def() {
    return temporary_table_def("backupsource",
                               {{"account_set", ColumnType::text(128)}, {"file_name", ColumnType::text(255)}});
}

// The name is quoted because it may come from the metadata, as with the tables of a group.
long long temporary_row_count(db::Connection& connection, const std::string& table) {
    return connection.scalar("select count(*) from " + connection.quote_identifier(table)).integer().value_or(0);
}

// Compares counts only, not contents. Any difference throws: 120 rows against 118 copied, but also
// more rows than expected, so the target table must have been empty before the copy.
void check_copied_rows(db::Connection& account, db::Connection& temporary, const std::string& table) {
    long long expected = temporary_row_count(account, table);
    long long copied = temporary_row_count(temporary, table);
    if (expected != copied)
        throw std::runtime_error("备份失败: 表" + table + "有" + std::to_string(expected) + "行, 只复制了" +
                                 std::to_string(copied) + "行");
}

}  // namespace

std::vector<std::string> marked_backup_groups(db::Connection& account) {
    std::vector<std::string> groups;
    for (BackupGroupRow& row : backup_group_rows(account, BackupRowFilter::marked()))
        if (!row.group.empty()) groups.push_back(std::move(row.group));
    return groups;
}

// The old database is dropped, not emptied, so no table of an earlier backup can remain. The three
// tables are created in one transaction; if one fails, the exception leaves before commit and no
// connection is returned.
std::unique_ptr<db::Connection> recreate_temporary_database(db::Server& server, std::string_view name) {
    db::drop_abandoned_work_databases(server);
    if (server.exists(name)) server.drop(name);
    server.create_empty(name);
    auto temporary = server.connect(name);
    db::Transaction transaction(*temporary);
    temporary->create_table(temporary_backuptable_def());
    temporary->create_table(temporary_gridoption_def());
    temporary->create_table(temporary_backupsource_def());
    transaction.commit();
    return temporary;
}

std::vector<std::string> group_tables(db::Connection& metadata, std::string_view group) {
    std::vector<std::string> tables;
    // Each member's layout is loaded to tell line layouts apart. The fill counts rows in every
    // table returned here, so a layout without a table of its own must not be in the list.
    for (auto& member : metadata::Layout::group_members(metadata, trim(group)))
        if (!metadata::Layout::load(metadata, member).is_line_layout()) tables.push_back(member);
    return tables;
}

void fill_temporary_database(db::Connection& account, db::Connection& temporary,
                             const std::vector<std::string>& groups, const BackupSource& source,
                             const db::ProgressFn& progress) {
    // The metadata is the extra step. Three groups make a total of 4, reported as 0, 1, 2, 3 and
    // 4.
    const int total = static_cast<int>(groups.size()) + 1;
    if (progress) progress(0, total);
    metadata::copy_table_rows(account, temporary, "backuptable", "backuptable", {}, "02");
    metadata::copy_table_rows(account, temporary, "gridoption", "gridoption", {}, "02");
    // Checked before any group is touched, so an incomplete metadata copy stops the fill early.
    check_copied_rows(account, temporary, "backuptable");
    check_copied_rows(account, temporary, "gridoption");
    {
        // The copy marks what this backup holds, whatever the account set's
        // marks say now: the restore reads its marks.
        db::Transaction transaction(temporary);
        // All marks are cleared before the named groups are set. If the account set marks A and B
        // but only A is saved, the copied 1 on B becomes 0 and A ends as 1. In the reverse order
        // the clearing would wipe the new marks.
        temporary.execute("update backuptable set xuanz=?", {0});
        for (auto& group : groups)
            temporary.execute("update backuptable set xuanz=? where trim(gridoption_id)=?", {1, trim(group)});
        // Written in the same transaction as the marks, so neither is committed without the other.
        temporary.execute("insert into backupsource (account_set, file_name) values (?, ?)",
                          {source.account_set, source.file});
        transaction.commit();
    }
    if (progress) progress(1, total);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string group = trim(groups[i]);
        // The tables must exist before rows can go into them, so the rebuild comes before the
        // copy, and the counts are compared last.
        metadata::rebuild_table_group(account, temporary, group, "0000000");
        metadata::copy_table_group(account, temporary, group, "02");
        for (auto& table : group_tables(account, group)) check_copied_rows(account, temporary, table);
        // One is added for the metadata step and one because i starts at 0: the first group
        // reports 2.
        if (progress) progress(static_cast<int>(i) + 2, total);
    }
}

std::optional<BackupSource> read_backup_source(db::Connection& temporary) {
    // Asked first because the query would fail on a database without this table. A database that
    // was recreated but not yet filled has the table without a row, and gives nullopt below.
    if (!temporary.has_table("backupsource")) return std::nullopt;
    auto result = temporary.query("select account_set, file_name from backupsource");
    if (result.rows.empty()) return std::nullopt;
    return BackupSource{trim(result.rows[0][0].text()), trim(result.rows[0][1].text())};
}

}  // namespace morvantis::admin
