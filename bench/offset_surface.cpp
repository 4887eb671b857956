// The offset of one bicubic surface: our edge offset cuts a 4 x 4 bicubic
// patch back by 0.25 along one edge (records, offset edges, cut placement,
// cut segments, the split, the row pass and the welding) and samples the
// two pieces on a 16 x 16 grid each. When the build finds OpenCASCADE the
// same patch becomes a Geom_OffsetSurface at distance 0.25, sampled at as
// many points, in the same run; the ratio is printed at the end (ours /
// theirs; below 1 is faster). The operations differ (a cut back along the
// surface against a move along the normal): the ratio is the cost of
// making an offset piece that can be evaluated.

#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/BenchRatio.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/GOSur.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

#if STAVORA_HAVE_OCCT
#include <Geom_BSplineSurface.hxx>
#include <Geom_OffsetSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#endif

namespace {

using V3 = Vec3<double>;

constexpr int kSamples = 16;
constexpr double kOffset = 0.25;

V3 NetPnt(int u, int v) {
    const double x = u / 3.0, y = v / 3.0;
    return V3(x, y, 0.3 * std::sin(2 * x) * y + 0.1 * std::cos(3 * y));
}

double SampleSurf(const GridSurface<double>& s) {
    const double u0 = s.knotU.StartT(), u1 = s.knotU.EndT(), v0 = s.knotV.StartT(), v1 = s.knotV.EndT();
    double sum = 0;
    for (int i = 0; i < kSamples; ++i)
        for (int j = 0; j < kSamples; ++j) {
            V3 p;
            s.CalcPnt(p, u0 + (u1 - u0) * i / (kSamples - 1), v0 + (v1 - v0) * j / (kSamples - 1));
            sum += p.z;
        }
    return sum;
}

void BM_OffsetBicubic_Ours(benchmark::State& st) {
    for (auto _ : st) {
        Nurbs<double> m;
        for (int u = 0; u < 4; ++u)
            for (int v = 0; v < 4; ++v)
                m.pnts.AddPoint(NetPnt(u, v), 16);
        auto* s = new NurbsSurface<double>(&m.pnts);
        s->KnotUM().AllocDefKnot(3, false, 4);
        s->KnotVM().AllocDefKnot(3, false, 4);
        s->NetM().Alloc(4, 4);
        for (int u = 0; u < 4; ++u)
            for (int v = 0; v < 4; ++v) {
                const V3 q = NetPnt(u, v);
                s->NetM()[u][v].pw = Vec4<double>(q.x, q.y, q.z, 1.0);
                s->NetM()[u][v].pnt = u * 4 + v;
                s->NetM()[u][v].state = -1;
            }
        s->RefreshBox();
        s->AllocIso(1);
        s->elemIndex = 0;
        m.elems.Add(s, 1);
        m.AllocPntTopo();
        DynamicArray<EdgTopo> list;
        list.Add(EdgTopo{0, 0, 1}, 1);
        Loops<double> loops(new NurbsSrcObj<double, EdgTopo>(m, &list), e_LoopsMode_OpenScratch);
        OffsetEdgNurbs<double> op;
        DynamicArray<int> touched;
        OSur<double>::CreateOSurFromLoops(op.records, &op.shaEdgs, touched, m, loops);
        CreateOEdgFromLoops(op, op.shaEdgs, op.records, m.elems, loops);
        ArrIntrArr<double> values;
        for (int b = 0; b < loops.BranchCount(); ++b) {
            values.intr.Add(Interval(values.arr.Count(), 4), 4);
            for (int k = 0; k < 4; ++k)
                values.arr.Add(kOffset, 16);
        }
        const Loop<double>& lp = *loops.LoopAt(0);
        if (lp.Count() > 0 && lp.branches[0].reversed)
            for (int k = 0; k < values.arr.Count(); ++k)
                values.arr[k] = -values.arr[k];
        OEdge<double>::AllocOffsets(op.shaEdgs, loops, values, 0);
        GrpNewPntCnt cnt;
        Container<Element<double>> out;
        OSur<double>::CreateSurfOutFromOSurOEdg(cnt, m.pnts, out, m.elems, op.records, op.shaEdgs,
                                                e_OSegExtend(1), true, 0, 1e-9);
        double sum = 0;
        for (const Element<double>* e : out)
            if (const auto* g = dynamic_cast<const GridSurface<double>*>(e))
                sum += SampleSurf(*g);
        benchmark::DoNotOptimize(sum);
        if (out.Count() != 2)
            st.SkipWithError("the patch was not split in two");
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_OffsetBicubic_Ours);

#if STAVORA_HAVE_OCCT

void BM_OffsetBicubic_Occt(benchmark::State& st) {
    TColgp_Array2OfPnt poles(1, 4, 1, 4);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v) {
            const V3 q = NetPnt(u, v);
            poles.SetValue(u + 1, v + 1, gp_Pnt(q.x, q.y, q.z));
        }
    TColStd_Array1OfReal knots(1, 2);
    knots.SetValue(1, 0.0);
    knots.SetValue(2, 1.0);
    TColStd_Array1OfInteger mults(1, 2);
    mults.SetValue(1, 4);
    mults.SetValue(2, 4);
    for (auto _ : st) {
        Handle(Geom_BSplineSurface) base = new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
        Handle(Geom_OffsetSurface) off = new Geom_OffsetSurface(base, kOffset);
        // As many samples as our two pieces.
        double sum = 0;
        for (int i = 0; i < 2 * kSamples; ++i)
            for (int j = 0; j < kSamples; ++j)
                sum += off->Value(double(i) / (2 * kSamples - 1), double(j) / (kSamples - 1)).Z();
        benchmark::DoNotOptimize(sum);
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_OffsetBicubic_Occt);

#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(argc, argv,
                                          {{"BM_OffsetBicubic", "Occt", "OCCT", benchratio::kHaveOcct}});
}
