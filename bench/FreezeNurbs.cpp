// Freezing a model of 100 NURBS patches (a 10 x 10 sheet of bicubic
// rational patches of 4 x 4 control points, neighbours on shared boundary
// points) at 8 divisions per iso interval: the whole operation (sampling,
// shared edges and their weld, the quads, the remap onto the result's
// table), its surfaces sampled on one worker and on all. When the build finds
// OpenCASCADE's mesher, the same patches as Geom_BSplineSurface faces are
// meshed with BRepMesh_IncrementalMesh (serial and parallel) at the linear
// deflection our quads reach; the CPU-time ratios of the calling thread are
// printed at the end (ours / theirs; below 1 is faster). The sheet welds to
// (10 * 24 + 1)^2 points.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "bench/BenchRatio.h"
#include "bench/PatchGrid.h"
#include "foundation/system/ThreadWrapper.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/nurbs/FreezeNurbs.h"

#if STAVORA_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <TopoDS_Builder.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include "bench/OcctKnots.h"
#endif

namespace {

constexpr int kSide = 10, kN = 4, kDiv = 8;
constexpr int kNet = kSide * (kN - 1) + 1;  // points along the sheet

struct Sheet {
    Nurbs<double> model;
    double deflection = 0;

    Sheet() {
        for (int i = 0; i < kNet; ++i)
            for (int j = 0; j < kNet; ++j) {
                const double x = 0.5 * i, y = 0.5 * j;
                model.pnts.AddPoint(Vec3<double>(x, y, std::sin(0.4 * x) * std::cos(0.3 * y)), kNet * kNet);
            }
        for (int a = 0; a < kSide; ++a)
            for (int b = 0; b < kSide; ++b) {
                auto* s = new NurbsSurface<double>(&model.pnts);
                DynamicGrid<int> idx;
                DynamicGrid<double> w;
                FillPatchGrid(idx, w, kN, [a, b](int u, int v, int& index, double& weight) {
                    const int i = a * (kN - 1) + u, j = b * (kN - 1) + v;
                    index = i * kNet + j;
                    // Inner points weighted; boundary rows at 1, so that
                    // neighbours agree along their shared edges.
                    const bool inner = u > 0 && u < kN - 1 && v > 0 && v < kN - 1;
                    weight = inner ? 1.0 + 0.3 * std::sin(1.1 * i + 0.7 * j) : 1.0;
                });
                s->AllocGrid(idx, &w);
                s->elemIndex = model.elems.Count();
                model.elems.Add(s, kSide * kSide);
            }
        model.AllocPntTopo();
        deflection = Deviation();
    }

    // The largest distance between a patch at a quad's middle parameters and
    // the middle of the quad's corners.
    double Deviation() const {
        double worst = 0;
        for (const Element<double>* e : model.elems) {
            const auto* s = static_cast<const NurbsSurface<double>*>(e);
            const int n = kDiv * 3;  // iso intervals of a bicubic patch, divided
            const double u0 = s->knotU.StartT(), u1 = s->knotU.EndT();
            const double v0 = s->knotV.StartT(), v1 = s->knotV.EndT();
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    const double ua = u0 + (u1 - u0) * j / n, ub = u0 + (u1 - u0) * (j + 1) / n;
                    const double va = v0 + (v1 - v0) * k / n, vb = v0 + (v1 - v0) * (k + 1) / n;
                    Vec3<double> c[4], mid;
                    s->CalcPnt(c[0], ua, va);
                    s->CalcPnt(c[1], ub, va);
                    s->CalcPnt(c[2], ub, vb);
                    s->CalcPnt(c[3], ua, vb);
                    s->CalcPnt(mid, 0.5 * (ua + ub), 0.5 * (va + vb));
                    worst = std::max(worst, (mid - (c[0] + c[1] + c[2] + c[3]) * 0.25).Length());
                }
        }
        return worst;
    }
};

Sheet& Data() {
    static Sheet s;
    return s;
}

void Freeze(benchmark::State& st, int workers) {
    const Sheet& s = Data();
    int quads = 0, points = 0;
    for (auto _ : st) {
        FreezeNurbs<double> f(s.model);
        f.workers = workers;
        f.AllocFixed(s.model, kDiv, true);
        quads = f.elems.Count();
        points = f.pnts.Count();
        benchmark::DoNotOptimize(f.elems.items);
    }
    st.counters["quads"] = quads;
    st.counters["points"] = points;
    st.counters["deflection"] = s.deflection;
}

void BM_FreezeNurbs_One_Ours(benchmark::State& st) {
    Freeze(st, 1);
}
BENCHMARK(BM_FreezeNurbs_One_Ours)->Unit(benchmark::kMillisecond);

void BM_FreezeNurbs_All_Ours(benchmark::State& st) {
    Freeze(st, Thread::Count());
}
BENCHMARK(BM_FreezeNurbs_All_Ours)->Unit(benchmark::kMillisecond);

#if STAVORA_HAVE_OCCT

// The patches as one compound of faces.
TopoDS_Compound OcctSheet() {
    const Sheet& s = Data();
    TopoDS_Builder builder;
    TopoDS_Compound c;
    builder.MakeCompound(c);
    for (const Element<double>* e : s.model.elems) {
        const auto* g = static_cast<const NurbsSurface<double>*>(e);
        TColgp_Array2OfPnt poles(1, kN, 1, kN);
        TColStd_Array2OfReal weights(1, kN, 1, kN);
        for (int u = 0; u < kN; ++u)
            for (int v = 0; v < kN; ++v) {
                const Vec3<double> p = g->net[u][v].Pos();
                poles.SetValue(u + 1, v + 1, gp_Pnt(p.x, p.y, p.z));
                weights.SetValue(u + 1, v + 1, g->net[u][v].Weight());
            }
        const OcctKnots ku(g->knotU), kv(g->knotV);
        Handle(Geom_BSplineSurface) b = new Geom_BSplineSurface(poles, weights, ku.knots, kv.knots, ku.mults,
                                                                kv.mults, g->knotU.p, g->knotV.p);
        builder.Add(c, BRepBuilderAPI_MakeFace(b, 1e-7).Face());
    }
    return c;
}

void Mesh(benchmark::State& st, bool parallel) {
    const double deflection = Data().deflection;
    TopoDS_Compound c = OcctSheet();
    for (auto _ : st) {
        BRepTools::Clean(c);
        BRepMesh_IncrementalMesh mesh(c, deflection, false, 0.5, parallel);
        benchmark::DoNotOptimize(mesh.IsDone());
    }
    st.counters["deflection"] = deflection;
}

void BM_FreezeNurbs_One_Occt(benchmark::State& st) {
    Mesh(st, false);
}
BENCHMARK(BM_FreezeNurbs_One_Occt)->Unit(benchmark::kMillisecond);

void BM_FreezeNurbs_All_Occt(benchmark::State& st) {
    Mesh(st, true);
}
BENCHMARK(BM_FreezeNurbs_All_Occt)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(
        argc, argv,
        {{"BM_FreezeNurbs_One", "Occt", "OCCT BRepMesh", benchratio::kHaveOcct},
         {"BM_FreezeNurbs_All", "Occt", "OCCT BRepMesh", benchratio::kHaveOcct}});
}
