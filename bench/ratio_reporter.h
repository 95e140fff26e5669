#pragma once
// Console output plus one closing line per pair of benchmarks: the ratio of
// the first's real time to the second's. A benchmark run in repetitions is
// represented by its median, so that one disturbed repetition on a shared
// machine does not make the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace morvantis::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            const std::string& name = run.run_name.function_name;
            if (!median && medians_.count(name)) continue;
            if (median) medians_.insert(name);
            times_[name] = run.GetAdjustedRealTime();
            cpu_[name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [a, b] : pairs_) {
            if (!times_.count(a) || !times_.count(b) || times_[b] <= 0) continue;
            std::printf("ratio %s / %s: real time %.2f, cpu time %.2f\n", a.c_str(), b.c_str(),
                        times_[a] / times_[b], cpu_[b] > 0 ? cpu_[a] / cpu_[b] : 0.0);
        }
    }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> times_;
    std::map<std::string, double> cpu_;
    std::set<std::string> medians_;
};

// Runs the registered benchmarks and prints the ratios.
// With shuffled_repetitions the repetitions of all benchmarks run in one
// shuffled order (unless the command line says otherwise), so that a drift
// of the machine's load falls on every benchmark alike.
inline int run_with_ratios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs,
                           bool shuffled_repetitions = false) {
    std::vector<char*> arguments(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    bool told = !shuffled_repetitions;
    for (int i = 1; i < argc; ++i)
        told = told || std::string(argv[i]).rfind("--benchmark_enable_random_interleaving", 0) == 0;
    if (!told) arguments.insert(arguments.begin() + 1, interleave);
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace morvantis::bench
