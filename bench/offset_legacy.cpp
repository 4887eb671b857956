// The older offset of a closed 1000-vertex polyline, against OpenCASCADE's
// planar wire offset and Clipper's polygon offset on the same outline.
#include <benchmark/benchmark.h>

#include "bench/BenchRatio.h"
#include "bench/OffsetOutline.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/offset/curves/OffsetSegLegacy.h"

namespace {

using namespace offsetoutline;

void BM_OffsetPolyline_Ours(benchmark::State& st) {
    Container<BaseSeg<double>> src;
    for (int i = 0; i < kVertices; ++i)
        src.Add(new LineSegment<double>(Vertex(i), Vertex((i + 1) % kVertices)), kVertices);
    NOffsetParam p;
    p.dist = kDist;
    p.side = e_CwAcw_Cw;  // outwards of an anticlockwise outline
    p.thresh = 1e-6;
    for (auto _ : st) {
        Container<BaseSeg<double>> out;
        OffsetSegLegacy<double>::OffsetLegacy(true, out, src, p, true, nullptr, 1e-9);
        // Nearly parallel neighbours get a short step line between them.
        if (out.Count() < kVertices)
            st.SkipWithError("the offset lost segments");
        benchmark::DoNotOptimize(out.Count());
        st.counters["segments"] = out.Count();
    }
}
BENCHMARK(BM_OffsetPolyline_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT_OFFSET
BENCHMARK(OcctOffset)->Name("BM_OffsetPolyline_Occt")->Unit(benchmark::kMillisecond);
#endif

#if STAVORA_HAVE_CLIPPER
BENCHMARK(ClipperOffset)->Name("BM_OffsetPolyline_Clipper")->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(
        argc, argv,
        {{"BM_OffsetPolyline", "Occt", "OCCT", STAVORA_HAVE_OCCT_OFFSET != 0},
         {"BM_OffsetPolyline", "Clipper", "Clipper", STAVORA_HAVE_CLIPPER != 0, "Clipper"}});
}
