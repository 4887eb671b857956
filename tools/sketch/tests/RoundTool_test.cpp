// The rounding pick tool over the snap engine's object: surface edges
// between two folded patches (refused when open, shared by three, or below
// the angle threshold), curve corners checked against the angle of the
// input points, and two open ends that become one zone of ray handles.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/tests/MeshTestUtil.h"
#include "geometry/mesh/tests/SolidFixtures.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "objects/gobj/GObjGeom.h"
#include "options/drawing/OffsetOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/zones/RoundZone.h"
#include "tools/framework/zones/SegZone.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/RoundTool.h"
#include "tools/snap/CSnap.h"
#include "view/ESurPick.h"

namespace RoundToolTest {

namespace {

using V = Vec3<double>;
constexpr double kU = CurPick<double>::kUnsetT;
constexpr double kPi = std::numbers::pi;

void SetThresh(RoundTool& t, double a) {
    auto* data = static_cast<HCell*>(t.GetTagM(RoundTool::kData)->GetM());
    static_cast<DblCell*>(data->GetTagM(RoundObjOpt::kAngleThresh)->GetM())->m_val = a;
}

int Add(RoundTool& t, const GeomPick<double>& pick) {
    e_Bool use = e_Bool_Unset;
    return t.AddPickToZones(0, pick, use, 4);
}

const RoundZone* RoundAt(const RoundTool& t, int z) {
    return dynamic_cast<const RoundZone*>(t.Group(0)[z]);
}

struct Scene : ::testing::Test {
    fwtest::ScopedOptTree tree;
    meshtest::NoElems elems;
    SnapLw snap{elems};

    void SetUp() override { ASSERT_TRUE(snap.AllocObjectTopo(false)); }

    int Line(const std::vector<V>& pts, bool closed = false) {
        VectorArray<V, double> a;
        for (const V& p : pts)
            a.Add(p, 4);
        return snap.Geom()->curs.AddPolyLine(a, closed, -1, 4);
    }
    // Two segments meeting at base with a turn of angle a between them.
    int Corner(const V& base, double a) {
        return Line({base + V(-5, 0, 0), base, base + V(5 * std::cos(a), 5 * std::sin(a), 0)});
    }
    // A parameter near the segment's start (s 0.1) or end (s 0.9).
    double T(int cur, int seg, double s) const {
        const BaseSeg<double>* g = snap.Geom()->curs.CurAt(cur)->SegAt(seg);
        return g->StartT() + s * (g->EndT() - g->StartT());
    }
    CurPick<double> Near(int cur, int seg, double s) const {
        return CurPick<double>(cur, seg, -1, T(cur, seg, s));
    }

    // A rational quadratic patch over x in [x0, x0 + 1] leaning by phi
    // about the y axis at x0; first, when given, is its first column.
    static std::vector<int> Patch(SnapLw& o, double x0, double phi, const std::vector<int>& first) {
        Polys& s = o.Geom()->polys;
        std::vector<std::vector<int>> idx(3, std::vector<int>(3));
        const std::vector<std::vector<double>> w(3, {1.0, 1.6, 1.0});
        for (int u = 0; u < 3; ++u)
            for (int v = 0; v < 3; ++v) {
                const double r = 0.5 * u;
                idx[u][v] = u == 0 && !first.empty()
                                ? first[v]
                                : s.pnts.AddPoint(V(x0 + r * std::cos(phi), 0.5 * v, r * std::sin(phi)), 64);
            }
        solidfix::AddPatch(s, idx, &w);
        return idx[2];
    }
    // The loop-0 edge of surface s all of whose points are in pts; -1 none.
    static int EdgeOn(const SnapLw& o, int s, const std::vector<int>& pts) {
        const Surf& f = *o.Geom()->polys.surfs[s];
        for (int e = 0; e < f[0].Count(); ++e) {
            bool all = true;
            for (int k = 0; k < f[0][e]->Count(); ++k)
                all = all && std::find(pts.begin(), pts.end(), f[0][e]->PC(k).PntI()) != pts.end();
            if (all)
                return e;
        }
        return -1;
    }
};

}  // namespace

// Patch 0 flat, patch 1 folded up by phi on patch 0's far edge: the edge
// between them rounds with handle mode 2 when phi reaches the threshold,
// its angle being phi. A border edge of one surface, an edge three
// surfaces share, and a fold too flat are refused and change nothing. The
// fillet export carries the edge zone's first pick and value, not corners.
TEST_F(Scene, SurfaceEdgesBetweenTwoSurfaces) {
    struct Case {
        double phi;
        bool third;  // a third patch on the same edge
        bool open;   // pick the border edge instead
        bool accepted;
    };
    const Case cases[] = {
        {0.5, false, false, true},  {2.0, false, false, true}, {0.02, false, false, false},
        {0.0, false, false, false}, {0.5, true, false, false}, {0.5, false, true, false},
    };
    for (const Case& c : cases) {
        meshtest::NoElems caseElems;
        SnapLw obj(caseElems);
        ASSERT_TRUE(obj.AllocObjectTopo(false));
        const std::vector<int> shared = Patch(obj, 0, 0, {});
        Patch(obj, 1, c.phi, shared);
        if (c.third)
            Patch(obj, 1, -1.0, shared);
        // Patch 0's first column (points 0, 1, 2) is a border edge.
        const int edge = EdgeOn(obj, 0, c.open ? std::vector<int>{0, 1, 2} : shared);
        ASSERT_GE(edge, 0);
        RoundTool t(obj);
        const int z = Add(t, ESurPick<double>(0, 0, edge, -1, kU));
        if (!c.accepted) {
            EXPECT_EQ(z, -1) << c.phi << " " << c.third << " " << c.open;
            EXPECT_EQ(t.Group(0).Count(), 0);
            Container<HndParam> none;
            EXPECT_FALSE(t.ExportFillet(none, 0));
            continue;
        }
        ASSERT_EQ(z, 0) << c.phi;
        const RoundZone* r = RoundAt(t, 0);
        ASSERT_NE(r, nullptr);
        const auto [mode, angle] = r->CalcThreshAngle();
        EXPECT_EQ(mode, e_FilletHnd_SurfEdg);
        EXPECT_NEAR(angle, c.phi, 1e-9);
        EXPECT_NE(r->First().ItemI(), r->Second().ItemI());
        ASSERT_NE(r->ValueHnd(), nullptr);
        const_cast<RoundZone*>(r)->ValueHndM()->val.SetValLimitDirt(0.25);
        Container<HndParam> out;
        ASSERT_TRUE(t.ExportFillet(out, 99));
        ASSERT_EQ(out.Count(), 1);
        EXPECT_EQ(out[0]->value, 0.25);
        EXPECT_EQ(out[0]->pick->ItemI(), r->First().ItemI());
        EXPECT_EQ(out[0]->pick->EdgI(), r->First().EdgI());
    }
}

// Random corners, their turn angle drawn from the input points, against
// random thresholds: a corner pick near either side of the joint makes a
// zone of handle mode 1 exactly when the angle reaches the threshold, and
// its angle is the input's. A pick without a parameter at an open end, a
// whole-curve pick and a pick of a missing curve are refused.
TEST_F(Scene, CornersAgainstTheThreshold) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ang(0.001, kPi - 0.01), th(0.0, 1.5);
    for (int k = 0; k < 40; ++k) {
        const double a = ang(rng);
        double thresh = th(rng);
        if (std::abs(a - thresh) < 1e-6)
            thresh += 1e-3;
        const double scale = k % 3 == 0 ? 1e-4 : (k % 3 == 1 ? 1.0 : 1e5);
        const int c = Corner(V(0, 30.0 * k, 0) * scale, a);
        RoundTool t(snap);
        SetThresh(t, thresh);
        const int z = Add(t, Near(c, k % 2, k % 2 == 0 ? 0.9 : 0.1));
        if (a < thresh) {
            EXPECT_EQ(z, -1) << a << " " << thresh;
            EXPECT_EQ(t.Group(0).Count(), 0);
            continue;
        }
        ASSERT_EQ(z, 0) << a << " " << thresh;
        const auto [mode, angle] = RoundAt(t, 0)->CalcThreshAngle();
        EXPECT_EQ(mode, e_FilletHnd_Corner);
        EXPECT_NEAR(angle, a, 1e-7);
    }
    const int line = Line({V(0, -50, 0), V(3, -50, 0)});
    RoundTool t(snap);
    EXPECT_EQ(Add(t, CurPick<double>(line, 0, 0, kU)), -1) << "an open end without a parameter";
    EXPECT_EQ(Add(t, CurPick<double>(line, -1, -1, kU)), -1) << "the whole curve";
    EXPECT_EQ(Add(t, CurPick<double>(999, 0, -1, 0.5)), -1) << "no such curve";
    EXPECT_EQ(t.Group(0).Count(), 0);
    EXPECT_EQ(t.PendingZone(), nullptr);
    EXPECT_EQ(t.PickMask(), 0x5400u);
}

// Two picks near the ends of two open curves make one zone of handle mode
// 0 with the two ends; the first end's segment zone is gone, zones picked
// in between keep their order. A closed curve has no open end: a pick near
// its seam is a corner. Raising the threshold and reducing drops the
// corners below it, the last zone filling each gap.
TEST_F(Scene, OpenEndsPairAndReduce) {
    const int a = Line({V(0, 0, 0), V(4, 0, 0), V(4, 3, 0)});
    const int b = Line({V(10, 0, 0), V(10, 5, 0)});
    const int wide = Corner(V(0, 20, 0), 1.0);
    const int narrow = Corner(V(0, 40, 0), 0.3);
    const int square = Line({V(0, 60, 0), V(2, 60, 0), V(2, 62, 0), V(0, 62, 0)}, true);
    RoundTool t(snap);

    ASSERT_EQ(Add(t, Near(a, 0, 0.1)), 0) << "the start of curve a waits";
    const SegZone* pending = t.PendingZone();
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->Pick()->EdgPntI(), 0) << "moved to the segment's nearer end";
    ASSERT_EQ(Add(t, Near(wide, 0, 0.9)), 1);
    ASSERT_EQ(Add(t, Near(b, 0, 0.8)), 1) << "the pending zone left; the pair is appended";
    EXPECT_EQ(t.PendingZone(), nullptr);
    ASSERT_EQ(t.Group(0).Count(), 2);
    EXPECT_EQ(RoundAt(t, 0)->HndMode(), e_FilletHnd_Corner);
    const RoundZone* pair = RoundAt(t, 1);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->HndMode(), e_FilletHnd_Rays);
    EXPECT_EQ(pair->First().ItemI(), b);
    EXPECT_EQ(pair->First().EdgPntI(), 1);
    EXPECT_EQ(pair->Second().ItemI(), a);
    EXPECT_EQ(pair->Second().EdgPntI(), 0);
    for (int z = 0; z < t.Group(0).Count(); ++z)
        EXPECT_EQ(dynamic_cast<const SegZone*>(t.Group(0)[z]), nullptr);

    ASSERT_EQ(Add(t, Near(narrow, 1, 0.2)), 2);
    ASSERT_EQ(Add(t, Near(square, 0, 0.1)), 3) << "the seam of a closed curve";
    EXPECT_NEAR(RoundAt(t, 3)->CalcThreshAngle().second, kPi / 2, 1e-12);
    Container<HndParam> none;
    EXPECT_FALSE(t.ExportFillet(none, 0)) << "no surface edge";

    // [wide 1.0, pair, narrow 0.3, square pi/2]: narrow goes, square fills.
    SetThresh(t, 0.5);
    t.ReduceAngleThresh();
    ASSERT_EQ(t.Group(0).Count(), 3);
    EXPECT_EQ(RoundAt(t, 0)->First().ItemI(), wide);
    EXPECT_EQ(RoundAt(t, 1)->HndMode(), e_FilletHnd_Rays);
    EXPECT_EQ(RoundAt(t, 2)->First().ItemI(), square);
    SetThresh(t, 2.0);
    t.ReduceAngleThresh();
    ASSERT_EQ(t.Group(0).Count(), 1) << "pairs of ends have no angle";
    EXPECT_EQ(RoundAt(t, 0)->HndMode(), e_FilletHnd_Rays);

    // A reset empties the zones; a waiting end's link reads null then.
    ASSERT_EQ(Add(t, Near(a, 1, 0.9)), 1);
    ASSERT_NE(t.PendingZone(), nullptr);
    t.Reset();
    EXPECT_EQ(t.PendingZone(), nullptr);
    EXPECT_EQ(t.Group(0).Count(), 0);
}

}  // namespace RoundToolTest
