// Corner rounding of curve sets: fillets, chamfers and blends on squares,
// open and closed curves, values per corner, corners that stay sharp,
// refused value lists, curved sides, random convex polygons, and the corner
// pieces between two picked curve ends.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "data_structures/cell/EnumCells.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/loops/Curs.h"

namespace CursRoundTest {

namespace {

using V3 = Vec3<double>;
using Values = Container<DynamicArray<double>>;
constexpr double kTol = 1e-9;
constexpr double kPi = std::numbers::pi;

ec_RoundMode Mode(int m) {
    ec_RoundMode e;
    e.m_val = m;
    return e;
}

// A polyline curve (closed by a line back when asked) whose element sketch
// colour is colour.
int Poly(Curs& s, const std::vector<V3>& pts, bool closed, int colour = 5) {
    Curs::V3Arr a;
    for (const V3& p : pts)
        a.Add(p, 8);
    const int c = s.AddPolyLine(a, closed, colour, 8);
    s.CurAt(c)->sketch = colour;
    return c;
}

// One value array per curve, every entry v.
void Same(Values& vals, const Curs& s, double v) {
    for (int i = 0; i < s.CurCount(); ++i) {
        auto* a = new DynamicArray<double>;
        for (int j = 0; j < s.CurAt(i)->SegCount(); ++j)
            a->Add(v, 8);
        vals.Add(a, 8);
    }
}

void List(Values& vals, std::initializer_list<std::vector<double>> rows) {
    for (const auto& r : rows) {
        auto* a = new DynamicArray<double>;
        for (double v : r)
            a->Add(v, 8);
        vals.Add(a, 8);
    }
}

V3 Cp(const BaseSeg<double>& s, int i) {
    V3 p;
    s.CalcCp(p, i);
    return p;
}
V3 First(const BaseSeg<double>& s) {
    return Cp(s, 0);
}
V3 Last(const BaseSeg<double>& s) {
    return Cp(s, s.Count() - 1);
}
V3 At(const BaseSeg<double>& s, double f) {
    V3 p;
    s.CalcPnt(p, s.StartT() + f * (s.EndT() - s.StartT()));
    return p;
}
V3 Tan(const BaseSeg<double>& s, bool atEnd) {
    V3 d;
    s.CalcTan(d, atEnd ? s.EndT() : s.StartT());
    return d.Normalized();
}
bool Near(const V3& a, const V3& b, double tol = 1e-7) {
    return IsNearEach(a, b, tol);
}

double TotalLength(const Curs& s) {
    double l = 0;
    for (int i = 0; i < s.CurCount(); ++i)
        for (int j = 0; j < s.CurAt(i)->SegCount(); ++j)
            l += s.CurAt(i)->SegAt(j)->CalcLength();
    return l;
}

// Every joint (and a closed curve's closing joint) shares one table point
// and, when smooth, one tangent.
void ExpectChain(const Curs& s, const Cur& c, bool smooth) {
    const int n = c.SegCount();
    for (int j = 0; j < (c.closed ? n : n - 1); ++j) {
        const BaseSeg<double>& A = *c.SegAt(j);
        const BaseSeg<double>& B = *c.SegAt((j + 1) % n);
        EXPECT_EQ(A.Pnt(A.Count() - 1), B.Pnt(0)) << "joint " << j;
        EXPECT_TRUE(Near(s.PntStore->Pos(B.Pnt(0)), First(B), 1e-12));
        if (smooth) {
            EXPECT_TRUE(Near(Tan(A, true), Tan(B, false), 1e-7)) << "joint " << j;
        }
    }
}

// Every sample of the segment lies r from centre.
void ExpectOnCircle(const BaseSeg<double>& s, const V3& centre, double r, double tol = 1e-9) {
    for (int i = 0; i <= 8; ++i)
        EXPECT_NEAR((At(s, i / 8.0) - centre).Length(), r, tol) << "sample " << i;
}

const std::vector<V3> kSquare{V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)};

// ---- the square in every mode

TEST(CursRound, SquareOfSideTenFilletedByOne) {
    Curs s, out;
    Poly(s, kSquare, true, 4);
    Values vals;
    Same(vals, s, 1);
    DynamicArray<int> rounded;
    ASSERT_TRUE(s.RoundCorn(out, &rounded, vals, Mode(0), kTol));
    ASSERT_EQ(rounded.Count(), 1);
    EXPECT_EQ(rounded[0], 0);
    ASSERT_EQ(out.CurCount(), 1);
    const Cur& c = *out.CurAt(0);
    EXPECT_EQ(c.closed, 1);
    ASSERT_EQ(c.SegCount(), 8);
    int lines = 0, arcs = 0;
    for (int j = 0; j < 8; ++j) {
        const BaseSeg<double>& g = *c.SegAt(j);
        if (g.Count() == 2) {
            ++lines;
            EXPECT_NEAR(g.CalcLength(), 8, 1e-9);
        } else {
            ++arcs;
            ASSERT_EQ(g.Count(), 3);
            // A quarter arc of radius 1 about the corner moved in by (1, 1).
            const V3 corner = Cp(g, 1);
            const V3 centre(corner.x < 5 ? 1 : 9, corner.y < 5 ? 1 : 9, 0);
            ExpectOnCircle(g, centre, 1);
            EXPECT_NEAR(g.CalcLength(), kPi / 2, 1e-6);
        }
        // Lines and arcs take turns.
        EXPECT_NE(g.Count() == 2, c.SegAt((j + 1) % 8)->Count() == 2);
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(arcs, 4);
    ExpectChain(out, c, true);
    EXPECT_EQ(c.sketchCol, 4);
    EXPECT_EQ(c.hostElem, -1);
}

TEST(CursRound, SquareInEachMode) {
    const double ch = 1 / (2 * std::sin(kPi / 4));  // a chamfer of 1 at a right angle
    struct Case {
        int mode;
        double setback;   // from each corner along both sides
        int pieceCps;     // control points of a corner piece
        double pieceLen;  // its length
        bool smooth;      // tangent at every joint
    } cases[] = {
        {0, 1, 3, kPi / 2, true},
        {1, ch, 2, 1, false},
        {2, 1, 3, -1, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Curs s, out;
        Poly(s, kSquare, true);
        Values vals;
        Same(vals, s, 1);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(k.mode), kTol));
        ASSERT_EQ(out.CurCount(), 1);
        const Cur& c = *out.CurAt(0);
        EXPECT_EQ(c.closed, 1);
        ASSERT_EQ(c.SegCount(), 8);
        ExpectChain(out, c, k.smooth);
        int pieces = 0;
        for (int j = 0; j < 8; ++j) {
            const BaseSeg<double>& g = *c.SegAt(j);
            const bool side = g.Count() == 2 && std::abs(g.CalcLength() - (10 - 2 * k.setback)) < 1e-9;
            if (side)
                continue;
            ++pieces;
            EXPECT_EQ(g.Count(), k.pieceCps);
            if (k.pieceLen > 0) {
                EXPECT_NEAR(g.CalcLength(), k.pieceLen, 1e-6);
            }
            // The piece starts and ends setback from a corner of the square.
            const V3 a = First(g), b = Last(g);
            double da = 1e9, db = 1e9;
            for (const V3& q : kSquare) {
                da = std::min(da, (a - q).Length());
                db = std::min(db, (b - q).Length());
            }
            EXPECT_NEAR(da, k.setback, 1e-9);
            EXPECT_NEAR(db, k.setback, 1e-9);
            if (k.mode == 2) {
                // The parabolic blend's handle is the corner itself.
                double dc = 1e9;
                for (const V3& q : kSquare)
                    dc = std::min(dc, (Cp(g, 1) - q).Length());
                EXPECT_NEAR(dc, 0, 1e-12);
                EXPECT_EQ(g.Weight(1), 1);
            }
        }
        EXPECT_EQ(pieces, 4);
    }
}

// ---- open and closed curves

TEST(CursRound, OpenAndClosedCurves) {
    struct Case {
        const char* name;
        std::vector<V3> pts;
        bool closed;
        double r;
        int segs;  // of the one curve out
    } cases[] = {
        {"L", {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false, 2, 3},
        {"U", {V3(0, 10, 0), V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false, 1, 5},
        {"triangle", {V3(0, 0, 0), V3(10, 0, 0), V3(0, 10, 0)}, true, 1, 6},
        {"bent in z", {V3(0, 0, 0), V3(10, 0, 0), V3(10, 0, 10)}, false, 2, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs s, out;
        Poly(s, k.pts, k.closed);
        Values vals;
        Same(vals, s, k.r);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), kTol));
        ASSERT_EQ(out.CurCount(), 1);
        const Cur& c = *out.CurAt(0);
        EXPECT_EQ(c.closed, k.closed ? 1 : 0);
        ASSERT_EQ(c.SegCount(), k.segs);
        ExpectChain(out, c, true);
        if (!k.closed) {
            // The open ends stay where they were, in either direction.
            const V3 a = First(*c.SegAt(0)), b = Last(*c.SegAt(c.SegCount() - 1));
            const V3 &p = k.pts.front(), &q = k.pts.back();
            EXPECT_TRUE((Near(a, p) && Near(b, q)) || (Near(a, q) && Near(b, p)));
        }
        // Each corner loses 2 l and gains the arc r (pi - angle).
        double expect = 0;
        const int n = int(k.pts.size());
        for (int i = 0; i < (k.closed ? n : n - 1); ++i)
            expect += (k.pts[(i + 1) % n] - k.pts[i]).Length();
        for (int i = k.closed ? 0 : 1; i < (k.closed ? n : n - 1); ++i) {
            const V3 u = k.pts[(i + n - 1) % n] - k.pts[i], v = k.pts[(i + 1) % n] - k.pts[i];
            const double a = u.Angle(v);
            expect -= 2 * k.r / std::tan(a / 2) - k.r * (kPi - a);
        }
        EXPECT_NEAR(TotalLength(out), expect, 1e-6);
    }
}

TEST(CursRound, CurvesWithoutCornersAreCopiedOnlyWithoutARoundedList) {
    for (bool list : {false, true}) {
        SCOPED_TRACE(list);
        Curs s, out;
        Poly(s, {V3(0, 0, 0), V3(3, 4, 0)}, false, 2);
        Poly(s, kSquare, true);
        s.AddEmptyCur(1, -1, 1);
        Values vals;
        Same(vals, s, 1);
        DynamicArray<int> rounded;
        ASSERT_TRUE(s.RoundCorn(out, list ? &rounded : nullptr, vals, Mode(0), kTol));
        if (list) {
            ASSERT_EQ(rounded.Count(), 1);
            EXPECT_EQ(rounded[0], 1);
            ASSERT_EQ(out.CurCount(), 1);
            EXPECT_EQ(out.CurAt(0)->SegCount(), 8);
        } else {
            ASSERT_EQ(out.CurCount(), 3);
            const Cur& line = *out.CurAt(0);
            ASSERT_EQ(line.SegCount(), 1);
            EXPECT_TRUE(Near(First(*line.SegAt(0)), V3(0, 0, 0)));
            EXPECT_TRUE(Near(Last(*line.SegAt(0)), V3(3, 4, 0)));
            EXPECT_EQ(out.CurAt(1)->SegCount(), 8);
            EXPECT_EQ(out.CurAt(2)->SegCount(), 0);
        }
        // The source is as it was, its cut lists empty.
        EXPECT_EQ(s.CurCount(), 3);
        EXPECT_EQ(s.CurAt(1)->SegCount(), 4);
        EXPECT_NEAR(TotalLength(s), 45, 1e-12);
        for (int i = 0; i < 2; ++i) {
            VectorArray<V3, double> cuts;
            EXPECT_EQ(s.CurAt(i)->ExportCutPoints(cuts, i, nullptr), 0);
        }
    }
}

// ---- values per corner

TEST(CursRound, ValuesPerCorner) {
    // Corners after segments 0 .. 3: (10, 0), (10, 10), (0, 10), (0, 0).
    const double r[] = {1, 0, 2, 0.5};
    Curs s, out;
    Poly(s, kSquare, true);
    Values vals;
    List(vals, {{r[0], r[1], r[2], r[3]}});
    ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), kTol));
    ASSERT_EQ(out.CurCount(), 1);
    const Cur& c = *out.CurAt(0);
    EXPECT_EQ(c.closed, 1);
    // The corner of value 0 stays sharp: four lines and three arcs.
    ASSERT_EQ(c.SegCount(), 7);
    ExpectChain(out, c, false);
    bool sharp = false;
    for (int j = 0; j < 7; ++j) {
        const BaseSeg<double>& g = *c.SegAt(j);
        sharp |= Near(Last(g), V3(10, 10, 0), 1e-12);
        if (g.Count() != 3)
            continue;
        for (int k : {0, 2, 3}) {
            const V3& q = kSquare[(k + 1) % 4];
            if (!Near(Cp(g, 1), q, 1e-9))
                continue;
            const V3 in((q.x < 5 ? 1 : -1) * r[k], (q.y < 5 ? 1 : -1) * r[k], 0);
            ExpectOnCircle(g, q + in, r[k]);
        }
    }
    EXPECT_TRUE(sharp);
    double expect = 40;
    for (double v : r)
        expect -= 2 * v - v * kPi / 2;
    EXPECT_NEAR(TotalLength(out), expect, 1e-6);
}

// ---- corners that stay sharp

TEST(CursRound, FoldedZeroLengthAndEmptyCornersStaySharp) {
    struct Case {
        const char* name;
        std::vector<V3> pts;
        bool closed;
        double v;
        int mode;
        double length;  // the same before and after
    } cases[] = {
        {"doubling back", {V3(0, 0, 0), V3(10, 0, 0), V3(4, 0, 0)}, false, 1, 0, 16},
        {"doubling back, chamfer", {V3(0, 0, 0), V3(10, 0, 0), V3(4, 0, 0)}, false, 1, 1, 16},
        {"doubling back, blend", {V3(0, 0, 0), V3(10, 0, 0), V3(4, 0, 0)}, false, 1, 2, 16},
        {"zero-length side", {V3(0, 0, 0), V3(10, 0, 0), V3(10, 0, 0), V3(10, 5, 0)}, false, 1, 0, 15},
        {"in line", {V3(0, 0, 0), V3(5, 0, 0), V3(10, 0, 0)}, false, 1, 0, 10},
        {"value 0", kSquare, true, 0, 0, 40},
        {"negative value", kSquare, true, -1, 1, 40},
        {"value not a number", kSquare, true, std::nan(""), 2, 40},
        {"unknown mode", kSquare, true, 1, 7, 40},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs s, out;
        Poly(s, k.pts, k.closed);
        Values vals;
        Same(vals, s, k.v);
        DynamicArray<int> rounded;
        ASSERT_TRUE(s.RoundCorn(out, &rounded, vals, Mode(k.mode), kTol));
        EXPECT_EQ(rounded.Count(), 1);
        ASSERT_GE(out.CurCount(), 1);
        // Nothing cut away, no piece added: only lines, the whole length.
        for (int i = 0; i < out.CurCount(); ++i)
            for (int j = 0; j < out.CurAt(i)->SegCount(); ++j)
                EXPECT_EQ(out.CurAt(i)->SegAt(j)->Count(), 2);
        EXPECT_NEAR(TotalLength(out), k.length, 1e-9);
        // Every corner point is still there.
        for (const V3& q : k.pts) {
            bool found = false;
            for (int i = 0; i < out.PntStore->Count(); ++i)
                found |= Near(out.PntStore->Pos(i), q, 1e-12);
            EXPECT_TRUE(found);
        }
    }
}

// A corner left sharp keeps its sides even when the corners beside it are
// rounded: only the stretches across rounded corners give way.
TEST(CursRound, SharpCornerBetweenRoundedOnesKeepsItsSides) {
    Curs s, out;
    Poly(s, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(20, 10, 0)}, false);
    Values vals;
    List(vals, {{1, 0, 9}});
    ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), kTol));
    ASSERT_EQ(out.CurCount(), 1);
    EXPECT_EQ(out.CurAt(0)->SegCount(), 4);
    EXPECT_NEAR(TotalLength(out), 30 - 2 + kPi / 2, 1e-6);
}

// Corners are marked per curve: a point one curve rounds leaves another
// curve's sharp corner on it alone.
TEST(CursRound, SharedCornerPointRoundedByOneCurveOnly) {
    Curs s, out;
    Poly(s, {V3(0, 10, 0), V3(0, 0, 0), V3(10, 0, 0)}, false);
    const int far1 = s.PntStore->AddPoint(V3(-10, 0, 0), 4);
    const int far2 = s.PntStore->AddPoint(V3(0, -10, 0), 4);
    const int c = s.AddEmptyCur(5, -1, 1);
    s.CurAt(c)->AddLineSeg(far1, 1, 4);
    s.CurAt(c)->AddLineSeg(1, far2, 4);
    Values vals;
    List(vals, {{1, 1}, {0, 0}});
    ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), kTol));
    ASSERT_EQ(out.CurCount(), 2);
    EXPECT_EQ(out.CurAt(0)->SegCount(), 3);
    ASSERT_EQ(out.CurAt(1)->SegCount(), 2);
    EXPECT_NEAR(TotalLength(out), 40 - 2 + kPi / 2, 1e-6);
}

// ---- refused value lists

TEST(CursRound, MissingCornerValuesAreRefused) {
    struct Case {
        const char* name;
        int arrays;   // value arrays given (-1: one per curve)
        int nullAt;   // array left out, -1 none
        int shortAt;  // array one entry short, -1 none
    } cases[] = {
        {"no arrays", 0, -1, -1},
        {"an array too few", 1, -1, -1},
        {"no array for the square", -1, 1, -1},
        {"square's array short", -1, -1, 1},
        {"open curve's array short", -1, -1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs s, out;
        Poly(s, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false);
        Poly(s, kSquare, true);
        Values vals;
        const int n = k.arrays < 0 ? s.CurCount() : k.arrays;
        for (int i = 0; i < n; ++i) {
            if (i == k.nullAt) {
                vals.Add(nullptr, 4);
                continue;
            }
            auto* a = new DynamicArray<double>;
            const int m = s.CurAt(i)->SegCount() - (i == k.shortAt ? 1 : 0);
            for (int j = 0; j < m; ++j)
                a->Add(1, 4);
            vals.Add(a, 4);
        }
        DynamicArray<int> rounded;
        EXPECT_FALSE(s.RoundCorn(out, &rounded, vals, Mode(0), kTol));
        EXPECT_EQ(out.CurCount(), 0);
        EXPECT_EQ(out.PntStore->Count(), 0);
        EXPECT_EQ(rounded.Count(), 0);
        EXPECT_NEAR(TotalLength(s), 60, 1e-12);
    }
}

TEST(CursRound, RefusedCalls) {
    Curs s, out;
    Poly(s, kSquare, true);
    Values vals;
    Same(vals, s, 1);
    EXPECT_FALSE(s.RoundCorn(s, nullptr, vals, Mode(0), kTol));
    EXPECT_FALSE(s.RoundCorn(out, nullptr, vals, Mode(0), -1));
    EXPECT_FALSE(s.RoundCorn(out, nullptr, vals, Mode(0), std::nan("")));
    EXPECT_EQ(s.CurCount(), 1);
    EXPECT_EQ(out.CurCount(), 0);
    // A curve without corners needs no array.
    Curs t, out2;
    Poly(t, {V3(0, 0, 0), V3(1, 0, 0)}, false);
    Values none;
    none.Add(nullptr, 1);
    EXPECT_TRUE(t.RoundCorn(out2, nullptr, none, Mode(0), kTol));
    EXPECT_EQ(out2.CurCount(), 1);
}

// A value longer than the side leaves the cut at the side's end and the
// piece, built from the setback points, away from the remainder.
TEST(CursRound, ValueLongerThanTheSide) {
    Curs s, out;
    Poly(s, {V3(8, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false);
    Values vals;
    Same(vals, s, 5);
    ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), kTol));
    ASSERT_EQ(out.CurCount(), 1);
    const Cur& c = *out.CurAt(0);
    ASSERT_EQ(c.SegCount(), 2);
    const BaseSeg<double>& arc = *c.SegAt(0);
    const BaseSeg<double>& line = *c.SegAt(1);
    ASSERT_EQ(arc.Count(), 3);
    EXPECT_TRUE(Near(First(arc), V3(5, 0, 0)));
    EXPECT_TRUE(Near(Last(arc), V3(10, 5, 0)));
    ExpectOnCircle(arc, V3(5, 5, 0), 5);
    EXPECT_TRUE(Near(Last(line), V3(10, 10, 0)));
}

// Fault: setbacks longer than half a side made the curve double back (a 10
// x 10 square filleted by 6), and 1e300 gave NaN control points. A setback
// is held to what the side and the neighbouring corner leave; a piece that
// would not be finite is refused.
TEST(CursRound, SetbacksHeldToWhatTheSidesLeave) {
    for (double v : {5.0, 6.0, 50.0, 1e300}) {
        SCOPED_TRACE(v);
        Curs s, out;
        Poly(s, kSquare, true);
        Values vals;
        Same(vals, s, v);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), kTol));
        ASSERT_EQ(out.CurCount(), 1);
        const Cur& c = *out.CurAt(0);
        EXPECT_EQ(c.closed, 1);
        // Four quarter arcs of radius 5 make the circle in the square.
        double length = 0;
        for (int j = 0; j < c.SegCount(); ++j) {
            const BaseSeg<double>& g = *c.SegAt(j);
            length += g.CalcLength();
            for (int i = 0; i < g.Count(); ++i)
                EXPECT_TRUE(Cp(g, i).IsFinite());
            for (int i = 0; i <= 8; ++i) {
                const V3 p = At(g, i / 8.0);
                EXPECT_NEAR((p - V3(5, 5, 0)).Length(), 5, 1e-9) << "segment " << j;
            }
        }
        EXPECT_NEAR(length, 10 * kPi, 1e-6);
    }
    // Corners asking different values share the side in proportion.
    {
        Curs s, out;
        Poly(s, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)}, false);
        Values vals;
        List(vals, {{6, 2, 0}});
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(1), kTol));
        // Chamfers ask setbacks of 6 / sqrt 2 and 2 / sqrt 2 on the right
        // side of 4: they get 3 and 1, which the bottom and top sides leave.
        EXPECT_NEAR(TotalLength(out), 1 + 3 * std::sqrt(2.0) + std::sqrt(2.0) + 3, 1e-9);
    }
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Curs s, out;
        Poly(s, {V3(8, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}, false);
        Values vals;
        Same(vals, s, 1e300);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(mode), kTol));
        for (int k = 0; k < out.CurCount(); ++k)
            for (int j = 0; j < out.CurAt(k)->SegCount(); ++j) {
                const BaseSeg<double>& g = *out.CurAt(k)->SegAt(j);
                for (int i = 0; i < g.Count(); ++i) {
                    EXPECT_TRUE(Cp(g, i).IsFinite());
                    EXPECT_TRUE(std::isfinite(g.PC(i).Weight()));
                }
            }
    }
}

// ---- curved sides

// The chain's segments as one curve of s on shared table points.
int AddChain(Curs& s, Container<BaseSeg<double>>& chain, bool closed) {
    for (int j = 0; j < chain.Count(); ++j)
        chain[j]->DirtyPnt();
    BaseSeg<double>::RefreshNoPntCur(*s.PntStore, chain, closed);
    const int c = s.AddEmptyCur(3, -1, 1);
    Cur& cur = *s.CurAt(c);
    for (int j = 0; j < chain.Count(); ++j) {
        BaseSeg<double>* g = chain.items[j];
        chain.items[j] = nullptr;
        g->RefreshBox();
        cur.MoveSegBB(g, 4);
    }
    cur.closed = closed ? 1 : 0;
    cur.sketch = 3;
    return c;
}

// A D of radius R: the line x = 0 down, two quarter arcs about the origin
// back up; a fillet of r at the two corners is centred r from the line and
// R - r from the origin. Upright, the D stands in the x-z plane.
int AddD(Curs& s, double R, bool upright = false) {
    auto P = [upright](double x, double y) { return upright ? V3(x, 0, y) : V3(x, y, 0); };
    Container<BaseSeg<double>> chain;
    chain.Add(new LineSegment<double>(P(0, R), P(0, -R)), 4);
    auto* q1 = new NurbsSegment<double>;
    q1->AllocArc(P(0, -R), P(R, -R), P(R, 0), -1, -1, -1);
    chain.Add(q1, 4);
    auto* q2 = new NurbsSegment<double>;
    q2->AllocArc(P(R, 0), P(R, R), P(0, R), -1, -1, -1);
    chain.Add(q2, 4);
    return AddChain(s, chain, true);
}

TEST(CursRound, CurvedSidesGetTangentFillets) {
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> radius(2, 20), frac(0.05, 0.3);
    for (int trial = 0; trial < 12; ++trial) {
        const double R = radius(rng), r = frac(rng) * R;
        const bool upright = trial % 2 == 1;
        SCOPED_TRACE(trial);
        Curs s, out;
        AddD(s, R, upright);
        Values vals;
        Same(vals, s, r);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), 1e-9));
        ASSERT_EQ(out.CurCount(), 1);
        const Cur& c = *out.CurAt(0);
        EXPECT_EQ(c.closed, 1);
        // The smooth joint of the two quarters is no corner: line, fillet,
        // what is left of each quarter, fillet.
        ASSERT_EQ(c.SegCount(), 5);
        ExpectChain(out, c, true);
        const double h = std::sqrt((R - r) * (R - r) - r * r);
        int fillets = 0;
        for (int j = 0; j < 5; ++j) {
            const BaseSeg<double>& g = *c.SegAt(j);
            if (g.Count() == 2) {
                EXPECT_NEAR(g.CalcLength(), 2 * h, 1e-6);
                continue;
            }
            const V3 m = At(g, 0.5);
            if (std::abs(m.Length() - R) < 1e-6) {
                ExpectOnCircle(g, V3(), R, 1e-6);
                continue;
            }
            ++fillets;
            const double side = (upright ? m.z : m.y) > 0 ? h : -h;
            ExpectOnCircle(g, upright ? V3(r, 0, side) : V3(r, side, 0), r, 1e-6);
        }
        EXPECT_EQ(fillets, 2);
    }
}

TEST(CursRound, CurvedSidesInEachMode) {
    const double R = 5, r = 1, h = std::sqrt(15.0);
    // The feet on the line and on the circle.
    const V3 onLine(0, -h, 0), onArc = V3(r, -h, 0) * (R / (R - r));
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        Curs s, out;
        AddD(s, R);
        Values vals;
        Same(vals, s, r);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(mode), 1e-9));
        ASSERT_EQ(out.CurCount(), 1);
        const Cur& c = *out.CurAt(0);
        ASSERT_EQ(c.SegCount(), 5);
        ExpectChain(out, c, mode == 2);
        bool found = false;
        for (int j = 0; j < 5; ++j) {
            const BaseSeg<double>& g = *c.SegAt(j);
            const V3 a = First(g), b = Last(g);
            if (!((Near(a, onLine, 1e-6) && Near(b, onArc, 1e-6)) ||
                  (Near(b, onLine, 1e-6) && Near(a, onArc, 1e-6))))
                continue;
            found = true;
            EXPECT_EQ(g.Count(), mode == 1 ? 2 : 3);
            if (mode == 2) {
                // The handle is where the tangents at the feet meet: on the
                // line and on the circle's tangent.
                const V3 X = Cp(g, 1);
                EXPECT_NEAR(X.x, 0, 1e-6);
                EXPECT_NEAR((X - onArc).Dot(onArc), 0, 1e-6);
            }
        }
        EXPECT_TRUE(found);
    }
}

// The 10 x 10 square with its top replaced by a curved side from (10, 10)
// to (0, 10): an arc whose tangents meet at (5, 14), its middle weight w
// when given (1: a parabola, others: conics), or an arc bulging to (5, 16).
int AddArcTopped(Curs& s, double w, bool high = false) {
    Container<BaseSeg<double>> chain;
    chain.Add(new LineSegment<double>(V3(0, 0, 0), V3(10, 0, 0)), 4);
    chain.Add(new LineSegment<double>(V3(10, 0, 0), V3(10, 10, 0)), 4);
    auto* top = new NurbsSegment<double>;
    top->AllocArc(V3(10, 10, 0), V3(5, high ? 20 : 14, 0), V3(0, 10, 0), -1, -1, -1);
    if (w > 0)
        top->ChangeWeight(1, w);
    chain.Add(top, 4);
    chain.Add(new LineSegment<double>(V3(0, 10, 0), V3(0, 0, 0)), 4);
    return AddChain(s, chain, true);
}

// Samples along the closed curve, each segment from its start.
std::vector<V3> Samples(const Cur& c, int per = 64) {
    std::vector<V3> out;
    for (int j = 0; j < c.SegCount(); ++j)
        for (int i = 0; i < per; ++i)
            out.push_back(At(*c.SegAt(j), double(i) / per));
    return out;
}

double ShoelaceArea(const std::vector<V3>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i)
        a += p[i].Cross(p[(i + 1) % p.size()]).z;
    return a / 2;
}

// Fault: a curved corner took no heed of its sides: a fillet longer than
// half a side ran past the neighbouring corner's cut and the curve doubled
// back. Curved corners are held to what the sides and the neighbouring
// corners leave (their value lowered until the cut fits), line corners by
// their share; a value that gives points or weights not finite is refused.
TEST(CursRound, CurvedCornersHeldToWhatTheSidesLeave) {
    struct Row {
        const char* name;
        int (*make)(Curs&);
    };
    const Row shapes[] = {
        {"arc", [](Curs& s) { return AddArcTopped(s, -1); }},
        {"high arc", [](Curs& s) { return AddArcTopped(s, -1, true); }},
        {"weight 3", [](Curs& s) { return AddArcTopped(s, 3); }},
        {"weight 0.2", [](Curs& s) { return AddArcTopped(s, 0.2); }},
        {"D", [](Curs& s) { return AddD(s, 5); }},
    };
    for (const Row& shape : shapes)
        for (double v : {1.0, 4.0, 6.0, 9.0, 50.0, 1e300})
            for (int mode : {0, 1, 2}) {
                SCOPED_TRACE(::testing::Message() << shape.name << " value " << v << " mode " << mode);
                Curs s, out;
                shape.make(s);
                const std::vector<V3> before = Samples(*s.CurAt(0));
                const double lengthBefore = TotalLength(s);
                Values vals;
                Same(vals, s, v);
                ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(mode), kTol));
                ASSERT_EQ(out.CurCount(), 1);
                const Cur& c = *out.CurAt(0);
                EXPECT_EQ(c.closed, 1);
                ExpectChain(out, c, false);
                for (int j = 0; j < c.SegCount(); ++j) {
                    const BaseSeg<double>& g = *c.SegAt(j);
                    for (int i = 0; i < g.Count(); ++i) {
                        EXPECT_TRUE(Cp(g, i).IsFinite());
                        EXPECT_TRUE(std::isfinite(g.PC(i).Weight()) && g.PC(i).Weight() > 0);
                    }
                }
                // Never doubling back: no joint turns by a right angle or
                // more (the sharpest corner here is one), and no piece runs
                // against the way round, so the curve is no longer and
                // encloses no more than before (either way round: joining
                // may turn it).
                const int n = c.SegCount();
                for (int j = 0; j < n; ++j)
                    EXPECT_GT(Tan(*c.SegAt(j), true).Dot(Tan(*c.SegAt((j + 1) % n), false)), -1e-9)
                        << "joint " << j;
                for (int j = 0; j < n; ++j) {
                    const BaseSeg<double>& g = *c.SegAt(j);
                    for (int i = 0; i < 16; ++i) {
                        V3 d;
                        g.CalcTan(d, g.StartT() + (i + 0.5) / 16 * (g.EndT() - g.StartT()));
                        const V3 chord = At(g, (i + 1) / 16.0) - At(g, i / 16.0);
                        EXPECT_GE(d.Dot(chord), 0) << "segment " << j;
                    }
                }
                EXPECT_LE(TotalLength(out), lengthBefore + 1e-9);
                const double area = std::abs(ShoelaceArea(Samples(c)));
                EXPECT_GT(area, 0);
                EXPECT_LE(area, std::abs(ShoelaceArea(before)) + 1e-6);
                // The line corners at the bottom are always rounded (a
                // curved corner whose value cannot be made stays sharp).
                for (int j = 0; shape.name[0] != 'D' && j < n; ++j) {
                    EXPECT_FALSE(Near(First(*c.SegAt(j)), V3(0, 0, 0))) << "segment " << j;
                    EXPECT_FALSE(Near(First(*c.SegAt(j)), V3(10, 0, 0))) << "segment " << j;
                }
            }
}

// A line running into a random cubic: the fillet is tangent to both and
// lies r from each (brute-force distance to the cubic's samples).
TEST(CursRound, LineIntoRandomCubics) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> uni(0, 1);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(trial);
        DynamicArray<V3> cps;
        cps.Add(V3(0, 0, 0), 4);
        cps.Add(V3(2 + 2 * uni(rng), 0.5 * uni(rng), 0), 4);
        cps.Add(V3(5 + 2 * uni(rng), 1 + 2 * uni(rng), 0), 4);
        cps.Add(V3(9 + 2 * uni(rng), 3 + 3 * uni(rng), 0), 4);
        Container<BaseSeg<double>> chain;
        chain.Add(new LineSegment<double>(V3(0, 10, 0), V3(0, 0, 0)), 4);
        chain.Add(new BSplineSegment<double>(cps, 3, false), 4);
        std::vector<V3> cubic;
        for (int i = 0; i <= 4000; ++i)
            cubic.push_back(At(*chain[1], i / 4000.0));
        Curs s, out;
        AddChain(s, chain, false);
        const double r = 0.3 + 0.7 * uni(rng);
        Values vals;
        Same(vals, s, r);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), 1e-9));
        ASSERT_EQ(out.CurCount(), 1);
        const Cur& c = *out.CurAt(0);
        ASSERT_EQ(c.SegCount(), 3);
        ExpectChain(out, c, true);
        int arcs = 0;
        for (int j = 0; j < 3; ++j) {
            const BaseSeg<double>& g = *c.SegAt(j);
            if (g.Count() != 3 || g.Degree() != 2)
                continue;
            ++arcs;
            // Its centre lies r inside the line x = 0, level with the line's foot.
            const V3 a = Near(First(g), V3(0, First(g).y, 0), 1e-9) ? First(g) : Last(g);
            EXPECT_NEAR(a.x, 0, 1e-9);
            const V3 centre(r, a.y, 0);
            ExpectOnCircle(g, centre, r, 1e-6);
            double best = 1e9;
            for (const V3& q : cubic)
                best = std::min(best, (q - centre).Length());
            EXPECT_NEAR(best, r, 1e-4);
        }
        EXPECT_EQ(arcs, 1);
    }
}

// ---- random convex polygons

TEST(CursRound, RandomConvexPolygonsFilleted) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<double> uni(0, 1);
    for (int trial = 0; trial < 40; ++trial) {
        SCOPED_TRACE(trial);
        const int n = 3 + int(uni(rng) * 9);
        // Corners on an ellipse at sorted angles, either way round.
        std::vector<double> ang;
        for (int i = 0; i < n; ++i)
            ang.push_back(2 * kPi * (i + 0.15 + 0.7 * uni(rng)) / n);
        const double ax = 2 + 20 * uni(rng), ay = 2 + 20 * uni(rng);
        const V3 o(uni(rng) * 50 - 25, uni(rng) * 50 - 25, uni(rng) * 10);
        std::vector<V3> pts;
        for (double a : ang)
            pts.push_back(o + V3(ax * std::cos(a), ay * std::sin(a), 0));
        if (trial % 2)
            std::reverse(pts.begin(), pts.end());
        // Per corner (after segment j, at pts[j + 1]) a radius whose
        // setback takes at most 45 % of either side.
        std::vector<double> r(n), angle(n), setback(n);
        double expect = 0;
        for (int j = 0; j < n; ++j) {
            const V3& C = pts[(j + 1) % n];
            const V3 u = pts[j] - C, v = pts[(j + 2) % n] - C;
            angle[j] = u.Angle(v);
            const double room = 0.45 * std::min(u.Length(), v.Length());
            r[j] = (0.1 + 0.9 * uni(rng)) * room * std::tan(angle[j] / 2);
            setback[j] = r[j] / std::tan(angle[j] / 2);
            expect += u.Length() - 2 * setback[j] + r[j] * (kPi - angle[j]);
        }
        Curs s, out;
        Poly(s, pts, true);
        Values vals;
        auto* a = new DynamicArray<double>;
        for (double v : r)
            a->Add(v, n);
        vals.Add(a, 1);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(0), 1e-9));
        ASSERT_EQ(out.CurCount(), 1);
        const Cur& c = *out.CurAt(0);
        EXPECT_EQ(c.closed, 1);
        ASSERT_EQ(c.SegCount(), 2 * n);
        // Every arc is tangent to both neighbours and has its radius.
        ExpectChain(out, c, true);
        int arcs = 0;
        for (int k = 0; k < 2 * n; ++k) {
            const BaseSeg<double>& g = *c.SegAt(k);
            if (g.Count() == 2)
                continue;
            ++arcs;
            int j = -1;
            for (int i = 0; i < n; ++i)
                if (Near(Cp(g, 1), pts[(i + 1) % n], 1e-9))
                    j = i;
            ASSERT_GE(j, 0);
            const V3& C = pts[(j + 1) % n];
            const V3 bis = ((pts[j] - C).Normalized() + (pts[(j + 2) % n] - C).Normalized()).Normalized();
            ExpectOnCircle(g, C + bis * (r[j] / std::sin(angle[j] / 2)), r[j], 1e-7 * (1 + r[j]));
            EXPECT_NEAR((First(g) - C).Length(), setback[j], 1e-9 * (1 + setback[j]));
        }
        EXPECT_EQ(arcs, n);
        // The length lost is 2 l - r (pi - angle) per corner.
        EXPECT_NEAR(TotalLength(out), expect, 1e-7 * expect);
    }
}

// Any polyline (repeated points, sides doubling back), any values and
// modes: the call succeeds, every point it makes is finite and every
// joint stays shared.
TEST(CursRound, RandomPolylinesAndValuesGiveSoundCurves) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> uni(0, 1);
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(trial);
        const int n = 2 + int(uni(rng) * 7);
        std::vector<V3> pts;
        for (int i = 0; i < n; ++i) {
            // Now and then a point repeated or on the line back.
            if (i > 0 && uni(rng) < 0.1)
                pts.push_back(pts.back());
            else if (i > 1 && uni(rng) < 0.1)
                pts.push_back(pts[i - 2]);
            else
                pts.push_back(V3(std::round(uni(rng) * 20), std::round(uni(rng) * 20), 0));
        }
        Curs s, out;
        Poly(s, pts, uni(rng) < 0.5);
        Values vals;
        auto* a = new DynamicArray<double>;
        for (int j = 0; j < s.CurAt(0)->SegCount(); ++j)
            a->Add(uni(rng) * 6 - 1, 8);
        vals.Add(a, 1);
        ASSERT_TRUE(s.RoundCorn(out, nullptr, vals, Mode(int(uni(rng) * 4)), 1e-9));
        for (int i = 0; i < out.PntStore->Count(); ++i) {
            const V3 p = out.PntStore->Pos(i);
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        }
        for (int i = 0; i < out.CurCount(); ++i)
            ExpectChain(out, *out.CurAt(i), false);
    }
}

// ---- pieces between two picked ends

TEST(CursRound, FilletBetweenPickedEnds) {
    struct Case {
        int mode;
        double value;
        double l;    // setback from the rays' corner
        int curves;  // added to out
    } cases[] = {
        {0, 1, 1, 3}, {1, 1, 1 / (2 * std::sin(kPi / 4)), 3}, {2, 1, 1 / (2 * std::sin(kPi / 4)), 3},
        {0, 4, 4, 2},  // past B's end: no line back to it
        {0, 6, 6, 1},  // past both
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        Curs s, out;
        Poly(s, {V3(0, 0, 0), V3(5, 0, 0)}, false, 6);
        Poly(s, {V3(10, 3, 0), V3(10, 8, 0)}, false, 7);
        CurPick<double> a(0, 0, 1, 1), b(1, 0, 0, 0);
        V3 corner;
        double tA = -1, tB = -1;
        ASSERT_TRUE(s.Fillet(out, corner, tA, tB, a, b, k.value, Mode(k.mode)));
        EXPECT_TRUE(Near(corner, V3(10, 0, 0), 1e-12));
        EXPECT_NEAR(tA, 5 - k.l, 1e-12);
        EXPECT_NEAR(tB, 3 - k.l, 1e-12);
        ASSERT_EQ(out.CurCount(), k.curves);
        const BaseSeg<double>& p = *out.CurAt(0)->SegAt(0);
        EXPECT_EQ(p.Count(), k.mode == 0 ? 3 : 2);
        EXPECT_TRUE(Near(First(p), V3(10 - k.l, 0, 0), 1e-12));
        EXPECT_TRUE(Near(Last(p), V3(10, k.l, 0), 1e-12));
        if (k.mode == 0)
            ExpectOnCircle(p, V3(10 - k.l, k.l, 0), k.l);
        EXPECT_EQ(out.CurAt(0)->sketchCol, 6);
        if (k.curves > 1) {
            const BaseSeg<double>& la = *out.CurAt(1)->SegAt(0);
            EXPECT_TRUE(Near(First(la), V3(10 - k.l, 0, 0), 1e-12));
            EXPECT_TRUE(Near(Last(la), V3(5, 0, 0), 1e-12));
        }
        if (k.curves > 2) {
            const BaseSeg<double>& lb = *out.CurAt(2)->SegAt(0);
            EXPECT_TRUE(Near(Last(lb), V3(10, 3, 0), 1e-12));
            EXPECT_EQ(out.CurAt(2)->sketchCol, 7);
        }
    }
}

TEST(CursRound, FilletRefusesEndsThatDoNotMeetAhead) {
    struct Case {
        const char* name;
        std::vector<V3> a, b;
        CurPick<double> pa, pb;
    } cases[] = {
        {"parallel", {V3(0, 0, 0), V3(5, 0, 0)}, {V3(0, 2, 0), V3(5, 2, 0)}, {0, 0, 1, 1}, {1, 0, 1, 1}},
        {"behind A", {V3(0, 0, 0), V3(5, 0, 0)}, {V3(2, -5, 0), V3(2, -1, 0)}, {0, 0, 1, 1}, {1, 0, 1, 1}},
        {"behind B", {V3(0, 0, 0), V3(5, 0, 0)}, {V3(10, -1, 0), V3(10, -5, 0)}, {0, 0, 1, 1}, {1, 0, 1, 1}},
        {"no curve", {V3(0, 0, 0), V3(5, 0, 0)}, {V3(10, 3, 0), V3(10, 8, 0)}, {0, 0, 1, 1}, {9, 0, 0, 0}},
        {"start picks",
         {V3(5, 0, 0), V3(0, 0, 0)},
         {V3(10, -3, 0), V3(10, 5, 0)},
         {0, 0, 0, 0},
         {1, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs s, out;
        Poly(s, k.a, false);
        Poly(s, k.b, false);
        V3 corner(7, 7, 7);
        double tA = -1, tB = -1;
        CurPick<double> pa = k.pa, pb = k.pb;
        EXPECT_FALSE(s.Fillet(out, corner, tA, tB, pa, pb, 1, Mode(0)));
        EXPECT_EQ(out.CurCount(), 0);
        EXPECT_EQ(corner, V3(7, 7, 7));
    }
    // Start picks whose rays do meet ahead: the rays leave against the
    // first segments.
    Curs s, out;
    Poly(s, {V3(5, 0, 0), V3(0, 0, 0)}, false);
    Poly(s, {V3(10, 3, 0), V3(10, 8, 0)}, false);
    CurPick<double> pa(0, 0, 0, 0), pb(1, 0, 0, 0);
    V3 corner;
    double tA, tB;
    ASSERT_TRUE(s.Fillet(out, corner, tA, tB, pa, pb, 1, Mode(0)));
    EXPECT_TRUE(Near(corner, V3(10, 0, 0), 1e-12));
}

TEST(CursRound, BlendBetweenPickedEnds) {
    Curs s, out;
    Poly(s, {V3(0, 0, 0), V3(5, 0, 0)}, false, 6);
    Poly(s, {V3(10, 3, 0), V3(10, 8, 0)}, false, 7);
    CurPick<double> a(0, 0, 1, 1), b(1, 0, 0, 0);
    ASSERT_TRUE(s.Blend(out, a, b, V3(7, 0, 0), V3(10, 1, 0)));
    ASSERT_EQ(out.CurCount(), 1);
    const Cur& c = *out.CurAt(0);
    EXPECT_EQ(c.closed, 0);
    EXPECT_EQ(c.sketchCol, 6);
    EXPECT_EQ(c.hostElem, -1);
    ASSERT_EQ(c.SegCount(), 1);
    const BaseSeg<double>& g = *c.SegAt(0);
    ASSERT_EQ(g.Count(), 4);
    EXPECT_EQ(g.Degree(), 3);
    const V3 want[] = {V3(5, 0, 0), V3(7, 0, 0), V3(10, 1, 0), V3(10, 3, 0)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(Cp(g, i), want[i], 1e-12)) << i;
        EXPECT_EQ(g.Weight(i), 1);
    }
    // Refused: no such curve, no such segment, handles not finite.
    CurPick<double> none(4, 0, 0, 0), noSeg(1, 3, 1, 1);
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(s.Blend(out, none, b, V3(), V3()));
    EXPECT_FALSE(s.Blend(out, a, noSeg, V3(), V3()));
    EXPECT_FALSE(s.Blend(out, a, b, V3(inf, 0, 0), V3()));
    EXPECT_EQ(out.CurCount(), 1);
}

}  // namespace

}  // namespace CursRoundTest
