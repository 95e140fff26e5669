#pragma once
// The reasonable-stock lists: the stock balance rows of the main warehouse
// "主仓库" against the limits each row carries (`kcxx` lower, `kcsx` upper),
// in three bands. A row with an empty limit is in no band that compares
// with it; a row whose upper limit lies below its lower one can be short and
// in surplus at once. The operator's own condition narrows a band: it is
// put in parentheses after the band's test, so an "or" in it cannot reach
// past the warehouse and the band, and its values stay bound parameters.
#include <string>
#include <vector>

#include "metadata/grid_select.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::inventory {

inline constexpr const char* kMainWarehouse = "主仓库";
inline constexpr const char* kReasonableStockTable = "spdamx";
inline constexpr const char* kNoMainWarehouseMessage = "没有名为“主仓库”的仓库，合理库存无从统计。";

enum class StockBand { Shortage, WithinLimits, Surplus };

struct StockBandInfo {
    StockBand band;
    const char* caption;       // the tab's caption, also the condition panel's list name
    const char* print_suffix;  // after the company name in the printout's title
};

// The three bands in tab order.
const std::vector<StockBandInfo>& stock_bands();
const StockBandInfo& stock_band(StockBand band);
// The band of a list name (trimmed); nullptr for any other text.
const StockBandInfo* stock_band_named(const std::string& caption);

// Whether the account set has the main warehouse: a warehouse of that name
// in the warehouse list `ckda`, or stock balance rows of it. Without one
// the three bands are empty whatever the stock.
bool main_warehouse_exists(db::Connection& connection);

// The band's select over the `gridoption` rows of the stock balance in
// `mode` (the shown columns as a tab opens, every column once filtered):
//   <select> where ck=? and <band test> [and (<condition>)]
// `condition` is empty or " where ..." with its parameters, as the filter
// rows build it. Throws FormsError when the rows cannot make a select.
metadata::SqlCondition reasonable_stock_select(db::Connection& connection, StockBand band, metadata::SelectMode mode,
                                            const metadata::SqlCondition& condition = {});

}  // namespace morvantis::inventory
