// The gross-margin and sales performance pivots: worked figures, the rules
// for empty sums, the names that become columns, the refusals that change
// nothing, and two refreshes at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "ledger/statements/pivot_reports.h"
#include "platform/db/backup_file.h"
#include "pivot_test_support.h"

namespace morvantis::testing {
namespace {

using ledger::statements::pivot_display_select;
using ledger::statements::refresh_margin_pivot;
using ledger::statements::refresh_sales_pivot;
using ledger::statements::RefreshOutcome;
using ledger::statements::SalesPivot;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

class PivotReportTest : public BusinessReportTest {
protected:
    RefreshOutcome margin() {
        return refresh_margin_pivot(c(), [this](const std::string& text) { progress.push_back(text); });
    }
    RefreshOutcome pivot(SalesPivot which) {
        return refresh_sales_pivot(c(), which, [this](const std::string& text) { progress.push_back(text); });
    }
    // The table's rows without its ID, in ID order.
    std::vector<std::string> table_rows(const std::string& table, const std::string& columns, int places) {
        return rows_of("select " + columns + " from " + c().quote_identifier(table) + " order by ID", places);
    }
    std::vector<std::string> layout_rows(const std::string& table) {
        std::vector<std::string> out;
        for (auto& row : c().query("select xh, formname, gridcaption, fieldname, fieldtype, vshow, appnull, onlyone, "
                                   "appreadonly, show_module, login_id from gridoption where tablename = ? order by xh",
                                   {table})
                             .rows) {
            std::string line;
            for (auto& v : row) line += (line.empty() ? "" : "|") + v.text();
            out.push_back(line);
        }
        return out;
    }
    // Lines that never count: another sale form, unposted, without brand
    // or department.
    void lines_that_never_count() {
        sales({{"D1", "B1", "1000", "1", "1", "K1", "经销商", "奖励品出库"},
               {"D1", "B1", "1000", "1", "1", "K1", "经销商", "正常出库", "未入帐"},
               {"D9", nullptr, "1000", "1", "1"},
               {"D9", "", "1000", "1", "1"},
               {nullptr, "B9", "1000", "1", "1", "K1", "散客类"}});
    }
    std::vector<std::string> progress;
};

TEST_P(PivotReportTest, MarginPivotWorkedFigures) {
    sales({{"D1", "B1", "100", "10", "5"}, {"D2", "B1", "900", "30", "27"}, {"D1", "B2", "200", "4", "40"}});
    lines_that_never_count();

    RefreshOutcome outcome = margin();
    ASSERT_TRUE(outcome.refreshed) << outcome.refusal;
    EXPECT_EQ(columns_of("毛利表"), (std::vector<std::string>{"m类别", "m品牌", "md1", "md2", "m合计", "id"}));
    EXPECT_EQ(table_rows("毛利表", "M类别, M品牌, MD1, MD2, M合计", 4),
              (std::vector<std::string>{"1、销售收入|B1|100.0000|900.0000|1000.0000",  //
                            "1、销售收入|B2|200.0000|NULL|200.0000",       //
                            "1、销售收入小计|小计|300.0000|900.0000|1200.0000",
                            "2、销售成本|B1|50.0000|810.0000|860.0000",  //
                            "2、销售成本|B2|160.0000|NULL|160.0000",
                            "2、销售成本小计|小计|210.0000|810.0000|1020.0000",
                            "3、销售利润|B1|50.0000|90.0000|140.0000",  //
                            "3、销售利润|B2|40.0000|NULL|40.0000",       //
                            "3、销售利润小计|小计|90.0000|90.0000|180.0000",
                            // the brand's total ratio is its profit over its revenue, 140 / 1000
                            "4、销售毛利率|B1|0.5000|0.1000|0.1400",  //
                            "4、销售毛利率|B2|0.2000|NULL|0.2000",     //
                            "4、销售毛利率小计|小计|0.3000|0.1000|0.1500"}));
    // The department rows state two places, the columns keep four; M合计 has none.
    EXPECT_THAT(layout_rows("毛利表"), ElementsAre("1|我的报表|M类别|M类别|VARCHAR(20)|1|1|1|1|10|毛利表",
                                                  "2|我的报表|M品牌|M品牌|VARCHAR(40)|1|1|1|1|10|毛利表",
                                                  "3|我的报表|MD1|MD1|NUMERIC(20,2)|1|1|1|1|10|毛利表",
                                                  "4|我的报表|MD2|MD2|NUMERIC(20,2)|1|1|1|1|10|毛利表"));
    EXPECT_EQ(progress.front(), "系统正在建立数据库,请稍侯......");
    EXPECT_EQ(progress.back(), "系统正在建立统计数据,请稍侯......");
    EXPECT_THAT(progress, IsSupersetOf({"系统正在建立销售收入数据(品牌:B2),请稍侯......",
                                        "系统正在建立销售成本数据(品牌:B1),请稍侯......",
                                        "系统正在建立销售利润数据(品牌:B1),请稍侯......",
                                        "系统正在建立销售毛利率数据(品牌:B2),请稍侯......"}));

    // The display: each "M" column under its bare name, the rows as written.
    auto shown = c().query(pivot_display_select(c(), "毛利表"));
    std::vector<std::string> captions;
    for (auto& column : shown.columns) captions.push_back(ascii_lower(column.name));
    EXPECT_EQ(captions, (std::vector<std::string>{"类别", "品牌", "d1", "d2", "合计"}));
    ASSERT_EQ(shown.rows.size(), 12u);
    EXPECT_EQ(shown.rows.back()[0].text(), "4、销售毛利率小计");
}

// Empty sums: the first department of a brand always writes its cells (0
// for an empty cost, profit or ratio), a later one leaves them empty; a
// zero revenue gives the ratio 0.
TEST_P(PivotReportTest, MarginPivotEmptySumsAndZeroRevenue) {
    sales({{"D1", "B3", "100", "1", nullptr}, {"D2", "B3", "100", "1", "60"},  // first cost empty
           {"D1", "B5", "100", "1", "60"}, {"D2", "B5", "100", "1", nullptr},  // later cost empty
           {"D1", "B4", "0", "1", "5"}});                                      // zero revenue
    ASSERT_TRUE(margin().refreshed);
    EXPECT_THAT(table_rows("毛利表", "M类别, M品牌, MD1, MD2, M合计", 2),
                IsSupersetOf({"2、销售成本|B3|0.00|60.00|60.00", "3、销售利润|B3|0.00|40.00|40.00",
                              // the revenue of the department without a cost still counts in the total ratio
                              "4、销售毛利率|B3|0.00|0.40|0.20",  //
                              "2、销售成本|B5|60.00|NULL|60.00", "3、销售利润|B5|40.00|NULL|40.00",
                              "4、销售毛利率|B5|0.40|NULL|0.20",  //
                              "3、销售利润|B4|-5.00|NULL|-5.00", "4、销售毛利率|B4|0.00|NULL|0.00",
                              // the subtotal adds the cells as written, B3's 0 among them
                              "2、销售成本小计|小计|65.00|60.00|125.00"}));
}

TEST_P(PivotReportTest, DistributorPivotWorkedFigures) {
    sales({{"销售部", "B1", "100", "1", nullptr, "K1"},
           {"销售部", "B2", "50", "1", nullptr, "K1"},
           {"销售部", "B1", "30", "1", nullptr, "K2"}});
    lines_that_never_count();

    RefreshOutcome outcome = pivot(SalesPivot::Distributor);
    ASSERT_TRUE(outcome.refreshed) << outcome.refusal;
    EXPECT_EQ(columns_of("分销商业绩表"), (std::vector<std::string>{"m分销商", "mb1", "mb2", "m合计", "id"}));
    EXPECT_THAT(table_rows("分销商业绩表", "M分销商, MB1, MB2, M合计", 2),
                ElementsAre("K1|100.00|50.00|150.00", "K2|30.00|NULL|30.00", "合计|130.00|50.00|180.00"));
    EXPECT_THAT(layout_rows("分销商业绩表"),
                ElementsAre("1|我的报表|M分销商|M分销商|VARCHAR(30)|1|1|1|1|10|分销商业绩表",
                            "2|我的报表|MB1|MB1|NUMERIC(20,2)|1|1|1|1|10|分销商业绩表",
                            "3|我的报表|MB2|MB2|NUMERIC(20,2)|1|1|1|1|10|分销商业绩表"));
    EXPECT_THAT(progress, ElementsAre("系统正在重建数据库,请稍候........", "系统正在计算分销商:K1的品牌:B1",
                                      "系统正在计算分销商:K1的品牌:B2", "系统正在计算分销商:K2的品牌:B1",
                                      "系统正在统计数据,请稍侯......"));

    auto shown = c().query(pivot_display_select(c(), "分销商业绩表"));
    std::vector<std::string> captions;
    for (auto& column : shown.columns) captions.push_back(ascii_lower(column.name));
    EXPECT_EQ(captions, (std::vector<std::string>{"分销商", "b1", "b2", "合计"}));
    EXPECT_EQ(shown.rows.back()[0].text(), "合计");
}

// Each pivot counts its own lines: distributors by customer class, shops by
// department under the class 门市, projects by a department holding 工程
// whatever the class.
TEST_P(PivotReportTest, EachSalesPivotCountsItsOwnLines) {
    sales({{"销售部", "B1", "100", "1", nullptr, "K1", "经销商"},
           {"一门市", "B1", "70", "1", nullptr, "散客", "门市"},
           {"一门市", "B2", "5", "1", nullptr, "散客2", "门市"},
           {"工程一部", "B2", "40", "1", nullptr, "P1", "家装公司"},
           {"工程二部", "B2", "2", "1", nullptr, "P1", "经销商"}});
    lines_that_never_count();
    struct Case {
        SalesPivot pivot;
        const char* table;
        const char* columns;
        std::vector<std::string> rows;
        const char* last_progress;
    };
    for (const Case& k : std::vector<Case>{
             {SalesPivot::Distributor, "分销商业绩表", "M分销商, MB1, MB2, M合计",
              {"K1|100.00|NULL|100.00", "P1|NULL|2.00|2.00", "合计|100.00|2.00|102.00"}, "系统正在统计数据,请稍侯......"},
             {SalesPivot::Shop, "门市业绩表", "M门市, MB1, MB2, M合计",
              {"一门市|70.00|5.00|75.00", "合计|70.00|5.00|75.00"}, "系统重建完成!"},
             {SalesPivot::Project, "工程部业绩表", "M工程部, MB2, M合计", {"P1|42.00|42.00", "合计|42.00|42.00"},
              "系统正在统计数据,请稍侯......"}}) {
        SCOPED_TRACE(k.table);
        progress.clear();
        ASSERT_TRUE(pivot(k.pivot).refreshed);
        EXPECT_THAT(table_rows(k.table, k.columns, 2), ElementsAreArray(k.rows));
        EXPECT_EQ(progress.back(), k.last_progress);
    }
    EXPECT_THAT(progress, ::testing::Contains("系统正在计算工程部:P1的品牌:B2"));
}

// Names are trimmed and taken as one whatever their letter case, quoted
// into columns, sorted; a key named 合计 keeps its own row before the
// total row; a group whose amounts are all empty writes 0 where it makes a
// row and nothing where it does not.
TEST_P(PivotReportTest, SalesPivotNamesAndEmptySums) {
    sales({{"销售部", " B1 ", "100", "1", nullptr, "K1"},
           {"销售部", "b1", "10", "1", nullptr, " k1"},
           {"销售部", "O'B", "7", "1", nullptr, "合计"},
           {"销售部", "A\"Q", "3", "1", nullptr, "合计"},
           {"销售部", "B1", nullptr, "1", nullptr, "K3"},
           {"销售部", "O'B", nullptr, "1", nullptr, "K1"}});
    ASSERT_TRUE(pivot(SalesPivot::Distributor).refreshed);
    auto columns = columns_of("分销商业绩表");
    ASSERT_EQ(columns.size(), 6u);
    EXPECT_EQ(columns[1], "ma\"q");
    EXPECT_EQ(columns[2], "mb1");
    EXPECT_EQ(columns[3], "mo'b");
    EXPECT_THAT(table_rows("分销商业绩表", "*", 2),
                ElementsAre("K1|NULL|110.00|NULL|110.00|1.00",  // O'B of K1 is empty and not its first brand
                            "K3|NULL|0.00|NULL|0.00|2.00",      // an empty first brand makes 0
                            "合计|3.00|NULL|7.00|10.00|3.00",  //
                            "合计|3.00|110.00|7.00|120.00|4.00"));
    auto layout = layout_rows("分销商业绩表");
    ASSERT_EQ(layout.size(), 4u);
    EXPECT_THAT(layout[1], HasSubstr("|MA\"Q|"));
    EXPECT_THAT(layout[3], HasSubstr("|MO'B|"));
    // The display reads columns with quotes in their names.
    EXPECT_EQ(c().query(pivot_display_select(c(), "分销商业绩表")).rows.size(), 4u);
}

// A department or brand with a blank inside is a column like any other, in
// every pivot; a whole-database backup (the period close's) keeps it and
// gives it back.
TEST_P(PivotReportTest, NamesWithBlanksInsideMakeColumns) {
    sales({{"销售 一部", "Nippon Paint", "100", "2", "30", "K1", "经销商"},
           {"销售 一部", "B1", "50", "1", "20", "散客", "门市"},
           {"工程 一部", "Nippon Paint", "40", "1", "10", "P1", "家装公司"}});
    ASSERT_TRUE(margin().refreshed);
    EXPECT_EQ(columns_of("毛利表"),
              (std::vector<std::string>{"m类别", "m品牌", "m工程 一部", "m销售 一部", "m合计", "id"}));
    EXPECT_THAT(table_rows("毛利表", "M品牌, " + c().quote_identifier("M销售 一部") + ", M合计", 2),
                IsSupersetOf({"Nippon Paint|100.00|140.00", "B1|50.00|50.00"}));
    struct Case {
        SalesPivot pivot;
        const char* table;
        std::vector<std::string> columns;
        std::vector<std::string> rows;
    };
    for (const Case& k : std::vector<Case>{
             {SalesPivot::Distributor, "分销商业绩表", {"m分销商", "mnippon paint", "m合计", "id"},
              {"K1|100.00|100.00", "合计|100.00|100.00"}},
             {SalesPivot::Shop, "门市业绩表", {"m门市", "mb1", "m合计", "id"}, {"销售 一部|50.00|50.00", "合计|50.00|50.00"}},
             {SalesPivot::Project, "工程部业绩表", {"m工程部", "mnippon paint", "m合计", "id"},
              {"P1|40.00|40.00", "合计|40.00|40.00"}}}) {
        SCOPED_TRACE(k.table);
        RefreshOutcome outcome = pivot(k.pivot);
        ASSERT_TRUE(outcome.refreshed) << outcome.refusal;
        EXPECT_EQ(columns_of(k.table), k.columns);
        std::string list;
        for (std::size_t i = 0; i + 1 < k.columns.size(); ++i)
            list += (i ? ", " : "") + c().quote_identifier(k.columns[i]);
        EXPECT_THAT(table_rows(k.table, list, 2), ElementsAreArray(k.rows));
    }
    auto shown = c().query(pivot_display_select(c(), "分销商业绩表"));
    ASSERT_EQ(shown.columns.size(), 3u);
    EXPECT_EQ(ascii_lower(shown.columns[1].name), "nippon paint");

    TempFolder files;
    const std::string file = files.path() + "/whole.bak";
    db::write_backup(c(), file);
    const std::string copy = test_server->unique_name("copy");
    db::restore_database(test_server->server(), copy, file, false);
    auto restored = test_server->connect(copy);
    for (auto* table : {"毛利表", "分销商业绩表", "门市业绩表", "工程部业绩表"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(restored->table_def(table), c().table_def(table));
        EXPECT_EQ(restored->query(pivot_display_select(*restored, table)).rows,
                  c().query(pivot_display_select(c(), table)).rows);
    }
}

// Nothing to build, or a name that cannot be a column or a key: the
// refusal names it and the table and its layout rows stay as they were.
TEST_P(PivotReportTest, RefusalsChangeNothing) {
    sales({{"D1", "B1", "100", "1", "1", "K1"}});
    ASSERT_TRUE(margin().refreshed);
    ASSERT_TRUE(pivot(SalesPivot::Distributor).refreshed);
    RefreshOutcome nothing = pivot(SalesPivot::Shop);  // no line of the class 门市
    EXPECT_FALSE(nothing.refreshed);
    EXPECT_EQ(nothing.refusal, "无出货记录！");
    EXPECT_EQ(table_rows("门市业绩表", "*", 2), std::vector<std::string>{});
    EXPECT_EQ(layout_rows("门市业绩表").size(), 1u);

    const std::string long_name = "一二三四五六七八九十一二三四五六七八九十";  // 20: 21 with its M
    const std::string long_key = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一";  // 31
    const std::string long_brand = long_key + "一二三四五六七八九十";                                  // 41
    struct Refused {
        bool margin;
        SaleLine line;
        std::string named;
    };
    for (const Refused& k : std::vector<Refused>{
             {false, {"D1", long_name.c_str(), "5"}, long_name},
             {false, {"D1", "合计", "5"}, "合计"},
             {false, {"D1", "分销商", "5"}, "分销商"},
             {false, {"D1", "B\x01" "2", "5"}, "B\x01" "2"},
             {false, {"D1", "B1", "5", "1", nullptr, long_key.c_str()}, long_key},
             {true, {long_name.c_str(), "B1", "5"}, long_name},
             {true, {"品牌", "B1", "5"}, "品牌"},
             {true, {"D1", long_brand.c_str(), "5"}, long_brand}}) {
        SCOPED_TRACE(k.named);
        c().execute("delete from CCD2 where ID > 1");
        sale(k.line);
        const std::string table = k.margin ? "毛利表" : "分销商业绩表";
        auto rows_before = table_rows(table, "*", 4);
        auto layout_before = layout_rows(table);
        RefreshOutcome outcome = k.margin ? margin() : pivot(SalesPivot::Distributor);
        EXPECT_FALSE(outcome.refreshed);
        EXPECT_THAT(outcome.refusal, HasSubstr(k.named));
        EXPECT_EQ(table_rows(table, "*", 4), rows_before);
        EXPECT_EQ(layout_rows(table), layout_before);
    }
}

TEST_P(PivotReportTest, RefreshAgainGivesTheSameTable) {
    sales({{"D1", "B1", "100", "1", "1", "K1"}, {"D2", "B2", "50", "1", "1", "K2"}});
    ASSERT_TRUE(pivot(SalesPivot::Distributor).refreshed);
    auto first = table_rows("分销商业绩表", "*", 2);
    ASSERT_TRUE(pivot(SalesPivot::Distributor).refreshed);
    EXPECT_EQ(table_rows("分销商业绩表", "*", 2), first);
    EXPECT_EQ(layout_rows("分销商业绩表").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Engines, PivotReportTest, EngineValues(), EngineName);

// Two clients refreshing at once on the server: each leaves a whole table
// with one set of layout rows.
class PivotConcurrentTest : public PostgresqlTest {};

TEST_F(PivotConcurrentTest, TwoRefreshesAtOnce) {
    std::string name = test_server->create_from_template();
    auto setup = test_server->connect(name);
    for (int i = 0; i < 40; ++i)
        setup->insert_row("CCD2", {{"bm", "D" + std::to_string(i % 7)},
                                   {"pp", "B" + std::to_string(i % 5)},
                                   {"je", Decimal(10 + i)},
                                   {"sl", Decimal(1)},
                                   {"cbdj", Decimal(3)},
                                   {"khmc", "K" + std::to_string(i % 3)},
                                   {"khlb", "经销商"},
                                   {"jhxs", "正常出库"},
                                   {"rzzt", "已入帐"}});
    auto first = test_server->connect(name);
    auto second = test_server->connect(name);
    auto none = [](const std::string&) {};
    std::mutex failures_lock;
    std::vector<std::string> failures;
    auto run = [&](db::Connection* connection) {
        try {
            for (int i = 0; i < 3; ++i) {
                refresh_margin_pivot(*connection, none);
                refresh_sales_pivot(*connection, SalesPivot::Distributor, none);
            }
        } catch (const std::exception& e) {
            std::lock_guard guard(failures_lock);
            failures.push_back(e.what());
        }
    };
    std::thread a(run, first.get());
    std::thread b(run, second.get());
    a.join();
    b.join();
    EXPECT_THAT(failures, ElementsAre());
    EXPECT_EQ(setup->scalar("select count(*) from gridoption where tablename = ?", {"毛利表"}).integer(), 2 + 7);
    EXPECT_EQ(setup->scalar("select count(*) from gridoption where tablename = ?", {"分销商业绩表"}).integer(), 1 + 5);
    EXPECT_EQ(setup->scalar("select count(*) from \"毛利表\"").integer(), 4 * 5 + 4);
    EXPECT_EQ(setup->scalar("select \"m合计\" from \"分销商业绩表\" where \"m分销商\" = ? order by \"id\" desc",
                            {"合计"})
                  .decimal(),
              Decimal(40 * 10 + 39 * 40 / 2));
}

}  // namespace
}  // namespace morvantis::testing
