// The pivots of the posted stock-out lines over the large book (see
// book_builder.h: 1 000 000 stock-out lines, 30 brands, one department, the
// customer class 门市), on the embedded engine and on the server:
//   margin_pivot       the gross-margin pivot's refresh (毛利表)
//   shop_pivot         the shop performance pivot's refresh (门市业绩表)
//   grouped_lines      one "group by pp, bm" select of the same lines with
//                      the sums the pivots read: what a refresh costs at least
// The closing ratios: each refresh / the grouped select, on each engine.
// The refreshes read the lines once, grouped; the rest (the table remade
// with its layout rows, one transaction) should cost little beside it.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "book_builder.h"
#include "kinds/posting_state.h"
#include "ledger/statements/pivot_reports.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

void no_progress(const std::string&) {}

void margin_pivot(db::Connection& c) {
    auto outcome = ledger::statements::refresh_margin_pivot(c, no_progress);
    if (!outcome.refreshed) throw std::runtime_error(outcome.refusal);
}

void shop_pivot(db::Connection& c) {
    auto outcome = ledger::statements::refresh_sales_pivot(c, ledger::statements::SalesPivot::Shop, no_progress);
    if (!outcome.refreshed) throw std::runtime_error(outcome.refusal);
}

void grouped_lines(db::Connection& c) {
    auto result = c.query(
        "select pp, bm, sum(je), sum(cbdj * sl) from CCD2 where bm <> '' and pp <> '' and jhxs = ? and rzzt = ? "
        "group by pp, bm",
        {"正常出库", kinds::kPosted});
    benchmark::DoNotOptimize(result.rows.size());
}

void run_step(benchmark::State& state, void (*step)(db::Connection&), BookEngine engine) {
    Book* book = book_or_skip(state, engine, BookSize::Large);
    if (!book) return;
    for (auto _ : state) {
        try {
            step(book->connection());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    struct Step {
        const char* name;
        void (*run)(db::Connection&);
    };
    const Step steps[] = {{"margin_pivot", margin_pivot}, {"shop_pivot", shop_pivot}, {"grouped_lines", grouped_lines}};
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (const Step& step : steps)
            benchmark::RegisterBenchmark(book_case_name(step.name, engine, BookSize::Large).c_str(), run_step, step.run,
                                         engine)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        for (const char* pivot : {"margin_pivot", "shop_pivot"})
            ratios.emplace_back(book_case_name(pivot, engine, BookSize::Large),
                                book_case_name("grouped_lines", engine, BookSize::Large));
    }
    int result = run_with_ratios(argc, argv, ratios);
    Books::close();
    return result;
}
