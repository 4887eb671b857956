// Editing of NURBS surface elements: weights at grid and edge picks,
// welding of control points (within the element, onto another element, a
// segment, a surface and listed points), turning towards a direction,
// degenerate grids, edge refinement keeping the surface's shape, splitting
// at picked edge points, extrusion with side walls and patches over
// boundary edges.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "geometry/base/Remap.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/mesh/ItemObj.h"
#include "geometry/surface/BEdge.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/create/SurfMerge.h"
#include "geometry/surface/SurfTopo.h"
#include "view/GSurPick.h"

namespace NSurfEditTest {

namespace {

using V3 = Vec3<double>;
using Table = Points<double>;

using nsurftest::AddGrid;
using nsurftest::MakeSurf;

V3 Wavy(int u, int v) {
    return V3(u, v, 0.25 * std::sin(1.3 * u + v));
}

const PntPw4<double>& Cp(const NSurf& s, int u, int v) {
    return s.surf.Get()->net[u][v];
}

TEST(NSurfEdit, ChangeWeightKeepsThePosition) {
    struct Case {
        const char* name;
        bool edgePick;
        int a, b;  // grid place, or (edge, edge point)
        double w;
        int u, v;  // the control point that changes, -1 none
    };
    const Case cases[] = {
        {"grid pick", false, 1, 2, 2.0, 1, 2},
        {"grid pick outside the grid", false, 4, 0, 2.0, -1, -1},
        {"negative grid place", false, -1, 0, 2.0, -1, -1},
        {"edge 1 point 2 is [3][2]", true, 1, 2, 3.0, 3, 2},
        {"edge 2 point 1 is [2][3]", true, 2, 1, 0.5, 2, 3},
        {"edge 3 point 0 is [0][3]", true, 3, 0, 4.0, 0, 3},
        {"edge point past the edge", true, 0, 4, 2.0, -1, -1},
        {"edge 4", true, 4, 0, 2.0, -1, -1},
        {"weight not a number", false, 1, 1, std::nan(""), -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        const DynamicGrid<int> idx = AddGrid(t, 4, 4, [](int u, int v) { return V3(u + 1, v + 2, 3); });
        std::unique_ptr<NSurf> s(MakeSurf(t, idx));
        const ObjectGrid<PntPw4<double>> before = s->surf.Get()->net;
        if (c.edgePick) {
            const ESurPick<double> pick(0, 0, c.a, c.b, ESurPick<double>::kUnsetT);
            s->ChangeWeight(pick, c.w);
        } else {
            const GSurPick<double> pick(0, c.a, c.b, -1, -1, GSurPick<double>::kUnsetT,
                                        GSurPick<double>::kUnsetT);
            s->ChangeWeight(pick, c.w);
        }
        for (int u = 0; u < 4; ++u)
            for (int v = 0; v < 4; ++v) {
                const PntPw4<double>& p = Cp(*s, u, v);
                if (u == c.u && v == c.v) {
                    const V3 pos(u + 1, v + 2, 3);
                    EXPECT_EQ(p.pw, Vec4<double>(pos * c.w, c.w));
                    EXPECT_EQ(p.PntI(), before[u][v].PntI());
                } else {
                    EXPECT_EQ(p.pw, before[u][v].pw) << u << "," << v;
                }
            }
    }
}

// The Part's own example: weight 2 on a point of weight 1 at (1, 2, 3).
TEST(NSurfEdit, ChangeWeightExample) {
    Table t;
    const DynamicGrid<int> idx = AddGrid(t, 3, 3, [](int u, int v) { return V3(u, v, 0); });
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    s->surf.GetM()->NetM()[1][1].pw = Vec4<double>(1, 2, 3, 1);
    s->ChangeWeight(GSurPick<double>(0, 1, 1, -1, -1, 0.5, 0.5), 2.0);
    EXPECT_EQ(Cp(*s, 1, 1).pw, Vec4<double>(2, 4, 6, 2));
    // A point of weight 0 has no position to keep.
    s->surf.GetM()->NetM()[0][0].pw = Vec4<double>(0, 0, 0, 0);
    s->ChangeWeight(GSurPick<double>(0, 0, 0, -1, -1, 0.5, 0.5), 2.0);
    EXPECT_EQ(Cp(*s, 0, 0).pw, Vec4<double>(0, 0, 0, 0));
}

TEST(NSurfEdit, MergeSurfPointsEarlierPointWinsAndWeightsStay) {
    Table t;
    DynamicGrid<int> idx = AddGrid(t, 3, 3, [](int u, int v) { return V3(u, v, 0); });
    // [0][1], [1][0] and [2][2] moved within 1e-4 of [0][0]; the middle one
    // lies 1e-3 away on one axis only, which is not near.
    t.PosM(idx.rows[0][1]) = V3(5e-5, 0, 0);
    t.PosM(idx.rows[1][0]) = V3(0, -5e-5, 5e-5);
    t.PosM(idx.rows[2][2]) = V3(0, 0, 9e-5);
    t.PosM(idx.rows[1][1]) = V3(0, 0, 1e-3);
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    s->surf.GetM()->NetM()[1][0].ChangeWeight(3.0);
    EXPECT_TRUE(s->MergeSurfPoints(1e-4));
    EXPECT_EQ(Cp(*s, 0, 1).PntI(), idx.rows[0][0]);
    EXPECT_EQ(Cp(*s, 1, 0).PntI(), idx.rows[0][0]);
    EXPECT_EQ(Cp(*s, 2, 2).PntI(), idx.rows[0][0]);
    EXPECT_EQ(Cp(*s, 1, 1).PntI(), idx.rows[1][1]);
    // Rebound on the point's position with its own weight.
    EXPECT_EQ(Cp(*s, 1, 0).pw, Vec4<double>(0, 0, 0, 3));
    EXPECT_EQ(Cp(*s, 1, 0).State(), -1);
    EXPECT_FALSE(s->MergeSurfPoints(1e-4));
}

TEST(NSurfEdit, MergeThreeNearPointsCountsTwo) {
    Table t;
    DynamicGrid<int> idx = AddGrid(t, 2, 2, [](int u, int v) { return V3(u, v, 0); });
    t.PosM(idx.rows[0][1]) = V3(1e-12, 0, 0);
    t.PosM(idx.rows[1][0]) = V3(0, 1e-12, 0);
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    EXPECT_EQ(Merge::GPwSelf(t, s->surf.GetM()->NetM(), 1e-10), 2);
    EXPECT_EQ(Cp(*s, 0, 1).PntI(), idx.rows[0][0]);
    EXPECT_EQ(Cp(*s, 1, 0).PntI(), idx.rows[0][0]);
}

// Welding onto what lies outside the element: a neighbour's grid, a
// segment, listed points; boxes that do not meet weld nothing.
TEST(NSurfEdit, MergeSurfPointsBBForms) {
    Table t;
    const DynamicGrid<int> a = AddGrid(t, 3, 3, [](int u, int v) { return V3(u, v, 0); });
    // b starts where a ends, on points of its own a hair away.
    const DynamicGrid<int> b = AddGrid(t, 3, 3, [](int u, int v) { return V3(u + 2, v + 1e-9, 0); });
    std::unique_ptr<NSurf> sa(MakeSurf(t, a)), sb(MakeSurf(t, b));
    EXPECT_FALSE(sb->MergeSurfPointsBB(*sa, 1e-12));
    EXPECT_TRUE(sb->MergeSurfPointsBB(*sa, 1e-6));
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(Cp(*sb, 0, v).PntI(), a.rows[2][v]);
    EXPECT_EQ(Cp(*sb, 1, 0).PntI(), b.rows[1][0]);

    // A segment over points near b's far row.
    const int p0 = t.AddPoint(V3(4, 0, 1e-9), 2), p1 = t.AddPoint(V3(4, 2, -1e-9), 2);
    PntPw4<double> r0, r1;
    r0.AllocCpPnt(t.Pos(p0), p0);
    r1.AllocCpPnt(t.Pos(p1), p1);
    std::unique_ptr<NurbsSegment<double>> seg(new NurbsSegment<double>(r0, r1));
    seg->RefreshBox();
    EXPECT_TRUE(sb->MergeSurfPointsBB(*seg, 1e-6));
    EXPECT_EQ(Cp(*sb, 2, 0).PntI(), p0);
    EXPECT_EQ(Cp(*sb, 2, 2).PntI(), p1);

    // Listed points inside a box; a box far away welds nothing.
    const int q = t.AddPoint(V3(3, 1, 0), 1);
    DynamicArray<int> list;
    list.Add(q, 1);
    EXPECT_FALSE(sb->MergeSurfPointsBB(Box3<double>(V3(10, 10, 10), V3(11, 11, 11)), list, 1e-6));
    EXPECT_TRUE(sb->MergeSurfPointsBB(Box3<double>(V3(3, 1, 0), V3(3, 1, 0)), list, 1e-6));
    EXPECT_EQ(Cp(*sb, 1, 1).PntI(), q);
    // Indices outside the table are passed over.
    list[0] = 999;
    EXPECT_FALSE(sb->MergeSurfPointsBB(Box3<double>(V3(3, 1, 0), V3(3, 1, 0)), list, 1e-6));
}

TEST(NSurfEdit, AlignSurfFlipsOnlyPastAQuarterTurn) {
    Table t;
    const DynamicGrid<int> idx = AddGrid(t, 3, 3, [](int u, int v) { return V3(u, v, 0); });
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    V3 n;
    ASSERT_TRUE(s->CalcNorm(n));
    struct Case {
        V3 dir;
        bool flips;
    };
    const V3 side = std::fabs(n.x) > 0.5 ? V3(0, 1, 0) : V3(1, 0, 0);
    const Case cases[] = {
        {n, false}, {n * -1.0, true}, {side, false}, {side + n * -1e-3, true}, {V3(0, 0, 0), false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<NSurf> e(s->Clone(t));
        e->AlignSurf(c.dir);
        V3 m;
        ASSERT_TRUE(e->CalcNorm(m));
        EXPECT_EQ(m.Dot(n) < 0, c.flips);
    }
}

TEST(NSurfEdit, FixSingularAndDegeneratedNorm) {
    Table t;
    const DynamicGrid<int> idx = AddGrid(t, 3, 3, Wavy);
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    bool remove = true, bad = true;
    EXPECT_FALSE(s->FixSingular(remove));
    EXPECT_FALSE(remove);
    EXPECT_FALSE(s->FixDegeneratedNorm(bad));
    EXPECT_FALSE(bad);
    // A grid whose every point is the first: AllocGrid would read it as
    // closed both ways, so the net is set by hand.
    std::unique_ptr<NSurf> p(MakeSurf(t, idx));
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            p->surf.GetM()->NetM()[u][v].pnt = idx.rows[0][0];
    EXPECT_TRUE(p->FixSingular(remove));
    EXPECT_TRUE(remove);
}

// Refining an edge with its own curve refined (knots inserted, degree
// raised, run either way) keeps the surface and puts the curve's points on
// the edge; anything that is no refinement of the edge changes nothing.
TEST(NSurfEdit, RefineEdgeKeepsTheShape) {
    std::mt19937 g(191);
    std::uniform_real_distribution<double> h(-0.5, 0.5), f(0.05, 0.95);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        Table t;
        const int nu = 3 + int(g() % 3), nv = 3 + int(g() % 3);
        DynamicGrid<int> idx;
        idx.Alloc(nu, nv);
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                idx.rows[u][v] = t.AddPoint(V3(u + 0.3 * h(g), v + 0.3 * h(g), h(g)), 64);
        std::unique_ptr<NSurf> s(MakeSurf(t, idx));
        const int e = int(g() % 4);
        const std::unique_ptr<NSurf> orig(s->Clone(t));
        const BaseSeg<double>* edge = (*s)[0][e];
        ASSERT_NE(edge, nullptr);
        // A refined copy of the edge curve.
        std::unique_ptr<BaseSeg<double>> ref(edge->Clone());
        if (g() % 2 && ref->Degree() < 3)
            ref.reset(ref->CloneDegElevate(e_p(ref->Degree() + 1)));
        ASSERT_NE(ref, nullptr);
        DynamicArray<double> ins;
        const double t0 = ref->Knot()[ref->Degree()],
                     t1 = ref->Knot()[ref->Knot().Count() - 1 - ref->Degree()];
        ins.Add(t0 + f(g) * (t1 - t0), 1);
        ref.reset(ref->CloneInsertKnot(ins));
        ASSERT_NE(ref, nullptr);
        const bool reversed = g() % 2;
        if (reversed)
            ref->Reverse();
        const int before = t.Count();
        ASSERT_EQ(s->RefineEdge(t, *ref, IhPntI{0, e}), (e + 2) % 4);
        const NurbsSurface<double>& a = *orig->surf.Get();
        const NurbsSurface<double>& b = *s->surf.Get();
        // New control points got points; the refined edge's ends kept theirs.
        EXPECT_GT(t.Count(), before);
        for (int u = 0; u < b.CountU(); ++u)
            for (int v = 0; v < b.CountV(); ++v)
                EXPECT_TRUE(t.IsPnt(b.net[u][v].PntI()));
        const BaseSeg<double>* ne = (*s)[0][e];
        ASSERT_NE(ne, nullptr);
        EXPECT_EQ(ne->Count(), ref->Count());
        // The same surface over the same domain.
        const double ua = a.knotU.StartT(), ub = a.knotU.EndT(), va = a.knotV.StartT(), vb = a.knotV.EndT();
        const double uc = b.knotU.StartT(), ud = b.knotU.EndT(), vc = b.knotV.StartT(), vd = b.knotV.EndT();
        for (int k = 0; k <= 6; ++k)
            for (int l = 0; l <= 6; ++l) {
                V3 p, q;
                ASSERT_TRUE(a.CalcPnt(p, ua + (ub - ua) * k / 6, va + (vb - va) * l / 6));
                ASSERT_TRUE(b.CalcPnt(q, uc + (ud - uc) * k / 6, vc + (vd - vc) * l / 6));
                EXPECT_LT((p - q).Length(), 1e-9);
            }
    }
}

TEST(NSurfEdit, RefineEdgeRefusals) {
    Table t;
    const DynamicGrid<int> idx = AddGrid(t, 4, 4, Wavy);
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    const ObjectGrid<PntPw4<double>> before = s->surf.Get()->net;
    std::unique_ptr<BaseSeg<double>> e0((*s)[0][0]->Clone());
    std::unique_ptr<BaseSeg<double>> e1((*s)[0][1]->Clone());
    EXPECT_EQ(s->RefineEdge(t, *e0, IhPntI{0, 4}), -1);
    EXPECT_EQ(s->RefineEdge(t, *e0, IhPntI{0, -1}), -1);
    EXPECT_EQ(s->RefineEdge(t, *e0, IhPntI{1, 0}), -1);
    // Edge 1's curve does not end on edge 0's corners.
    EXPECT_EQ(s->RefineEdge(t, *e1, IhPntI{0, 0}), -1);
    // A curve on edge 0's corners with fewer control points than the edge
    // is no refinement of it.
    PntPw4<double> a, b;
    a.AllocCpPnt(t.Pos(idx.rows[0][0]), idx.rows[0][0]);
    b.AllocCpPnt(t.Pos(idx.rows[3][0]), idx.rows[3][0]);
    NurbsSegment<double> line(a, b);
    EXPECT_EQ(s->RefineEdge(t, line, IhPntI{0, 0}), -1);
    const ObjectGrid<PntPw4<double>>& after = s->surf.Get()->net;
    ASSERT_EQ(after.nu, before.nu);
    ASSERT_EQ(after.nv, before.nv);
    for (int u = 0; u < 4; ++u)
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(after[u][v].pw, before[u][v].pw);
    // The edge's own curve is a refinement of itself.
    EXPECT_EQ(s->RefineEdge(t, *e0, IhPntI{0, 0}), 2);
}

}  // namespace

namespace {

using PickItem = ItemObj<int, ESurPick<double>>;

void AddPick(Container<PickItem>& picks, int pnt, int edge, double t) {
    auto* p = new PickItem{pnt, ESurPick<double>(0, 0, edge, -1, t)};
    picks.Add(p, 4);
}

V3 Flat(int u, int v) {
    return V3(u, v, 0);
}

// The Part's case: picks on edges 0 and 2 at the same surface position
// split the surface in two along U, the picked points at the middle line's
// ends and the middle line shared by both pieces.
TEST(NSurfPicks, OppositePicksSplitAlongOneLine) {
    Table t;
    const DynamicGrid<int> idx = AddGrid(t, 4, 4, Flat);
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    V3 a, b;
    const NurbsSurface<double>& g = *s->surf.Get();
    ASSERT_TRUE(g.CalcPnt(a, 0.5, 0.0));
    ASSERT_TRUE(g.CalcPnt(b, 0.5, 1.0));
    const int pa = t.AddPoint(a, 2), pb = t.AddPoint(b, 2);
    Container<PickItem> picks;
    AddPick(picks, pa, 0, 0.5);
    AddPick(picks, pb, 2, 0.5);                       // edge 2 runs backwards: the same u
    AddPick(picks, 7, 1, ESurPick<double>::kUnsetT);  // no parameter: not a cut
    Container<NurbsSurface<double>> out;
    s->IncludePicks(t, out, picks, 1e-6);
    ASSERT_EQ(out.Count(), 2);
    const NurbsSurface<double>& p0 = *out[0];
    const NurbsSurface<double>& p1 = *out[1];
    EXPECT_EQ(p1.net[0][0].PntI(), pa);
    EXPECT_EQ(p1.net[0][p1.CountV() - 1].PntI(), pb);
    ASSERT_EQ(p0.CountV(), p1.CountV());
    for (int v = 0; v < p1.CountV(); ++v) {
        EXPECT_EQ(p0.net[p0.CountU() - 1][v].PntI(), p1.net[0][v].PntI());
        EXPECT_TRUE(t.IsPnt(p1.net[0][v].PntI()));
    }
    // The element itself stays whole.
    EXPECT_EQ(s->surf.Get()->CountU(), 4);
}

// Picks on all four edges, handed in no particular order, give a grid of
// pieces that cover the surface, each corner on its picked point.
TEST(NSurfPicks, PicksOnEveryEdgeInAnyOrder) {
    Table t;
    const DynamicGrid<int> idx = AddGrid(t, 4, 5, Wavy);
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    const NurbsSurface<double>& g = *s->surf.Get();
    auto pnt = [&](double u, double v) {
        V3 p;
        EXPECT_TRUE(g.CalcPnt(p, u, v));
        return t.AddPoint(p, 8);
    };
    const double u0 = g.knotU.StartT(), u1 = g.knotU.EndT(), v0 = g.knotV.StartT(), v1 = g.knotV.EndT();
    auto U = [&](double f) { return u0 + f * (u1 - u0); };
    auto Vp = [&](double f) { return v0 + f * (v1 - v0); };
    const int e0a = pnt(U(0.7), v0), e0b = pnt(U(0.3), v0);
    const int e1 = pnt(u1, Vp(0.4));
    Container<PickItem> picks;
    AddPick(picks, e0a, 0, U(0.7));
    AddPick(picks, e1, 1, Vp(0.4));
    AddPick(picks, e0b, 0, U(0.3));
    Container<NurbsSurface<double>> out;
    s->IncludePicks(t, out, picks, 1e-6);
    ASSERT_EQ(out.Count(), 3 * 2);
    // Row-major: piece (j, 0) is out[2 j].
    EXPECT_EQ(out[2]->net[0][0].PntI(), e0b);
    EXPECT_EQ(out[4]->net[0][0].PntI(), e0a);
    const NurbsSurface<double>& last = *out[5];
    EXPECT_EQ(last.net[last.CountU() - 1][0].PntI(), e1);
    for (int i = 0; i < out.Count(); ++i)
        for (int u = 0; u < out[i]->CountU(); ++u)
            for (int v = 0; v < out[i]->CountV(); ++v)
                EXPECT_TRUE(t.IsPnt(out[i]->net[u][v].PntI()));
}

TEST(NSurfPicks, NoPicksGiveOneWholeClone) {
    Table t;
    const DynamicGrid<int> idx = AddGrid(t, 3, 3, Wavy);
    std::unique_ptr<NSurf> s(MakeSurf(t, idx));
    Container<PickItem> picks;
    AddPick(picks, 0, 0, 0.0);  // at the domain end: no cut
    AddPick(picks, 0, 5, 0.5);  // no such edge
    Container<NurbsSurface<double>> out;
    s->IncludePicks(t, out, picks, 1e-6);
    ASSERT_EQ(out.Count(), 1);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(out[0]->net[u][v].PntI(), idx.rows[u][v]);
}

// Extrusion of a flat sheet of two welded surfaces along +z: two moved
// copies that share the moved common edge, and walls on the six outer
// edges only.
TEST(NSurfExtrude, TwoWeldedSheetsMoveTogetherWithWallsOnTheOutline) {
    Table src;
    DynamicGrid<int> all = AddGrid(src, 5, 3, Flat);
    DynamicGrid<int> a, b;
    a.Alloc(3, 3);
    b.Alloc(3, 3);
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) {
            a.rows[u][v] = all.rows[u][v];
            b.rows[u][v] = all.rows[u + 2][v];
        }
    Container<Surf> surfs;
    surfs.Add(MakeSurf(src, a), 2);
    surfs.Add(MakeSurf(src, b), 2);
    SurfTopo topo(surfs, src);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    ASSERT_EQ(topo.EdgCount(), 7);
    DynamicArray<BRay3<double>> rays;
    for (int i = 0; i < src.Count(); ++i) {
        BRay3<double> r;
        r.o = src.Pos(i);
        r.d = V3(0, 0, 1);
        rays.Add(r, src.Count());
    }
    DynamicArray<bool> flags;
    flags.Add(true, 2);
    flags.Add(true, 2);
    Table dst;
    Remap<double> remap(dst, src, e_RemapMode_Leg);
    Container<Surf> out;
    Container<BaseSeg<double>> shared;
    EXPECT_TRUE(surfs[0]->Extrude(out, remap, shared, topo, flags, rays, 2.0, 8));
    EXPECT_EQ(shared.Count(), 7);
    EXPECT_TRUE(surfs[1]->Extrude(out, remap, shared, topo, flags, rays, 2.0, 8));
    int tops = 0, walls = 0;
    const NSurf* top[2] = {};
    for (int i = 0; i < out.Count(); ++i) {
        ASSERT_NE(out[i], nullptr);
        V3 c;
        out[i]->_CalcCenter(c);
        if (std::fabs(c.z - 2.0) < 1e-9 && out[i]->IsNSurf()) {
            if (tops < 2)
                top[tops] = static_cast<const NSurf*>(out[i]);
            ++tops;
        } else {
            ++walls;
        }
    }
    EXPECT_EQ(tops, 2);
    EXPECT_EQ(walls, 6);
    ASSERT_TRUE(top[0] && top[1]);
    // The moved copies lie 2 above and meet on the same points.
    const NurbsSurface<double>& ta = *top[0]->surf.Get();
    const NurbsSurface<double>& tb = *top[1]->surf.Get();
    for (int u = 0; u < 3; ++u)
        for (int v = 0; v < 3; ++v) {
            EXPECT_NEAR(ta.net[u][v].Pos().z, 2.0, 1e-9);
            EXPECT_TRUE(dst.IsPnt(ta.net[u][v].PntI()));
        }
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(ta.net[2][v].PntI(), tb.net[0][v].PntI());
}

// A surface with a control point the rays do not reach adds nothing.
TEST(NSurfExtrude, MissingRayAddsNothing) {
    Table src;
    const DynamicGrid<int> idx = AddGrid(src, 3, 3, Flat);
    Container<Surf> surfs;
    surfs.Add(MakeSurf(src, idx), 1);
    SurfTopo topo(surfs, src);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    DynamicArray<BRay3<double>> rays;  // too short
    DynamicArray<bool> flags;
    flags.Add(true, 1);
    Table dst;
    Remap<double> remap(dst, src, e_RemapMode_Leg);
    Container<Surf> out;
    Container<BaseSeg<double>> shared;
    EXPECT_FALSE(surfs[0]->Extrude(out, remap, shared, topo, flags, rays, 1.0, 4));
    EXPECT_EQ(out.Count(), 0);
}

}  // namespace

namespace {

// A boundary edge from a to b over the source table's points (a middle
// control point off the chord bends it).
BEdge* MakeBEdge(Table& t, int a, int b, const V3* bend) {
    PntPw4<double> ra, rb;
    ra.AllocCpPnt(t.Pos(a), a);
    rb.AllocCpPnt(t.Pos(b), b);
    std::unique_ptr<BaseSeg<double>> line(new NurbsSegment<double>(ra, rb));
    auto* e = new BEdge;
    if (bend) {
        BaseSeg<double>* c = line->CloneDegElevate(2);
        c->PM(1).AllocCp(*bend);
        e->seg.MoveObj(c);
    } else {
        e->seg.MoveObj(line.release());
    }
    return e;
}

// Patches over four, three and two edges: corners on the edges' points,
// missing sides collapsed, every edge handed the patch's side.
TEST(NSurfPatch, TwoThreeAndFourEdges) {
    struct Case {
        const char* name;
        int edges;
        int singular[4];  // which patch edges collapse
    };
    const Case cases[] = {
        {"four", 4, {0, 0, 0, 0}},
        {"three", 3, {0, 0, 0, 1}},
        {"two", 2, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table src, dst;
        const int p[4] = {src.AddPoint(V3(0, 0, 0), 4), src.AddPoint(V3(2, 0, 0), 4),
                          src.AddPoint(V3(2, 2, 0), 4), src.AddPoint(V3(0, 2, 0), 4)};
        Container<BEdge> edges;
        const V3 bendA(1, -0.5, 0.3), bendB(1, 1.5, -0.2);
        if (c.edges == 4) {
            // Handed in mixed directions: the chain turns them.
            edges.Add(MakeBEdge(src, p[1], p[0], nullptr), 4);
            edges.Add(MakeBEdge(src, p[1], p[2], &bendA), 4);
            edges.Add(MakeBEdge(src, p[3], p[2], nullptr), 4);
            edges.Add(MakeBEdge(src, p[3], p[0], nullptr), 4);
        } else if (c.edges == 3) {
            edges.Add(MakeBEdge(src, p[0], p[1], nullptr), 4);
            edges.Add(MakeBEdge(src, p[1], p[2], nullptr), 4);
            edges.Add(MakeBEdge(src, p[2], p[0], &bendA), 4);
        } else {
            edges.Add(MakeBEdge(src, p[0], p[2], &bendA), 4);
            edges.Add(MakeBEdge(src, p[2], p[0], &bendB), 4);
        }
        Remap<double> remap(dst, src, e_RemapMode_Leg);
        NSurf s(dst);
        ASSERT_TRUE(s.Patch(remap, edges));
        const NurbsSurface<double>& g = *s.surf.Get();
        for (int u = 0; u < g.CountU(); ++u)
            for (int v = 0; v < g.CountV(); ++v)
                EXPECT_TRUE(dst.IsPnt(g.net[u][v].PntI()));
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(s.IsEdgSingular(0, e), c.singular[e] != 0) << e;
        for (int i = 0; i < edges.Count(); ++i) {
            ASSERT_FALSE(edges[i]->made.IsNull()) << i;
            // The patch's side ends on the edge's remapped end points.
            const BaseSeg<double>& m = *edges[i]->made.Get();
            const V3 a = dst.Pos(m.PC(0).PntI()), b = dst.Pos(m.PC(m.Count() - 1).PntI());
            const V3 ea = edges[i]->seg.Get()->PC(0).CalcCp();
            const V3 eb = edges[i]->seg.Get()->PC(edges[i]->seg.Get()->Count() - 1).CalcCp();
            EXPECT_TRUE(((a - ea).Length() < 1e-9 && (b - eb).Length() < 1e-9) ||
                        ((a - eb).Length() < 1e-9 && (b - ea).Length() < 1e-9));
        }
    }
}

TEST(NSurfPatch, RefusalsLeaveTheElement) {
    Table src, dst;
    const int a = src.AddPoint(V3(0, 0, 0), 4), b = src.AddPoint(V3(1, 0, 0), 4),
              c = src.AddPoint(V3(1, 1, 0), 4), d = src.AddPoint(V3(5, 5, 5), 4);
    Remap<double> remap(dst, src, e_RemapMode_Leg);
    NSurf s(dst);
    const DynamicGrid<int> idx = AddGrid(dst, 3, 3, Wavy);
    ASSERT_TRUE(s.surf.GetM()->AllocGrid(idx, nullptr));
    Container<BEdge> one, apart, five;
    one.Add(MakeBEdge(src, a, b, nullptr), 1);
    apart.Add(MakeBEdge(src, a, b, nullptr), 2);
    apart.Add(MakeBEdge(src, c, d, nullptr), 2);  // does not meet the first
    for (int i = 0; i < 5; ++i)
        five.Add(MakeBEdge(src, i % 2 ? b : a, i % 2 ? a : b, nullptr), 5);
    EXPECT_FALSE(s.Patch(remap, one));
    EXPECT_FALSE(s.Patch(remap, apart));
    EXPECT_FALSE(s.Patch(remap, five));
    EXPECT_EQ(s.surf.Get()->CountU(), 3);
    EXPECT_EQ(s.surf.Get()->net[1][1].PntI(), idx.rows[1][1]);
}

}  // namespace

namespace {

// Random grids with clusters of points a hair apart: welding moves no
// control point by the tolerance or more, leaves every cluster on one point
// (the first of it in row-major order) and keeps every weight.
TEST(NSurfEdit, RandomWeldingKeepsTheShape) {
    std::mt19937 g(1906);
    std::uniform_real_distribution<double> jitter(-4e-7, 4e-7), w(0.5, 2.0);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Table t;
        const int nu = 2 + int(g() % 4), nv = 2 + int(g() % 4);
        DynamicGrid<int> idx;
        DynamicGrid<int> cluster;
        idx.Alloc(nu, nv);
        cluster.Alloc(nu, nv);
        // Cluster centres on a coarse lattice, far apart against the tolerance.
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v) {
                const int c = int(g() % 5);
                cluster.rows[u][v] = c;
                const V3 centre(c, 2.0 * c, -c);
                idx.rows[u][v] = t.AddPoint(centre + V3(jitter(g), jitter(g), jitter(g)), nu * nv);
            }
        std::unique_ptr<NSurf> s(MakeSurf(t, idx));
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v)
                s->surf.GetM()->NetM()[u][v].ChangeWeight(w(g));
        const ObjectGrid<PntPw4<double>> before = s->surf.Get()->net;
        s->MergeSurfPoints(1e-6);
        const ObjectGrid<PntPw4<double>>& after = s->surf.Get()->net;
        for (int u = 0; u < nu; ++u)
            for (int v = 0; v < nv; ++v) {
                EXPECT_NEAR(after[u][v].Weight(), before[u][v].Weight(), 1e-12);
                const V3 d = after[u][v].Pos() - before[u][v].Pos();
                EXPECT_LT(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z), 3e-6);
                // The first control point of the cluster in row-major order.
                int first = -1;
                for (int a = 0; a < nu && first < 0; ++a)
                    for (int b = 0; b < nv && first < 0; ++b)
                        if (cluster.rows[a][b] == cluster.rows[u][v])
                            first = idx.rows[a][b];
                EXPECT_EQ(after[u][v].PntI(), first);
            }
    }
}

}  // namespace

}  // namespace NSurfEditTest
