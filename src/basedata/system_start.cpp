#include "basedata/system_start.h"

#include <string>

#include "platform/db/connection.h"
#include "posting/stock_book.h"
#include "platform/ui/messages.h"

namespace morvantis::basedata {

namespace {

constexpr const char* kFlagCondition = "tablename='SPDAMX' and fieldname=?";

// The opening quantity and price become read-only once the stock started.
void set_started_flag(db::Connection& connection, bool started) {
    connection.execute(
        "update gridoption set appreadonly=? where tablename='SPDAMX' and fieldname in ('QCSL','QCDJ')",
        {started ? 1 : 0});
}

StartOutcome report_failure(const char* what, const std::exception& e) {
    ui::messages().info(std::string(what) + "失败，没有做任何修改：\n" + e.what());
    return StartOutcome::Failed;
}

}  // namespace

StartedFlag read_started_flag(db::Connection& connection) {
    auto rows = connection.query(std::string("select appreadonly from gridoption where ") + kFlagCondition +
                                     " order by xh",
                                 {"QCSL"});
    StartedFlag flag;
    if (rows.rows.empty()) return flag;
    flag.present = true;
    const db::Value& value = rows.rows.front().at(0);
    flag.started = !value.is_null() && value.text() == "1";
    return flag;
}

StartOutcome start_system(db::Connection& connection) {
    try {
        StartedFlag flag = read_started_flag(connection);
        // Without the flag row a start could never be refused, and every
        // start would add another set of opening rows.
        if (!flag.present) {
            ui::messages().info(kFlagMissingMessage);
            return StartOutcome::FlagMissing;
        }
        if (flag.started) {
            ui::messages().info(kAlreadyStartedMessage);
            return StartOutcome::AlreadyStarted;
        }
    } catch (const std::exception& e) {
        return report_failure("系统启用", e);
    }
    if (!ui::messages().ask_yes_no(kStartQuestion, ui::kSoftwareTitle, ui::Icon::Information))
        return StartOutcome::Declined;
    try {
        db::Transaction transaction(connection);
        posting::open_stock_book(connection, kOpeningStockKind);
        set_started_flag(connection, true);
        transaction.commit();
    } catch (const std::exception& e) {
        return report_failure("系统启用", e);
    }
    ui::messages().info(kStartDoneMessage);
    return StartOutcome::Done;
}

StartOutcome unstart_system(db::Connection& connection) {
    if (!ui::messages().ask_yes_no(kUnstartQuestion, ui::kSoftwareTitle, ui::Icon::Information))
        return StartOutcome::Declined;
    try {
        // The un-start deletes the whole ledger, the rows of posted documents
        // included: ask once more when there are such rows.
        db::Value posted =
            connection.scalar("select count(*) as n from sptz where zy is null or zy<>?", {kOpeningStockKind});
        if (posted.decimal_or_zero() > Decimal() &&
            !ui::messages().ask_yes_no(kUnstartPostedQuestion, ui::kSoftwareTitle, ui::Icon::Warning,
                                       ui::Answer::No))
            return StartOutcome::Declined;
        db::Transaction transaction(connection);
        posting::clear_stock_book(connection);
        set_started_flag(connection, false);
        transaction.commit();
    } catch (const std::exception& e) {
        return report_failure("系统反启用", e);
    }
    ui::messages().info(kUnstartDoneMessage);
    return StartOutcome::Done;
}

}  // namespace morvantis::basedata
