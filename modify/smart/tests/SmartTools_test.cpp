// The smart edge pick tools over small models: which edge picks the offset
// tool takes with and without its angle threshold, the selection it
// exports, the corner of a pick, and the patch nets: parallel curves, a
// full net and one curve each way.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/offset/round/tests/RoundSolidModel.h"
#include "modify/smart/CornTool.h"
#include "modify/smart/OffsetTool.h"
#include "modify/smart/PatchNurbs.h"
#include "modify/smart/PatchTool.h"
#include "modify/smart/tests/SmartTestModel.h"
#include "options/drawing/PatchOpt.h"

namespace SmartToolsTest {

namespace {

using V = Vec3<double>;
using Cur = NurbsCurve<double>;
using Pick = std::unique_ptr<GeomPick<double>>;

using smarttest::AddLine;

Pick EdgePick(const Nurbs<double>& m, const EdgTopo& e, double t = -1) {
    Pick p(m.elems[e.elem]->CalcElemEdgPick(e));
    if (t >= 0)
        p->SetEdgT_leg(t);
    return p;
}

}  // namespace

class OffsetToolPicks : public smarttest::Registered {};
class CornZoneCorner : public smarttest::Registered {};
class PatchZoneNet : public smarttest::Registered {};

TEST_F(OffsetToolPicks, ThresholdTakesSharpSharedEdgesOnly) {
    roundsolid::Box b;
    b.m.AllocPntTopo();
    // Two coplanar faces side by side sharing an edge, beside the box.
    Nurbs<double>& m = b.m;
    const int first = m.pnts.Count();
    for (const V& p : {V(3, 0, 0), V(4, 0, 0), V(4, 1, 0), V(3, 1, 0), V(5, 0, 0), V(5, 1, 0)})
        m.pnts.AddPoint(p, 8);
    edgeop::AddFlat(m, {first + 0, first + 1, first + 2, first + 3});
    edgeop::AddFlat(m, {first + 1, first + 4, first + 5, first + 2});
    m.AllocPntTopo();
    const EdgTopo boxEdge = b.Pick(7, 6);
    const EdgTopo flatShared = roundsolid::PickEdge(m, first, 1, 2);
    const EdgTopo flatOpen = roundsolid::PickEdge(m, first, 0, 1);
    ASSERT_GE(boxEdge.elem, 0);
    ASSERT_GE(flatShared.elem, 0);
    ASSERT_GE(flatOpen.elem, 0);
    const double oneDeg = std::numbers::pi / 180;
    EXPECT_TRUE(OffsetZone::IsShaEdgPickUsable(m, oneDeg, *EdgePick(m, boxEdge)));
    EXPECT_FALSE(OffsetZone::IsShaEdgPickUsable(m, oneDeg, *EdgePick(m, flatShared)));
    EXPECT_FALSE(OffsetZone::IsShaEdgPickUsable(m, oneDeg, *EdgePick(m, flatOpen)));
    // Above the box's right angle nothing is sharp enough.
    EXPECT_FALSE(OffsetZone::IsShaEdgPickUsable(m, 2.0, *EdgePick(m, boxEdge)));

    // Bound to a threshold of one degree the tool takes only the box edge;
    // unbound it takes the open edge too.
    HCell owner;
    Tag* thresh = owner.AddTag("AngleThresh", new DblCell(oneDeg));
    OffsetTool bound(m, 0xC00, 0x60, 0);
    bound.BindExTag(EditTool::kTagAngleThresh, *thresh);
    OffsetTool free(m, 0xC00, 0x60, 0);
    struct Case {
        OffsetTool* tool;
        EdgTopo e;
        bool taken;
    };
    const Case cases[] = {{&bound, boxEdge, true},
                          {&bound, flatShared, false},
                          {&bound, flatOpen, false},
                          {&free, flatOpen, true},
                          {&free, flatShared, true}};
    for (const Case& c : cases) {
        e_Bool use = e_Bool_Unset;
        const int z = c.tool->AddPickToZones(0, *EdgePick(m, c.e), use, 4);
        EXPECT_EQ(z >= 0, c.taken) << c.e.elem << " " << c.e.edge;
        EXPECT_EQ(use, c.taken ? e_Bool_False : e_Bool_True);
    }
    // A second click on the box edge's partner belongs to its zone.
    const auto& zone = static_cast<const OffsetZone&>(*bound.Group(0)[0]);
    ASSERT_GE(zone.Partner().elem, 0);
    const EdgTopo partner{zone.Partner().elem, zone.Partner().loop, zone.Partner().edge};
    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(zone.CalcPickUsability(*EdgePick(m, partner), use), e_ZoneUse_Own);
    EXPECT_NEAR(zone.Angles().high, std::numbers::pi / 2, 1e-9);
    // Raising the threshold above the zone's angle drops it at the refresh.
    static_cast<DblCell*>(thresh->GetM())->m_val = 2.0;
    bound.Refresh();
    EXPECT_EQ(bound.Group(0).Count(), 0);
}

TEST_F(OffsetToolPicks, ExportedSelectionRepeatsEachZonesDistance) {
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)}, false);
    m.AllocPntTopo();
    OffsetTool t(m, 0x1C00, 0x60, 0);
    for (int e : {1, 0}) {
        e_Bool use = e_Bool_Unset;
        ASSERT_GE(t.AddPickToZones(0, *EdgePick(m, EdgTopo{0, 0, e}), use, 4), 0);
    }
    t.SetValues(0.75);
    EtpParamSel<double> sel;
    t.ExportParamSel(0, sel);
    ASSERT_EQ(sel.edges.Count(), 2);
    EXPECT_EQ(sel.edges[0], (EdgTopo{0, 0, 1}));
    EXPECT_EQ(sel.edges[1], (EdgTopo{0, 0, 0}));
    ASSERT_EQ(sel.entries.Count(), 2);
    int total = 0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sel.entries[i].etp, i);
        EXPECT_EQ(sel.entries[i].unused, -1);
        EXPECT_EQ(sel.entries[i].run.start, total);
        total += sel.entries[i].run.count;
    }
    ASSERT_EQ(sel.values.Count(), total);
    for (int k = 0; k < total; ++k)
        EXPECT_EQ(sel.values[k], 0.75);
    // A curve-segment pick and a degenerate edge: the first is taken.
    EXPECT_TRUE(t.IsPickUsable(*EdgePick(m, EdgTopo{0, 0, 0})));
}

TEST_F(CornZoneCorner, OpenCurvesEndsAndClosedLoopsHalves) {
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(4, 2, 0)}, false);
    AddLine(m, {V(10, 0, 0), V(12, 0, 0)}, false);
    AddLine(m, {V(20, 0, 0), V(22, 0, 0), V(22, 2, 0), V(20, 2, 0)}, true);
    m.AllocPntTopo();
    struct Case {
        EdgTopo pick;
        double t;  // -1: no parameter
        bool found;
        int in, out;
    };
    const Case cases[] = {
        // Anywhere on the last segment: the corner between segments 2 and 3.
        {{0, 0, 2}, 0.1, true, 1, 2},
        {{0, 0, 2}, 0.9, true, 1, 2},
        // On the first: the corner between 1 and 2.
        {{0, 0, 0}, 0.9, true, 0, 1},
        // A one-segment curve has no corner.
        {{1, 0, 0}, 0.5, false, -1, -1},
    };
    for (const Case& c : cases) {
        EdgTopo in, out;
        Range<double> ri, ro;
        Pick p = EdgePick(m, c.pick);
        const Range<double> r = m.elems[c.pick.elem]->CalcEdgRangeT(c.pick);
        p->SetEdgT_leg(r.low + c.t * (r.high - r.low));
        ASSERT_EQ(CornZone::CalcEtpRangeT(m, in, out, ri, ro, *p), c.found)
            << c.pick.elem << " " << c.pick.edge;
        if (!c.found)
            continue;
        EXPECT_EQ(in.edge, c.in);
        EXPECT_EQ(out.edge, c.out);
        EXPECT_NEAR(CornZone::TurnAngle(m, in, out), std::numbers::pi / 2, 1e-9);
    }
    // On a closed loop the first half of an edge picks its start corner
    // (the midpoint included), the second half its end corner.
    const EdgTopo e{2, 0, 1};
    const Range<double> r = m.elems[2]->CalcEdgRangeT(e);
    for (const auto& [t, in, out] :
         std::vector<std::tuple<double, int, int>>{{0.25, 0, 1}, {0.5, 0, 1}, {0.75, 1, 2}}) {
        EdgTopo a, b;
        Range<double> ra, rb;
        ASSERT_TRUE(CornZone::CalcEtpRangeT(m, a, b, ra, rb, *EdgePick(m, e, r.low + t * (r.high - r.low))));
        EXPECT_EQ(a.edge, in) << t;
        EXPECT_EQ(b.edge, out) << t;
    }
    // The closing corner: the first edge's first half gives (3, 0).
    EdgTopo a, b;
    Range<double> ra, rb;
    const Range<double> r0 = m.elems[2]->CalcEdgRangeT(EdgTopo{2, 0, 0});
    ASSERT_TRUE(CornZone::CalcEtpRangeT(m, a, b, ra, rb, *EdgePick(m, EdgTopo{2, 0, 0}, r0.low)));
    EXPECT_EQ(a.edge, 3);
    EXPECT_EQ(b.edge, 0);
}

TEST_F(CornZoneCorner, ToolTakesTurningCornersAndExportsThemSorted) {
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(4, 2, 0)}, false);
    // A straight continuation turns by nothing: never a corner.
    AddLine(m, {V(10, 0, 0), V(12, 0, 0), V(14, 0, 0)}, false);
    m.AllocPntTopo();
    HCell owner;
    Tag* thresh = owner.AddTag("AngleThresh", new DblCell(std::numbers::pi / 180));
    CornTool t(m);
    t.BindExTag(EditTool::kTagAngleThresh, *thresh);
    e_Bool use = e_Bool_Unset;
    EXPECT_EQ(t.AddPickToZones(0, *EdgePick(m, EdgTopo{1, 0, 1}, 0), use, 4), -1);
    ASSERT_GE(t.AddPickToZones(0, *EdgePick(m, EdgTopo{0, 0, 2}, 0), use, 4), 0);
    ASSERT_GE(t.AddPickToZones(0, *EdgePick(m, EdgTopo{0, 0, 0}, 0), use, 4), 0);
    t.SetValues(0.5);
    Pt0ParamSel<double> sel;
    t.ExportPt0ParamSel(0, sel);
    ASSERT_EQ(sel.pts.Count(), 2);
    EXPECT_EQ(sel.pts[0].pt.edge, 1);
    EXPECT_EQ(sel.pts[1].pt.edge, 2);
    EXPECT_EQ(sel.pts[0].val, 0.5);
    // Raised above the right angle, the threshold drops both zones.
    static_cast<DblCell*>(thresh->GetM())->m_val = 2.0;
    t.Refresh();
    EXPECT_EQ(t.Group(0).Count(), 0);
}

TEST_F(PatchZoneNet, ThreeParallelCurvesBecomeTheLoftsSections) {
    Nurbs<double> m;
    for (double x : {0.0, 1.0, 2.0})
        AddLine(m, {V(x, 0, x == 1 ? 0.5 : 0), V(x, 2, x == 1 ? 0.5 : 0)}, false);
    m.AllocPntTopo();
    HCell owner;
    Tag* opt = owner.AddTag("Patch", new PatchOpt);
    Tag* mode = owner.AddTag("Mode", new IntCell(1));
    PatchTool t(m, *opt, mode);
    EXPECT_EQ(t.Mode(), 1);
    EXPECT_EQ(t.PickMask(), 0x1C00u);
    for (int k = 0; k < 3; ++k) {
        e_Bool use = e_Bool_Unset;
        EXPECT_GE(t.AddPickToZones(0, *EdgePick(m, EdgTopo{k, 0, 0}, 0.1), use, 4), 0) << k;
    }
    const PatchZone* z = t.ZoneOf(0);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->U().Count(), 3);
    EXPECT_EQ(z->V().Count(), 0);
    // The same curve again changes nothing.
    e_Bool use = e_Bool_Unset;
    t.AddPickToZones(0, *EdgePick(m, EdgTopo{1, 0, 0}, 0.1), use, 4);
    EXPECT_EQ(z->U().Count(), 3);
    // No V edge: no net to close.
    Container<BaseSeg<double>> u, v;
    DynamicGrid<Vec3<double>> grid;
    EXPECT_FALSE(t.ZoneOfM(0)->CalcPatchSeg(u, v, grid));
    EXPECT_EQ(u.Count(), 0);
}

TEST_F(PatchZoneNet, CarryingBetweenRailsRefusesAZeroFirstDistance) {
    Nurbs<double> m;
    Cur* rail = AddLine(m, {V(0, 0, 0), V(0, 4, 0)}, false);
    Cur* edge = AddLine(m, {V(0, 0, 0), V(2, 0, 0)}, false);
    PatchEdg e(EdgePick(m, EdgTopo{1, 0, 0}).release(), edge->SegAt(0)->Clone());
    const BaseSeg<double>& r = *rail->SegAt(0);
    // rail(t0) is a: no scale can be taken.
    std::unique_ptr<BaseSeg<double>> none(e.CloneAlong2Rail(r, r.StartT(), r.EndT(), V(0, 0, 0), V(3, 4, 0)));
    EXPECT_EQ(none, nullptr);
    // rail(t1) is b: the edge collapses onto b.
    std::unique_ptr<BaseSeg<double>> dot(e.CloneAlong2Rail(r, r.StartT(), r.EndT(), V(2, 0, 0), V(0, 4, 0)));
    ASSERT_NE(dot, nullptr);
    for (int i = 0; i < dot->Count(); ++i) {
        V p;
        dot->CalcCp(p, i);
        EXPECT_NEAR((p - V(0, 4, 0)).Length(), 0, 1e-12);
    }
    // Carried up the rail and scaled by 3 / 2.
    std::unique_ptr<BaseSeg<double>> up(e.CloneAlong2Rail(r, r.StartT(), r.EndT(), V(2, 0, 0), V(3, 4, 0)));
    ASSERT_NE(up, nullptr);
    V end;
    up->CalcCp(end, up->Count() - 1);
    EXPECT_NEAR((end - V(3, 4, 0)).Length(), 0, 1e-9);
}

namespace {

// The bump z = kBump x (2 - x) y (2 - y) over [0, 2] x [0, 2].
constexpr double kBump = 0.3;
double Bump(double x, double y) {
    return kBump * x * (2 - x) * y * (2 - y);
}

// The quadratic of the bump at x (along y) or at y (along x): exact on it.
void AddBumpCurve(Nurbs<double>& m, bool alongY, double at) {
    const double mid = 2 * kBump * at * (2 - at);
    DynamicArray<V> pos;
    for (int k = 0; k < 3; ++k) {
        const V p = alongY ? V(at, k, k == 1 ? mid : 0) : V(k, at, k == 1 ? mid : 0);
        pos.Add(p, 3);
    }
    Cur* c = Cur::CreateCurve(m.pnts, pos, nullptr, e_p(2), false);
    c->elemIndex = m.elems.Count();
    m.elems.Add(c, 8);
}

// The distance from p to the surface: the nearest of a sample grid, then
// a pattern search down to a tiny step.
double SurfaceDist(const GridSurface<double>& s, const V& p) {
    const double u0 = s.knotU.StartT(), u1 = s.knotU.EndT();
    const double v0 = s.knotV.StartT(), v1 = s.knotV.EndT();
    auto dist = [&](double u, double v) {
        V q;
        s.CalcPnt(q, std::clamp(u, u0, u1), std::clamp(v, v0, v1));
        return (q - p).Length();
    };
    double bu = u0, bv = v0, best = dist(u0, v0);
    for (int i = 0; i <= 40; ++i)
        for (int j = 0; j <= 40; ++j) {
            const double u = u0 + (u1 - u0) * i / 40, v = v0 + (v1 - v0) * j / 40;
            const double d = dist(u, v);
            if (d < best) {
                best = d;
                bu = u;
                bv = v;
            }
        }
    for (double h = (u1 - u0 + v1 - v0) / 40; h > 1e-13; h /= 2)
        for (bool moved = true; moved;) {
            moved = false;
            for (const auto& [du, dv] : {std::pair{h, 0.0}, {-h, 0.0}, {0.0, h}, {0.0, -h}}) {
                const double d = dist(bu + du, bv + dv);
                if (d < best) {
                    best = d;
                    bu = std::clamp(bu + du, u0, u1);
                    bv = std::clamp(bv + dv, v0, v1);
                    moved = true;
                }
            }
        }
    return best;
}

}  // namespace

TEST_F(PatchZoneNet, FullNetOfThreeByThreeCurvesGivesASurfaceThroughTheCrossings) {
    // U edges along y at x = 0, 1, 2, then V edges along x at y = 0, 1, 2,
    // each picked near its start: the net is closed by the picks alone.
    Nurbs<double> m;
    for (double x : {0.0, 1.0, 2.0})
        AddBumpCurve(m, true, x);
    for (double y : {0.0, 1.0, 2.0})
        AddBumpCurve(m, false, y);
    m.AllocPntTopo();
    HCell owner;
    Tag* opt = owner.AddTag("Patch", new PatchOpt);
    Tag* mode = owner.AddTag("Mode", new IntCell(1));
    PatchTool t(m, *opt, mode);
    for (int k = 0; k < 6; ++k) {
        e_Bool use = e_Bool_Unset;
        ASSERT_GE(t.AddPickToZones(0, *EdgePick(m, EdgTopo{k, 0, 0}, 0.1), use, 4), 0) << k;
    }
    PatchZone* z = t.ZoneOfM(0);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->U().Count(), 3);
    ASSERT_EQ(z->V().Count(), 3);
    Container<BaseSeg<double>> u, v;
    DynamicGrid<Vec3<double>> grid;
    ASSERT_TRUE(z->CalcPatchSeg(u, v, grid));
    EXPECT_EQ(z->MadeUp().Count(), 0);
    ASSERT_EQ(u.Count(), 3);
    ASSERT_EQ(v.Count(), 3);
    ASSERT_EQ(grid.CountU(), 3);
    ASSERT_EQ(grid.CountV(), 3);
    // Row k is V curve k (y = k), column j U curve j (x = j).
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) {
            const V want(j, k, Bump(j, k));
            EXPECT_LT((grid[k][j] - want).Length(), 1e-9) << k << " " << j;
        }
    PatchNurbs p(m, u, v, grid, double(float(1e-5)));
    ASSERT_TRUE(p.HasSurface());
    const auto* s = dynamic_cast<const GridSurface<double>*>(p.elems[0]);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Type(), e_ElemType_NurbsSurface);
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            EXPECT_LT(SurfaceDist(*s, V(j, k, Bump(j, k))), 1e-5) << k << " " << j;
    // Halfway along the picked curves the surface holds them too.
    for (double a : {0.5, 1.5})
        for (double b : {0.0, 1.0, 2.0}) {
            EXPECT_LT(SurfaceDist(*s, V(a, b, Bump(a, b))), 1e-5) << a << " " << b;
            EXPECT_LT(SurfaceDist(*s, V(b, a, Bump(b, a))), 1e-5) << b << " " << a;
        }
}

TEST_F(PatchZoneNet, OneUAndOneVEdgeMakeUpTheOtherTwoSides) {
    // U0 up the y axis and V0 along x from U0's start (lines: the bump is 0
    // on both axes).
    Nurbs<double> m;
    AddBumpCurve(m, true, 0);
    AddBumpCurve(m, false, 0);
    m.AllocPntTopo();
    HCell owner;
    Tag* opt = owner.AddTag("Patch", new PatchOpt);
    // Automatic mode would take V0 as a second loft section: the picks are
    // directed by hand.
    Tag* mode = owner.AddTag("Mode", new IntCell(0));
    PatchTool t(m, *opt, mode);
    for (int k = 0; k < 2; ++k) {
        *t.GetTagM(PatchTool::kTagDir)->IntM() = k;
        e_Bool use = e_Bool_Unset;
        ASSERT_GE(t.AddPickToZones(0, *EdgePick(m, EdgTopo{k, 0, 0}, 0.1), use, 4), 0) << k;
    }
    PatchZone* z = t.ZoneOfM(0);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->U().Count(), 1);
    ASSERT_EQ(z->V().Count(), 1);
    Container<BaseSeg<double>> u, v;
    DynamicGrid<Vec3<double>> grid;
    ASSERT_TRUE(z->CalcPatchSeg(u, v, grid));
    // U0 carried to V0's end, V0 carried to U0's end.
    EXPECT_EQ(z->MadeUp().Count(), 2);
    ASSERT_EQ(u.Count(), 2);
    ASSERT_EQ(v.Count(), 2);
    const V corners[2][2] = {{V(0, 0, 0), V(2, 0, 0)}, {V(0, 2, 0), V(2, 2, 0)}};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            EXPECT_LT((grid[k][j] - corners[k][j]).Length(), 1e-9) << k << " " << j;
    PatchNurbs p(m, u, v, grid, double(float(1e-5)));
    ASSERT_TRUE(p.HasSurface());
    const auto* s = dynamic_cast<const GridSurface<double>*>(p.elems[0]);
    ASSERT_NE(s, nullptr);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            EXPECT_LT(SurfaceDist(*s, corners[k][j]), 1e-5) << k << " " << j;
    EXPECT_LT(SurfaceDist(*s, V(1, 1, 0)), 1e-5);
}

}  // namespace SmartToolsTest
