// Array Clone of a selection of 10^4 quads (a 100 by 100 grid sharing its
// points) into 3 x 3 x 3 places, 26 copies written through an element set
// that keeps what it is given, beside OpenCASCADE's copying transform of the
// same faces sewn into one shell, once per place (when installed).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/BenchRatio.h"
#include "foundation/CSys.h"
#include "geometry/mesh/Elements.h"

#if STAVORA_HAVE_OCCT_XFORM
#include <BRepBuilderAPI_Transform.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include "bench/OcctShape.h"
constexpr bool kHaveOcctXform = true;
#else
constexpr bool kHaveOcctXform = false;
#endif

namespace {

constexpr int kSide = 100;
constexpr int kCounts[3] = {2, 2, 2};
const Vec3<double> kStep(150, 150, 10);

// A set whose writes keep the new points and corner lists, as a mesh would.
class SinkElems : public Elements {
public:
    std::vector<Vec3<double>> written;
    std::vector<int> corners;
    int SketchColor(int) const override { return -1; }
    bool IsNurbsCurve(int) const override { return false; }
    bool IsNurbsCurve2(int) const override { return false; }
    st_GCoreVertex* WritePnt(const V3& pos) override {
        written.push_back(pos);
        return reinterpret_cast<st_GCoreVertex*>(written.size());
    }
    st_GCorePolygon* WriteElem(int e, const HostPnts& pnts) override {
        corners.push_back(pnts.Count());
        return reinterpret_cast<st_GCorePolygon*>(static_cast<uintptr_t>(e + 1));
    }
};

// A flat grid: OpenCASCADE makes planar faces only.
Vec3<double> GridPnt(int i, int j) {
    return Vec3<double>(i, j, 0);
}

void FillGrid(Elements& s) {
    for (int i = 0; i <= kSide; ++i)
        for (int j = 0; j <= kSide; ++j)
            s.points.Add(GridPnt(i, j), (kSide + 1) * (kSide + 1));
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j) {
            const int a = i * (kSide + 1) + j;
            const int q[4] = {a, a + kSide + 1, a + kSide + 2, a + 1};
            s.elements.AddList(q, 4);
        }
}

void BM_ArrayClone10000_Ours(benchmark::State& st) {
    SinkElems s;
    FillGrid(s);
    const CSys<double> cs;
    for (auto _ : st) {
        s.written.clear();
        s.corners.clear();
        benchmark::DoNotOptimize(s.ArrayClone(cs, kStep, kCounts, false));
    }
    st.counters["copies"] = double(s.corners.size()) / (kSide * kSide);
}
BENCHMARK(BM_ArrayClone10000_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT_XFORM
void BM_ArrayClone10000_Occt(benchmark::State& st) {
    std::vector<std::vector<Vec3<double>>> quads;
    for (int i = 0; i < kSide; ++i)
        for (int j = 0; j < kSide; ++j)
            quads.push_back({GridPnt(i, j), GridPnt(i + 1, j), GridPnt(i + 1, j + 1), GridPnt(i, j + 1)});
    const TopoDS_Shape sheet = OcctSewnFaces(quads);
    int copies = 0;
    for (auto _ : st) {
        copies = 0;
        for (int i = 0; i <= kCounts[0]; ++i)
            for (int j = 0; j <= kCounts[1]; ++j)
                for (int k = 0; k <= kCounts[2]; ++k) {
                    if (i == 0 && j == 0 && k == 0)
                        continue;
                    gp_Trsf t;
                    t.SetTranslation(gp_Vec(kStep.x * i, kStep.y * j, kStep.z * k));
                    BRepBuilderAPI_Transform copy(sheet, t, true);
                    benchmark::DoNotOptimize(copy.Shape());
                    ++copies;
                }
    }
    st.counters["copies"] = copies;
}
BENCHMARK(BM_ArrayClone10000_Occt)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithRatios(argc, argv, {"BM_ArrayClone10000"}, kHaveOcctXform);
}
