/*
 * Pins the static tables behind the menus, the toolbar and the navigation windows row by row, and
 * checks that they agree with the document kinds and with the seeded rights catalogue. The
 * expected rows are written out by hand, so a changed caption, shortcut, right or window name
 * fails here. Entries for document kinds the rows don't name are left out of that comparison and
 * covered by separate tests that walk the kind table, so a new kind needs no new row. The table
 * tests need no database; the rights test at the end reads the account and runs once per engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "common/text.h"
#include "kinds/document_kinds.h"
#include "shell/menu_table.h"
#include "shell_fixture.h"

using namespace morvantis;
using namespace morvantis::shell;
using morvantis::testing::ShellTest;

namespace {

// One menu entry flattened to plain text. The expected rows point at literals; rows made by
// flatten() point into the menu table itself, so they are good only as long as that table lives.
struct Row {
    const char* name;
    const char* caption;  // "-" for a separator, ">" prefix for a submenu's entries
    const char* shortcut;
    // Empty for an entry that asks for no right.
    const char* right;
    // Empty for an entry that names no window, such as a separator, a submenu or the toolbar
    // switch.
    const char* window;
};

// Every entry of every menu, top to bottom; submenu entries follow their submenu.
const std::vector<std::pair<std::string, std::vector<Row>>> kExpected = {
    {"基本数据(&J)",
     {{"COMPANY", "公司资料(&A)", "", "公司资料", "frmcompany"}, {"BMDA", "部门档案(&B)", "", "部门资料", "frmbmda"},
      {"CKDA", "仓库资料(&C)", "", "仓库资料", "frmckda"}, {"SPLB", "商品类别(&I)", "", "商品类别", "frmsplb"},
      {"DQ", "地区(&X)", "", "地区", "frmdq"}, {"XXX1", "-", "", "", ""},
      {"YGDA", "员工档案(&D)", "", "员工档案", "frmygda"}, {"SPDA", "商品档案(&F)", "F2", "商品档案", "frmspda"},
      {"GYSDA", "供应商档案(&G)", "F3", "供应商档案", "frmgysda"}, {"KHDA", "客户档案(&H)", "F4", "客户档案", "frmkhda"},
      {"XX2", "-", "", "", ""}, {"BJB", "报价表", "Ctrl+Insert", "报价表", "frmbjb"},
      {"QCKC", "期初库存(&X)", "", "期初库存", "frmspdamx"}, {"QCYF", "期初应付(&K)", "", "期初应付", "frmqcyf"},
      {"QCYS", "期初应收(&L)", "", "期初应收", "frmqcys"}}},
    {"业务处理(&Y)",
     {{"cgd", "采购单", "Shift+Insert", "采购单", "frmcgd"}, {"JCD", "进仓单(&M)", "F5", "进仓单", "frmjcd"},
      {"XX3", "-", "", "", ""}, {"XSDJ", "销售订单(&X)", "F12", "销售订单", "frmxsdj"},
      {"CCD", "出仓单(&N)", "F6", "出仓单", "frmccd"}, {"XX4", "-", "", "", ""},
      {"DBD", "调拨单(&O)", "F7", "调拨单", "frmdbd"}, {"ZZD", "组装单(&P)", "F8", "组装单", "frmzzd"},
      {"CFD", "拆分单(&Q)", "F9", "拆分单", "frmcfd"}, {"PSD", "破损单(&R)", "F11", "破损单", "frmpsd"},
      {"XX5", "-", "", "", ""}, {"CBTZ", "成本调整(&S)", "", "成本调整", "frmcbtz"},
      {"HLKC", "合理库存(&T)", "", "合理库存", "frmhlkc"}, {"KCTZ", "库存台帐(&U)", "", "商品台帐", "frmkctz"}}},
    {"财务管理(&X)",
     {{"FKD", "付款单(&V)", "Ctrl+F1", "付款单", "frmfkd"}, {"SKD", "收款单(&W)", "Ctrl+F2", "收款单", "frmskd"},
      {"XX18", "-", "", "", ""}, {"YFWLFY", "应付往来费用(&1)", "", "应付往来费用", "frmWLFY"},
      {"YSWLFY", "应收往来费用(&7)", "", "应收往来费用", "frmWLFYkh"}, {"X19", "-", "", "", ""},
      {"BBFY", "报销单(&2)", "", "报销单", "frmbxd"}, {"QTSR", "其它收入", "", "其它收入", "frmqtsr"},
      {"PDB", "盘点表", "", "盘点表", "frmpdb"}, {"XX12", "-", "", "", ""},
      {"YGGZ", "员工工资", "", "员工工资", "frmyggz"}, {"XX6", "-", "", "", ""},
      {"YSYF", "应收应付(&3)", "", "应收应付", "frmYSYF"}, {"ZLFX", "出纳帐(&4)", "", "出纳帐", "frmCNZ"},
      {"FLGL", "返利管理(&5)", "", "返利管理", "frmflgl"}, {"XX7", "-", "", "", ""},
      {"CWZL", "财务总帐(&6)...", "", "", ""},
      {"KJKM", ">会计科目", "", "会计科目", "frmkjkm"}, {"KMQCS", ">科目帐期初数据", "", "科目期初数据", "frmkmqcs"},
      {"PZLB", ">凭证类别", "", "凭证类别", "frmpzlb"}, {"ZY", ">常用摘要", "", "常用摘要", "frmzy"},
      {"XX81", "-", "", "", ""}, {"JZPZ", ">凭证输入", "", "凭证输入", "frmjzpzg"},
      {"PZSH", ">凭证审核", "", "凭证审核", "Frmjzpzsh"}, {"PZFSH", ">凭证反审核", "", "凭证审核", "Frmjzpzsh"},
      {"PZDZ", ">凭证登帐", "", "凭证登帐", "frmpzdd"}, {"PZFDZ", ">凭证反登帐", "", "凭证登帐", "frmpzdd"},
      {"XX82", "-", "", "", ""}, {"QMJZ", ">期末结帐", "", "期未结帐", "frmqmjs"},
      {"NMJS", ">年末结算", "", "年未结算", "frmnmjs"}}},
    {"查询统计(&Z)",
     {{"CGCXTJ", "采购查询/统计", "", "采购查询/统计", "tj"}, {"JHTJ", "进货查询/统计...", "", "进货查询/统计", "tj"},
      {"KCTJ", "库存查询/统计...", "", "库存查询/统计", "tj"}, {"DDCXTJ", "订单查询/统计", "", "订单查询/统计", "tj"},
      {"XSTJ", "销售查询/统计...", "", "销售查询/统计", "tj"}, {"XX90", "-", "", "", ""},
      {"MYREPORT", "我的报表", "", "我的报表", "frmmyreport"},
      {"XSDAYREPORT", "销售日报表", "", "销售日报表", "frmxsdayreport"},
      {"SZRBB", "收支日报表", "", "收支日报表", "frmszdayreport"}}},
    {"系统维护(&V)",
     {{"mnuViewToolbar", "工具栏(&T)", "", "", ""}, {"mnuViewStatusBar", "状态栏(&B)", "", "", ""},
      {"mnuViewBar0", "-", "", "", ""}, {"mnuViewRefresh", "开发工具(&R)", "", "开发工具", "frmdatabrowse"},
      {"QMZZ", "期末结转", "Shift+Ctrl+F12", "期末结转", "frmqmjz"}, {"X16", "-", "", "", ""},
      {"mnuqxsz", "权限设置", "", "权限设置", "frmqxsz"}, {"mnudataclear", "数据清除", "", "数据清除", "frmdatacreate"},
      {"mnudatebackup", "数据备份", "", "数据备份", "frmbackup"}, {"mnudataretore", "数据恢复", "", "数据恢复", "frmrestore"},
      {"mnuchangepassword", "更改口令", "", "", "frmchangepassword"},
      {"Computer_record", "上机日志", "", "上机日志", "FrmRecord"}}},
    {"窗口(&W)",
     {{"mnuWindowCascade", "层叠(&C)", "", "", ""}, {"mnuWindowTileHorizontal", "横向平铺(&H)", "", "", ""},
      {"mnuWindowTileVertical", "纵向平铺(&V)", "", "", ""}, {"mnuWindowArrangeIcons", "排列图标(&A)", "", "", ""},
      {"mnuHelpBar0", "-", "", "", ""}, {"mnuHelpAbout", "关于(&A) ", "", "", "frmAbout"}}},
};

// Walks the entries depth first, each one ahead of its children, which is the order kExpected is
// written in. `out` and `storage` grow together, so the same index gives an entry's row and its
// caption.
void flatten(const std::vector<MenuEntry>& entries, const std::string& prefix, std::vector<Row>& out,
             std::vector<std::string>& storage) {
    for (const MenuEntry& e : entries) {
        // A separator is a bare "-" even inside a submenu, as XX81 is; the prefix goes only to
        // entries with a caption.
        storage.push_back(e.kind == EntryKind::Separator ? "-" : prefix + e.caption);
        // The caption is left null because the prefixed text is a new string that only `storage`
        // holds. The other fields borrow the strings of the entry.
        out.push_back({e.name.c_str(), nullptr, e.shortcut.c_str(), e.right.c_str(), e.window.c_str()});
        // The prefix is the fixed ">" and not a growing one, so entries at any depth below the top
        // would carry a single mark.
        flatten(e.children, ">", out, storage);
    }
}

// Whether `window` is a document kind's.
bool is_kind_window(const std::string& window) {
    // Case is ignored, since window names are spelled in mixed case in the tables, as in frmbmda
    // and FrmRecord.
    for (const kinds::DocumentKind& kind : kinds::document_kinds())
        if (iequals(kind.form, window)) return true;
    return false;
}

// The menu of a kind's entry, and the navigation page of the same index: the
// goods documents are business, the expense documents finance.
std::string family_menu(const kinds::DocumentKind& kind) {
    // Every family other than Expense falls to the business menu, so a new family lands there
    // unless it is named here.
    return kind.window.family == kinds::WindowFamily::Expense ? "财务管理(&X)" : "业务处理(&Y)";
}
// Finds the page by the position of the family's caption among the menus: 1 for the business
// documents and 2 for the expense ones. Moving a menu therefore moves the page expected of its
// spots.
int family_page(const kinds::DocumentKind& kind) {
    const auto& menus = main_menus();
    for (size_t m = 0; m < menus.size(); ++m)
        if (menus[m].caption == family_menu(kind)) return static_cast<int>(m);
    // Reached only if no menu bears the caption; -1 is also the page of the spots outside the
    // pages.
    return -1;
}

TEST(MenuTable, EveryEntryHasItsCaptionShortcutRightAndWindow) {
    const auto& menus = main_menus();
    // Must stop the test on a difference, because the loop uses one index for both lists.
    ASSERT_EQ(menus.size(), kExpected.size());
    for (size_t m = 0; m < menus.size(); ++m) {
        EXPECT_EQ(menus[m].caption, kExpected[m].first);
        std::vector<Row> all_rows;
        std::vector<std::string> all_captions;
        // Only saves reallocations. The rows don't point into this vector, so a menu with more
        // than 100 entries works as well.
        all_captions.reserve(100);
        flatten(menus[m].entries, "", all_rows, all_captions);
        const auto& expected = kExpected[m].second;
        // The entry of a kind the rows above do not name (one added since)
        // is checked against the kind table (EveryKindHasItsEntryInItsFamilysMenu).
        std::vector<Row> rows;
        std::vector<std::string> captions;
        for (size_t i = 0; i < all_rows.size(); ++i) {
            // Matched by window name with the case counting, unlike is_kind_window(). An entry
            // whose window is spelled in another case is not pinned.
            const bool pinned = std::any_of(expected.begin(), expected.end(),
                                            [&](const Row& e) { return std::string(e.window) == all_rows[i].window; });
            // Drops an entry only if it is a kind's window that no row names. Any other surplus
            // entry stays in and makes the size check below fail.
            if (!pinned && is_kind_window(all_rows[i].window)) continue;
            rows.push_back(all_rows[i]);
            captions.push_back(all_captions[i]);
        }
        // Stops at the first menu with a missing or extra entry; going on would compare shifted
        // rows or read past the end.
        ASSERT_EQ(rows.size(), expected.size()) << menus[m].caption;
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(expected[i].name);
            // These fields are C strings, so STREQ is needed to compare the text and not the
            // pointers. The captions are std::string and can use EXPECT_EQ.
            EXPECT_STREQ(rows[i].name, expected[i].name);
            EXPECT_EQ(captions[i], expected[i].caption);
            EXPECT_STREQ(rows[i].shortcut, expected[i].shortcut);
            EXPECT_STREQ(rows[i].right, expected[i].right);
            EXPECT_STREQ(rows[i].window, expected[i].window);
        }
    }
}

// Every document kind has one entry, in the menu of its family, that opens
// its window under the kind's name as caption and right: so a new kind's row
// in the kind table is its entry's pinned row here.
TEST(MenuTable, EveryKindHasItsEntryInItsFamilysMenu) {
    // Starts from the kind table, so a kind added there without a menu entry fails here with a
    // count of 0.
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        SCOPED_TRACE(kind.form);
        int entries = 0;
        // A lambda has no name to call itself by; the std::function gives it one, captured by
        // reference. `menu` is handed down unchanged, so an entry in a submenu still counts for
        // its top-level menu.
        std::function<void(const std::string&, const std::vector<MenuEntry>&)> walk =
            [&](const std::string& menu, const std::vector<MenuEntry>& children) {
                for (const MenuEntry& e : children) {
                    if (iequals(e.window, kind.form)) {
                        ++entries;
                        EXPECT_EQ(menu, family_menu(kind));
                        EXPECT_EQ(e.right, kind.kind);
                        // rfind() from position 0 can match only at the start, so this is a prefix
                        // test: 出仓单(&N) passes for the kind 出仓单 whatever mnemonic follows.
                        EXPECT_EQ(e.caption.rfind(kind.kind, 0), 0u) << e.caption;
                        EXPECT_EQ(e.kind, EntryKind::Window);
                    }
                    walk(menu, e.children);
                }
            };
        for (const auto& menu : main_menus()) walk(menu.caption, menu.entries);
        // Fails for a kind with no entry and also for one that is listed twice.
        EXPECT_EQ(entries, 1);
    }
}

TEST(MenuTable, ModalEntriesAndStatisticsTables) {
    // Sets and maps compare the whole content regardless of menu order, so one unexpected modal
    // entry fails as surely as a missing one.
    std::set<std::string> modal;
    std::map<std::string, std::string> tables;
    std::function<void(const std::vector<MenuEntry>&)> walk = [&](const std::vector<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.modal) modal.insert(e.name);
            if (e.kind == EntryKind::Statistics) tables[e.name] = e.table;
            // Submenus have to be walked too: the three modal entries are all inside the ledger
            // submenu.
            walk(e.children);
        }
    };
    for (auto& m : main_menus()) walk(m.entries);
    EXPECT_EQ(modal, (std::set<std::string>{"JZPZ", "PZSH", "PZFSH"}));
    // The names are compared with their case, so cgd2 and JCD2 have to be spelled just as they are
    // here.
    EXPECT_EQ(tables, (std::map<std::string, std::string>{
                          {"CGCXTJ", "cgd2"}, {"JHTJ", "JCD2"}, {"KCTJ", "spdamx"}, {"DDCXTJ", "xsdj2"}, {"XSTJ", "CCD2"}}));
}

TEST(MenuTable, ToolbarButtons) {
    std::vector<std::pair<std::string, std::string>> buttons;
    // Kept as a list because the order counts: it is the order of the buttons on the bar. The
    // calculator has an empty window name, as it opens none from the catalogue.
    for (auto& b : toolbar_buttons()) buttons.push_back({b.key, b.window});
    EXPECT_EQ(buttons, (std::vector<std::pair<std::string, std::string>>{
                           {"帐套管理", "frmztgl"}, {"常用摘要", "frmzy"}, {"计算器", ""}, {"导航图", "frmmenu"},
                           {"退出系统", "frmrelogin"}}));
}

TEST(NavigationTable, SpotsNameTheirRightAndWindow) {
    // An expected navigation spot. `page` is the index of its page, 0 to 4, or -1 for a spot
    // outside the pages; `table` is filled only for the statistics spots that share the window
    // "tj".
    struct Spot {
        const char* name;
        int page;
        const char* right;
        const char* window;
        const char* table;
    };
    const Spot expected[] = {
        {"l_child", 0, "公司资料", "frmcompany", ""}, {"Label1", 0, "部门资料", "frmbmda", ""},
        {"Label2", 0, "仓库资料", "frmckda", ""}, {"Label50", 0, "商品类别", "frmsplb", ""},
        {"Label55", 0, "地区", "frmdq", ""}, {"Label28", 0, "员工档案", "frmygda", ""},
        {"Label5", 0, "商品档案", "frmspda", ""}, {"Label3", 0, "供应商档案", "frmgysda", ""},
        {"Label4", 0, "客户档案", "frmkhda", ""}, {"Label51", 0, "报价表", "frmbjb", ""},
        {"Label42", 0, "期初库存", "frmspdamx", ""}, {"Label6", 0, "期初应付", "frmqcyf", ""},
        {"Label7", 0, "期初应收", "frmqcys", ""}, {"Label31", 1, "采购单", "frmcgd", ""},
        {"Label8", 1, "进仓单", "frmjcd", ""}, {"Label49", 1, "销售订单", "frmxsdj", ""},
        {"Label9", 1, "出仓单", "frmccd", ""}, {"Label10", 1, "调拨单", "frmdbd", ""},
        {"Label11", 1, "组装单", "frmzzd", ""}, {"Label12", 1, "拆分单", "frmcfd", ""},
        {"Label13", 1, "破损单", "frmpsd", ""}, {"Label14", 1, "成本调整", "frmcbtz", ""},
        {"Label15", 1, "合理库存", "frmhlkc", ""}, {"Label16", 1, "商品台帐", "frmkctz", ""},
        {"Label17", 2, "付款单", "frmfkd", ""}, {"Label18", 2, "收款单", "frmskd", ""},
        {"Label19", 2, "应付往来费用", "frmWLFY", ""}, {"Label47", 2, "应收往来费用", "frmWLFYkh", ""},
        {"Label30", 2, "报销单", "frmbxd", ""}, {"Label32", 2, "员工工资", "frmyggz", ""},
        {"Label34", 2, "其它收入", "frmqtsr", ""}, {"Label53", 2, "盘点表", "frmpdb", ""},
        {"Label20", 2, "应收应付", "frmYSYF", ""}, {"Label21", 2, "出纳帐", "frmCNZ", ""},
        {"Label22", 2, "返利管理", "frmflgl", ""}, {"Label29", 2, "财务总帐", "frmcwgl", ""},
        {"Label43", 3, "采购查询/统计", "tj", "cgd2"}, {"Label23", 3, "进货查询/统计", "tj", "JCD2"},
        {"Label25", 3, "库存查询/统计", "tj", "spdamx"}, {"Label44", 3, "订单查询/统计", "tj", "xsdj2"},
        {"Label24", 3, "销售查询/统计", "tj", "CCD2"}, {"Label26", 3, "我的报表", "frmmyreport", ""},
        {"Label56", 3, "销售日报表", "frmxsdayreport", ""}, {"Label57", 3, "收支日报表", "frmszdayreport", ""},
        {"Label35", 4, "权限设置", "frmqxsz", ""}, {"Label36", 4, "更改口令", "frmchangepassword", ""},
        {"Label37", 4, "数据清除", "frmdatacreate", ""}, {"Label38", 4, "数据备份", "frmbackup", ""},
        {"Label39", 4, "数据恢复", "frmrestore", ""}, {"Label40", 4, "帐套管理", "frmztgl", ""},
        {"Label45", 4, "开发工具", "frmdatabrowse", ""}, {"Label46", 4, "期末结转", "frmqmjz", ""},
        {"Label41", 4, "上机日志", "FrmRecord", ""}, {"Label48", -1, "", "frmhistory", ""},
        {"Label27", -1, "", "frmmenu", ""},
    };
    // The spot of a kind the rows above do not name (one added since) is
    // checked against the kind table (EveryKindHasItsSpotOnItsMenusPage).
    std::vector<NavigationSpot> spots;
    for (const NavigationSpot& spot : navigation_spots()) {
        // Compares std::string with a literal, so the case counts here as it does in the menu
        // test.
        const bool pinned = std::any_of(std::begin(expected), std::end(expected),
                                        [&](const Spot& e) { return spot.window == e.window; });
        // Keeps every spot that is pinned or is no kind's window, so a stray spot still shows up
        // in the size check.
        if (pinned || !is_kind_window(spot.window)) spots.push_back(spot);
    }
    // Both lists are indexed together below, and the order of the spots is part of what is pinned.
    ASSERT_EQ(spots.size(), std::size(expected));
    for (size_t i = 0; i < spots.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(spots[i].name, expected[i].name);
        EXPECT_EQ(spots[i].page, expected[i].page);
        EXPECT_EQ(spots[i].right, expected[i].right);
        EXPECT_EQ(spots[i].window, expected[i].window);
        EXPECT_EQ(spots[i].table, expected[i].table);
        // None of these spots is modal; the two modal ones are on the ledger navigation below.
        EXPECT_FALSE(spots[i].modal);
    }
    // The last row names frmmenu, the navigation window itself, so its kind must be the closing
    // one and not an ordinary window.
    EXPECT_EQ(spots.back().kind, SpotKind::CloseNavigation);

    // The ledger navigation has a table of its own, and names such as Label1 occur in both. The
    // page and table columns are only there to fit the struct; the loop below does not compare
    // them.
    const Spot ledger[] = {
        {"Label1", -1, "会计科目", "frmkjkm", ""},   {"Label3", -1, "科目期初数据", "frmkmqcs", ""},
        {"Label4", -1, "凭证类别", "frmpzlb", ""},   {"Label10", -1, "常用摘要", "frmzy", ""},
        {"Label5", -1, "凭证输入", "frmjzpzg", ""},  {"Label6", -1, "凭证审核", "Frmjzpzsh", ""},
        {"Label7", -1, "凭证登帐", "frmpzdd", ""},   {"Label8", -1, "期未结帐", "frmqmjs", ""},
        {"Label9", -1, "年未结算", "frmnmjs", ""},
    };
    const auto& cw = ledger_spots();
    ASSERT_EQ(cw.size(), std::size(ledger));
    for (size_t i = 0; i < cw.size(); ++i) {
        SCOPED_TRACE(ledger[i].name);
        EXPECT_EQ(cw[i].name, ledger[i].name);
        EXPECT_EQ(cw[i].right, ledger[i].right);
        EXPECT_EQ(cw[i].window, ledger[i].window);
        // Counted from 0, these are Label5 and Label6. They match the modal entries JZPZ and PZSH
        // of the menu, which open the same two windows.
        EXPECT_EQ(cw[i].modal, i == 4 || i == 5);  // voucher entry and review
    }
}

// What a kind needs on the navigation window: one spot on the page of its
// family's menu, captioned with the kind's name, that opens its window after
// the kind's right (placed where no other spot is: the test below).
TEST(NavigationTable, EveryKindHasItsSpotOnItsMenusPage) {
    for (const kinds::DocumentKind& kind : kinds::document_kinds()) {
        SCOPED_TRACE(kind.form);
        int found = 0;
        for (const NavigationSpot& spot : navigation_spots()) {
            // Ignoring case finds a spot even if its window is spelled differently from the kind's
            // form, so a mere difference in case is not reported as a missing spot.
            if (!iequals(spot.window, kind.form)) continue;
            ++found;
            // Ties the page numbers of the spots to the order of the menus: an expense kind
            // belongs on page 2, the others on page 1.
            EXPECT_EQ(spot.page, family_page(kind));
            EXPECT_EQ(spot.item, kind.kind);
            EXPECT_EQ(spot.right, kind.kind);
            EXPECT_EQ(spot.kind, SpotKind::Window);
            EXPECT_FALSE(spot.modal);
        }
        // One spot per kind, no more: a second one would pass all the checks above and is caught
        // only by this count.
        EXPECT_EQ(found, 1);
    }
}

// No spot is a blank place to find by chance: on every page, outside the
// pages and on the ledger navigation, each shows its caption.
TEST(NavigationTable, EverySpotShowsACaption) {
    // Covers both tables through pointers, so neither is copied. The caption is trimmed first, so
    // one made of blanks counts as missing.
    for (const auto* spots : {&navigation_spots(), &ledger_spots()})
        for (const NavigationSpot& spot : *spots) EXPECT_FALSE(trim(spot.item).empty()) << spot.name;
}

TEST(NavigationTable, SpotsOfAPageDoNotOverlapAndStayOnThePage) {
    // The comparisons are strict, so rectangles that only share an edge do not overlap: one
    // spanning 0 to 100 and one starting at 100 are fine, one starting at 99 is not.
    auto overlap = [](const TwipsRect& a, const TwipsRect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    const auto& spots = navigation_spots();
    for (size_t i = 0; i < spots.size(); ++i) {
        const auto& r = spots[i].rect;
        // The spots outside the pages stand side by side on the background.
        if (spots[i].page >= 0) {
            EXPECT_GE(r.left, 0);
            // A spot may end exactly on the edge of the page, which measures 6315 by 4090 twips.
            EXPECT_LE(r.left + r.width, 6315) << spots[i].name;
            EXPECT_LE(r.top + r.height, 4090) << spots[i].name;
        }
        // Starting at i + 1 takes each pair once and never compares a spot with itself. Spots on
        // different pages may share a place; those outside the pages are compared with one another
        // as page -1.
        for (size_t j = i + 1; j < spots.size(); ++j)
            if (spots[j].page == spots[i].page) {
                EXPECT_FALSE(overlap(r, spots[j].rect)) << spots[i].name << " " << spots[j].name;
            }
    }
}

// Needs the account database, so it is built on ShellTest and runs for each engine, unlike the
// plain table tests above.
class RightsCatalogueTest : public ShellTest {};

// The rights editor can only grant what the catalogue holds: every right the
// menus, the navigation windows and the print buttons ask for is in qxsz,
// and the initial administrator holds all of them.
TEST_P(RightsCatalogueTest, EveryRightNameIsInTheSeededCatalogue) {
    // Reads the account through a connection of its own, without logging in or opening a window.
    auto acct = test_server->connect(account_name);
    // The names the menus ask for come from the table itself, so a new entry is checked without a
    // change here. The list below adds names by hand, mostly the print rights.
    std::vector<std::string> names = menu_right_names();
    for (const char* extra :
         {"财务总帐", "更改口令", "帐套管理", "期末结转", "期未结帐", "年未结算",
          // print rights of the list and document windows
          "员工档案打印", "科目期初数打印", "供应商档案打印", "合理库存打印", "成本调整打印", "期初应收打印",
          "付款单打印", "收款单打印", "应收应付打印", "商品档案打印", "员工工资打印", "采购单打印", "返利管理打印",
          "其它收入打印", "凭证输入打印", "破损单打印", "组装单打印", "拆分单打印", "进仓单打印", "出纳帐打印",
          "销售日报表打印", "报销单打印", "应收往来费用打印", "应付往来费用打印", "客户档案打印", "调拨单打印",
          "销售订单打印", "出仓单打印", "期初应付打印", "期初库存打印", "收支日报打印"})
        names.push_back(extra);
    // Guards the loop below: if the collected list came back short or empty, the checks would pass
    // with little or nothing tested.
    EXPECT_GE(menu_right_names().size(), 60u);
    for (const std::string& name : names) {
        // A right may sit at any of six levels, x0 to x5, so the one name is bound six times, once
        // for each placeholder.
        const auto where = "(x0 = ? or x1 = ? or x2 = ? or x3 = ? or x4 = ? or x5 = ?)";
        const db::Params p{name, name, name, name, name, name};
        EXPECT_GT(*acct->scalar(std::string("select count(*) from qxsz where ") + where, p).integer(), 0) << name;
        db::Params q = p;
        // The placeholder for bm comes ahead of the six in `where`, and parameters are bound by
        // position, so the administrator's name has to go in at the front.
        q.insert(q.begin(), db::Value("系统管理员"));
        EXPECT_GT(*acct->scalar(std::string("select count(*) from qxszmx where bm = ? and ") + where, q).integer(), 0)
            << name;
    }
    // Every catalogue row has its top level, and the administrator's password is empty.
    EXPECT_EQ(*acct->scalar("select count(*) from qxsz where x0 is null").integer(), 0);
    EXPECT_EQ(*acct->scalar("select count(*) from qxszmx where password <> ''").integer(), 0);
}

// Only the TEST_P case is multiplied by the engines; the TEST cases above run once.
INSTANTIATE_TEST_SUITE_P(Engines, RightsCatalogueTest, morvantis::testing::EngineValues(),
                         morvantis::testing::EngineName);

}  // namespace
