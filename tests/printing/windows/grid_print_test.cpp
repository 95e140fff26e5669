/*
 * Checks the printing of a grid into a spreadsheet template, from finding the template to the
 * saved report. The GridPrint cases print into a recording workbook and then look at its cells,
 * borders, save paths and the request passed to the print output. GridPrintXlsx takes the same
 * route with real xlsx files and reads the saved report back from disk. Template and reports share
 * the fixture's folder, so files a test puts there beforehand decide which template is found and
 * which report name is free. The plain tests at the end call the date, cell value and template
 * search functions directly.
 */
#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/program_folder.h"
#include "platform/db/connection.h"
#include "platform/excel/recording_workbook.h"
#include "platform/excel/xlsx_workbook.h"
#include "platform/ui/messages.h"
#include "printing/grid_print.h"
#include "printing/print_output.h"
#include "printing/printable_grid.h"
#include "printing/report_workbook.h"
#include "printing/windows/print_test_support.h"

using namespace morvantis;
using namespace morvantis::printing;
using excel::CellValue;
using excel::Edge;
using excel::LineStyle;
using excel::RecordedBorder;
namespace fs = std::filesystem;

namespace {

using morvantis::testing::by_address;
using morvantis::testing::frame;

// Binary mode keeps the bytes as they are on disk, so two reads of an untouched file compare
// equal. A file that cannot be opened gives an empty string.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The caption row, two rows and three printed columns; the third holds
// amounts.
TablePrintableGrid small_grid() {
    // The last argument names the amount columns by zero-based index, so {2} is 金额. The two dates
    // differ in form because only the one with dashes is rewritten; the empty amount in the second
    // row stands for a cell that must not be written.
    return TablePrintableGrid({"仓库", "日期", "金额"},
                              {{"总仓", "2024-1-5", "12.50"}, {"分仓", "2024/01/05", ""}}, {2});
}

// Runs each case once per database engine, since the column letters come from the table xlsreport.
// A case calls print() and then inspects the recorded workbook, messages and output requests.
class GridPrint : public morvantis::testing::PrintTest {
protected:
    std::string template_file() const override { return "ckda.xlsx"; }
    bool print(const PrintableGrid& grid, const std::string& mode, const std::string& total = "",
               const std::string& footer = "") {
        // The template is asked for as ckda.xls although the file in the folder is ckda.xlsx, so
        // each print here also depends on the ending being exchanged.
        return print_grid_to_excel(*connection, "ckda.xls", grid, "某公司仓库档案", mode, total, footer);
    }
};

TEST_P(GridPrint, ListModeWritesTitleCaptionsRowsFooterAndFrame) {
    ASSERT_TRUE(print(small_grid(), "1", "", "地区经理:"));

    auto& sheet = workbooks.sheet1();
    // The map must match the whole sheet, so an extra cell fails the test too. The title stands in
    // row 1, captions in row 5 and data from row 6; with two data rows the footer lands in 5 + 2 +
    // 1 = 8. C7 is missing because its amount is empty.
    std::map<std::string, CellValue> expected = {
        {"A1", CellValue("某公司仓库档案")},
        {"A5", CellValue("仓库")}, {"B5", CellValue("日期")}, {"C5", CellValue("金额")},
        {"A6", CellValue("总仓")}, {"B6", CellValue("2024-01-05")}, {"C6", CellValue(Decimal::from("12.5"))},
        {"A7", CellValue("分仓")}, {"B7", CellValue("2024/01/05")},
        {"A8", CellValue("地区经理:")}};
    EXPECT_EQ(by_address(sheet), expected);
    EXPECT_TRUE(sheet.value("C6").is_number());
    EXPECT_TRUE(sheet.value("A6").is_text());
    // The amount keeps its two decimals on paper.
    ASSERT_EQ(sheet.number_formats.size(), 1u);
    // Only C6 gets the number format; the empty amount below it gets none.
    EXPECT_EQ(excel::range_address(sheet.number_formats[0].first), "C6");
    EXPECT_EQ(sheet.number_formats[0].second, "0.00");
    EXPECT_EQ(sheet.borders, frame("A5:C7"));

    std::string report = in_folder("report.xlsx");
    // Comparing with a list of one also proves that the report was saved exactly once.
    EXPECT_EQ(workbooks.workbook().saved_as, std::vector<std::string>{report});
    EXPECT_EQ(output->requests,
              (std::vector<RecordingPrintOutput::Request>{{"preview", report, "打印预览窗口"}}));
    // In mode 1 the workbook stays open after the preview request; mode 0, tried in the next test,
    // closes it.
    EXPECT_FALSE(workbooks.workbook().closed());
    EXPECT_TRUE(messages->shown.empty());
}

// The mode is read as a number, so " 3.0" counts as 3. Mode 3 reserves row 8 for the total even
// when the total is blank, which pushes the footer to row 9; in the other modes the total is
// ignored and the footer takes row 8. The label 合计 appears only when the total holds more than
// spaces, while the total itself is written untrimmed.
TEST_P(GridPrint, TotalRowOfModeThree) {
    struct Case {
        const char* mode;
        const char* total;
        std::map<std::string, std::string> row8and9;  // "" for a cell left empty
        bool closed;
    };
    const Case cases[] = {
        {"3", " 金额12.50", {{"A8", "合计"}, {"B8", " 金额12.50"}, {"A9", "页脚"}}, false},
        {"3", "   ", {{"A8", ""}, {"B8", "   "}, {"A9", "页脚"}}, false},
        {" 3.0", "", {{"A8", ""}, {"B8", ""}, {"A9", "页脚"}}, false},
        {"1", " 金额", {{"A8", "页脚"}, {"B8", ""}, {"A9", ""}}, false},
        {"0", " 金额", {{"A8", "页脚"}, {"B8", ""}, {"A9", ""}}, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string("mode '") + c.mode + "' total '" + c.total + "'");
        ASSERT_TRUE(print(small_grid(), c.mode, c.total, "页脚"));
        auto& sheet = workbooks.sheet1();
        for (auto& [address, text] : c.row8and9) EXPECT_EQ(sheet.value(address).display(), text) << address;
        // Captions and amounts always reach column C, so only the last row varies: 9 when the
        // footer stands in A9, otherwise 8. The total "   " still gives A1:C9.
        EXPECT_EQ(sheet.used_range(), excel::parse_range(c.row8and9.count("A9") && !c.row8and9.at("A9").empty() ? "A1:C9" : "A1:C8"));
        // The frame never takes in the total row or the footer.
        EXPECT_EQ(sheet.borders, frame("A5:C7"));
        EXPECT_EQ(workbooks.workbook().closed(), c.closed);
    }
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(GridPrint, ColumnsWidenToFitTheirTexts) {
    const std::string name = "华东地区建材装饰工程有限责任公司";  // 16 characters, two units each
    ASSERT_TRUE(print(TablePrintableGrid({"客户名称", "数量", "备注"},
                                         {{name, "1", ""}, {"短名", "2", std::string(200, 'x')}}, {1}),
                      "1"));
    auto& sheet = workbooks.sheet1();
    // The name needs 16 × 2 = 32 units, and the expected 34 leaves two to spare. In the third
    // column 200 characters would need far more than the limit of 80.
    EXPECT_EQ(sheet.column_width(1), 34);
    EXPECT_FALSE(sheet.column_width(2));    // narrow texts keep the template's width
    EXPECT_EQ(sheet.column_width(3), 80);   // a very long text widens its column only so far
}

TEST_P(GridPrint, ColumnsGoToTheLettersOfXlsreportInStoredOrder) {
    // A grid wider than the alphabet, and a table that maps its first
    // columns elsewhere.
    std::vector<std::string> captions;
    std::vector<std::string> row;
    for (int c = 0; c < 30; ++c) {
        captions.push_back("列" + std::to_string(c + 1));
        row.push_back(std::to_string(c + 1));
    }
    ASSERT_TRUE(print(TablePrintableGrid(captions, {row}), "1"));
    auto& sheet = workbooks.sheet1();
    EXPECT_EQ(sheet.value("Z5"), CellValue("列26"));
    // Z is the 26th column, so the 30th is AD, the fourth after it. No amount columns are named
    // for this grid, so "30" stays text.
    EXPECT_EQ(sheet.value("AD6"), CellValue("30"));
    EXPECT_EQ(sheet.borders, frame("A5:AD6"));

    // The rows that held A and B now hold " C " and "D", and keep their place in the order. The
    // first grid column therefore goes to C, with the spaces round the letter dropped, and the
    // second to D.
    connection->execute("update xlsreport set mc = ? where mc = ?", {" C ", "A"});
    connection->execute("update xlsreport set mc = ? where mc = ?", {"D", "B"});
    ASSERT_TRUE(print(TablePrintableGrid({"甲", "乙"}, {{"1", "2"}}), "3", "合计数"));
    auto& second = workbooks.sheet1();
    // The total row follows the mapping as well: its label goes to the first letter and its text
    // to the second, in row 5 + 1 + 1 = 7. The title stays in A1 whatever the mapping.
    EXPECT_EQ(by_address(second), (std::map<std::string, CellValue>{{"A1", CellValue("某公司仓库档案")},
                                                                      {"C5", CellValue("甲")}, {"D5", CellValue("乙")},
                                                                      {"C6", CellValue("1")}, {"D6", CellValue("2")},
                                                                      {"C7", CellValue("合计")}, {"D7", CellValue("合计数")}}));
    // The frame starts in column A whatever the first letter is.
    EXPECT_EQ(second.borders, frame("A5:D6"));
}

TEST_P(GridPrint, FailuresShowThePrintErrorAndSaveNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string mode = "1";
        TablePrintableGrid grid = small_grid();
        // Set where the arrange step edits or drops xlsreport. The loop then connects to a new
        // database before that step, so edits made by earlier cases are not in it.
        bool changes_database = false;
    };
    // The arrange steps capture by reference and run inside the loop, so `connection` in them is
    // the one in use at that moment, not the one present when this list was built. In the
    // two-letter case the single letter A would cover the one-column grid, but mode 3 fails
    // without a second letter even though no total is passed.
    std::vector<Case> cases = {
        {"mode that is no number", [] {}, "x"},
        {"empty mode", [] {}, ""},
        {"no template", [&] { fs::remove(in_folder("ckda.xlsx")); }},
        {"no sheet1", [&] { workbooks.sheet_names = {"Sheet2"}; }},
        {"xlsreport shorter than the grid", [&] { connection->execute("delete from xlsreport where mc <> ? and mc <> ?", {"A", "B"}); },
         "1", small_grid(), true},
        {"total row needs two letters", [&] { connection->execute("delete from xlsreport where mc <> ?", {"A"}); }, "3",
         TablePrintableGrid({"甲"}, {{"1"}}), true},
        {"a letter that is no column", [&] { connection->execute("update xlsreport set mc = ? where mc = ?", {"1", "B"}); },
         "1", small_grid(), true},
        {"no xlsreport table", [&] { connection->execute("drop table xlsreport"); }, "1", small_grid(), true},
        {"report cannot be saved", [&] { workbooks.failing_saves = {in_folder("report.xlsx")}; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.changes_database) connection = test_server->connect(test_server->create_from_template());
        // Puts back the template that the case "no template" removes; the lines after it likewise
        // undo changed sheet names, failing saves and recorded messages.
        std::ofstream(in_folder("ckda.xlsx")) << "template";
        workbooks.sheet_names = {"sheet1"};
        workbooks.failing_saves.clear();
        messages->clear();
        output->requests.clear();
        c.arrange();
        EXPECT_FALSE(print(c.grid, c.mode));
        expect_print_error();
        for (auto& app : workbooks.started)
            for (auto& book : app->opened) EXPECT_TRUE(book->saved_as.empty());
        // Forgets this case's workbooks, so the next round checks only its own.
        workbooks.started.clear();
    }
}

// A name is taken as soon as its lock file exists, even if the report itself does not. Names are
// tried as report, report1, report2, and the user gets one message with the path actually used;
// the print still succeeds.
TEST_P(GridPrint, AReportInUseGoesToTheNextFreeName) {
    // report.xlsx and report1.xlsx are open in a spreadsheet program.
    std::ofstream(in_folder(".~lock.report.xlsx#")) << "locked";
    std::ofstream(in_folder(".~lock.report1.xlsx#")) << "locked";

    ASSERT_TRUE(print(small_grid(), "1"));
    std::string second = in_folder("report2.xlsx");
    EXPECT_EQ(workbooks.workbook().saved_as, std::vector<std::string>{second});
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_NE(messages->shown[0].text.find(second), std::string::npos) << messages->shown[0].text;
    EXPECT_EQ(output->requests.at(0).path, second);

    // A write-protected report.xlsx is in use as well (unless the tests run
    // as a user whom no protection stops).
    fs::remove(in_folder(".~lock.report.xlsx#"));
    fs::remove(in_folder(".~lock.report1.xlsx#"));
    std::ofstream(in_folder("report.xlsx")) << "older";
    // With both lock files gone, the protection alone keeps report.xlsx from being used, so the
    // next print must go to report1.xlsx and not to report2.xlsx.
    fs::permissions(in_folder("report.xlsx"), fs::perms::owner_read, fs::perm_options::replace);
    if (::access(in_folder("report.xlsx").c_str(), W_OK) == 0) return;
    messages->clear();
    ASSERT_TRUE(print(small_grid(), "1"));
    EXPECT_EQ(workbooks.workbook().saved_as, std::vector<std::string>{in_folder("report1.xlsx")});
    EXPECT_EQ(messages->shown.size(), 1u);
}

// Template and first report name are the same file here. path() tells which file was opened and
// saved_as where the printout went, so the two must differ.
TEST_P(GridPrint, ATemplateCalledReportIsNeverWrittenOver) {
    std::ofstream(in_folder("report.xlsx")) << "template";
    ASSERT_TRUE(print_grid_to_excel(*connection, "report.xls", small_grid(), "标题", "1", "", ""));
    EXPECT_EQ(workbooks.workbook().path(), in_folder("report.xlsx"));
    EXPECT_EQ(workbooks.workbook().saved_as, std::vector<std::string>{in_folder("report1.xlsx")});
}

INSTANTIATE_TEST_SUITE_P(Engines, GridPrint, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

// The real workbook: the repository's template, filled, saved and read again.
class GridPrintXlsx : public GridPrint {
protected:
    // The base set-up has to run first, because it prepares the folder and the recording
    // application that are replaced here. The real template is copied in as CKDA.xlsx and the
    // lower-case file removed, so "ckda.xls" can only be found by ignoring case.
    void SetUp() override {
        GridPrint::SetUp();
        template_file = morvantis::testing::built_program_folder() / "ckda.xlsx";
        ASSERT_TRUE(fs::exists(template_file)) << "the build copies the templates into the program folder";
        fs::copy_file(template_file, in_folder("CKDA.xlsx"), fs::copy_options::overwrite_existing);
        fs::remove(in_folder("ckda.xlsx"));
        excel::install_application_factory({});
    }
    // Hides the inherited function template_file() inside this class but does not override it.
    fs::path template_file;
};

TEST_P(GridPrintXlsx, AModelPrintsIntoTheTemplateAndReadsBack) {
    QStandardItemModel model(2, 3);
    model.setHorizontalHeaderLabels({"仓库名称", "建立日期", "面积"});
    model.setData(model.index(0, 0), "总仓");
    model.setData(model.index(0, 1), "2024-1-5");
    // Areas are stored as numbers and come out as numeric cells, while "00123" is stored as a
    // string and keeps its zeros.
    model.setData(model.index(0, 2), 1200.5);
    model.setData(model.index(1, 0), "00123");
    model.setData(model.index(1, 1), "");
    model.setData(model.index(1, 2), 80);
    ModelPrintableGrid grid(model);
    std::string before = file_bytes(in_folder("CKDA.xlsx"));
    // These bytes are no workbook, so opening report.xlsx further down works only if the print has
    // replaced them.
    std::ofstream(in_folder("report.xlsx")) << "the previous printout";

    ASSERT_TRUE(print_grid_to_excel(*connection, "ckda.xls", grid, "某公司仓库档案", "1", "", "制表人:"));
    EXPECT_TRUE(messages->shown.empty());
    EXPECT_EQ(file_bytes(in_folder("CKDA.xlsx")), before) << "the template is never written";
    EXPECT_EQ(output->requests.at(0).path, in_folder("report.xlsx"));

    excel::XlsxApplication app;
    auto& book = app.open_workbook(in_folder("report.xlsx"));
    auto& sheet = *book.sheet("sheet1");
    EXPECT_EQ(sheet.value("A1"), CellValue("某公司仓库档案"));
    EXPECT_EQ(sheet.value("C5"), CellValue("面积"));
    EXPECT_EQ(sheet.value("A7"), CellValue("00123")) << "a code stays text";
    EXPECT_EQ(sheet.value("B6"), CellValue("2024-01-05"));
    EXPECT_EQ(sheet.value("C6"), CellValue(Decimal::from("1200.5")));
    EXPECT_EQ(sheet.value("C7"), CellValue(80));
    EXPECT_TRUE(sheet.value("B7").empty());
    EXPECT_EQ(sheet.value("A8"), CellValue("制表人:"));
    for (int r = 5; r <= 7; ++r)
        for (int c = 1; c <= 3; ++c)
            for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
                EXPECT_EQ(sheet.format({r, c}).border(e), LineStyle::Continuous);
    // A8 and D5 touch the framed range from below and from the right; neither may get a line of
    // its own.
    EXPECT_EQ(sheet.format({8, 1}).border(Edge::Top), LineStyle::None);
    EXPECT_EQ(sheet.format({5, 4}).border(Edge::Left), LineStyle::None);
    // The template's own formats stay: bold captions, the large title, the
    // page setup and the caption row repeated on every page.
    EXPECT_TRUE(sheet.format({5, 2}).font.bold);
    EXPECT_FALSE(sheet.format({6, 2}).font.bold);
    EXPECT_GT(sheet.format({1, 1}).font.size, sheet.format({6, 1}).font.size);
    EXPECT_EQ(sheet.page_setup().fit_to_pages, std::make_pair(1, 0));
    EXPECT_EQ(sheet.print_title_rows(), std::make_pair(5, 5));
    // The texts in column A are short, so the template's width must survive. It is read from the
    // template and not written here as a number, so a changed template does not break the test.
    EXPECT_EQ(sheet.column_width(1), excel::XlsxApplication().open_workbook(in_folder("CKDA.xlsx")).sheet("sheet1")->column_width(1));

    // While report.xlsx is open in a spreadsheet program the printout goes
    // to report1.xlsx and report.xlsx keeps what it held.
    std::ofstream(in_folder(".~lock.report.xlsx#")) << "locked";
    std::string shown = file_bytes(in_folder("report.xlsx"));
    ASSERT_TRUE(print_grid_to_excel(*connection, "ckda.xls", grid, "第二次", "1", "", ""));
    EXPECT_EQ(file_bytes(in_folder("report.xlsx")), shown);
    EXPECT_EQ(excel::XlsxApplication().open_workbook(in_folder("report1.xlsx")).sheet("sheet1")->value("A1"),
              CellValue("第二次"));
}

// A derived fixture is a suite of its own to googletest and needs its own instantiation; the
// GridPrint cases are not repeated with real files.
INSTANTIATE_TEST_SUITE_P(Engines, GridPrintXlsx, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

// An empty expectation means that no date is recognised. Two-digit years are completed (24 gives
// 2024, 98 gives 1998) and a time after the date is dropped, but other trailing text rejects it.
// The day must exist in the calendar, so 2024-02-30 fails.
TEST(GridPrintDates, ADateWithADashAsThirdOrFifthCharacterIsWrittenInFull) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-1-5", "2024-01-05"},   {" 2024-01-05 ", "2024-01-05"}, {"2024-12-31 10:30", "2024-12-31"},
        {"24-1-5", "2024-01-05"},     {"98-12-01", "1998-12-01"},     {"2024/01/05", ""},
        {"2024-13-01", ""},           {"2024-02-30", ""},             {"AB-0012", ""},
        {"12-31-2024", ""},           {"2024-1-5 abc", ""},           {"20240105", ""},
        {"2024-01/05", ""},           {"-2024-1-5", ""},
    };
    for (auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        auto date = reformat_grid_date(text);
        if (*expected)
            EXPECT_EQ(date, std::optional<std::string>(expected));
        else
            EXPECT_FALSE(date) << *date;
    }
    // The flag marks an amount column. A date is recognised even there; otherwise text that reads
    // as a number becomes one, and "12a" stays text. Without the flag "-3.50" keeps its digits as
    // written.
    EXPECT_EQ(grid_cell_value("2024-1-5", true), CellValue("2024-01-05"));
    EXPECT_EQ(grid_cell_value("-3.50", true), CellValue(Decimal::from("-3.5")));
    EXPECT_EQ(grid_cell_value("-3.50", false), CellValue("-3.50"));
    EXPECT_EQ(grid_cell_value("12a", true), CellValue("12a"));
    EXPECT_TRUE(grid_cell_value("", true).empty());
}

TEST(PrintTemplates, FoundWhateverTheLetterCase) {
    morvantis::testing::TempFolder folder;
    set_program_folder(folder.path());
    auto put = [&](const char* name) { std::ofstream(fs::path(folder.path()) / name) << "x"; };
    put("CKDA.xlsx");
    put("bjb.XLSX");
    put("gysda.xls");  // an old binary workbook is no template
    // Two names that differ only in case need a file system that tells them apart. The exact match
    // wins: "ZY.xlsx" finds ZY.xlsx and "zy" finds zy.xlsx.
    put("zy.xlsx");
    put("ZY.xlsx");
    auto in = [&](const char* name) { return (fs::path(folder.path()) / name).string(); };
    EXPECT_EQ(find_template("ckda.xls"), in("CKDA.xlsx"));
    EXPECT_EQ(find_template("\\ckda.xls"), in("CKDA.xlsx"));
    EXPECT_EQ(find_template(folder.path() + "\\Ckda.XLS"), in("CKDA.xlsx"));
    EXPECT_EQ(find_template("BJB.xls"), in("bjb.XLSX"));
    EXPECT_EQ(find_template("ZY.xlsx"), in("ZY.xlsx"));
    EXPECT_EQ(find_template("zy"), in("zy.xlsx"));
    EXPECT_FALSE(find_template("gysda.xls"));
    EXPECT_FALSE(find_template("khda.xls"));
    // The program folder is a setting that outlives this test, while the temporary folder does
    // not, so it is reset here.
    set_program_folder("");
}

// Every template that the list windows and the query results print
// through is in the program folder with its sheet "sheet1".
TEST(PrintTemplates, EveryGridTemplateIsThere) {
    morvantis::testing::expect_templates_installed(
        {"ckda", "gysda", "khda", "bmda", "ygda", "spda", "splb", "dq", "BJB", "zy", "qcys", "qcyf", "spdamx",
         "fyxe", "cgd2cxjg", "JCD2cxjg", "XSDJ2cxjg", "CCD2cxjg", "DBD2cxjg", "ZZD2cxjg", "CFD2cxjg", "PSD2cxjg",
         "BXD2cxjg", "QTSR2cxjg", "WLFY2cxjg", "WLFYKH2cxjg"});
}

}  // namespace
