#pragma once
// Console output plus one closing line per pair of benchmarks: the ratio of
// the first's real time to the second's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace morvantis::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (auto& run : runs) {
            times_[run.run_name.function_name] = run.GetAdjustedRealTime();
            cpu_[run.run_name.function_name] = run.GetAdjustedCPUTime();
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
};

// Runs the registered benchmarks and prints the ratios.
inline int run_with_ratios(int argc, char** argv, std::vector<std::pair<std::string, std::string>> pairs) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace morvantis::bench
