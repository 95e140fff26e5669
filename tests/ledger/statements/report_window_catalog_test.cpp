// The report window's catalogue: every listed report is found by its
// trimmed name in the list's order, with its result table, its display and
// its refresh; every display select runs on a fresh account set.
#include <gtest/gtest.h>

#include "common/text.h"
#include "ledger/statements/report_catalog.h"
#include "platform/db/connection.h"
#include "support/account_set_test.h"
#include "support/test_databases.h"

namespace morvantis::testing {
namespace {

using namespace ledger::statements;

TEST(ReportCatalog, NamesTablesDisplaysAndRefreshes) {
    struct Case {
        const char* name;
        const char* table;
        ReportShow show;
        bool refreshes;
    };
    const Case cases[] = {
        {"资产负债表", "负债表", ReportShow::Select, true},
        {"损益表", "损益表", ReportShow::Select, true},
        {"毛利表", "毛利表", ReportShow::Pivot, true},
        {"费用表", "费用表", ReportShow::Select, true},
        {"营业外收支表", "营业外收支表", ReportShow::Select, true},
        {"其它应收款报表", "qtysk", ReportShow::GridSelect, true},
        {"其它应付款报表", "qtyfk", ReportShow::GridSelect, true},
        {"分销商业绩表", "分销商业绩表", ReportShow::Pivot, true},
        {"门市业绩表", "门市业绩表", ReportShow::Pivot, true},
        {"工程业绩表", "工程部业绩表", ReportShow::Pivot, true},
        {"盘点表", "pdb", ReportShow::GridSelect, false},
        {"积压表", "jyb", ReportShow::GridSelect, true},
        {"记帐凭证汇总表", "", ReportShow::Empty, false},
        {"总分类帐", "zflz", ReportShow::GridSelect, true},
        {"明细分类帐", "mxflz", ReportShow::GridSelect, true},
    };
    ASSERT_EQ(report_catalog().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.name);
        const ReportEntry* report = find_report(k.name);
        ASSERT_NE(report, nullptr);
        EXPECT_EQ(report, &report_catalog()[i]);
        EXPECT_EQ(report->table, k.table);
        EXPECT_EQ(report->show, k.show);
        EXPECT_EQ(static_cast<bool>(report->refresh), k.refreshes);
    }
    // Only the general ledger takes its boxes from the layout rows, only the
    // detail ledger shows boxes on display.
    EXPECT_TRUE(find_report("总分类帐")->gridoption_totals);
    EXPECT_TRUE(find_report("明细分类帐")->detail_ledger_totals);
    EXPECT_FALSE(find_report("明细分类帐")->gridoption_totals);

    // Trimmed, then matched exactly.
    EXPECT_EQ(find_report("  费用表 "), find_report("费用表"));
    for (const char* other : {"费用", "费用表表", "资产 负债表", "总分类账", ""})
        EXPECT_EQ(find_report(other), nullptr) << other;
}

class ReportCatalogTest : public AccountSetTest {};

TEST_P(ReportCatalogTest, TheListNamesEveryReportInTheCatalogueOrderAndEachDisplayRuns) {
    std::vector<std::string> listed;
    for (const auto& row : connection->query("select mc from myreport order by ID").rows)
        listed.push_back(trim(row.at(0).text()));
    std::vector<std::string> catalogued;
    for (const ReportEntry& report : report_catalog()) catalogued.push_back(report.name);
    EXPECT_EQ(listed, catalogued);

    for (const ReportEntry& report : report_catalog()) {
        SCOPED_TRACE(report.name);
        const std::string select = report_show_select(*connection, report);
        if (report.show == ReportShow::Empty) {
            EXPECT_EQ(select, "");
            continue;
        }
        if (!report.order.empty()) {
            EXPECT_TRUE(select.ends_with(report.order)) << select;
        }
        EXPECT_NO_THROW(connection->query(select)) << select;
    }
    // The engineering report shows its own table, each M column by its bare name.
    const std::string project = report_show_select(*connection, *find_report("工程业绩表"));
    EXPECT_NE(project.find("工程部业绩表"), std::string::npos) << project;
    EXPECT_NE(project.find("合计"), std::string::npos) << project;
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportCatalogTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
