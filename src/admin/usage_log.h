#pragma once
// The usage log `record`: one row per granted rights check (session/rights).
//
// The log's select is the grid select of "record" (its shown gridoption
// rows under their captions); the data control adds the table's `ID` and
// reads it a page at a time, so a long log opens on its first page. The
// clearing is one statement, "delete from record"; it runs after the
// window's question, outside any other transaction.
#include <string>

namespace morvantis::db {
class Connection;
}

namespace morvantis::admin {

inline constexpr const char* kUsageLogTable = "record";
inline constexpr const char* kClearUsageLogQuestion = "确定要清除工作日志吗?";

// The log's select. Throws forms::FormsError when the metadata of "record" is missing.
std::string usage_log_select(db::Connection& account);

// Deletes every row of the log; returns how many.
long long clear_usage_log(db::Connection& account);

}  // namespace morvantis::admin
