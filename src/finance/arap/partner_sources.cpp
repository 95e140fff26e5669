/*
 * Holds the constant description of each side's balance and the comparisons that go with it.
 * partner_sources picks a description by side, counted_money_kinds joins its two lists of kinds
 * for a query, and is_settling_kind tells the fetched rows apart through same_kind.
 */
#include "finance/arap/partner_sources.h"

#include <algorithm>

#include "common/text.h"

namespace morvantis::finance::arap {
namespace {

// A customer's first offsetting kind is 现金冲返利 (cash that settles a
// rebate owed to the customer), where a supplier's is 现金冲欠款.
constexpr PartnerSources kSupplier{
    .side = PartnerSide::Supplier,
    .code = "gysbm",
    .name = "gysmc",
    .opening_table = "qcyf",
    .stock_table = "JCD1",
    .stock_form = "正常入库",
    .stock_type = "入库单",
    .return_type = "退货单",
    .money_table = "fkd",
    .settling_kinds = {"现金", "银行存款", "坏帐", "冲应付款"},
    .offsetting_kinds = {"现金冲欠款", "银行冲返利", "返利冲欠款"},
    .expense_table = "WLFY1",
    .statistic_table = "yfktj",
    .statistic_name_column = "gysmc",
    .detail_table = "yfkmx",
    .opening_label = "期初应付",
    .detail_title = "应付明细：",
};

constexpr PartnerSources kCustomer{
    .side = PartnerSide::Customer,
    .code = "khbm",
    .name = "khmc",
    .opening_table = "qcys",
    .stock_table = "CCD1",
    .stock_form = "正常出库",
    .stock_type = "出仓单",
    .return_type = "退货单",
    .money_table = "skd",
    .settling_kinds = {"现金", "银行存款", "坏帐", "冲应收款"},
    .offsetting_kinds = {"现金冲返利", "银行冲返利", "返利冲欠款"},
    .expense_table = "WLFYkh1",
    .statistic_table = "ysktj",
    .statistic_name_column = "KHMC",
    .detail_table = "yskmx",
    .opening_label = "期初应收",
    .detail_title = "应收明细：",
};

}  // namespace

// The reference is to a constant that lasts as long as the program, so callers may keep it and the
// views in it.
const PartnerSources& partner_sources(PartnerSide side) {
    return side == PartnerSide::Supplier ? kSupplier : kCustomer;
}

std::array<std::string_view, 7> counted_money_kinds(const PartnerSources& sources) {
    // Seven is the four settling kinds plus the three offsetting ones; a longer list in
    // PartnerSources needs a larger size here and in the declaration.
    std::array<std::string_view, 7> kinds{};
    auto next = std::copy(sources.settling_kinds.begin(), sources.settling_kinds.end(), kinds.begin());
    std::copy(sources.offsetting_kinds.begin(), sources.offsetting_kinds.end(), next);
    return kinds;
}

bool is_settling_kind(const PartnerSources& sources, std::string_view kind) {
    for (auto settling : sources.settling_kinds)
        if (same_kind(kind, settling)) return true;
    return false;
}

// Only the stored text loses its trailing blanks, so `wanted` must come without any: a stored "现金
// " matches "现金". Letter case is ignored.
bool same_kind(std::string_view stored, std::string_view wanted) { return iequals(trim_right(stored), wanted); }

}  // namespace morvantis::finance::arap
