#pragma once
// frmxsdayreport (销售日报表): the table XSRBB under the headings of its
// gridoption rows, the two brand boxes (the brands of posted lines, or a
// typed one), and the refresh of queries/sales_day_report.h for the day and
// the two brands; then the grid and the brand lists are read again.
#include "queries/windows/day_report_window.h"

class QComboBox;

namespace morvantis::queries {

inline constexpr const char* kSalesDayReportWindowName = "frmxsdayreport";

class SalesDayReportWindow : public DayReportWindow {
    Q_OBJECT
public:
    explicit SalesDayReportWindow(session::WindowCatalog& catalog, QWidget* parent = nullptr);

    // The title, the grid and the brand lists.
    void load() override;
    // A refused refresh (a blank or equal brand, a brand too long for a
    // heading, a report table short of rows) is told and changes nothing.
    void refresh() override;

    QComboBox* Combo1;
    QComboBox* Combo2;
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Frame2;

protected:
    std::string record_source() override;
};

}  // namespace morvantis::queries
