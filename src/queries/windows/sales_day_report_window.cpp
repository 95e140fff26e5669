/*
 * Adds two brand boxes to the day report window and rebuilds the report for the chosen day and
 * brands. refresh() has the report rows written, then load() reads the grid and the brand lists
 * again, with record_source() giving the grid its select. The texts of the two boxes are the input
 * of a refresh and have to survive the reload.
 */
#include "queries/windows/sales_day_report_window.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "forms/list_source.h"
#include "platform/ui/messages.h"
#include "platform/ui/twips.h"
#include "queries/sales_day_report.h"
#include "session/login_context.h"

namespace morvantis::queries {

namespace {

constexpr int kSalesBrandRowTop = 2460;

const DayReportLook& sales_day_report_look() {
    static const DayReportLook look{kSalesDayReportWindowName, "销售日报表", "销售日报表打印", "xsdayreport.xls",
                                    "Uc_refresh1", "uc_print4", 3600, 3000};
    return look;
}

}  // namespace

SalesDayReportWindow::SalesDayReportWindow(session::WindowCatalog& catalog, QWidget* parent)
    : DayReportWindow(catalog, sales_day_report_look(), parent) {
    Frame2 = new QFrame(frame1);
    Frame2->setObjectName("Frame2");
    Frame2->setFrameShape(QFrame::HLine);
    Frame2->setGeometry(ui::twips_rect(120, kSalesBrandRowTop - 180, 10560, 60));
    // Places a label and its box side by side, in twips. With left 240 the label runs to 1340 and
    // the box from 1380 to 4380; with 5640 the box runs from 6780 to 9780, still under the
    // dividing line, which ends at 10680.
    auto brand_box = [this](const char* label_name, const char* box_name, int left, QLabel*& label) {
        label = new QLabel(QStringLiteral("商品名称："), frame1);
        label->setObjectName(label_name);
        label->setGeometry(ui::twips_rect(left, kSalesBrandRowTop + 30, 1100, 330));
        auto* box = new QComboBox(frame1);
        box->setObjectName(box_name);
        box->setEditable(true);
        box->setGeometry(ui::twips_rect(left + 1140, kSalesBrandRowTop, 3000, 330));
        return box;
    };
    Combo1 = brand_box("Label1", "Combo1", 240, Label1);
    Combo2 = brand_box("Label2", "Combo2", 5640, Label2);
}

std::string SalesDayReportWindow::record_source() {
    // The day row first, the cumulative row second, as the refresh wrote them.
    return forms::build_grid_select(context_, kSalesDayReportTable, "1") + " order by ID";
}

void SalesDayReportWindow::load() {
    DayReportWindow::load();
    if (!context_.account_connection) return;
    // The boxes keep what they show: a typed brand stays for the next refresh.
    const QString first = Combo1->currentText(), second = Combo2->currentText();
    Combo1->clear();
    Combo2->clear();
    try {
        for (const std::string& brand : sales_day_report_brands(*context_.account_connection)) {
            Combo1->addItem(QString::fromStdString(brand));
            Combo2->addItem(QString::fromStdString(brand));
        }
    } catch (const std::exception& e) {
        ui::messages().info(std::string("读取商品名称失败:\n") + e.what());
    }
    // Adding to an emptied box selects its first entry, so the saved text is put back last; a box
    // that was blank stays blank. This also runs after a failed read, and since the boxes are
    // editable the text need not be in the list.
    Combo1->setCurrentText(first);
    Combo2->setCurrentText(second);
}

void SalesDayReportWindow::refresh() {
    if (!context_.account_connection) return;
    try {
        refresh_sales_day_report(*context_.account_connection, day(), Combo1->currentText().toStdString(),
                                 Combo2->currentText().toStdString());
    } catch (const DayReportRefusal& refusal) {
        // Returns before load(), so the grid and the brand lists stay as they were.
        ui::messages().info(refusal.what());
        return;
    }
    load();
    ui::messages().info("数据更新完成！");
}

}  // namespace morvantis::queries
