// Runs the benchmarks and prints ours/OCCT CPU-time ratios for the pairs
// named "<base>_Ours" and "<base>_Occt".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace benchratio {

// Console output as usual; the CPU time per iteration of every run is kept
// for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpu;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// Whether the comparison library was found for this benchmark's build.
#if STAVORA_HAVE_OCCT
inline constexpr bool kHaveOcct = true;
#else
inline constexpr bool kHaveOcct = false;
#endif

// bases are "BM_<name>"; the ratio line drops the "BM_".
inline int RunWithRatios(int argc, char** argv, std::initializer_list<const char*> bases,
                         bool haveOcct = kHaveOcct) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    benchmark::Shutdown();
    if (!haveOcct) {
        std::printf("OpenCASCADE not found: no ratio\n");
        return 0;
    }
    for (const char* c : bases) {
        const auto o = rep.cpu.find(std::string(c) + "_Ours");
        const auto t = rep.cpu.find(std::string(c) + "_Occt");
        if (o != rep.cpu.end() && t != rep.cpu.end() && t->second > 0)
            std::printf("ratio %s ours/OCCT: %.3f\n", c + 3, o->second / t->second);
    }
    return 0;
}

}  // namespace benchratio
