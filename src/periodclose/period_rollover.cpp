#include "periodclose/period_rollover.h"

#include <utility>

#include "common/text.h"
#include "metadata/table_rebuild.h"
#include "periodclose/close_guard.h"
#include "periodclose/partner_rollover.h"
#include "periodclose/stock_rollover.h"
#include "platform/db/connection.h"

namespace morvantis::periodclose {

namespace {

void rollover_report(const CloseStatusFn& status, const std::string& text) {
    if (status) status(text);
}

void rollover_add_history_row(db::Connection& account, const ArchiveEntry& entry) {
    std::vector<std::pair<std::string, db::Value>> values{{"RQ", format_date(entry.work_date)},
                                                          {"czy", trim(entry.operator_name)}};
    const std::string file = trim(entry.file);
    const std::string remark = trim(entry.remark);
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

namespace {

void rollover_steps(db::Connection& account, const ArchiveEntry& entry, const CloseStatusFn& status) {
    rollover_report(status, "系统正在记录备份历史......");
    rollover_add_history_row(account, entry);
    rollover_report(status, "系统正在结转商品库存......");
    roll_stock_balances(account);
    rollover_report(status, "系统正在结转客户和供应商的欠款......");
    roll_partner_balances(account);
    for (const std::string& group : cleared_table_groups(account)) {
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
    if (auto refusal = backed_up_tables_changed(account, backed_up)) return refusal;
    rollover_steps(account, entry, status);
    transaction.commit();
    return std::nullopt;
}

}  // namespace morvantis::periodclose
