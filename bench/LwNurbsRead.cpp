// Reading a host layer of 10,000 NURBS surface polygons into the model: the
// host scans, the tag texts and the element rebuild, on one worker and on
// every processor thread. Prints the speed-up of the second over the first
// (wall-clock time; the rebuild is the part that runs in parallel).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/system/ThreadWrapper.h"
#include "host/mesh/LwNurbs.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/mesh/tests/LwNurbsTestTags.h"

namespace {

constexpr int kSurfaces = 10000;

// Weighted bicubic 5 x 5 nets in a row, each over its own points.
FakeMeshEdit& Layer() {
    static FakeMeshEdit* s_mesh = [] {
        auto* m = new FakeMeshEdit();
        std::mt19937 rng(1210);
        std::uniform_real_distribution<double> bump(-0.5, 0.5), weight(0.5, 2);
        for (int s = 0; s < kSurfaces; ++s) {
            TagGrid g;
            g.nu = g.nv = 5;
            g.pu = g.pv = 3;
            g.ku = g.kv = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
            for (int u = 0; u < 5; ++u)
                for (int v = 0; v < 5; ++v) {
                    g.pnts.push_back(m->AddPnt(6.0 * s + u, v, bump(rng)));
                    g.weights.push_back(weight(rng));
                }
            AddGrid(*m, g);
        }
        return m;
    }();
    s_mesh->MakeCurrent();
    return *s_mesh;
}

void Read(benchmark::State& st, int workers) {
    FakeMeshEdit& m = Layer();
    int elems = 0;
    for (auto _ : st) {
        const LwNurbs model(m.Op(), FakeMeshEdit::Global(), HOST_LAYER_PRIMARY, false, workers);
        const int n = model.elems.Count();
        benchmark::DoNotOptimize(n);
        elems = n;
    }
    if (elems != kSurfaces)
        st.SkipWithError("not every surface was read");
    st.SetItemsProcessed(st.iterations() * kSurfaces);
    st.counters["workers"] = double(g_tr_cnt);
}

void BM_LwNurbsRead_OneWorker(benchmark::State& st) {
    Read(st, 1);
}
void BM_LwNurbsRead_AllWorkers(benchmark::State& st) {
    Read(st, Thread::Count());
}
BENCHMARK(BM_LwNurbsRead_OneWorker)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LwNurbsRead_AllWorkers)->UseRealTime()->Unit(benchmark::kMillisecond);

// Console output as usual; the wall-clock time per iteration kept.
class WallReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> wall;  // seconds per iteration

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                wall[r.benchmark_name()] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    WallReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    benchmark::Shutdown();
    double one = 0, all = 0;
    for (const auto& [name, t] : rep.wall) {
        if (name.rfind("BM_LwNurbsRead_OneWorker", 0) == 0)
            one = t;
        if (name.rfind("BM_LwNurbsRead_AllWorkers", 0) == 0)
            all = t;
    }
    if (one > 0 && all > 0)
        std::printf("Reading %d surface polygons: %.2fx faster on %d threads than on one\n", kSurfaces,
                    one / all, Thread::Count());
    return 0;
}
