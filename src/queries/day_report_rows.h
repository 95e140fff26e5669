#pragma once
// The two rows of a day-report table (XSRBB, SZRBB): the day row first, the
// cumulative row second, in the order of the table's `ID`. A refresh
// overwrites them in place: every number column of every row is zeroed, then
// the two rows get their figures. The first column is the row's label and is
// never written; rows after the second stay zeroed.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/decimal.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::queries {

// A refused day-report refresh; nothing was written. what() is the message
// for the operator.
class DayReportRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Column name and figure.
using DayReportFigures = std::vector<std::pair<std::string, Decimal>>;

// The `ID`s of the table's first two rows, in order. Refuses
// (DayReportRefusal) a table of fewer than two rows. Throws db::DbError.
std::pair<std::int64_t, std::int64_t> day_report_row_ids(db::Connection& connection, const std::string& table);

// Inside the caller's transaction: zeroes every column after the first
// (the identity aside) in every row, then writes `day` into row `ids.first`
// and `cumulative` into row `ids.second`, each figure rounded to two places.
// Throws db::DbError.
void write_day_report_rows(db::Connection& connection, const std::string& table,
                           std::pair<std::int64_t, std::int64_t> ids, const DayReportFigures& day,
                           const DayReportFigures& cumulative);

}  // namespace morvantis::queries
