// System services: the worker split against a plain loop, unit texts
// against bare snprintf, and folder scans against std::filesystem.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/system/SysIO.h"
#include "foundation/system/ThreadWrapper.h"
#include "foundation/Units.h"

namespace {

// One summation job for TrEvalClass, which is handed the object by BM_WorkerSplit. The input is
// only read, and each worker writes its own slot of part, so the ranges need no lock. The slots
// are added up in EndTR.
struct SqrtSum {
    const std::vector<double>* in = nullptr;
    std::vector<double> part;  // one sum per worker
    double sum = 0;

    int TrSize() const { return int(in->size()); }
    bool TrIsAlone(int n) const { return n < 1000; }
    // Zeroing matters as well as sizing: a slot that no range fills then adds nothing to the
    // total.
    void AllocTR(int cnt) { part.assign(size_t(cnt), 0.0); }
    void EvalTR(const Interval& r) {
        // Summing into a local keeps the inner loop off part, whose neighbouring slots can share a
        // cache line between workers.
        double s = 0;
        for (int i = r.start; i < r.start + r.count; ++i)
            s += std::sqrt((*in)[size_t(i)]);
        // A negative g_trI means there is no worker slot, so the result goes straight to sum.
        // Otherwise the slot is assigned, not added to, which relies on one range per worker.
        if (g_trI < 0)
            sum = s;
        else
            part[size_t(g_trI)] = s;
    }
    void EndTR() {
        // With fewer than two workers sum already holds the result, and adding up part would
        // overwrite it.
        if (g_tr_cnt < 2)
            return;
        sum = 0;
        for (double p : part)
            sum += p;
    }
};

void BM_WorkerSplit(benchmark::State& st) {
    std::vector<double> in(size_t(st.range(0)));
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = double(i);
    for (auto _ : st) {
        SqrtSum s;
        s.in = &in;
        TrEvalClass<SqrtSum>(s, -1);
        benchmark::DoNotOptimize(s.sum);
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
// Wall time, because the CPU time of the calling thread would leave out work done on other
// threads.
BENCHMARK(BM_WorkerSplit)->Arg(1 << 12)->Arg(1 << 16)->Arg(1 << 20)->UseRealTime();

void BM_PlainLoop(benchmark::State& st) {
    std::vector<double> in(size_t(st.range(0)));
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = double(i);
    for (auto _ : st) {
        double s = 0;
        for (double v : in)
            s += std::sqrt(v);
        benchmark::DoNotOptimize(s);
    }
    st.SetItemsProcessed(st.iterations() * st.range(0));
}
BENCHMARK(BM_PlainLoop)->Arg(1 << 12)->Arg(1 << 16)->Arg(1 << 20)->UseRealTime();

void BM_UnitsPrintfDist(benchmark::State& st) {
    DynamicString<char> s;
    double v = 0.0001;
    for (auto _ : st) {
        Units::PrintfDist(s, v, e_DistAutoMetric, -1);
        benchmark::DoNotOptimize(s.GetString());
        // Walks through magnitudes so that no single text is measured: 49 values from 0.0001 up to
        // about 1.15e7, then over again. BM_Snprintf takes the same steps.
        v = v < 1e7 ? v * 1.7 : 0.0001;
    }
}
BENCHMARK(BM_UnitsPrintfDist);

void BM_Snprintf(benchmark::State& st) {
    char buf[128];
    double v = 0.0001;
    for (auto _ : st) {
        snprintf(buf, sizeof buf, "%s%.4f[%s]", "", v, "mm");
        benchmark::DoNotOptimize(buf);
        v = v < 1e7 ? v * 1.7 : 0.0001;
    }
}
BENCHMARK(BM_Snprintf);

// A folder of 500 files, half of them matching the mask.
struct ScanFolder {
    ScanFolder() {
        std::string t = "/tmp/stavora_bench_scan_XXXXXX";
        // mkdtemp writes the final name into t itself. If it fails, dir stays empty and the
        // destructor removes nothing.
        if (mkdtemp(t.data()) == nullptr)
            return;
        dir = t;
        // Odd numbers get the matching extension: shape0.txt, shape1.s3d, 250 of each. The
        // temporary stream closes at the end of the statement, so the files are complete before a
        // scan.
        for (int i = 0; i < 500; ++i)
            std::ofstream(dir + "/shape" + std::to_string(i) + (i % 2 ? ".s3d" : ".txt")) << i;
    }
    ~ScanFolder() {
        // The error_code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

void BM_ScanFiles(benchmark::State& st) {
    ScanFolder f;
    for (auto _ : st) {
        Container<WFILE> files;
        SysIO::ScanFiles(files, f.dir.c_str(), "*.s3d", false);
        benchmark::DoNotOptimize(files.Count());
    }
}
BENCHMARK(BM_ScanFiles);

void BM_FilesystemIterate(benchmark::State& st) {
    ScanFolder f;
    for (auto _ : st) {
        std::vector<std::string> files;
        // Stays in the one folder, without descending, and stores full path strings, so building
        // the list is timed too.
        for (const auto& e : std::filesystem::directory_iterator(f.dir))
            if (!e.is_directory() && e.path().extension() == ".s3d")
                files.push_back(e.path().string());
        benchmark::DoNotOptimize(files.size());
    }
}
BENCHMARK(BM_FilesystemIterate);

}  // namespace
