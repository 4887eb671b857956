// The road over straight centre lines in the x-y plane: where its edges,
// lane and side-lane lines lie, the lanes of each sketch colour, the held
// lane count, the surface, and selections naming what the model lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "data_structures/cell/Tag.h"
#include "foundation/MemBlock.h"
#include "geometry/curve/NurbsCurve.h"
#include "modify/smart/FlatPatchNurbs.h"
#include "modify/smart/OffsetCurNurbs.h"
#include "modify/smart/RoadNurbs.h"
#include "modify/smart/tests/SmartTestModel.h"
#include "options/drawing/OffsetOpt.h"

namespace RoadNurbsTest {

namespace {

using V = Vec3<double>;
constexpr double kTol = double(float(1e-5));

using smarttest::AddLine;
using smarttest::Feed;

// The road's options: the front view (the x-y plane) and the given body.
struct Road {
    RoadOpt opt;
    Road(int geom, bool lanes, bool sides) {
        Set(RoadOpt::kAxis, 2);
        Set(RoadOpt::kGeomType, geom);
        Set(RoadOpt::kLanesBool, lanes);
        Set(RoadOpt::kSLanesBool, sides);
    }
    void Set(int tag, int v) { *opt.GetTagM(tag)->IntM() = v; }
    RoadLane& Lane(int c) { return *opt.Lanes()->Lane(c); }
};

// Every centre line picked at its first segment with the full width w, as
// the tool exports it and halved as the server hands it on.
RoadEtpParamSel Picks(const Nurbs<double>& m, double w) {
    RoadEtpParamSel s;
    for (int e = 0; e < m.elems.Count(); ++e) {
        s.sel.edges.Add(EdgTopo{e, 0, 0}, 4);
        EtpParamEntry entry;
        entry.etp = e;
        entry.run = Interval(2 * e, 2);
        s.sel.entries.Add(entry, 4);
        s.sel.values.Add(w / 2, 8);
        s.sel.values.Add(w / 2, 8);
    }
    return s;
}

// The signed distances of the result's curves from the x axis (each
// curve's first point), sorted; a line of the road runs parallel to it.
std::vector<double> CurveYs(const Nurbs<double>& m, int colour = -2) {
    std::vector<double> ys;
    for (const Element<double>* e : m.elems) {
        const auto* c = dynamic_cast<const BaseCurve<double>*>(e);
        if (!c || (colour != -2 && e->sketch != colour))
            continue;
        V a, b;
        c->SegAt(0)->CalcCp(a, 0);
        const BaseSeg<double>* last = c->SegAt(c->SegCount() - 1);
        last->CalcCp(b, last->Count() - 1);
        EXPECT_NEAR(a.y, b.y, 1e-9) << "not parallel to the centre line";
        ys.push_back(a.y);
    }
    std::sort(ys.begin(), ys.end());
    return ys;
}

void ExpectYs(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

int CountType(const Nurbs<double>& m, e_ElemType t) {
    int n = 0;
    for (const Element<double>* e : m.elems)
        n += e && e->Type() == t;
    return n;
}

// One centre line (0,0)-(10,0), its element of sketch colour colour.
void CentreLine(Nurbs<double>& m, int colour = -1, double y = 0) {
    AddLine(m, {V(0, y, 0), V(10, y, 0)}, false)->sketch = colour;
    m.AllocPntTopo();
}

}  // namespace

class RoadNurbsAlloc : public smarttest::Registered {};
class RoadEtpParamSelCell : public smarttest::Registered {};

TEST_F(RoadNurbsAlloc, SideLanesInsideTheEdgesAndTwoLanesBetweenThem) {
    // Width 4, side 0.2: side lines at 1.8 and two lanes at 0.6 each way.
    Nurbs<double> m;
    CentreLine(m);
    Road r(0, true, true);
    r.Lane(0).count = 2;
    r.Lane(0).width = 0.2;
    RoadNurbs road;
    Feed(road, kTol, Picks(m, 4), m, r.opt);
    ExpectYs(CurveYs(road), {-1.8, -0.6, 0.6, 1.8});
    EXPECT_EQ(road.delSrcElems.Count(), 0);
    ASSERT_NE(road.Side(0), nullptr);
    EXPECT_EQ(road.Lanes(0).Count(), 1);
    // With the edges as curves they come at the half width.
    Road edges(1, true, true);
    edges.Lane(0).count = 2;
    RoadNurbs withEdges;
    Feed(withEdges, kTol, Picks(m, 4), m, edges.opt);
    ExpectYs(CurveYs(withEdges), {-2, -1.8, -0.6, 0.6, 1.8, 2});
}

TEST_F(RoadNurbsAlloc, LaneCountsCutTheRoadIntoEqualLanes) {
    struct Case {
        int count;
        std::vector<double> ys;  // in half widths
    };
    const Case cases[] = {
        {0, {}},
        {1, {0}},
        {2, {-1.0 / 3, 1.0 / 3}},
        {3, {-0.5, 0, 0.5}},
        {4, {-3.0 / 5, -1.0 / 5, 1.0 / 5, 3.0 / 5}},
        {5, {-4.0 / 6, -2.0 / 6, 0, 2.0 / 6, 4.0 / 6}},
    };
    const double h = 2.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Nurbs<double> m;
        CentreLine(m, 3);
        Road r(0, true, false);
        r.Lane(3).count = c.count;
        RoadNurbs road;
        Feed(road, kTol, Picks(m, 2 * h), m, r.opt);
        std::vector<double> want;
        for (double y : c.ys)
            want.push_back(y * h);
        ExpectYs(CurveYs(road), want);
        // Every line takes the colour of its centre line.
        EXPECT_EQ(CurveYs(road, 3).size(), want.size());
    }
}

TEST_F(RoadNurbsAlloc, EachSketchColourHasItsOwnLanes) {
    // A black road at y = 0 with 3 lanes, a red one at y = 20 with 2 and no
    // side lane, and one without a colour, which takes the black lanes.
    Nurbs<double> m;
    AddLine(m, {V(0, 0, 0), V(10, 0, 0)}, false)->sketch = 0;
    AddLine(m, {V(0, 20, 0), V(10, 20, 0)}, false)->sketch = 9;
    AddLine(m, {V(0, 40, 0), V(10, 40, 0)}, false)->sketch = -1;
    m.AllocPntTopo();
    Road r(0, true, true);
    r.Lane(0).count = 3;
    r.Lane(0).width = 0.5;
    r.Lane(9).count = 2;
    r.Lane(9).width = 0;
    RoadNurbs road;
    Feed(road, kTol, Picks(m, 4), m, r.opt);
    // Black: the centre, lanes at (2 - 0.5) / 2 and side lines at 1.5; the
    // uncoloured road's lines are black too (its centre copy keeps no
    // colour).
    ExpectYs(CurveYs(road, 0), {-1.5, -0.75, 0, 0.75, 1.5, 38.5, 39.25, 40.75, 41.5});
    ExpectYs(CurveYs(road, 9), {20 - 2.0 / 3, 20 + 2.0 / 3});
    // The centre copies keep their lines' colours.
    int centres = 0;
    for (const Element<double>* e : road.elems) {
        V a;
        static_cast<const BaseCurve<double>*>(e)->SegAt(0)->CalcCp(a, 0);
        centres += a.y == 0 || a.y == 40;
    }
    EXPECT_EQ(centres, 2);
    EXPECT_EQ(road.Side(9), nullptr);
    EXPECT_EQ(road.Lanes(9).Count(), 1);
    EXPECT_EQ(road.Lanes(0).Count(), 1);
}

TEST_F(RoadNurbsAlloc, SideWidthsPastTheHalfWidthCollapseOntoTheCentre) {
    Nurbs<double> m;
    CentreLine(m);
    Road r(0, true, true);
    r.Lane(0).count = 2;
    r.Lane(0).width = 5;
    RoadLaneSel sel;
    RoadNurbs road;
    Feed(road, kTol, Picks(m, 4), m, r.opt);
    road.CalcLaneSel(sel);
    ASSERT_EQ(sel.lanes[0].Count(), 1);
    for (double v : sel.lanes[0][0]->values)
        EXPECT_EQ(v, 0);
    for (double v : sel.sides[0].values)
        EXPECT_EQ(v, 0);
    // The operation's own picks keep the half widths.
    for (double v : road.Sel().sel.values)
        EXPECT_EQ(v, 2);
}

TEST_F(RoadNurbsAlloc, StoredLaneCountsPastTheLimitAreHeldThere) {
    Nurbs<double> m;
    CentreLine(m);
    Road r(0, true, false);
    r.Lane(0).count = 2000000000;
    RoadNurbs road;
    Feed(road, kTol, Picks(m, 4), m, r.opt);
    EXPECT_EQ(road.HeldCounts(), 1);
    EXPECT_EQ(road.Lanes(0).Count(), RoadLane::kMaxCount / 2);
    EXPECT_EQ(int(CurveYs(road).size()), RoadLane::kMaxCount);
    // A negative count draws nothing and is not held.
    r.Lane(0).count = -7;
    road.Alloc();
    EXPECT_EQ(road.HeldCounts(), 0);
    EXPECT_EQ(road.elems.Count(), 0);
}

TEST_F(RoadNurbsAlloc, SurfaceFillsTheRoadBetweenItsEdges) {
    Nurbs<double> m;
    CentreLine(m);
    Road r(2, true, false);
    r.Lane(0).count = 2;
    RoadNurbs road;
    Feed(road, kTol, Picks(m, 4), m, r.opt);
    ASSERT_NE(road.Surface(), nullptr);
    EXPECT_EQ(CountType(road, e_ElemType_FlatSurface), 1);
    // The lanes come beside it; the edges are not written as curves.
    ExpectYs(CurveYs(road), {-2.0 / 3, 2.0 / 3});
    // No body: neither edges nor surface.
    Road none(0, false, false);
    RoadNurbs bare;
    Feed(bare, kTol, Picks(m, 4), m, none.opt);
    EXPECT_EQ(bare.Edges(), nullptr);
    EXPECT_EQ(bare.elems.Count(), 0);
}

// Random straight centre lines at any angle and scale: every line of the
// road is parallel to its centre line at one of the distances the lanes
// give, and there are as many as they give.
TEST_F(RoadNurbsAlloc, RandomRoadsPutEveryLineAtItsLanesDistance) {
    std::mt19937 rng(20260108);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> counts(0, 7);
    for (int round = 0; round < 60; ++round) {
        const double scale = std::pow(10.0, 4 * unit(rng) - 2);  // 0.01 to 100
        const double angle = 2 * std::numbers::pi * unit(rng);
        const double length = scale * (1 + 9 * unit(rng));
        const double h = scale * (0.05 + unit(rng));
        const double sideFrac = unit(rng);
        const double b = sideFrac < 0.2 ? 0 : h * 0.9 * sideFrac;
        const int n = counts(rng);
        const int geom = round % 2;
        const bool sides = round % 3 != 0;
        SCOPED_TRACE(::testing::Message() << "round " << round << " h " << h << " b " << b << " n " << n);
        const V dir(std::cos(angle), std::sin(angle), 0);
        const double sx = scale * unit(rng);
        const double sy = scale * unit(rng);
        const V start(sx, sy, 0);
        Nurbs<double> m;
        AddLine(m, {start, start + dir * length}, false);
        m.AllocPntTopo();
        Road r(geom, true, sides);
        r.Lane(0).count = n;
        r.Lane(0).width = b;
        RoadNurbs road;
        Feed(road, kTol, Picks(m, 2 * h), m, r.opt);

        const double inner = sides ? h - b : h;
        std::vector<double> want;
        if (geom == 1)
            want.insert(want.end(), {-h, h});
        if (n % 2 == 1)
            want.push_back(0);
        for (int k = 0; k < n / 2; ++k) {
            const double f = double(n % 2 == 1 ? 2 * k + 2 : 2 * k + 1) / (n + 1);
            want.insert(want.end(), {-inner * f, inner * f});
        }
        if (sides && b > 0)
            want.insert(want.end(), {-(h - b), h - b});
        std::sort(want.begin(), want.end());
        std::vector<double> got;
        for (const Element<double>* e : road.elems) {
            const auto* c = dynamic_cast<const BaseCurve<double>*>(e);
            ASSERT_NE(c, nullptr);
            const BaseSeg<double>* last = c->SegAt(c->SegCount() - 1);
            V a, z;
            c->SegAt(0)->CalcCp(a, 0);
            last->CalcCp(z, last->Count() - 1);
            const double da = dir.Cross(a - start).z, dz = dir.Cross(z - start).z;
            EXPECT_NEAR(da, dz, 1e-9 * scale) << "not parallel";
            got.push_back(da);
        }
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9 * scale) << i;
    }
}

TEST_F(RoadNurbsAlloc, NothingWithoutSourceOptionsOrUsablePicks) {
    Nurbs<double> m;
    CentreLine(m);
    Road r(1, true, true);
    {
        RoadNurbs road;
        Feed(road, kTol, Picks(m, 4), m);
        EXPECT_EQ(road.elems.Count(), 0);
    }
    {
        RoadNurbs road;
        Feed(road, kTol, RoadEtpParamSel(), m, r.opt);
        EXPECT_EQ(road.elems.Count(), 0);
    }
    for (const EdgTopo& e : {EdgTopo{5, 0, 0}, EdgTopo{-1, 0, 0}, EdgTopo{0, 3, 0}}) {
        RoadEtpParamSel s = Picks(m, 4);
        s.sel.edges[0] = e;
        RoadNurbs road;
        Feed(road, kTol, s, m, r.opt);
        EXPECT_EQ(CountType(road, e_ElemType_FlatSurface), 0);
        EXPECT_EQ(road.delSrcElems.Count(), 0);
    }
}

TEST_F(RoadEtpParamSelCell, StoresNothingAndCopiesTheWrappedSelection) {
    Nurbs<double> m;
    CentreLine(m);
    const RoadEtpParamSel s = Picks(m, 3);
    MemBlock bytes;
    MemBlockW w(bytes);
    ASSERT_TRUE(s.Export(w));
    EXPECT_EQ(bytes.GetSize(), 0u);
    RoadEtpParamSel c;
    c.Copy(s);
    EXPECT_TRUE(c.IsEqual(s));
    EXPECT_EQ(c.sel.values.Count(), 2);
    c.sel.values[0] = 9;
    EXPECT_FALSE(c.IsEqual(s));
    // Another class of selection is not this one.
    EXPECT_FALSE(c.IsEqual(s.sel));
    EXPECT_FALSE(c.ProcessObj(s).Get());
    EXPECT_EQ(c.sel.values[0], 9);
    // The road copies a RoadEtpParamSel in and ignores a plain selection.
    RoadNurbs road;
    road.ProcessObj(s).ReleaseFromRef();
    road.ProcessObj(c.sel).ReleaseFromRef();
    EXPECT_TRUE(road.Sel().IsEqual(s));
}

}  // namespace RoadNurbsTest
