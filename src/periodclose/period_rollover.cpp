/*
 * Picks the table groups to clear from `backuptable` by category and runs the roll-over as one
 * sequence of steps inside one transaction. The voucher marking and the clearing draw on the same
 * group list, so they agree on which tables go. Both entry points share the steps; one of them
 * first compares the tables with what the backup held. The order matters: balances are rolled and
 * vouchers marked while the period's documents are still there, and the clearing comes last.
 */
#include "periodclose/period_rollover.h"

#include <utility>

#include "admin/temporary_database.h"
#include "common/text.h"
#include "ledger/voucher_makers/summary_replace_rows.h"
#include "metadata/table_rebuild.h"
#include "periodclose/close_guard.h"
#include "periodclose/partner_rollover.h"
#include "periodclose/stock_rollover.h"
#include "platform/db/connection.h"

namespace morvantis::periodclose {

namespace {

void rollover_report(const CloseStatusFn& status, const std::string& text) {
    // The callback defaults to an empty std::function, and calling one throws
    // std::bad_function_call, hence the test.
    if (status) status(text);
}

void rollover_add_history_row(db::Connection& account, const ArchiveEntry& entry) {
    std::vector<std::pair<std::string, db::Value>> values{{"RQ", format_date(entry.work_date)},
                                                          {"czy", trim(entry.operator_name)}};
    const std::string file = trim(entry.file);
    const std::string remark = trim(entry.remark);
    // A blank file or remark is left out of the insert instead of being stored as an empty string:
    // a remark of two spaces trims to nothing, and `BZ` is not named at all.
    if (!file.empty()) values.emplace_back("FileName", file);
    if (!remark.empty()) values.emplace_back("BZ", remark);
    account.insert_row("history", values);
}

}  // namespace

std::vector<admin::BackupGroupRow> cleared_backup_rows(db::Connection& account) {
    return admin::backup_group_rows(account, admin::BackupRowFilter::in_categories({kBusinessCategory, kFinanceCategory}));
}

std::vector<std::string> cleared_table_groups(db::Connection& account) {
    std::vector<std::string> groups;
    for (admin::BackupGroupRow& row : cleared_backup_rows(account))
        if (!row.group.empty()) groups.push_back(std::move(row.group));
    return groups;
}

std::vector<std::string> cleared_summed_tables(db::Connection& account) {
    std::vector<std::string> tables;
    for (const std::string& group : cleared_table_groups(account))
        for (const std::string& table : admin::group_tables(account, group)) {
            if (!ledger::keeps_voucher_cover(account, table)) continue;
            tables.push_back(account.quote_identifier(account.shared_table_def(table)->name));
        }
    return tables;
}

namespace {

// The summary vouchers not closed that sum rows the clearing takes away
// carry those amounts alone from now on: marked, no run replaces them and
// no one deletes them before they are closed.
void rollover_mark_summary_vouchers(db::Connection& account) {
    for (const std::string& table : cleared_summed_tables(account))
        ledger::mark_vouchers_holding_rows_taken_away(account, table);
}

void rollover_steps(db::Connection& account, const ArchiveEntry& entry, const CloseStatusFn& status) {
    rollover_report(status, "系统正在记录备份历史......");
    rollover_add_history_row(account, entry);
    rollover_report(status, "系统正在结转商品库存......");
    roll_stock_balances(account);
    rollover_report(status, "系统正在结转客户和供应商的欠款......");
    roll_partner_balances(account);
    // The marking finds the vouchers through the rows they hold, so it has to run before the loop
    // below empties those tables.
    rollover_mark_summary_vouchers(account);
    const std::vector<std::string> groups = cleared_table_groups(account);
    for (const std::string& group : groups) {
        rollover_report(status, "系统正在清除表【" + group + "】......");
        metadata::rebuild_table_group(account, account, group, "0000000");
    }
}

}  // namespace

void roll_over_business_period(db::Connection& account, const ArchiveEntry& entry, const CloseStatusFn& status) {
    db::Transaction transaction(account);
    rollover_steps(account, entry, status);
    transaction.commit();
}

std::optional<std::string> roll_over_backed_up_period(db::Connection& account, const ArchiveEntry& entry,
                                                      const std::vector<BackedUpTable>& backed_up,
                                                      const CloseStatusFn& status) {
    db::Transaction transaction(account);
    // Checked first inside the transaction: a refusal returns before the history row is written,
    // and the transaction ends without a commit.
    if (auto refusal = backed_up_tables_changed(account, backed_up)) return refusal;
    rollover_steps(account, entry, status);
    transaction.commit();
    return std::nullopt;
}

}  // namespace morvantis::periodclose
