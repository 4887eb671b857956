// Tessellation of B-spline faces: a 3 x 3 grid of welded bicubic rational
// faces (8 x 8 control points each, uneven knots, weights 0.6 to 1.4) frozen
// into quads onto a fresh copy of the point table, neighbours sharing their
// edges' points, at the smallest density whose quads stay within a linear
// deflection of 0.005 (about 1/3000 of the model's size; measured at the
// quads' middles). When the build finds OpenCASCADE's mesher, the same nine
// faces are meshed with BRepMesh_IncrementalMesh at that deflection; the
// time ratio is printed at the end (ours / theirs; below 1 is faster).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/PatchGrid.h"
#include "bench/UnevenKnot.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/SurfTopo.h"

#if STAVORA_HAVE_OCCT
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Pnt.hxx>

#include "bench/OcctKnots.h"
#endif

namespace {

using V3 = Vec3<double>;

constexpr int kN = 8, kGrid = 3, kDeg = 3;
constexpr double kDeflection = 0.005;

// The height field the faces' control points lie on, and their weights;
// faces meet on shared control lines, so the weights agree there too.
double Height(double x, double y) {
    return 1.5 * std::sin(0.35 * x) * std::cos(0.3 * y);
}
double Weight(int gx, int gy) {
    return 1.0 + 0.4 * std::sin(1.3 * gx + 0.7 * gy);
}

struct Model {
    Points<double> table;
    Container<Surf> surfs;
    int density = 4;

    Model() {
        const int n = kGrid * (kN - 1) + 1;
        DynamicGrid<int> all;
        all.Alloc(n, n);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                all.rows[x][y] = table.AddPoint(V3(0.7 * x, 0.7 * y, Height(0.7 * x, 0.7 * y)), n * n);
        for (int i = 0; i < kGrid; ++i)
            for (int k = 0; k < kGrid; ++k) {
                DynamicGrid<int> idx;
                DynamicGrid<double> w;
                FillPatchGrid(idx, w, kN, [&all, i, k](int u, int v, int& index, double& weight) {
                    const int gx = i * (kN - 1) + u, gy = k * (kN - 1) + v;
                    index = all.rows[gx][gy];
                    weight = Weight(gx, gy);
                });
                auto* s = new NSurf(table);
                NurbsSurface<double>& g = *s->surf.GetM();
                if (!g.AllocGrid(idx, &w))
                    std::abort();
                // Uneven inner knots, the same on every face.
                g.KnotUM() = UnevenKnot(kDeg, kN, 0.3);
                g.KnotVM() = UnevenKnot(kDeg, kN, 0.25);
                g.RefreshBox();
                surfs.Add(s, kGrid * kGrid);
            }
    }

    // Quads of one tessellation at density d.
    int Freeze(int d, Points<double>& target, Container<Pol>& pols) const {
        SurfTopo topo(surfs, table);
        topo.AllocPntSurfI();
        topo.AllocEdges();
        Container<DynamicArray<int>> lists;
        for (int s = 0; s < surfs.Count(); ++s)
            surfs[s]->Freeze(pols, target, lists, topo, d);
        return pols.Count();
    }
};

// The largest distance, over every face and quad, between the surface at
// the quad's middle parameters and the middle of its four corners.
double Deviation(const Model& m, int d) {
    double worst = 0;
    for (int s = 0; s < m.surfs.Count(); ++s) {
        const NurbsSurface<double>& g = *static_cast<const NSurf*>(m.surfs[s])->surf.Get();
        DynamicArray<double> tu, tv;
        g.knotU.CalcNewtonIsoT(tu, d, false, 2);
        g.knotV.CalcNewtonIsoT(tv, d, false, 2);
        for (int j = 0; j + 1 < tu.Count(); ++j)
            for (int k = 0; k + 1 < tv.Count(); ++k) {
                V3 c[4], mid;
                g.CalcPnt(c[0], tu[j], tv[k]);
                g.CalcPnt(c[1], tu[j + 1], tv[k]);
                g.CalcPnt(c[2], tu[j + 1], tv[k + 1]);
                g.CalcPnt(c[3], tu[j], tv[k + 1]);
                g.CalcPnt(mid, 0.5 * (tu[j] + tu[j + 1]), 0.5 * (tv[k] + tv[k + 1]));
                const V3 quad = (c[0] + c[1] + c[2] + c[3]) * 0.25;
                worst = std::max(worst, (mid - quad).Length());
            }
    }
    return worst;
}

// The smallest density within the deflection.
int DeflectionDensity(const Model& m) {
    for (int d = 1; d < 64; ++d)
        if (Deviation(m, d) <= kDeflection)
            return d;
    return 64;
}

Model& Data() {
    static Model m;
    return m;
}

#if STAVORA_HAVE_OCCT

struct OcctFaces {
    std::vector<TopoDS_Face> faces;

    explicit OcctFaces(const Model& m) {
        for (int s = 0; s < m.surfs.Count(); ++s) {
            const NurbsSurface<double>& g = *static_cast<const NSurf*>(m.surfs[s])->surf.Get();
            TColgp_Array2OfPnt poles(1, kN, 1, kN);
            TColStd_Array2OfReal weights(1, kN, 1, kN);
            for (int u = 0; u < kN; ++u)
                for (int v = 0; v < kN; ++v) {
                    const V3 p = g.net[u][v].Pos();
                    poles.SetValue(u + 1, v + 1, gp_Pnt(p.x, p.y, p.z));
                    weights.SetValue(u + 1, v + 1, g.net[u][v].Weight());
                }
            const OcctKnots ku(g.knotU), kv(g.knotV);
            Handle(Geom_BSplineSurface) b =
                new Geom_BSplineSurface(poles, weights, ku.knots, kv.knots, ku.mults, kv.mults, kDeg, kDeg);
            faces.push_back(BRepBuilderAPI_MakeFace(b, 1e-7).Face());
        }
    }

    void Mesh() {
        for (TopoDS_Face& f : faces) {
            BRepTools::Clean(f);
            BRepMesh_IncrementalMesh mesh(f, kDeflection, false, 0.5, false);
        }
    }
};

OcctFaces& OcctData() {
    static OcctFaces f(Data());
    return f;
}

void BM_Freeze_Occt(benchmark::State& st) {
    OcctFaces& f = OcctData();
    for (auto _ : st)
        f.Mesh();
}

#endif

void BM_Freeze_Ours(benchmark::State& st) {
    Model& m = Data();
    static const int d = DeflectionDensity(m);
    int quads = 0;
    for (auto _ : st) {
        Points<double> t;
        t.Copy(m.table);
        Container<Pol> pols;
        quads = m.Freeze(d, t, pols);
        benchmark::DoNotOptimize(quads);
    }
    st.counters["triangles"] = 2 * quads;
    st.counters["density"] = d;
}
BENCHMARK(BM_Freeze_Ours)->Unit(benchmark::kMicrosecond);
#if STAVORA_HAVE_OCCT
BENCHMARK(BM_Freeze_Occt)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(argc, argv,
                                          {{"BM_Freeze", "Occt", "OCCT BRepMesh", benchratio::kHaveOcct}});
}
