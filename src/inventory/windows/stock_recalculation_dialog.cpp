#include "inventory/windows/stock_recalculation_dialog.h"

#include <QCoreApplication>
#include <algorithm>
#include <string>

#include "platform/ui/messages.h"

namespace morvantis::inventory {

RecalculationProgressDialog::RecalculationProgressDialog(QWidget* parent)
    : QProgressDialog(QString::fromUtf8(kRecalculationLabel), QStringLiteral("取消"), 0, 1, parent) {
    setObjectName("recalculation_progress");
    setWindowTitle(QStringLiteral("重新计算库存"));
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(0);
    setAutoClose(false);
    setAutoReset(false);
}

bool RecalculationProgressDialog::step(std::int64_t done, std::int64_t total) {
    // The bar counts in thousandths, so a book of any size fits its range.
    setMaximum(1000);
    setValue(total > 0 ? static_cast<int>(std::clamp<std::int64_t>(done * 1000 / total, 0, 1000)) : 1000);
    setLabelText(QString::fromUtf8(kRecalculationLabel) + QStringLiteral("（%1 / %2）").arg(done).arg(total));
    QCoreApplication::processEvents();
    return !wasCanceled();
}

std::optional<RecalculationResult> recalculate_stock_balances_with_progress(QWidget* parent,
                                                                            db::Connection& connection) {
    RecalculationProgressDialog dialog(parent);
    dialog.show();
    try {
        RecalculationResult result = recalculate_stock_balances(
            connection, [&dialog](std::int64_t done, std::int64_t total) { return dialog.step(done, total); });
        dialog.close();
        return result;
    } catch (const std::exception& e) {
        dialog.close();
        ui::messages().info(std::string("重新计算库存失败：") + e.what());
        return std::nullopt;
    }
}

}  // namespace morvantis::inventory
