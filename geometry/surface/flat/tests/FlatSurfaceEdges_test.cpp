// Flat surfaces: edge queries, the walks over a surface with a hole
// (forward, backward, past the end), the edge error check and the picks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/FSurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"
#include "view/ESurPick.h"

namespace FlatSurfaceEdgesTest {

namespace {

using namespace fsuretest;
using LEP = std::tuple<int, int, int>;  // loop, edge, point
using LE = std::pair<int, int>;         // loop, edge
// The value a pick carries when it has no edge parameter. Zero cannot serve for that, being a
// valid parameter at the start of a line.
constexpr double kNone = ESurPick<double>::kUnsetT;

// The outline gives four edges of two point references each, and the hole a single edge of eight
// references to five points, the last three repeating the first three. Most expected numbers in
// the tests below follow from these counts.
class FlatSurfaceEdgesTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::unique_ptr<FSur> s;  // the square 0-3 with a closed cubic hole over 4-8

    void SetUp() override {
        // The order of the two calls fixes the numbering that the tests rely on: corners 0 to 3,
        // then hole points 4 to 8.
        AddPnts(pts, Square(0, 4));
        AddPnts(pts, {V3(1, 1, 0), V3(3, 1, 0), V3(3.2, 2.5, 0), V3(2, 3, 0), V3(1, 2.5, 0)});
        s = LoopSurf(pts, {LineLoop(pts, {0, 1, 2, 3}), ClosedCubicLoop(pts, 4)}, e_CwAcw_Acw, 3);
    }

    // Every record a walk visits, from start, until it answers false (at
    // most 100), and the record it is left on.
    template <class F>
    static std::pair<std::vector<LEP>, LEP> Walk(F&& step, PntTopo t) {
        // The record is stored before each step, so the start is always included, and a step that
        // answers false adds nothing. The limit of 100 turns a walk that never ends into a failed
        // comparison instead of a hang. Since t is a copy, its final state has to be returned with
        // the list.
        std::vector<LEP> out;
        do
            out.emplace_back(t.loop, t.edge, t.pnt);
        while (step(t) && out.size() < 100);
        return {out, LEP(t.loop, t.edge, t.pnt)};
    }
    template <class F>
    static std::pair<std::vector<LE>, LE> WalkEdg(F&& step, EdgTopo e) {
        // Same scheme as Walk, for steps that move an edge record.
        std::vector<LE> out;
        do
            out.emplace_back(e.loop, e.edge);
        while (step(e) && out.size() < 100);
        return {out, LE(e.loop, e.edge)};
    }
    // (loop, edge, p) for p in [0, n) of each listed edge, in order.
    static std::vector<LEP> Span(const std::vector<std::tuple<int, int, int>>& edges) {
        std::vector<LEP> out;
        for (const auto& [l, e, n] : edges)
            for (int p = 0; p < n; ++p)
                out.emplace_back(l, e, p);
        return out;
    }
    // Builds a point record on element 3, the number used for the surface throughout these tests.
    PntTopo At(int l, int e, int p) const {
        PntTopo t;
        t.elem = 3;
        t.loop = l;
        t.edge = e;
        t.pnt = p;
        return t;
    }
};

// ---- queries

TEST_F(FlatSurfaceEdgesTest, CountsAndKindsComeFromTheLoopSegments) {
    EXPECT_EQ(s->IhCount(), 2);
    EXPECT_EQ(s->EdgCount(0), 4);
    EXPECT_EQ(s->EdgCount(1), 1);
    EXPECT_EQ(s->CalcElemEdgCount(), 5);
    // Counts references, not stored points: a corner shared by two lines counts twice, and the
    // hole adds all eight.
    EXPECT_EQ(s->CalcPRefCount(), 4 * 2 + 8);
    const EdgTopo line{3, 0, 1}, hole{3, 1, 0};
    EXPECT_EQ(s->EdgPntCount(hole), 8);
    // Of the eight references only five are true points; the other three close the curve.
    EXPECT_EQ(s->EdgPntTpCount(hole), 5);
    EXPECT_EQ(s->EdgDegree(hole), 3);
    EXPECT_FALSE(s->IsEdgKnot(line));
    EXPECT_TRUE(s->IsEdgKnot(hole));
    EXPECT_FALSE(s->IsEdgClosed(line));
    EXPECT_TRUE(s->IsEdgClosed(hole));
    EXPECT_FALSE(s->IsEdgClosedLocked(line));
    EXPECT_TRUE(s->IsEdgClosedLocked(hole));
    EXPECT_EQ(s->CalcEdgRangeT(line), Range<double>(0, 1));
    // The closed cubic starts at parameter 3, not 0, and spans 8 - 3 = 5 units, one for each of
    // its points.
    EXPECT_EQ(s->CalcEdgRangeT(hole), Range<double>(3, 8));
    // Edge 2 runs from corner 2 to corner 3, so its point 1 is stored point 3. In the hole,
    // reference 6 wraps to 6 - 5 = 1, which is stored point 4 + 1 = 5.
    EXPECT_EQ(s->Pnt(At(0, 2, 1)), 3);
    EXPECT_EQ(s->Pnt(At(1, 0, 6)), 5);
    // The repeated references of the closed cubic overlap its first ones.
    EXPECT_FALSE(s->IsPtOverlap(At(1, 0, 4)));
    EXPECT_TRUE(s->IsPtOverlap(At(1, 0, 5)));
    // The last line ends on the corner where the first begins, but that is sharing between edges.
    // Overlap here means a reference repeated within one edge.
    EXPECT_FALSE(s->IsPtOverlap(At(0, 3, 1)));
    EXPECT_TRUE(s->IsValidShaP());
}

TEST_F(FlatSurfaceEdgesTest, EdgeSegmentsAreCopiesReversedAgainstTheOrientation) {
    // The caller owns the returned segment, hence the unique_ptr; EdgSeg by contrast hands out the
    // surface's own segment, and the two pointers must differ.
    std::unique_ptr<Seg> g(s->CalcEtpSeg(EdgTopo{3, 0, 1}));
    ASSERT_TRUE(g);
    EXPECT_NE(g.get(), s->EdgSeg(EdgTopo{3, 0, 1}));
    segtest::ExpectNear(segtest::Cp(*g, 0), V3(4, 0, 0), 0);
    segtest::ExpectNear(segtest::Cp(*g, 1), V3(4, 4, 0), 0);
    for (int orient : {-1, 0, 1}) {
        SCOPED_TRACE(orient);
        std::unique_ptr<Seg> d(s->CalcSEtpSeg(SurfEtp{3, 0, 1, orient}));
        // An orientation other than the surface's own reverses the copy, and the unset value -1
        // counts as different. Edge 1 runs from point 1 to point 2, so reversed it starts at point
        // 2, (4, 4, 0).
        const bool rev = orient != e_CwAcw_Acw;
        segtest::ExpectNear(segtest::Cp(*d, 0), rev ? V3(4, 4, 0) : V3(4, 0, 0), 0);
        EXPECT_EQ(d->Pnt(0), rev ? 2 : 1);
    }
    // A pick names loop and edge; one naming no edge of this surface gives none.
    std::unique_ptr<Seg> h(s->CalcEtpSeg(ESurPick<double>(3, 1, 0, -1, 4.5)));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Count(), 8);
    // The surface has loops 0 and 1 with four edges and one. Loop 2, edge 4 of the outline, a pick
    // without loop and edge, and edge 1 of the hole therefore all miss, and each must give null.
    for (const ESurPick<double>& bad :
         {ESurPick<double>(3, 2, 0, -1, kNone), ESurPick<double>(3, 0, 4, -1, kNone),
          ESurPick<double>(3, -1, -1, -1, kNone), ESurPick<double>(3, 1, 1, 0, 0)})
        EXPECT_EQ(s->CalcEtpSeg(bad), nullptr);
}

TEST_F(FlatSurfaceEdgesTest, TangentsAlongAReadEdge) {
    const Seg& hole = *s->EdgSeg(EdgTopo{3, 1, 0});
    BRay3<double> want, got;
    // Covers both ends of the range 3 to 8 and two values inside it.
    for (double t : {3.0, 4.25, 6.5, 8.0}) {
        SCOPED_TRACE(t);
        // Read with the surface, the segment's own tangent.
        ASSERT_TRUE(s->CalcEdgTan(got, SurfEtp{3, 1, 0, e_CwAcw_Acw}, t));
        hole.CalcTan(want, t);
        segtest::ExpectNear(got.o, want.o, 1e-12);
        segtest::ExpectNear(got.d, want.d, 1e-12);
        // Read against it, the mirrored parameter and the tangent negated.
        ASSERT_TRUE(s->CalcEdgTan(got, SurfEtp{3, 1, 0, e_CwAcw_Cw}, t));
        // The mirrored parameter is start plus end minus t: 4.25 is read at 11 - 4.25 = 6.75, and
        // 3 at the far end, 8.
        hole.CalcTan(want, 3 + 8 - t);
        segtest::ExpectNear(got.o, want.o, 1e-12);
        segtest::ExpectNear(got.d, -want.d, 1e-12);
    }
    // At StartT against the orientation: the end's tangent, negated.
    ASSERT_TRUE(s->CalcEdgTan(got, SurfEtp{3, 0, 0, e_CwAcw_Cw}, 0.0));
    segtest::ExpectNear(got.o, V3(4, 0, 0), 1e-12);
    // The direction has unit length: the edge is 4 long over a parameter range of 1, yet the
    // result is -1 and not -4.
    segtest::ExpectNear(got.d, V3(-1, 0, 0), 1e-12);
    // By position: start, middle and end of the edge.
    ASSERT_TRUE(s->CalcEdgTan(got, EdgTopo{3, 0, 2}, e_TanPos_Mid));
    // Edge 2 runs from (4, 4, 0) back to (0, 4, 0), so its middle is (2, 4, 0) and it points along
    // negative x.
    segtest::ExpectNear(got.o, V3(2, 4, 0), 1e-12);
    segtest::ExpectNear(got.d, V3(-1, 0, 0), 1e-12);
    // At a point's parameter; its point is the loop curve's.
    ASSERT_TRUE(s->CalcEdgIsoTan(got, At(1, 0, 2)));
    // The parameter belonging to a point comes from CalcEdgIsoT, so this ties the two calls
    // together instead of fixing a number.
    hole.CalcTan(want, s->CalcEdgIsoT(At(1, 0, 2)));
    segtest::ExpectNear(got.o, want.o, 1e-12);
    V3 iso;
    s->CalcIsoPnt(iso, At(0, 1, 1));
    segtest::ExpectNear(iso, V3(4, 4, 0), 1e-12);
}

// ---- walks

TEST_F(FlatSurfaceEdgesTest, ForwardPointWalksAndWhereTheyEnd) {
    const PntTopo start = s->FirstTopo();
    struct Case {
        const char* name;
        // One pointer type serves every walk in the table. IterElemEdgPnt is overloaded, so its
        // entry needs a cast to choose the version taking a point record alone.
        bool (FSur::*step)(PntTopo&) const;
        std::vector<LEP> want;
    };
    // The three lists differ in what they leave out. The first has all 4 * 2 + 8 = 16 references,
    // the second drops the three repeats of the hole and has 13, and the third also drops the end
    // of each line, where the next one starts, and has 4 + 5 = 9.
    const std::vector<LEP> all = Span({{0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {1, 0, 8}});
    const std::vector<LEP> tp = Span({{0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {1, 0, 5}});
    const std::vector<LEP> lp = Span({{0, 0, 1}, {0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 0, 5}});
    const Case cases[] = {
        {"IterElemP", &FSur::IterElemP, all},
        {"IterElemEdgPnt", static_cast<bool (FSur::*)(PntTopo&) const>(&FSur::IterElemEdgPnt), all},
        {"IterElemTpEdgPnt", &FSur::IterElemTpEdgPnt, tp},
        {"IterElemLpEdgPnt", &FSur::IterElemLpEdgPnt, lp},
        {"IterElemShaP", &FSur::IterElemShaP, lp},
        {"IterElemUV", &FSur::IterElemUV, lp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The raw pointer is needed because unique_ptr has no ->* operator.
        const auto [seen, end] = Walk([&](PntTopo& t) { return (s.get()->*c.step)(t); }, start);
        EXPECT_EQ(seen, c.want);
        // Past the end: back on the first point.
        EXPECT_EQ(end, LEP(0, 0, 0));
    }
    // Every loop point once, each a distinct stored point.
    std::vector<int> seen;
    // Unlike the cases above, this looks at the stored point numbers, which shows that the
    // shortened walk neither repeats nor misses a point.
    PntTopo t = start;
    do
        seen.push_back(s->Pnt(t));
    while (s->IterElemLpEdgPnt(t));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(FlatSurfaceEdgesTest, BackwardPointWalkEndsOnTheLastPoint) {
    std::vector<LEP> want = Span({{0, 0, 2}, {0, 1, 2}, {0, 2, 2}, {0, 3, 2}, {1, 0, 8}});
    // The expected order is the full forward list reversed, so the two directions must agree on
    // every reference, repeats included.
    std::reverse(want.begin(), want.end());
    const auto [seen, end] = Walk([&](PntTopo& t) { return s->IterElemEdgPntRev(t); }, At(1, 0, 7));
    EXPECT_EQ(seen, want);
    EXPECT_EQ(end, LEP(1, 0, 7));
    // From the first point it passes loop 0 at once.
    PntTopo t = s->FirstTopo();
    // The answer false only says that the walk has passed its beginning; the record has still
    // moved, to the last point of the last loop. A caller must not take it to be unchanged.
    EXPECT_FALSE(s->IterElemEdgPntRev(t));
    EXPECT_EQ(LEP(t.loop, t.edge, t.pnt), LEP(1, 0, 7));
    // Across a loop: from the hole's first point to the outline's last.
    t = At(1, 0, 0);
    EXPECT_TRUE(s->IterElemEdgPntRev(t));
    EXPECT_EQ(LEP(t.loop, t.edge, t.pnt), LEP(0, 3, 1));
}

TEST_F(FlatSurfaceEdgesTest, OneEdgeWalks) {
    struct Case {
        const char* name;
        bool (FSur::*step)(PntTopo&) const;
        PntTopo start;
        std::vector<int> want;  // point indices visited
        // A forward walk ends on point 0 even when it started at 3, and a backward walk on the
        // last reference. The end is thus a wrap to the edge's far side, not a return to the
        // start.
        int end;                // point index after the walk
    };
    const Case cases[] = {
        {"IterEdgPnt hole", &FSur::IterEdgPnt, At(1, 0, 0), {0, 1, 2, 3, 4, 5, 6, 7}, 0},
        {"IterEdgPnt line", &FSur::IterEdgPnt, At(0, 2, 0), {0, 1}, 0},
        {"IterTpEdgPnt hole", &FSur::IterTpEdgPnt, At(1, 0, 0), {0, 1, 2, 3, 4}, 0},
        {"IterTpEdgPnt from 3", &FSur::IterTpEdgPnt, At(1, 0, 3), {3, 4}, 0},
        {"IterEdgPntRev hole", &FSur::IterEdgPntRev, At(1, 0, 7), {7, 6, 5, 4, 3, 2, 1, 0}, 7},
        {"IterEdgPntRev line", &FSur::IterEdgPntRev, At(0, 1, 1), {1, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [seen, end] = Walk([&](PntTopo& t) { return (s.get()->*c.step)(t); }, c.start);
        std::vector<int> ps;
        for (const LEP& r : seen) {
            // These walks must stay on their edge, so loop and edge may not change at any step.
            EXPECT_EQ(std::get<0>(r), c.start.loop);
            EXPECT_EQ(std::get<1>(r), c.start.edge);
            ps.push_back(std::get<2>(r));
        }
        EXPECT_EQ(ps, c.want);
        EXPECT_EQ(end, LEP(c.start.loop, c.start.edge, c.end));
    }
}

TEST_F(FlatSurfaceEdgesTest, EdgeWalks) {
    struct Case {
        const char* name;
        bool (FSur::*step)(EdgTopo&) const;
        EdgTopo start;
        std::vector<LE> want;
        // The element walks cross from loop to loop and wrap over the whole surface, while the Ih
        // walks wrap within their loop. Going back from edge 2 of the outline thus ends on edge 3,
        // the last of that loop, and the one edge of the hole wraps onto itself.
        LE end;
    };
    const Case cases[] = {
        {"IterElemEdgFwd",
         &FSur::IterElemEdgFwd,
         EdgTopo{3, 0, 0},
         {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}},
         {0, 0}},
        {"IterElemEdgFwd from 2", &FSur::IterElemEdgFwd, EdgTopo{3, 0, 2}, {{0, 2}, {0, 3}, {1, 0}}, {0, 0}},
        {"IterElemEdgRev",
         &FSur::IterElemEdgRev,
         EdgTopo{3, 1, 0},
         {{1, 0}, {0, 3}, {0, 2}, {0, 1}, {0, 0}},
         {1, 0}},
        {"IterIhEdgFwd", &FSur::IterIhEdgFwd, EdgTopo{3, 0, 1}, {{0, 1}, {0, 2}, {0, 3}}, {0, 0}},
        {"IterIhEdgFwd hole", &FSur::IterIhEdgFwd, EdgTopo{3, 1, 0}, {{1, 0}}, {1, 0}},
        {"IterIhEdgRev", &FSur::IterIhEdgRev, EdgTopo{3, 0, 2}, {{0, 2}, {0, 1}, {0, 0}}, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [seen, end] = WalkEdg([&](EdgTopo& e) { return (s.get()->*c.step)(e); }, c.start);
        EXPECT_EQ(seen, c.want);
        EXPECT_EQ(end, c.end);
    }
}

// A loop without segments (as a damaged block can leave) is passed over by
// every walk; a surface without loops walks nothing.
TEST_F(FlatSurfaceEdgesTest, WalksPassOverEmptyLoops) {
    // The middle loop has no segments. The loops around it keep their numbers, so the expected
    // lists jump from loop 0 to loop 2.
    auto t = LoopSurf(pts, {LineLoop(pts, {0, 1, 2}), new Cur(&pts), LineLoop(pts, {4, 5, 6})}, e_CwAcw_Acw);
    const auto [seen, end] = Walk([&](PntTopo& r) { return t->IterElemLpEdgPnt(r); }, t->FirstTopo());
    EXPECT_EQ(seen, (std::vector<LEP>{{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}}));
    EXPECT_EQ(end, LEP(0, 0, 0));
    PntTopo r = At(2, 0, 0);
    // Stepping back from the first point of loop 2 has to skip loop 1 and land on the end of the
    // last edge of loop 0.
    EXPECT_TRUE(t->IterElemEdgPntRev(r));
    EXPECT_EQ(LEP(r.loop, r.edge, r.pnt), LEP(0, 2, 1));
    const auto [edges, last] = WalkEdg([&](EdgTopo& e) { return t->IterElemEdgRev(e); }, EdgTopo{0, 2, 2});
    EXPECT_EQ(edges, (std::vector<LE>{{2, 2}, {2, 1}, {2, 0}, {0, 2}, {0, 1}, {0, 0}}));
    EXPECT_EQ(last, LE(2, 2));

    // With no loops at all, each step answers false at once and leaves the record on zeros. A
    // search for the next loop with segments must end here instead of circling.
    FSur none(&pts);
    PntTopo p;
    EXPECT_FALSE(none.IterElemLpEdgPnt(p));
    EXPECT_FALSE(none.IterElemEdgPntRev(p));
    EXPECT_EQ(LEP(p.loop, p.edge, p.pnt), LEP(0, 0, 0));
    EdgTopo e{-1, 0, 0};
    EXPECT_FALSE(none.IterElemEdgFwd(e));
    EXPECT_FALSE(none.IterElemEdgRev(e));
    EXPECT_EQ(LE(e.loop, e.edge), LE(0, 0));
}

// Random surfaces of loops of lines, open cubics and single closed cubics:
// the backward walk is the forward walk reversed, the loop-point walk names
// every stored point of the loops once, and the edge walks agree with the
// edge numbering over all loops.
TEST(FlatSurfaceWalks, RandomSurfacesKeepTheWalksConsistent) {
    // The fixed seed makes a failing round repeatable. Taking the remainder of the raw generator
    // value keeps the sequence the same on every platform, which the standard distributions do not
    // promise.
    std::mt19937 rng(103);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        Points<double> pts;
        std::vector<Cur*> loops;
        // Counts the stored points used by the loops as they are made; both branches must add to
        // it, as the loop-point walk is checked against it below.
        int distinct = 0;
        const int nLoops = 1 + pick(4);
        for (int l = 0; l < nLoops; ++l) {
            if (pick(4) == 0) {
                const int first =
                    AddPnts(pts, {V3(0, 0, l), V3(2, 0, l), V3(3, 2, l), V3(1, 3, l), V3(-1, 1, l)});
                loops.push_back(ClosedCubicLoop(pts, first));
                distinct += 5;
                continue;
            }
            // Corners of the loop, then each side a line or a cubic through
            // two extra points.
            const int n = 1 + pick(5);
            std::vector<int> corner;
            for (int i = 0; i < n; ++i)
                corner.push_back(AddPnts(pts, {V3(std::cos(i), std::sin(i), l)}));
            distinct += n;
            Container<Seg> chain;
            for (int i = 0; i < n; ++i) {
                // The last side returns to corner 0. In a loop with one corner both ends are the
                // same point.
                const int a = corner[i], b = corner[(i + 1) % n];
                Seg* g;
                // A single corner never gets a line, which would have no length; it gets a cubic
                // that leaves the corner and comes back to it through the two extra points.
                if (n > 1 && pick(2) == 0) {
                    g = new LineSegment<double>(pts, a, b);
                } else {
                    const int m = AddPnts(pts, {V3(i, 5, l), V3(i, 6, l)});
                    distinct += 2;
                    // Four references of degree 3 need 4 + 3 + 1 = 8 knots. Repeating each end
                    // value four times makes the curve start at a and end at b.
                    g = Spline(pts, {a, m, m + 1, b}, 3, {0, 0, 0, 0, 1, 1, 1, 1}, false);
                }
                g->RefreshBox();
                chain.Add(g, n);
            }
            loops.push_back(new Cur(pts, chain, true));
        }
        auto s = LoopSurf(pts, loops, e_CwAcw_Acw, 2);

        std::vector<LEP> fwd;
        PntTopo t = s->FirstTopo();
        do
            fwd.emplace_back(t.loop, t.edge, t.pnt);
        while (s->IterElemEdgPnt(t) && fwd.size() < 1000);
        EXPECT_EQ(int(fwd.size()), s->CalcPRefCount());
        std::vector<LEP> back;
        // After the forward walk t is back on the first point, so the backward walk has to be set
        // on the last record collected.
        t.loop = std::get<0>(fwd.back());
        t.edge = std::get<1>(fwd.back());
        t.pnt = std::get<2>(fwd.back());
        do
            back.emplace_back(t.loop, t.edge, t.pnt);
        while (s->IterElemEdgPntRev(t) && back.size() < 1000);
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, fwd);

        // The multiset keeps repeats and the set removes them. Both sizes equal to distinct means
        // that no point was visited twice and the number is right.
        std::multiset<int> seen;
        t = s->FirstTopo();
        do
            seen.insert(s->Pnt(t));
        while (s->IterElemLpEdgPnt(t) && seen.size() < 1000);
        EXPECT_EQ(int(seen.size()), distinct);
        EXPECT_EQ(int(std::set<int>(seen.begin(), seen.end()).size()), distinct);

        EdgTopo e{2, 0, 0};
        int k = 0;
        // Here k is the edge number counted through all loops, and CalcElemEdgEtp must turn it
        // into the loop and edge the walk stands on. With loops of 4 and 1 edges, number 4 is loop
        // 1, edge 0.
        do {
            EXPECT_EQ(s->CalcElemEdgEtp(k), (SurfEtp{2, e.loop, e.edge, -1}));
            ++k;
        } while (s->IterElemEdgFwd(e) && k < 1000);
        EXPECT_EQ(k, s->CalcElemEdgCount());
        e = EdgTopo{2, nLoops - 1, s->EdgCount(nLoops - 1) - 1};
        do {
            // At this point k equals the number of edges, one more than the last valid number, so
            // it is lowered before use. It reaches 0 exactly when the first edge has been checked.
            --k;
            EXPECT_EQ(s->CalcElemEdgEtp(k), (SurfEtp{2, e.loop, e.edge, -1}));
        } while (s->IterElemEdgRev(e) && k > -1000);
        EXPECT_EQ(k, 0);
        // The walk that passed the start stands on the last edge again.
        EXPECT_EQ(LE(e.loop, e.edge), LE(nLoops - 1, s->EdgCount(nLoops - 1) - 1));
    }
}

// ---- edge error check

struct ErrCase {
    const char* name;
    std::vector<std::vector<int>> loops;  // per loop: segment kinds, see MakeLoop
    // One flag per edge, running on through the loops in order. When there is no error the array
    // must come back empty, not filled with false.
    std::vector<bool> want;               // empty: no error
    // Kept apart from the flags because an empty loop is an error without an edge to mark: that
    // case expects three false flags and still true.
    bool result;
};

class FlatSurfaceEdgErrTest : public ::testing::Test {
protected:
    Points<double> pts;

    // Four corners of a square, and point 4 above them as a spare for control points and end
    // points.
    void SetUp() override { AddPnts(pts, {V3(0, 0, 0), V3(4, 0, 0), V3(4, 4, 0), V3(0, 4, 0), V3(2, 6, 0)}); }
    // Segment kinds of a loop: 0 a line to the next corner, 1 a line from
    // a point to itself (degenerate), 2 an open cubic to the next corner,
    // 3 a closed cubic, 4 a cubic from a point back to it (locked).
    Cur* MakeLoop(const std::vector<int>& kinds) {
        Container<Seg> chain;
        const int n = int(kinds.size());
        for (int i = 0; i < n; ++i) {
            const int a = i % 4, b = (i + 1) % 4;
            Seg* g = nullptr;
            switch (kinds[i]) {
                case 0:
                    g = new LineSegment<double>(pts, a, n == 1 ? 4 : b);
                    break;
                case 1:
                    g = new LineSegment<double>(pts, a, a);
                    break;
                case 2:
                    // The ends are different points, so this cubic stays open even when it is
                    // alone in its loop, running from 0 to 2.
                    g = Spline(pts, {a, 4, 4, n == 1 ? 2 : b}, 3, {0, 0, 0, 0, 1, 1, 1, 1}, false);
                    break;
                case 3:
                    // Four points with the first three repeated make 7 references, which at degree
                    // 3 need 7 + 3 + 1 = 11 knots, 0 to 10.
                    g = Spline(pts, {0, 1, 2, 3, 0, 1, 2}, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true);
                    break;
                case 4:
                    // The clamped knots put the ends of the curve on the first and last reference,
                    // both a. It closes by meeting itself there, without the repeated references
                    // of kind 3.
                    g = Spline(pts, {a, 1, 2, a}, 3, {0, 0, 0, 0, 1, 1, 1, 1}, false);
                    break;
            }
            g->RefreshBox();
            chain.Add(g, n);
        }
        return new Cur(pts, chain, true);
    }
};

// Degenerate lines enclose nothing, so the edges left after them decide. Two lines cannot bound an
// area, but a line and a cubic can, as can a single closed or locked segment. If the rest is
// sound, as in {1, 4, 1}, only the degenerate edges are flagged; if not, the whole loop is, while
// other loops keep their own result.
TEST_F(FlatSurfaceEdgErrTest, LoopsThatCannotCloseARegionAreFlagged) {
    const ErrCase cases[] = {
        {"triangle of lines", {{0, 0, 0}}, {}, false},
        {"one open segment", {{2}}, {true}, true},
        {"one closed segment", {{3}}, {}, false},
        {"one locked segment", {{4}}, {}, false},
        {"two lines", {{0, 0}}, {true, true}, true},
        {"line and cubic", {{0, 2}}, {}, false},
        {"three, two degenerate", {{1, 0, 1}}, {true, true, true}, true},
        {"four, two degenerate, two lines", {{0, 1, 0, 1}}, {true, true, true, true}, true},
        {"four, two degenerate, line and cubic", {{0, 1, 2, 1}}, {false, true, false, true}, true},
        {"three, one degenerate, locked left", {{1, 4, 1}}, {true, false, true}, true},
        {"hole of two lines", {{0, 0, 0}, {0, 0}}, {false, false, false, true, true}, true},
        {"empty loop", {{0, 0, 0}, {}}, {false, false, false}, true},
        {"degenerate outline, fine hole",
         {{1, 1, 1}, {0, 0, 0}},
         {true, true, true, false, false, false},
         true},
    };
    for (const ErrCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Cur*> loops;
        for (const auto& k : c.loops)
            loops.push_back(MakeLoop(k));
        auto s = LoopSurf(pts, loops, e_CwAcw_Acw);
        DynamicArray<bool> flags;
        flags.Add(true, 4);  // left over from an earlier call
        // The call has to discard what the array already holds, or the cases that expect no flags
        // would still find the old entry.
        EXPECT_EQ(s->CalcElemEdgErr(flags), c.result);
        std::vector<bool> got;
        for (int i = 0; i < flags.Count(); ++i)
            got.push_back(flags[i]);
        EXPECT_EQ(got, c.want);
    }
}

// ---- picks

TEST_F(FlatSurfaceEdgesTest, ElementAndEdgePicks) {
    // The element number comes from the argument, not from the surface, and the loop, edge, point
    // and parameter stay unset. The caller owns the pick.
    std::unique_ptr<GeomPick<double>> e(s->CalcElemPick(9));
    ASSERT_TRUE(e && e->IsESurfPick());
    EXPECT_FALSE(e->IsFSurfPick());
    EXPECT_EQ(e->ItemI(), 9);
    EXPECT_EQ(e->Ih(), -1);
    EXPECT_EQ(e->EdgI(), -1);
    EXPECT_EQ(e->EdgPntI(), -1);
    EXPECT_EQ(e->EdgT(), kNone);
    EXPECT_TRUE(e->IsElemI());
    EXPECT_FALSE(e->IsEdgI());
    EXPECT_FALSE(e->IsEdgT());

    std::unique_ptr<GeomPick<double>> g(s->CalcElemEdgPick(EdgTopo{3, 1, 0}));
    ASSERT_TRUE(g && g->IsESurfPick());
    EXPECT_EQ(g->ItemI(), 3);
    EXPECT_EQ(g->Ih(), 1);
    EXPECT_EQ(g->EdgI(), 0);
    EXPECT_EQ(g->EdgPntI(), -1);
    EXPECT_TRUE(g->IsEdgI());
    EXPECT_FALSE(g->IsEdgPntI());
    EXPECT_FALSE(g->IsEdgT());
    // The two picks name elements 3 and 9. The edge comparison that follows ignores point and
    // parameter: 5 and 0.5 on the same edge still match, while another loop does not.
    EXPECT_FALSE(g->IsEqualItem(*e));
    EXPECT_TRUE(g->IsEqualItemEdg(ESurPick<double>(3, 1, 0, 5, 0.5)));
    EXPECT_FALSE(g->IsEqualItemEdg(ESurPick<double>(3, 0, 0, -1, kNone)));
    // A face pick of the same element is the same item; a curve pick is not.
    EXPECT_TRUE(g->IsEqualItem(FSurPick<double>(3, -1, -1, -1, kNone, V3(1, 1, 0))));
    // Equal element numbers are not enough: this pick also carries 3, but names a curve.
    EXPECT_FALSE(g->IsEqualItem(CurPick<double>(3, 0, -1, kNone)));
    // The edge pick names the edge it was made of.
    std::unique_ptr<Seg> seg(s->CalcEtpSeg(*g));
    ASSERT_TRUE(seg);
    EXPECT_EQ(seg->Count(), 8);
}

TEST(ESurPickTests, EdgeTestsOfSurfacePicks) {
    struct Case {
        ESurPick<double> p;
        // An edge needs item, loop and edge index all set, and a point or a parameter counts only
        // on top of that. The start test looks at the point index alone, so it holds for 0 even
        // where the loop or edge is -1. A parameter of 0.0 counts as set.
        bool edgI, edgPntI, edgT, start;
    };
    const Case cases[] = {
        {ESurPick<double>(), false, false, false, false},
        {ESurPick<double>(2, 0, 1, 0, kNone), true, true, false, true},
        {ESurPick<double>(2, 0, 1, 3, 0.25), true, true, true, false},
        {ESurPick<double>(2, 0, -1, 0, 0.25), false, false, false, true},
        {ESurPick<double>(2, -1, 1, 0, 0.25), false, false, false, true},
        {ESurPick<double>(-1, 0, 1, 0, 0.25), false, false, false, true},
        {ESurPick<double>(2, 1, 0, -1, 0.0), true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.ItemIdx << " " << c.p.IhIdx << " " << c.p.EdgIdx << " "
                                        << c.p.EdgPntIdx << " " << c.p.EdgParam);
        // True in every row, even with an item index of -1: it tells the kind of pick, not whether
        // its index is set.
        EXPECT_TRUE(c.p.IsElemI());
        // The general and the surface-specific queries must give the same answer, so both are held
        // against one expected value.
        EXPECT_EQ(c.p.IsEdgI(), c.edgI);
        EXPECT_EQ(c.p.IsSurfEdgI(), c.edgI);
        EXPECT_EQ(c.p.IsSurfEdgPntI(), c.edgPntI);
        EXPECT_EQ(c.p.IsEdgT(), c.edgT);
        EXPECT_EQ(c.p.IsSurfEdgT(), c.edgT);
        EXPECT_EQ(c.p.IsEdgStartPntI(), c.start);
    }
}

}  // namespace

}  // namespace FlatSurfaceEdgesTest
