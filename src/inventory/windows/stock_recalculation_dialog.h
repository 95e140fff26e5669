#pragma once
// The stock recalculation with its progress on screen: a progress dialog
// over the balance rows done, whose cancel stops the run after the group
// of rows in hand (every row done or untouched). The run stays on the
// user-interface thread; the dialog is kept responsive between groups.
#include <cstdint>
#include <optional>

#include "inventory/stock_recalculation.h"
#include "platform/ui/work_progress.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::inventory {

inline constexpr const char* kRecalculationLabel = "正在重新计算库存……";

class RecalculationProgressDialog : public ui::WorkProgressDialog {
    Q_OBJECT
public:
    explicit RecalculationProgressDialog(QWidget* parent = nullptr);
    // The progress callback of the run: shows done of total, false once
    // the operator pressed cancel.
    bool step(std::int64_t done, std::int64_t total);
};

// Runs the recalculation under the dialog. A database error is told in a
// message and gives nullopt; what was done before it stays done.
std::optional<RecalculationResult> recalculate_stock_balances_with_progress(QWidget* parent,
                                                                            db::Connection& connection);

}  // namespace morvantis::inventory
