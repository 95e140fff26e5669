// The day reports' refreshes on both engines: the sales day report over
// posted normal stock-outs and the cash day report over the cashier
// journal, with their refusals, and the cash categories as the journal
// offers them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "kinds/cash_categories.h"
#include "queries/cash_day_report.h"
#include "queries/sales_day_report.h"
#include "support/account_set_test.h"

namespace morvantis::testing {
namespace {

using queries::DayReportRefusal;

// The day the worked examples are reckoned for; their other entries fall just before or after it,
// to test both limits.
constexpr CivilDate kDay{2024, 3, 5};

// The rows of a report table in ID order, each as its texts ("0.00" for numbers).
std::vector<std::vector<std::string>> day_report_rows(db::Connection& c, const std::string& columns,
                                                      const std::string& table) {
    std::vector<std::vector<std::string>> out;
    // Rows are told apart by position in the expectations, so the order by ID matters. Columns and
    // table are pasted into the statement and must be literals.
    for (const auto& row : c.query("select " + columns + " from " + table + " order by ID").rows) {
        std::vector<std::string> texts;
        for (const auto& value : row) {
            // A value that reads as a number is put at two decimals, so 600 and 600.00 compare
            // equal whichever way an engine returns them; anything else is taken as trimmed text.
            auto number = value.decimal();
            texts.push_back(number ? number->fixed(2) : trim(value.text()));
        }
        out.push_back(texts);
    }
    return out;
}

// Writes stock-outs as header and lines, and reads back the report table and the two headings that
// carry the brand names.
class SalesDayReportTest : public AccountSetTest {
protected:
    void stock_out(const std::string& dh, const std::string& rq, const std::string& form, const std::string& state,
                   const std::string& settlement, const std::vector<std::pair<std::string, int>>& lines) {
        // The header's total is the sum of its lines, gathered while they are written, which is
        // why the header goes in last. Date, form and state are repeated on header and lines
        // alike, so the two can never disagree in these tests.
        int total = 0;
        for (const auto& [brand, amount] : lines) {
            c().execute("insert into ccd2 (dh, rq, jhxs, rzzt, pp, je) values (?, ?, ?, ?, ?, ?)",
                        {dh, rq, form, state, brand, amount});
            total += amount;
        }
        c().execute("insert into ccd1 (dh, rq, jhxs, rzzt, jsfs, zje) values (?, ?, ?, ?, ?, ?)",
                    {dh, rq, form, state, settlement, total});
    }
    // The worked book: D1 and D2 on the day, D0 the day before, and three
    // documents that never count.
    void write_book() {
        // D1 is paid in cash and D2 sold on credit, which separates the sales figure from the
        // credit figure. U1 is not posted, R1 has another form, and N1 lies a day after the
        // reported one.
        stock_out("D1", "2024-03-05", "正常出库", "已入帐", "现金", {{"A", 600}, {"B", 400}});
        stock_out("D2", "2024-03-05", "正常出库", "已入帐", "赊销", {{"A", 500}});
        stock_out("D0", "2024-03-04", "正常出库", "已入帐", "赊销", {{"B", 300}});
        stock_out("U1", "2024-03-05", "正常出库", "未入帐", "赊销", {{"A", 70}});
        stock_out("R1", "2024-03-05", "奖励品出库", "已入帐", "赊销", {{"A", 80}});
        stock_out("N1", "2024-03-06", "正常出库", "已入帐", "赊销", {{"B", 900}});
    }
    std::vector<std::vector<std::string>> rows() { return day_report_rows(c(), "xm, je, qkje, osn, flls", "xsrbb"); }
    std::string heading(const char* field) {
        // The brand names are kept as column captions in the grid options: OSN takes the first
        // brand and FLLS the second.
        return c().scalar("select gridcaption from gridoption where tablename='XSRBB' and fieldname=?", {field}).text();
    }
};

TEST_P(SalesDayReportTest, TheDayAndTheCumulativeRowOfTheWorkedBookAndTheBrandsAsHeadings) {
    write_book();
    // A third row with figures of its own shows that a refresh sets rows other than the two it
    // reports to zero but does not remove them.
    c().execute("insert into xsrbb (xm, je, qkje, osn, flls) values ('其它', 9, 9, 9, 9)");
    // The columns are sales, credit sales, first brand, second brand. On the day D1 and D2 give
    // 1000 + 500 = 1500, of which 500 on credit; A has 600 + 500 = 1100 and B 400. D0 adds 300 on
    // credit, sold as B, to the cumulative row: 1800, 800, 1100 and 700.
    const std::vector<std::vector<std::string>> expected{
        {"本日", "1500.00", "500.00", "1100.00", "400.00"},
        {"累计", "1800.00", "800.00", "1100.00", "700.00"},
        {"其它", "0.00", "0.00", "0.00", "0.00"},
    };
    queries::refresh_sales_day_report(c(), kDay, " A ", "B");
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(heading("OSN"), "A");
    EXPECT_EQ(heading("FLLS"), "B");
    // Written in place: a second refresh gives the same rows.
    queries::refresh_sales_day_report(c(), kDay, "A", "B");
    EXPECT_EQ(rows(), expected);
}

TEST_P(SalesDayReportTest, EachDayCountsItsOwnDocumentsAndEverythingUpToIt) {
    write_book();
    struct Case {
        CivilDate day;
        queries::SalesDayFigures on_day, cumulative;
    };
    // The 3rd lies before the first document and gives zeros. On the 6th N1 counts too: 900 on the
    // day, and 1800 + 900 = 2700, 800 + 900 = 1700 and 700 + 900 = 1600 cumulatively, with brand A
    // unchanged at 1100.
    const Case cases[] = {
        {{2024, 3, 3}, {}, {}},
        {{2024, 3, 4}, {Decimal(300), Decimal(300), Decimal(), Decimal(300)},
         {Decimal(300), Decimal(300), Decimal(), Decimal(300)}},
        {{2024, 3, 6}, {Decimal(900), Decimal(900), Decimal(), Decimal(900)},
         {Decimal(2700), Decimal(1700), Decimal(1100), Decimal(1600)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(format_date(k.day));
        auto report = queries::compute_sales_day_report(c(), k.day, "A", "B");
        EXPECT_EQ(report.day, k.on_day);
        EXPECT_EQ(report.cumulative, k.cumulative);
    }
}

TEST_P(SalesDayReportTest, ABrandWithABlankAndAQuoteIsBoundAndBecomesItsHeading) {
    // The quote would end a text pasted into a statement. The second line's brand is the beginning
    // of the first one's, so separate sums of 250 and 50 also show that whole names are compared.
    stock_out("Q1", "2024-03-05", "正常出库", "已入帐", "现金", {{"A B'C", 250}, {"A", 50}});
    auto report = queries::refresh_sales_day_report(c(), kDay, "A B'C", "A");
    EXPECT_EQ(report.day.brand1, Decimal(250));
    EXPECT_EQ(report.day.brand2, Decimal(50));
    EXPECT_EQ(heading("OSN"), "A B'C");
}

TEST_P(SalesDayReportTest, RefusedBrandsAndAShortTableWriteNothing) {
    write_book();
    // A figure no refresh would produce here, so a write by a refused call would be noticed at the
    // end.
    c().execute("update xsrbb set je = 7");
    // One character more than the 40 that the refusal names as the limit.
    const std::string too_long(41, 'X');
    struct Case {
        const char* brand1;
        std::string brand2;
        std::string message;
    };
    // Brands are trimmed before they are checked: two blanks count as no choice, and " A" and "A "
    // as the same brand.
    const Case cases[] = {
        {"  ", "B", "请选择需要统计的商品。"},
        {"A", "", "请选择需要统计的商品。"},
        {" A", "A ", "请选择不同的统计商品。"},
        {"A", too_long, "商品名称“" + too_long + "”超过40个字，不能作为日报表的栏目标题。"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        try {
            queries::refresh_sales_day_report(c(), kDay, k.brand1, k.brand2);
            ADD_FAILURE() << "not refused";
        } catch (const DayReportRefusal& refusal) {
            EXPECT_EQ(refusal.what(), k.message);
        }
    }
    // With the cumulative row gone even two valid brands are refused. The remaining row still
    // holds its 7 and both headings their initial captions, so nothing was written on the way to
    // the refusal.
    c().execute("delete from xsrbb where xm = '累计'");
    EXPECT_THROW(queries::refresh_sales_day_report(c(), kDay, "A", "B"), DayReportRefusal);
    EXPECT_EQ(rows(), (std::vector<std::vector<std::string>>{{"本日", "7.00", "0.00", "0.00", "0.00"}}));
    EXPECT_EQ(heading("OSN"), "品牌一");
    EXPECT_EQ(heading("FLLS"), "品牌二");
    // Letter case counts: two brands that differ only in it are two brands.
    EXPECT_NO_THROW(queries::compute_sales_day_report(c(), kDay, "a", "A"));
}

TEST_P(SalesDayReportTest, TheBrandListHoldsEachPostedBrandOnceTrimmed) {
    // " A" and "A" become one entry after trimming, and neither the empty nor the blank brand
    // gives one. Z is left out because its document is not posted.
    stock_out("P1", "2024-03-05", "正常出库", "已入帐", "现金", {{" A", 1}, {"A", 1}, {"B ", 1}, {"", 1}, {"  ", 1}});
    stock_out("P2", "2024-03-05", "正常出库", "未入帐", "现金", {{"Z", 1}});
    c().execute("insert into ccd2 (dh, rzzt, pp, je) values ('P3', '已入帐', null, 1)");
    EXPECT_EQ(queries::sales_day_report_brands(c()), (std::vector<std::string>{"A", "B"}));
}

class CashDayReportTest : public AccountSetTest {
protected:
    void entry(const char* rq, const char* category, std::optional<int> amount) {
        // A missing amount is stored as null and not as 0, a difference the notice about odd
        // categories depends on.
        c().execute("insert into cnz (rq, lb, je) values (?, ?, ?)",
                    {rq, category, amount ? db::Value(*amount) : db::Value()});
    }
    void write_journal() {
        entry("2024-03-01", "期初", 1000);
        entry("2024-03-04", "收现金进帐", 500);
        entry("2024-03-04", "付费用开支", 200);
        entry("2024-03-05", "期初", 100);
        entry("2024-03-05", "收支票进帐", 300);
        entry("2024-03-05", "付供应商款", 150);
        entry("2024-03-06", "收现金进帐", 999);
    }
    std::vector<std::vector<std::string>> rows() {
        return day_report_rows(c(), "xm, sr1, sj1, sj2, sj3, zc1, zc2, zc3, zc4, ye", "szrbb");
    }
};

TEST_P(CashDayReportTest, TheDayAndTheCumulativeRowOfTheWorkedJournal) {
    write_journal();
    // The opening balance is 1000 + 500 - 200 = 1300 from the days before plus the 100 entered as
    // 期初 on the day itself, so 1400. The closing balance is 1400 + 300 - 150 = 1550. The
    // cumulative row sums the category columns up to the day and leaves both balances at zero; the
    // 999 of the 6th counts nowhere.
    const std::vector<std::vector<std::string>> expected{
        {"本日", "1400.00", "0.00", "300.00", "0.00", "0.00", "150.00", "0.00", "0.00", "1550.00"},
        {"累计", "0.00", "500.00", "300.00", "0.00", "0.00", "150.00", "200.00", "0.00", "0.00"},
    };
    auto report = queries::refresh_cash_day_report(c(), kDay);
    EXPECT_EQ(rows(), expected);
    // No notice is due, since the journal's categories here are the opening or have a column.
    EXPECT_EQ(queries::cash_day_report_notice(report), "");
    queries::refresh_cash_day_report(c(), kDay);
    EXPECT_EQ(rows(), expected);
}

TEST_P(CashDayReportTest, OddCategoriesCountByTheirFirstCharacterAndAreNamedOnce) {
    write_journal();
    entry("2024-03-04", "收现进帐", 20);   // misspelt: in the balances, no column
    entry("2024-03-05", "收现进帐", 30);
    entry("2024-03-05", "杂项", 40);       // no direction: nowhere
    entry("2024-03-05", " 收支票进帐 ", 5);  // blanks around: the same category
    entry("2024-03-05", "付公司款", std::nullopt);  // only null amounts: nowhere, unnamed
    // The misspelt receipt of the 4th raises the opening balance to 1400 + 20 = 1420. On the day
    // the 5 with blanks around its category joins the 300, and the misspelt 30 reaches the balance
    // alone: 1420 + 305 + 30 - 150 = 1605.
    auto report = queries::refresh_cash_day_report(c(), kDay);
    const auto shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<std::string>{"本日", "1420.00", "0.00", "305.00", "0.00", "0.00", "150.00",
                                                  "0.00", "0.00", "1605.00"}));
    EXPECT_EQ(shown[1][3], "305.00");
    // The misspelt category was entered twice but is named once. The two sentences keep apart what
    // still moves the balances and what is left out entirely.
    EXPECT_EQ(queries::cash_day_report_notice(report),
              "以下收支类别在日报表中没有栏目，只计入上日余额和余额：收现进帐\n"
              "以下类别不以期初、收或付开头，没有计入日报表：杂项");
}

TEST_P(CashDayReportTest, TheIssuesMisspeltReceiptOnTheDay) {
    write_journal();
    entry("2024-03-05", "收现进帐", 50);
    auto report = queries::refresh_cash_day_report(c(), kDay);
    // The closing balance rises from 1550 to 1600 although no column shows the 50, so the category
    // has to be reported as one without a column.
    EXPECT_EQ(rows()[0].back(), "1600.00");
    EXPECT_EQ(report.without_column, std::vector<std::string>{"收现进帐"});
}

TEST_P(CashDayReportTest, AnEmptyJournalZeroesBothRowsAndAShortTableWritesNothing) {
    // Starting from figures other than zero shows that an empty journal overwrites the old report
    // and does not leave it standing.
    c().execute("update szrbb set sr1 = 5, ye = 5");
    queries::refresh_cash_day_report(c(), kDay);
    // Counting starts at 1 because place 0 holds the row's name.
    for (const auto& row : rows())
        for (std::size_t k = 1; k < row.size(); ++k) EXPECT_EQ(row[k], "0.00");

    write_journal();
    c().execute("delete from szrbb where xm = '累计'");
    EXPECT_THROW(queries::refresh_cash_day_report(c(), kDay), DayReportRefusal);
    // The journal now has entries, and a refresh would have put 1400 here; the zero left by the
    // earlier one shows that the refused call wrote nothing.
    EXPECT_EQ(rows()[0][1], "0.00");
}

TEST_P(CashDayReportTest, TheJournalOffersOpeningAndTheSevenReportCategories) {
    // The choices for the category column are kept as a query in the grid options, so the test
    // runs that stored statement and not one of its own.
    auto select = c().scalar("select xzfieldname from gridoption where tablename='cnz' and fieldname='lb'").text();
    std::vector<std::string> offered;
    for (const auto& row : c().query(select).rows) offered.push_back(row[0].text());
    // The expected list is built from the program's own category table, with the opening in front.
    // A category added there but not offered by the journal, or offered in another order, fails
    // the comparison.
    std::vector<std::string> expected{kinds::kOpeningCashCategory};
    for (const auto& category : kinds::kCashCategories) expected.push_back(category.heading);
    EXPECT_EQ(offered, expected);
}

// Each of the two fixtures needs its own instantiation to have its tests run on the engines.
INSTANTIATE_TEST_SUITE_P(Engines, SalesDayReportTest, EngineValues(), EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, CashDayReportTest, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
