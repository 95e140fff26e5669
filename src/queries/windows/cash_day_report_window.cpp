/*
 * Supplies the cash-specific parts of a day report window: its look, its select and its refresh,
 * while the base class does the layout, loading and printing.
 */
#include "queries/windows/cash_day_report_window.h"

#include "platform/ui/document_background.h"
#include "platform/ui/messages.h"
#include "queries/cash_day_report.h"
#include "session/login_context.h"

namespace morvantis::queries {

namespace {

const DayReportLook& cash_day_report_look() {
    static const DayReportLook look{kCashDayReportWindowName, "收支日报表", "收支日报打印", "szdayreport.xls",
                                    "uc_refresh1", "uc_print1", 3000, 2400};
    return look;
}

}  // namespace

CashDayReportWindow::CashDayReportWindow(session::WindowCatalog& catalog, QWidget* parent)
    : DayReportWindow(catalog, cash_day_report_look(), parent) {
    ui::set_document_background(*this);
}

// The connection is dereferenced unchecked; load() asks for the source only after finding one
// open.
std::string CashDayReportWindow::record_source() {
    return cash_day_report_select(*context_.account_connection);
}

void CashDayReportWindow::refresh() {
    if (!context_.account_connection) return;
    CashDayReport report;
    try {
        report = refresh_cash_day_report(*context_.account_connection, day());
    } catch (const DayReportRefusal& refusal) {
        // A refusal ends the refresh here, so the grid keeps the rows it had.
        ui::messages().info(refusal.what());
        return;
    }
    ui::messages().info("重建完成！");
    load();
    // The notice comes after load(), when the rebuilt rows are already in the grid; an empty
    // notice shows nothing.
    if (std::string notice = cash_day_report_notice(report); !notice.empty()) ui::messages().info(notice);
}

}  // namespace morvantis::queries
