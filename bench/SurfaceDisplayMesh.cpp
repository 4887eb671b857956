// The host display's tessellation of one NURBS surface polygon: a bicubic
// rational face of 12 x 12 control points (uneven knots, weights 0.6 to 1.4)
// meshed in single precision at the default "Nurbs Divisions" (16), with
// normals and the per-point weights the host carries the mesh along with.
// When the build finds OpenCASCADE's mesher, the same face is meshed with
// BRepMesh_IncrementalMesh at the linear deflection our quads reach
// (measured at their middles); the time ratio is printed at the end (ours /
// theirs; below 1 is faster).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "bench/BenchRatio.h"
#include "bench/UnevenKnot.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "host/nurbs/NurbsFreeze.h"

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

constexpr int kN = 12, kDeg = 3, kSteps = 16;

struct Face {
    NurbsSurface<double> exact;
    NurbsSurface<float> display;
    double deflection = 0;

    Face() {
        exact.KnotUM() = UnevenKnot(kDeg, kN, 0.3);
        exact.KnotVM() = UnevenKnot(kDeg, kN, 0.25);
        exact.NetM().Alloc(kN, kN);
        for (int u = 0; u < kN; ++u)
            for (int v = 0; v < kN; ++v) {
                const double x = 0.7 * u, y = 0.7 * v, z = 1.5 * std::sin(0.35 * x) * std::cos(0.3 * y);
                const double w = 1.0 + 0.4 * std::sin(1.3 * u + 0.7 * v);
                exact.NetM()[u][v].pw = Vec4<double>(x * w, y * w, z * w, w);
                exact.NetM()[u][v].pnt = u * kN + v;
            }
        // The polygon type rebuilds the face in single precision.
        display.KnotUM().AllocEmpty(kDeg, false, kN);
        display.KnotVM().AllocEmpty(kDeg, false, kN);
        for (int j = 0; j < exact.knotU.Count(); ++j) {
            display.KnotUM()[j] = float(exact.knotU[j]);
            display.KnotVM()[j] = float(exact.knotV[j]);
        }
        display.NetM().Alloc(kN, kN);
        for (int u = 0; u < kN; ++u)
            for (int v = 0; v < kN; ++v) {
                const Vec4<double>& p = exact.net[u][v].pw;
                display.NetM()[u][v].pw = Vec4<float>(float(p.x), float(p.y), float(p.z), float(p.w));
                display.NetM()[u][v].pnt = u * kN + v;
            }
        deflection = Deviation();
    }

    // The largest distance between the surface at a quad's middle
    // parameters and the middle of its four corners.
    double Deviation() const {
        DynamicArray<double> tu, tv;
        exact.knotU.Calc5IsoT(tu, kSteps, false, 0);
        exact.knotV.Calc5IsoT(tv, kSteps, false, 0);
        double worst = 0;
        for (int j = 0; j + 1 < tu.Count(); ++j)
            for (int k = 0; k + 1 < tv.Count(); ++k) {
                Vec3<double> c[4], mid;
                exact.CalcPnt(c[0], tu[j], tv[k]);
                exact.CalcPnt(c[1], tu[j + 1], tv[k]);
                exact.CalcPnt(c[2], tu[j + 1], tv[k + 1]);
                exact.CalcPnt(c[3], tu[j], tv[k + 1]);
                exact.CalcPnt(mid, 0.5 * (tu[j] + tu[j + 1]), 0.5 * (tv[k] + tv[k + 1]));
                worst = std::max(worst, (mid - (c[0] + c[1] + c[2] + c[3]) * 0.25).Length());
            }
        return worst;
    }
};

Face& Data() {
    static Face f;
    return f;
}

void BM_DisplayMesh_Ours(benchmark::State& st) {
    const Face& f = Data();
    int quads = 0;
    for (auto _ : st) {
        NurbsFreeze<float> mesh;
        mesh.AllocNSurf(f.display, kSteps, true, true);
        quads = mesh.FaceCount();
        benchmark::DoNotOptimize(mesh.points.Data());
    }
    st.counters["triangles"] = 2 * quads;
    st.counters["deflection"] = f.deflection;
}
BENCHMARK(BM_DisplayMesh_Ours)->Unit(benchmark::kMicrosecond);

#if STAVORA_HAVE_OCCT

void BM_DisplayMesh_Occt(benchmark::State& st) {
    const Face& f = Data();
    TColgp_Array2OfPnt poles(1, kN, 1, kN);
    TColStd_Array2OfReal weights(1, kN, 1, kN);
    for (int u = 0; u < kN; ++u)
        for (int v = 0; v < kN; ++v) {
            const Vec3<double> p = f.exact.net[u][v].Pos();
            poles.SetValue(u + 1, v + 1, gp_Pnt(p.x, p.y, p.z));
            weights.SetValue(u + 1, v + 1, f.exact.net[u][v].Weight());
        }
    const OcctKnots ku(f.exact.knotU), kv(f.exact.knotV);
    Handle(Geom_BSplineSurface) b =
        new Geom_BSplineSurface(poles, weights, ku.knots, kv.knots, ku.mults, kv.mults, kDeg, kDeg);
    TopoDS_Face face = BRepBuilderAPI_MakeFace(b, 1e-7).Face();
    for (auto _ : st) {
        BRepTools::Clean(face);
        BRepMesh_IncrementalMesh mesh(face, f.deflection, false, 0.5, false);
        benchmark::DoNotOptimize(mesh.IsDone());
    }
    st.counters["deflection"] = f.deflection;
}
BENCHMARK(BM_DisplayMesh_Occt)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace

int main(int argc, char** argv) {
    return benchratio::RunWithComparisons(
        argc, argv, {{"BM_DisplayMesh", "Occt", "OCCT BRepMesh", benchratio::kHaveOcct}});
}
