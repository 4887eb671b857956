// Curve sets: cuts between curves and at equal lengths, division at the
// cuts, lists of cut, planar and enclosed curves, trimming a picked piece
// away and extending a picked end; random trims keep their pieces on the
// trimmed line and random extensions end on their target.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/loops/Curs.h"
#include "geometry/loops/tests/CursTestUtil.h"

namespace CursTrimTest {

namespace {

using namespace curstest;

constexpr double kTol = 1e-9;

CSys<double> PlaneZ(double z) {
    return CSys<double>(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, z));
}

// Distance of p from segment a-b.
double SegDist(const V3& p, const V3& a, const V3& b) {
    const V3 d = b - a;
    const double l = d.Dot(d);
    const double t = l > 0 ? std::clamp((p - a).Dot(d) / l, 0.0, 1.0) : 0.0;
    return (p - (a + d * t)).Length();
}

// Where segment a-b crosses segment c-d in the x-y plane, as the fraction
// along a-b; false when they do not cross.
bool CrossFrac(double& s, const V3& a, const V3& b, const V3& c, const V3& d) {
    const V3 r = b - a, q = d - c;
    const double den = r.x * q.y - r.y * q.x;
    if (std::abs(den) < 1e-12)
        return false;
    const V3 w = c - a;
    s = (w.x * q.y - w.y * q.x) / den;
    const double u = (w.x * r.y - w.y * r.x) / den;
    return s >= 0 && s <= 1 && u >= 0 && u <= 1;
}

// ---- cuts

TEST(CursTrim, CutCursRecordsCrossingsAndTheListsPartitionTheCurves) {
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(10, 0, 0), 1, 4);
    s.AddLine(V3(5, -1, 0), V3(5, 1, 0), 1, 4);
    s.AddLine(V3(0, 5, 0), V3(10, 5, 0), 1, 4);  // crosses nothing
    s.AddLine(V3(2, -1, 0), V3(2, 1, 0), 1, 4);
    Container<Index> scratch;
    s.CutCurs(scratch, kTol, e_PAxis_Front);
    DynamicArray<int> cut, uncut;
    s.ExportCutsCurI(cut);
    s.ExportUnCutsCurI(uncut);
    ASSERT_EQ(cut.Count(), 3);
    EXPECT_EQ(cut[0], 0);
    EXPECT_EQ(cut[1], 1);
    EXPECT_EQ(cut[2], 3);
    ASSERT_EQ(uncut.Count(), 1);
    EXPECT_EQ(uncut[0], 2);
    // A filled list is replaced, not appended to.
    s.ExportUnCutsCurI(uncut);
    EXPECT_EQ(uncut.Count(), 1);
    Curs out;
    s.DivideCutCurs(out, true, f_CutCurFlag_NewCur, kTol);
    // The long line in three, the two short ones in two each.
    ASSERT_EQ(out.CurCount(), 7);
    EXPECT_NEAR(LengthTotal(out), 10 + 2 + 2, 1e-9);
    ExpectSoundSet(out);
    s.ExportCutsCurI(cut);
    EXPECT_EQ(cut.Count(), 0);
    // Without onlyCut every curve goes through.
    Curs all;
    s.DivideCutCurs(all, false, f_CutCurFlag_NewCur, kTol);
    EXPECT_EQ(all.CurCount(), 4);
}

TEST(CursTrim, CutCurveWithThePlanarCurvesOfAFrame) {
    Curs s;
    s.AddLine(V3(0, 0, 0), V3(10, 0, 0), 1, 4);
    s.AddLine(V3(0, 0, 3), V3(10, 0, 3), 1, 4);  // another plane
    Curs t;
    t.AddLine(V3(5, -1, 0), V3(5, 1, 0), 1, 4);
    t.AddLine(V3(5, -1, 0), V3(5, 1, 1), 1, 4);  // leaves the plane
    Container<Index> scratch;
    DynamicArray<int> cut;
    EXPECT_FALSE(s.CutCurveCursUCS(scratch, *t.CurAt(1), PlaneZ(0), kTol));
    s.ExportCutsCurI(cut);
    EXPECT_EQ(cut.Count(), 0);
    t.ExportCutsCurI(cut);
    EXPECT_EQ(cut.Count(), 0);
    EXPECT_TRUE(s.CutCurveCursUCS(scratch, *t.CurAt(0), PlaneZ(0), kTol));
    s.ExportCutsCurI(cut);
    ASSERT_EQ(cut.Count(), 1);
    EXPECT_EQ(cut[0], 0);
    t.ExportCutsCurI(cut);
    ASSERT_EQ(cut.Count(), 1);
    Curs empty;
    EXPECT_TRUE(empty.CutCurveCursUCS(scratch, *t.CurAt(0), PlaneZ(0), kTol));
}

TEST(CursTrim, SubdivisionCutsGiveEqualLengths) {
    for (int n : {0, 1, 2, 3, 7}) {
        SCOPED_TRACE(n);
        Curs s;
        s.AddPolyLine(Pts({V3(0, 0, 0), V3(3, 0, 0), V3(3, 1, 0)}), false, 1, 4);
        s.AddArc(2.0, 2.0, 1, 4);
        s.CutSubdivide(n);
        Curs out;
        s.DivideCutCurs(out, false, f_CutCurFlag_NewCur, kTol);
        const int pieces = std::max(n, 1);
        ASSERT_EQ(SegTotal(out), SegTotal(s) * pieces);
        // Every piece is one segment, 1/n of its source segment.
        std::vector<double> want;
        for (int c = 0; c < s.CurCount(); ++c)
            for (int j = 0; j < s.CurAt(c)->SegCount(); ++j)
                for (int k = 0; k < pieces; ++k)
                    want.push_back(s.CurAt(c)->Seg()[j]->CalcLength() / pieces);
        std::vector<double> got;
        for (int c = 0; c < out.CurCount(); ++c)
            for (int j = 0; j < out.CurAt(c)->SegCount(); ++j)
                got.push_back(out.CurAt(c)->Seg()[j]->CalcLength());
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], want[i], 1e-6 * want[i]);
    }
}

// Fault: piece counts from callers overflowed int (INT_MAX) and cut
// insertion grew with the square of the count. Counts are held to a bound;
// many cuts on a circle come out in order and of equal length.
TEST(CursTrim, HugeSubdivisionsAreBounded) {
    {
        Curs s;
        s.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);
        s.CutSubdivide(std::numeric_limits<int>::max());
        Curs out;
        s.DivideCutCurs(out, false, f_CutCurFlag_NewCur, 1e-12);
        EXPECT_GT(SegTotal(out), 1000);
        EXPECT_LE(SegTotal(out), 1 << 16);
        EXPECT_NEAR(LengthTotal(out), 1, 1e-9);
    }
    {
        Curs s;
        s.AddCircle(2, 1, 4);
        s.CutSubdivide(4000);
        Curs out;
        s.DivideCutCurs(out, false, f_CutCurFlag_NewCur, 1e-12);
        EXPECT_EQ(SegTotal(out), 4 * 4000);
        EXPECT_NEAR(LengthTotal(out), 4 * std::acos(-1.0), 1e-6);
    }
    {
        Curs s;
        s.AddCircle(2, 1, 4);
        s.FreezeCurs(std::numeric_limits<int>::max());
        ASSERT_EQ(s.CurCount(), 1);
        EXPECT_LE(s.CurAt(0)->SegCount(), 4 << 16);
        EXPECT_NEAR(LengthTotal(s), 4 * std::acos(-1.0), 1e-6);
    }
}

TEST(CursTrim, ExportCursOnAPlane) {
    Curs s;
    s.AddLine(V3(0, 0, 2), V3(1, 0, 2), 1, 4);
    s.AddLine(V3(0, 0, 0), V3(1, 0, 0), 1, 4);
    s.AddPolyLine(Pts({V3(0, 0, 2), V3(1, 1, 2), V3(0, 1, 2)}), false, 1, 4);
    Curs out;
    s.ExportCursOnCS(out, PlaneZ(2), kTol);
    ASSERT_EQ(out.CurCount(), 2);
    EXPECT_EQ(out.CurAt(1)->SegCount(), 2);
    EXPECT_EQ(s.CurCount(), 3);
    ExpectSoundSet(out);
}

TEST(CursTrim, CountLoopsAroundCurves) {
    Curs loops;
    loops.AddPolyLine(Pts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}), true, 1, 4);
    loops.AddPolyLine(Pts({V3(1, 1, 0), V3(6, 1, 0), V3(6, 6, 0), V3(1, 6, 0)}), true, 1, 4);
    loops.AddPolyLine(Pts({V3(1, 1, 0), V3(6, 1, 0), V3(6, 6, 0), V3(1, 6, 0)}), false, 1, 4);  // open
    Curs s;
    s.AddLine(V3(2, 2, 0), V3(3, 3, 0), 1, 4);    // inside both loops
    s.AddLine(V3(8, 8, 0), V3(9, 8, 0), 1, 4);    // inside the outer one
    s.AddLine(V3(20, 2, 0), V3(21, 3, 0), 1, 4);  // outside
    s.AddLine(V3(3, 2, 0), V3(4, 3, 0), 1, 4);    // inside both
    DynamicArray<int> count;
    s.CalculateInsideLoopCurs(count, loops, kTol, e_PAxis_Front);
    ASSERT_EQ(count.Count(), 4);
    EXPECT_EQ(count[0], 2);
    EXPECT_EQ(count[1], 1);
    EXPECT_EQ(count[2], 0);
    EXPECT_EQ(count[3], 2);
    DynamicArray<int> sel;
    sel.Add(3, 4);
    sel.Add(-1, 4);
    sel.Add(99, 4);
    s.CalculateInsideLoopCurs(count, sel, loops, kTol, e_PAxis_Front);
    ASSERT_EQ(count.Count(), 4);
    EXPECT_EQ(count[0], 0);
    EXPECT_EQ(count[1], 0);
    EXPECT_EQ(count[2], 0);
    EXPECT_EQ(count[3], 2);
    // A loop does not enclose itself.
    loops.CalculateInsideLoopCurs(count, loops, kTol, e_PAxis_Front);
    EXPECT_EQ(count[0], 0);
    EXPECT_EQ(count[1], 1);
}

// ---- Trim

TEST(CursTrim, TrimALineCrossedTwice) {
    struct Case {
        const char* name;
        CurPick<double> pick;
        std::vector<std::pair<double, double>> pieces;  // x ranges of the curves in out
    };
    const double none = CurPick<double>::kUnsetT;
    const std::vector<Case> cases = {
        {"between the crossings", CurPick<double>(0, 0, -1, 0.5), {{0, 3}, {7, 10}}},
        {"beyond the last crossing", CurPick<double>(0, 0, -1, 0.9), {{0, 7}}},
        {"before the first crossing", CurPick<double>(0, 0, -1, 0.1), {{3, 10}}},
        {"without a parameter", CurPick<double>(0, 0, -1, none), {{0, 10}}},
        {"on another segment id", CurPick<double>(0, 3, -1, 0.5), {{0, 10}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs s;
        s.AddLine(V3(0, 0, 0), V3(10, 0, 0), 1, 4);
        s.AddLine(V3(3, -1, 0), V3(3, 1, 0), 1, 4);
        s.AddLine(V3(7, 1, 0), V3(7, -1, 0), 1, 4);
        Curs out;
        s.Trim(out, k.pick, e_PAxis_Front, kTol);
        ASSERT_EQ(out.CurCount(), int(k.pieces.size()));
        std::vector<std::pair<double, double>> got;
        for (int c = 0; c < out.CurCount(); ++c) {
            const double a = StartPos(*out.CurAt(c)).x, b = EndPos(*out.CurAt(c)).x;
            got.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(got.begin(), got.end());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, k.pieces[i].first, 1e-9);
            EXPECT_NEAR(got[i].second, k.pieces[i].second, 1e-9);
        }
        ExpectSoundSet(out);
        // The set keeps its curves and no cuts.
        EXPECT_EQ(s.CurCount(), 3);
        EXPECT_EQ(s.CurAt(0)->SegCount(), 1);
        DynamicArray<int> cut;
        s.ExportCutsCurI(cut);
        EXPECT_EQ(cut.Count(), 0);
    }
}

TEST(CursTrim, TrimAPolylineOnItsPickedSegment) {
    Curs s;
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}), false, 1, 4);
    s.AddLine(V3(5, -1, 0), V3(5, 11, 0), 1, 4);  // crosses segments 0 and 2
    s.AddLine(V3(9, 5, 0), V3(11, 5, 0), 1, 4);   // crosses segment 1
    s.AddLine(V3(-1, 5, 0), V3(-2, 5, 0), 1, 4);  // crosses nothing
    Curs out;
    // Segment 1 picked above its crossing: out keeps (0,0)..(10,0)..(10,5)
    // and (5,10)..(0,10) rejoined where the pieces meet.
    s.Trim(out, CurPick<double>(0, 1, -1, 0.75), e_PAxis_Front, kTol);
    ASSERT_EQ(out.CurCount(), 2);
    ExpectSoundSet(out);
    EXPECT_NEAR(LengthTotal(out), 15 + 5, 1e-9);
    bool sawCorner = false;
    for (int c = 0; c < out.CurCount(); ++c) {
        const V3 a = StartPos(*out.CurAt(c)), b = EndPos(*out.CurAt(c));
        sawCorner |= (IsNearEach(a, V3(0, 0, 0), 1e-9) && IsNearEach(b, V3(10, 5, 0), 1e-9)) ||
                     (IsNearEach(b, V3(0, 0, 0), 1e-9) && IsNearEach(a, V3(10, 5, 0), 1e-9));
    }
    EXPECT_TRUE(sawCorner);
    // A pick naming no curve leaves out alone.
    Curs none;
    s.Trim(none, CurPick<double>(7, 0, -1, 0.5), e_PAxis_Front, kTol);
    s.Trim(none, CurPick<double>(-1, 0, -1, 0.5), e_PAxis_Front, kTol);
    EXPECT_EQ(none.CurCount(), 0);
}

TEST(CursTrim, TrimAClosedSquareAcrossItsSeam) {
    Curs s;
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)}), true, 1, 4);
    s.AddLine(V3(5, -1, 0), V3(5, 11, 0), 1, 4);
    for (int seg : {1, 3}) {
        SCOPED_TRACE(seg);
        Curs out;
        s.Trim(out, CurPick<double>(0, seg, -1, 0.5), e_PAxis_Front, kTol);
        ASSERT_EQ(out.CurCount(), 1);
        const Cur& c = *out.CurAt(0);
        EXPECT_FALSE(c.closed);
        EXPECT_NEAR(c.CalcLength(), 20, 1e-9);
        EXPECT_EQ(c.SegCount(), 3);
        const double side = seg == 1 ? 0 : 10;  // the side kept whole
        bool keptSide = false;
        for (int j = 0; j < c.SegCount(); ++j)
            keptSide |= std::abs(CpPos(*c.Seg()[j], 0).x - side) < 1e-9 &&
                        std::abs(CpPos(*c.Seg()[j], 1).x - side) < 1e-9;
        EXPECT_TRUE(keptSide);
        ExpectSoundSet(out);
    }
}

// A random line crossed by random lines and trimmed at a random pick: what
// is left lies on the line, misses the pick, and is as long as the line
// less the piece between the crossings around the pick.
TEST(CursTrim, RandomTrimsKeepPiecesOnTheLine) {
    std::mt19937 rng(122);
    std::uniform_real_distribution<double> u(-10, 10);
    std::uniform_real_distribution<double> f(0.02, 0.98);
    for (int round = 0; round < 40; ++round) {
        Curs s;
        const V3 a(u(rng), u(rng), 0), b(u(rng), u(rng), 0);
        if ((b - a).Length() < 1)
            continue;
        s.AddLine(a, b, 1, 4);
        std::vector<double> cuts = {0, 1};
        const int k = 1 + int(rng() % 5);
        for (int i = 0; i < k; ++i) {
            const V3 c(u(rng), u(rng), 0), d(u(rng), u(rng), 0);
            s.AddLine(c, d, 1, 4);
            double t;
            if (CrossFrac(t, a, b, c, d))
                cuts.push_back(t);
        }
        std::sort(cuts.begin(), cuts.end());
        const double t = f(rng);
        // Keep clear of the crossings, where either piece could be taken.
        bool nearCut = false;
        for (double c : cuts)
            nearCut |= std::abs(c - t) < 1e-3;
        if (nearCut)
            continue;
        const auto hi = std::upper_bound(cuts.begin(), cuts.end(), t);
        const double removed = *hi - *(hi - 1);
        Curs out;
        s.Trim(out, CurPick<double>(0, 0, -1, t), e_PAxis_Front, kTol);
        const double L = (b - a).Length();
        EXPECT_NEAR(LengthTotal(out), L * (1 - removed), 1e-7 * L) << round;
        const V3 picked = a + (b - a) * t;
        for (int c = 0; c < out.CurCount(); ++c) {
            const Cur& cur = *out.CurAt(c);
            for (int j = 0; j < cur.SegCount(); ++j)
                for (int i = 0; i <= 8; ++i) {
                    const BaseSeg<double>& g = *cur.Seg()[j];
                    V3 p;
                    g.CalcPnt(p, g.StartT() + (g.EndT() - g.StartT()) * i / 8);
                    EXPECT_LT(SegDist(p, a, b), 1e-9);
                }
            EXPECT_GT(SegDist(picked, StartPos(cur), EndPos(cur)), 1e-6);
        }
        ExpectSoundSet(out);
    }
}

// ---- Extend

TEST(CursTrim, ExtendALineToTheCurveAhead) {
    struct Case {
        const char* name;
        CurPick<double> pick;
        bool extendCurve;
        bool ok;
        V3 from, to;  // out's curve: the extension line, or the moved copy
    };
    const double none = CurPick<double>::kUnsetT;
    const std::vector<Case> cases = {
        {"end, line only", CurPick<double>(0, 0, 1, none), false, true, V3(2, 0, 0), V3(5, 0, 0)},
        {"end, curve extended", CurPick<double>(0, 0, 1, none), true, true, V3(0, 0, 0), V3(5, 0, 0)},
        {"end by parameter", CurPick<double>(0, 0, -1, 0.8), true, true, V3(0, 0, 0), V3(5, 0, 0)},
        {"start: nothing ahead", CurPick<double>(0, 0, 0, none), false, false, V3(), V3()},
        {"start by parameter", CurPick<double>(0, 0, -1, 0.2), true, false, V3(), V3()},
        {"no segment", CurPick<double>(0, -1, 1, none), false, false, V3(), V3()},
        {"no curve", CurPick<double>(5, 0, 1, none), false, false, V3(), V3()},
        {"middle, no end", CurPick<double>(0, 0, -1, none), false, false, V3(), V3()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Curs s;
        s.AddLine(V3(0, 0, 0), V3(2, 0, 0), 1, 4);
        s.AddLine(V3(5, -1, 0), V3(5, 1, 0), 1, 4);
        s.AddLine(V3(8, -1, 0), V3(8, 1, 0), 1, 4);
        Curs out;
        EXPECT_EQ(s.Extend(out, k.extendCurve, k.pick, PlaneZ(0), kTol), k.ok);
        DynamicArray<int> cut;
        s.ExportCutsCurI(cut);
        EXPECT_EQ(cut.Count(), 0);
        EXPECT_TRUE(IsNearEach(EndPos(*s.CurAt(0)), V3(2, 0, 0), 1e-12));
        if (!k.ok) {
            EXPECT_EQ(out.CurCount(), 0);
            continue;
        }
        ASSERT_EQ(out.CurCount(), 1);
        EXPECT_TRUE(IsNearEach(StartPos(*out.CurAt(0)), k.from, 1e-9));
        EXPECT_TRUE(IsNearEach(EndPos(*out.CurAt(0)), k.to, 1e-9));
        ExpectSoundSet(out);
        if (k.extendCurve) {
            const int p = out.CurAt(0)->LastP().pnt;
            EXPECT_EQ((*out.PntStore)[p].state, e_PntState_Moved);
        }
    }
}

TEST(CursTrim, ExtendAPolylineStartOntoACircle) {
    Curs s;
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0)}), false, 1, 4);
    const int c = s.AddCircle(1.0, 1, 4);
    // The circle about (-4, 0): the start extended leftwards meets it at (-3, 0).
    std::vector<int> moved;
    for (int j = 0; j < s.CurAt(c)->SegCount(); ++j)
        for (int i = 0; i < s.CurAt(c)->Seg()[j]->Count(); ++i)
            moved.push_back(s.CurAt(c)->Seg()[j]->Pnt(i));
    std::sort(moved.begin(), moved.end());
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    for (int p : moved)
        s.PntStore->PosM(p) = s.PntStore->Pos(p) + V3(-4, 0, 0);
    s.RefreshP();
    for (bool extendCurve : {false, true}) {
        Curs out;
        ASSERT_TRUE(s.Extend(out, extendCurve, CurPick<double>(0, 0, 0, 0.0), PlaneZ(0), 1e-7));
        ASSERT_EQ(out.CurCount(), 1);
        if (extendCurve) {
            EXPECT_TRUE(IsNearEach(StartPos(*out.CurAt(0)), V3(-3, 0, 0), 1e-6));
            EXPECT_TRUE(IsNearEach(EndPos(*out.CurAt(0)), V3(3, 3, 0), 1e-12));
            EXPECT_EQ(out.CurAt(0)->SegCount(), 2);
        } else {
            EXPECT_TRUE(IsNearEach(StartPos(*out.CurAt(0)), V3(0, 0, 0), 1e-9));
            EXPECT_TRUE(IsNearEach(EndPos(*out.CurAt(0)), V3(-3, 0, 0), 1e-6));
        }
    }
    // An inner joint's start is not the curve's start: the copy stays unmoved.
    Curs out;
    EXPECT_FALSE(s.Extend(out, true, CurPick<double>(0, 1, 0, 0.0), PlaneZ(0), 1e-7));
}

// Random lines extended towards random targets ahead: the new end lies on
// the target and on the line's own direction.
TEST(CursTrim, RandomExtensionsMeetTheirTarget) {
    std::mt19937 rng(5122);
    std::uniform_real_distribution<double> u(-10, 10);
    int met = 0;
    std::uniform_real_distribution<double> f(0.2, 3);
    for (int round = 0; round < 100; ++round) {
        const V3 a(u(rng), u(rng), 0), b(u(rng), u(rng), 0);
        V3 c(u(rng), u(rng), 0), d(u(rng), u(rng), 0);
        if (round % 2 == 0 && (b - a).Length() > 0) {
            // Every other target stands across the extension.
            const V3 e = b + (b - a) * (f(rng) / (b - a).Length());
            const V3 w(u(rng), u(rng), 0);
            c = e + w * (0.1 * f(rng));
            d = e - w * (0.1 * f(rng));
        }
        if ((b - a).Length() < 1 || (d - c).Length() < 1)
            continue;
        Curs s;
        s.AddLine(a, b, 1, 4);
        s.AddLine(c, d, 1, 4);
        // The target's crossing with the line's extension past b.
        Box3<double> box;
        s.CalcBox(box);
        const V3 far = b + (b - a) * ((box.max - box.min).Length() / (b - a).Length());
        double t;
        const bool ahead = CrossFrac(t, b, far, c, d) && t * (far - b).Length() > 1e-6;
        Curs out;
        const bool ok =
            s.Extend(out, true, CurPick<double>(0, 0, 1, CurPick<double>::kUnsetT), PlaneZ(0), kTol);
        EXPECT_EQ(ok, ahead) << round;
        if (!ok || !ahead)
            continue;
        ++met;
        const V3 e = EndPos(*out.CurAt(0));
        EXPECT_LT(SegDist(e, c, d), 1e-7) << round;
        EXPECT_LT(SegDist(e, b, far), 1e-7) << round;
        EXPECT_TRUE(IsNearEach(StartPos(*out.CurAt(0)), a, 1e-12));
    }
    EXPECT_GT(met, 30);
}

}  // namespace

}  // namespace CursTrimTest
