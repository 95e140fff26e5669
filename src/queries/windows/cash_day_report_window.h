#pragma once
// frmszdayreport (收支日报表): the table SZRBB through its fixed select and
// the refresh of queries/cash_day_report.h for the day; after it the grid is
// read again and the categories the report could not show are named.
#include "queries/windows/day_report_window.h"

class QLabel;

namespace morvantis::queries {

inline constexpr const char* kCashDayReportWindowName = "frmszdayreport";

class CashDayReportWindow : public DayReportWindow {
    Q_OBJECT
public:
    explicit CashDayReportWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // A report table short of rows is told and nothing changes.
    void refresh() override;

protected:
    std::string record_source() override;
};

}  // namespace morvantis::queries
