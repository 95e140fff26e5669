// The query over the stock-out lines in the small and the large book (see
// book_builder.h), on the embedded engine and on the server:
//   stock_out_query              what the query window runs with no condition
//                                typed: the first page of the result window
//                                (the lines' cost amounts computed as they
//                                are read) and the footer totals
//   stock_out_query_rows         the result window's rows alone
//   stock_out_query_totals       the footer totals alone
//   posting_alone                posting one stock-out document of 20 lines
//   posting_during_query         the same posting from a second client that
//                                starts while the query runs (large book only)
// The closing ratios: large book / small book for the query and its steps,
// and posting during the query / posting alone, which shows whether the
// query keeps other clients' postings waiting (a write lock).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "book_builder.h"
#include "documents/posting/document_posting.h"
#include "forms/records/filter_condition.h"
#include "metadata/grid_select.h"
#include "kinds/document_kinds.h"
#include "kinds/posting_state.h"
#include "platform/db/paged_recordset.h"
#include "platform/ui/data_control.h"
#include "queries/query_condition.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

// --- The system's calls, in one place ---

constexpr const char* kLinesTable = "CCD2";
// Every grid column: the result window's grid shows the whole select.
constexpr int kGridColumns = 1000;

std::vector<metadata::FooterTotal> totals(db::Connection& c, const metadata::SqlCondition& where) {
    return metadata::gridoption_totals(c, kLinesTable, false, where, true, kGridColumns,
                                    queries::query_source(c, kLinesTable).from);
}

// The result window's rows as its data control opens them (a page at a
// time by the hidden key).
forms::QueryCondition result_rows(db::Connection& c) {
    forms::ConditionBuilder builder(c, kLinesTable);
    forms::QueryCondition condition = builder.build({}, {});
    std::string select = metadata::build_keyed_grid_select(c, builder.layout(), metadata::SelectMode::All,
                                                        queries::query_source(c, kLinesTable).from);
    ui::DataControl rows;
    rows.set_connection(c);
    rows.set_record_source(select + condition.where.text, condition.where.params);
    rows.refresh();
    benchmark::DoNotOptimize(rows.recordset().fetched_count());
    return condition;
}

// The query window's search with no condition, then what the result window reads to show it.
void stock_out_query(db::Connection& c) {
    forms::QueryCondition condition = result_rows(c);
    benchmark::DoNotOptimize(totals(c, condition.where));
}

const kinds::DocumentKind& stock_out() { return *kinds::find_document_kind("出仓单"); }
void post_stock_out(db::Connection& c, const std::string& dh) {
    documents::post_document(c, stock_out(), dh, "张三", documents::ask_posting_questions(c, stock_out(), dh, {}, [] { return true; }));
}
void unpost_stock_out(db::Connection& c, const std::string& dh) { documents::unpost_document(c, stock_out(), dh); }
bool stock_out_posted(db::Connection& c, const std::string& dh) {
    return kinds::document_is_posted(c, stock_out(), dh);
}

// --- The benchmarks ---

template <typename Step>
void run_step(benchmark::State& state, Step step, BookEngine engine, BookSize size) {
    Book* book = book_or_skip(state, engine, size);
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

// Posts a stock-out document from a second client, while the query runs on
// the first when `during_query`; the time is the posting's alone. The
// document is unposted again afterwards, untimed.
void run_posting(benchmark::State& state, bool during_query, BookEngine engine, BookSize size) {
    Book* book = book_or_skip(state, engine, size);
    if (!book) return;
    auto second = book->connect();
    const std::string dh = bench_document_number(kBenchDocuments - 1);
    try {
        if (stock_out_posted(*second, dh)) unpost_stock_out(*second, dh);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    double waited_total = 0;
    for (auto _ : state) {
        std::atomic<bool> started{false};
        std::string query_failure;
        std::thread query;
        if (during_query) {
            query = std::thread([&] {
                started = true;
                try {
                    stock_out_query(book->connection());
                } catch (const std::exception& e) {
                    query_failure = e.what();
                }
            });
            while (!started) std::this_thread::yield();
            // Let the query reach the database first.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        auto start = std::chrono::steady_clock::now();
        std::string failure;
        try {
            post_stock_out(*second, dh);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (query.joinable()) query.join();
        if (failure.empty() && query_failure.empty()) {
            try {
                unpost_stock_out(*second, dh);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        if (!failure.empty() || !query_failure.empty()) {
            state.SkipWithError((failure + query_failure).c_str());
            break;
        }
        state.SetIterationTime(seconds);
        waited_total += seconds;
    }
    state.counters["posting_ms"] = benchmark::Counter(waited_total * 1000, benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    const BookEngine engines[] = {BookEngine::Embedded, BookEngine::Server};
    const BookSize sizes[] = {BookSize::Small, BookSize::Large};
    struct Step {
        const char* name;
        void (*run)(db::Connection&);
    };
    const Step steps[] = {
        {"stock_out_query", stock_out_query},
        {"stock_out_query_rows", [](db::Connection& c) { result_rows(c); }},
        {"stock_out_query_totals", [](db::Connection& c) { benchmark::DoNotOptimize(totals(c, {})); }},
    };
    for (BookEngine engine : engines) {
        for (BookSize size : sizes)
            for (const Step& step : steps)
                benchmark::RegisterBenchmark(book_case_name(step.name, engine, size).c_str(), run_step<void (*)(db::Connection&)>,
                                             step.run, engine, size)
                    ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(book_case_name("posting_alone", engine, BookSize::Large).c_str(), run_posting, false,
                                     engine, BookSize::Large)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
        benchmark::RegisterBenchmark(book_case_name("posting_during_query", engine, BookSize::Large).c_str(), run_posting,
                                     true, engine, BookSize::Large)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    }
    for (BookEngine engine : engines) {
        for (const Step& step : steps)
            ratios.emplace_back(book_case_name(step.name, engine, BookSize::Large), book_case_name(step.name, engine, BookSize::Small));
        ratios.emplace_back(book_case_name("posting_during_query", engine, BookSize::Large),
                            book_case_name("posting_alone", engine, BookSize::Large));
    }
    int result = run_with_ratios(argc, argv, ratios);
    print_engine_notes();
    Books::close();
    return result;
}
