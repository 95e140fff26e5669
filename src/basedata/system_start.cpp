/*
 * Starts and un-starts the stock by changing the stock book and the started flag together. Each
 * direction does both in one transaction, so book and flag cannot disagree after a failure. The
 * start reads the flag first and writes nothing when it is missing or already set.
 */
#include "basedata/system_start.h"

#include <string>

#include "platform/db/connection.h"
#include "stock/ledger_movements.h"
#include "stock/stock_book.h"

namespace morvantis::basedata {

namespace {

constexpr const char* kFlagSelect =
    "select appreadonly from gridoption where tablename='SPDAMX' and fieldname=? order by xh";

// The opening quantity and price become read-only once the stock started.
void set_started_flag(db::Connection& connection, bool started) {
    // Both fields are updated in one statement, though read_started_flag looks at QCSL alone.
    connection.execute(
        "update gridoption set appreadonly=? where tablename='SPDAMX' and fieldname in ('QCSL','QCDJ')",
        {started ? 1 : 0});
}

}  // namespace

StartedFlag read_started_flag(db::Connection& connection) {
    auto rows = connection.query(kFlagSelect, {"QCSL"});
    StartedFlag flag;
    if (rows.rows.empty()) return flag;
    flag.present = true;
    const db::Value& value = rows.rows.front().at(0);
    // Only the value 1 counts as started; null or another value reads as not started.
    flag.started = !value.is_null() && value.text() == "1";
    return flag;
}

StartOutcome open_opening_stock(db::Connection& connection) {
    db::require_writable(connection);
    db::Transaction transaction(connection);
    // Without the flag row a start could never be refused, and every start
    // would add another set of opening rows.
    StartedFlag flag = read_started_flag(connection);
    // Both early returns leave the transaction uncommitted, with nothing written yet.
    if (!flag.present) return StartOutcome::FlagMissing;
    if (flag.started) return StartOutcome::AlreadyStarted;
    stock::open_stock_book(connection, stock::kOpeningStockLedger);
    set_started_flag(connection, true);
    transaction.commit();
    return StartOutcome::Done;
}

bool ledger_has_posted_rows(db::Connection& connection) {
    // The null test is needed because in SQL a null zy compared with <> is not true, so such rows
    // would go uncounted.
    db::Value posted =
        connection.scalar("select count(*) as n from sptz where zy is null or zy<>?", {stock::kOpeningStockLedger});
    return posted.decimal_or_zero() > Decimal();
}

StartOutcome close_opening_stock(db::Connection& connection) {
    db::Transaction transaction(connection);
    // The book is cleared before the flag, but neither lasts unless the commit is reached.
    stock::clear_stock_book(connection);
    set_started_flag(connection, false);
    transaction.commit();
    return StartOutcome::Done;
}

}  // namespace morvantis::basedata
