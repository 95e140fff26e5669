#pragma once
// The grouped statement of a statistic: up to three group fields, up to
// three summed fields and the four filter rows over one metadata table,
// every field chosen by its caption.
//
// No transaction, no lock, no write: the service only builds the statement.
// Columns come from the table's field rows and are checked against the
// catalogue and quoted; captions become quoted aliases (a blank or "/" in a
// caption is harmless); the filter values travel as bound parameters, the
// rows joined flat (the database's "and" before "or"). The groups come in
// the order of their fields, level by level (an empty value first), the
// same on both engines. The statement reads
// what a query of the table reads (query_source), so a lines table whose
// cost amount is priced as it is read sums that priced amount.
//
// Refusals, before anything is read: no group field, no summed field.
// Throws FormsError for a caption the table has no row for, a column the
// table lacks or a joiner other than and/or.
#include <string>
#include <vector>

#include "forms/records/filter_condition.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::queries {

inline constexpr const char* kNoGroupFieldMessage = "请输入统计条件！";
inline constexpr const char* kNoSumFieldMessage = "请输入统计汇总数据！";

struct StatisticsRequest {
    std::string table;
    // Captions as chosen, level by level and sum by sum; a blank one is skipped.
    std::vector<std::string> group_by;
    std::vector<std::string> sums;
    std::vector<forms::QueryRow> rows;
    std::vector<std::string> joiners;  // joiners[i]: the joiner after row i
};

enum class StatisticsRefusal { None, NoGroupField, NoSumField };

struct StatisticsStatement {
    StatisticsRefusal refusal = StatisticsRefusal::None;
    std::string sql;
    db::Params params;
    // The group columns stand first in the result, the sums after them.
    int group_columns = 0;
    // The decimal places of each summed column, in the order of the sums.
    std::vector<int> sum_places;
    // The rows left out because their value did not fit their field.
    std::vector<std::string> mismatched;
};

StatisticsStatement build_statistics(db::Connection& connection, const StatisticsRequest& request);

// The message of a refusal ("" for none).
std::string statistics_refusal_message(StatisticsRefusal refusal);

}  // namespace morvantis::queries
