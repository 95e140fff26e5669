/*
 * Holds the fixed list of reports and turns an entry into the select that shows it. The list is
 * built on first use and then shared; a lookup by name returns a pointer into it. An entry's show
 * kind decides how its source, table and order are read, while its refresh is called separately by
 * whoever holds the entry. Showing a report therefore reads the stored result and recomputes
 * nothing.
 */
#include "ledger/statements/report_catalog.h"

#include "common/text.h"
#include "metadata/grid_select.h"
#include "ledger/statements/account_statements.h"
#include "ledger/statements/balance_statements.h"
#include "ledger/statements/pivot_reports.h"
#include "ledger/statements/slow_stock_report.h"

namespace morvantis::ledger::statements {

namespace {

// Binds the pivot by value, since the returned function outlives this call, and so gives the three
// sales pivots the signature the catalogue stores.
ReportRefresh report_catalog_sales_pivot(SalesPivot pivot) {
    return [pivot](db::Connection& connection, const ProgressReport& progress) {
        return refresh_sales_pivot(connection, pivot, progress);
    };
}

std::vector<ReportEntry> report_catalog_entries() {
    std::vector<ReportEntry> reports;
    // Returns the stored entry so that the caller can set its optional fields. The reference is
    // good only until the vector reallocates, so finish with it before adding more reports than
    // were reserved.
    auto add = [&reports](std::string name, std::string table, ReportShow show, std::string source,
                          ReportRefresh refresh) -> ReportEntry& {
        ReportEntry entry;
        entry.name = std::move(name);
        entry.table = std::move(table);
        entry.show = show;
        entry.source = std::move(source);
        entry.refresh = std::move(refresh);
        reports.push_back(std::move(entry));
        return reports.back();
    };
    reports.reserve(15);
    // Alignment counts the select's columns from 0: here 0 and 3 are the item names, and 1, 2, 4
    // and 5 the amounts.
    add("资产负债表", "负债表", ReportShow::Select,
        "select 资产,年初数1 as 资产年初数,期末数1 as 资产期末数,负债及损益,年初数2 as 负债年初数,"
        "期末数2 as 负债期末数 from 负债表",
        refresh_balance_sheet)
        .right_columns = {1, 2, 4, 5};
    add("损益表", "损益表", ReportShow::Select,
        "select 项目,本期数 as 本期发生数,本年累计数 as 本年累计发生数  from 损益表", refresh_income_statement)
        .right_columns = {1, 2};
    add("毛利表", "毛利表", ReportShow::Pivot, "", refresh_margin_pivot).right_from = 2;
    add("费用表", "费用表", ReportShow::Select,
        "select 项目,科目代码,金额  as 金额总计 from 费用表 order by 科目代码", refresh_expense_statement)
        .right_columns = {2};
    add("营业外收支表", "营业外收支表", ReportShow::Select,
        "select 项目,营业外收入 as 营业外收入金额,营业外支出 as 营业外支出金额 from 营业外收支表 order by 项目",
        refresh_non_operating_statement)
        .right_columns = {1, 2};
    ReportEntry& receivables =
        add("其它应收款报表", "qtysk", ReportShow::GridSelect, "QTYSK", refresh_other_receivables);
    // Starts with a blank because it is joined directly to the end of the built select.
    receivables.order = " order by khmc";
    receivables.right_columns = {1, 2, 3, 4};
    ReportEntry& payables = add("其它应付款报表", "qtyfk", ReportShow::GridSelect, "QTYfK", refresh_other_payables);
    payables.order = " order by khmc";
    payables.right_columns = {1, 2, 3, 4};
    // Column 0 is the row key and the rest are amounts; their number changes with the brands
    // found, so a start position replaces a list.
    add("分销商业绩表", "分销商业绩表", ReportShow::Pivot, "", report_catalog_sales_pivot(SalesPivot::Distributor))
        .right_from = 1;
    add("门市业绩表", "门市业绩表", ReportShow::Pivot, "", report_catalog_sales_pivot(SalesPivot::Shop)).right_from = 1;
    // Listed as 工程业绩表, kept in 工程部业绩表.
    add("工程业绩表", "工程部业绩表", ReportShow::Pivot, "", report_catalog_sales_pivot(SalesPivot::Project))
        .right_from = 1;
    // The stock count's own sheet: shown here, entered and posted there.
    add("盘点表", "pdb", ReportShow::GridSelect, "pdb", {});
    add("积压表", "jyb", ReportShow::GridSelect, "JYB", refresh_slow_stock);
    // Listed, but nothing computes it.
    add("记帐凭证汇总表", "", ReportShow::Empty, "", {});
    ReportEntry& general = add("总分类帐", "zflz", ReportShow::GridSelect, "ZFLZ", refresh_general_ledger);
    general.order = " order by km_code";
    general.right_columns = {3, 4, 5, 7};
    general.centre_columns = {2, 6};
    general.gridoption_totals = true;
    ReportEntry& detail = add("明细分类帐", "mxflz", ReportShow::GridSelect, "MXFLZ", refresh_detail_ledger);
    detail.order = " order by km_code";
    detail.right_columns = {3, 4, 5, 7};
    detail.centre_columns = {2, 6};
    detail.detail_ledger_totals = true;
    return reports;
}

}  // namespace

const std::vector<ReportEntry>& report_catalog() {
    // Never changed after it is built, so pointers from find_report stay valid while the program
    // runs.
    static const std::vector<ReportEntry> reports = report_catalog_entries();
    return reports;
}

const ReportEntry* find_report(std::string_view name) {
    // Only the listed name matches, not the table: 工程业绩表 is found, 工程部业绩表 is not.
    const std::string wanted = trim(name);
    for (const ReportEntry& report : report_catalog())
        if (report.name == wanted) return &report;
    return nullptr;
}

std::string report_show_select(db::Connection& connection, const ReportEntry& report) {
    switch (report.show) {
    case ReportShow::Select:
        return report.source;
    case ReportShow::GridSelect:
        return metadata::build_grid_select(connection, report.source, metadata::SelectMode::Shown) + report.order;
    case ReportShow::Pivot:
        // Built anew on each call, because a refresh can change the table's columns.
        return pivot_display_select(connection, report.table);
    case ReportShow::Empty:
        break;
    }
    return {};
}

}  // namespace morvantis::ledger::statements
