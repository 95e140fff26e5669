#pragma once
// The save of an internal stock document (damage, assembly, split,
// transfer), without its window: in one transaction the checks of the
// stored lines that the kind makes (no line with an empty brand), the
// split's header amount spread over its lines, the header totals from the
// stored lines, the header record and the header fields copied into the
// lines. A refusal is found before anything is written. The window's
// questions and messages around it are internal_save_actions.h.
#include <stdexcept>
#include <string>
#include <utility>

#include "common/decimal.h"
#include "forms/records/header_values.h"
#include "kinds/field_refusal.h"

namespace morvantis::db {
class Connection;
}
namespace morvantis::kinds {
struct DocumentKind;
}
namespace morvantis::rules {
struct RuleContext;
struct RuleOutcome;
}
namespace morvantis::documents {

inline constexpr const char* kInvalidLinesMessage = "存在无效数据，请确认";

// Why nothing was saved. `plain`: the message is shown without an icon. An
// amount to spread that is no number names its field.
class InternalSaveRefused : public std::runtime_error, public kinds::NamesField {
public:
    InternalSaveRefused(const std::string& message, bool plain, std::string field_column = {})
        : std::runtime_error(message), kinds::NamesField(std::move(field_column)), plain_(plain) {}
    bool plain() const { return plain_; }

private:
    bool plain_;
};

// The header values the save depends on.
struct InternalHeaderValues {
    std::string number;         // 单号 (dh), trimmed
    std::string spread_amount;  // the split's amount field as typed; unused by the other kinds
};

// Whether a stored line of document `number` has a brand (`pp`) that is
// empty or only blanks; a null brand does not count.
bool has_blank_brand(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number);

// Spreads `amount` over the stored lines of document `number` by their
// quantities: each line with a quantity gets its share rounded to "0.00",
// the last of them the rest, so that the lines add up to the amount, and
// its price becomes amount / quantity ("0.000000"); a line without quantity
// gets amount 0 and keeps its price. One statement for all lines. Throws
// InternalSaveRefused when the lines have no quantity to share a non-zero
// amount by.
void spread_amount_over_lines(db::Connection& connection, const kinds::DocumentKind& kind, const std::string& number,
                              const Decimal& amount);

// Stores the document `values.number` of `kind` (a kind with an internal
// window facet) in one transaction, joining the caller's, on the context's
// connection: the kind's line checks (InternalSaveRefused, nothing
// written), the amount spread, the header totals computed into `header`
// (the header as the window shows it; `lines_shown` whether it shows any
// line) from the stored lines, then the header record written from
// `header` and copied into the lines. `header` ends as the window is to
// show it; returns what the header formulas reported on the way. Throws
// rules::HeaderTotalsRefused when the totals cannot be computed and
// db::DbError when the database refuses a write; nothing is stored then.
rules::RuleOutcome store_internal_document(const rules::RuleContext& context, const kinds::DocumentKind& kind,
                                           forms::HeaderValues& header, bool lines_shown,
                                           const InternalHeaderValues& values);

}  // namespace morvantis::documents
