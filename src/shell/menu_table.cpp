/*
 * Holds the shell's menus, toolbar buttons, navigation sections and navigation spots as fixed
 * tables. Small row helpers fill the entries, and the accessors at the end build each table on its
 * first use and return a reference to that one static copy, so pointers into a table stay valid
 * while the program runs. Rows name their window and their right as plain text that is matched
 * elsewhere, so changing such a string changes behaviour, not just wording. menu_right_names()
 * collects the rights back out of the menus and spots, so a right is listed as soon as a row uses
 * it.
 */
#include "shell/menu_table.h"

#include <set>

#include "kinds/document_kinds.h"

namespace morvantis::shell {

namespace menu_table_rows {

// The row for an entry that opens a window. It leaves the kind at its default, which stat()
// overwrites. The five leading arguments are all strings, so two of them swapped would still
// compile: the order is name, caption, shortcut, right, window.
MenuEntry win(std::string name, std::string caption, std::string shortcut, std::string right, std::string window,
              bool modal = false) {
    MenuEntry e;
    e.name = std::move(name);
    e.caption = std::move(caption);
    e.shortcut = std::move(shortcut);
    e.right = std::move(right);
    e.window = std::move(window);
    e.modal = modal;
    return e;
}

// A separator needs a unique name as well, because the main window files its action under that
// name together with those of the real entries.
MenuEntry sep(std::string name) {
    MenuEntry e;
    e.name = std::move(name);
    e.kind = EntryKind::Separator;
    return e;
}

// The lines table of a document kind, which its statistics entry queries.
std::string lines_of(std::string_view kind) { return kinds::find_document_kind(kind)->lines_table; }

// Built on win() so that the entry carries the statistics window's name, which the main window
// tests to enable it. The kind then makes the entry run by its table, the one thing that tells the
// statistics entries' queries apart.
MenuEntry stat(std::string name, std::string caption, std::string right, std::string table) {
    MenuEntry e = win(std::move(name), std::move(caption), "", std::move(right), kStatisticsWindow);
    e.table = std::move(table);
    e.kind = EntryKind::Statistics;
    return e;
}

// For entries the main window carries out itself, and for submenu heads: both have neither window
// nor right, and the rights collection skips them.
MenuEntry act(std::string name, std::string caption, EntryKind kind) {
    MenuEntry e;
    e.name = std::move(name);
    e.caption = std::move(caption);
    e.kind = kind;
    return e;
}

// The order of the rows is the order on screen. An "&" marks the access key within a caption,
// while the entry's name is the key for looking up its action.
std::vector<MenuDef> build_menus() {
    std::vector<MenuDef> menus;
    // Caption and right are separate strings and may differ: BMDA is shown as 部门档案 but asks for
    // 部门资料. The right is the one that must match the navigation spot for the same window.
    menus.push_back({"JBSJ",
                     "基本数据(&J)",
                     {
                         win("COMPANY", "公司资料(&A)", "", "公司资料", "frmcompany"),
                         win("BMDA", "部门档案(&B)", "", "部门资料", "frmbmda"),
                         win("CKDA", "仓库资料(&C)", "", "仓库资料", "frmckda"),
                         win("SPLB", "商品类别(&I)", "", "商品类别", "frmsplb"),
                         win("DQ", "地区(&X)", "", "地区", "frmdq"),
                         sep("XXX1"),
                         win("YGDA", "员工档案(&D)", "", "员工档案", "frmygda"),
                         win("SPDA", "商品档案(&F)", "F2", "商品档案", "frmspda"),
                         win("GYSDA", "供应商档案(&G)", "F3", "供应商档案", "frmgysda"),
                         win("KHDA", "客户档案(&H)", "F4", "客户档案", "frmkhda"),
                         sep("XX2"),
                         win("BJB", "报价表", "Ctrl+Insert", "报价表", "frmbjb"),
                         win("QCKC", "期初库存(&X)", "", "期初库存", "frmspdamx"),
                         win("QCYF", "期初应付(&K)", "", "期初应付", "frmqcyf"),
                         win("QCYS", "期初应收(&L)", "", "期初应收", "frmqcys"),
                     }});
    // Shortcuts have to be unique over all the menus, since Qt triggers neither of two enabled
    // actions that share one. KCTZ is another row whose caption, 库存台帐, is not its right, 商品台帐.
    menus.push_back({"YWCL",
                     "业务处理(&Y)",
                     {
                         win("cgd", "采购单", "Shift+Insert", "采购单", "frmcgd"),
                         win("JCD", "进仓单(&M)", "F5", "进仓单", "frmjcd"),
                         sep("XX3"),
                         win("XSDJ", "销售订单(&X)", "F12", "销售订单", "frmxsdj"),
                         win("CCD", "出仓单(&N)", "F6", "出仓单", "frmccd"),
                         sep("XX4"),
                         win("DBD", "调拨单(&O)", "F7", "调拨单", "frmdbd"),
                         win("ZZD", "组装单(&P)", "F8", "组装单", "frmzzd"),
                         win("CFD", "拆分单(&Q)", "F9", "拆分单", "frmcfd"),
                         win("PSD", "破损单(&R)", "F11", "破损单", "frmpsd"),
                         sep("XX5"),
                         win("CBTZ", "成本调整(&S)", "", "成本调整", "frmcbtz"),
                         win("HLKC", "合理库存(&T)", "", "合理库存", "frmhlkc"),
                         win("KCTZ", "库存台帐(&U)", "", "商品台帐", "frmkctz"),
                     }});
    // Made ahead of its menu because its children are filled in separately. The submenu itself has
    // no right; each child that opens a window has its own. Posting and its reversal share one
    // right and one window, as do audit and its reversal, so PZSH and PZFSH both ask for 凭证审核 and
    // open Frmjzpzsh.
    MenuEntry ledger = act("CWZL", "财务总帐(&6)...", EntryKind::Submenu);
    ledger.children = {
        win("KJKM", "会计科目", "", "会计科目", "frmkjkm"),
        win("KMQCS", "科目帐期初数据", "", "科目期初数据", "frmkmqcs"),
        win("PZLB", "凭证类别", "", "凭证类别", "frmpzlb"),
        win("ZY", "常用摘要", "", "常用摘要", "frmzy"),
        sep("XX81"),
        win("JZPZ", "凭证输入", "", "凭证输入", "frmjzpzg", true),
        win("PZSH", "凭证审核", "", "凭证审核", "Frmjzpzsh", true),
        win("PZFSH", "凭证反审核", "", "凭证审核", "Frmjzpzsh", true),
        win("PZDZ", "凭证登帐", "", "凭证登帐", "frmpzdd"),
        win("PZFDZ", "凭证反登帐", "", "凭证登帐", "frmpzdd"),
        sep("XX82"),
        win("QMJZ", "期末结帐", "", "期未结帐", "frmqmjs"),
        win("NMJS", "年末结算", "", "年未结算", "frmnmjs"),
    };
    // The submenu made above is copied in as the last row, so a child added to it after this
    // statement would not reach the menu.
    menus.push_back({"CWGL",
                     "财务管理(&X)",
                     {
                         win("FKD", "付款单(&V)", "Ctrl+F1", "付款单", "frmfkd"),
                         win("SKD", "收款单(&W)", "Ctrl+F2", "收款单", "frmskd"),
                         sep("XX18"),
                         win("YFWLFY", "应付往来费用(&1)", "", "应付往来费用", "frmWLFY"),
                         win("YSWLFY", "应收往来费用(&7)", "", "应收往来费用", "frmWLFYkh"),
                         sep("X19"),
                         win("BBFY", "报销单(&2)", "", "报销单", "frmbxd"),
                         win("QTSR", "其它收入", "", "其它收入", "frmqtsr"),
                         win("PDB", "盘点表", "", "盘点表", "frmpdb"),
                         sep("XX12"),
                         win("YGGZ", "员工工资", "", "员工工资", "frmyggz"),
                         sep("XX6"),
                         win("YSYF", "应收应付(&3)", "", "应收应付", "frmYSYF"),
                         win("ZLFX", "出纳帐(&4)", "", "出纳帐", "frmCNZ"),
                         win("FLGL", "返利管理(&5)", "", "返利管理", "frmflgl"),
                         sep("XX7"),
                         ledger,
                     }});
    // lines_of() uses the kind it finds directly, so the name passed must be one the document
    // kinds contain. Stock is not a document kind, and its table is therefore named outright.
    menus.push_back({"CXTJ",
                     "查询统计(&Z)",
                     {
                         stat("CGCXTJ", "采购查询/统计", "采购查询/统计", lines_of("采购单")),
                         stat("JHTJ", "进货查询/统计...", "进货查询/统计", lines_of("进仓单")),
                         stat("KCTJ", "库存查询/统计...", "库存查询/统计", "spdamx"),
                         stat("DDCXTJ", "订单查询/统计", "订单查询/统计", lines_of("销售订单")),
                         stat("XSTJ", "销售查询/统计...", "销售查询/统计", lines_of("出仓单")),
                         sep("XX90"),
                         win("MYREPORT", "我的报表", "", "我的报表", "frmmyreport"),
                         win("XSDAYREPORT", "销售日报表", "", "销售日报表", "frmxsdayreport"),
                         win("SZRBB", "收支日报表", "", "收支日报表", "frmszdayreport"),
                     }});
    // The first two entries switch parts of the frame and start out checked; the others open
    // windows through the catalogue.
    menus.push_back({"XTWH",
                     "系统维护(&V)",
                     {
                         act("mnuViewToolbar", "工具栏(&T)", EntryKind::ToggleToolbar),
                         act("mnuViewStatusBar", "状态栏(&B)", EntryKind::ToggleStatusBar),
                         sep("mnuViewBar0"),
                         win("mnuViewRefresh", "开发工具(&R)", "", "开发工具", "frmdatabrowse"),
                         win("QMZZ", "期末结转", "Shift+Ctrl+F12", "期末结转", "frmqmjz"),
                         sep("X16"),
                         win("mnuqxsz", "权限设置", "", "权限设置", "frmqxsz"),
                         win("mnudataclear", "数据清除", "", "数据清除", "frmdatacreate"),
                         win("mnudatebackup", "数据备份", "", "数据备份", "frmbackup"),
                         win("mnudataretore", "数据恢复", "", "数据恢复", "frmrestore"),
                         win("mnuchangepassword", "更改口令", "", "", "frmchangepassword"),
                         win("Computer_record", "上机日志", "", "上机日志", "FrmRecord"),
                     }});
    // The main window recognises this menu by the name mnuWindow and appends the open child
    // windows below these rows each time it opens. Under another name the menu would still appear,
    // but without that list.
    menus.push_back({"mnuWindow",
                     "窗口(&W)",
                     {
                         act("mnuWindowCascade", "层叠(&C)", EntryKind::Cascade),
                         act("mnuWindowTileHorizontal", "横向平铺(&H)", EntryKind::TileHorizontal),
                         act("mnuWindowTileVertical", "纵向平铺(&V)", EntryKind::TileVertical),
                         act("mnuWindowArrangeIcons", "排列图标(&A)", EntryKind::ArrangeIcons),
                         sep("mnuHelpBar0"),
                         win("mnuHelpAbout", "关于(&A) ", "", "", "frmAbout"),
                     }});
    return menus;
}

// The counterpart of win() for the navigation pages. The page counts from 0 in the order of
// navigation_sections(), -1 stands for a spot on no page, and the rectangle is left, top, width
// and height in twips. The kind stays at its default unless the caller changes it.
NavigationSpot spot(std::string name, int page, std::string item, std::string right, std::string window,
                    TwipsRect rect, bool modal = false) {
    NavigationSpot s;
    s.name = std::move(name);
    s.page = page;
    s.item = std::move(item);
    s.right = std::move(right);
    s.window = std::move(window);
    s.rect = rect;
    s.modal = modal;
    return s;
}

// Fixed to page 3, 查询统计. Like stat(), it sets the statistics window and then the table and the
// kind.
NavigationSpot stat_spot(std::string name, std::string item, std::string right, std::string table, TwipsRect rect) {
    NavigationSpot s = spot(std::move(name), 3, std::move(item), std::move(right), kStatisticsWindow, rect);
    s.table = std::move(table);
    s.kind = SpotKind::Statistics;
    return s;
}

// Items on the pages are 1000 to 1050 twips wide and 900 high: an icon with
// its caption below.
constexpr int kItemW = 1050;
constexpr int kItemH = 900;

std::vector<NavigationSpot> build_navigation_spots() {
    // A step of 1230 leaves 180 between items 1050 wide. The five items of this row start at 150,
    // 1380, 2610, 3840 and 5070, and the last one ends at 6120.
    auto row0 = [](int i) { return TwipsRect{150 + i * 1230, 250, kItemW, kItemH}; };
    // Starts half a step, 615, further right than the row above, so its four items sit centred
    // under the five: both rows have their middle at 3135.
    auto row1 = [](int i) { return TwipsRect{765 + i * 1230, 1550, kItemW, kItemH}; };
    auto row2 = [](int i) { return TwipsRect{765 + i * 1230, 2850, kItemW, kItemH}; };
    // Four items of 1000 with gaps of 80 end at 4540, clear of the single items placed at 5100 on
    // the same page.
    auto box_top = [](int i) { return TwipsRect{300 + i * 1080, 1400, 1000, kItemH}; };
    auto box_bottom = [](int i) { return TwipsRect{300 + i * 1080, 2600, 1000, kItemH}; };
    // The three finance rows share their columns: start 250, step 1150, gap 100. The fourth item
    // ends at 4750.
    auto cash_top = [](int i) { return TwipsRect{250 + i * 1150, 250, kItemW, kItemH}; };
    auto cash_bottom = [](int i) { return TwipsRect{250 + i * 1150, 1250, kItemW, kItemH}; };
    auto arap = [](int i) { return TwipsRect{250 + i * 1150, 2750, kItemW, kItemH}; };
    // Five items with gaps of 200 run from 250 to 6050.
    auto query = [](int i) { return TwipsRect{250 + i * 1200, 650, 1000, kItemH}; };
    auto report = [](int i) { return TwipsRect{700 + i * 1800, 2750, 1000, kItemH}; };
    // Three columns from 1650 to 5000, leaving room for the single items at 200 on the left and at
    // 5200 on the right.
    auto admin_a = [](int i) { return TwipsRect{1650 + i * 1150, 250, kItemW, kItemH}; };
    auto admin_b = [](int i) { return TwipsRect{1650 + i * 1150, 1800, kItemW, kItemH}; };
    // The rights and windows repeat those of the menu rows, so a renamed window or right has to be
    // changed in both places. The statistics spots take their tables from lines_of() as the menu
    // does and cannot drift apart from it there.
    return {
        // 基本数据
        spot("l_child", 0, "公司资料", "公司资料", "frmcompany", row0(0)),
        spot("Label1", 0, "部门资料", "部门资料", "frmbmda", row0(1)),
        spot("Label2", 0, "仓库资料", "仓库资料", "frmckda", row0(2)),
        spot("Label50", 0, "商品类别", "商品类别", "frmsplb", row0(3)),
        spot("Label55", 0, "地区", "地区", "frmdq", row0(4)),
        spot("Label28", 0, "员工档案", "员工档案", "frmygda", row1(0)),
        spot("Label5", 0, "商品档案", "商品档案", "frmspda", row1(1)),
        spot("Label3", 0, "供应商档案", "供应商档案", "frmgysda", row1(2)),
        spot("Label4", 0, "客户档案", "客户档案", "frmkhda", row1(3)),
        spot("Label51", 0, "报价表", "报价表", "frmbjb", row2(0)),
        spot("Label42", 0, "期初库存", "期初库存", "frmspdamx", row2(1)),
        spot("Label6", 0, "期初应付", "期初应付", "frmqcyf", row2(2)),
        spot("Label7", 0, "期初应收", "期初应收", "frmqcys", row2(3)),
        // 业务处理
        spot("Label31", 1, "采购单", "采购单", "frmcgd", {300, 150, 1000, kItemH}),
        spot("Label8", 1, "进仓单", "进仓单", "frmjcd", {1860, 150, 1000, kItemH}),
        spot("Label49", 1, "销售订单", "销售订单", "frmxsdj", {5100, 150, 1000, kItemH}),
        spot("Label9", 1, "出仓单", "出仓单", "frmccd", {5100, 2900, 1000, kItemH}),
        spot("Label10", 1, "调拨单", "调拨单", "frmdbd", box_top(0)),
        spot("Label11", 1, "组装单", "组装单", "frmzzd", box_top(1)),
        spot("Label12", 1, "拆分单", "拆分单", "frmcfd", box_top(2)),
        spot("Label13", 1, "破损单", "破损单", "frmpsd", box_top(3)),
        spot("Label14", 1, "成本调整", "成本调整", "frmcbtz", box_bottom(0)),
        spot("Label15", 1, "合理库存", "合理库存", "frmhlkc", box_bottom(1)),
        spot("Label16", 1, "商品台帐", "商品台帐", "frmkctz", box_bottom(2)),
        // 财务管理
        spot("Label17", 2, "付款单", "付款单", "frmfkd", cash_top(0)),
        spot("Label18", 2, "收款单", "收款单", "frmskd", cash_top(1)),
        spot("Label19", 2, "应付往来费用", "应付往来费用", "frmWLFY", cash_top(2)),
        spot("Label47", 2, "应收往来费用", "应收往来费用", "frmWLFYkh", cash_top(3)),
        spot("Label30", 2, "报销单", "报销单", "frmbxd", cash_bottom(0)),
        spot("Label32", 2, "员工工资", "员工工资", "frmyggz", cash_bottom(1)),
        spot("Label34", 2, "其它收入", "其它收入", "frmqtsr", cash_bottom(2)),
        spot("Label53", 2, "盘点表", "盘点表", "frmpdb", cash_bottom(3)),
        spot("Label20", 2, "应收应付", "应收应付", "frmYSYF", arap(0)),
        spot("Label21", 2, "出纳帐", "出纳帐", "frmCNZ", arap(1)),
        spot("Label22", 2, "返利管理", "返利管理", "frmflgl", arap(2)),
        spot("Label29", 2, "财务总帐", "财务总帐", "frmcwgl", {5100, 2900, 1000, kItemH}),
        // 查询统计
        stat_spot("Label43", "采购", "采购查询/统计", lines_of("采购单"), query(0)),
        stat_spot("Label23", "进货", "进货查询/统计", lines_of("进仓单"), query(1)),
        stat_spot("Label25", "库存", "库存查询/统计", "spdamx", query(2)),
        stat_spot("Label44", "订单", "订单查询/统计", lines_of("销售订单"), query(3)),
        stat_spot("Label24", "销售", "销售查询/统计", lines_of("出仓单"), query(4)),
        spot("Label26", 3, "我的报表", "我的报表", "frmmyreport", report(0)),
        spot("Label56", 3, "销售日报表", "销售日报表", "frmxsdayreport", report(1)),
        spot("Label57", 3, "收支日报表", "收支日报表", "frmszdayreport", report(2)),
        // 系统维护
        spot("Label35", 4, "权限设置", "权限设置", "frmqxsz", admin_a(0)),
        spot("Label36", 4, "更改口令", "更改口令", "frmchangepassword", admin_a(1)),
        spot("Label37", 4, "数据清除", "数据清除", "frmdatacreate", admin_a(2)),
        spot("Label38", 4, "数据备份", "数据备份", "frmbackup", admin_b(0)),
        spot("Label39", 4, "数据恢复", "数据恢复", "frmrestore", admin_b(1)),
        spot("Label40", 4, "帐套管理", "帐套管理", "frmztgl", admin_b(2)),
        spot("Label45", 4, "开发工具", "开发工具", "frmdatabrowse", {200, 2150, 1000, kItemH}),
        spot("Label46", 4, "期末结转", "期末结转", "frmqmjz", {200, 3050, 1000, kItemH}),
        spot("Label41", 4, "上机日志", "上机日志", "FrmRecord", {5200, 3050, 1000, kItemH}),
        // Outside the pages, below the panel, each drawn as a button with
        // its caption.
        spot("Label48", -1, "历史查询", "", "frmhistory", {8976, 6768, 1200, 480}),
        [] {
            // spot() cannot set a kind, so this row is made in a lambda that is called on the
            // spot. The kind marks it as the one that closes the navigation window, although it
            // names a window like the others.
            NavigationSpot s = spot("Label27", -1, "关闭", "", "frmmenu", {10488, 6768, 1092, 480});
            s.kind = SpotKind::CloseNavigation;
            return s;
        }(),
    };
}

// Spot names are unique only within one list: Label1 is 会计科目 here and 部门资料 in the navigation
// spots. The modal flags match those of the ledger submenu. So do the rights, including 期未结帐 and
// 年未结算, which are not spelled like their captions; both places must keep the same text to ask for
// the same right.
std::vector<NavigationSpot> build_ledger_spots() {
    // Columns 1850 apart hold spots 1300 wide, leaving 550 between them: they start at 400, 2250,
    // 4100 and 5950. The rows below use the same columns.
    auto top = [](int i) { return TwipsRect{400 + i * 1850, 300, 1300, 1000}; };
    auto flow = [](int i) { return TwipsRect{400 + i * 1850, 1800, 1300, 1000}; };
    // One spot covers 凭证审核 with 凭证反审核 below it, one 凭证登帐 with 凭证反登帐.
    auto pair = [](int i) { return TwipsRect{400 + i * 1850, 1800, 1300, 2300}; };
    return {
        spot("Label1", -1, "会计科目", "会计科目", "frmkjkm", top(0)),
        spot("Label3", -1, "科目帐期初数据", "科目期初数据", "frmkmqcs", top(1)),
        spot("Label4", -1, "凭证类别", "凭证类别", "frmpzlb", top(2)),
        spot("Label10", -1, "常用摘要", "常用摘要", "frmzy", top(3)),
        spot("Label5", -1, "凭证输入", "凭证输入", "frmjzpzg", flow(0), true),
        spot("Label6", -1, "凭证审核", "凭证审核", "Frmjzpzsh", pair(1), true),
        spot("Label7", -1, "凭证登帐", "凭证登帐", "frmpzdd", pair(2)),
        spot("Label8", -1, "期末结帐", "期未结帐", "frmqmjs", flow(3)),
        spot("Label9", -1, "年末结算", "年未结算", "frmnmjs", {400, 3900, 1300, 1000}),
    };
}

// Descends into submenus, which is how the rights of the ledger entries are reached. Empty rights
// are left out, so separators and submenu heads add nothing, and the set keeps one copy of a right
// used twice, such as 凭证登帐.
void collect_rights(const std::vector<MenuEntry>& entries, std::set<std::string>& out) {
    for (auto& e : entries) {
        if (!e.right.empty()) out.insert(e.right);
        collect_rights(e.children, out);
    }
}

}  // namespace menu_table_rows

// Built on the first call and not changed afterwards. The main window's actions hold references to
// these entries, so the table must not become a temporary or be rebuilt.
const std::vector<MenuDef>& main_menus() {
    static const std::vector<MenuDef> menus = menu_table_rows::build_menus();
    return menus;
}

// The key is caption, tooltip and identifier in one: the main window picks the icon and the action
// by it. An empty window name means there is no window to test for, and the button stays enabled.
const std::vector<ToolbarButton>& toolbar_buttons() {
    static const std::vector<ToolbarButton> buttons = {
        {"帐套管理", "frmztgl"}, {"常用摘要", "frmzy"}, {"计算器", ""}, {"导航图", "frmmenu"}, {"退出系统", "frmrelogin"},
    };
    return buttons;
}

// The position in this list is the page number used by the spots: 财务管理 is third, and its spots
// carry page 2. Reordering the sections means renumbering the spots.
const std::vector<NavigationSection>& navigation_sections() {
    static const std::vector<NavigationSection> sections = {
        {"基本数据", {1920, 2256, 1908, 516}}, {"业务处理", {2016, 3024, 1740, 516}},
        {"财务管理", {2040, 3816, 1716, 420}}, {"查询统计", {2040, 4560, 1716, 444}},
        {"系统维护", {2040, 5352, 1692, 372}},
    };
    return sections;
}

const std::vector<NavigationSpot>& navigation_spots() {
    static const std::vector<NavigationSpot> spots = menu_table_rows::build_navigation_spots();
    return spots;
}

const std::vector<NavigationSpot>& ledger_spots() {
    static const std::vector<NavigationSpot> spots = menu_table_rows::build_ledger_spots();
    return spots;
}

// Gives each right once, in the byte order of its text and not in a Chinese collation order. The
// toolbar has no part in it, as its buttons carry no right.
std::vector<std::string> menu_right_names() {
    std::set<std::string> names;
    for (auto& m : main_menus()) menu_table_rows::collect_rights(m.entries, names);
    // The spots are needed besides the menus because some rights appear only there: 财务总帐, 帐套管理 and
    // 更改口令 belong to no menu entry.
    for (auto* spots : {&navigation_spots(), &ledger_spots()})
        for (auto& s : *spots)
            if (!s.right.empty()) names.insert(s.right);
    return {names.begin(), names.end()};
}

}  // namespace morvantis::shell
