#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/program_folder.h"
#include "platform/db/connection.h"
#include "platform/excel/recording_workbook.h"
#include "platform/excel/xlsx_workbook.h"
#include "platform/ui/messages.h"
#include "printing/document_print.h"
#include "printing/settings/document_settings.h"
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

const std::vector<std::string> kLineCaptions = {"型号", "品牌", "规格", "色号", "等级", "单位",
                                                "数量", "单价", "金额", "计价方式", "备注"};
const char* const kSignature = "地区经理:      财务:      物流:      仓管:      客户:";
const char* const kRemark = "白联存根 红联客户 黄联财务";

std::string two_places(long long hundredths) {
    std::string sign = hundredths < 0 ? "-" : "";
    long long a = hundredths < 0 ? -hundredths : hundredths;
    std::string cents = std::to_string(a % 100);
    return sign + std::to_string(a / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

// Line i (from 1) sells i pieces at 2.50.
std::vector<std::string> line(int i) {
    return {"XH-" + std::to_string(100 + i), "雅居", "600x600", "米白", "A", "片",
            two_places(i * 100), "2.500000", two_places(i * 250), "0", i % 2 ? "" : "样品"};
}

TablePrintableGrid stock_out_lines(int n) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= n; ++i) rows.push_back(line(i));
    return TablePrintableGrid(kLineCaptions, rows, {6, 7, 8});
}

// The header of the stock-out window in slot order; the cost total is the
// one hidden field.
std::vector<HeaderField> stock_out_header() {
    return {{"单号", "20240105001 "}, {"日期", "2024-01-05"}, {"单据类型", "出仓单"}, {"销货形式", "正常出库"},
            {"客户编码", "K001"},      {"客户名称", "  东方建材  "}, {"客户类别", "经销商"}, {"地区", "华东"},
            {"仓库", "总仓"},          {"部门", "销售一部"},   {"业务员", "李四"},     {"片区", "一区"},
            {"总数量", "325.00"},      {"总金额", "812.50"},   {"收款金额", "0.00"},   {"结算方式", "赊销"},
            {"收款科目", ""},          {"科目名称", ""},       {"订单号", ""},         {"原单号", ""},
            {"入帐状态", "未入帐"},    {"制单人", "张三"},     {"备注", "加急"},       {"成本金额", "600.00", false}};
}

std::vector<RecordedBorder> merged(const std::string& upper, const std::string& lower) {
    return {{*excel::parse_range(upper), Edge::Bottom, LineStyle::None},
            {*excel::parse_range(lower), Edge::Top, LineStyle::None}};
}

std::vector<RecordedBorder> concat(std::initializer_list<std::vector<RecordedBorder>> parts) {
    std::vector<RecordedBorder> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The cells of a printed stock-out: the company, the head fields at their
// seeded positions and the caption row.
std::map<std::string, CellValue> head_cells() {
    std::map<std::string, CellValue> cells = {
        {"A1", CellValue("示例商贸有限公司")}, {"A3", CellValue("单号:20240105001")},
        {"D3", CellValue("日期:2024-01-05")},    {"J3", CellValue("单据类型:出仓单")},
        {"G3", CellValue("客户名称:东方建材")},  {"G4", CellValue("销货形式:正常出库")},
        {"A4", CellValue("仓库:总仓")},          {"D4", CellValue("部门:销售一部")},
        {"J4", CellValue("业务员:李四")}};
    for (int c = 0; c < 11; ++c) cells[excel::cell_address({5, c + 1})] = CellValue(kLineCaptions[c]);
    return cells;
}

void put_line(std::map<std::string, CellValue>& cells, int row, int i) {
    auto texts = line(i);
    for (int c = 0; c < 11; ++c) {
        if (texts[c].empty()) continue;
        CellValue value = (c >= 6 && c <= 8) ? CellValue(Decimal::from(texts[c])) : CellValue(texts[c]);
        cells[excel::cell_address({row, c + 1})] = value;
    }
}

void put_total(std::map<std::string, CellValue>& cells, int row, int first, int last) {
    long long pieces = 0;
    for (int i = first; i <= last; ++i) pieces += i;
    cells["A" + std::to_string(row)] = CellValue("合计");
    cells["G" + std::to_string(row)] = CellValue(Decimal::from(two_places(pieces * 100)));
    cells["I" + std::to_string(row)] = CellValue(Decimal::from(two_places(pieces * 250)));
}

class DocumentPrint : public morvantis::testing::PrintTest {
protected:
    std::string template_file() const override { return "CCD.xlsx"; }
    void set(const std::string& assignment, const db::Params& params = {}) {
        connection->execute("update setting set " + assignment + " where djmc = '出仓单'", params);
    }
    // Only the maker (BA02) stays a foot field; the remark field prints nowhere.
    void one_foot_field() {
        connection->execute("update gridoption set printstring = null where tablename = 'CCD1' and gridcaption = '备注'");
    }
    bool print(const PrintableGrid& lines, const std::vector<HeaderField>& header = stock_out_header(),
               const std::string& document = "出仓单") {
        return print_document_to_excel(*connection, " 示例商贸有限公司 ", "CCD.xls", lines, header, kSignature,
                                       document, "CCD1");
    }
    std::string report() const { return in_folder("report.xlsx"); }
    void expect_no_workbook_left() {
        for (auto& app : workbooks.started)
            for (auto& book : app->opened) {
                EXPECT_TRUE(book->saved_as.empty());
                EXPECT_TRUE(book->closed()) << "no invisible workbook stays open";
            }
    }
};

// 25 lines, 10 a page, page sums of 数量 and 金额 into G and I, one foot
// field at offset 02 and one remark line: the seeded stock-out settings.
TEST_P(DocumentPrint, PagesOfTenWithSumsFootFieldAndRemark) {
    one_foot_field();
    set("printbz1 = ?", {kRemark});
    ASSERT_TRUE(print(stock_out_lines(25)));

    auto cells = head_cells();
    // Page 1: lines 6-15, total 16, maker 17, remark 18.
    for (int i = 1; i <= 10; ++i) put_line(cells, 5 + i, i);
    put_total(cells, 16, 1, 10);
    cells["A17"] = CellValue("制单人:张三");
    cells["A18"] = CellValue(kRemark);
    // Page 2: lines 19-28, total 29, maker 30, remark 31.
    for (int i = 11; i <= 20; ++i) put_line(cells, 8 + i, i);
    put_total(cells, 29, 11, 20);
    cells["A30"] = CellValue("制单人:张三");
    cells["A31"] = CellValue(kRemark);
    // Page 3: lines 32-36, total 37, maker 38, remark 39; the signature under it.
    for (int i = 21; i <= 25; ++i) put_line(cells, 11 + i, i);
    put_total(cells, 37, 21, 25);
    cells["A38"] = CellValue("制单人:张三");
    cells["A39"] = CellValue(kRemark);
    cells["A40"] = CellValue(kSignature);

    auto& sheet = workbooks.sheet1();
    EXPECT_EQ(by_address(sheet), cells);
    // Each page frames its lines and its total row; the first its captions too.
    EXPECT_EQ(sheet.borders, concat({frame("A5:K16"), frame("A19:K29"), frame("A32:K37")}));
    EXPECT_EQ(sheet.breaks, (std::vector<int>{18, 31}));
    // Amounts keep their decimals on paper.
    EXPECT_EQ(sheet.format({16, 9}).number_format, "0.00");
    EXPECT_EQ(workbooks.last().caption(), "打印预览窗口");

    EXPECT_EQ(workbooks.workbook().saved_as, std::vector<std::string>{report()});
    EXPECT_EQ(output->requests, (std::vector<RecordingPrintOutput::Request>{{"preview", report(), "打印预览窗口"}}));
    EXPECT_TRUE(workbooks.workbook().closed());
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(DocumentPrint, BlankLinesFillTheLastPage) {
    one_foot_field();
    set("printbz1 = ?, printblankline = 1", {kRemark});
    struct Case {
        int lines;
        std::vector<RecordedBorder> borders;
        std::map<std::string, std::string> footer;  // last page's total, maker, remark, signature
        std::vector<int> breaks;
        int last_row;  // the signature's
    };
    const Case cases[] = {
        // Four lines: the frame takes the caption row and ten line rows, six of them empty.
        {4, frame("A5:K16"), {{"A16", "合计"}, {"A17", "制单人:张三"}, {"A18", kRemark}, {"A19", kSignature}}, {}, 19},
        // Twenty lines fill their pages: no blank lines.
        {20, concat({frame("A5:K16"), frame("A19:K29")}),
         {{"A29", "合计"}, {"A30", "制单人:张三"}, {"A31", kRemark}, {"A32", kSignature}}, {18}, 32},
        // Twenty-five: the third page runs to line row 41.
        {25, concat({frame("A5:K16"), frame("A19:K29"), frame("A32:K42")}),
         {{"A42", "合计"}, {"A43", "制单人:张三"}, {"A44", kRemark}, {"A45", kSignature}}, {18, 31}, 45},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.lines);
        workbooks.started.clear();
        ASSERT_TRUE(print(stock_out_lines(c.lines)));
        auto& sheet = workbooks.sheet1();
        EXPECT_EQ(sheet.borders, c.borders);
        for (auto& [address, text] : c.footer) EXPECT_EQ(sheet.value(address).display(), text) << address;
        EXPECT_EQ(sheet.used_range()->last.row, c.last_row);
        EXPECT_EQ(sheet.breaks, c.breaks);
    }

    // Without frames there are no blank lines: the footers follow the last real line.
    workbooks.started.clear();
    set("printline = 0");
    ASSERT_TRUE(print(stock_out_lines(4)));
    auto& sheet = workbooks.sheet1();
    EXPECT_TRUE(sheet.borders.empty());
    EXPECT_EQ(sheet.value("A10"), CellValue("合计"));
    EXPECT_EQ(sheet.value("A11"), CellValue("制单人:张三"));
    EXPECT_EQ(sheet.value("A12"), CellValue(kRemark));
}

TEST_P(DocumentPrint, MergedColumnsLoseTheLinesBetweenTheirCells) {
    one_foot_field();
    set("printbz1 = ?, unitecol = 1, unitecol1 = 'B', unitecol3 = ' k '", {kRemark});
    // 12 lines: a page of ten, then a page of two that keeps its lines.
    ASSERT_TRUE(print(stock_out_lines(12)));
    EXPECT_EQ(workbooks.sheet1().borders,
              concat({frame("A5:K16"), merged("B6:B14", "B7:B15"), merged("K6:K14", "K7:K15"), frame("A19:K21")}));
    // The texts stay in every cell of a merged column.
    EXPECT_EQ(workbooks.sheet1().value("B6"), CellValue("雅居"));
    EXPECT_EQ(workbooks.sheet1().value("B15"), CellValue("雅居"));

    // A page of three loses the two lines between its cells.
    workbooks.started.clear();
    ASSERT_TRUE(print(stock_out_lines(13)));
    EXPECT_EQ(workbooks.sheet1().borders,
              concat({frame("A5:K16"), merged("B6:B14", "B7:B15"), merged("K6:K14", "K7:K15"), frame("A19:K22"),
                      merged("B19:B20", "B20:B21"), merged("K19:K20", "K20:K21")}));

    // Paged, the columns need the switch.
    workbooks.started.clear();
    set("unitecol = 0");
    ASSERT_TRUE(print(stock_out_lines(13)));
    EXPECT_EQ(workbooks.sheet1().borders, concat({frame("A5:K16"), frame("A19:K22")}));

    // Unpaged, a letter is enough; the unpaged page frames its total row too.
    workbooks.started.clear();
    set("printrow = 0");
    ASSERT_TRUE(print(stock_out_lines(3)));
    EXPECT_EQ(workbooks.sheet1().borders,
              concat({frame("A5:K9"), merged("B6:B7", "B7:B8"), merged("K6:K7", "K7:K8")}));
    EXPECT_TRUE(workbooks.sheet1().breaks.empty());
}

// Without paging the one page end writes the total row under the last line,
// as every page of the paged layout does.
TEST_P(DocumentPrint, UnpagedDocumentIsOnePage) {
    one_foot_field();
    set("printrow = 0, printbz2 = ?", {kRemark});
    ASSERT_TRUE(print(stock_out_lines(3)));
    auto cells = head_cells();
    for (int i = 1; i <= 3; ++i) put_line(cells, 5 + i, i);
    put_total(cells, 9, 1, 3);
    cells["A10"] = CellValue("制单人:张三");
    cells["A11"] = CellValue(kRemark);
    cells["A12"] = CellValue(kSignature);
    auto& sheet = workbooks.sheet1();
    EXPECT_EQ(by_address(sheet), cells);
    EXPECT_EQ(sheet.borders, frame("A5:K9"));

    // Without page sums the frame ends on the last line and nothing takes row 9 for a total.
    workbooks.started.clear();
    set("pagetotal = 0");
    ASSERT_TRUE(print(stock_out_lines(3)));
    EXPECT_EQ(workbooks.sheet1().borders, frame("A5:K8"));
    EXPECT_TRUE(workbooks.sheet1().value("A9").empty());
    EXPECT_EQ(workbooks.sheet1().value("A10"), CellValue("制单人:张三"));
}

// With page sums but no foot field under the total row, the remark and the
// next page's lines come after the total row instead of over it.
TEST_P(DocumentPrint, TheTotalRowIsNeverWrittenOver) {
    connection->execute("update gridoption set printstring = null where tablename = 'CCD1' and printstring like 'B%'");
    struct Case {
        const char* remark;
        int remark_row;       // 0: none
        int next_first_line;  // sheet row of line 11
    };
    const Case cases[] = {{kRemark, 17, 18}, {"", 0, 17}, {"   ", 0, 17}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.remark);
        set("printbz1 = ?", {c.remark});
        workbooks.started.clear();
        ASSERT_TRUE(print(stock_out_lines(12)));
        auto& sheet = workbooks.sheet1();
        EXPECT_EQ(sheet.value("A16"), CellValue("合计"));
        EXPECT_EQ(sheet.value("G16"), CellValue(Decimal(55)));
        if (c.remark_row) {
            EXPECT_EQ(sheet.value("A" + std::to_string(c.remark_row)), CellValue(kRemark));
        }
        EXPECT_EQ(sheet.value("A" + std::to_string(c.next_first_line)), CellValue("XH-111"));
        EXPECT_EQ(sheet.value("A" + std::to_string(c.next_first_line + 2)), CellValue("合计"));
    }

    // A foot field at offset 01 shares the total row; what follows comes after it.
    connection->execute("update gridoption set printstring = 'BK01' where tablename = 'CCD1' and gridcaption = '制单人'");
    set("printbz1 = null");
    workbooks.started.clear();
    ASSERT_TRUE(print(stock_out_lines(12)));
    auto& sheet = workbooks.sheet1();
    EXPECT_EQ(sheet.value("A16"), CellValue("合计"));
    EXPECT_EQ(sheet.value("K16"), CellValue("制单人:张三"));
    EXPECT_EQ(sheet.value("A17"), CellValue("XH-111"));
}

TEST_P(DocumentPrint, PageSumsAreExactPerPageAndSkipZero) {
    // Two lines a page; sum 3 counts the 单价 column into L, sum 4 is no
    // column at all, sum 2 reads the same column as sum 1.
    set("printrow = 2, pagetotal1 = 9, spagetotal1 = 'I', pagetotal2 = 9, spagetotal2 = 'J', pagetotal3 = 8, "
        "spagetotal3 = 'L', pagetotal4 = 4, spagetotal4 = ''");
    connection->execute("update gridoption set printstring = null where tablename = 'CCD1' and printstring like 'B%'");
    auto row = [](const char* amount, const char* price) {
        return std::vector<std::string>{"X", "", "", "", "", "", "1.00", price, amount, "", ""};
    };
    TablePrintableGrid lines(kLineCaptions,
                             {row("0.10", "单价待定"), row("0.20", "1.5"), row("-5.00", ""), row("5.00", ""),
                              row("-3.35", "abc"), row("1.00", "")},
                             {6, 8});
    ASSERT_TRUE(print(lines));
    auto& sheet = workbooks.sheet1();
    // Page 1 (rows 6-7, total 8): 0.10 + 0.20 is exactly 0.30.
    EXPECT_EQ(sheet.value("I8"), CellValue(Decimal::from("0.30")));
    EXPECT_EQ(sheet.value("I8").display(), "0.30");
    EXPECT_EQ(sheet.value("J8"), CellValue(Decimal::from("0.30")));
    EXPECT_EQ(sheet.value("L8"), CellValue(Decimal::from("1.5")));
    EXPECT_TRUE(sheet.value("G8").empty()) << "数量 is summed by no setting";
    // Page 2 (rows 9-10, total 11): sums of 0 leave their cells alone; "合计" is written anyway.
    EXPECT_EQ(sheet.value("A11"), CellValue("合计"));
    EXPECT_TRUE(sheet.value("I11").empty());
    EXPECT_TRUE(sheet.value("L11").empty());
    // Page 3 (rows 12-13, total 14): a negative sum is written; the sums started again.
    EXPECT_EQ(sheet.value("I14"), CellValue(Decimal::from("-2.35")));
}

TEST_P(DocumentPrint, HeadFieldsFollowTheirPrintPositions) {
    // Pre-printed forms: the values alone, and no signature line.
    set("printcaption = 1, printrow = 0, pagetotal = 0, printline = 0");
    auto header = stock_out_header();
    header[7].visible = false;  // 地区: the walk ends here
    connection->execute("update gridoption set printstring = 'TB2' where tablename = 'CCD1' and gridcaption = '仓库'");
    connection->execute("update gridoption set printstring = 'tC2' where tablename = 'CCD1' and gridcaption = '单号'");
    header.insert(header.begin() + 1, HeaderField{"不在设定中的字段", "x"});
    ASSERT_TRUE(print(stock_out_lines(1), header));
    auto& sheet = workbooks.sheet1();
    std::map<std::string, std::string> head;
    for (auto& [address, text] : sheet.cell_texts())
        if (address.size() == 2 && (address[1] == '2' || address[1] == '3' || address[1] == '4')) head[address] = text;
    EXPECT_EQ(head, (std::map<std::string, std::string>{
                        {"D3", "2024-01-05"}, {"J3", "出仓单"}, {"G4", "正常出库"}, {"G3", "东方建材"}}));
    EXPECT_EQ(sheet.value("A5"), CellValue("型号"));
    EXPECT_EQ(sheet.value("A6"), CellValue("XH-101"));
    EXPECT_EQ(sheet.used_range()->last.row, 6) << "neither foot fields after the hidden one nor a signature";

    EXPECT_EQ(parse_field_position("TA3").kind, FieldPosition::Kind::Head);
    EXPECT_EQ(parse_field_position("TAB12").cell, (excel::CellRef{1, 28}));  // characters 2 to 4: "AB1"
    for (const char* none : {"", "T", "T12", "X", "B", "BA", "BA00", "BAx1", "B102", "bA02", "TAAAA"})
        EXPECT_EQ(parse_field_position(none).kind, FieldPosition::Kind::None) << none;
    auto foot = parse_field_position("Bc3");
    EXPECT_EQ(foot.kind, FieldPosition::Kind::Foot);
    EXPECT_EQ(foot.column, 3);
    EXPECT_EQ(foot.offset, 3);
    EXPECT_EQ(parse_field_position("BD12x").offset, 12);
}

// Foot fields print on every page at their own offsets, and the next page
// starts after the farthest.
TEST_P(DocumentPrint, FootFieldsOnEveryPage) {
    connection->execute("update gridoption set printstring = 'BE3' where tablename = 'CCD1' and gridcaption = '备注'");
    ASSERT_TRUE(print(stock_out_lines(12)));
    auto& sheet = workbooks.sheet1();
    EXPECT_EQ(sheet.value("A17"), CellValue("制单人:张三"));
    EXPECT_EQ(sheet.value("E18"), CellValue("备注:加急"));
    EXPECT_EQ(sheet.value("A19"), CellValue("XH-111"));
    EXPECT_EQ(sheet.value("A22"), CellValue("制单人:张三"));
    EXPECT_EQ(sheet.value("E23"), CellValue("备注:加急"));
    EXPECT_EQ(sheet.value("A24"), CellValue(kSignature));
}

TEST_P(DocumentPrint, PrintModes) {
    struct Case {
        const char* mode;
        std::vector<RecordingPrintOutput::Request> requests;
    };
    const std::string path = report();
    const Case cases[] = {
        {" 直接打印 ", {{"print", path, ""}}},
        {"打印预览", {{"preview", path, "打印预览窗口"}}},
        {"预览可修改", {{"edit", path, ""}}},
        {"存档", {}},
        {"", {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.mode);
        set("print1 = ?", {c.mode});
        output->requests.clear();
        workbooks.started.clear();
        ASSERT_TRUE(print(stock_out_lines(2)));
        EXPECT_EQ(output->requests, c.requests);
        EXPECT_EQ(workbooks.workbook().saved_as, std::vector<std::string>{path});
        EXPECT_TRUE(workbooks.workbook().closed());
    }
    EXPECT_TRUE(messages->shown.empty());
}

TEST_P(DocumentPrint, ADocumentWithoutLinesPrintsNothing) {
    ASSERT_FALSE(print(stock_out_lines(0)));
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].text, "无数据可打印。");
    EXPECT_EQ(messages->shown[0].title, "软件信息");
    EXPECT_EQ(messages->shown[0].icon, ui::Icon::Information);
    EXPECT_TRUE(workbooks.started.empty());
    EXPECT_TRUE(output->requests.empty());
}

TEST_P(DocumentPrint, FailuresShowThePrintError) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string document = "出仓单";
        TablePrintableGrid lines = stock_out_lines(3);
    };
    std::vector<Case> cases = {
        {"no template", [&] { fs::remove(fs::path(folder.path()) / "CCD.xlsx"); }},
        {"no sheet1", [&] { workbooks.sheet_names = {"Sheet2"}; }},
        {"no setting row", [] {}, "没有的单据"},
        {"page-head rows empty", [&] { set("print2 = null"); }},
        {"page-head rows 0", [&] { set("print2 = 0"); }},
        {"xlsreport shorter than the lines", [&] { connection->execute("delete from xlsreport where ID > 5"); }},
        {"a letter that is no column", [&] { connection->execute("update xlsreport set mc = '3' where mc = 'B'"); }},
        {"no column to print", [] {}, "出仓单", TablePrintableGrid({}, {{}})},
        {"report cannot be saved", [&] { workbooks.failing_saves = {report()}; }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        connection = test_server->connect(test_server->create_from_template());
        std::ofstream(fs::path(folder.path()) / "CCD.xlsx") << "template";
        workbooks.sheet_names = {"sheet1"};
        workbooks.failing_saves.clear();
        workbooks.started.clear();
        messages->clear();
        output->requests.clear();
        c.arrange();
        EXPECT_FALSE(print(c.lines, stock_out_header(), c.document));
        expect_print_error();
        expect_no_workbook_left();
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentPrint, morvantis::testing::EngineValues(), morvantis::testing::EngineName);

// The real CCD template: filled, saved and read back.
TEST(DocumentPrintXlsx, TheStockOutTemplateKeepsItsLayout) {
    morvantis::testing::TestServer server("sqlite");
    auto connection = server.connect(server.create_from_template());
    morvantis::testing::TempFolder folder;
    set_program_folder(folder.path());
    fs::copy_file(morvantis::testing::built_program_folder() / "CCD.xlsx", fs::path(folder.path()) / "CCD.xlsx");
    ui::ScopedScriptedMessages messages;
    ScopedRecordingPrintOutput output;

    ASSERT_TRUE(print_document_to_excel(*connection, "示例商贸有限公司", "ccd.xls", stock_out_lines(15),
                                        stock_out_header(), kSignature, "出仓单", "CCD1"));
    EXPECT_TRUE(messages->shown.empty());
    excel::XlsxApplication app;
    auto& sheet = *app.open_workbook((fs::path(folder.path()) / "report.xlsx").string()).sheet("sheet1");
    EXPECT_EQ(sheet.value("A1"), CellValue("示例商贸有限公司"));
    EXPECT_EQ(sheet.value("A2"), CellValue("出仓单"));
    EXPECT_EQ(sheet.value("G3"), CellValue("客户名称:东方建材"));
    EXPECT_EQ(sheet.value("I6"), CellValue(Decimal::from("2.50")));
    EXPECT_EQ(sheet.value("I16"), CellValue(Decimal::from("137.50")));
    EXPECT_EQ(sheet.value("A17"), CellValue("制单人:张三"));
    EXPECT_EQ(sheet.value("D17"), CellValue("备注:加急"));
    EXPECT_EQ(sheet.value("A18"), CellValue("XH-111"));
    EXPECT_TRUE(sheet.format({1, 1}).font.bold);
    EXPECT_TRUE(sheet.format({5, 3}).font.bold);
    for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) {
        EXPECT_EQ(sheet.format({5, 1}).border(e), LineStyle::Continuous);
        EXPECT_EQ(sheet.format({16, 11}).border(e), LineStyle::Continuous);
    }
    EXPECT_EQ(sheet.format({17, 1}).border(Edge::Left), LineStyle::None);
    EXPECT_EQ(sheet.row_breaks(), std::vector<int>{17});
    EXPECT_EQ(sheet.page_setup().paper_size, 9);
    EXPECT_EQ(sheet.page_setup().fit_to_pages, std::make_pair(1, 0));
    set_program_folder("");
}

// Every document and browse template of the trade kinds is in the program
// folder with its sheet "sheet1" open.
TEST(DocumentPrintXlsx, EveryTradeTemplateIsThere) {
    morvantis::testing::expect_templates_installed(
        {"cgd", "JCD", "xsdj", "CCD", "cgd1djbrow", "JCD1djbrow", "xsdj1djbrow", "CCD1djbrow"});
}

// The same for the internal stock documents, and the cost adjustment list.
TEST(DocumentPrintXlsx, EveryInternalTemplateIsThere) {
    morvantis::testing::expect_templates_installed(
        {"PSD", "ZZD", "CFD", "dbd", "PSD1djbrow", "ZZD1djbrow", "CFD1djbrow", "dbd1djbrow", "cbtz"});
}

}  // namespace
