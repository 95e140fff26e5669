#pragma once
// The tidy of an expense or income document kind, without its window: in
// one transaction the lines without an account code go (an empty or blank
// code; a null one stays), then the documents left without lines, and the
// kind's counters are rebuilt from the numbers that remain, so the next new
// document of a day follows the highest number still present. A document
// whose stored voucher state is 已转入 keeps its lines and its header: its
// voucher stands on them. Throws db::DbError with nothing changed.
namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}

namespace morvantis::finance {

void tidy_expense_documents(db::Connection& connection, const kinds::DocumentKind& kind);

}  // namespace morvantis::finance
