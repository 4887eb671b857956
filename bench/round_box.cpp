// Rounding the 12 edges of a box: the mesh round (SMesh::Round, fillet and
// chamfer) of a six-face box, picks and records made in every iteration;
// the surface model's Round Edge build (RoundEdgNurbs::AllocRound) of the
// same box as six flat faces, one build on a fresh operation per iteration;
// beside OpenCASCADE's BRepFilletAPI_MakeFillet (fillet) and
// BRepFilletAPI_MakeChamfer on the same box sewn into a solid, when
// installed; their solid is made outside the timing.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRatio.h"
#include "bench/BoxFaces.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/SMesh.h"
#include "geometry/offset/tests/ElemEdgeUses.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "servers/table/CellClasses.h"
#include "options/drawing/OffsetOpt.h"
#include "view/HndParam.h"

#if STAVORA_HAVE_OCCT_FILLET
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Edge.hxx>

#include "bench/OcctShape.h"
constexpr bool kHaveOcctFillet = true;
#else
constexpr bool kHaveOcctFillet = false;
#endif

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
constexpr double kSide = 10, kValue = 1;

using BenchElems = meshtest::NoElems;

// The box, faces outward.
void Box(Polys& p) {
    for (int z = 0; z < 2; ++z)
        for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            p.pnts.AddPoint(V3(x * kSide, y * kSide, z * kSide), 8);
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces) {
        DynamicArray<int> idx;
        for (int i : f)
            idx.Add(i, 4);
        auto* s = new FSurf(p.pnts);
        s->AllocPolygon(idx);
        p.surfs.Add(s, 6);
    }
}

// Every face edge once, as picks with the value.
void PickAll(const Polys& p, Container<Seg>& segs, Container<HndParam>& params) {
    std::vector<std::pair<int, int>> seen;
    for (const Surf* s : p.surfs)
        for (const Seg* e : (*s)[0]) {
            const int a = std::min(e->Pnt(0), e->Pnt(1)), b = std::max(e->Pnt(0), e->Pnt(1));
            bool dup = false;
            for (auto q : seen)
                dup = dup || q == std::pair{a, b};
            if (dup)
                continue;
            seen.push_back({a, b});
            segs.Add(e->Clone(), 12);
            params.Add(new HndParam(nullptr, kValue), 12);
        }
}

void RunOurs(benchmark::State& st, int mode) {
    BenchElems elems;
    Polys box(elems);
    Box(box);
    int surfs = 0;
    for (auto _ : st) {
        SMesh sm(box);
        Container<Seg> segs;
        Container<HndParam> params;
        PickAll(box, segs, params);
        DynamicArray<int> out;
        sm.AllocFromSegs(out, segs, params);
        Polys res(elems);
        Container<Seg> outSegs;
        sm.Round(res, mode, outSegs, 1e-6);
        surfs = res.surfs.Count();
        benchmark::DoNotOptimize(surfs);
    }
    st.counters["faces"] = surfs;
}

// The same box as six flat faces of line loops over model points, faces
// anticlockwise seen from outside.
void NurbsBox(Nurbs<double>& m) {
    const int first = m.pnts.Count();
    for (int k = 0; k < 8; ++k)
        m.pnts.AddPoint(benchbox::Corner(V3(0, 0, 0), V3(kSide, kSide, kSide), k), 8);
    for (const auto& f : benchbox::kQuads) {
        Container<Seg> chain;
        for (int i = 0; i < 4; ++i) {
            auto* l = new LineSegment<double>(m.pnts, first + f[i], first + f[(i + 1) % 4]);
            l->RefreshBox();
            chain.Add(l, 4);
        }
        auto* s = new FlatSurface<double>(m.pnts, nullptr, new NurbsCurve<double>(m.pnts, chain, true));
        s->elemIndex = m.elems.Count();
        m.elems.Add(s, 6);
    }
}

// Every edge of the flat faces once, by one of its two sides.
void NurbsPickAll(const Nurbs<double>& m, DynamicArray<EdgTopo>& picks, DynamicArray<double>& values) {
    std::vector<std::pair<int, int>> seen;
    for (int e = 0; e < m.elems.Count(); ++e) {
        const auto* f = dynamic_cast<const FlatSurface<double>*>(m.elems[e]);
        for (int k = 0; f != nullptr && k < f->EdgCount(0); ++k) {
            const Seg& s = *f->SegAt(0, k);
            const int p = s.PC(0).pnt, q = s.PC(s.Count() - 1).pnt;
            const std::pair<int, int> key{std::min(p, q), std::max(p, q)};
            bool dup = false;
            for (auto d : seen)
                dup = dup || d == key;
            if (dup)
                continue;
            seen.push_back(key);
            picks.Add(EdgTopo{e, 0, k}, 12);
            values.Add(kValue, 12);
        }
    }
}

// Element edges between two distinct points not used exactly twice, and
// edge ends without a point: 0 for a closed output.
int NurbsOpenEdgeCount(const Container<Element<double>>& out) {
    const elemedges::Uses u = elemedges::CountUses(out);
    int bad = u.pointless;
    for (const auto& e : u.edges)
        bad += e.second != 2;
    return bad;
}

void RunOursNurbs(benchmark::State& st, int mode) {
    RegisterCellClasses();
    RoundOpt opt;
    opt.At<EnumICell>(RoundOpt::kMode)->m_val = mode;
    const auto rmode = mode == 0 ? e_RoundMode_Fillet : e_RoundMode_Chamfer;
    Nurbs<double> model;
    NurbsBox(model);
    DynamicArray<EdgTopo> picks;
    DynamicArray<double> values;
    NurbsPickAll(model, picks, values);
    // One build outside the timing for the counters; the build keeps its
    // output in the operation and leaves the model as it was.
    const int pnts = model.pnts.Count(), elems = model.elems.Count();
    int count = 0, open = -1;
    {
        RoundEdgNurbs<double> op;
        if (op.AllocRound(model, picks, values, rmode, opt, 1e-9)) {
            for (int i = 0; i < op.out.Count(); ++i)
                count += op.out[i] != nullptr;
            open = NurbsOpenEdgeCount(op.out);
        }
    }
    if (open < 0) {
        st.SkipWithError("the build failed");
        return;
    }
    if (model.pnts.Count() != pnts || model.elems.Count() != elems) {
        st.SkipWithError("the build changed the model");
        return;
    }
    for (auto _ : st) {
        RoundEdgNurbs<double> op;
        const bool ok = op.AllocRound(model, picks, values, rmode, opt, 1e-9);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(op.out.Count());
    }
    st.counters["elements"] = count;
    st.counters["closed"] = open == 0;
    st.counters["picks"] = picks.Count();
}

#if STAVORA_HAVE_OCCT_FILLET
// The same box as planar faces sewn into a solid.
TopoDS_Shape BoxSolid(const Polys& p) {
    std::vector<std::vector<V3>> faces;
    for (const Surf* s : p.surfs) {
        faces.emplace_back();
        for (const Seg* e : (*s)[0])
            faces.back().push_back(e->PC(0).CalcCp());
    }
    return OcctSewnSolid(faces);
}

void RunOcct(benchmark::State& st, int mode) {
    BenchElems elems;
    Polys p(elems);
    Box(p);
    const TopoDS_Shape box = BoxSolid(p);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    bool ok = false;
    for (auto _ : st) {
        if (mode == 0) {
            BRepFilletAPI_MakeFillet op(box);
            for (int i = 1; i <= edges.Extent(); ++i)
                op.Add(kValue, TopoDS::Edge(edges(i)));
            op.Build();
            ok = op.IsDone();
        } else {
            BRepFilletAPI_MakeChamfer op(box);
            for (int i = 1; i <= edges.Extent(); ++i)
                op.Add(kValue, TopoDS::Edge(edges(i)));
            op.Build();
            ok = op.IsDone();
        }
        benchmark::DoNotOptimize(ok);
    }
    st.counters["ok"] = ok;
    st.counters["edges"] = edges.Extent();
}
#endif

}  // namespace

int main(int argc, char** argv) {
    std::vector<benchratio::Comparison> list;
    const char* names[2] = {"BM_RoundBoxFillet", "BM_RoundBoxChamfer"};
    const char* nurbsNames[2] = {"BM_RoundBoxFilletNurbs", "BM_RoundBoxChamferNurbs"};
    for (int mode = 0; mode < 2; ++mode) {
        benchmark::RegisterBenchmark((std::string(names[mode]) + "_Ours").c_str(), [mode](
                                                                                       benchmark::State& st) {
            RunOurs(st, mode);
        })->Unit(benchmark::kMicrosecond);
#if STAVORA_HAVE_OCCT_FILLET
        benchmark::RegisterBenchmark((std::string(names[mode]) + "_Occt").c_str(), [mode](
                                                                                       benchmark::State& st) {
            RunOcct(st, mode);
        })->Unit(benchmark::kMicrosecond);
#endif
        list.push_back(benchratio::Comparison{names[mode], "Occt", "OCCT", kHaveOcctFillet});
    }
    // The surface model's build beside the same OpenCASCADE run, measured
    // again under the pair's name so that its ratio comes out.
    for (int mode = 0; mode < 2; ++mode) {
        benchmark::RegisterBenchmark((std::string(nurbsNames[mode]) + "_Ours").c_str(),
                                     [mode](benchmark::State& st) { RunOursNurbs(st, mode); })
            ->Unit(benchmark::kMicrosecond);
#if STAVORA_HAVE_OCCT_FILLET
        benchmark::RegisterBenchmark((std::string(nurbsNames[mode]) + "_Occt").c_str(),
                                     [mode](benchmark::State& st) { RunOcct(st, mode); })
            ->Unit(benchmark::kMicrosecond);
#endif
        list.push_back(benchratio::Comparison{nurbsNames[mode], "Occt", "OCCT", kHaveOcctFillet});
    }
    const int rc = benchratio::RunWithComparisons(argc, argv, list);
    if (rc == 0 && !kHaveOcctFillet)
        std::printf("OpenCASCADE fillets not found: no OCCT ratio\n");
    return rc;
}
