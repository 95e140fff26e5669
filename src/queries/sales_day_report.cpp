#include "queries/sales_day_report.h"

#include "metadata/kept_layouts.h"
#include <tuple>

#include "common/text.h"
#include "kinds/posting_state.h"
#include "kinds/sale_forms.h"
#include "platform/db/connection.h"

namespace morvantis::queries {

namespace {

// The headings the refresh writes the brands into.
constexpr const char* kSalesFirstBrandField = "OSN";
constexpr const char* kSalesSecondBrandField = "FLLS";

Decimal sales_sum(const db::Row& row, std::size_t column) { return row.at(column).decimal_or_zero(); }

void check_sales_day_brands(db::Connection& connection, const std::string& brand1, const std::string& brand2) {
    if (brand1.empty() || brand2.empty()) throw DayReportRefusal(kBlankBrandMessage);
    if (brand1 == brand2) throw DayReportRefusal(kEqualBrandsMessage);
    db::TableDef gridoption = db::require_table_def(connection, "gridoption");
    const int room = db::require_column_def(gridoption, "gridcaption").type.length;
    if (room <= 0) return;
    for (const std::string& brand : {brand1, brand2})
        if (utf8_length(brand) > room)
            throw DayReportRefusal("商品名称“" + brand + "”超过" + std::to_string(room) + "个字，不能作为日报表的栏目标题。");
}

}  // namespace

SalesDayReport compute_sales_day_report(db::Connection& connection, const CivilDate& day,
                                        std::string_view brand1, std::string_view brand2) {
    SalesDayReport report;
    report.brand1 = trim(brand1);
    report.brand2 = trim(brand2);
    check_sales_day_brands(connection, report.brand1, report.brand2);
    const std::string d = format_date(day);

    // The headers: every posted normal stock-out up to the day, the day's
    // and the credit sales picked out of the same rows.
    auto headers = connection.query(
        "select sum(case when rq=? then zje end), sum(case when rq=? and jsfs=? then zje end), "
        "sum(zje), sum(case when jsfs=? then zje end) "
        "from ccd1 where rq<=? and jhxs=? and rzzt=?",
        {d, d, kinds::kCreditSale, kinds::kCreditSale, d, kinds::kNormalSale, kinds::kPosted});
    if (!headers.rows.empty()) {
        const db::Row& row = headers.rows.front();
        report.day.sales = sales_sum(row, 0);
        report.day.credit_sales = sales_sum(row, 1);
        report.cumulative.sales = sales_sum(row, 2);
        report.cumulative.credit_sales = sales_sum(row, 3);
    }

    // The lines by brand, the same way; a brand matches as text compares
    // everywhere in the system (letter case and blanks around it aside), so
    // the groups are matched here, where leading blanks are dropped too.
    auto lines = connection.query(
        "select pp, sum(case when rq=? then je end), sum(je) "
        "from ccd2 where rq<=? and jhxs=? and rzzt=? and pp is not null group by pp",
        {d, d, kinds::kNormalSale, kinds::kPosted});
    for (const db::Row& row : lines.rows) {
        const std::string brand = trim(row.at(0).text());
        for (auto [name, day_figure, cumulative_figure] :
             {std::tuple{&report.brand1, &report.day.brand1, &report.cumulative.brand1},
              std::tuple{&report.brand2, &report.day.brand2, &report.cumulative.brand2}}) {
            if (!database_text_equal(brand, *name)) continue;
            *day_figure += sales_sum(row, 1);
            *cumulative_figure += sales_sum(row, 2);
        }
    }
    return report;
}

SalesDayReport refresh_sales_day_report(db::Connection& connection, const CivilDate& day,
                                        std::string_view brand1, std::string_view brand2) {
    SalesDayReport report = compute_sales_day_report(connection, day, brand1, brand2);
    auto figures = [](const SalesDayFigures& f) {
        return DayReportFigures{{"je", f.sales}, {"qkje", f.credit_sales}, {"osn", f.brand1}, {"flls", f.brand2}};
    };
    // The report's own table and headings: an archive shows its days too.
    db::WorkTableWrites report_table(connection);
    db::Transaction transaction(connection);
    auto ids = day_report_row_ids(connection, kSalesDayReportTable);
    write_day_report_rows(connection, kSalesDayReportTable, ids, figures(report.day), figures(report.cumulative));
    const std::string heading = "update gridoption set gridcaption=? where tablename=? and fieldname=?";
    connection.execute(heading, {report.brand1, kSalesDayReportTable, kSalesFirstBrandField});
    connection.execute(heading, {report.brand2, kSalesDayReportTable, kSalesSecondBrandField});
    transaction.commit();
    // The window shows the headings at once: its layout is read anew.
    metadata::forget_kept_layouts(connection);
    return report;
}

std::vector<std::string> sales_day_report_brands(db::Connection& connection) {
    std::vector<std::string> brands;
    auto rows = connection.query(
        "select distinct trim(pp) from ccd2 where rzzt=? and pp is not null and trim(pp)<>'' order by 1",
        {kinds::kPosted});
    for (const db::Row& row : rows.rows) brands.push_back(trim(row.at(0).text()));
    return brands;
}

}  // namespace morvantis::queries
