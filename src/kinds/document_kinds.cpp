/*
 * Builds the table of document kinds on first use and finds rows in it by name. The constants at
 * the top describe stock posting, issue cost, vouchers and windows; make_kinds copies names and
 * rules into each row but links the stock, cost and voucher facets by address, so several rows can
 * share one constant. The finders trim their argument, scan the rows in table order and return a
 * pointer to the first match. These pointers last as long as the program, because the finished
 * table is const and static.
 */
#include "kinds/document_kinds.h"

#include "common/text.h"
#include "kinds/stock_facet.h"
#include "kinds/voucher_facet.h"

namespace morvantis::kinds {

namespace {

// --- Stock ---

StockPosting stock_posting(std::string_view normal_type, std::string_view return_type, StockPass pass,
                           std::string_view product_ledger = {}) {
    // Gives the posting exactly one pass. A kind that moves goods twice appends its second pass to
    // the result, as the transfer does.
    StockPosting posting;
    posting.normal_type = normal_type;
    posting.return_type = return_type;
    posting.passes = {pass};
    posting.product_ledger = product_ledger;
    return posting;
}

const StockPosting kStockInPosting =
    stock_posting("入库单", "退货单", {Direction::Receipt, "ck", "入库蓝单", "入库红单"});
const StockPosting kStockOutPosting =
    stock_posting("出仓单", "退货单", {Direction::Issue, "ck", "出仓蓝单", "出仓红单"});
// Assembly and split take any document type; the header's product moves
// against the lines.
const StockPosting kAssemblyPosting = stock_posting("", "", {Direction::Issue, "ck", "组装材料", ""}, "组装成品");
// The mirror of assembly: the parts on the lines come in as a receipt, so the product in the
// header goes out under 拆分出库.
const StockPosting kSplitPosting = stock_posting("", "", {Direction::Receipt, "ck", "拆分入库", ""}, "拆分出库");
// A transfer moves its lines into 调入库 and out of 调出库 at their amounts,
// so the receiving warehouse gets what the issuing one gave; damage takes
// its lines out at their amounts, what its voucher writes off. Both date
// the rows their unposting moves.
const StockPosting kTransferPosting = [] {
    // The receiving pass on ck2 comes first in the list and the issuing pass on ck1 second. With
    // both moving by amount, a line of 100 adds 100 to ck2 and takes 100 from ck1, whatever
    // average cost either warehouse holds.
    StockPosting posting = stock_posting("", "", {Direction::Receipt, "ck2", "调拨调入"});
    posting.passes.push_back({Direction::Issue, "ck1", "调拨调出", "", Valuation::AtAmount});
    posting.no_warehouse_message = "请先选择仓库名称";
    posting.unposting_dates_rows = true;
    return posting;
}();
const StockPosting kDamagePosting = [] {
    // The empty fourth value is there because the pass is filled by position: without it the
    // valuation would land in the place of the return text.
    StockPosting posting = stock_posting("", "", {Direction::Issue, "ck", "破损单", "", Valuation::AtAmount});
    posting.unposting_dates_rows = true;
    return posting;
}();

const IssueCost kStockOutCost{"cbdj", "cbjemx", "cbje", "成本单价", 9};

// --- Vouchers: the goods voucher of the document kind and its receipt or
// sale form, the money voucher of the payment and its settlement method ---

const DocumentVouchers kStockInVouchers{{"进仓单", "J", "进仓单", "jhxs"}, {"付款单", "F", "进仓单付款", "jsfs"}};
// Same shape as the stock-in pair: the goods voucher is split by jhxs, the money voucher by jsfs.
// The braces are filled by position, so the goods voucher must stay first.
const DocumentVouchers kStockOutVouchers{{"出仓单", "C", "出仓单", "jhxs"}, {"收款单", "S", "出仓单收款", "jsfs"}};
// The damage voucher: one case, no payment.
const DocumentVouchers kDamageVouchers{{"破损单", "P", "破损单", "", "破损单"}, {}};
// The expense kinds post nothing: their voucher is made by 产生凭证 and
// marked on the document.
const VoucherMark kExpenseVoucherMark{};

// --- The windows: the family, the print templates of the query of the
// lines and of the document list, and the signature of the print ---

constexpr std::string_view kSignatureGoods =
    "地区经理：         财务主管：         物流主管：         仓管：         业务员：         经手人：        ";
// Differs from the goods signature in one place: 客户 signs where 业务员 does there. The sales order
// and the stock-out use it.
constexpr std::string_view kSignatureCustomer =
    "地区经理：         财务主管：         物流主管：         仓管：         客户：         经手人：        ";
constexpr std::string_view kSignatureExpense = "地区经理：     财务主管：     出纳：     收款人：     经手人：    ";

// Takes the signature as an argument because the trade kinds differ in it; the internal and
// expense helpers below fix theirs. The texts come in as views, so pass literals or other text
// that outlives the call.
constexpr DocumentWindowFacet trade_window(std::string_view query_template, std::string_view list_template,
                                           std::string_view signature) {
    return {WindowFamily::Trade, query_template, list_template, signature};
}
constexpr DocumentWindowFacet internal_window(std::string_view query_template, std::string_view list_template) {
    return {WindowFamily::Internal, query_template, list_template, kSignatureGoods};
}
constexpr DocumentWindowFacet expense_window(std::string_view query_template, std::string_view list_template) {
    return {WindowFamily::Expense, query_template, list_template, kSignatureExpense};
}

// The lines of the expense kinds name an account in their first column.
constexpr BlankLineColumns kAccountLines{"km_code", ""};

// --- What the kinds do ---

DocumentRules sales_order_rules() {
    // Leaves posts and locks_posted_lines false: an order is not posted, so its lines stay open.
    // Lines lacking a goods model or a brand go at the save as well as at the tidy.
    DocumentRules rules;
    rules.blank_lines_on_save = BlankLines::ModelOrBrand;
    rules.blank_lines_on_tidy = BlankLines::ModelOrBrand;
    return rules;
}

DocumentRules stock_in_rules() {
    // Also the base of stock_out_rules, so a change here reaches the stock-out too. The blank-line
    // defaults stay: the save removes nothing, and the tidy removes a line whose model is empty or
    // blank but keeps one whose model is null.
    DocumentRules rules;
    rules.posts = true;
    rules.locks_posted_lines = true;
    rules.negates_returns = true;
    return rules;
}

DocumentRules stock_out_rules() {
    // Takes over posting, the line lock and the negated returns from the stock-in, then adds the
    // sale checks. checks_stock depends on the normal type of the stock facet, here 出仓单, so a kind
    // with this rule needs its stock pointer set; a 退货单 is not checked.
    DocumentRules rules = stock_in_rules();
    rules.checks_sale_prices = true;
    rules.checks_stock = true;
    rules.blank_lines_on_save = BlankLines::ModelOrBrand;
    rules.blank_lines_on_tidy = BlankLines::ModelOrBrand;
    rules.salesman_column = "xsyuan";
    rules.pricing_method_caption = "计价方式";
    return rules;
}

// The internal stock documents: posted from their window, a posted
// document's lines closed to edits, the tidy removing lines without goods
// model or brand.
DocumentRules internal_rules() {
    // negates_returns stays false, since the postings of these kinds name no return type. The save
    // removes no blank lines, only the tidy does.
    DocumentRules rules;
    rules.posts = true;
    rules.locks_posted_lines = true;
    rules.blank_lines_on_tidy = BlankLines::ModelOrBrand;
    return rules;
}

DocumentKind row(const char* kind, const char* form, const char* header, const char* lines, const char* procedure,
                 int header_slots, const char* settings, const char* right, const char* print_template) {
    // Eight of the nine arguments are plain strings told apart by position alone, so two swapped
    // ones still compile. The facets, rules and window keep their defaults until make_kinds sets
    // them.
    DocumentKind row;
    row.kind = kind;
    row.form = form;
    row.header_table = header;
    row.lines_table = lines;
    row.line_procedure = procedure;
    row.header_slots = header_slots;
    row.settings_name = settings;
    row.print_right = right;
    row.print_template = print_template;
    return row;
}

std::vector<DocumentKind> make_kinds() {
    // Each push_back stores a copy, so a row must be complete before it is pushed; later changes
    // to the local variable would be lost.
    std::vector<DocumentKind> kinds;

    // Keeps the default rules and has no facet pointers: a purchase order neither posts nor makes
    // vouchers.
    DocumentKind purchase = row("采购单", "frmcgd", "cgd1", "cgd2", "addcgd2", 22, "采购单", "采购单打印", "cgd.xls");
    purchase.window = trade_window("cgd2cxjg.xls", "cgd1djbrow.xls", kSignatureGoods);
    kinds.push_back(purchase);

    DocumentKind stock_in = row("进仓单", "frmjcd", "JCD1", "JCD2", "addJCD2", 24, "进仓单", "进仓单打印", "JCD.xls");
    stock_in.rules = stock_in_rules();
    stock_in.stock = &kStockInPosting;
    stock_in.vouchers = &kStockInVouchers;
    stock_in.window = trade_window("JCD2cxjg.xls", "JCD1djbrow.xls", kSignatureGoods);
    kinds.push_back(stock_in);

    DocumentKind sales = row("销售订单", "frmxsdj", "xsdj1", "xsdj2", "addxsdj2", 22, "销售订单", "销售订单打印",
                             "xsdj.xls");
    sales.rules = sales_order_rules();
    sales.window = trade_window("XSDJ2cxjg.xls", "xsdj1djbrow.xls", kSignatureCustomer);
    kinds.push_back(sales);

    DocumentKind stock_out = row("出仓单", "frmccd", "CCD1", "CCD2", "addCCD2", 24, "出仓单", "出仓单打印", "CCD.xls");
    stock_out.row_header_twips = 10;  // the stock-out lines show no row markers
    stock_out.rules = stock_out_rules();
    stock_out.stock = &kStockOutPosting;
    stock_out.issue_cost = &kStockOutCost;
    stock_out.vouchers = &kStockOutVouchers;
    stock_out.window = trade_window("CCD2cxjg.xls", "CCD1djbrow.xls", kSignatureCustomer);
    kinds.push_back(stock_out);

    DocumentKind transfer = row("调拨单", "frmdbd", "dbd1", "dbd2", "adddbd2", 24, "调拨单", "调拨单打印", "dbd.xls");
    transfer.stock = &kTransferPosting;
    transfer.rules = internal_rules();
    transfer.window = internal_window("DBD2cxjg.xls", "dbd1djbrow.xls");
    kinds.push_back(transfer);

    DocumentKind assembly = row("组装单", "frmzzd", "ZZD1", "ZZD2", "addZZD2", 24, "组装单", "组装单打印", "ZZD.xls");
    assembly.stock = &kAssemblyPosting;
    assembly.rules = internal_rules();
    assembly.window = internal_window("ZZD2cxjg.xls", "ZZD1djbrow.xls");
    kinds.push_back(assembly);

    DocumentKind split = row("拆分单", "frmcfd", "CFD1", "CFD2", "addCFD2", 24, "拆分单", "拆分单打印", "CFD.xls");
    split.stock = &kSplitPosting;
    split.rules = internal_rules();
    split.window = internal_window("CFD2cxjg.xls", "CFD1djbrow.xls");
    kinds.push_back(split);

    DocumentKind damage = row("破损单", "frmpsd", "PSD1", "PSD2", "addPSD2", 24, "破损单", "破损单打印", "PSD.xls");
    // The one internal kind with vouchers; transfer, assembly and split move stock without any.
    damage.stock = &kDamagePosting;
    damage.rules = internal_rules();
    damage.vouchers = &kDamageVouchers;
    damage.window = internal_window("PSD2cxjg.xls", "PSD1djbrow.xls");
    kinds.push_back(damage);
    // The expense kinds: account lines.
    auto expense = [&](const char* kind, const char* form, const char* header, const char* lines,
                       const char* procedure, const char* settings, const char* right, const char* print_template,
                       DocumentWindowFacet window) {
        // The expense kinds keep the default rules, so they do not post. With kAccountLines the
        // tidy looks at km_code: a line whose account is empty or blank is removed, one whose
        // account is null stays.
        DocumentKind expense_kind = row(kind, form, header, lines, procedure, 22, settings, right, print_template);
        expense_kind.blank_line_columns = kAccountLines;
        expense_kind.voucher_mark = &kExpenseVoucherMark;
        expense_kind.window = window;
        kinds.push_back(expense_kind);
    };
    expense("报销单", "frmbxd", "BXD1", "BXD2", "addBXD2", "报销单", "报销单打印", "BXD.xls",
            expense_window("BXD2cxjg.xls", "BXD1djbrow.xls"));
    expense("其它收入", "frmqtsr", "qtsr1", "qtsr2", "addqtsr2", "其它收入", "其它收入打印", "qtsr.xls",
            expense_window("qtsr2cxjg.xls", "qtsr1djbrow.xls"));
    // The settings name differs from the kind name here and in the next row.
    // find_kind_by_settings_name finds this row by 往来费用, while find_document_kind needs 应付往来费用,
    // the window name or the header table.
    expense("应付往来费用", "frmWLFY", "WLFY1", "WLFY2", "addWLFY2", "往来费用", "应付往来费用打印", "WLFYyf.xls",
            expense_window("WLFY2cxjg.xls", "WLFY1djbrow.xls"));
    expense("应收往来费用", "frmWLFYkh", "WLFYkh1", "WLFYkh2", "addWLFYkh2", "客户往来费用", "应收往来费用打印",
            "WLFYkh.xls", expense_window("WLFYkh2cxjg.xls", "WLFYkh1djbrow.xls"));
    return kinds;
}

}  // namespace

const std::vector<DocumentKind>& document_kinds() {
    // Built once, at the first call. Returning a reference to this static keeps the addresses
    // handed out by the finders valid.
    static const std::vector<DocumentKind> kinds = make_kinds();
    return kinds;
}

const DocumentKind* find_document_kind(std::string_view name) {
    // The kind name must match exactly, the window name and header table in any letter case. For
    // example " ccd1 " is trimmed to "ccd1", matches CCD1 and gives the 出仓单 row.
    std::string wanted = trim(name);
    for (auto& kind : document_kinds())
        if (kind.kind == wanted || iequals(kind.form, wanted) || iequals(kind.header_table, wanted)) return &kind;
    return nullptr;
}

const DocumentKind* find_kind_by_header_table(std::string_view table) {
    std::string wanted = trim(table);
    for (auto& kind : document_kinds())
        if (iequals(kind.header_table, wanted)) return &kind;
    return nullptr;
}

const DocumentKind* find_kind_by_lines_table(std::string_view table) {
    std::string wanted = trim(table);
    for (auto& kind : document_kinds())
        if (iequals(kind.lines_table, wanted)) return &kind;
    return nullptr;
}

const DocumentKind* find_kind_by_line_procedure(std::string_view procedure) {
    // Exact on purpose of the header's contract: addCCD2 finds the stock-out, addccd2 finds
    // nothing.
    std::string wanted = trim(procedure);
    for (auto& kind : document_kinds())
        if (kind.line_procedure == wanted) return &kind;
    return nullptr;
}

const DocumentKind* find_kind_by_settings_name(std::string_view settings_name) {
    std::string wanted = trim(settings_name);
    for (auto& kind : document_kinds())
        if (kind.settings_name == wanted) return &kind;
    return nullptr;
}

}  // namespace morvantis::kinds
