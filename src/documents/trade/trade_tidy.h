#pragma once
// The tidy command of a trade document window: the kind's lines without
// goods go, then the documents left without lines, and the daily counters
// are rebuilt from the numbers that remain, so the next new document of a
// day follows the highest number still present. One transaction.
namespace morvantis::db {
class Connection;
}

namespace morvantis::documents {

struct TradeKind;

inline constexpr const char* kTidyDoneMessage = "数据整理完毕!";

void tidy_trade_documents(db::Connection& connection, const TradeKind& trade);

}  // namespace morvantis::documents
