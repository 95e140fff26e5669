// The voucher print on the recording workbook, on both engines: the sheet
// of a stored voucher, the heading and signature built from its header, the
// print command's right and its "无数据打印"; and the real template filled
// and read back.
#include "printing/voucher_print.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/ledger_test_support.h"
#include "ledger/vouchers/voucher_posting.h"
#include "ledger/vouchers/voucher_print_texts.h"
#include "ledger/vouchers/voucher_store.h"
#include "printing/windows/print_test_support.h"
#include "session/login_context.h"
#include "session/rights.h"

namespace morvantis::testing {
namespace {

namespace fs = std::filesystem;
using excel::Edge;
using excel::LineStyle;
using excel::RecordedBorder;

// The edges are listed left, right, top, bottom, and the result is compared with the recorded
// borders as a whole, so this is also the order in which the print has to draw them. The range
// must be one that parses, since the result is dereferenced at once.
std::vector<RecordedBorder> frame(const char* range) {
    auto r = *excel::parse_range(range);
    return {{r, Edge::Left, LineStyle::Continuous},
            {r, Edge::Right, LineStyle::Continuous},
            {r, Edge::Top, LineStyle::Continuous},
            {r, Edge::Bottom, LineStyle::Continuous}};
}

// Two lines: blanks around the texts, a debit of 12.5 against a credit of
// 0, and a line whose credit and name are NULL; stored as such rows stand.
ledger::Voucher two_line_voucher(const std::string& number) {
    ledger::Voucher v;
    v.header.number = number;
    v.header.date = "2024-03-05";
    v.header.type = "转帐凭证";
    v.header.attachments = 2;
    v.header.maker = "张三";
    // The totals belong to the header and are no sum of the lines: the credits here are 0 and
    // null, yet the credit total is 12.504. A printed 12.50 therefore shows that the header was
    // used and that the figure was rounded to two decimals.
    v.header.debit_total = amount("12.5");
    v.header.credit_total = amount("12.504");
    auto first = voucher_line(" 101 ", amount("12.5"), Decimal());
    first.summary = "  收货款 ";
    first.account_name = " 现金 ";
    auto second = voucher_line("501", Decimal(), std::nullopt);
    second.summary = "冲帐";
    v.lines = {first, second};
    return v;
}

// Adds to the recorded print fixture a login context that owns the connection; tests use c() once
// SetUp has moved it there.
class VoucherPrint : public PrintTest {
protected:
    std::string template_file() const override { return "JZPZ.xlsx"; }
    void SetUp() override {
        PrintTest::SetUp();
        context.account_connection = std::move(connection);
        // The company name is printed without its blanks, unlike the heading and signature passed
        // by print(), which appear on the sheet exactly as given.
        context.company_name = "  演示公司 ";
        context.current_user = "系统管理员";
    }
    void TearDown() override {
        context.account_connection.reset();
        PrintTest::TearDown();
    }
    db::Connection& c() { return *context.account_connection; }
    // Heading and signature are fixed texts, whatever the number. That is why cell A4 names PZ01
    // in the cases of other vouchers too.
    bool print(const std::string& number) {
        return printing::print_voucher_to_excel(c(), context.company_name, "JZPZ.xls", " 单号 PZ01 ", " 签字 ", number);
    }

    session::LoginContext context;
};

TEST_P(VoucherPrint, TheSheetHoldsTheLinesTotalsSignatureAndFrame) {
    insert_voucher_rows(c(), two_line_voucher("PZ01"));
    ledger::Voucher header_only = two_line_voucher("PZ02");
    header_only.lines.clear();
    insert_voucher_rows(c(), header_only);
    insert_voucher_rows(c(), two_line_voucher("PZ03"));
    // Removes the header and leaves the two lines, a state that inserting a voucher through the
    // helper does not give.
    c().execute("delete from jzpz1 where j1 = 'PZ03'");

    struct Case {
        const char* number;
        std::map<std::string, std::string> cells;
        const char* frame;
    };
    // Lines start at row 6, the total row follows the last line, and the signature stands below
    // it. With two lines that is rows 6 and 7, total in 8, signature in 9 and a frame of A5:E8.
    // Cells C7 and E7 are absent because a null name and a null credit write nothing, whereas a
    // credit of 0 prints as 0.00. The blank after the first number must not keep the voucher from
    // being found.
    const Case cases[] = {
        {"PZ01 ",
         {{"A1", "演示公司"}, {"A4", " 单号 PZ01 "}, {"A6", "收货款"}, {"B6", "101"}, {"C6", "现金"}, {"D6", "12.50"},
          {"E6", "0.00"}, {"A7", "冲帐"}, {"B7", "501"}, {"D7", "0.00"}, {"A8", "合计"}, {"D8", "12.50"},
          {"E8", "12.50"}, {"A9", " 签字 "}},
         "A5:E8"},
        // No lines: the total row follows row 5 directly.
        {"PZ02", {{"A1", "演示公司"}, {"A4", " 单号 PZ01 "}, {"A6", "合计"}, {"D6", "12.50"}, {"E6", "12.50"}, {"A7", " 签字 "}},
         "A5:E6"},
        // Lines without a header: the lines, and "合计" without totals.
        {"PZ03",
         {{"A1", "演示公司"}, {"A4", " 单号 PZ01 "}, {"A6", "收货款"}, {"B6", "101"}, {"C6", "现金"}, {"D6", "12.50"},
          {"E6", "0.00"}, {"A7", "冲帐"}, {"B7", "501"}, {"D7", "0.00"}, {"A8", "合计"}, {"A9", " 签字 "}},
         "A5:E8"},
        // No voucher: "合计" alone.
        {"PZ09", {{"A1", "演示公司"}, {"A4", " 单号 PZ01 "}, {"A6", "合计"}, {"A7", " 签字 "}}, "A5:E6"},
    };
    // Inside the loop c is the case and hides the fixture's c(), so the vouchers have to be stored
    // before it starts.
    for (auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Requests pile up from print to print; without clearing, the comparison with a single
        // request would fail from the second case on.
        output->requests.clear();
        ASSERT_TRUE(print(c.number));
        auto& sheet = workbooks.sheet1();
        EXPECT_EQ(sheet.cell_texts(), c.cells);
        EXPECT_EQ(sheet.borders, frame(c.frame));
        // The amounts keep two decimals on paper.
        std::string amounts = std::string("D6:E") + (c.frame + 4);
        // The expected range borrows the last row from the frame: skipping four characters of
        // "A5:E8" leaves "8", giving D6:E8. A voucher without lines gives D6:E6, the total row
        // alone. The trick needs a frame text that begins with "A5:E".
        ASSERT_EQ(sheet.number_formats.size(), 1u);
        EXPECT_EQ(excel::range_address(sheet.number_formats[0].first), amounts);
        EXPECT_EQ(sheet.number_formats[0].second, "0.00");
        EXPECT_EQ(output->requests, (std::vector<printing::RecordingPrintOutput::Request>{
                                        {"preview", in_folder("report.xlsx"), "打印预览窗口"}}));
    }
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(VoucherPrint, AFailedPrintIsToldAndNothingSaved) {
    insert_voucher_rows(c(), two_line_voucher("PZ01"));
    fs::remove(in_folder("JZPZ.xlsx"));
    EXPECT_FALSE(print("PZ01"));
    expect_print_error();
}

TEST(VoucherPrintTexts, HeadingAndSignatureFromTheHeader) {
    ledger::VoucherHeader full;
    full.number = " PZ01 ";
    full.date = "2024-3-5";
    full.type = " 转帐凭证 ";
    full.attachments = 3;
    full.poster = " 王五 ";
    full.reviewer = "李四";
    full.maker = "张三 ";
    // Null and empty signatures are kept apart. A null poster leaves room of eight blanks and a
    // null reviewer seven, while an emptied poster leaves none.
    ledger::VoucherHeader unsigned_header = full;
    unsigned_header.poster.reset();
    unsigned_header.reviewer.reset();
    ledger::VoucherHeader unposted = full;
    unposted.poster = "";
    // With just a number, the heading stops after it: date, type and attachments drop out together
    // with their labels. The signature keeps its three labels.
    ledger::VoucherHeader bare;
    bare.number = "PZ02";

    struct Case {
        const char* what;
        ledger::VoucherHeader header;
        std::string heading;
        std::string signature;
    };
    // Each part is a label, two blanks, the trimmed value and one blank. So " 王五 " becomes "过帐  王五
    // ", and the date 2024-3-5 is padded to 2024-03-05.
    const Case cases[] = {
        {"every column", full, "单号  PZ01 日期  2024-03-05 类别  转帐凭证 附件  3 ", "过帐  王五 审核  李四 制单  张三 "},
        {"NULL poster and reviewer", unsigned_header, "单号  PZ01 日期  2024-03-05 类别  转帐凭证 附件  3 ",
         "过帐  " + std::string(8, ' ') + " 审核  " + std::string(7, ' ') + " 制单  张三 "},
        {"poster emptied by unposting", unposted, "单号  PZ01 日期  2024-03-05 类别  转帐凭证 附件  3 ",
         "过帐   审核  李四 制单  张三 "},
        {"only the number", bare, "单号  PZ02 ",
         "过帐  " + std::string(8, ' ') + " 审核  " + std::string(7, ' ') + " 制单  " + std::string(7, ' ') + " "},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto texts = ledger::voucher_print_texts(c.header);
        EXPECT_EQ(texts.heading, c.heading);
        EXPECT_EQ(texts.signature, c.signature);
    }
}

TEST_P(VoucherPrint, TheCommandChecksTheRightAndPrintsTheStoredVoucher) {
    insert_voucher_rows(c(), two_line_voucher("PZ01"));
    // The stored voucher names a maker but neither poster nor reviewer, so those two places are
    // filled with blanks.
    const std::string unsigned_part = "过帐  " + std::string(8, ' ') + " 审核  " + std::string(7, ' ') + " 制单  张三 ";

    // Untrimmed as the number field holds it.
    ASSERT_TRUE(printing::print_stored_voucher(context, "PZ01 "));
    EXPECT_EQ(workbooks.sheet1().value("A4").display(), "单号  PZ01 日期  2024-03-05 类别  转帐凭证 附件  2 ");
    EXPECT_EQ(workbooks.sheet1().value("A9").display(), unsigned_part);
    EXPECT_EQ(workbooks.sheet1().value("D6").display(), "12.50");
    EXPECT_TRUE(messages->shown.empty());
    // A successful print leaves one row in the record table, under the same name as the right that
    // is removed further down.
    EXPECT_EQ(c().scalar("select count(*) from record where nr = ?", {"凭证输入打印"}).integer(), 1);

    // Posted and unposted: the poster is empty, no longer NULL.
    ledger::set_voucher_state(c(), "PZ01", ledger::kUnreviewed, ledger::kApproved);
    ledger::post_vouchers(c(), "王五");
    ledger::unpost_vouchers(c());
    ASSERT_TRUE(printing::print_stored_voucher(context, "PZ01"));
    // The emptied poster prints nothing after its label. The reviewer still prints as null does,
    // because the approval above changed the state without giving a name.
    EXPECT_EQ(workbooks.sheet1().value("A9").display(), "过帐   审核  " + std::string(7, ' ') + " 制单  张三 ");

    // A number no voucher has, or none at all: nothing opens.
    for (const char* number : {"PZ09", "  "}) {
        SCOPED_TRACE(number);
        // The earlier prints have left their entries here; after clearing, an empty list proves
        // that no workbook application was started.
        workbooks.started.clear();
        messages->clear();
        EXPECT_FALSE(printing::print_stored_voucher(context, number));
        ASSERT_EQ(messages->shown.size(), 1u);
        EXPECT_EQ(messages->shown[0].text, "无数据打印");
        EXPECT_EQ(messages->shown[0].title, "软件信息");
        EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
        EXPECT_TRUE(workbooks.started.empty());
    }

    // Without the right: the rights check's refusal and no workbook.
    c().execute("delete from qxszmx where x2 = ?", {"凭证输入打印"});
    workbooks.started.clear();
    messages->clear();
    // This voucher was printed twice above, so the refusal can come only from the missing right.
    EXPECT_FALSE(printing::print_stored_voucher(context, "PZ01"));
    EXPECT_EQ(messages->texts(), std::vector<std::string>{session::kNoRightMessage});
    EXPECT_TRUE(workbooks.started.empty());
}

// Runs the parameterised tests above once for each engine; the plain TEST on the texts needs no
// database and stays outside.
INSTANTIATE_TEST_SUITE_P(Engines, VoucherPrint, EngineValues(), EngineName);

// The real template: installed with the program, filled, saved and read back.
class VoucherPrintXlsx : public VoucherPrint {
protected:
    void SetUp() override {
        VoucherPrint::SetUp();
        fs::path installed = built_program_folder() / "JZPZ.xlsx";
        ASSERT_TRUE(fs::exists(installed)) << "the build copies the templates into the program folder";
        fs::copy_file(installed, in_folder("JZPZ.xlsx"), fs::copy_options::overwrite_existing);
        // Installing an empty factory puts the recording workbooks out of use, so the print saves
        // a real report.xlsx that can be opened again.
        excel::install_application_factory({});
    }
};

TEST_P(VoucherPrintXlsx, TheTemplateKeepsItsCaptionsUnderTheFilledCells) {
    insert_voucher_rows(c(), two_line_voucher("PZ01"));
    ASSERT_TRUE(printing::print_stored_voucher(context, "PZ01"));
    EXPECT_TRUE(messages->shown.empty());

    // A separate application opens the saved file, so the checks see what reached the disk and not
    // what the print held in memory.
    excel::XlsxApplication app;
    auto& sheet = *app.open_workbook(in_folder("report.xlsx")).sheet("sheet1");
    EXPECT_EQ(sheet.value("A1"), excel::CellValue("演示公司"));
    // This caption and the two of row 5 come from the template and must survive the filling; the
    // company name, the amounts and the total label come from the print.
    EXPECT_EQ(sheet.value("A2"), excel::CellValue("记帐凭证"));
    EXPECT_EQ(sheet.value("A5"), excel::CellValue("摘要"));
    EXPECT_EQ(sheet.value("E5"), excel::CellValue("贷方金额"));
    // The cell holds the number 12.5 itself; the two decimals seen on paper come from its format.
    EXPECT_EQ(sheet.value("D6"), excel::CellValue(Decimal::from("12.5")));
    EXPECT_EQ(sheet.format({6, 4}).number_format, "0.00");
    EXPECT_EQ(sheet.value("A8"), excel::CellValue("合计"));
    // Positions are row and column, so these are A5 and E8, opposite corners of the frame. Both
    // have lines on four sides, which means their inward edges are drawn as well as the outline.
    for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) {
        EXPECT_EQ(sheet.format({5, 1}).border(e), LineStyle::Continuous);
        EXPECT_EQ(sheet.format({8, 5}).border(e), LineStyle::Continuous);
    }
    // The signature row lies below the frame and gets no line under it.
    EXPECT_EQ(sheet.format({9, 1}).border(Edge::Bottom), LineStyle::None);
}

// A derived fixture is a suite of its own and needs its own instantiation; it does not repeat the
// tests written for its base.
INSTANTIATE_TEST_SUITE_P(Engines, VoucherPrintXlsx, EngineValues(), EngineName);

}  // namespace
}  // namespace morvantis::testing
