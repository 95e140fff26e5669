#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/excel/cell_address.h"
#include "platform/excel/xlsx_package.h"
#include "platform/excel/xlsx_workbook.h"
#include "support/test_databases.h"

using namespace morvantis;
using namespace morvantis::excel;
namespace fs = std::filesystem;

namespace {

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CellAddress, ColumnLettersAndAddresses) {
    const std::pair<const char*, int> columns[] = {{"A", 1},    {"Z", 26},    {"AA", 27},  {"AZ", 52},
                                                   {"BA", 53},  {"ZZ", 702},  {"AAA", 703}, {"XFD", 16384}};
    for (auto& [letters, number] : columns) {
        EXPECT_EQ(column_number(letters), number) << letters;
        EXPECT_EQ(column_letters(number), letters);
    }
    EXPECT_EQ(column_number("ab"), 28);
    for (const char* bad : {"", "XFE", "AAAA", "A1", "-", " A"}) EXPECT_FALSE(column_number(bad)) << bad;
    EXPECT_EQ(column_letters(0), "");

    EXPECT_EQ(parse_cell("$AB$12"), (CellRef{12, 28}));
    EXPECT_EQ(parse_cell("b7"), (CellRef{7, 2}));
    for (const char* bad : {"A0", "A", "12", "A1048577", "A1:B2", "A01", "A 1"}) EXPECT_FALSE(parse_cell(bad)) << bad;
    EXPECT_EQ(parse_range("C7:A5"), (RangeRef{{5, 1}, {7, 3}}));
    EXPECT_EQ(range_address(*parse_range("C7:A5")), "A5:C7");
    EXPECT_EQ(range_address(*parse_range("AB3")), "AB3");
    EXPECT_FALSE(parse_range("A5:"));
}

// A template as a designer would leave it: a second sheet, a bold caption
// row whose style new cells take, column widths (one span of several
// columns), page setup, print titles, a merged title and a footer.
class XlsxTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        template_path = (fs::path(folder.path()) / "list.xlsx").string();
        write_blank_workbook(template_path, {"Sheet1", "notes"});
        XlsxApplication app;
        auto& book = app.open_workbook(template_path);
        auto& sheet = *book.sheet("sheet1");
        sheet.set_value("A1", CellValue("标题"));
        sheet.range("A1:D1").merge();
        sheet.set_font(*parse_range("A1"), FontChange{std::string("黑体"), 16.0, true, {}, {}});
        sheet.set_column_width(1, 20);
        sheet.set_column_width(2, 9);
        sheet.set_column_width(3, 9);
        sheet.set_column_width(4, 9);
        sheet.set_row_height(1, 24);
        sheet.set_page_setup(PageSetup{Orientation::Landscape, 9, {}, std::make_pair(1, 0),
                                       PageMargins{0.5, 0.5, 0.6, 0.6, 0.3, 0.3}, true, {}, std::string("&C第 &P 页")});
        sheet.set_print_title_rows(std::make_pair(5, 5));
        book.sheet("notes")->set_value("A1", CellValue("备注页"));
        book.save_as(template_path);
        // The caption row is a bold row: cells written into it later take
        // the row's format, as the designer meant.
        fix_caption_row_style();
        template_bytes = file_bytes(template_path);
    }

    void fix_caption_row_style() {
        XlsxApplication app;
        auto& book = app.open_workbook(template_path);
        auto& sheet = *book.sheet("sheet1");
        sheet.set_font(*parse_range("Z5"), FontChange{{}, {}, true, {}, {}});
        book.save_as(template_path);
        // Move the bold format of Z5 onto row 5 itself.
        auto package = XlsxPackage::read(template_path);
        std::string xml = package.get("xl/worksheets/sheet1.xml");
        auto at = xml.find("<row r=\"5\"");
        ASSERT_NE(at, std::string::npos);
        auto cell = xml.find("<c r=\"Z5\" s=\"", at);
        ASSERT_NE(cell, std::string::npos);
        auto s_start = cell + std::string("<c r=\"Z5\" s=\"").size();
        std::string style = xml.substr(s_start, xml.find('"', s_start) - s_start);
        auto cell_end = xml.find("/>", cell) + 2;
        xml.erase(cell, cell_end - cell);
        xml.insert(at + std::string("<row r=\"5\"").size(), " s=\"" + style + "\" customFormat=\"1\"");
        package.put("xl/worksheets/sheet1.xml", xml);
        package.write(template_path);
    }

    morvantis::testing::TempFolder folder;
    std::string template_path;
    std::string template_bytes;
};

TEST_F(XlsxTemplate, WrittenWorkbookOpensAgainWithValuesAndStyles) {
    std::string report = (fs::path(folder.path()) / "report.xlsx").string();
    {
        XlsxApplication app;
        auto& book = app.open_workbook(template_path);
        auto* sheet = book.sheet("SHEET1");
        ASSERT_NE(sheet, nullptr);
        sheet->set_value("A1", CellValue("某公司仓库档案"));
        sheet->set_value("A5", CellValue("仓库名称"));
        sheet->set_value("B5", CellValue("金额"));
        sheet->set_value("A6", CellValue("  总仓 "));
        sheet->set_value("B6", CellValue(Decimal::from("12.50")));
        sheet->set_value("B7", CellValue(Decimal::from("-0.125")));
        sheet->set_value("A7", CellValue("a\x01b _x0041_ <&>"));
        sheet->set_value("AB7", CellValue("远列"));
        sheet->set_value("C6", CellValue("临时"));
        sheet->set_value("C6", CellValue());
        sheet->range("A5:B7").set_all_borders(LineStyle::Continuous);
        sheet->set_number_format(*parse_range("B6:B7"), "0.00");
        sheet->set_alignment(*parse_range("A5:B5"), AlignmentChange{HorizontalAlignment::Center, {}, {}});
        book.save_as(report);
    }
    EXPECT_EQ(file_bytes(template_path), template_bytes) << "the template itself is never written";

    XlsxApplication app;
    auto& book = app.open_workbook(report);
    EXPECT_EQ(book.sheet_names(), (std::vector<std::string>{"Sheet1", "notes"}));
    auto& sheet = *book.sheet("sheet1");
    EXPECT_EQ(&book.active_sheet(), &sheet);
    EXPECT_EQ(sheet.value("A1"), CellValue("某公司仓库档案"));
    EXPECT_EQ(sheet.value("A6"), CellValue("  总仓 "));
    EXPECT_EQ(sheet.value("A7"), CellValue("a\x01b _x0041_ <&>"));
    EXPECT_EQ(sheet.value("AB7"), CellValue("远列"));
    ASSERT_TRUE(sheet.value("B6").is_number());
    EXPECT_EQ(*sheet.value("B6").number_if(), Decimal::from("12.5"));
    EXPECT_EQ(*sheet.value("B7").number_if(), Decimal::from("-0.125"));
    EXPECT_TRUE(sheet.value("C6").empty());
    EXPECT_EQ(book.sheet("notes")->value("A1"), CellValue("备注页"));

    // The frame: every edge of every cell of A5:B7, and nothing outside.
    for (int r = 5; r <= 7; ++r)
        for (int c = 1; c <= 2; ++c)
            for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom})
                EXPECT_EQ(sheet.format({r, c}).border(e), LineStyle::Continuous) << r << "," << c;
    EXPECT_EQ(sheet.format({8, 1}).border(Edge::Top), LineStyle::None);
    EXPECT_EQ(sheet.format({6, 3}).border(Edge::Left), LineStyle::None);

    // The template's formats are kept under the new ones.
    auto title = sheet.format({1, 1});
    EXPECT_EQ(title.font.name, "黑体");
    EXPECT_EQ(title.font.size, 16);
    EXPECT_TRUE(title.font.bold);
    auto caption = sheet.format({5, 2});
    EXPECT_TRUE(caption.font.bold) << "a new cell of the caption row takes the row's format";
    EXPECT_EQ(caption.horizontal, HorizontalAlignment::Center);
    EXPECT_EQ(caption.border(Edge::Top), LineStyle::Continuous);
    EXPECT_FALSE(sheet.format({6, 1}).font.bold);
    EXPECT_EQ(sheet.format({6, 2}).number_format, "0.00");
    EXPECT_EQ(sheet.format({6, 2}).font.name, "宋体");

    EXPECT_EQ(sheet.merged_ranges(), (std::vector<RangeRef>{*parse_range("A1:D1")}));
    EXPECT_EQ(sheet.column_width(1), 20);
    EXPECT_EQ(sheet.column_width(3), 9);
    EXPECT_FALSE(sheet.column_width(5));
    EXPECT_EQ(sheet.row_height(1), 24);
    auto page = sheet.page_setup();
    EXPECT_EQ(page.orientation, Orientation::Landscape);
    EXPECT_EQ(page.paper_size, 9);
    EXPECT_EQ(page.fit_to_pages, std::make_pair(1, 0));
    EXPECT_EQ(page.margins, (PageMargins{0.5, 0.5, 0.6, 0.6, 0.3, 0.3}));
    EXPECT_EQ(page.center_horizontally, true);
    EXPECT_EQ(page.footer, std::string("&C第 &P 页"));
    EXPECT_EQ(sheet.print_title_rows(), std::make_pair(5, 5));
    EXPECT_EQ(sheet.used_range(), parse_range("A1:AB7"));

    // A sheet that nothing touched is saved byte for byte.
    auto before = XlsxPackage::read(template_path);
    auto after = XlsxPackage::read(report);
    EXPECT_EQ(after.get("xl/worksheets/sheet2.xml"), before.get("xl/worksheets/sheet2.xml"));
    EXPECT_EQ(after.names(), before.names());
}

TEST_F(XlsxTemplate, ColumnWidthSplitsASpanAndStylesAreShared) {
    XlsxApplication app;
    auto& book = app.open_workbook(template_path);
    auto& sheet = *book.sheet("sheet1");
    sheet.set_column_width(8, 5);
    sheet.set_column_width(6, 30);
    sheet.set_column_width(3, 14);
    for (int c = 1; c <= 100; ++c) sheet.set_border(RangeRef::cell({10, c}), Edge::Left, LineStyle::Continuous);
    std::string out = (fs::path(folder.path()) / "out.xlsx").string();
    book.save_as(out);

    XlsxApplication again;
    auto& reread = *again.open_workbook(out).sheet("sheet1");
    EXPECT_EQ(reread.column_width(2), 9);
    EXPECT_EQ(reread.column_width(3), 14);
    EXPECT_EQ(reread.column_width(4), 9);
    EXPECT_EQ(reread.column_width(6), 30);
    EXPECT_EQ(reread.column_width(8), 5);
    EXPECT_FALSE(reread.column_width(7));
    // A hundred cells with the same border share one new format record.
    std::string styles = XlsxPackage::read(out).get("xl/styles.xml");
    std::string original = XlsxPackage::read(template_path).get("xl/styles.xml");
    auto count_xfs = [](const std::string& s) {
        auto at = s.find("<cellXfs");
        auto end = s.find("</cellXfs>");
        int n = 0;
        for (auto p = s.find("<xf ", at); p != std::string::npos && p < end; p = s.find("<xf ", p + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count_xfs(styles), count_xfs(original) + 1);
}

TEST_F(XlsxTemplate, TakingABorderAwayAndMergingOverlaps) {
    XlsxApplication app;
    auto& book = app.open_workbook(template_path);
    auto& sheet = *book.sheet("sheet1");
    sheet.range("A5:A8").set_all_borders(LineStyle::Continuous);
    sheet.set_border(*parse_range("A6:A7"), Edge::Bottom, LineStyle::None);
    sheet.set_border(*parse_range("A7:A8"), Edge::Top, LineStyle::None);
    sheet.merge(*parse_range("C1:E1"));  // overlaps A1:D1: one merge of both
    sheet.merge(*parse_range("A10:B11"));
    sheet.unmerge(*parse_range("B11"));
    std::string out = (fs::path(folder.path()) / "out.xlsx").string();
    book.save_as(out);

    XlsxApplication again;
    auto& reread = *again.open_workbook(out).sheet("sheet1");
    EXPECT_EQ(reread.format({5, 1}).border(Edge::Bottom), LineStyle::Continuous);
    EXPECT_EQ(reread.format({6, 1}).border(Edge::Bottom), LineStyle::None);
    EXPECT_EQ(reread.format({7, 1}).border(Edge::Top), LineStyle::None);
    EXPECT_EQ(reread.format({7, 1}).border(Edge::Left), LineStyle::Continuous);
    EXPECT_EQ(reread.format({8, 1}).border(Edge::Bottom), LineStyle::Continuous);
    EXPECT_EQ(reread.merged_ranges(), (std::vector<RangeRef>{*parse_range("A1:E1")}));
}

TEST(XlsxWorkbook, FilesThatAreNoWorkbookFailWithAMessage) {
    morvantis::testing::TempFolder folder;
    auto path = [&](const char* name) { return (fs::path(folder.path()) / name).string(); };
    std::ofstream(path("text.xlsx")) << "not a zip";
    std::ofstream(path("empty.xlsx"));
    XlsxPackage other;
    other.put("readme.txt", "hello");
    other.write(path("other.xlsx"));
    XlsxPackage broken;
    broken.put("[Content_Types].xml", "<Types/>");
    broken.put("_rels/.rels", "<Relationships><Relationship Type=\"x/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    broken.put("xl/workbook.xml", "<workbook><sheets><sheet name=\"sheet1\" r:id=\"rId1\"/>");
    broken.write(path("broken.xlsx"));

    for (const char* name : {"missing.xlsx", "text.xlsx", "empty.xlsx", "other.xlsx", "broken.xlsx"}) {
        XlsxApplication app;
        EXPECT_THROW(app.open_workbook(path(name)), WorkbookError) << name;
    }

    write_blank_workbook(path("ok.xlsx"), {"sheet1"});
    XlsxApplication app;
    auto& book = app.open_workbook(path("ok.xlsx"));
    EXPECT_EQ(book.sheet("nosuch"), nullptr);
    EXPECT_THROW(book.active_sheet().set_value("A0", CellValue("x")), WorkbookError);
    EXPECT_THROW(book.active_sheet().range("A1:"), WorkbookError);
    // A folder that cannot be written: the save fails and leaves nothing.
    EXPECT_THROW(book.save_as(path("no/such/folder/report.xlsx")), WorkbookError);
    book.close();
    EXPECT_THROW(book.save_as(path("after-close.xlsx")), WorkbookError);
    EXPECT_FALSE(fs::exists(path("after-close.xlsx")));
}

// Workbooks from other writers keep their texts in a shared table, carry
// formulas with a calculation chain and may omit cell addresses.
TEST(XlsxWorkbook, ReadsSharedStringsAndDropsTheCalculationChainOfReplacedFormulas) {
    morvantis::testing::TempFolder folder;
    std::string path = (fs::path(folder.path()) / "foreign.xlsx").string();
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    XlsxPackage p;
    p.put("[Content_Types].xml",
          "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/s.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
          "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
          "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
          "</Types>");
    p.put("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                         "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"/xl/workbook.xml\"/></Relationships>");
    p.put("xl/workbook.xml", "<x:workbook xmlns:x=\"" + main + "\" xmlns:r=\"" + rel +
                                 "\"><x:sheets><x:sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId7\"/></x:sheets></x:workbook>");
    p.put("xl/_rels/workbook.xml.rels",
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId7\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/s.xml\"/>"
          "<Relationship Id=\"rId8\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
          "<Relationship Id=\"rId9\" Type=\"" + rel + "/calcChain\" Target=\"calcChain.xml\"/></Relationships>");
    p.put("xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\"><si><t>单价</t></si>"
                                  "<si><r><t>富</t></r><r><t>文本</t></r><rPh><t>ふり</t></rPh></si></sst>");
    p.put("xl/calcChain.xml", "<calcChain xmlns=\"" + main + "\"><c r=\"C1\" i=\"1\"/></calcChain>");
    p.put("xl/worksheets/s.xml", "<x:worksheet xmlns:x=\"" + main + "\"><x:sheetData>"
                                 "<x:row><x:c t=\"s\"><x:v>0</x:v></x:c><x:c t=\"s\"><x:v>1</x:v></x:c>"
                                 "<x:c><x:f>1+1</x:f><x:v>2</x:v></x:c><x:c t=\"b\"><x:v>1</x:v></x:c></x:row>"
                                 "<x:row><x:c r=\"B2\"><x:v>1.5E-3</x:v></x:c></x:row></x:sheetData></x:worksheet>");
    p.write(path);

    XlsxApplication app;
    auto& book = app.open_workbook(path);
    auto& sheet = book.active_sheet();
    EXPECT_EQ(sheet.value("A1"), CellValue("单价"));
    EXPECT_EQ(sheet.value("B1"), CellValue("富文本"));
    EXPECT_EQ(sheet.value("C1"), CellValue(2));
    EXPECT_EQ(sheet.value("D1"), CellValue("TRUE"));
    EXPECT_EQ(sheet.value("B2"), CellValue(Decimal::from("0.0015")));
    sheet.set_value("C1", CellValue("值"));
    sheet.set_value("E2", CellValue(7));
    sheet.set_border(*parse_range("A1"), Edge::Bottom, LineStyle::Continuous);  // no styles part yet
    std::string out = (fs::path(folder.path()) / "out.xlsx").string();
    book.save_as(out);

    auto saved = XlsxPackage::read(out);
    EXPECT_FALSE(saved.has("xl/calcChain.xml"));
    EXPECT_EQ(saved.get("xl/_rels/workbook.xml.rels").find("calcChain"), std::string::npos);
    EXPECT_EQ(saved.get("[Content_Types].xml").find("calcChain"), std::string::npos);
    EXPECT_NE(saved.get("[Content_Types].xml").find("/xl/styles.xml"), std::string::npos);
    XlsxApplication again;
    auto& reread = again.open_workbook(out).active_sheet();
    EXPECT_EQ(reread.value("C1"), CellValue("值"));
    EXPECT_EQ(reread.value("E2"), CellValue(7));
    EXPECT_EQ(reread.value("B1"), CellValue("富文本"));
    EXPECT_EQ(reread.format({1, 1}).border(Edge::Bottom), LineStyle::Continuous);
}

}  // namespace
