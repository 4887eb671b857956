// Runs the benchmarks and prints ours/OCCT (or another library's) CPU-time
// ratios for the pairs named "<base>_Ours" (or another suffix of ours) and
// "<base>_Occt". With STAVORA_BENCH_RATIOS naming a
// file, each ratio is also appended there as one tab-separated row (name,
// our and their CPU nanoseconds per iteration, ratio), so that a script
// running several benchmarks can print them as one table. With repetitions
// (--benchmark_repetitions) a ratio compares the medians of the two sides:
// the other side's time alone swings by a third from run to run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace benchratio {

// Console output as usual; the CPU time per iteration of every run is kept
// for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Nanoseconds per iteration of every repetition, CPU and wall.
    std::map<std::string, std::vector<double>> cpu, real;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string key = KeyOf(r);
            // With --benchmark_report_aggregates_only the repetitions never
            // reach a reporter: their median stands for them.
            const bool lone_median =
                r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && cpu.count(key) == 0;
            if ((r.run_type == Run::RT_Iteration || lone_median) && r.iterations > 0) {
                const double unit = benchmark::GetTimeUnitMultiplier(r.time_unit);
                cpu[key].push_back(r.GetAdjustedCPUTime() / unit * 1e9);
                real[key].push_back(r.GetAdjustedRealTime() / unit * 1e9);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    // Paired by name and arguments: a warm-up, minimum time or time kind (a
    // budget in manual time against a measured real time) set on one side
    // does not part the pair.
    static std::string KeyOf(const Run& r) {
        benchmark::BenchmarkName key = r.run_name;
        key.min_time.clear();
        key.min_warmup_time.clear();
        key.time_type.clear();
        return key.str();
    }
};

// The median of a side's repetitions (the mean of the middle two of an
// even count); 0 for none.
inline double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    const size_t m = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + m, v.end());
    if (v.size() % 2)
        return v[m];
    return (v[m] + *std::max_element(v.begin(), v.begin() + m)) / 2;
}

// Whether the comparison libraries were found for this benchmark's build
// (OpenCASCADE, its booleans, CGAL).
#if STAVORA_HAVE_OCCT
inline constexpr bool kHaveOcct = true;
#else
inline constexpr bool kHaveOcct = false;
#endif
#if STAVORA_HAVE_OCCT_BOOL
inline constexpr bool kHaveOcctBool = true;
#else
inline constexpr bool kHaveOcctBool = false;
#endif
#if STAVORA_HAVE_CGAL
inline constexpr bool kHaveCgal = true;
#else
inline constexpr bool kHaveCgal = false;
#endif

// A name made at run time, kept for the whole run: a comparison keeps a
// pointer to its base.
inline const char* KeptName(std::string name) {
    static std::deque<std::string> names;
    return names.emplace_back(std::move(name)).c_str();
}

// One comparison: "<base>_Ours" against "<base>_<suffix>", the library
// named label when found. The ratio row is named base without "BM_", with
// "/<tag>" after it when a tag is given (a second library on one case).
struct Comparison {
    const char* base;
    const char* suffix;
    const char* label;
    bool have;
    const char* tag = nullptr;
    // Wall time instead of CPU time: for runs on worker threads, whose CPU
    // time the calling thread does not see.
    bool wall = false;
    // Our row's suffix: another of our forms (one worker, say) against the
    // same library.
    const char* ours = "Ours";
};

// Runs the benchmarks, then prints (and appends to STAVORA_BENCH_RATIOS)
// the ratio of every comparison whose library was found.
inline int RunWithComparisons(int argc, char** argv, const std::vector<Comparison>& list) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    benchmark::Shutdown();
    const char* path = std::getenv("STAVORA_BENCH_RATIOS");
    std::FILE* rows = path && *path ? std::fopen(path, "a") : nullptr;
    for (const Comparison& c : list) {
        if (!c.have)
            continue;
        const std::map<std::string, std::vector<double>>& times = c.wall ? rep.real : rep.cpu;
        const auto o = times.find(std::string(c.base) + "_" + c.ours);
        const auto t = times.find(std::string(c.base) + "_" + c.suffix);
        const double ours = o != times.end() ? Median(o->second) : 0;
        const double theirs = t != times.end() ? Median(t->second) : 0;
        if (ours > 0 && theirs > 0) {
            const std::string name = std::string(c.base + 3) + (c.tag ? std::string("/") + c.tag : "");
            std::printf("ratio %s ours/%s: %.3f\n", name.c_str(), c.label, ours / theirs);
            if (rows)
                std::fprintf(rows, "%s\t%.1f\t%.1f\t%.3f\n", name.c_str(), ours, theirs, ours / theirs);
        }
    }
    if (rows)
        std::fclose(rows);
    return 0;
}

// A line said after a run without errors when a library was not found.
struct NotFound {
    bool have;
    const char* line;
};

// RunWithComparisons, then the line of each library that was not found.
inline int RunWithComparisons(int argc, char** argv, const std::vector<Comparison>& list,
                              std::initializer_list<NotFound> missing) {
    const int rc = RunWithComparisons(argc, argv, list);
    for (const NotFound& m : missing)
        if (rc == 0 && !m.have)
            std::printf("%s\n", m.line);
    return rc;
}

// The pairs "<base>_Ours" and "<base>_Occt" against OpenCASCADE; bases are
// "BM_<name>"; the ratio line drops the "BM_".
inline int RunWithRatios(int argc, char** argv, std::initializer_list<const char*> bases,
                         bool haveOcct = kHaveOcct) {
    std::vector<Comparison> list;
    for (const char* c : bases)
        list.push_back(Comparison{c, "Occt", "OCCT", haveOcct});
    return RunWithComparisons(argc, argv, list, {{haveOcct, "OpenCASCADE not found: no ratio"}});
}

// Times run(object) over a fresh object per iteration: make() and the
// object's deletion stay outside the timing. The counter "faces" takes
// the last count run answered.
template <class Make, class Run>
void RunOnFresh(benchmark::State& st, Make make, Run run) {
    double faces = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto* object = make();
        st.ResumeTiming();
        faces = double(run(*object));
        benchmark::DoNotOptimize(faces);
        st.PauseTiming();
        delete object;
        st.ResumeTiming();
    }
    st.counters["faces"] = faces;
}

}  // namespace benchratio
