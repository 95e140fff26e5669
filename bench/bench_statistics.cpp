// A statistic of the stock-out lines grouped by brand (sales and cost
// amounts) in the large book (see book_builder.h), on the embedded engine and
// on the server:
//   statistics_by_brand     what the statistics window runs: the statement
//                           built from the captions, read whole into the
//                           result window's data control (the cost amount
//                           priced as it is read, as every query reads it)
//   typed_group_by          the same group-by typed into the engine
// The closing ratio, statistics / typed, shows what the builder and the data
// control add to the engine's own work.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "book_builder.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "queries/statistics.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

void statistics_by_brand(db::Connection& c) {
    queries::StatisticsRequest request;
    request.table = "CCD2";
    request.group_by = {"品牌"};
    request.sums = {"金额", "成本金额"};
    queries::StatisticsStatement statement = queries::build_statistics(c, request);
    ui::DataControl rows;
    rows.set_connection(c);
    rows.set_record_source(statement.sql, statement.params);
    rows.refresh();
    rows.recordset().load_all();
    benchmark::DoNotOptimize(rows.recordset().fetched_count());
}

void typed_group_by(db::Connection& c) {
    auto result = c.query("select pp, sum(je), sum(round(cbdj * sl, 2)) from CCD2 group by pp");
    benchmark::DoNotOptimize(result.rows.size());
}

void run_statistics_step(benchmark::State& state, void (*step)(db::Connection&), BookEngine engine) {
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
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        const std::string statistic = book_case_name("statistics_by_brand", engine, BookSize::Large);
        const std::string typed = book_case_name("typed_group_by", engine, BookSize::Large);
        benchmark::RegisterBenchmark(statistic.c_str(), run_statistics_step, statistics_by_brand, engine)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(typed.c_str(), run_statistics_step, typed_group_by, engine)
            ->Unit(benchmark::kMillisecond);
        ratios.emplace_back(statistic, typed);
    }
    int result = run_with_ratios(argc, argv, ratios);
    print_engine_notes();
    Books::close();
    return result;
}
