// Posting in a book that has grown for years. Each benchmark works through
// the 200 benchmark documents of 20 lines (see book_builder.h), one document
// per iteration, so its time is the time of one document:
//   stock_out_post    posting a stock-out with its goods voucher (the post button)
//   stock_out_repost  one step of the stock-out window's batch re-post: the
//                     document loaded as the window shows it, its stock
//                     checked, then re-posted with its voucher
//   stock_out_unpost  unposting it and deleting its voucher
//   stock_in_post, stock_in_unpost  the same for the stock-in
// on the embedded engine and on the PostgreSQL server, in the small and the
// large book. The closing ratios: large book / small book for each engine,
// and server / embedded for each book.
//
// The server is MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI (for
// instance from scripts/start-test-postgres.sh); without one the server
// benchmarks say so and are left out of the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "book_builder.h"
#include "documents/posting/document_posting.h"
#include "metadata/line_procedure.h"
#include "kinds/document_kinds.h"
#include "kinds/posting_state.h"
#include "stock/stock_check.h"
#include "ratio_reporter.h"

using namespace morvantis;
using namespace morvantis::bench;

namespace {

// --- The system's calls, in one place ---

enum class Kind { StockOut, StockIn };

const kinds::DocumentKind& trade_kind(Kind kind) {
    return *kinds::find_document_kind(kind == Kind::StockOut ? "出仓单" : "进仓单");
}

bool is_posted(db::Connection& c, Kind kind, const std::string& dh) {
    return kinds::document_is_posted(c, trade_kind(kind), dh);
}

void post(db::Connection& c, Kind kind, const std::string& dh) {
    documents::post_document(c, trade_kind(kind), dh, "张三", documents::ask_posting_questions(c, trade_kind(kind), dh, {}, [] { return true; }));
}

// The stored document as its window reads it: header and lines.
void read_document(db::Connection& c, Kind kind, const std::string& dh) {
    const kinds::DocumentKind& k = trade_kind(kind);
    benchmark::DoNotOptimize(c.query("select * from " + c.quote_identifier(k.header_table) + " where dh = ?", {dh}));
    benchmark::DoNotOptimize(
        c.query("select * from " + c.quote_identifier(k.lines_table) + " where dh = ? order by ID", {dh}));
}

void unpost(db::Connection& c, Kind kind, const std::string& dh) { documents::unpost_document(c, trade_kind(kind), dh); }

// What the batch re-post does for each posted stock-out document.
void repost_step(db::Connection& c, const std::string& dh) {
    const kinds::DocumentKind& kind = trade_kind(Kind::StockOut);
    auto procedure = metadata::generate_line_procedure(c, kind.line_procedure);
    benchmark::DoNotOptimize(c.query(procedure->sql, {dh}));
    benchmark::DoNotOptimize(c.query("select * from " + c.quote_identifier(kind.header_table) + " where dh = ?", {dh}));
    std::string warehouse =
        c.scalar("select ck from " + c.quote_identifier(kind.header_table) + " where dh = ?", {dh}).text();
    auto shortages = stock::check_stock(c, stock::line_stock_needs(c, kind, dh, warehouse));
    if (!shortages.empty()) throw std::runtime_error("stock short for " + dh);
    documents::repost_document(c, trade_kind(Kind::StockOut), dh, "张三", documents::ask_posting_questions(c, trade_kind(Kind::StockOut), dh, {}, [] { return true; }));
}

// --- The benchmarks ---

enum class Operation { Post, Repost, Unpost };

// Each case is run this many times, all cases' runs in one shuffled order;
// the ratios compare medians. Single runs of a millisecond's work on a
// machine shared with other work drift by a fifth from run to run.
constexpr int kRepetitions = 5;

struct Case {
    const char* name;
    Kind kind;
    Operation operation;
};
const Case kCases[] = {
    {"stock_out_post", Kind::StockOut, Operation::Post},
    {"stock_out_repost", Kind::StockOut, Operation::Repost},
    {"stock_out_unpost", Kind::StockOut, Operation::Unpost},
    {"stock_in_post", Kind::StockIn, Operation::Post},
    {"stock_in_unpost", Kind::StockIn, Operation::Unpost},
};

void run_case(benchmark::State& state, Case which, BookEngine engine, BookSize size) {
    Book* book = book_or_skip(state, engine, size);
    if (!book) return;
    db::Connection& c = book->connection();
    auto run = [&](Operation operation, const std::string& dh) {
        switch (operation) {
            case Operation::Post: post(c, which.kind, dh); break;
            case Operation::Repost: repost_step(c, dh); break;
            case Operation::Unpost: unpost(c, which.kind, dh); break;
        }
    };
    // Untimed: every benchmark document in the state the operation starts
    // from and read once, as the window that was just showing or saving it
    // left it. No untimed round of the operation itself: that would touch
    // exactly the pages the timed round then finds in the cache, which a
    // clerk's posting of a document never does. (Repetitions after the first
    // still find what the one before and this setup touched:
    // bench_posting.cpp measures posting cold, in books made afresh.)
    const bool needs_posted = which.operation != Operation::Post;
    try {
        for (int d = 0; d < kBenchDocuments; ++d) {
            std::string dh = bench_document_number(d);
            read_document(c, which.kind, dh);
            if (is_posted(c, which.kind, dh) == needs_posted) continue;
            run(needs_posted ? Operation::Post : Operation::Unpost, dh);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    int d = 0;
    for (auto _ : state) {
        std::string dh = bench_document_number(d++ % kBenchDocuments);
        try {
            run(which.operation, dh);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    const BookEngine engines[] = {BookEngine::Embedded, BookEngine::Server};
    const BookSize sizes[] = {BookSize::Small, BookSize::Large};
    // The runs of all cases shuffled (see kRepetitions), so that a drift of
    // the machine's disk and load falls on both sides of every ratio.
    for (const Case& c : kCases)
        for (BookEngine engine : engines)
            for (BookSize size : sizes)
                benchmark::RegisterBenchmark(book_case_name(c.name, engine, size).c_str(), run_case, c, engine, size)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(kBenchDocuments)
                    ->Repetitions(kRepetitions)
                    ->DisplayAggregatesOnly(true);
    for (const Case& c : kCases)
        for (BookEngine engine : engines)
            ratios.emplace_back(book_case_name(c.name, engine, BookSize::Large), book_case_name(c.name, engine, BookSize::Small));
    for (const Case& c : kCases)
        for (BookSize size : sizes)
            ratios.emplace_back(book_case_name(c.name, BookEngine::Server, size), book_case_name(c.name, BookEngine::Embedded, size));
    int result = run_with_ratios(argc, argv, ratios, true);
    print_engine_notes();
    Books::close();
    return result;
}
