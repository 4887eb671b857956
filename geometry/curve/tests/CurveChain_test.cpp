// Curve chain utilities and the clones that drop segments or simplify a
// curve: validity, locking, degenerate segments, ids, equality, tight boxes,
// copies without flagged segments and minimised copies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/SegTestUtil.h"
#include "geometry/curve/tests/CurveStoreFx.h"

namespace CurveChainTest {

namespace {

using V3 = Vec3<double>;
using Seg = BaseSeg<double>;
using LSeg = LineSegment<double>;
using BSeg = BSplineSegment<double>;
using Curve = NurbsCurve<double>;
using CurveP = std::unique_ptr<Curve>;
using Curves = std::unique_ptr<Container<BaseCurve<double>>>;

using curvefx::Flags;

// Fixture for the chain tests. Curves name their points by index into the shared store, so two
// segments can meet in space and still name different points. Several tests below turn on that
// difference. The store grows with each AddPnts call, so tests keep the returned indices instead
// of assuming they begin at 0.
struct ChainFx : curvefx::CurveStore, ::testing::Test {
    // The unit square 0-1-2-3, closed.
    CurveP Square() { return Poly(AddPnts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), true); }
};

// Start point index of every segment of a curve.
std::vector<int> Starts(const BaseCurve<double>& c) {
    // Compares by index, so a segment starting at the right place but on another point of the
    // store is told apart.
    std::vector<int> v;
    for (int j = 0; j < c.SegCount(); ++j)
        v.push_back(c.Seg()[j]->Pnt(0));
    return v;
}

TEST_F(ChainFx, ValidCountNeedsSegmentsOfTwoPointsOrMore) {
    Curve empty(&store);
    EXPECT_FALSE(empty.IsValidCount_leg());
    CurveP c = Square();
    EXPECT_TRUE(c->IsValidCount_leg());
    // A degree 0 spline with one control point, whose knot vector has 1 + 0 + 1 = 2 entries. It is
    // well formed in its counts but has no second point, and one such segment makes the whole
    // curve invalid.
    c->MoveSegBB(segtest::MakeSeg<BSeg>({V3(0, 0, 0)}, segtest::MakeKnot(0, {0, 1})), 1);
    EXPECT_FALSE(c->IsValidCount_leg());
}

TEST_F(ChainFx, LockCurveSharesTheClosingPoint) {
    Curve empty(&store);
    EXPECT_FALSE(empty.LockCurve());
    // The last line ends on its own point at the first point's place.
    const std::vector<int> p = AddPnts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 0, 0)});
    CurveP c = Poly(p, false);
    ASSERT_EQ(c->closed, 0);
    // Points 0 and 3 coincide but have different indices. Locking must make the last segment's end
    // and the first segment's start the same index, as well as set the closed flag. The result
    // tells whether the curve was changed.
    EXPECT_TRUE(c->LockCurve());
    EXPECT_EQ(c->closed, 1);
    EXPECT_EQ(c->Seg()[0]->Pnt(0), c->Seg()[2]->Pnt(1));
    EXPECT_TRUE(c->IsValidShaP());
    // Locked already: nothing to do.
    EXPECT_FALSE(c->LockCurve());
}

TEST_F(ChainFx, SingularSegmentsGoAndTheOrderStays) {
    const std::vector<int> p = AddPnts({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0)});
    CurveP c(new Curve(&store));
    // The chain runs 0-1, 1-1, 1-2, 2-2, so one degenerate line sits in the middle and one at the
    // very end. Removing both leaves starts 0 and 1.
    c->MoveSegBB(new LSeg(store, p[0], p[1]), 4);
    c->MoveSegBB(new LSeg(store, p[1], p[1]), 4);
    c->MoveSegBB(new LSeg(store, p[1], p[2]), 4);
    c->MoveSegBB(new LSeg(store, p[2], p[2]), 4);
    // True means that something was removed, so the second call, with nothing left to remove,
    // gives false.
    EXPECT_TRUE(c->DelSingularSegLeg());
    EXPECT_EQ(Starts(*c), (std::vector<int>{p[0], p[1]}));
    EXPECT_FALSE(c->DelSingularSegLeg());
}

TEST_F(ChainFx, SegmentIdsNumberTheChain) {
    CurveP c = Square();
    // Numbering starts at 5, so the segments get 5, 6, 7 and 8. Looking up 7 gives position 2, and
    // an id on either side of that range gives -1.
    c->SetSegId123(5);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(c->Seg()[j]->id, 5 + j);
    EXPECT_EQ(c->FindSegI(7), 2);
    EXPECT_EQ(c->FindSegI(4), -1);
    EXPECT_EQ(c->FindSegI(99), -1);
}

TEST_F(ChainFx, CurveEqualsItsReverseButNotAMovedCopy) {
    CurveP c = Square();
    // Clone hands back the base type and the caller takes ownership of the copy.
    CurveP r(static_cast<Curve*>(c->Clone(store)));
    r->Reverse();
    EXPECT_TRUE(c->IsCurveEqual(*r, 1e-9));
    EXPECT_TRUE(r->IsCurveEqual(*c, 1e-9));
    EXPECT_TRUE(c->IsCurveEqual(*c, 1e-9));
    // A spline and its reverse.
    CurveP s(new Curve(&store));
    s->MoveSegBB(segtest::MakeSeg<BSeg>({V3(0, 0, 0), V3(1, 2, 0), V3(3, 2, 0), V3(4, 0, 0)},
                                        segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1})),
                 1);
    CurveP sr(static_cast<Curve*>(s->Clone(store)));
    sr->Reverse();
    EXPECT_TRUE(s->IsCurveEqual(*sr, 1e-9));

    CurveP m = Poly(AddPnts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0.5), V3(0, 1, 0)}), true);
    // The third corner is raised by 0.5, so the curves differ at 1e-9 but count as equal at 0.6.
    EXPECT_FALSE(c->IsCurveEqual(*m, 1e-9));
    EXPECT_TRUE(c->IsCurveEqual(*m, 0.6));
    // Same four points left open, which gives three segments against the square's four.
    CurveP three = Poly(AddPnts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)}), false);
    EXPECT_FALSE(c->IsCurveEqual(*three, 1e-9));
}

TEST_F(ChainFx, TightBoxOfNoSegmentsIsTheEmptyExtremes) {
    Curve empty(&store);
    empty.RefreshBoxFit_leg();
    // The flag is set even though the box is inverted, with its minimum above its maximum. A set
    // box therefore does not imply a real extent; growing it by a first point would give just that
    // point.
    EXPECT_TRUE(empty.box.set);
    EXPECT_EQ(empty.box.min.x, std::numeric_limits<double>::max());
    EXPECT_EQ(empty.box.max.z, -std::numeric_limits<double>::max());
    CurveP c = Square();
    // Reset first, so that the check rests on the refresh and not on a box built along with the
    // square.
    c->box = Box3<double>();
    c->RefreshBoxFit_leg();
    EXPECT_TRUE(c->box.set);
    segtest::ExpectNear(c->box.min, V3(0, 0, 0), 1e-12);
    segtest::ExpectNear(c->box.max, V3(1, 1, 0), 1e-12);
}

TEST_F(ChainFx, DeletingSegmentsSplitsIntoTheRunsThatStillMeet) {
    // Numbers in starts are positions in the local point list, which equal segment numbers because
    // segment s starts at point s. Deleting 2 from the closed square leaves 3, 0, 1 as one run
    // through the seam. Deleting 0 and 2 leaves two single runs, the one before the seam first. An
    // open polyline over the same points has only segments 0 to 2.
    const struct Case {
        bool closed;
        std::vector<int> del;
        std::vector<std::vector<int>> starts;  // per result curve, its segments' start indices
        std::vector<int> closedOut;
    } cases[] = {
        // The run across the seam of a closed curve is one open curve.
        {true, {2}, {{3, 0, 1}}, {0}}, {true, {0, 2}, {{3}, {1}}, {0, 0}}, {true, {}, {{0, 1, 2, 3}}, {1}},
        {true, {3}, {{0, 1, 2}}, {0}}, {false, {1}, {{0}, {2}}, {0, 0}},   {false, {}, {{0, 1, 2}}, {0}},
    };
    for (const Case& k : cases) {
        const std::vector<int> p = AddPnts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 1, 0), V3(0, 1, 0)});
        CurveP c = Poly(p, k.closed);
        // The result is a newly made container that the caller owns, kept here in a smart pointer.
        Curves out(c->CloneDelEdg(store, Flags(c->SegCount(), k.del), nullptr));
        ASSERT_TRUE(out) << k.del.size();
        ASSERT_EQ(out->Count(), int(k.starts.size()));
        for (int i = 0; i < out->Count(); ++i) {
            std::vector<int> want;
            // Translated to store indices, since every case adds four more points to the same
            // store.
            for (int s : k.starts[i])
                want.push_back(p[s]);
            EXPECT_EQ(Starts(*(*out)[i]), want);
            EXPECT_EQ((*out)[i]->closed, k.closedOut[i]);
            EXPECT_EQ((*out)[i]->points, &store);
        }
    }
    CurveP c = Square();
    // When no segment survives the result is null, not an empty container, so callers must test it
    // before use.
    EXPECT_EQ(c->CloneDelEdg(store, Flags(4, {0, 1, 2, 3}), nullptr), nullptr);
    // The source is untouched and short flag arrays keep the rest.
    EXPECT_EQ(c->SegCount(), 4);
    Curves all(c->CloneDelEdg(store, Flags(1, {}), nullptr));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->Count(), 1);
    EXPECT_EQ((*all)[0]->closed, 1);
}

TEST_F(ChainFx, MergedPointsJoinRunsThatNameDifferentPoints) {
    // Segment 1 starts on its own point at segment 0's end.
    const std::vector<int> p = AddPnts({V3(0, 0, 0), V3(1, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0)});
    CurveP c(new Curve(&store));
    c->MoveSegBB(new LSeg(store, p[0], p[1]), 4);
    c->MoveSegBB(new LSeg(store, p[2], p[3]), 4);
    c->MoveSegBB(new LSeg(store, p[3], p[4]), 4);
    MergePnts<double> merge;
    // The merge table is sized for the store as it stands, so it must be reset after the points
    // are added and before any pair is merged.
    merge.ResetPnts(store.Count());
    ASSERT_TRUE(merge.Merge2Pnt(store, p[1], p[2], 1e-9));
    // With segment 2 deleted, segments 0 and 1 remain. They touch in space, but one ends on p[1]
    // and the other starts on p[2], and without the merge table that splits them into two curves.
    // With it the two indices count as one point and a single curve of two segments results.
    Curves plain(c->CloneDelEdg(store, Flags(3, {2}), nullptr));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Count(), 2);
    Curves merged(c->CloneDelEdg(store, Flags(3, {2}), &merge));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->Count(), 1);
    EXPECT_EQ((*merged)[0]->SegCount(), 2);
}

// ---- minimised copies

// Dense samples of a curve.
std::vector<V3> Samples(const BaseCurve<double>& c, int per) {
    // Each segment gives per + 1 points including both of its ends, so joints appear twice, which
    // does no harm to a nearest-distance search.
    std::vector<V3> out;
    for (int j = 0; j < c.SegCount(); ++j) {
        const Seg& s = *c.Seg()[j];
        for (int i = 0; i <= per; ++i) {
            V3 p;
            s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * i / per);
            out.push_back(p);
        }
    }
    return out;
}

// Largest distance from a sample of the first set to its nearest sample in the second. This is
// one-sided: if the first curve were only a part of the second it would give 0, so callers that
// want closeness must ask in both directions. The cost is the product of the two sizes.
double Farthest(const std::vector<V3>& from, const std::vector<V3>& to) {
    double worst = 0;
    for (const V3& a : from) {
        double best = std::numeric_limits<double>::max();
        for (const V3& b : to)
            best = std::min(best, (a - b).Length());
        worst = std::max(worst, best);
    }
    return worst;
}

TEST_F(ChainFx, MinimisedRandomCurvesStayWithinTheTolerances) {
    std::mt19937 rng(25);
    std::uniform_real_distribution<double> u(-5, 5), ut(0.05, 0.95);
    for (int iter = 0; iter < 12; ++iter) {
        // Two cubics with knots inserted (removable exactly) and a line,
        // meeting end to end.
        CurveP c(new Curve(&store));
        V3 start(u(rng), u(rng), 0);
        for (int k = 0; k < 2; ++k) {
            // The first control point is the previous segment's last one. End knots are repeated
            // four times, so each cubic passes through its end control points and the chain has no
            // gaps.
            std::vector<V3> cp{start};
            for (int i = 0; i < 3; ++i)
                cp.push_back(V3(u(rng), u(rng), u(rng) * 0.2));
            std::unique_ptr<BSeg> b(
                segtest::MakeSeg<BSeg>(cp, segtest::MakeKnot(3, {0, 0, 0, 0, 1, 1, 1, 1}), {}, -1));
            DynamicArray<double> ts;
            ts.Add(ut(rng), 4);
            ts.Add(ut(rng), 4);
            // The parameters are drawn in random order and are put in ascending order before
            // insertion.
            std::sort(ts.data, ts.data + ts.Count());
            // Insertion adds knots and control points without changing the shape, so each cubic
            // goes from 8 knots to 10 and the two extra ones can be removed again. The result is a
            // new segment, which is then handed over to the curve, while the original is freed at
            // the end of the loop body.
            Seg* ins = b->CloneInsertKnot(ts);
            ins->RefreshBox();
            c->MoveSegBB(ins, 4);
            start = cp.back();
        }
        c->MoveSegBB(new LSeg(start, V3(u(rng), u(rng), 0)), 4);
        const int knotsBefore = c->Seg()[0]->Knot().Count() + c->Seg()[1]->Knot().Count();
        DynamicArray<f_RemPnt> fixed;
        DynamicArray<KnotTopo> removed;
        const double tol = 1e-4;
        // The fourth argument is the tolerance for dropping corners between segments and the last
        // one that for removing knots; the next test switches them off separately.
        CurveP m(c->CloneMinimizeDirtyPnt(store, fixed, removed, 0.01, tol));
        ASSERT_TRUE(m) << iter;
        int knotsAfter = 0;
        // Segments of two points are lines and are left out of the knot total. The loop runs over
        // the copy's own segment count, which may be smaller than the source's.
        for (int j = 0; j < m->SegCount(); ++j)
            if (m->Seg()[j]->Count() > 2)
                knotsAfter += m->Seg()[j]->Knot().Count();
        EXPECT_LT(knotsAfter, knotsBefore) << iter;
        EXPECT_GT(removed.Count(), 0) << iter;
        const std::vector<V3> a = Samples(*c, 400), b = Samples(*m, 400);
        // Sampling spacing adds to the tolerance on both sides.
        EXPECT_LT(Farthest(b, a), 0.02) << iter;
        // The check above catches a copy that strays from the source; this one catches a part of
        // the source that the copy has lost.
        EXPECT_LT(Farthest(a, b), 0.02) << iter;
        V3 s0, s1, e0, e1;
        c->Seg()[0]->CalcStartPos(s0);
        m->Seg()[0]->CalcStartPos(s1);
        c->Seg()[c->SegCount() - 1]->CalcEndPos(e0);
        m->Seg()[m->SegCount() - 1]->CalcEndPos(e1);
        // The ends are held far more tightly than the shape between them, so a neighbouring curve
        // that starts or stops there still meets the copy.
        segtest::ExpectNear(s0, s1, 1e-9);
        segtest::ExpectNear(e0, e1, 1e-9);
    }
}

TEST_F(ChainFx, MinimiseWithoutTolerancesIsADirtyCopy) {
    const std::vector<int> p = AddPnts({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(2, 1, 0)});
    CurveP c = Poly(p, false);
    DynamicArray<f_RemPnt> fixed;
    DynamicArray<KnotTopo> removed;
    // With both tolerances zero no joint is dropped, not even the one between the collinear lines.
    CurveP same(c->CloneMinimizeDirtyPnt(store, fixed, removed, 0, 0));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->SegCount(), 3);
    EXPECT_EQ(same->Seg()[0]->PC(0).state, 0);
    // Corners only: the two collinear lines become one.
    CurveP corn(c->CloneMinimizeDirtyPnt(store, fixed, removed, 0.01, 0));
    ASSERT_TRUE(corn);
    EXPECT_EQ(Starts(*corn), (std::vector<int>{p[0], p[2]}));
    // A joint marked to keep stays.
    fixed.ReAlloc(store.Count());
    for (int i = 0; i < fixed.Count(); ++i)
        fixed[i] = 0;
    fixed[p[1]] = Seg::kRemPntKeep;
    CurveP kept(c->CloneMinimizeDirtyPnt(store, fixed, removed, 0.01, 0));
    ASSERT_TRUE(kept);
    // The mark outranks the tolerance: the joint at p[1] would otherwise be dropped, as in the
    // copy before.
    EXPECT_EQ(kept->SegCount(), 3);
    Curve empty(&store);
    CurveP e(empty.CloneMinimizeDirtyPnt(store, fixed, removed, 0.01, 0.01));
    // An empty source gives a valid curve without segments, unlike the deletion of all segments,
    // which gives null.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->SegCount(), 0);
}

}  // namespace

}  // namespace CurveChainTest
