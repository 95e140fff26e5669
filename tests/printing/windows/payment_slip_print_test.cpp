// The slip of one payment or receipt: captions down A, the chosen row's
// values down B, the note and signature lines under them, the frame.
#include <gtest/gtest.h>

#include "printing/payment_slip_print.h"
#include "printing/windows/print_test_support.h"
#include "printing/printable_grid.h"

namespace morvantis::testing {
namespace {

using printing::TablePrintableGrid;

TablePrintableGrid six_columns() {
    // Column 3, counted from zero, is marked as the amount column, yet the slip is expected to
    // write its value as text.
    return TablePrintableGrid({"单号", "日期", "供应商编码", "金额", "结算方式", "备注"},
                              {{"F1", "2024-3-1", "G01", "1000.00", "现金", ""},
                               {"F2", "2024-3-2", "G02", "500.00", "银行存款", "首付"}},
                              {3});
}

// Fixes the template, note and signature line, so a case varies only the grid, the row and the
// title. Rows are counted from zero.
class PaymentSlipPrint : public PrintTest {
protected:
    std::string template_file() const override { return "fkd.xlsx"; }
    bool print(const TablePrintableGrid& grid, int row, const std::string& title = "演示公司付款单") {
        return printing::print_payment_slip_to_excel("fkd.xls", grid, row, "注:白联存根", "出纳：    收款人：", title);
    }
};

TEST_P(PaymentSlipPrint, SixColumnsGoDownAAndBWithNoteSignatureAndFrame) {
    // Row 1 is the second record, F2. The spaces round the title are expected to be gone in A1.
    ASSERT_TRUE(print(six_columns(), 1, "  演示公司付款单 "));
    auto& sheet = workbooks.sheet1();
    // Grid column i goes to sheet row 5 + i, so six columns fill rows 5 to 10; the note follows in
    // 11 and the signature line in 12. The comparison covers the whole sheet, so a stray cell
    // fails it.
    std::map<std::string, std::string> expected = {
        {"A1", "演示公司付款单"},
        {"A5", "单号"}, {"A6", "日期"}, {"A7", "供应商编码"}, {"A8", "金额"}, {"A9", "结算方式"}, {"A10", "备注"},
        {"B5", "F2"}, {"B6", "2024-3-2"}, {"B7", "G02"}, {"B8", "500.00"}, {"B9", "银行存款"}, {"B10", "首付"},
        {"A11", "注:白联存根"}, {"A12", "出纳：    收款人："}};
    EXPECT_EQ(sheet.cell_texts(), expected);
    // Written as the list shows them: the date is not reformatted, the
    // amount keeps its text.
    EXPECT_TRUE(sheet.value("B6").is_text());
    EXPECT_TRUE(sheet.value("B8").is_text());
    auto frame = *excel::parse_range("A5:B10");
    // Exactly these four borders are expected, in this order; the note and signature rows lie
    // outside the frame.
    EXPECT_EQ(sheet.borders, (std::vector<excel::RecordedBorder>{{frame, excel::Edge::Left, excel::LineStyle::Continuous},
                                                                 {frame, excel::Edge::Right, excel::LineStyle::Continuous},
                                                                 {frame, excel::Edge::Top, excel::LineStyle::Continuous},
                                                                 {frame, excel::Edge::Bottom, excel::LineStyle::Continuous}}));
    ASSERT_EQ(output->requests.size(), 1u);
    EXPECT_EQ(output->requests[0].kind, "preview");
    EXPECT_EQ(output->requests[0].caption, "打印预览窗口");
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(PaymentSlipPrint, NoSuchRowOrNoTemplateShowsThePrintError) {
    struct Case {
        const char* what;
        int row;
        bool remove_template;
    };
    // The grid has rows 0 and 1, so 2 is the first one past the end. The last case uses the valid
    // row 0, which leaves the missing template as the only cause of failure.
    for (const Case& c : {Case{"no current row", -1, false}, Case{"past the last row", 2, false},
                          Case{"no template", 0, true}}) {
        SCOPED_TRACE(c.what);
        messages->clear();
        output->requests.clear();
        // Written anew each round, so that only a case asking for it runs without a template.
        std::ofstream(in_folder("fkd.xlsx")) << "template";
        if (c.remove_template) std::filesystem::remove(in_folder("fkd.xlsx"));
        EXPECT_FALSE(print(six_columns(), c.row));
        expect_print_error();
        // Whichever workbooks were opened before the failure, none may have been saved.
        for (auto& app : workbooks.started)
            for (auto& book : app->opened) EXPECT_TRUE(book->saved_as.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PaymentSlipPrint, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
