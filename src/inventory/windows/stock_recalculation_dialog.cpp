/*
 * Runs the stock recalculation with a progress dialog that lives on the stack for one run. The
 * recalculation calls step through a callback, which updates the bar and the text and answers
 * false once cancel was pressed. A read-only connection and an exception both give nullopt.
 */
#include "inventory/windows/stock_recalculation_dialog.h"

#include <string>

#include "platform/ui/messages.h"
#include "platform/ui/read_only_refusal.h"

namespace morvantis::inventory {

RecalculationProgressDialog::RecalculationProgressDialog(QWidget* parent)
    : ui::WorkProgressDialog(parent, "重新计算库存", kRecalculationLabel, "取消") {
    setObjectName("recalculation_progress");
}

bool RecalculationProgressDialog::step(std::int64_t done, std::int64_t total) {
    set_step(done, total);
    if (total <= 0) {
        // A total of 0 gives no share to draw, so the bar is set full, 1000 of 1000.
        setMaximum(1000);
        setValue(1000);
    }
    const QString text = QString::fromUtf8(kRecalculationLabel) + QStringLiteral("（%1 / %2）").arg(done).arg(total);
    set_status(text.toStdString());
    return !wasCanceled();
}

std::optional<RecalculationResult> recalculate_stock_balances_with_progress(QWidget* parent,
                                                                            db::Connection& connection) {
    if (ui::tell_if_read_only(connection)) return std::nullopt;
    RecalculationProgressDialog dialog(parent);
    try {
        RecalculationResult result = recalculate_stock_balances(
            connection, [&dialog](std::int64_t done, std::int64_t total) { return dialog.step(done, total); });
        dialog.close();
        return result;
    } catch (const std::exception& e) {
        // Closed before the message, so that the dialog does not stay up beside it.
        dialog.close();
        ui::messages().info(std::string("重新计算库存失败：") + e.what());
        return std::nullopt;
    }
}

}  // namespace morvantis::inventory
