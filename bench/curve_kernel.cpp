// Knot insertion and closest-point projection on a cubic B-spline of 24
// control points. Insertion copies the curve and inserts one knot (64
// parameters in turn); projection finds the nearest curve point of 256
// points scattered about the curve. When the build finds OpenCASCADE the
// same curve goes through Geom_BSplineCurve::InsertKnot and the point
// projector (GeomAPI_ProjectPointOnCurve, or Extrema_ExtPC where only the
// modelling data headers are installed) in the same run, and the time
// ratios are printed at the end (ours / theirs; below 1 is faster).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/WavyCubic.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/SegQuery.h"

#if STAVORA_HAVE_OCCT
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>

#include "bench/OcctKnots.h"
#if __has_include(<GeomAPI_ProjectPointOnCurve.hxx>) && STAVORA_HAVE_OCCT_ALGO
#include <GeomAPI_ProjectPointOnCurve.hxx>
// Chooses which body BM_Project_Occt gets. It is defined only inside the OpenCASCADE branch, so it
// may be tested only there.
#define STAVORA_OCCT_PROJECTOR 1
#else
#include <Extrema_ExtPC.hxx>
#include <GeomAdaptor_Curve.hxx>
#define STAVORA_OCCT_PROJECTOR 0
#endif
#endif

namespace {

using V3 = Vec3<double>;

constexpr int kInserts = 64;
constexpr int kPoints = 256;

// Both sides draw on this one set of inputs. The cubic has to be made first, since the parameters
// and the points are computed from it.
struct Data {
    BSplineSegment<double> cubic;
    std::vector<double> ts;  // insertion parameters inside the range
    std::vector<V3> pts;     // points about the curve

    Data() {
        MakeWavyCubic(cubic);
        uint32_t s = 12345;
        // Unsigned arithmetic wraps at 2^32, and the fixed seed makes every run use the same
        // numbers. Dropping the low 8 bits, the weakest of such a generator, leaves 24, so the
        // result lies in [0, 1): at most (2^24 - 1) / 2^24.
        auto next = [&s] {
            s = s * 1664525u + 1013904223u;
            return double(s >> 8) / double(1u << 24);
        };
        const double a = cubic.StartT(), b = cubic.EndT();
        // Keeps the insertions between 1% and 99% of the range, clear of the end knots. On a range
        // of 0 to 1 a draw of 0.5 gives 0.5, and a draw of 0 gives 0.01.
        for (int i = 0; i < kInserts; ++i)
            ts.push_back(a + (b - a) * (0.01 + 0.98 * next()));
        for (int i = 0; i < kPoints; ++i) {
            V3 p;
            cubic.CalcPnt(p, a + (b - a) * next());
            // Each coordinate is shifted by a value from -1 up to 1, so a point lies less than
            // about 1.74 from the curve point it came from.
            pts.push_back(p + V3(next() - 0.5, next() - 0.5, next() - 0.5) * 2.0);
        }
    }
};

// Built on the first call. The benchmarks call it before their loops, so the set-up is not timed.
const Data& D() {
    static const Data d;
    return d;
}

void BM_InsertKnot_Ours(benchmark::State& st) {
    const Data& d = D();
    DynamicArray<double> one;
    // One slot, overwritten in each iteration, so that filling the list costs no allocation inside
    // the loop.
    one.Add(0.0, 1);
    size_t i = 0;
    for (auto _ : st) {
        BSplineSegment<double> s;
        // A fresh copy each time keeps the curve at 24 control points before the insertion;
        // inserting into one curve over and over would make it grow. The Occt row copies its curve
        // inside the loop as well.
        s.Copy(d.cubic, false);
        one[0] = d.ts[i++ % d.ts.size()];
        s.InsertKnot(one);
        benchmark::DoNotOptimize(s.cp.data);
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_InsertKnot_Ours);

void BM_Project_Ours(benchmark::State& st) {
    const Data& d = D();
    const double big = std::numeric_limits<double>::max();
    Cut<double, V3> c;
    for (auto _ : st) {
        for (const V3& p : d.pts) {
            d.cubic.IteratePnt(c, p, big, 1e-12);
            benchmark::DoNotOptimize(c.t);
        }
    }
    // Counted per point, not per pass over the 256, so the reported rate is projections per
    // second.
    st.SetItemsProcessed(st.iterations() * kPoints);
}
BENCHMARK(BM_Project_Ours);

#if STAVORA_HAVE_OCCT

// OpenCASCADE arrays here start at 1, hence i + 1. It wants distinct knots with multiplicities: 0,
// 0, 0, 0 becomes the knot 0 with multiplicity 4. No weights are passed, as the cubic has none.
Handle(Geom_BSplineCurve) ToOcct(const BaseSeg<double>& seg) {
    const int n = seg.Count();
    TColgp_Array1OfPnt poles(1, n);
    for (int i = 0; i < n; ++i) {
        V3 p;
        seg.CalcCp(p, i);
        poles.SetValue(i + 1, gp_Pnt(p.x, p.y, p.z));
    }
    const OcctKnots k(seg.Knot());
    return new Geom_BSplineCurve(poles, k.knots, k.mults, seg.Degree());
}

void BM_InsertKnot_Occt(benchmark::State& st) {
    const Data& d = D();
    const Handle(Geom_BSplineCurve) src = ToOcct(d.cubic);
    size_t i = 0;
    for (auto _ : st) {
        // Copy returns a handle to the base geometry class, so it is cast down before InsertKnot
        // can be called.
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(src->Copy());
        c->InsertKnot(d.ts[i++ % d.ts.size()], 1, 0.0);
        benchmark::DoNotOptimize(c.get());
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_InsertKnot_Occt);

void BM_Project_Occt(benchmark::State& st) {
    const Data& d = D();
    const Handle(Geom_BSplineCurve) c = ToOcct(d.cubic);
#if STAVORA_OCCT_PROJECTOR
    GeomAPI_ProjectPointOnCurve proj;
    for (auto _ : st) {
        for (const V3& p : d.pts) {
            proj.Init(gp_Pnt(p.x, p.y, p.z), c);
            // LowerDistanceParameter throws when there is no solution, so the count is checked
            // first. A point with no perpendicular foot on the curve gives 0.
            double t = proj.NbPoints() > 0 ? proj.LowerDistanceParameter() : 0.0;
            benchmark::DoNotOptimize(t);
        }
    }
#else
    GeomAdaptor_Curve a(c);
    for (auto _ : st) {
        for (const V3& p : d.pts) {
            Extrema_ExtPC ext(gp_Pnt(p.x, p.y, p.z), a);
            // The extrema come as local solutions, so the nearest is picked by hand. Comparing
            // squared distances gives the same winner without a root. NbExt may be asked only
            // after IsDone; with no solution t stays 0.
            double best = std::numeric_limits<double>::max(), t = 0;
            if (ext.IsDone())
                for (int k = 1; k <= ext.NbExt(); ++k)
                    if (ext.SquareDistance(k) < best) {
                        best = ext.SquareDistance(k);
                        t = ext.Point(k).Parameter();
                    }
            benchmark::DoNotOptimize(t);
        }
    }
#endif
    st.SetItemsProcessed(st.iterations() * kPoints);
}
BENCHMARK(BM_Project_Occt);

#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithRatios(argc, argv, {"BM_InsertKnot", "BM_Project"});
}
