// Curve sets turned into chains of lines: flattening by triangle area and
// freezing through iso points.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "geometry/loops/tests/CursTestUtil.h"

namespace CursFreezeTest {

namespace {

using namespace curstest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Half the length of the cross product of two edges, so the area is unsigned: the vertex order
// does not matter, and three collinear points give zero.
double TriArea(const V3& a, const V3& b, const V3& c) {
    V3 n;
    n.CrossRightInPlatf(b - a, c - a);
    return 0.5 * n.Length();
}

V3 At(const Cur& c, int seg, double t) {
    V3 p;
    c.CalcPnt(p, seg, t);
    return p;
}

// The vertices of a chain of two-point segments, first to last.
std::vector<V3> Vertices(const Cur& c) {
    // Each joint is taken once: the first segment gives both ends, every later one only its last
    // point, so n segments give n + 1 vertices. A closed chain therefore repeats its first
    // position at the end. The count check is not fatal; a curved segment is reported and still
    // adds its end points.
    std::vector<V3> v;
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>& g = *c.Seg()[j];
        EXPECT_EQ(g.Count(), 2) << "segment " << j;
        if (j == 0)
            v.push_back(CpPos(g, 0));
        v.push_back(CpPos(g, g.Count() - 1));
    }
    return v;
}

// The parameter of segment seg nearest to p at or after from: a dense scan
// then a narrowing search around the best sample.
double FootT(const Cur& c, int seg, const V3& p, double from, double to) {
    const int n = 400;
    // Only a strictly smaller distance replaces the best, so of equally near samples the earliest
    // stays. A NaN distance compares false and is never taken.
    double best = from, bd = std::numeric_limits<double>::max();
    for (int i = 0; i <= n; ++i) {
        const double t = from + (to - from) * i / n;
        const double d = (At(c, seg, t) - p).Length();
        if (d < bd) {
            bd = d;
            best = t;
        }
    }
    // The bracket reaches one sample step either side of the best sample and is clipped to the
    // range, so the answer cannot fall before from or after to.
    double lo = std::max(from, best - (to - from) / n), hi = std::min(to, best + (to - from) / n);
    // Each pass keeps two thirds of the bracket, so a hundred passes shrink it to rounding level.
    // This counts on a single minimum between the neighbouring samples.
    for (int k = 0; k < 100; ++k) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if ((At(c, seg, a) - p).Length() < (At(c, seg, b) - p).Length())
            hi = b;
        else
            lo = a;
    }
    return (lo + hi) / 2;
}

// Every vertex of the lines lies on segment seg of src, in parameter order,
// from P(t0) to P(t1), and each line's triangle with the curve point in the
// middle of its parameter stretch is below area.
void ExpectFlattened(const Cur& src, int seg, double t0, double t1, const std::vector<V3>& verts,
                     double area) {
    // Stops before front() and back() are read from an empty list. A fatal failure here leaves
    // only this helper; the calling test goes on.
    ASSERT_GE(verts.size(), 2u);
    EXPECT_TRUE(IsNearEach(verts.front(), At(src, seg, t0), 1e-12));
    EXPECT_TRUE(IsNearEach(verts.back(), At(src, seg, t1), 1e-12));
    // Each search starts at the parameter found for the vertex before. A vertex out of order is
    // then looked for only on the later stretch, and shows up as too far from the curve.
    std::vector<double> ts{t0};
    for (size_t i = 1; i + 1 < verts.size(); ++i) {
        const double t = FootT(src, seg, verts[i], ts.back(), t1);
        EXPECT_LT((At(src, seg, t) - verts[i]).Length(), 1e-7) << "vertex " << i;
        ts.push_back(t);
    }
    ts.push_back(t1);
    for (size_t i = 0; i + 1 < verts.size(); ++i) {
        // The apex is the curve point at half the parameter stretch, not the one farthest from the
        // chord. The small factor on the limit below allows for parameters that were searched for
        // and not exact.
        const V3 mid = At(src, seg, (ts[i] + ts[i + 1]) / 2);
        EXPECT_LT(TriArea(verts[i], mid, verts[i + 1]), area * (1 + 1e-6)) << "line " << i;
    }
}

TEST(CursFreeze, FreezeCurSegFlattensByTriangleArea) {
    struct Case {
        const char* name;
        std::vector<V3> cps;
        std::vector<double> w;
        double area;
        int minLines, maxLines;
    };
    // The cosine of 45 degrees: as the middle weight of a quadratic whose middle control point is
    // the corner, it makes the curve an exact quarter circle.
    const double s = std::sqrt(0.5);
    const std::vector<Case> cases{
        {"collinear quadratic is one line", {V3(0, 0, 0), V3(1, 1, 0), V3(3, 3, 0)}, {1, 1, 1}, 1e-6, 1, 1},
        {"collinear cubic in 3D",
         {V3(0, 0, 0), V3(1, 1, 1), V3(2, 2, 2), V3(5, 5, 5)},
         {1, 1, 1, 1},
         1e-9,
         1,
         1},
        {"quarter circle of radius 1", {V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, {1, s, 1}, 1e-4, 3, 64},
        {"quarter circle, coarse limit", {V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}, {1, s, 1}, 1.0, 1, 1},
        {"s-curve", {V3(0, 0, 0), V3(1, 2, 0), V3(2, -1, 0), V3(4, 0, 0)}, {1, 1, 1, 1}, 1e-3, 4, 200},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs set;
        DynamicArray<double> w;
        for (double x : k.w)
            w.Add(x, 4);
        // The degree is one less than the number of control points, so the curve is a single span
        // and segment 0 covers all of it.
        const int src = set.AddNCur2(Pts(k.cps), &w, int(k.cps.size()) - 1, false, 2, 1);
        ASSERT_GE(src, 0);
        const int out = set.AddEmptyCur(2, -1, 1);
        const BaseSeg<double>& g = *set.CurAt(src)->Seg()[0];
        ASSERT_TRUE(set.FreezeCurSeg(out, src, 0, g.StartT(), g.EndT(), k.area));
        const Cur& o = *set.CurAt(out);
        EXPECT_GE(o.SegCount(), k.minLines);
        EXPECT_LE(o.SegCount(), k.maxLines);
        ExpectSoundChain(set, out);
        ExpectFlattened(*set.CurAt(src), 0, g.StartT(), g.EndT(), Vertices(o), k.area);
        // Only the quarter circles have a middle weight other than 1. They are centred on the
        // origin, so every vertex must lie at distance 1 from it.
        if (k.w[1] != 1) {
            for (const V3& v : Vertices(o))
                EXPECT_NEAR(v.Length(), 1, 1e-12);
        }
    }
}

TEST(CursFreeze, FreezeCurSegChainsFromTheLastPointAndRefusesBadInput) {
    Curs set;
    const int src = set.AddNCur2(Pts({V3(0, 0, 0), V3(2, 2, 0), V3(4, 0, 0)}), nullptr, 2, false, 1, 1);
    // The line ends where the curve starts, so the flattened lines can go on from its last point.
    // A count above 2 later means the curve itself gave at least two lines.
    const int out = set.AddLine(V3(-1, 0, 0), V3(0, 0, 0), 1, 1);
    ASSERT_GE(src, 0);
    ASSERT_GE(out, 0);
    const BaseSeg<double>& g = *set.CurAt(src)->Seg()[0];
    const double t0 = g.StartT(), t1 = g.EndT();
    ASSERT_TRUE(set.FreezeCurSeg(out, src, 0, t0, t1, 1e-3));
    EXPECT_GT(set.CurAt(out)->SegCount(), 2);
    ExpectSoundChain(set, out);

    struct Bad {
        const char* name;
        int out, src, seg;
        double t0, t1;
        bool answer;
    };
    // Two kinds of answer: an unusable index or parameter gives false, while a stretch too short
    // or running backwards is accepted as nothing to do and gives true. In both, the out curve
    // must keep its segment count.
    const std::vector<Bad> bad{
        {"no out curve", 7, src, 0, t0, t1, false},
        {"no source curve", out, -1, 0, t0, t1, false},
        {"no segment", out, src, 3, t0, t1, false},
        {"NaN start", out, src, 0, kNaN, t1, false},
        {"infinite end", out, src, 0, t0, std::numeric_limits<double>::infinity(), false},
        {"step below 1e-5 adds nothing", out, src, 0, 0.5, 0.5 + 5e-6, true},
        {"reversed stretch adds nothing", out, src, 0, t1, t0, true},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        // Counted on the valid out curve even for the row that passes index 7, so that row also
        // shows that no other curve was written to.
        const int before = set.CurAt(out)->SegCount();
        EXPECT_EQ(set.FreezeCurSeg(b.out, b.src, b.seg, b.t0, b.t1, 1e-3), b.answer);
        EXPECT_EQ(set.CurAt(out)->SegCount(), before);
    }
}

// The flattening stops at a point that is not finite instead of halving
// down to the smallest step.
TEST(CursFreeze, NonFinitePointsStopTheFlattening) {
    Curs set;
    const int src = set.AddNCur2(Pts({V3(0, 0, 0), V3(1e6, 3e6, 0), V3(4e6, 0, 0)}), nullptr, 2, false, 1, 1);
    ASSERT_GE(src, 0);
    Cur& c = *set.CurAt(src);
    // A control point poisoned after the curve was built.
    set.PntStore->PosM(c.Seg()[0]->Pnt(1)) = V3(kNaN, 0, 0);
    // The control point was changed directly in the store, so the set is refreshed before the
    // curve is evaluated again.
    set.RefreshP();
    const int out = set.AddEmptyCur(1, -1, 1);
    EXPECT_FALSE(set.FreezeCurSeg(out, src, 0, c.Seg()[0]->StartT(), c.Seg()[0]->EndT(), 1e-12));
    EXPECT_EQ(set.CurAt(out)->SegCount(), 0);

    // The whole-set freeze keeps such a curve as it was.
    const int keep = set.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, 1, 1);
    set.FreezeCurs(0.01);
    ASSERT_EQ(set.CurCount(), 3);
    // The same object must still be in the list, not an equal copy; the reference c is also read
    // again below. Its three control points show that it is still the quadratic.
    EXPECT_EQ(set.CurAt(src), &c);
    EXPECT_EQ(c.Seg()[0]->Count(), 3);
    EXPECT_EQ(set.CurAt(keep)->SegCount(), 2);
}

TEST(CursFreeze, FreezeCursKeepsPolylinesAndClosesCircles) {
    Curs set;
    const int open = set.AddPolyLine(Pts({V3(0, 0, 0), V3(2, 0, 0), V3(2, 3, 0), V3(5, 3, 1)}), false, 4, 1);
    const int square = set.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true, 5, 1);
    const int circle = set.AddCircle(2, 6, 1);
    set.AddEmptyCur(7, 3, 1);  // no segments: skipped
    ASSERT_EQ(set.CurCount(), 4);
    // Taken before the freeze, as the positions the polylines' segments are compared with
    // afterwards.
    const auto openEnds = SegEnds(set);
    set.CurAt(circle)->hostElem = 11;
    set.CurAt(circle)->sketch = 6;  // the element colour the copies take
    set.FreezeCurs(0.01);
    ASSERT_EQ(set.CurCount(), 4);
    ExpectSoundChain(set, open);
    ExpectSoundChain(set, square);
    ExpectSoundChain(set, circle);
    EXPECT_EQ(set.CurAt(open)->SegCount(), 3);
    EXPECT_EQ(set.CurAt(square)->SegCount(), 4);
    EXPECT_EQ(set.CurAt(square)->closed, 1);
    EXPECT_EQ(set.CurAt(open)->closed, 0);
    EXPECT_EQ(set.CurAt(3)->SegCount(), 0);
    // The lines of the polylines are where they were.
    Curs lines;
    lines.AddCurs(*lines.PntStore, set);
    DynamicArray<int> drop;
    // With the circle removed, only the polylines' 3 + 4 = 7 segments remain; the empty curve adds
    // none.
    drop.Add(circle, 1);
    lines.CurList.Delete(drop);
    auto now = SegEnds(lines);
    EXPECT_EQ(now.size(), 7u);
    for (const auto& e : now)
        EXPECT_NE(std::find(openEnds.begin(), openEnds.end(), e), openEnds.end());

    const Cur& c = *set.CurAt(circle);
    EXPECT_EQ(c.closed, 1);
    EXPECT_EQ(c.sketchCol, 6);
    EXPECT_EQ(c.hostElem, 11);
    EXPECT_GT(c.SegCount(), 8);
    for (const V3& v : Vertices(c))
        EXPECT_NEAR(v.Length(), 2, 1e-12);
    // Within the area limit a chord's sagitta stays small.
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>& g = *c.Seg()[j];
        const double chord = (CpPos(g, 1) - CpPos(g, 0)).Length();
        // The sagitta for radius 2, by Pythagoras on half the chord. A chord of 0.14 gives about
        // 0.00123 and a triangle of 8.6e-5, within the limit; a chord of 0.2 gives about 0.0025
        // and 2.5e-4, which is too much.
        const double sag = 2 - std::sqrt(4 - chord * chord / 4);
        // The limit 1e-4 is the square of the tolerance 0.01. The quarter on top is slack, because
        // the middle of a parameter stretch need not be the middle of the arc, where the triangle
        // is largest.
        EXPECT_LT(chord * sag / 2, 1e-4 * 1.25) << "line " << j;
    }
}

// A periodic segment is flattened over its valid range and stays closed.
TEST(CursFreeze, ClosedPeriodicSegmentsBecomeClosedChains) {
    Curs set;
    const int c =
        set.AddNCur2(Pts({V3(0, 0, 0), V3(6, 0, 0), V3(6, 6, 0), V3(0, 6, 0)}), nullptr, 2, true, 1, 1);
    ASSERT_GE(c, 0);
    ASSERT_EQ(set.CurAt(c)->closed, 1);
    // The freeze replaces the curve in the set, so a copy is kept to measure the new vertices
    // against.
    const Curs before(set);
    set.FreezeCurs(0.01);
    const Cur& f = *set.CurAt(c);
    EXPECT_EQ(f.closed, 1);
    EXPECT_GT(f.SegCount(), 8);
    ExpectSoundChain(set, c);
    const BaseSeg<double>& g = *before.CurAt(c)->Seg()[0];
    // Every vertex on the curve.
    for (const V3& v : Vertices(f)) {
        // The whole range is searched for each vertex, so this checks only that it lies on the
        // curve, not the order along it. The closing vertex may match either end of the range.
        const double t = FootT(*before.CurAt(c), 0, v, g.StartT(), g.EndT());
        EXPECT_LT((At(*before.CurAt(c), 0, t) - v).Length(), 1e-7);
    }
}

// A line after a flattened arc starts on the chain's last point.
TEST(CursFreeze, JointsAfterFlattenedSegmentsStayShared) {
    Curs set;
    const int c = set.AddLine(V3(0, 0, 0), V3(2, 0, 0), 1, 1);
    ASSERT_TRUE(set.AddArcSeg(c, V3(), V3(4, 0, 0), V3(4, 2, 0), 1));
    ASSERT_GE(set.AddLineSeg(c, V3(4, 5, 0), 1), 0);
    ASSERT_GE(set.AddLineSeg(c, V3(0, 0, 0), 1), 0);
    ASSERT_TRUE(set.CurAt(c)->LockCurve());
    set.FreezeCurs(0.05);
    const Cur& f = *set.CurAt(c);
    EXPECT_EQ(f.closed, 1);
    // The curve had four segments, three of them lines, so more than four means that the arc was
    // divided.
    EXPECT_GT(f.SegCount(), 4);
    ExpectSoundChain(set, c);
}

TEST(CursFreeze, RandomCurvesFreezeOntoTheCurveWithinTheArea) {
    // A fixed seed, so a failing trial can be run again with the same curves. The trials alternate
    // between degree 2 and 3, with up to three control points more than the degree needs, and
    // every third one leaves the plane.
    std::mt19937 rng(25);
    std::uniform_real_distribution<double> u(-5, 5), wt(0.3, 3);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        Curs set;
        const int deg = 2 + trial % 2;
        const int n = deg + 1 + int(rng() % 4);
        std::vector<V3> cps;
        DynamicArray<double> w;
        for (int i = 0; i < n; ++i) {
            cps.push_back(V3(u(rng), u(rng), trial % 3 == 0 ? u(rng) : 0));
            // Weights stay positive, so the rational curve's denominator cannot become zero.
            w.Add(wt(rng), n);
        }
        ASSERT_GE(set.AddNCur2(Pts(cps), &w, deg, false, 1, 1), 0);
        const Curs before(set);
        const double tol = 0.02 + 0.05 * (trial % 4);
        set.FreezeCurs(tol);
        ASSERT_EQ(set.CurCount(), 1);
        ExpectSoundChain(set, 0);
        const Cur& src = *before.CurAt(0);
        // Even with extra control points the spline is held as one segment, so checking segment 0
        // checks the whole curve.
        ASSERT_EQ(src.SegCount(), 1);
        const BaseSeg<double>& g = *src.Seg()[0];
        // The tolerance is a length and the limit an area, hence the square: 0.07 allows triangles
        // up to 0.0049.
        ExpectFlattened(src, 0, g.StartT(), g.EndT(), Vertices(*set.CurAt(0)), tol * tol);
    }
}

TEST(CursFreeze, FreezeByLevelReplacesOrCopiesTheCurvesFreezeTakes) {
    Curs set;
    const int poly = set.AddPolyLine(Pts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0)}), false, 1, 1);
    const int circle = set.AddCircle(1, 2, 1);
    const int arc = set.AddArc(V3(3, 0, 0), V3(4, 0, 0), V3(4, 1, 0), 3, 1);
    ASSERT_EQ(set.CurCount(), 3);
    set.CurAt(arc)->sketch = 3;

    Curs out;
    DynamicArray<int> frozen;
    set.FreezeCurs(out, frozen, 4);
    // The list holds indices into the source set, in its order. The polyline is not among them,
    // being made of lines already.
    ASSERT_EQ(frozen.Count(), 2);
    EXPECT_EQ(frozen[0], circle);
    EXPECT_EQ(frozen[1], arc);
    EXPECT_EQ(out.CurCount(), 2);
    ExpectSoundSet(out);
    EXPECT_EQ(set.CurAt(circle)->SegCount(), 4);  // the source is left as it was
    EXPECT_EQ(set.CurAt(circle)->Seg()[0]->Count(), 3);

    // Kept to show by its address that the freeze in place leaves the polyline's object alone.
    const Cur* keepPoly = set.CurAt(poly);
    set.FreezeCurs(4);
    ASSERT_EQ(set.CurCount(), 3);
    EXPECT_EQ(set.CurAt(poly), keepPoly);
    for (int c : {circle, arc}) {
        SCOPED_TRACE(c);
        ExpectSoundChain(set, c);
        // The copies went out in the order circle, arc, so they stand at 0 and 1 there. Freezing
        // in place must divide each curve into as many lines as copying did.
        EXPECT_EQ(set.CurAt(c)->SegCount(), out.CurAt(c == circle ? 0 : 1)->SegCount());
        for (int j = 0; j < set.CurAt(c)->SegCount(); ++j)
            EXPECT_EQ(set.CurAt(c)->Seg()[j]->Count(), 2);
    }
    EXPECT_EQ(set.CurAt(circle)->closed, 1);
    EXPECT_EQ(set.CurAt(arc)->sketchCol, 3);
}

}  // namespace

}  // namespace CursFreezeTest
