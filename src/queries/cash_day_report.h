#pragma once
// The cash day report (收支日报表, table SZRBB) over the cashier journal
// `cnz`: the balance brought forward to the day (every entry before it, and
// the day's opening entries), the day's receipts and payments by category,
// the balance at the end of the day, and the same categories cumulated up to
// and including the day. Categories are read trimmed; their first characters
// give the direction (kinds/cash_categories.h). A receipt or payment category
// without a column of its own still counts in both balances; a category
// beginning with none of 期初, 收, 付 counts nowhere; both are named in the
// outcome. Null sums count nowhere.
//
// refresh_cash_day_report computes every figure first (one read), then one
// transaction zeroes SZRBB and writes the day row and the cumulative row;
// SZRBB with fewer than two rows is refused (DayReportRefusal) inside it and
// nothing is written. No lock: the last refresh wins.
#include <map>
#include <string>
#include <vector>

#include "common/date_text.h"
#include "common/decimal.h"
#include "queries/day_report_rows.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::queries {

inline constexpr const char* kCashDayReportTable = "SZRBB";

struct CashDayReport {
    Decimal brought_forward;               // 上日余额 of the day row
    Decimal balance;                       // 余额 of the day row
    std::map<std::string, Decimal> day;         // by category heading, those with a sum on the day
    std::map<std::string, Decimal> cumulative;  // by category heading, those with a sum up to the day
    std::vector<std::string> without_column;    // 收/付 categories of no column: counted in the balances only
    std::vector<std::string> uncounted;         // categories of no direction: counted nowhere
};

// The figures without writing anything. Throws db::DbError.
CashDayReport compute_cash_day_report(db::Connection& connection, const CivilDate& day);

// The refresh (see above); returns what it wrote.
CashDayReport refresh_cash_day_report(db::Connection& connection, const CivilDate& day);

// The message naming the categories the report could not show, each once;
// empty when there are none.
std::string cash_day_report_notice(const CashDayReport& report);

// The report table's fixed select: the label and the nine figures under
// their headings (上日余额, the seven categories, 余额), the rows in `ID` order
// (the day row first).
std::string cash_day_report_select(db::Connection& connection);

}  // namespace morvantis::queries
