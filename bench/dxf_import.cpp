// DXF import of 10^3, 10^4 and 10^5 entities (half lines, half arcs on two
// layers): the collection and the build into one object per layer, against
// dxflib's parse of the same file into callbacks that keep nothing. The
// ratio stays flat as the file grows when the import is linear.

#include <benchmark/benchmark.h>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "BenchRatio.h"
#include "exchange/dxf/DxfRead.h"
#include "geometry/mesh/Elements.h"
#include "objects/gobj/GObj.h"

namespace {

// The model that the import is tied to. Nothing is added to it, and it answers no to both curve
// queries, so what is measured comes from the DXF file.
class NoElems : public Elements {
public:
    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
};

// The process id and the size in the name keep parallel runs and the three sizes apart. The stream
// is closed when the function returns, so the file is complete before it is read. The caller
// deletes it.
std::string PlanFile(int n) {
    const std::string path =
        "/tmp/stavora_bench_dxf_" + std::to_string(getpid()) + "_" + std::to_string(n) + ".dxf";
    std::ofstream out(path);
    // DXF is a run of line pairs, a group code and then its value. The two layers named here are
    // the ones the entities refer to by group 8.
    out << "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n2\n";
    out << "  0\nLAYER\n  2\nWalls\n 70\n0\n 62\n1\n  0\nLAYER\n  2\nDoors\n 70\n0\n 62\n3\n";
    out << "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < n; ++i) {
        // Places the entities on a grid 1000 wide; y uses integer division. Entity 2503 lands at x
        // = 503, y = 2 and, being odd, is an arc on Doors.
        const double x = i % 1000, y = i / 1000;
        if (i % 2 == 0)
            out << "  0\nLINE\n  8\nWalls\n 10\n"
                << x << "\n 20\n"
                << y << "\n 30\n0\n 11\n"
                << x + 0.5 << "\n 21\n"
                << y + 0.5 << "\n 31\n0\n";
        else
            out << "  0\nARC\n  8\nDoors\n 10\n"
                << x << "\n 20\n"
                << y << "\n 30\n0\n 40\n0.4\n 50\n10\n 51\n170\n";
    }
    out << "  0\nENDSEC\n  0\nEOF\n";
    return path;
}

void DxfImport_Ours(benchmark::State& st, int n) {
    const std::string path = PlanFile(n);
    for (auto _ : st) {
        // Declared first so that it is destroyed last, after the reader and the objects built
        // against it. All of these are made and torn down in each iteration, which is part of the
        // time.
        NoElems es;
        CdxfBObj dxf(es);
        if (!ReadDxfFile(path, dxf))
            st.SkipWithError("the file did not read");
        Container<GObj> objects;
        DxfBuildNotes notes;
        BuildDxfLayers(dxf, es, objects, notes);
        benchmark::DoNotOptimize(objects.Count());
    }
    // The file is written once before the loop and removed after it, so neither is timed; reading
    // it is.
    std::remove(path.c_str());
    st.SetItemsProcessed(st.iterations() * n);
}

void DxfImport_Parse(benchmark::State& st, int n) {
    const std::string path = PlanFile(n);
    for (auto _ : st) {
        // The adapter's callbacks are empty, so this row measures the file read and the parse
        // alone, a floor for our import.
        DL_CreationAdapter nothing;
        DL_Dxf dxf;
        benchmark::DoNotOptimize(dxf.in(path, &nothing));
    }
    std::remove(path.c_str());
    st.SetItemsProcessed(st.iterations() * n);
}

// BENCHMARK registers a function under its own name, so each size gets two small wrappers. Pasting
// 10k gives BM_DxfImport10k_Ours and BM_DxfImport10k_Parse.
#define STAVORA_DXF_BENCH(Name, n)                                       \
    void BM_DxfImport##Name##_Ours(benchmark::State& st) {               \
        DxfImport_Ours(st, n);                                           \
    }                                                                    \
    void BM_DxfImport##Name##_Parse(benchmark::State& st) {              \
        DxfImport_Parse(st, n);                                          \
    }                                                                    \
    BENCHMARK(BM_DxfImport##Name##_Ours)->Unit(benchmark::kMillisecond); \
    BENCHMARK(BM_DxfImport##Name##_Parse)->Unit(benchmark::kMillisecond);

// Each step is ten times the last, so a linear import takes about ten times as long from row to
// row.
STAVORA_DXF_BENCH(1k, 1000)
STAVORA_DXF_BENCH(10k, 10000)
STAVORA_DXF_BENCH(100k, 100000)
#undef STAVORA_DXF_BENCH

}  // namespace

int main(int argc, char** argv) {
    // The stems must match the names pasted by the macro, and "Parse" is the suffix of the row to
    // compare with. A new size needs an entry here as well.
    return benchratio::RunWithComparisons(argc, argv,
                                          {{"BM_DxfImport1k", "Parse", "dxflib parse", true},
                                           {"BM_DxfImport10k", "Parse", "dxflib parse", true},
                                           {"BM_DxfImport100k", "Parse", "dxflib parse", true}});
}
