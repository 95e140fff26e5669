#pragma once
// What every refresh of a stored report shares. A refresh computes its
// figures first, then rewrites its result table in one transaction, so two
// clients refreshing at once each leave a right table and a failure keeps
// the old result (db::DbError carries the server's message). It shows
// nothing: the report window shows the progress texts as they come, then
// the refusal, or the notices, the totals and the completion message.
#include <functional>
#include <string>
#include <vector>

#include "common/decimal.h"

namespace morvantis::ledger::statements {

// Called with each progress text, in order; the window shows the last one.
using ProgressReport = std::function<void(const std::string& text)>;

// One of the report window's six total boxes: its caption and its value,
// shown "0.00".
struct TotalBox {
    std::string caption;
    Decimal value;
};

struct RefreshOutcome {
    // False when the refresh found nothing to build ("无出货记录！"): the
    // table and its layout rows keep what they held; the window shows the
    // report's title over no rows.
    bool refreshed = true;
    std::string refusal;
    // The formula evaluator's messages, one per bad formula, in the order
    // met; shown after the commit, each in its own box.
    std::vector<std::string> notices;
    // The total boxes this refresh fills, from box 0; the others are hidden.
    std::vector<TotalBox> totals;
    // The completion message ("费用表重建完成!"); empty when there is none.
    std::string done_message;
};

}  // namespace morvantis::ledger::statements
