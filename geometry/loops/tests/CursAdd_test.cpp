// Curve sets: the primitives (counts of segments and points, closed flags,
// shared joints, colour and element index), refused inputs, the segment
// adders, the line crossing in a view plane, and random arcs and spirals
// lying on their circle or spiral.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <random>

#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Curs.h"

namespace CursAddTest {

namespace {

using V3 = Vec3<double>;
using V3Arr = VectorArray<V3, double>;
constexpr double kPi = std::numbers::pi;

// One NaN or infinite coordinate is enough to reject the point.
bool IsFiniteV3(const V3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

V3Arr Pts(std::initializer_list<V3> l) {
    V3Arr a;
    for (const V3& p : l)
        a.Add(p, 8);
    return a;
}

// Consecutive segments (and, closed, the last and the first) share their
// joint point; every control point names a point of the set's table.
void ExpectSoundChain(const Curs& s, int c) {
    const Cur* cur = s.CurAt(c);
    // A fatal assertion in a helper returns from the helper alone; the calling test carries on
    // with its next statement.
    ASSERT_NE(cur, nullptr);
    const int n = cur->SegCount();
    for (int j = 0; j < n; ++j) {
        const BaseSeg<double>& g = *cur->Seg()[j];
        for (int i = 0; i < g.Count(); ++i) {
            EXPECT_TRUE(s.PntStore->IsPnt(g.Pnt(i))) << "curve " << c << " seg " << j << " cp " << i;
        }
        if (j + 1 < n) {
            // The joint is compared by table index, not by position. Two points at the same place
            // under different indices fail here, since moving one of them would tear the curve
            // apart.
            EXPECT_EQ(g.Pnt(g.Count() - 1), cur->Seg()[j + 1]->Pnt(0)) << "curve " << c << " joint " << j;
        }
    }
    // A closed curve of a single segment is left out, as it has no second segment to share the
    // joint with.
    if (cur->closed && n > 1) {
        EXPECT_EQ(cur->LastP().pnt, cur->Seg()[0]->Pnt(0)) << "closing joint of curve " << c;
    }
}

// The curve must have at least one segment; the first is read without a check, and the same holds
// for the last one in EndPos.
V3 StartPos(const Cur& c) {
    V3 p;
    c.Seg()[0]->CalcCp(p, 0);
    return p;
}
V3 EndPos(const Cur& c) {
    const BaseSeg<double>& g = *c.Seg()[c.SegCount() - 1];
    V3 p;
    g.CalcCp(p, g.Count() - 1);
    return p;
}

// Points along every segment of a curve.
template <class F>
void ForSamples(const Cur& c, int per, F&& f) {
    for (int j = 0; j < c.SegCount(); ++j) {
        const BaseSeg<double>& g = *c.Seg()[j];
        for (int k = 0; k <= per; ++k) {
            V3 p;
            // The product is formed before the division by per, so the arithmetic is in doubles; k
            // / per by itself would be an integer division. Both ends of the range are sampled, so
            // each joint is visited twice, once from either side.
            g.CalcPnt(p, g.StartT() + (g.EndT() - g.StartT()) * k / per);
            f(p);
        }
    }
}

TEST(CursAdd, PrimitivesTable) {
    struct Case {
        const char* name;
        std::function<int(Curs&)> add;
        int segs;
        int points;  // points the primitive adds
        bool closed;
    };
    // Arc pieces have three control points and share joints: pi makes two pieces and 2 * 3 - 1 = 5
    // points. A circle of four pieces shares all four joints, 4 * 3 - 4 = 8. A spiral has 4k + 5
    // control points for k whole quarter turns: 5 just under a quarter turn, and 13 at half a
    // turn, where k = 2.
    const Case cases[] = {
        {"line", [](Curs& s) { return s.AddLine(V3(0, 0, 0), V3(1, 2, 3), 5, 4); }, 1, 2, false},
        {"open polyline",
         [](Curs& s) {
             return s.AddPolyLine(Pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), false, 5, 4);
         },
         3, 4, false},
        {"closed polyline",
         [](Curs& s) {
             return s.AddPolyLine(Pts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), true, 5, 4);
         },
         4, 4, true},
        {"two positions closed stay one open line",
         [](Curs& s) {
             // Closing is asked for, but a line back from the second position would only retrace
             // the first, so no closing segment is added and the curve stays open.
             return s.AddPolyLine(Pts({{0, 0, 0}, {1, 0, 0}}), true, 5, 4);
         },
         1, 2, false},
        {"one position: empty curve",
         [](Curs& s) {
             // The position is stored and the curve gets its index, though there is no segment
             // yet.
             return s.AddPolyLine(Pts({{3, 0, 0}}), false, 5, 4);
         },
         0, 1, false},
        {"polygon {0, 1, 2}",
         [](Curs& s) {
             DynamicArray<int> idx;
             for (int k : {0, 1, 2})
                 idx.Add(k, 4);
             // The indices name three of the four positions, so (9, 9, 9) is not stored. The
             // result is closed here with the flag false, and in the next case with the flag true.
             return s.AddPolygon(Pts({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {9, 9, 9}}), idx, false, 5, 4);
         },
         3, 3, true},
        {"polygon with a repeated index",
         [](Curs& s) {
             DynamicArray<int> idx;
             for (int k : {0, 1, 1, 2})
                 idx.Add(k, 4);
             // Points are made per index, not per distinct position. The repeated 1 is stored
             // twice, giving four points and four segments, of which the one between the two
             // copies has no length.
             return s.AddPolygon(Pts({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}), idx, true, 5, 4);
         },
         4, 4, true},
        {"NURBS cubic",
         [](Curs& s) {
             return s.AddNCur2(Pts({{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}}), nullptr, 3, false, 5, 4);
         },
         1, 4, false},
        {"interpolating cubic",
         [](Curs& s) {
             return s.AddGICur2(Pts({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}}), 3, false, 5, 4);
         },
         1, 5, false},
        {"arc through a corner",
         [](Curs& s) { return s.AddArc(V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), 5, 4); }, 1, 3, false},
        {"arc of pi", [](Curs& s) { return s.AddArc(2.0, kPi, 5, 4); }, 2, 5, false},
        {"arc of -pi/2", [](Curs& s) { return s.AddArc(2.0, -kPi / 2, 5, 4); }, 1, 3, false},
        {"arc of 3 pi/2", [](Curs& s) { return s.AddArc(2.0, 1.5 * kPi, 5, 4); }, 2, 5, false},
        {"arc of a full turn is a circle", [](Curs& s) { return s.AddArc(2.0, 2 * kPi + 5e-11, 5, 4); }, 4, 8,
         true},
        {"circle", [](Curs& s) { return s.AddCircle(2.0, 5, 4); }, 4, 8, true},
        // The last quarter ends on a point of its own before the lock.
        {"ellipse", [](Curs& s) { return s.AddEllipse(3.0, 1.0, 5, 4); }, 4, 9, true},
        {"ellipse section is the whole ellipse",
         [](Curs& s) { return s.AddEllipseSection(3.0, 1.0, 0.2, 0.4, 5, 4); }, 4, 9, true},
        {"spiral under a quarter turn", [](Curs& s) { return s.AddSpiral(1, 2, kPi / 2 - 1e-3, 3, 5, 4); }, 1,
         5, false},
        {"spiral of half a turn", [](Curs& s) { return s.AddSpiral(1, 2, kPi, 3, 5, 4); }, 1, 13, false},
        {"spiral of half a turn clockwise", [](Curs& s) { return s.AddSpiral(1, 1, -kPi, 0, 5, 4); }, 1, 13,
         false},
    };
    for (const Case& k : cases) {
        Curs s;
        // Something there already: indices and point counts must follow it.
        s.AddLine(V3(10, 10, 10), V3(11, 10, 10), 1, 4);
        const int before = s.PntStore->Count();
        const int c = k.add(s);
        // Fatal, because the next line dereferences CurAt(c), which is null for a refused curve.
        // The expected index is 1 since the line above took 0.
        ASSERT_EQ(c, 1) << k.name;
        const Cur& cur = *s.CurAt(c);
        EXPECT_EQ(cur.SegCount(), k.segs) << k.name;
        EXPECT_EQ(s.PntStore->Count() - before, k.points) << k.name;
        EXPECT_EQ(cur.closed != 0, k.closed) << k.name;
        EXPECT_EQ(cur.SketchColorLeg(), 5) << k.name;
        EXPECT_EQ(cur.hostElem, -1) << k.name;
        ExpectSoundChain(s, c);
        // An empty curve has nothing to bound, so its box is not checked.
        if (k.segs > 0) {
            EXPECT_TRUE(cur.box.set) << k.name;
        }
    }
}

TEST(CursAdd, PrimitivePositions) {
    Curs s;
    // A negative angle runs clockwise from (r, 0). At -pi/2 with radius 2 the end is (2 cos, 2
    // sin) = (0, -2).
    const Cur& quarter = *s.CurAt(s.AddArc(2.0, -kPi / 2, 0, 4));
    EXPECT_TRUE(IsNearEach(StartPos(quarter), V3(2, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(EndPos(quarter), V3(0, -2, 0), 1e-12));

    const Cur& half = *s.CurAt(s.AddArc(1.0, kPi, 0, 4));
    // Two quarter arcs: the joint at the top, corners on the tangents.
    V3 joint, corner;
    // Control point 2 ends the first quarter and so is the shared joint; control point 1 is where
    // the tangents at (1, 0) and (0, 1) cross.
    half.Seg()[0]->CalcCp(joint, 2);
    half.Seg()[0]->CalcCp(corner, 1);
    EXPECT_TRUE(IsNearEach(joint, V3(0, 1, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(corner, V3(1, 1, 0), 1e-9));
    // The middle weight of a rational quadratic arc is the cosine of half its sweep, here
    // cos(pi/4) = sqrt(0.5).
    EXPECT_NEAR(half.Seg()[0]->Weight(1), std::sqrt(0.5), 1e-12);
    EXPECT_TRUE(IsNearEach(EndPos(half), V3(-1, 0, 0), 1e-12));

    const Cur& circle = *s.CurAt(s.AddCircle(3.0, 0, 4));
    // Unlike an arc, which starts at (r, 0), a circle starts at its lowest point. Its first
    // quarter ends at (3, 0), which fixes the sense of rotation.
    EXPECT_TRUE(IsNearEach(StartPos(circle), V3(0, -3, 0), 1e-12));
    V3 c1;
    circle.Seg()[0]->CalcCp(c1, 2);
    EXPECT_TRUE(IsNearEach(c1, V3(3, 0, 0), 1e-12)) << "anticlockwise";

    const Cur& ell = *s.CurAt(s.AddEllipse(3.0, 1.0, 0, 4));
    EXPECT_TRUE(IsNearEach(StartPos(ell), V3(0, -1, 0), 1e-12));
    // With half axes 3 and 1 each sample must satisfy x^2 / 9 + y^2 = 1. The tight tolerance holds
    // because rational segments represent an ellipse exactly.
    ForSamples(ell, 16, [](const V3& p) { EXPECT_NEAR(p.x * p.x / 9 + p.y * p.y, 1.0, 1e-12); });

    const Cur& poly = *s.CurAt(s.AddPolyLine(Pts({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}), true, 0, 4));
    EXPECT_EQ(poly.LastP().pnt, poly.Seg()[0]->Pnt(0));
    const Cur& spiral = *s.CurAt(s.AddSpiral(1, 3, 2 * kPi, 4, 0, 4));
    EXPECT_TRUE(IsNearEach(StartPos(spiral), V3(1, 0, 0), 1e-9));
    // After a full turn the polar angle is back at 0, so the end is (end radius, 0, height) = (3,
    // 0, 4).
    EXPECT_TRUE(IsNearEach(EndPos(spiral), V3(3, 0, 4), 1e-9));
    EXPECT_EQ(spiral.Seg()[0]->Degree(), 3);
    EXPECT_EQ(spiral.Seg()[0]->Count(), 4 * 4 + 5) << "k = 4 at a full turn";
}

TEST(CursAdd, RefusedInputsAddNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // Cases that use nan or inf capture them by reference, which a plain function pointer
        // could not hold.
        std::function<int(Curs&)> add;
    };
    const Case cases[] = {
        {"line ends 1e-11 apart",
         [](Curs& s) { return s.AddLine(V3(1, 1, 1), V3(1 + 1e-11, 1 - 1e-11, 1), 0, 4); }},
        {"line with a NaN end", [&](Curs& s) { return s.AddLine(V3(0, 0, 0), V3(nan, 0, 0), 0, 4); }},
        {"arc corner on its start",
         [](Curs& s) { return s.AddArc(V3(1, 0, 0), V3(1, 1e-11, 0), V3(0, 1, 0), 0, 4); }},
        {"arc through an infinite corner",
         [&](Curs& s) { return s.AddArc(V3(1, 0, 0), V3(inf, 1, 0), V3(0, 1, 0), 0, 4); }},
        {"arc of a tiny radius", [](Curs& s) { return s.AddArc(1e-11, 1.0, 0, 4); }},
        {"arc of no angle", [](Curs& s) { return s.AddArc(1.0, 1e-11, 0, 4); }},
        {"arc of a NaN angle", [&](Curs& s) { return s.AddArc(1.0, nan, 0, 4); }},
        {"arc of an infinite radius", [&](Curs& s) { return s.AddArc(inf, 1.0, 0, 4); }},
        {"arc of a huge angle", [](Curs& s) { return s.AddArc(1.0, 1e12, 0, 4); }},
        {"arc just past the turn limit",
         [](Curs& s) { return s.AddArc(1.0, -(Curs::kMaxTurns * 2 * kPi + 1e-6), 0, 4); }},
        {"circle of radius 0", [](Curs& s) { return s.AddCircle(0.0, 0, 4); }},
        {"circle of a NaN radius", [&](Curs& s) { return s.AddCircle(nan, 0, 4); }},
        {"ellipse of an infinite axis", [&](Curs& s) { return s.AddEllipse(inf, 1, 0, 4); }},
        {"spiral of start radius 0", [](Curs& s) { return s.AddSpiral(0.0, 1, 1, 0, 0, 4); }},
        {"spiral of no angle", [](Curs& s) { return s.AddSpiral(1, 1, -1e-11, 0, 0, 4); }},
        {"spiral of a huge angle", [](Curs& s) { return s.AddSpiral(1, 2, 1e9, 0, 0, 4); }},
        {"spiral of an infinite angle", [&](Curs& s) { return s.AddSpiral(1, 2, -inf, 0, 0, 4); }},
        {"spiral of a NaN height", [&](Curs& s) { return s.AddSpiral(1, 2, 1, nan, 0, 4); }},
        {"spiral of a NaN end radius", [&](Curs& s) { return s.AddSpiral(1, nan, 1, 0, 0, 4); }},
        {"interpolation through one position",
         [](Curs& s) {
             return s.AddGICur2(Pts({{0, 0, 0}}), 3, false, 0, 4);
         }},
        {"NURBS curve of one position",
         [](Curs& s) {
             return s.AddNCur2(Pts({{0, 0, 0}}), nullptr, 2, false, 0, 4);
         }},
        {"NURBS curve with a short weight list",
         [](Curs& s) {
             // Two weights for three positions: the list has to cover every position, or the curve
             // is refused as a whole.
             DynamicArray<double> w;
             w.Add(1.0, 2);
             w.Add(1.0, 2);
             return s.AddNCur2(Pts({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}), &w, 2, false, 0, 4);
         }},
        {"polyline through a NaN position",
         [&](Curs& s) {
             // The first position is good and the second is not. As the point count must stay
             // unchanged, an adder may not store points while it is still checking them.
             return s.AddPolyLine(Pts({{0, 0, 0}, {nan, 0, 0}}), false, 0, 4);
         }},
        {"polygon of one index",
         [](Curs& s) {
             DynamicArray<int> idx;
             idx.Add(0, 1);
             return s.AddPolygon(Pts({{0, 0, 0}, {1, 0, 0}}), idx, true, 0, 4);
         }},
        {"polygon with an index outside the positions",
         [](Curs& s) {
             DynamicArray<int> idx;
             // Index 2 is one past the end, as there are two positions.
             for (int k : {0, 1, 2})
                 idx.Add(k, 4);
             return s.AddPolygon(Pts({{0, 0, 0}, {1, 0, 0}}), idx, true, 0, 4);
         }},
        {"polygon with a negative index",
         [](Curs& s) {
             DynamicArray<int> idx;
             for (int k : {0, -1, 1})
                 idx.Add(k, 4);
             return s.AddPolygon(Pts({{0, 0, 0}, {1, 0, 0}}), idx, true, 0, 4);
         }},
    };
    for (const Case& k : cases) {
        Curs s;
        s.AddLine(V3(0, 0, 0), V3(1, 0, 0), 0, 4);
        const int pts = s.PntStore->Count();
        // A refusal returns -1 and leaves both counts alone, so a caller can try an input without
        // having to clean up after it.
        EXPECT_EQ(k.add(s), -1) << k.name;
        EXPECT_EQ(s.CurCount(), 1) << k.name;
        EXPECT_EQ(s.PntStore->Count(), pts) << k.name;
    }
    Curs s;
    // Ends count as coincident when they are close in every coordinate. The refused line differs
    // by 1e-11 at most, while a single coordinate 1e-9 apart is enough here.
    EXPECT_EQ(s.AddLine(V3(1, 1, 1), V3(1, 1 + 1e-9, 1), 0, 4), 0) << "one coordinate 1e-9 apart is a line";
    // At the turn limit itself the arc is still made.
    EXPECT_GE(s.AddArc(1.0, Curs::kMaxTurns * 2 * kPi, 0, 4), 0);
    // The limit is accepted when computed by this same expression. The refused arc above lies 1e-6
    // beyond it with a negative sign, so the bound applies to the size of the angle.
    EXPECT_GE(s.AddSpiral(1.0, 1.0, Curs::kMaxTurns * 2 * kPi, 1, 0, 4), 0);
}

TEST(CursAdd, GrowthHintsAreOnlyHints) {
    Curs s;
    // Taken literally, the two huge hints would ask for gigabytes, and 0 or -5 would leave no room
    // to grow. Each add must succeed all the same.
    for (int grow : {INT_MAX, -5, 0, 1 << 30}) {
        const int c = s.AddLine(V3(0, 0, 0), V3(1, 0, 0), 0, grow);
        ASSERT_GE(c, 0);
        EXPECT_GE(s.AddLineSeg(c, V3(2, 0, 0), grow), 0);
        EXPECT_GE(s.AddCircle(1.0, 0, grow), 0);
    }
    // Few curves are added, so capacity near the requested sizes could come only from the hints.
    // These bounds show that the hints are capped for the curve list and for the points.
    EXPECT_LE(s.CurList.Capacity(), 2 * Curs::kMaxGrowHint);
    EXPECT_LE(s.PntStore->pnts.Capacity(), 4 * Curs::kMaxGrowHint);
}

TEST(CursAdd, LineSegsGrowAPolylinePointByPoint) {
    Curs s;
    const int c = s.AddEmptyCur(2, -1, 4);
    // An empty curve has no last point to start from, so the first position becomes a line with
    // both ends on point 0. The next call gives that line its real end and returns 0 again; only
    // the third call appends segment 1.
    EXPECT_EQ(s.AddLineSeg(c, V3(0, 0, 0), 4), 0);
    EXPECT_EQ(s.CurAt(c)->SegCount(), 1);
    EXPECT_EQ(s.CurAt(c)->Seg()[0]->Pnt(0), s.CurAt(c)->Seg()[0]->Pnt(1)) << "one-point line";
    EXPECT_EQ(s.AddLineSeg(c, V3(1, 0, 0), 4), 0);
    ASSERT_EQ(s.CurAt(c)->SegCount(), 1);
    EXPECT_EQ(s.CurAt(c)->Seg()[0]->Pnt(0), 0);
    EXPECT_EQ(s.CurAt(c)->Seg()[0]->Pnt(1), 1);
    EXPECT_EQ(s.AddLineSeg(c, V3(1, 1, 0), 4), 1);
    ExpectSoundChain(s, c);

    // The two-position form ignores a once the curve has a last point.
    const int d = s.AddEmptyCur(2, -1, 4);
    // On the empty curve both positions are used. In the next call the segment starts at the
    // stored (6, 0, 0) whatever is passed as the first position.
    EXPECT_EQ(s.AddLineSeg(d, V3(5, 0, 0), V3(6, 0, 0), 4), 0);
    EXPECT_EQ(s.AddLineSeg(d, V3(99, 99, 99), V3(6, 1, 0), 4), 1);
    EXPECT_TRUE(IsNearEach(s.PntStore->Pos(s.CurAt(d)->Seg()[1]->Pnt(0)), V3(6, 0, 0), 0.0 + 1e-15));
    ExpectSoundChain(s, d);

    // Arcs and NURBS segments continue from the last point too.
    EXPECT_TRUE(s.AddArcSeg(d, V3(), V3(7, 1, 0), V3(7, 2, 0), 4));
    V3Arr cps = Pts({{100, 100, 100}, {8, 3, 0}, {9, 2, 0}});
    // The result is the index of the new segment: two lines and an arc already hold 0 to 2.
    EXPECT_EQ(s.AddNCur2Seg(d, cps, nullptr, 2, false, 4), 3);
    ExpectSoundChain(s, d);
    EXPECT_EQ(s.CurAt(d)->SegCount(), 4);
    for (int k = 0; k < s.PntStore->Count(); ++k)
        EXPECT_FALSE(IsNearEach(s.PntStore->Pos(k), V3(100, 100, 100), 1.0)) << "pts[0] is not stored";
}

TEST(CursAdd, SegmentAddersRefuseIndicesNamingNothing) {
    Curs s;
    const int c = s.AddLine(V3(0, 0, 0), V3(1, 0, 0), 0, 4);
    Curs other;
    other.AddLine(V3(0, 0, 0), V3(0, 1, 0), 0, 4);
    const int pts = s.PntStore->Count();
    V3Arr cps = Pts({{1, 0, 0}, {2, 1, 0}, {3, 0, 0}});
    // One weight for the three positions of cps.
    DynamicArray<double> shortW;
    shortW.Add(1.0, 1);
    EXPECT_EQ(s.AddLineSeg(7, V3(0, 0, 0), V3(1, 1, 1), 4), -1);
    EXPECT_EQ(s.AddLineSeg(-1, V3(1, 1, 1), 4), -1);
    EXPECT_FALSE(s.AddArcSeg(1, V3(0, 0, 0), V3(1, 1, 0), V3(2, 0, 0), 4));
    // The first argument is ignored because the curve already ends at (1, 0, 0). The corner is
    // therefore tested against that stored point, with which it coincides.
    EXPECT_FALSE(s.AddArcSeg(c, V3(), V3(1, 0, 0), V3(2, 0, 0), 4)) << "corner on the curve's last point";
    EXPECT_EQ(s.AddNCur2Seg(3, cps, nullptr, 2, false, 4), -1);
    EXPECT_EQ(s.AddNCur2Seg(c, cps, &shortW, 2, false, 4), -1);
    EXPECT_EQ(s.AddNCur2Seg(c, Pts({{5, 5, 5}}), nullptr, 2, false, 4), -1);
    // Within a set the arguments are target curve, source curve, source segment and growth. The
    // form taking another set has that set after the target, and a flag for reversing before the
    // growth.
    EXPECT_EQ(s.AddCurSeg(c, 4, 0, 4), -1);
    EXPECT_EQ(s.AddCurSeg(c, c, 1, 4), -1);
    EXPECT_EQ(s.AddCurSeg(c, c, -1, 4), -1);
    EXPECT_EQ(s.AddCurSeg(9, c, 0, 4), -1);
    EXPECT_EQ(s.AddCurSeg(c, other, 1, 0, false, 4), -1);
    EXPECT_EQ(s.AddCurSeg(c, other, 0, 2, false, 4), -1);
    EXPECT_EQ(s.AddCurSeg(-2, other, 0, 0, false, 4), -1);
    // Checked once after all the refused calls, so a segment or point left behind by any one of
    // them shows up here.
    EXPECT_EQ(s.CurAt(c)->SegCount(), 1);
    EXPECT_EQ(s.PntStore->Count(), pts);
    EXPECT_EQ(s.CurAt(5), nullptr);
}

TEST(CursAdd, SegmentCopiesShareOrTakeNewPoints) {
    Curs s;
    const int a = s.AddPolyLine(Pts({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}), false, 0, 4);
    const int b = s.AddEmptyCur(0, -1, 4);
    const int pts = s.PntStore->Count();
    EXPECT_EQ(s.AddCurSeg(b, a, 1, 4), 0);
    EXPECT_EQ(s.PntStore->Count(), pts) << "copies within the set share points";
    // Sharing is by index: moving this point moves both curves.
    EXPECT_EQ(s.CurAt(b)->Seg()[0]->Pnt(0), s.CurAt(a)->Seg()[1]->Pnt(0));

    Curs src;
    const int arc = src.AddArc(V3(10, 0, 0), V3(10, 5, 0), V3(5, 5, 0), 0, 4);
    // The line ends at (5, 5, 0), which is also where the source arc ends, so the reversed copy
    // starts where the line stops.
    const int c = s.AddLine(V3(-1, -1, 0), V3(5, 5, 0), 0, 4);
    const int before = s.PntStore->Count();
    // Reversed: runs from (5, 5) back to (10, 0); its start takes the
    // line's end point, the other two control points are new.
    EXPECT_EQ(s.AddCurSeg(c, src, arc, 0, true, 4), 1);
    EXPECT_EQ(s.PntStore->Count(), before + 2);
    ExpectSoundChain(s, c);
    const BaseSeg<double>& g = *s.CurAt(c)->Seg()[1];
    EXPECT_TRUE(IsNearEach(s.PntStore->Pos(g.Pnt(2)), V3(10, 0, 0), 1e-12));
    EXPECT_TRUE(IsNearEach(s.PntStore->Pos(g.Pnt(1)), V3(10, 5, 0), 1e-12));
    // The weight belongs to the middle control point, so it has to come through the reversal
    // unchanged.
    EXPECT_NEAR(g.Weight(1), src.CurAt(arc)->Seg()[0]->Weight(1), 1e-15);

    // Onto an empty curve every control point is new.
    const int e = s.AddEmptyCur(0, -1, 4);
    const int n0 = s.PntStore->Count();
    EXPECT_EQ(s.AddCurSeg(e, src, arc, 0, false, 4), 0);
    // There is no last point to reuse, so all three control points are stored, against two in the
    // copy onto the line.
    EXPECT_EQ(s.PntStore->Count(), n0 + 3);
    EXPECT_TRUE(IsNearEach(s.PntStore->Pos(s.CurAt(e)->Seg()[0]->Pnt(0)), V3(10, 0, 0), 1e-12));
}

TEST(CursAdd, LinesCrossInAViewPlane) {
    // Preset into the output of each call. Where no crossing is expected, it must come back
    // untouched.
    const V3 keep(7, 7, 7);
    struct Case {
        const char* name;
        V3 a1, a2, b1, b2;
        int axis;
        bool ok;
        V3 out;
    };
    // Axes 2 and 5 both look at the x-y plane, 0 at z-y and 1 at x-z, while 6 and -1 have no
    // plane. The missing coordinate is taken from line a: in the second case the crossing (1, 1)
    // lies halfway along a, whose z runs from 0 to 4, so z is 2 and the 9 of line b is ignored.
    const Case cases[] = {
        {"x-y plane", {0, 0, 5}, {2, 2, 5}, {0, 2, -1}, {2, 0, -1}, 2, true, {1, 1, 5}},
        {"depth follows line a", {0, 0, 0}, {2, 2, 4}, {0, 2, 9}, {2, 0, 9}, 5, true, {1, 1, 2}},
        {"z-y plane of the right view", {3, 0, 0}, {3, 2, 2}, {-4, 2, 0}, {-4, 0, 2}, 0, true, {3, 1, 1}},
        {"x-z plane of the top view", {0, 9, 0}, {4, 9, 0}, {1, 0, -1}, {1, 0, 1}, 1, true, {1, 9, 0}},
        {"parallel", {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}, 2, false, keep},
        {"nearly parallel below the bound",
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0},
         {1, 1 + 5e-6, 0},
         2,
         false,
         keep},
        {"crossing only in another plane", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, 2, false, keep},
        {"a 3D view has no plane", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, 6, false, keep},
        {"no view", {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}, -1, false, keep},
    };
    for (const Case& k : cases) {
        V3 out = keep;
        EXPECT_EQ(intersectStraightLinesAxis(out, k.a1, k.a2, k.b1, k.b2, k.axis), k.ok) << k.name;
        EXPECT_TRUE(IsNearEach(out, k.out, 1e-12)) << k.name;
        V3 out2 = keep;
        // This form takes a point and a direction for each line instead of two points. Both forms
        // must agree on the result and on leaving the output alone when they refuse.
        EXPECT_EQ(intersectStraightLinesNormAxis(out2, k.a1, k.a2 - k.a1, k.b1, k.b2 - k.b1, e_PAxis(k.axis)),
                  k.ok)
            << k.name;
        EXPECT_TRUE(IsNearEach(out2, k.out, 1e-12)) << k.name;
    }
}

// A piece whose tangents are reported parallel (a sweep within a hair of
// half a turn, or any piece of a small radius) is split or gets its corner
// on the bisector: never an undefined control point.
TEST(CursAdd, ArcPiecesWithParallelTangentsStayOnTheCircle) {
    const struct {
        double r, angle;
        // A lower bound, since the adder may split a piece further when its tangents come out
        // parallel.
        int minSegs;
    } cases[] = {
        {1.0, 2 * kPi - 1e-6, 4},     // two pieces of a hair under pi each
        {1.0, -(2 * kPi - 1e-6), 4},  // clockwise
        {1.0, kPi - 1e-7, 2},         // one piece of a hair under pi
        {1e-4, kPi / 2, 1},           // a small radius: every crossing refused
        {1e-4, 1.9 * kPi, 2},         //
        {2e-3, kPi - 1e-3, 2},        //
    };
    for (const auto& k : cases) {
        Curs s;
        const int c = s.AddArc(k.r, k.angle, 0, 4);
        ASSERT_GE(c, 0) << k.r << " " << k.angle;
        const Cur& cur = *s.CurAt(c);
        EXPECT_GE(cur.SegCount(), k.minSegs) << k.r << " " << k.angle;
        ExpectSoundChain(s, c);
        // Control points are tested directly, so a failure here points at the corner construction
        // rather than at the evaluation of the curve.
        for (int j = 0; j < cur.SegCount(); ++j)
            for (int i = 0; i < 3; ++i) {
                V3 p;
                cur.Seg()[j]->CalcCp(p, i);
                EXPECT_TRUE(IsFiniteV3(p)) << k.r << " " << k.angle;
            }
        // The tolerance scales with the radius: at 1e-4 it is 1e-13, where a fixed 1e-9 would let
        // through errors of one part in 100000.
        ForSamples(cur, 32, [&](const V3& p) {
            EXPECT_NEAR(std::hypot(p.x, p.y), k.r, 1e-9 * k.r) << k.r << " " << k.angle;
        });
        EXPECT_TRUE(IsNearEach(EndPos(cur), V3(k.r * std::cos(k.angle), k.r * std::sin(k.angle), 0), 1e-12));
    }
}

TEST(CursAdd, RandomArcsLieOnTheirCircle) {
    // The fixed seed repeats the same draws on each run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 rng(25);
    // The radius is drawn by its exponent, which spreads the cases evenly over the scales from
    // 0.001 to 100. Angles reach two turns in either sense.
    std::uniform_real_distribution<double> lr(-3, 2), ua(-4 * kPi, 4 * kPi);
    for (int n = 0; n < 200; ++n) {
        const double r = std::pow(10.0, lr(rng)), angle = ua(rng);
        Curs s;
        const int c = s.AddArc(r, angle, 3, 4);
        ASSERT_GE(c, 0);
        const Cur& cur = *s.CurAt(c);
        ExpectSoundChain(s, c);
        // Each piece sweeps at most half a turn, in the angle's sense.
        const bool full = std::abs(std::abs(angle) - 2 * kPi) < 1e-10;
        if (!full) {
            // An angle of 4 needs floor(4 / pi) + 1 = 2 pieces, and further splitting is allowed.
            // Angles within 1e-10 of a full turn are excluded, as they become a circle.
            EXPECT_GE(cur.SegCount(), int(std::floor(std::abs(angle) / kPi)) + 1);
        }
        double swept = 0;
        V3 prev = StartPos(cur);
        ForSamples(cur, 24, [&](const V3& p) {
            EXPECT_NEAR(std::hypot(p.x, p.y), r, 1e-9 * r);
            EXPECT_EQ(p.z, 0.0);
            // The cross and dot products give the signed angle from the previous sample to this
            // one. Adding up these steps counts whole turns, which a single atan2 cannot: an arc
            // of 10 sums to 10, although its end lies at about -2.57. Joints are sampled twice and
            // add a step of zero.
            const double d = std::atan2(prev.x * p.y - prev.y * p.x, prev.x * p.x + prev.y * p.y);
            // The sum is right only while each step stays well under half a turn. A piece of at
            // most pi in 24 samples averages at most pi/24, so a jump beyond pi/4 means a
            // misplaced piece.
            EXPECT_LE(std::abs(d), kPi / 4) << "samples step along the arc";
            swept += d;
            prev = p;
        });
        EXPECT_NEAR(swept, angle, 1e-9) << r;
        EXPECT_TRUE(
            IsNearEach(EndPos(cur), V3(r * std::cos(angle), r * std::sin(angle), 0), 1e-12 * (1 + r)));
    }
}

TEST(CursAdd, RandomSpiralsLieOnTheirSpiral) {
    std::mt19937 rng(2025);
    // Radii start at 0.5, well clear of the start radius 0 that is refused. Angles of both signs
    // reach three turns.
    std::uniform_real_distribution<double> ur(0.5, 5), ua(-6 * kPi, 6 * kPi), uh(-3, 3);
    for (int n = 0; n < 60; ++n) {
        const double r0 = ur(rng), r1 = ur(rng), angle = ua(rng), h = uh(rng);
        Curs s;
        const int c = s.AddSpiral(r0, r1, angle, h, 1, 4);
        ASSERT_GE(c, 0);
        const Cur& cur = *s.CurAt(c);
        ASSERT_EQ(cur.SegCount(), 1);
        // The number of whole quarter turns. An angle of 5 gives floor(5 / 1.571) = 3 and so 17
        // control points, all in one segment.
        const int k = int(std::floor(std::abs(angle) / (kPi / 2)));
        EXPECT_EQ(cur.Seg()[0]->Count(), 4 * k + 5);
        ExpectSoundChain(s, c);
        // Unwrap the polar angle along the curve; radius and height follow it.
        double theta = 0;
        V3 prev = StartPos(cur);
        const double scale = std::max(r0, r1);
        ForSamples(cur, 200, [&](const V3& p) {
            theta += std::atan2(prev.x * p.y - prev.y * p.x, prev.x * p.x + prev.y * p.y);
            prev = p;
            // The share of the sweep done so far, from 0 to 1. theta and angle have the same sign,
            // so this also works clockwise. Radius and height must both be linear in it.
            const double f = theta / angle;
            // Far looser than for arcs: the spiral is an approximating curve, and its error grows
            // with the larger of the two radii.
            EXPECT_NEAR(std::hypot(p.x, p.y), r0 + f * (r1 - r0), 2e-3 * scale)
                << r0 << " " << r1 << " " << angle;
            EXPECT_NEAR(p.z, f * h, 2e-3 * scale + 2e-3 * std::abs(h));
        });
        EXPECT_NEAR(theta, angle, 1e-6);
    }
}

// Appending to a closed curve opens it: the new segment leaves the closing
// joint, whichever adder appends it.
TEST(CursAdd, AppendingToAClosedCurveOpensIt) {
    Curs src;
    const int line = src.AddLine(V3(0, 5, 0), V3(1, 5, 0), 0, 4);
    // The adders return either an index or a bool; the wrappers reduce both to whether a segment
    // was appended.
    const std::function<bool(Curs&, int)> adders[] = {
        [](Curs& s, int c) { return s.AddLineSeg(c, V3(5, 5, 0), 4) >= 0; },
        [](Curs& s, int c) { return s.AddLineSeg(c, V3(), V3(5, 5, 0), 4) >= 0; },
        [](Curs& s, int c) { return s.AddArcSeg(c, V3(), V3(4, -4, 0), V3(5, 5, 0), 4); },
        [](Curs& s, int c) {
            // The first position is ignored, as the curve already has a last point, and the new
            // segment starts at the closing joint.
            return s.AddNCur2Seg(c, Pts({{0, 0, 0}, {4, 4, 0}, {5, 5, 0}}), nullptr, 2, false, 4) >= 0;
        },
        [&](Curs& s, int c) { return s.AddCurSeg(c, src, line, 0, false, 4) >= 0; },
    };
    for (const auto& add : adders) {
        Curs s;
        // A new circle for each adder, because the first append opens the curve and a second would
        // no longer test anything. Four arcs and the appended segment make the 5 expected below.
        const int c = s.AddCircle(2.0, 0, 4);
        ASSERT_EQ(s.CurAt(c)->closed, 1);
        ASSERT_TRUE(add(s, c));
        EXPECT_EQ(s.CurAt(c)->SegCount(), 5);
        EXPECT_EQ(s.CurAt(c)->closed, 0);
    }
}

// Any mix of primitives and appended segments keeps every curve's
// consecutive segments on shared joint points.
TEST(CursAdd, RandomBuildsKeepJointsShared) {
    std::mt19937 rng(77);
    std::uniform_real_distribution<double> u(-10, 10);
    // C++ leaves the order of the three draws open, so another toolchain may swap coordinates for
    // the same seed. The test relies on no particular positions.
    auto P = [&]() { return V3(u(rng), u(rng), u(rng)); };
    for (int round = 0; round < 20; ++round) {
        Curs s;
        Curs other;
        other.AddArc(2.0, 2.5, 0, 4);
        for (int op = 0; op < 40; ++op) {
            // While the set is empty this is -1, which the segment adders refuse. Results are
            // ignored throughout: a refused step is as good as an accepted one, as long as the
            // chains stay sound.
            const int cur = s.CurCount() > 0 ? int(rng() % s.CurCount()) : -1;
            switch (rng() % 11) {
                case 0:
                    s.AddLine(P(), P(), 1, 4);
                    break;
                case 1:
                    s.AddPolyLine(Pts({P(), P(), P()}), rng() % 2 == 0, 1, 4);
                    break;
                case 2:
                    s.AddArc(1 + std::abs(u(rng)), u(rng), 1, 4);
                    break;
                case 3:
                    s.AddCircle(1 + std::abs(u(rng)), 1, 4);
                    break;
                case 4:
                    s.AddNCur2(Pts({P(), P(), P(), P()}), nullptr, 3, false, 1, 4);
                    break;
                case 5:
                    s.AddGICur2(Pts({P(), P(), P()}), 2, false, 1, 4);
                    break;
                case 6:
                    s.AddLineSeg(cur, P(), 4);
                    break;
                case 7:
                    s.AddArcSeg(cur, P(), P(), P(), 4);
                    break;
                case 8:
                    s.AddNCur2Seg(cur, Pts({P(), P(), P()}), nullptr, 2, false, 4);
                    break;
                case 9:
                    // The arc in other sweeps less than half a turn, so segment 1 may not exist
                    // there; such a call is refused and changes nothing. Reversed and plain copies
                    // are mixed at random.
                    s.AddCurSeg(cur, other, 0, int(rng() % 2), rng() % 2 == 0, 4);
                    break;
                default:
                    s.AddEllipse(1 + std::abs(u(rng)), 1 + std::abs(u(rng)), 1, 4);
                    break;
            }
        }
        // Checked after all 40 steps, so curves extended several times are covered. A circle that
        // was appended to is open by now, and its old closing joint is tested as an ordinary one
        // between consecutive segments.
        for (int c = 0; c < s.CurCount(); ++c)
            ExpectSoundChain(s, c);
    }
}

}  // namespace

}  // namespace CursAddTest
