// The sales day report on the large book (book_builder.h: 1 000 000 posted
// stock-out lines over five years, brands 品牌0..品牌29), on each engine:
//   sales_day_report/<engine>/large_book  queries::refresh_sales_day_report
//                                         for the book's last day and two
//                                         brands: the eight figures, then
//                                         XSRBB and the two headings written
//                                         in one transaction
//   sums/<engine>/large_book              the one query of the same eight
//                                         sums, typed into the engine
// Both sides must end on the same figures. The closing ratio:
// sales_day_report / sums for each engine. The server is
// MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI; without one its runs are
// left out.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "book_builder.h"
#include "queries/sales_day_report.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

constexpr const char* kFirstBrand = "品牌1";
constexpr const char* kSecondBrand = "品牌2";

CivilDate report_day() { return *parse_date(detail::date_after(kLargeShape.days - 1)); }

// The eight sums in one statement: the headers' four and the lines' four.
const char* const kSumsQuery =
    "select * from "
    "(select sum(case when rq=? then zje end), sum(case when rq=? and jsfs='赊销' then zje end), sum(zje), "
    "sum(case when jsfs='赊销' then zje end) from ccd1 where rq<=? and jhxs='正常出库' and rzzt='已入帐') h, "
    "(select sum(case when rq=? and pp=? then je end), sum(case when rq=? and pp=? then je end), "
    "sum(case when pp=? then je end), sum(case when pp=? then je end) from ccd2 "
    "where rq<=? and pp in (?,?) and jhxs='正常出库' and rzzt='已入帐') l";

queries::SalesDayReport sums_by_query(db::Connection& c) {
    const std::string d = format_date(report_day());
    auto row = c.query(kSumsQuery, {d, d, d, d, kFirstBrand, d, kSecondBrand, kFirstBrand, kSecondBrand, d,
                                    kFirstBrand, kSecondBrand})
                   .rows.front();
    auto at = [&](int k) { return row[k].decimal_or_zero(); };
    return {kFirstBrand, kSecondBrand, {at(0), at(1), at(4), at(5)}, {at(2), at(3), at(6), at(7)}};
}

enum class Side { Report, Sums };

void run_side(benchmark::State& state, Side side, BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    db::Connection& c = book->connection();
    try {
        queries::SalesDayReport last;
        for (auto _ : state) {
            last = side == Side::Report ? queries::refresh_sales_day_report(c, report_day(), kFirstBrand, kSecondBrand)
                                        : sums_by_query(c);
        }
        const queries::SalesDayReport other =
            side == Side::Report ? sums_by_query(c)
                                 : queries::compute_sales_day_report(c, report_day(), kFirstBrand, kSecondBrand);
        if (!(last.day == other.day) || !(last.cumulative == other.cumulative))
            state.SkipWithError("the report and the query differ");
        if (last.cumulative.sales.is_zero()) state.SkipWithError("the book has no sales up to the day");
        state.counters["cumulative_sales"] = last.cumulative.sales.to_double();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

std::string case_name(Side side, BookEngine engine) {
    return book_case_name(side == Side::Report ? "sales_day_report" : "sums", engine, BookSize::Large);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (Side side : {Side::Report, Side::Sums})
            benchmark::RegisterBenchmark(case_name(side, engine).c_str(), run_side, side, engine)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
        ratios.emplace_back(case_name(Side::Report, engine), case_name(Side::Sums, engine));
    }
    int result = run_with_ratios(argc, argv, ratios, true);
    print_engine_notes();
    Books::close();
    return result;
}
