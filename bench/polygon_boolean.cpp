// Booleans of tessellated solids: union, subtraction and intersection of two
// crossing spheres of about 10^3 and 10^4 faces, a union at 10^5 faces, and
// a wall slab minus ten window boxes, with CVolumes::BooleanRT_UV; beside
// OpenCASCADE's BRepAlgoAPI_Fuse/Cut/Common on the same meshes sewn into
// solids and CGAL's corefinement booleans on the same meshes triangulated,
// each when installed. The volume set is built once per case (its cut
// tables are reset by every call); the setup of the other libraries is not
// timed.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/BoxFaces.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/volumes/CVolumes.h"

#if STAVORA_HAVE_CGAL
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>
#endif

#if STAVORA_HAVE_OCCT_BOOL
#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>

#include "bench/OcctShape.h"
#endif

namespace {

using V = Vec3<double>;

using benchratio::kHaveCgal;
using benchratio::kHaveOcctBool;
using BenchElems = meshtest::NoElems;
using benchbox::AddBox;

// A closed sphere: n bands of 2n faces, triangles at the poles, quads
// between, anticlockwise seen from outside; the point
// rows are turned by twist so that the two spheres of a case cross at odd
// angles.
void AddSphere(Polys& s, const V& c, double r, int n, double twist) {
    const int base = s.pnts.Count(), m = 2 * n;
    const double pi = std::acos(-1.0);
    s.pnts.AddPoint(c + V(0, 0, -r), 64);
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < m; ++j) {
            const double t = pi * i / n - pi / 2, p = 2 * pi * j / m + twist;
            s.pnts.AddPoint(c + V(std::cos(t) * std::cos(p), std::cos(t) * std::sin(p), std::sin(t)) * r, 64);
        }
    const int top = s.pnts.AddPoint(c + V(0, 0, r), 64);
    const auto at = [&](int i, int j) { return base + 1 + (i - 1) * m + (j % m); };
    for (int j = 0; j < m; ++j) {
        const int b[3] = {base, at(1, j + 1), at(1, j)};
        s.AddPol(b, 3, 64);
        for (int i = 1; i + 1 < n; ++i) {
            const int q[4] = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
            s.AddPol(q, 4, 64);
        }
        const int t[3] = {at(n - 1, j), at(n - 1, j + 1), top};
        s.AddPol(t, 3, 64);
    }
}

struct Case {
    const char* name;
    int kind;  // 0, 1, 3: spheres of about 10^3 / 10^4 / 10^5 faces each; 2: the wall
    e_RTBOOL mode;
    bool occt = true;  // OpenCASCADE takes minutes at 10^5 faces
};
constexpr Case kCases[] = {
    {"BM_BoolSphere1kUnion", 0, e_RTBOOL_Add},  {"BM_BoolSphere1kSub", 0, e_RTBOOL_Sub},
    {"BM_BoolSphere1kInt", 0, e_RTBOOL_Int},    {"BM_BoolSphere10kUnion", 1, e_RTBOOL_Add},
    {"BM_BoolSphere10kSub", 1, e_RTBOOL_Sub},   {"BM_BoolSphere10kInt", 1, e_RTBOOL_Int},
    {"BM_BoolWallTenWindows", 2, e_RTBOOL_Sub}, {"BM_BoolSphere100kUnion", 3, e_RTBOOL_Add, false},
};

// The object A and the new object B of a case.
void Fill(Polys& a, Polys& b, int kind) {
    if (kind == 2) {
        AddBox(a, V(0, 0, 0), V(10, 0.3, 3));
        for (int i = 0; i < 10; ++i)
            AddBox(b, V(0.3 + i * 0.97, -0.1, 1), V(0.9 + i * 0.97, 0.4, 2.2));
        return;
    }
    const int n = kind == 0 ? 22 : kind == 1 ? 70 : 224;  // 2n^2 faces: 968 / 9800 / 100352 each
    AddSphere(a, V(), 1, n, 0);
    AddSphere(b, V(0.7, 0.23, 0.11), 0.9, n, 0.37);
}

void RunOurs(benchmark::State& st, const Case& c) {
    BenchElems elems;
    Polys a(elems), b(elems);
    Fill(a, b, c.kind);
    CVolumes vols;
    vols.AddObject(a, false, 8);
    int faces = 0;
    for (auto _ : st) {
        Polys r(elems);
        DynamicArray<int> removed;
        vols.BooleanRT_UV(r, &removed, b, nullptr, c.mode, 1e-9);
        faces = r.pols.Count();
        benchmark::DoNotOptimize(faces);
    }
    st.counters["faces"] = faces;
    st.counters["inFaces"] = a.pols.Count() + b.pols.Count();
}

#if STAVORA_HAVE_CGAL
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;

// The set as a triangle mesh (faces fanned from their first corner).
void ToMesh(Mesh& m, const Polys& s) {
    std::vector<Mesh::Vertex_index> v;
    for (int i = 0; i < s.pnts.Count(); ++i) {
        const V& p = s.pnts.Pos(i);
        v.push_back(m.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
    }
    for (int f = 0; f < s.pols.Count(); ++f) {
        const Pol& pol = *s.pols[f];
        for (int k = 1; k + 1 < pol.Count(); ++k)
            m.add_face(v[pol.corners[0]], v[pol.corners[k]], v[pol.corners[k + 1]]);
    }
}

void RunCgal(benchmark::State& st, const Case& c) {
    BenchElems elems;
    Polys a(elems), b(elems);
    Fill(a, b, c.kind);
    Mesh ma0, mb0;
    ToMesh(ma0, a);
    ToMesh(mb0, b);
    bool ok = true;
    for (auto _ : st) {
        st.PauseTiming();
        Mesh ma = ma0, mb = mb0, out;
        st.ResumeTiming();
        namespace PMP = CGAL::Polygon_mesh_processing;
        if (c.mode == e_RTBOOL_Add)
            ok = PMP::corefine_and_compute_union(ma, mb, out);
        else if (c.mode == e_RTBOOL_Sub)
            ok = PMP::corefine_and_compute_difference(ma, mb, out);
        else
            ok = PMP::corefine_and_compute_intersection(ma, mb, out);
        benchmark::DoNotOptimize(ok);
    }
    st.counters["ok"] = ok;
}
#endif

#if STAVORA_HAVE_OCCT_BOOL
void RunOcct(benchmark::State& st, const Case& c) {
    BenchElems elems;
    Polys a(elems), b(elems);
    Fill(a, b, c.kind);
    const TopoDS_Shape sa = OcctSewnPolys(a), sb = OcctSewnPolys(b);
    bool ok = true;
    for (auto _ : st) {
        if (c.mode == e_RTBOOL_Add) {
            BRepAlgoAPI_Fuse op(sa, sb);
            ok = op.IsDone();
        } else if (c.mode == e_RTBOOL_Sub) {
            BRepAlgoAPI_Cut op(sa, sb);
            ok = op.IsDone();
        } else {
            BRepAlgoAPI_Common op(sa, sb);
            ok = op.IsDone();
        }
        benchmark::DoNotOptimize(ok);
    }
    st.counters["ok"] = ok;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<benchratio::Comparison> list;
    for (const Case& c : kCases) {
        benchmark::RegisterBenchmark((std::string(c.name) + "_Ours").c_str(), [c](benchmark::State& st) {
            RunOurs(st, c);
        })->Unit(benchmark::kMillisecond);
#if STAVORA_HAVE_CGAL
        benchmark::RegisterBenchmark((std::string(c.name) + "_Cgal").c_str(), [c](benchmark::State& st) {
            RunCgal(st, c);
        })->Unit(benchmark::kMillisecond);
#endif
#if STAVORA_HAVE_OCCT_BOOL
        if (c.occt)
            benchmark::RegisterBenchmark((std::string(c.name) + "_Occt").c_str(), [c](benchmark::State& st) {
                RunOcct(st, c);
            })->Unit(benchmark::kMillisecond);
#endif
        if (c.occt)
            list.push_back(benchratio::Comparison{c.name, "Occt", "OCCT", kHaveOcctBool, "OCCT"});
        list.push_back(benchratio::Comparison{c.name, "Cgal", "CGAL", kHaveCgal, "CGAL"});
    }
    return benchratio::RunWithComparisons(argc, argv, list,
                                          {{kHaveCgal, "CGAL not found: no CGAL ratio"},
                                           {kHaveOcctBool, "OpenCASCADE booleans not found: no OCCT ratio"}});
}
