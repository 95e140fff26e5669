#pragma once
// The three kinds of rebate as data: supplier rebates earned on stock-in,
// home-decoration company rebates earned on stock-out through the
// department 家装部, distributor rebates earned on stock-out to customers of
// class 经销商. Each names its rate table, its work, result and totals
// tables, its partner columns and the lines it takes; the computation, the
// totals and the windows read everything kind-specific from here.
#include <array>

namespace morvantis::finance::rebates {

enum class RebateKindId { Supplier, HomeDecoration, Distributor };

struct RebateKind {
    RebateKindId id;
    const char* tab_caption;        // tab of the rebate window, scope label of its query panel
    const char* rate_tab_caption;   // tab of the rate window
    const char* rate_table;         // rates, also the rate list's print template
    const char* daily_table;        // daily sums of the lines
    const char* accumulator_table;  // one row per rate key
    const char* result_table;       // one row per region, partner name, brand and model
    const char* totals_table;       // one row per partner name
    const char* partner_code;       // in the rates, lines and accumulators
    const char* partner_name;
    const char* amount_column;      // of the result: purchase or sales amount
    const char* lower_bound;        // bracket bounds of the rates, both included
    const char* upper_bound;
    const char* partner_label;      // in the undefined-rate notice
    const char* line_table;         // stock-in or stock-out lines
    const char* delivery_type;      // djlx of a delivery; returns are "退货单"
    const char* form;               // jhxs of the lines taken
    const char* filter_column;      // a further condition on the lines ("" for none)
    const char* filter_value;
    const char* reward_form;        // jhxs of the reward-goods lines the totals count
    const char* opening_table;      // opening rebate `yffl`, by partner name
    const char* offset_table;       // rebate offsets, jsfs "冲返利", by partner name
    const char* daily_region;       // column of the daily sums matched against the rate's region
                                    // (the line's dq1)
    const char* second_region;      // the lines' second region the daily sums keep ("" for none)
};

inline constexpr const char* kReturnType = "退货单";
inline constexpr const char* kRebateOffset = "冲返利";

inline constexpr std::array<RebateKind, 3> kRebateKinds{{
    {RebateKindId::Supplier, "供应商返利", "供应商返利率", "gysfll", "gysflJCD", "gysfllJCD", "gysfl", "gysfltj",
     "gysbm", "gysmc", "jhje", "jhje1", "jhje2", "供应商：", "JCD2", "入库单", "正常入库", "", "", "奖励品入库",
     "qcyf", "fkd", "dq", ""},
    {RebateKindId::HomeDecoration, "家装公司返利", "家装公司返利率", "fgsfll", "fgsflCCD", "fgsfllCCD", "fgsfl",
     "fgsfltj", "khbm", "khmc", "chje", "chje1", "chje2", "分公司：", "CCD2", "出仓单", "正常出库", "bm", "家装部",
     "奖励品出库", "qcys", "skd", "dq1", "dq2"},
    {RebateKindId::Distributor, "分销商返利", "经销商返利率", "jxsfll", "jxsflCCD", "jxsfllCCD", "jxsfl", "jxsfltj",
     "khbm", "khmc", "chje", "chje1", "chje2", "分公司：", "CCD2", "出仓单", "正常出库", "khlb", "经销商",
     "奖励品出库", "qcys", "skd", "dq1", "dq2"},
}};

inline constexpr const RebateKind& rebate_kind(RebateKindId id) { return kRebateKinds[static_cast<int>(id)]; }

}  // namespace morvantis::finance::rebates
