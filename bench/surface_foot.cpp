// Feet of points and rays on a bicubic surface over a 9 x 8 net (clamped,
// uneven knots, a wavy height), for 256 points near the surface and 256
// rays through surface points, each taken in turn. Ours: the secant foot
// (projection tree built once, before timing) and the cell search of the
// grid surface for points; the ray search for rays. When the build finds
// OpenCASCADE, the same surface and queries run through its point projector
// (set up once for the surface) and its curve-surface intersection with a
// line, and the ratios (ours / theirs) are printed at the end. Counters
// made before timing: mean foot distance (dist), hits per ray line (hits,
// and hitsShallow for lines at a few degrees to the surface, which cross it
// several times), and, on the comparison side, the feet and hits of theirs
// that ours miss and ours that they lack.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/UnevenKnot.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfSecantFoot.h"

#if STAVORA_HAVE_OCCT_ALGO
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Line.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Lin.hxx>
#include <gp_Pnt.hxx>

#include "bench/OcctKnots.h"
#endif

namespace {

using V3 = Vec3<double>;

constexpr int kQueries = 256;
constexpr int kNu = 9, kNv = 8, kDeg = 3;

// Numbers in [0, 1) from a linear congruential sequence.
struct Lcg {
    uint32_t s;
    double operator()() {
        s = s * 1664525u + 1013904223u;
        return double(s >> 8) / double(1u << 24);
    }
};

struct Data {
    Points<double> pts;
    std::unique_ptr<NurbsSurface<double>> sur;
    std::vector<V3> targets;          // points near the surface
    std::vector<BRay3<double>> rays;  // unit rays through surface points
    // Lines at a few degrees to the surface through surface points, which
    // cross it several times: for the hit counts only, never timed.
    std::vector<BRay3<double>> shallow;

    Data() {
        sur = std::make_unique<NurbsSurface<double>>(&pts);
        sur->KnotUM() = UnevenKnot(kDeg, kNu, 0.3);
        sur->KnotVM() = UnevenKnot(kDeg, kNv, 0.25);
        sur->NetM().Alloc(kNu, kNv);
        for (int u = 0; u < kNu; ++u)
            for (int v = 0; v < kNv; ++v) {
                const V3 p(u, v, std::sin(0.7 * u) * std::cos(0.5 * v) * 2);
                sur->NetM()[u][v].pw = Vec4<double>(p, 1.0);
                sur->NetM()[u][v].pnt = pts.AddPoint(p, kNu * kNv);
            }
        sur->RefreshBox();
        sur->AllocIso(1);
        Lcg next{12345};
        for (int i = 0; i < kQueries; ++i) {
            V3 q;
            sur->CalcPnt(q, next(), next());
            targets.push_back(q + V3(next() - 0.5, next() - 0.5, next() - 0.5) * 0.6);
            sur->CalcPnt(q, next(), next());
            V3 d(next() - 0.5, next() - 0.5, -1.5);
            d = d * (1 / d.Length());
            rays.emplace_back(q - d * 5.0, d);
        }
        Lcg other{777};
        for (int i = 0; i < kQueries; ++i) {
            V3 q;
            sur->CalcPnt(q, other(), other());
            const double phi = 6.283185307179586 * other();
            V3 d(std::cos(phi), std::sin(phi), 0.4 * (other() - 0.5));
            d = d * (1 / d.Length());
            shallow.emplace_back(q - d * 6.0, d);
        }
    }
};

const Data& Get() {
    static const Data d;
    return d;
}

constexpr double kRayTol = 1e-9;

void BM_SurfFootSecant_Ours(benchmark::State& st) {
    const Data& d = Get();
    d.sur->TreeDefer();
    SurFoot<double> foot;
    int i = 0, found = 0;
    for (auto _ : st) {
        const SecantSurfPos<double> target(d.targets[i]);
        found += IterateSecantSurfPnt<double, V3>(foot, *d.sur, target, Range<double>(1e-10, 1e3), nullptr);
        benchmark::DoNotOptimize(foot);
        i = (i + 1) % kQueries;
    }
    st.counters["found"] = double(found) / double(st.iterations());
}

// Mean foot distance over the queries, counted before timing.
double MeanFootDist(const Data& d) {
    double sum = 0;
    SurFoot<double> foot;
    for (const V3& q : d.targets)
        if (d.sur->IteratePnt(foot, q, Range<double>(0, 1e3)))
            sum += foot.dist;
    return sum / kQueries;
}

// Every hit of a ray's line, counted before timing.
int CountRayHits(const Data& d, const BRay3<double>& r) {
    DynamicArray<SurFoot<double>> feet;
    d.sur->IterateRay25(feet, r, kRayTol);
    return feet.Count();
}

void BM_SurfFootGrid_Ours(benchmark::State& st) {
    const Data& d = Get();
    st.counters["dist"] = MeanFootDist(d);
    SurFoot<double> foot;
    int i = 0, found = 0;
    for (auto _ : st) {
        found += d.sur->IteratePnt(foot, d.targets[i], Range<double>(0, 1e3));
        benchmark::DoNotOptimize(foot);
        i = (i + 1) % kQueries;
    }
    st.counters["found"] = double(found) / double(st.iterations());
}

void BM_SurfRayHit_Ours(benchmark::State& st) {
    const Data& d = Get();
    int hits = 0, shallow = 0;
    for (int k = 0; k < kQueries; ++k) {
        hits += CountRayHits(d, d.rays[k]);
        shallow += CountRayHits(d, d.shallow[k]);
    }
    st.counters["hits"] = double(hits) / kQueries;
    st.counters["hitsShallow"] = double(shallow) / kQueries;
    SurFoot<double> foot;
    int i = 0, found = 0;
    for (auto _ : st) {
        found += d.sur->IterateRay(foot, d.rays[i], kRayTol);
        benchmark::DoNotOptimize(foot);
        i = (i + 1) % kQueries;
    }
    st.counters["found"] = double(found) / double(st.iterations());
}
BENCHMARK(BM_SurfFootSecant_Ours);
BENCHMARK(BM_SurfFootGrid_Ours);
BENCHMARK(BM_SurfRayHit_Ours);

#if STAVORA_HAVE_OCCT_ALGO

Handle(Geom_BSplineSurface) ToOcct(const Data& d) {
    TColgp_Array2OfPnt poles(1, kNu, 1, kNv);
    for (int u = 0; u < kNu; ++u)
        for (int v = 0; v < kNv; ++v) {
            const V3 p = d.sur->net[u][v].Pos();
            poles.SetValue(u + 1, v + 1, gp_Pnt(p.x, p.y, p.z));
        }
    const OcctKnots ku(d.sur->knotU), kv(d.sur->knotV);
    return new Geom_BSplineSurface(poles, ku.knots, kv.knots, ku.mults, kv.mults, kDeg, kDeg);
}

// The projector is set up once for the surface, as our tree is. Before
// timing, each query's nearest foot is compared with ours (ours gives the
// distance of a query, or a negative value when it finds none): missed
// counts the queries where ours is farther by more than 1e-7.
template <class Ours>
void ProjectOcct(benchmark::State& st, Ours&& ours) {
    const Data& d = Get();
    const Handle(Geom_BSplineSurface) g = ToOcct(d);
    GeomAPI_ProjectPointOnSurf proj;
    proj.Init(g, 0, 1, 0, 1);
    double sum = 0;
    int missed = 0;
    for (int k = 0; k < kQueries; ++k) {
        const V3& p = d.targets[k];
        proj.Perform(gp_Pnt(p.x, p.y, p.z));
        if (proj.NbPoints() == 0)
            continue;
        const double theirs = proj.LowerDistance();
        sum += theirs;
        const double our = ours(p);
        missed += our < 0 || our > theirs + 1e-7;
    }
    st.counters["dist"] = sum / kQueries;
    st.counters["missed"] = missed;
    int i = 0, found = 0;
    for (auto _ : st) {
        const V3& p = d.targets[i];
        proj.Perform(gp_Pnt(p.x, p.y, p.z));
        if (proj.NbPoints() > 0) {
            double u, v;
            proj.LowerDistanceParameters(u, v);
            benchmark::DoNotOptimize(u);
            ++found;
        }
        i = (i + 1) % kQueries;
    }
    st.counters["found"] = double(found) / double(st.iterations());
}

void BM_SurfFootSecant_Occt(benchmark::State& st) {
    const Data& d = Get();
    d.sur->TreeDefer();
    ProjectOcct(st, [&d](const V3& p) {
        SurFoot<double> foot;
        return IterateSecantSurfPnt<double, V3>(foot, *d.sur, SecantSurfPos<double>(p),
                                                Range<double>(1e-10, 1e3), nullptr)
                   ? foot.dist
                   : -1.0;
    });
}
void BM_SurfFootGrid_Occt(benchmark::State& st) {
    const Data& d = Get();
    ProjectOcct(st, [&d](const V3& p) {
        SurFoot<double> foot;
        return d.sur->IteratePnt(foot, p, Range<double>(0, 1e3)) ? foot.dist : -1.0;
    });
}

// Their hits of each line, against ours: missed counts those of theirs
// that no hit of ours lies within 1e-6 of, extra ours that none of theirs
// does.
struct HitCounts {
    int hits = 0, missed = 0, extra = 0;
};
HitCounts CompareHits(const Data& d, const Handle(Geom_BSplineSurface) & g,
                      const std::vector<BRay3<double>>& rays) {
    HitCounts n;
    DynamicArray<SurFoot<double>> feet;
    for (const BRay3<double>& r : rays) {
        const Handle(Geom_Line) line =
            new Geom_Line(gp_Pnt(r.o.x, r.o.y, r.o.z), gp_Dir(r.d.x, r.d.y, r.d.z));
        GeomAPI_IntCS inter(line, g);
        if (!inter.IsDone())
            continue;
        feet.Reset();
        d.sur->IterateRay25(feet, r, kRayTol);
        std::vector<V3> theirs;
        for (int j = 1; j <= inter.NbPoints(); ++j) {
            const gp_Pnt t = inter.Point(j);
            theirs.emplace_back(t.X(), t.Y(), t.Z());
        }
        n.hits += int(theirs.size());
        for (const V3& t : theirs) {
            bool near = false;
            for (const SurFoot<double>& f : feet)
                near = near || f.pnt.Dist(t) <= 1e-6;
            n.missed += !near;
        }
        for (const SurFoot<double>& f : feet) {
            bool near = false;
            for (const V3& t : theirs)
                near = near || f.pnt.Dist(t) <= 1e-6;
            n.extra += !near;
        }
    }
    return n;
}

// The counts are made before timing, for the timed rays and the shallow
// lines.
void BM_SurfRayHit_Occt(benchmark::State& st) {
    const Data& d = Get();
    const Handle(Geom_BSplineSurface) g = ToOcct(d);
    const HitCounts timed = CompareHits(d, g, d.rays), shallow = CompareHits(d, g, d.shallow);
    st.counters["hits"] = double(timed.hits) / kQueries;
    st.counters["missed"] = timed.missed;
    st.counters["extra"] = timed.extra;
    st.counters["hitsShallow"] = double(shallow.hits) / kQueries;
    st.counters["missedShallow"] = shallow.missed;
    st.counters["extraShallow"] = shallow.extra;
    int i = 0, found = 0;
    for (auto _ : st) {
        const BRay3<double>& r = d.rays[i];
        const Handle(Geom_Line) line =
            new Geom_Line(gp_Pnt(r.o.x, r.o.y, r.o.z), gp_Dir(r.d.x, r.d.y, r.d.z));
        GeomAPI_IntCS inter(line, g);
        // The nearest hit along the line, as ours answers.
        double best = 1e300;
        if (inter.IsDone())
            for (int k = 1; k <= inter.NbPoints(); ++k) {
                double u, v, w;
                inter.Parameters(k, u, v, w);
                best = std::min(best, w);
            }
        found += best < 1e300;
        benchmark::DoNotOptimize(best);
        i = (i + 1) % kQueries;
    }
    st.counters["found"] = double(found) / double(st.iterations());
}
BENCHMARK(BM_SurfFootSecant_Occt);
BENCHMARK(BM_SurfFootGrid_Occt);
BENCHMARK(BM_SurfRayHit_Occt);

constexpr bool kHaveAlgo = true;
#else
constexpr bool kHaveAlgo = false;
#endif

}  // namespace

int main(int argc, char** argv) {
    if (!kHaveAlgo) {
        const int rc = benchratio::RunWithComparisons(argc, argv, {});
        if (rc == 0)
            std::printf("OpenCASCADE's projection and intersection not found: no ratio\n");
        return rc;
    }
    return benchratio::RunWithComparisons(argc, argv,
                                          {{"BM_SurfFootSecant", "Occt", "OCCT", true},
                                           {"BM_SurfFootGrid", "Occt", "OCCT", true},
                                           {"BM_SurfRayHit", "Occt", "OCCT", true}});
}
