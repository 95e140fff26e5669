#pragma once
// Services against the one grouping query of the same rows, on each engine
// over a book of 10 000 and of 100 000 rows:
//   <service>/<engine>/<n>  a service, timed as the window's button runs it
//   group/<engine>/<n>      the grouping query through the same connection
// A book is built once per engine and size and copied for each run before
// the clock starts, so that every run finds the same rows (and what the
// service's preparation wrote into the copy, also before the clock). Every
// side must end on the same total: each service's, read after the clock
// stops, and the sum of the grouping query's last column. The closing
// ratios: each service / group for each engine and size; linear when they
// stay level from 10 000 to 100 000. The server is MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI;
// without one its runs are left out.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "book_builder.h"
#include "common/decimal.h"
#include "platform/db/connection.h"
#include "ratio_reporter.h"

namespace morvantis::bench {

struct BenchService {
    std::string name;                                 // "service": the first part of its cases' names
    std::function<void(db::Connection&)> prepare;     // untimed, on each copy; may be empty
    // Timed; it throws when it refuses. What it returns is shown as
    // counters of the last run.
    std::function<std::map<std::string, double>(db::Connection&)> run;
    std::function<Decimal(db::Connection&)> total;    // read once it has run
};

struct ServiceAgainstGroup {
    std::string book_tag;                             // "payments": the book's name before its size
    std::function<void(db::Connection&, int)> fill;  // writes a book's rows, as many as asked
    std::vector<BenchService> services;
    std::string group_query;                          // its last column the summed amount
};

namespace service_against_group_detail {

using BookKey = std::pair<BookEngine, int>;

inline CopiedBook* book_of(const ServiceAgainstGroup& bench, BookEngine engine, int rows, std::string& why) {
    return made_once<CopiedBook>(
        BookKey{engine, rows},
        [&] {
            return std::make_unique<CopiedBook>(engine, bench.book_tag + std::to_string(rows),
                                                [&bench, rows](db::Connection& c) { bench.fill(c, rows); });
        },
        why);
}

// Fails the run when the other side ended on another total for this book.
inline void check_total(benchmark::State& state, const std::string& side, const BookKey& key,
                        const std::string& total) {
    static std::map<BookKey, std::map<std::string, std::string>> by_book;
    by_book[key][side] = total;
    for (auto& [other_side, other] : by_book[key])
        if (other != total) {
            state.SkipWithError(("the total differs from " + other_side + "'s: " + total + " / " + other).c_str());
            return;
        }
}

// One case: `service`, or the grouping query when it is null.
inline void run_side(benchmark::State& state, const ServiceAgainstGroup* bench, BookEngine engine, int rows,
                     const BenchService* service) {
    std::string why;
    CopiedBook* book = book_of(*bench, engine, rows, why);
    if (!book) {
        state.SkipWithError(why.c_str());
        return;
    }
    std::string total;
    std::map<std::string, double> counters;
    try {
        for (auto _ : state) {
            state.PauseTiming();
            book->make_copy();
            auto connection = book->connect();
            if (service && service->prepare) service->prepare(*connection);
            if (engine == BookEngine::Server) connection->execute("vacuum analyze");
            state.ResumeTiming();
            if (service) {
                counters = service->run(*connection);
            } else {
                Decimal sum;
                for (const db::Row& row : connection->query(bench->group_query).rows)
                    sum += row.back().decimal_or_zero();
                total = sum.fixed(2);
            }
            state.PauseTiming();
            if (service) total = service->total(*connection).fixed(2);
            connection.reset();
            state.ResumeTiming();
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    check_total(state, service ? service->name : "group", {engine, rows}, total);
    for (auto& [name, value] : counters) state.counters[name] = value;
    state.SetItemsProcessed(state.iterations() * rows);
}

inline std::string case_name(const std::string& side, BookEngine engine, int rows) {
    return std::string(side) + "/" + engine_name(engine) + "/" + std::to_string(rows);
}

}  // namespace service_against_group_detail

// Registers the cases of each engine, runs them in five repetitions (one
// shuffled order) and prints the ratios.
inline int run_service_against_group(int argc, char** argv, const ServiceAgainstGroup& bench) {
    namespace sag = service_against_group_detail;
    constexpr int kRepetitions = 5;
    std::vector<std::pair<std::string, std::string>> ratios;
    for (BookEngine engine : {BookEngine::Embedded, BookEngine::Server}) {
        for (int rows : {10000, 100000}) {
            std::vector<const BenchService*> sides{nullptr};
            for (const BenchService& service : bench.services) sides.push_back(&service);
            for (const BenchService* side : sides) {
                const std::string name = sag::case_name(side ? side->name : "group", engine, rows);
                benchmark::RegisterBenchmark(name.c_str(), sag::run_side, &bench, engine, rows, side)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(1)
                    ->Repetitions(kRepetitions)
                    ->DisplayAggregatesOnly(true);
                if (side) ratios.emplace_back(name, sag::case_name("group", engine, rows));
            }
        }
    }
    return run_with_ratios(argc, argv, ratios, true);
}

}  // namespace morvantis::bench
