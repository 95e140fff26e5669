#pragma once
// The sales day report (销售日报表, table XSRBB) over the posted normal
// stock-outs: for one day and cumulated up to and including it, the sales
// (the headers' totals `zje` of ccd1), the credit part of them (settlement
// 赊销) and the sales of two brands the operator picks (the lines' amounts
// `je` of ccd2 by brand `pp`, compared as the system compares text, letter
// case and blanks around it ignored).
//
// refresh_sales_day_report trims the brands and refuses (DayReportRefusal)
// before anything is read or written: a blank brand, equal brands (letter
// case counts), a brand longer than a grid heading holds. It computes the
// eight figures first (two reads), then one transaction zeroes XSRBB, writes
// the day row and the cumulative row and gives the gridoption rows OSN and
// FLLS the brands as headings; XSRBB with fewer than two rows is refused
// inside it and nothing is written. No lock: the last refresh wins.
#include <string>
#include <string_view>
#include <vector>

#include "common/date_text.h"
#include "common/decimal.h"
#include "queries/day_report_rows.h"

namespace morvantis::db {
class Connection;
}

namespace morvantis::queries {

inline constexpr const char* kSalesDayReportTable = "XSRBB";
inline constexpr const char* kBlankBrandMessage = "请选择需要统计的商品。";
inline constexpr const char* kEqualBrandsMessage = "请选择不同的统计商品。";

struct SalesDayFigures {
    Decimal sales;         // je
    Decimal credit_sales;  // qkje
    Decimal brand1;        // osn
    Decimal brand2;        // flls
    bool operator==(const SalesDayFigures&) const = default;
};

struct SalesDayReport {
    std::string brand1;  // trimmed, the heading of OSN
    std::string brand2;  // trimmed, the heading of FLLS
    SalesDayFigures day;
    SalesDayFigures cumulative;
};

// The eight figures without writing anything; the brands trimmed and
// checked as the refresh checks them. Throws DayReportRefusal, db::DbError.
SalesDayReport compute_sales_day_report(db::Connection& connection, const CivilDate& day,
                                        std::string_view brand1, std::string_view brand2);

// The refresh (see above); returns what it wrote.
SalesDayReport refresh_sales_day_report(db::Connection& connection, const CivilDate& day,
                                        std::string_view brand1, std::string_view brand2);

// The brands of posted stock-out lines, trimmed, each once, blank ones left
// out, in order. Throws db::DbError.
std::vector<std::string> sales_day_report_brands(db::Connection& connection);

}  // namespace morvantis::queries
