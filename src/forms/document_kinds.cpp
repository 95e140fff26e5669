/*
 * Keeps the fixed table of document kinds and finds an entry by kind name, window name or header
 * table.
 */
#include "forms/document_kinds.h"

#include "common/text.h"

namespace morvantis::forms {

const std::vector<DocumentKind>& document_kinds() {
    // Built on the first call and kept until the program ends, so the pointers find_document_kind
    // returns stay valid.
    static const std::vector<DocumentKind> kinds = {
        {"采购单", "frmcgd", "cgd1", "cgd2", "addcgd2", 22, "采购单", "采购单打印", "cgd.xls"},
        {"进仓单", "frmjcd", "JCD1", "JCD2", "addJCD2", 24, "进仓单", "进仓单打印", "JCD.xls"},
        {"销售订单", "frmxsdj", "xsdj1", "xsdj2", "addxsdj2", 22, "销售订单", "销售订单打印", "xsdj.xls"},
        {"出仓单", "frmccd", "CCD1", "CCD2", "addCCD2", 24, "出仓单", "出仓单打印", "CCD.xls"},
        {"调拨单", "frmdbd", "dbd1", "dbd2", "adddbd2", 24, "调拨单", "调拨单打印", "dbd.xls"},
        {"组装单", "frmzzd", "ZZD1", "ZZD2", "addZZD2", 24, "组装单", "组装单打印", "ZZD.xls"},
        {"拆分单", "frmcfd", "CFD1", "CFD2", "addCFD2", 24, "拆分单", "拆分单打印", "CFD.xls"},
        {"破损单", "frmpsd", "PSD1", "PSD2", "addPSD2", 24, "破损单", "破损单打印", "PSD.xls"},
        {"报销单", "frmbxd", "BXD1", "BXD2", "addBXD2", 22, "报销单", "报销单打印", "BXD.xls"},
        {"其它收入", "frmqtsr", "qtsr1", "qtsr2", "addqtsr2", 22, "其它收入", "其它收入打印", "qtsr.xls"},
        {"应付往来费用", "frmWLFY", "WLFY1", "WLFY2", "addWLFY2", 22, "往来费用", "应付往来费用打印", "WLFYyf.xls"},
        {"应收往来费用", "frmWLFYkh", "WLFYkh1", "WLFYkh2", "addWLFYkh2", 22, "客户往来费用", "应收往来费用打印",
         "WLFYkh.xls"},
    };
    return kinds;
}

const DocumentKind* find_document_kind(std::string_view name) {
    std::string wanted = trim(name);
    // The first match in table order wins. The kind name must match exactly, the other two in any
    // letter case: "ccd1" finds 出仓单 through its header table. settings_name is not compared, so
    // 往来费用 finds nothing.
    for (auto& kind : document_kinds())
        if (kind.kind == wanted || iequals(kind.form, wanted) || iequals(kind.header_table, wanted)) return &kind;
    return nullptr;
}

}  // namespace morvantis::forms
