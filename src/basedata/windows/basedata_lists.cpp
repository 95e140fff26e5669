/*
 * Builds the table of base-data list definitions and gives access to it. make_lists fills the text
 * columns of each row through list_row, then a second pass sets the options of the few windows
 * that differ. The result sits in one static vector, built on the first call of basedata_lists and
 * shared by later callers. find_basedata_list searches that same vector, so its pointers stay
 * valid while the program runs.
 */
#include "basedata/windows/basedata_lists.h"


namespace morvantis::basedata {

namespace {

// All eight parameters are strings, so two swapped arguments still compile; keep the order.
// Options not passed here keep their defaults.
BaseDataList list_row(std::string window, std::string caption, std::string title, std::string table,
                      std::string order, std::string print_right, std::string print_template, std::string right) {
    BaseDataList list;
    list.window = std::move(window);
    list.caption = std::move(caption);
    list.title = std::move(title);
    list.table = std::move(table);
    list.order = std::move(order);
    list.print_right = std::move(print_right);
    list.print_template = std::move(print_template);
    list.right = std::move(right);
    return list;
}

std::vector<BaseDataList> make_lists() {
    std::vector<BaseDataList> lists = {
        list_row("frmbmda", "部门档案", "部门档案", "bmda", " order by BMMC", "员工档案打印", "bmda.xls", "部门资料"),
        list_row("frmckda", "仓库档案", "仓库档案", "ckda", " order by CKMC", "员工档案打印", "ckda.xls", "仓库资料"),
        list_row("frmsplb", "商品类别", "商品类别", "splb", " order by MC", "员工档案打印", "splb.xls", "商品类别"),
        list_row("frmdq", "商品地区", "地区资料", "dq", " order by MC", "员工档案打印", "dq.xls", "地区"),
        list_row("frmygda", "员工档案", "员工档案", "ygda", " order by yggh", "员工档案打印", "ygda.xls", "员工档案"),
        list_row("frmspda", "商品档案", "商品档案", "spda", " order by pp,xh", "商品档案打印", "spda.xls", "商品档案"),
        list_row("frmgysda", "供应商档案", "供应商档案", "gysda", " order by gysbm", "供应商档案打印", "gysda.xls",
                 "供应商档案"),
        list_row("frmkhda", "客户档案", "客户档案", "khda", " order by lb,khbm", "客户档案打印", "khda.xls", "客户档案"),
        list_row("frmbjb", "报价表", "报价表", "BJB", " order by khbm", "客户档案打印", "BJB.xls", "报价表"),
        list_row("frmspdamx", "期初库存", "期初库存", "spdamx", " order by ck,pp,xh", "期初库存打印", "spdamx.xls",
                 "期初库存"),
        list_row("frmqcyf", "期初应付款", "期初应付款", "qcyf", " order by gysbm", "期初应付打印", "qcyf.xls", "期初应付"),
        list_row("frmqcys", "期初应收款", "期初应收款", "qcys", " order by khbm", "期初应收打印", "qcys.xls", "期初应收"),
        list_row("frmzy", "常用摘要", "常用摘要", "zy", "", "员工档案打印", "zy.xls", "常用摘要"),
        list_row("frmfyxe", "费用限额", "费用限额", "", "", "", "fyxe.xls", ""),
    };
    // Rows are matched by window name: a window renamed above but not here would silently lose its
    // options.
    for (auto& list : lists) {
        if (list.window == "frmspdamx") list.system_start = true;
        if (list.window == "frmzy") list.footer_at_load = false;
        if (list.window == "frmbjb") list.adds_per_goods_item = true;
        if (list.window == "frmfyxe") {
            // This row names no table and no order; its query is given whole in fixed_select,
            // sorting included.
            list.read_only = true;
            list.footer_at_load = false;
            list.fixed_select =
                "SELECT CCODE AS 科目代码,ccode_name as 科目名称,kmsx as 费用限额  FROM KM_CODE1  WHERE KMsx>0  "
                "order by ccode";
            list.footer_text = "地区经理:           地区会计:         审计员:          财务总监:       总经理:";
        }
    }
    return lists;
}

}  // namespace

const std::vector<BaseDataList>& basedata_lists() {
    static const std::vector<BaseDataList> lists = make_lists();
    return lists;
}

// Exact, case-sensitive match, first hit wins: "frmzy" is found, "FrmZy" gives nullptr.
const BaseDataList* find_basedata_list(std::string_view window) {
    for (auto& list : basedata_lists())
        if (list.window == window) return &list;
    return nullptr;
}

}  // namespace morvantis::basedata
