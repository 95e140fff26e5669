// Writes the print templates of the grid printouts and the business
// documents:
//   make_print_templates <folder> [template ...]
// With names (as the files are named, without ".xlsx"), only those
// templates are written, so that adding one leaves the others' files as
// they are; without, every template.
// Each grid template is one sheet "sheet1": a large bold title in A1, a bold
// centred caption row 5 repeated at the top of every printed page, column
// widths, A4 paper one page wide and a page number in the footer. The
// printout fills the title, the captions from row 5 and the rows under them.
// Each document template has the company name in A1 across the page, the
// document's title in A2, room for the head fields in rows 3 and 4 (the
// cells that gridoption.printstring names), the caption row 5 and the lines
// from row 6, on landscape A4 one page wide; the print draws the frames.
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "platform/excel/xlsx_workbook.h"

namespace fs = std::filesystem;
using namespace morvantis::excel;

namespace {

const char* const kFont = "Noto Sans CJK SC";

struct Layout {
    const char* name;
    Orientation orientation;
    int columns;   // columns given a width
    double width;  // their width
};

// The base-data lists, then the query results of the document lines.
const Layout kLayouts[] = {
    {"ckda", Orientation::Portrait, 12, 14},    {"gysda", Orientation::Landscape, 20, 13},
    {"khda", Orientation::Landscape, 20, 13},   {"bmda", Orientation::Portrait, 12, 14},
    {"ygda", Orientation::Landscape, 16, 13},   {"spda", Orientation::Landscape, 24, 11},
    {"splb", Orientation::Portrait, 10, 16},    {"dq", Orientation::Portrait, 10, 16},
    {"BJB", Orientation::Landscape, 20, 12},    {"zy", Orientation::Portrait, 6, 30},
    {"qcys", Orientation::Portrait, 8, 16},     {"qcyf", Orientation::Portrait, 8, 16},
    {"spdamx", Orientation::Landscape, 24, 11}, {"fyxe", Orientation::Portrait, 6, 20},
    {"cgd2cxjg", Orientation::Landscape, 26, 11}, {"JCD2cxjg", Orientation::Landscape, 26, 11},
    {"XSDJ2cxjg", Orientation::Landscape, 26, 11}, {"CCD2cxjg", Orientation::Landscape, 26, 11},
    {"DBD2cxjg", Orientation::Landscape, 26, 11}, {"ZZD2cxjg", Orientation::Landscape, 26, 11},
    {"CFD2cxjg", Orientation::Landscape, 26, 11}, {"PSD2cxjg", Orientation::Landscape, 26, 11},
    {"BXD2cxjg", Orientation::Landscape, 26, 11}, {"QTSR2cxjg", Orientation::Landscape, 26, 11},
    {"WLFY2cxjg", Orientation::Landscape, 26, 11}, {"WLFYKH2cxjg", Orientation::Landscape, 26, 11},
    // The document browse lists of the header tables.
    {"cgd1djbrow", Orientation::Landscape, 16, 12}, {"JCD1djbrow", Orientation::Landscape, 22, 11},
    {"xsdj1djbrow", Orientation::Landscape, 18, 12}, {"CCD1djbrow", Orientation::Landscape, 24, 11},
    {"PSD1djbrow", Orientation::Landscape, 10, 13}, {"ZZD1djbrow", Orientation::Landscape, 16, 11},
    {"CFD1djbrow", Orientation::Landscape, 16, 11}, {"dbd1djbrow", Orientation::Landscape, 10, 13},
    // The salary register and the cashier journal.
    {"yggz", Orientation::Landscape, 12, 11}, {"cnz", Orientation::Portrait, 7, 14},
    // The cost adjustment list.
    {"cbtz", Orientation::Landscape, 16, 10},
    // The count sheet and the reasonable-stock lists.
    {"pdb", Orientation::Landscape, 19, 9}, {"HLKC", Orientation::Landscape, 23, 10},
    // The inventory ledger: the stock list and the ledger of one pair.
    {"cxjg", Orientation::Landscape, 24, 11}, {"kctzmxmx", Orientation::Landscape, 12, 12},
    // The opening balances of the chart of accounts and the voucher types.
    {"kmqcs", Orientation::Landscape, 8, 16}, {"pzlb", Orientation::Portrait, 4, 24},
    // The voucher line query: the thirteen columns of the voucher lines.
    {"cxjzpz", Orientation::Landscape, 13, 11},
};

struct DocumentLayout {
    const char* name;
    const char* title;
};

// The trade and internal stock documents. Their lines print in the order of
// the line grid: 型号 品牌 规格 色号 等级 单位 数量 单价 金额, then 备注 (the
// stock-out has 计价方式 before it, and its hidden cost price only when shown).
const DocumentLayout kDocuments[] = {
    {"cgd", "采购单"}, {"JCD", "进仓单"}, {"xsdj", "销售订单"}, {"CCD", "出仓单"},
    {"PSD", "破损单"}, {"ZZD", "组装单"}, {"CFD", "拆分单"}, {"dbd", "调拨单"},
};
const double kDocumentWidths[] = {14, 10, 14, 8, 6, 6, 10, 11, 12, 9, 16, 12};
constexpr int kDocumentColumns = 11;  // the width the titles are centred across

// The expense and income documents: their lines print in the order of the
// line grid, 科目代码 费用项目 费用类别 金额 备注; and their browse lists.
const DocumentLayout kExpenseDocuments[] = {
    {"BXD", "报销单"}, {"qtsr", "其它收入"}, {"WLFYyf", "应付往来费用"}, {"WLFYkh", "应收往来费用"},
};
const Layout kExpenseBrowseLayouts[] = {
    {"BXD1djbrow", Orientation::Landscape, 12, 12}, {"qtsr1djbrow", Orientation::Landscape, 12, 12},
    {"WLFY1djbrow", Orientation::Landscape, 14, 12}, {"WLFYkh1djbrow", Orientation::Landscape, 14, 12},
};

void write_template(const fs::path& path, const Layout& layout) {
    write_blank_workbook(path.string(), {"sheet1"}, kFont, 10);
    XlsxApplication app;
    auto& book = app.open_workbook(path.string());
    auto& sheet = *book.sheet("sheet1");
    sheet.set_row_height(1, 30);
    sheet.set_font(*parse_range("A1"), FontChange{{}, 16.0, true, {}, {}});
    sheet.set_alignment(*parse_range("A1"), AlignmentChange{{}, VerticalAlignment::Center, {}});
    sheet.set_row_height(5, 20);
    sheet.range("5:5").set_font(FontChange{{}, {}, true, {}, {}});
    sheet.range("5:5").set_alignment(AlignmentChange{HorizontalAlignment::Center, VerticalAlignment::Center, {}});
    for (int c = 1; c <= layout.columns; ++c) sheet.set_column_width(c, layout.width);
    sheet.set_page_setup(PageSetup{layout.orientation, 9, {}, std::make_pair(1, 0),
                                   PageMargins{0.5, 0.5, 0.6, 0.7, 0.3, 0.3}, true, {},
                                   std::string("&C第 &P 页，共 &N 页")});
    sheet.set_print_title_rows(std::make_pair(5, 5));
    book.save_as(path.string());
}

void write_document_template(const fs::path& path, const DocumentLayout& layout) {
    write_blank_workbook(path.string(), {"sheet1"}, kFont, 10);
    XlsxApplication app;
    auto& book = app.open_workbook(path.string());
    auto& sheet = *book.sheet("sheet1");
    const std::string across = "A1:" + column_letters(kDocumentColumns) + "1";
    sheet.range(across).merge();
    sheet.range(across).set_font(FontChange{{}, 18.0, true, {}, {}});
    sheet.range(across).set_alignment(AlignmentChange{HorizontalAlignment::Center, VerticalAlignment::Center, {}});
    sheet.set_row_height(1, 32);
    const std::string title = "A2:" + column_letters(kDocumentColumns) + "2";
    sheet.range(title).merge();
    sheet.set_value("A2", CellValue(layout.title));
    sheet.range(title).set_font(FontChange{{}, 15.0, true, {}, true});
    sheet.range(title).set_alignment(AlignmentChange{HorizontalAlignment::Center, VerticalAlignment::Center, {}});
    sheet.set_row_height(2, 26);
    for (int row : {3, 4}) {
        sheet.set_row_height(row, 18);
        sheet.range(std::to_string(row) + ":" + std::to_string(row))
            .set_alignment(AlignmentChange{HorizontalAlignment::Left, VerticalAlignment::Center, {}});
    }
    sheet.set_row_height(5, 20);
    sheet.range("5:5").set_font(FontChange{{}, {}, true, {}, {}});
    sheet.range("5:5").set_alignment(AlignmentChange{HorizontalAlignment::Center, VerticalAlignment::Center, {}});
    int column = 1;
    for (double width : kDocumentWidths) sheet.set_column_width(column++, width);
    sheet.set_page_setup(PageSetup{Orientation::Landscape, 9, {}, std::make_pair(1, 0),
                                   PageMargins{0.5, 0.5, 0.5, 0.6, 0.3, 0.3}, true, {},
                                   std::string("&C第 &P 页，共 &N 页")});
    book.save_as(path.string());
}

// The accounting voucher: the company name in A1 and the title in A2, both
// across the five columns, the voucher's heading line in A4, the captions
// in row 5 and the lines from row 6; the print writes the total row, the
// signature line and the frame.
void write_voucher_template(const fs::path& path) {
    write_blank_workbook(path.string(), {"sheet1"}, kFont, 10);
    XlsxApplication app;
    auto& book = app.open_workbook(path.string());
    auto& sheet = *book.sheet("sheet1");
    for (const char* across : {"A1:E1", "A2:E2"}) {
        sheet.range(across).merge();
        sheet.range(across).set_alignment(AlignmentChange{HorizontalAlignment::Center, VerticalAlignment::Center, {}});
    }
    sheet.range("A1:E1").set_font(FontChange{{}, 16.0, true, {}, {}});
    sheet.set_row_height(1, 30);
    sheet.set_value("A2", CellValue("记帐凭证"));
    sheet.range("A2:E2").set_font(FontChange{{}, 18.0, true, {}, true});
    sheet.set_row_height(2, 32);
    sheet.set_row_height(4, 20);
    sheet.range("4:4").set_alignment(AlignmentChange{HorizontalAlignment::Left, VerticalAlignment::Center, {}});
    const char* const captions[] = {"摘要", "科目代码", "科目名称", "借方金额", "贷方金额"};
    const double widths[] = {30, 12, 22, 15, 15};
    for (int c = 0; c < 5; ++c) {
        sheet.set_value(CellRef{5, c + 1}, CellValue(captions[c]));
        sheet.set_column_width(c + 1, widths[c]);
    }
    sheet.set_row_height(5, 22);
    sheet.range("A5:E5").set_font(FontChange{{}, {}, true, {}, {}});
    sheet.range("A5:E5").set_alignment(AlignmentChange{HorizontalAlignment::Center, VerticalAlignment::Center, {}});
    sheet.set_page_setup(PageSetup{Orientation::Portrait, 9, {}, std::make_pair(1, 0),
                                   PageMargins{0.6, 0.6, 0.7, 0.7, 0.3, 0.3}, true, {}, {}});
    book.save_as(path.string());
}

// The payment and receipt slips (fkd, skd): the title in A1 across the two
// columns, the captions down column A and the values beside them in column
// B from row 5, the copy note and the signature line under them.
void write_payment_slip_template(const fs::path& path) {
    write_blank_workbook(path.string(), {"sheet1"}, kFont, 11);
    XlsxApplication app;
    auto& book = app.open_workbook(path.string());
    auto& sheet = *book.sheet("sheet1");
    sheet.set_row_height(1, 30);
    sheet.set_font(*parse_range("A1"), FontChange{{}, 16.0, true, {}, {}});
    sheet.set_alignment(*parse_range("A1"), AlignmentChange{{}, VerticalAlignment::Center, {}});
    sheet.set_column_width(1, 18);
    sheet.set_column_width(2, 60);
    sheet.set_page_setup(PageSetup{Orientation::Portrait, 9, {}, std::make_pair(1, 0),
                                   PageMargins{0.7, 0.7, 0.7, 0.7, 0.3, 0.3}, true, {}, {}});
    book.save_as(path.string());
}

// The two registers' lists (fkdlb, skdlb).
const Layout kPaymentListLayouts[] = {
    {"fkdlb", Orientation::Landscape, 14, 11},
    {"skdlb", Orientation::Landscape, 14, 11},
};

// The receivables and payables lists (YFKTJ, YSKTJ: partner code and name,
// the opening amount, the six movements and the balance) and the detail of
// one partner (ysyfmx: the document number before them).
const Layout kArapLayouts[] = {
    {"YFKTJ", Orientation::Landscape, 10, 13},
    {"YSKTJ", Orientation::Landscape, 10, 13},
    {"ysyfmx", Orientation::Landscape, 10, 13},
};

// The rebate rates, one list per kind (gysfll, fgsfll, jxsfll): the ten
// columns of a rate row.
const Layout kRebateRateLayouts[] = {
    {"gysfll", Orientation::Landscape, 10, 13},
    {"fgsfll", Orientation::Landscape, 10, 13},
    {"jxsfll", Orientation::Landscape, 10, 13},
};

// The statements and reports of the report window, one per report title
// (the window prints through "<title>.xls"), and the settings pages that
// have no report of their own (帐龄分析, 应收款报表, 应付款报表).
const Layout kStatementLayouts[] = {
    {"资产负债表", Orientation::Landscape, 6, 16},    {"损益表", Orientation::Portrait, 3, 24},
    {"毛利表", Orientation::Landscape, 12, 11},       {"费用表", Orientation::Portrait, 3, 22},
    {"营业外收支表", Orientation::Portrait, 3, 22},   {"其它应收款报表", Orientation::Landscape, 8, 13},
    {"其它应付款报表", Orientation::Landscape, 8, 13}, {"分销商业绩表", Orientation::Landscape, 12, 11},
    {"门市业绩表", Orientation::Landscape, 12, 11},   {"工程业绩表", Orientation::Landscape, 12, 11},
    {"盘点表", Orientation::Landscape, 19, 9},        {"积压表", Orientation::Landscape, 8, 13},
    {"记帐凭证汇总表", Orientation::Portrait, 4, 18}, {"总分类帐", Orientation::Landscape, 8, 13},
    {"明细分类帐", Orientation::Landscape, 8, 13},    {"帐龄分析", Orientation::Landscape, 8, 13},
    {"应收款报表", Orientation::Landscape, 10, 13},   {"应付款报表", Orientation::Landscape, 10, 13},
};

// The statistics results, whatever their table: up to three group columns
// and three sums, plain (tj) or with the totals line (tjprint). The rebate
// totals of a kind print through tjprint too: partner, opening, amount,
// earned, settled, owed, remark.
const Layout kStatisticsLayouts[] = {
    {"tj", Orientation::Portrait, 7, 13},
    {"tjprint", Orientation::Portrait, 7, 13},
};

// The day reports: the sales day report (label, sales, credit sales, two
// brands) and the cash day report (label, balance brought forward, seven
// categories, balance), two rows each under the signature line.
const Layout kDayReportLayouts[] = {
    {"xsdayreport", Orientation::Portrait, 5, 16},
    {"szdayreport", Orientation::Landscape, 10, 12},
};

// A template by the name of its file, and what writes it there.
struct Template {
    std::string name;
    std::function<void(const fs::path&)> write;
};

std::vector<Template> every_template() {
    std::vector<Template> all;
    auto grids = [&](const auto& layouts) {
        for (const Layout& layout : layouts)
            all.push_back({layout.name, [layout](const fs::path& path) { write_template(path, layout); }});
    };
    auto documents = [&](const auto& layouts) {
        for (const DocumentLayout& layout : layouts)
            all.push_back({layout.name, [layout](const fs::path& path) { write_document_template(path, layout); }});
    };
    grids(kLayouts);
    documents(kDocuments);
    grids(kExpenseBrowseLayouts);
    documents(kExpenseDocuments);
    all.push_back({"JZPZ", write_voucher_template});
    all.push_back({"fkd", write_payment_slip_template});
    all.push_back({"skd", write_payment_slip_template});
    grids(kPaymentListLayouts);
    grids(kArapLayouts);
    grids(kStatisticsLayouts);
    grids(kRebateRateLayouts);
    grids(kStatementLayouts);
    grids(kDayReportLayouts);
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make_print_templates <folder> [template ...]\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const std::set<std::string> named(argv + 2, argv + argc);
    try {
        const std::vector<Template> templates = every_template();
        for (const std::string& name : named) {
            bool known = false;
            for (const Template& t : templates) known = known || t.name == name;
            if (!known) {
                std::cerr << "make_print_templates: no template " << name << "\n";
                return 2;
            }
        }
        fs::create_directories(folder);
        for (const Template& t : templates)
            if (named.empty() || named.count(t.name)) t.write(folder / (t.name + ".xlsx"));
    } catch (const std::exception& e) {
        std::cerr << "make_print_templates: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
