// Sketch curve splits: division at cuts, equal-length subdivision, segment
// crops and runs of segments moved or copied into new curves.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/loops/tests/CurTestUtil.h"

namespace CurSplitTest {

namespace {

using namespace curtest;

// Cuts at parameter t of segment i of c.
void AddCut(Cur& c, int i, double t) {
    // The cut is stored through cutCur, so this call has to come first. It must also keep cuts
    // already recorded, since the two-cut case calls AddCut twice on one curve.
    c.IniCutCur();
    V3 p;
    // The position is computed from the parameter, so the two halves of the cut record agree.
    c.Seg()[i]->CalcPnt(p, t);
    c.cutCur->AddFootCutThresh(SegCutLeg<double>(p, t), i, 1e-10);
}

// Every control point names a point of the table at its own position.
void ExpectOnTable(const Cur& c, const Points<double>& table) {
    for (int j = 0; j < c.SegCount(); ++j)
        for (int i = 0; i < c.Seg()[j]->Count(); ++i) {
            const int k = c.Seg()[j]->Pnt(i);
            // The range is asserted before the index is used to read the table. A failed assertion
            // leaves only this helper; the calling test goes on.
            ASSERT_GE(k, 0);
            ASSERT_LT(k, table.Count());
            V3 p;
            c.Seg()[j]->CalcCp(p, i);
            ExpectNear(p, table.Pos(k));
        }
}

// A single cut on a ring only moves its start: the piece begins and ends at the cut and stays
// closed. Two cuts give two open pieces.
TEST(CurSplit, OneCutKeepsAClosedCurveClosedTwoOpenIt) {
    const V3 sq[4] = {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0)};
    for (int cuts = 1; cuts <= 2; ++cuts) {
        // Separate source and destination tables let the test see that the pieces refer to points
        // of dst and no longer to src.
        Points<double> src, dst;
        auto c = Poly(src, {sq[0], sq[1], sq[2], sq[3]}, true, 3, 7);
        c->sketch = 5;
        // This cut falls at (4, 2). The second one, at a quarter of the side from (0, 4) to (0,
        // 0), falls at (0, 3), so the pieces measure 2 + 4 + 1 = 7 and 3 + 4 + 2 = 9.
        AddCut(*c, 1, 0.5);
        if (cuts == 2)
            AddCut(*c, 3, 0.25);
        Remap<double> remap(dst, src, e_RemapMode_Leg);
        Container<Cur> dest;
        // The result is true only when the curve falls into two pieces. It is false for one cut,
        // and for none, although dest still receives a curve, so it does not tell whether dest was
        // filled.
        EXPECT_EQ(c->DivideFromCuts(remap, dest, f_CutCurFlag_NewCur, 1e-10), cuts == 2);
        ASSERT_EQ(dest.Count(), cuts);
        double len = 0;
        for (int k = 0; k < dest.Count(); ++k) {
            const Cur& p = *dest[k];
            EXPECT_EQ(p.closed, cuts == 1 ? 1 : 0);
            EXPECT_EQ(p.sketchCol, 5);
            EXPECT_EQ(p.hostElem, -1);
            EXPECT_EQ(p.points, &dst);
            ExpectOnTable(p, dst);
            EXPECT_TRUE(p.IsValidShaP());
            len += p.CalcLength();
        }
        EXPECT_NEAR(len, 16, 1e-9);
        // The source keeps its segments and its own store.
        EXPECT_EQ(c->SegCount(), 4);
    }
    // No cuts: one piece, the curve itself.
    Points<double> src, dst;
    auto c = Poly(src, {sq[0], sq[1], sq[2]}, false);
    Remap<double> remap(dst, src, e_RemapMode_Leg);
    Container<Cur> dest;
    EXPECT_FALSE(c->DivideFromCuts(remap, dest, f_CutCurFlag_NewCur, 1e-10));
    ASSERT_EQ(dest.Count(), 1);
    EXPECT_EQ(dest[0]->SegCount(), 2);
    EXPECT_EQ(dest[0]->closed, 0);
}

TEST(CurSplit, SubDivideNeedsAPieceCount) {
    Points<double> src, dst;
    auto c = Poly(src, {V3(0, 0, 0), V3(3, 0, 0), V3(3, 3, 0)}, false);
    Remap<double> remap(dst, src, e_RemapMode_Leg);
    Container<Cur> dest;
    // A zero or negative count is refused before anything reaches dest.
    for (int n : {0, -3}) {
        EXPECT_FALSE(c->SubDivide(remap, dest, n));
        EXPECT_EQ(dest.Count(), 0);
    }
    // One piece per segment: cuts only at the ends, the segments stay.
    c->SubDivide(remap, dest, 1);
    ASSERT_EQ(dest.Count(), 1);
    EXPECT_EQ(dest[0]->SegCount(), 2);
    EXPECT_NEAR(dest[0]->CalcLength(), 6, 1e-9);
    // The cut records are dropped after use.
    for (int i = 0; i < c->cutCur->records.Count(); ++i)
        EXPECT_EQ(c->cutCur->records[i], nullptr);
}

TEST(CurSplit, SubDividedPiecesHaveEqualLengthsThatAddUp) {
    std::mt19937 rng(104);
    std::uniform_real_distribution<double> u(-4, 4);
    std::uniform_int_distribution<int> un(2, 5);
    for (int iter = 0; iter < 10; ++iter) {
        Points<double> src, dst;
        // A line and a cubic on table points, joined.
        CurP c(new Cur(src, 1, -1));
        const V3 a(u(rng), u(rng), 0), b(u(rng), u(rng), 0);
        const int ia = src.AddPoint(a, 8), ib = src.AddPoint(b, 8);
        c->AddLineSeg(ia, ib, 4);
        // The cubic starts at b, where the line ends. Its second control point leaves the plane z
        // = 0, so lengths are also tested on a space curve.
        std::vector<V3> cp{b, V3(u(rng), u(rng), u(rng)), V3(u(rng), u(rng), 0), V3(u(rng), u(rng), 0)};
        auto* s = segtest::MakeSeg<BSplineSegment<double>>(cp, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}),
                                                           {}, -1);
        // The first control point reuses the line's end point in the table instead of adding a
        // second point at the same place, so the two segments share the joint.
        s->PM(0).pnt = ib;
        s->PM(0).state = 0;
        for (int i = 1; i < 4; ++i)
            s->PM(i).pnt = src.AddPoint(cp[i], 8);
        s->RefreshBox();
        c->MoveSegBB(s, 4);
        const int n = un(rng);
        Remap<double> remap(dst, src, e_RemapMode_Leg);
        Container<Cur> dest;
        c->SubDivide(remap, dest, n);
        ASSERT_EQ(dest.Count(), 1) << iter;
        const Cur& d = *dest[0];
        // Subdivision leaves one curve with more segments. The n pieces of source segment j sit at
        // j * n to j * n + n - 1; with n = 3 the cubic's are 3, 4 and 5.
        ASSERT_EQ(d.SegCount(), 2 * n) << iter;
        for (int j = 0; j < 2; ++j) {
            const double whole = c->Seg()[j]->CalcLength();
            double sum = 0;
            for (int k = 0; k < n; ++k) {
                const double l = d.Seg()[j * n + k]->CalcLength();
                // The pieces are equal in arc length, which on a cubic generally differs from
                // equal parameter steps.
                EXPECT_NEAR(l, whole / n, 1e-6 * whole) << iter << " " << j << " " << k;
                sum += l;
            }
            // The sum can be held to a tighter tolerance than the single pieces, because a cut
            // slightly out of place lengthens one piece by what it takes from its neighbour.
            EXPECT_NEAR(sum, whole, 1e-7 * whole) << iter;
        }
        ExpectNear(Start(*d.Seg()[0]), a);
        ExpectNear(End(*d.Seg()[2 * n - 1]), cp[3]);
        EXPECT_TRUE(d.IsValidShaP()) << iter;
    }
}

TEST(CurSplit, CropSegmentCopiesAPartOrRefuses) {
    Points<double> table;
    auto c = Poly(table, {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0)}, false, 3, 7);
    c->sketch = 2;
    Container<Cur> dest;
    // The chain has segments 0 and 1, so 2 is the first index past its end. A refusal returns null
    // and leaves dest empty.
    for (int k : {-1, 2, 9})
        EXPECT_EQ(c->CropSegment(dest, table, k, 0.2, 0.8), nullptr);
    EXPECT_EQ(dest.Count(), 0);
    const int before = table.Count();
    // Segment 1 runs from (10, 0) to (10, 10), so parameters 0.2 and 0.8 give ends at y = 2 and y
    // = 8.
    Cur* p = c->CropSegment(dest, table, 1, 0.2, 0.8);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(dest.Count(), 1);
    EXPECT_EQ(dest[0], p);
    EXPECT_EQ(p->SegCount(), 1);
    EXPECT_EQ(p->closed, 0);
    EXPECT_EQ(p->sketchCol, 2);
    // A crop keeps the element of its source, unlike the pieces of DivideFromCuts, which get -1.
    EXPECT_EQ(p->hostElem, 7);
    ExpectNear(Start(*p->Seg()[0]), V3(10, 2, 0));
    ExpectNear(End(*p->Seg()[0]), V3(10, 8, 0));
    ExpectOnTable(*p, table);
    // The table grows by just the two new end points; the source's points stay in place.
    EXPECT_EQ(table.Count(), before + 2);
    ExpectNear(p->box.min, V3(10, 2, 0));
}

TEST(CurSplit, ExcludedRunsMoveOutAndBadRunsAreRefused) {
    Points<double> table;
    auto c = Poly(table, {V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(4, 0, 0)}, false, 3, 7);
    c->sketch = 4;
    // The address is kept so that the check below can show the segment itself was moved, not a
    // copy of it.
    BaseSeg<double>* s1 = c->SegM()[1];
    Container<Cur> dest;
    // A curve already in dest makes the first new one land at position 1, so idx is seen to hold
    // positions in dest and not a count of runs.
    dest.Add(new Cur(table, 0, -1), 4);
    DynamicArray<int> idx;
    DynamicArray<Interval> runs;
    // (1, 2) moves; (3, 2) runs past the end; (2, 1) was moved already;
    // (-1, 1) starts before the chain; (3, 1) moves.
    for (const Interval& iv :
         {Interval(1, 2), Interval(3, 2), Interval(2, 1), Interval(-1, 1), Interval(3, 1)})
        runs.Add(iv, 8);
    // An interval is a first segment and a count: (1, 2) takes segments 1 and 2, while (3, 2)
    // would need a segment 4. The result counts the runs moved, and idx has one entry per run, -1
    // where it was refused.
    EXPECT_EQ(c->ExcludeSegments(table, dest, idx, runs), 2);
    ASSERT_EQ(idx.Count(), 5);
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(idx[1], -1);
    EXPECT_EQ(idx[2], -1);
    EXPECT_EQ(idx[3], -1);
    EXPECT_EQ(idx[4], 2);
    ASSERT_EQ(dest.Count(), 3);
    EXPECT_EQ(dest[1]->SegCount(), 2);
    EXPECT_EQ(dest[1]->Seg()[0], s1);
    EXPECT_EQ(dest[1]->sketchCol, 4);
    EXPECT_EQ(dest[1]->hostElem, 7);
    EXPECT_EQ(dest[2]->SegCount(), 1);
    EXPECT_NE(c->Seg()[0], nullptr);
    // Moved segments leave null slots and the chain is not closed up, so (3, 1) still names the
    // same segment after (1, 2) has gone. Code that walks the chain afterwards must expect nulls.
    EXPECT_EQ(c->Seg()[1], nullptr);
    EXPECT_EQ(c->Seg()[3], nullptr);
}

TEST(CurSplit, OffsetRunsBecomeCurves) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct Case {
        // A run is a stretch of neighbouring segments with an offset, and a zero ends it: {1, 0,
        // 1, 1} gives segment 0 alone, then 2 and 3 together. Negative values and NaN count as
        // offsets.
        std::vector<double> off;
        std::vector<std::vector<int>> runs;  // segment ids per curve
    } cases[] = {
        {{1, 0, 1, 1}, {{0}, {2, 3}}},
        {{0, 0, 0, 0}, {}},
        {{nan, 2, 0, -1}, {{0, 1}, {3}}},
        // A short list: ids past its end count as no offset.
        {{1, 1}, {{0, 1}}},
        {{}, {}},
    };
    for (const Case& k : cases) {
        Points<double> table;
        // Five points give four segments, which Poly numbers from 0.
        auto c = Poly(table, {V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0), V3(0, 2, 0)}, false);
        DynamicArray<double> off;
        for (double d : k.off)
            off.Add(d, 4);
        DynamicArray<int> unused;
        Container<Cur> dest;
        // The result is 4 in each case, even when no curve is made, so it follows the source's
        // segments and not the curves added.
        EXPECT_EQ(c->OffsetCurExplode(table, dest, off, unused), 4);
        ASSERT_EQ(dest.Count(), int(k.runs.size()));
        for (int i = 0; i < dest.Count(); ++i) {
            std::vector<int> ids;
            for (int j = 0; j < dest[i]->SegCount(); ++j)
                ids.push_back(dest[i]->Seg()[j]->id);
            // The copies keep the ids of their source segments, which is how the test recognises
            // them.
            EXPECT_EQ(ids, k.runs[i]);
            EXPECT_EQ(dest[i]->hostElem, 7);
        }
        EXPECT_EQ(c->SegCount(), 4);
    }
}

}  // namespace

}  // namespace CurSplitTest
