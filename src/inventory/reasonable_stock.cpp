/*
 * Splits the main warehouse's balance rows into bands by SQL comparison and joins the operator's
 * condition to the band's select. The captions and the SQL tests are kept apart under the same
 * enum value, so a new band needs an entry in both.
 */
#include "inventory/reasonable_stock.h"

#include "common/text.h"
#include "platform/db/connection.h"

namespace morvantis::inventory {

namespace {

// Both limits belong to the middle band: with kcxx 5 and kcsx 20, a stock of 5 or 20 is within
// limits, 4 is short and 21 is surplus.
const char* stock_band_test(StockBand band) {
    switch (band) {
        case StockBand::Shortage:
            return "xysl<kcxx";
        case StockBand::WithinLimits:
            return "xysl>=kcxx and xysl<=kcsx";
        case StockBand::Surplus:
            return "xysl>kcsx";
    }
    return "1=0";
}

}  // namespace

const std::vector<StockBandInfo>& stock_bands() {
    // Static, so the references and pointers that the lookups below return stay valid after the
    // call.
    static const std::vector<StockBandInfo> bands{
        {StockBand::Shortage, "缺货商品", "商品合理库存分析(缺货情况)"},
        {StockBand::WithinLimits, "合理商品", "商品合理库存分析（合理库存）"},
        {StockBand::Surplus, "过剩商品", "商品合理库存分析（上限警报）"},
    };
    return bands;
}

const StockBandInfo& stock_band(StockBand band) {
    for (const StockBandInfo& info : stock_bands())
        if (info.band == band) return info;
    return stock_bands().front();
}

const StockBandInfo* stock_band_named(const std::string& caption) {
    const std::string name = trim(caption);
    for (const StockBandInfo& info : stock_bands())
        if (name == info.caption) return &info;
    return nullptr;
}

bool main_warehouse_exists(db::Connection& connection) {
    const db::Params name{std::string(kMainWarehouse)};
    // The balance rows are queried only when the warehouse list has no such name.
    return !connection.query("select ID from ckda where CKMC=? limit 1", name).rows.empty() ||
           !connection.query("select ID from spdamx where ck=? limit 1", name).rows.empty();
}

metadata::SqlCondition reasonable_stock_select(db::Connection& connection, StockBand band, metadata::SelectMode mode,
                                            const metadata::SqlCondition& condition) {
    metadata::SqlCondition select;
    select.text = metadata::build_grid_select(connection, kReasonableStockTable, mode) + " where ck=? and " +
                  stock_band_test(band);
    select.params.push_back(std::string(kMainWarehouse));
    std::string user = trim(condition.text);
    // The select already has its where, so the condition's own is cut off: "where a=? or b=?" is
    // added as "and (a=? or b=?)".
    if (user.compare(0, 6, "where ") == 0) user = trim(user.substr(6));
    if (!user.empty()) {
        select.text += " and (" + user + ")";
        select.params.insert(select.params.end(), condition.params.begin(), condition.params.end());
    }
    return select;
}

}  // namespace morvantis::inventory
