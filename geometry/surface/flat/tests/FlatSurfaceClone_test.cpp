// Flat-surface clones and edits: deleting edges (outer loop and holes),
// dividing edges with a neighbour sharing the pieces, dropping removable
// knots, replacing and shifting edges, and freezing the loops into points;
// random polygons check that the geometry left is the geometry given.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/tests/CurveTestUtil.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"

namespace FlatSurfaceCloneTest {

namespace {

using namespace fsuretest::names;
using Elems = Container<Element<double>>;

V Cp(const Seg& s, int i) {
    return s.PC(i).CalcCp();
}

// Distance from p to the segment a-b.
double DistToLine(const V& p, const V& a, const V& b) {
    return std::sqrt(p.DistEdgSq(a, b));
}

// Brute-force distance from p to a segment's curve: the nearest of dense
// samples, refined by ternary search between its neighbours.
double DistToSeg(const V& p, const Seg& s) {
    // The samples find the right stretch of the curve, since the distance may have several local
    // minima; the ternary search then only has to deal with one. The bracket is one sample to
    // either side and is clamped at the ends, so the curve is never evaluated outside its
    // parameter range. A hundred rounds, each keeping two thirds, shrink it by about 1e-18, far
    // below the tolerances used here.
    const double t0 = s.StartT(), t1 = s.EndT();
    auto dist = [&](double t) {
        V q;
        s.CalcPnt(q, t);
        return p.Dist(q);
    };
    const int n = 2000;
    int best = 0;
    for (int i = 1; i <= n; ++i)
        if (dist(t0 + (t1 - t0) * i / n) < dist(t0 + (t1 - t0) * best / n))
            best = i;
    double lo = t0 + (t1 - t0) * std::max(best - 1, 0) / n;
    double hi = t0 + (t1 - t0) * std::min(best + 1, n) / n;
    for (int k = 0; k < 100; ++k) {
        const double a = lo + (hi - lo) / 3, b = hi - (hi - lo) / 3;
        if (dist(a) < dist(b))
            hi = b;
        else
            lo = a;
    }
    return dist((lo + hi) / 2);
}

// Holds the point store that the surfaces refer to, new for each test and alive until the test
// body's surfaces are gone. The helpers return point numbers or surfaces on those numbers, and the
// first point added in a test has number 0.
class FlatSurfaceCloneTest : public ::testing::Test {
protected:
    Points<double> pts;

    int Add(const V& p) { return pts.AddPoint(p, 64); }
    // Lines through the store points, back to the first.
    Chain* Ring(const std::vector<int>& idx) {
        // The caller owns the returned chain. The last line wraps to the first index, so the ring
        // is closed whatever the list, even if it names the same point several times.
        auto* c = new Chain;
        for (size_t i = 0; i < idx.size(); ++i)
            c->Add(new Line(pts, idx[i], idx[(i + 1) % idx.size()]), int(idx.size()));
        return c;
    }
    std::unique_ptr<FSur> Surf(const std::vector<std::vector<int>>& loops) {
        Container<Chain> lists;
        for (const auto& l : loops)
            lists.Add(Ring(l), 4);
        return std::make_unique<FSur>(pts, nullptr, lists, e_CwAcw_Acw, V(0, 0, 1));
    }
    // The unit square (points 0-3) with a square hole (4-7).
    std::unique_ptr<FSur> Holed() {
        // Each call adds eight more points, but the loops always name 0 to 7. It has to be the
        // first thing that fills the store; a second call gives another surface on the same points
        // and leaves 8 to 15 unused. The hole is drawn in the same direction as the outer loop.
        for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0.25, 0.25, 0), V(0.75, 0.25, 0),
                    V(0.75, 0.75, 0), V(0.25, 0.75, 0)})
            Add(p);
        return Surf({{0, 1, 2, 3}, {4, 5, 6, 7}});
    }
    // A random star polygon of n corners around c, radii in [r0, r1].
    std::vector<int> Star(std::mt19937& rng, const V& c, int n, double r0, double r1) {
        std::uniform_real_distribution<double> rad(r0, r1);
        std::vector<int> idx;
        for (int i = 0; i < n; ++i) {
            // The angles are evenly spaced and only the radii are random, so the polygon cannot
            // cross itself.
            const double a = 2 * M_PI * i / n;
            const double r = rad(rng);
            idx.push_back(Add(c + V(r * std::cos(a), r * std::sin(a), 0)));
        }
        return idx;
    }
};

// Flags are numbered through the whole surface: for the holed square 0 to 3 are the outer edges
// and 4 to 7 the hole's.
DynamicArray<bool> Flags(const std::vector<int>& on, int n) {
    DynamicArray<bool> f;
    for (int i = 0; i < n; ++i)
        f.Add(false, n);
    for (int i : on)
        f[i] = true;
    return f;
}

// Losing an outer edge leaves no face, so the clone is null, whatever happens to the holes. Losing
// any edge of a hole drops that hole as a whole, and one flagged edge has the same effect as all
// four. An array shorter than the edge count, or an empty one, leaves the edges beyond its end
// unflagged.
TEST_F(FlatSurfaceCloneTest, DeletingEdges) {
    auto s = Holed();
    struct Case {
        const char* what;
        DynamicArray<bool> flags;
        int loops;  // -1: none
    } cases[] = {
        {"no flags", DynamicArray<bool>(), 2},        {"all false", Flags({}, 8), 2},
        {"one outer edge", Flags({1}, 8), -1},        {"outer and hole edges", Flags({0, 5}, 8), -1},
        {"one hole edge", Flags({6}, 8), 1},          {"every hole edge", Flags({4, 5, 6, 7}, 8), 1},
        {"short array, hole edge", Flags({4}, 5), 1},
    };
    for (Case& c : cases) {
        std::unique_ptr<Element<double>> e(s->CloneDelEdg(pts, c.flags, nullptr));
        if (c.loops < 0) {
            EXPECT_EQ(e, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(e, nullptr) << c.what;
        const auto& d = static_cast<const FSur&>(*e);
        EXPECT_EQ(d.IhCount(), c.loops) << c.what;
        EXPECT_EQ(d.Orient(), s->Orient()) << c.what;
        EXPECT_TRUE(d.loopCurs[0]->IsEqual(*s->loopCurs[0])) << c.what;
        if (c.loops == 2) {
            EXPECT_TRUE(d.IsEqual(*s)) << c.what;
        }
    }
    // Deletion works on a clone, so the source still has both loops after all the cases.
    EXPECT_EQ(s->IhCount(), 2);
}

TEST_F(FlatSurfaceCloneTest, RandomDeletionsKeepTheUntouchedLoops) {
    std::mt19937 rng(7);
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<std::vector<int>> loops;
        loops.push_back(Star(rng, V(0, 0, 0), 3 + int(rng() % 6), 4, 6));
        const int holes = int(rng() % 4);
        // The hole centres are 1.4 apart and the radii at most 0.6, so two holes cannot overlap.
        // There are 0 to 3 of them.
        for (int h = 0; h < holes; ++h)
            loops.push_back(Star(rng, V(-2 + 1.4 * h, 0, 0), 3 + int(rng() % 4), 0.2, 0.6));
        auto s = Surf(loops);
        // Delete some edges of some holes only.
        DynamicArray<bool> flags;
        std::vector<bool> holeHit(loops.size(), false);
        for (size_t l = 0; l < loops.size(); ++l)
            for (size_t e = 0; e < loops[l].size(); ++e) {
                // An outer edge is never flagged, because that would give a null clone. About one
                // hole edge in three is, so a hole with three edges survives in roughly 30 percent
                // of cases and both outcomes come up often.
                const bool del = l > 0 && rng() % 3 == 0;
                flags.Add(del, 8);
                if (del)
                    holeHit[l] = true;
            }
        std::unique_ptr<Element<double>> e(s->CloneDelEdg(pts, flags, nullptr));
        ASSERT_NE(e, nullptr);
        const auto& d = static_cast<const FSur&>(*e);
        // Counts the loops that survive. They have to keep their order, so the k-th loop of the
        // clone is compared with the k-th source loop that was not hit.
        int k = 0;
        for (size_t l = 0; l < loops.size(); ++l) {
            if (holeHit[l])
                continue;
            ASSERT_LT(k, d.IhCount());
            EXPECT_TRUE(d.loopCurs[k]->IsEqual(*s->loopCurs[int(l)])) << trial << " loop " << l;
            ++k;
        }
        EXPECT_EQ(d.IhCount(), k) << trial;
        V n0, n1;
        ASSERT_TRUE(s->CalcSurfNorm(n0));
        ASSERT_TRUE(d.CalcSurfNorm(n1));
        // The normal must keep its side: a clone turned over would give about -1 here.
        EXPECT_GT(n0.Dot(n1), 0.999);
    }
}

// ---- dividing edges

DynamicArray<int> Ints(const std::vector<int>& v) {
    DynamicArray<int> a;
    for (int x : v)
        a.Add(x, 8);
    return a;
}
// Builds one record per edge from a shared entry and a direction flag. Entry -1 means that the
// edge is shared with nobody; flag 1 means that the edge runs against the pieces stored in the
// entry.
DynamicArray<SurfEtp> Sha(const std::vector<std::pair<int, int>>& v) {
    DynamicArray<SurfEtp> a;
    for (auto [entry, rev] : v)
        a.Add(SurfEtp{-1, 0, entry, rev}, 8);
    return a;
}

// The counts run through both loops, four for each. A count of 0 or 1 leaves an edge whole, so the
// outer loop gets 1 + 1 + 3 + 2 = 7 edges.
TEST_F(FlatSurfaceCloneTest, DividingUnsharedEdges) {
    auto s = Holed();
    s->elemIndex = 4;
    NewPntCnt cnt;
    Container<Chain> shared;
    std::unique_ptr<Elems> out(
        s->CloneDivDirtyPnt(pts, cnt, shared, Sha({}), Ints({0, 1, 3, 2, 1, 1, 1, 1})));
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->Count(), 1);
    const auto& d = static_cast<const FSur&>(*(*out)[0]);
    EXPECT_EQ(d.elemIndex, 4);
    EXPECT_EQ(d.Orient(), s->Orient());
    ASSERT_EQ(d.IhCount(), 2);
    EXPECT_EQ(d.EdgCount(0), 1 + 1 + 3 + 2);
    EXPECT_EQ(d.EdgCount(1), 4);
    // Copied edges keep their points, marked changed.
    EXPECT_EQ(d.SegAt(0, 0)->PC(0).pnt, 0);
    EXPECT_EQ(d.SegAt(0, 0)->PC(0).state, e_PRefState_Dirty);
    // The divided ones get 3 new points in all.
    EXPECT_EQ(cnt.Count(), 3);
    // Edges 0 and 1 are whole, so piece 2 is the first third of edge 2 and its end is the first
    // new point.
    EXPECT_EQ(d.SegAt(0, 2)->PC(1).state, e_PRefState_NewPnt);
    EXPECT_EQ(shared.Count(), 0);
}

// Whichever neighbour comes first divides the edge and stores the pieces in the shared entry; the
// second one takes them from there. Both must pass the same counter and the same shared container,
// otherwise the common edge would get two sets of points.
TEST_F(FlatSurfaceCloneTest, SharedEdgeDividedOnceForBothNeighbours) {
    // A: 0 1 2 3 with edge 1 from 1 to 2; B: 1 4 5 2 with edge 3 from 2 to 1.
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(2, 0, 0), V(2, 1, 0)})
        Add(p);
    auto a = Surf({{0, 1, 2, 3}});
    auto b = Surf({{1, 4, 5, 2}});
    NewPntCnt cnt;
    Container<Chain> shared;
    // One slot, still null. A null slot tells the first surface that nobody has divided the edge
    // yet.
    shared.ReAllocNull(1);
    // A reads the entry reversed and divides first.
    std::unique_ptr<Elems> oa(
        a->CloneDivDirtyPnt(pts, cnt, shared, Sha({{-1, 0}, {0, 1}, {-1, 0}, {-1, 0}}), Ints({1, 3, 1, 1})));
    ASSERT_EQ(shared[0]->Count(), 3);
    EXPECT_EQ(cnt.Count(), 2);
    std::unique_ptr<Elems> ob(
        b->CloneDivDirtyPnt(pts, cnt, shared, Sha({{-1, 0}, {-1, 0}, {-1, 0}, {0, 0}}), Ints({1, 1, 1, 3})));
    // The count is still 2 after the second surface, so B has made no points of its own.
    EXPECT_EQ(cnt.Count(), 2);
    const auto& da = static_cast<const FSur&>(*(*oa)[0]);
    const auto& db = static_cast<const FSur&>(*(*ob)[0]);
    ASSERT_EQ(da.EdgCount(0), 6);
    ASSERT_EQ(db.EdgCount(0), 6);
    // B's pieces 3, 4, 5 run from 2 to 1: A's pieces 1, 2, 3 backwards.
    for (int j = 0; j < 3; ++j) {
        // For j = 0, A's piece 3 ends at point 2 and B's piece 3 starts there. For j = 2, A's
        // piece 1 starts at point 1 and B's piece 5 ends there. The joints in between must carry
        // the same new numbers and states.
        const Seg& pa = *da.SegAt(0, 3 - j);
        const Seg& pb = *db.SegAt(0, 3 + j);
        EXPECT_EQ(pb.PC(0).pnt, pa.PC(1).pnt) << j;
        EXPECT_EQ(pb.PC(0).state, pa.PC(1).state) << j;
        EXPECT_EQ(pb.PC(1).pnt, pa.PC(0).pnt) << j;
        EXPECT_NEAR(Cp(pb, 0).Dist(Cp(pa, 1)), 0, 1e-12) << j;
    }
    EXPECT_NEAR(Cp(*db.SegAt(0, 3), 0).Dist(V(1, 1, 0)), 0, 1e-12);
    EXPECT_NEAR(Cp(*db.SegAt(0, 5), 1).Dist(V(1, 0, 0)), 0, 1e-12);
    // The entry holds the pieces as a reader with flag 0 walks: 2 to 1.
    EXPECT_NEAR(Cp(*(*shared[0])[0], 0).Dist(V(1, 1, 0)), 0, 1e-12);
}

// A stored division is used only if it has the number of pieces asked for. Otherwise the edge is
// divided on its own, and what is stored stays as it was for those who do match.
TEST_F(FlatSurfaceCloneTest, NeighbourDivisionOfAnotherCountIsNotTaken) {
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)})
        Add(p);
    auto s = Surf({{0, 1, 2, 3}});
    NewPntCnt cnt;
    Container<Chain> shared;
    shared.ReAllocNull(2);
    // The slot starts out null, so it is reached through the call that fills it; the next line can
    // then use it directly.
    shared.GetDeferM(0)->Add(new Line(V(1, 0, 0), V(1, 0.5, 0)), 2);
    shared[0]->Add(new Line(V(1, 0.5, 0), V(1, 1, 0)), 2);
    // Entry 0 has two pieces, the edge asks for three; entry 7 does not exist.
    std::unique_ptr<Elems> out(
        s->CloneDivDirtyPnt(pts, cnt, shared, Sha({{7, 0}, {0, 0}, {-1, 0}, {-1, 0}}), Ints({2, 3, 1, 1})));
    const auto& d = static_cast<const FSur&>(*(*out)[0]);
    EXPECT_EQ(d.EdgCount(0), 2 + 3 + 1 + 1);
    EXPECT_EQ(shared[0]->Count(), 2);
    EXPECT_EQ(shared[1], nullptr);
    // One new point for the edge cut in two and two for the edge cut in three. The edge naming
    // entry 7 is divided as well, but its pieces are not stored, since there are only two slots.
    EXPECT_EQ(cnt.Count(), 1 + 2);
}

TEST_F(FlatSurfaceCloneTest, RandomDivisionsKeepTheLoops) {
    std::mt19937 rng(11);
    for (int trial = 0; trial < 30; ++trial) {
        std::vector<std::vector<int>> loops;
        loops.push_back(Star(rng, V(0, 0, 0), 3 + int(rng() % 6), 4, 6));
        if (rng() % 2)
            loops.push_back(Star(rng, V(0, 0, 0), 3 + int(rng() % 4), 0.5, 1));
        auto s = Surf(loops);
        DynamicArray<int> counts;
        int want = 0;
        for (const auto& l : loops)
            for (size_t e = 0; e < l.size(); ++e) {
                // Counts from 0 to 4, where 0 and 1 both leave one piece.
                const int c = int(rng() % 5);
                counts.Add(c, 8);
                want += c < 2 ? 1 : c;
            }
        NewPntCnt cnt;
        Container<Chain> shared;
        // An empty share array stands for edges that are all unshared.
        std::unique_ptr<Elems> out(s->CloneDivDirtyPnt(pts, cnt, shared, DynamicArray<SurfEtp>(), counts));
        const auto& d = static_cast<const FSur&>(*(*out)[0]);
        ASSERT_EQ(d.IhCount(), s->IhCount());
        EXPECT_EQ(d.CalcElemEdgCount(), want) << trial;
        // This index runs on over the loops because the counts form one flat list, whereas the
        // piece index below starts again in each loop.
        int k = 0;
        for (int l = 0; l < d.IhCount(); ++l) {
            // Every piece lies on its source edge, pieces join, and they
            // cover each source edge from end to end.
            const int nSrc = s->EdgCount(l);
            int piece = 0;
            for (int e = 0; e < nSrc; ++e, ++k) {
                const Seg& src = *s->SegAt(l, e);
                const int m = counts[k] < 2 ? 1 : counts[k];
                EXPECT_NEAR(Cp(*d.SegAt(l, piece), 0).Dist(Cp(src, 0)), 0, 1e-9);
                // A midpoint on the source edge, both ends matching and neighbouring pieces
                // touching together mean that the edge is covered without gaps or detours.
                for (int j = 0; j < m; ++j, ++piece) {
                    const Seg& p = *d.SegAt(l, piece);
                    V mid;
                    p.CalcPnt(mid, 0.5);
                    EXPECT_LT(DistToLine(mid, Cp(src, 0), Cp(src, 1)), 1e-9);
                    // The last piece of a loop is compared with the first one, so the loop is also
                    // shown to be closed.
                    const Seg& next = *d.SegAt(l, (piece + 1) % d.EdgCount(l));
                    EXPECT_NEAR(Cp(p, 1).Dist(Cp(next, 0)), 0, 1e-9);
                }
                EXPECT_NEAR(Cp(*d.SegAt(l, piece - 1), 1).Dist(Cp(src, 1)), 0, 1e-9);
            }
        }
        V n0, n1;
        ASSERT_TRUE(s->CalcSurfNorm(n0));
        ASSERT_TRUE(d.CalcSurfNorm(n1));
        EXPECT_GT(n0.Dot(n1), 0.999);
    }
}

// ---- removable knots

TEST_F(FlatSurfaceCloneTest, MinimizeDropsRemovableKnotsPerLoop) {
    auto s = Holed();
    // The hole becomes one cubic from 4 through 5, 6 to 7 with a removable
    // knot at 0.5, closed by a line back to 4.
    std::unique_ptr<Seg> cubic(curvetest::Cubic(pts, {4, 5, 6, 7}));
    DynamicArray<double> ins;
    ins.Add(0.5, 1);
    Chain hole;
    // Inserting the knot takes the cubic from 4 control points to 5 without changing its shape, so
    // the knot can be dropped again within any tolerance.
    hole.Add(cubic->CloneInsertKnot(ins), 2);
    hole.Add(new Line(pts, 7, 4), 2);
    s->loopCurs.DeleteLast();
    s->loopCurs.Add(new NurbsCurve<double>(pts, hole, true), 2);
    ASSERT_EQ(s->SegAt(1, 0)->Count(), 5);
    s->mat = 2;
    s->sketch = 5;
    s->elemIndex = 9;
    // Set before cloning, because the clone's box is compared with this one without a refresh of
    // its own.
    s->RefreshBox();
    const Box3<double> box = s->box;

    DynamicArray<f_RemPnt> flags;
    DynamicArray<KnotTopo> removed;
    removed.Add(KnotTopo{}, 4);  // the caller's records stay
    std::unique_ptr<FSur> d(s->CloneMinimizeDirtyPnt(pts, flags, removed, 1e-6, 1e-6));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->points, &pts);
    EXPECT_EQ(d->IhCount(), 2);
    EXPECT_EQ(d->Orient(), s->Orient());
    EXPECT_EQ(d->mat, 2);
    EXPECT_EQ(d->sketch, 5);
    EXPECT_EQ(d->elemIndex, 9);
    EXPECT_EQ(d->box.max.x, box.max.x);
    EXPECT_EQ(d->SegAt(1, 0)->Count(), 4);
    EXPECT_EQ(d->EdgCount(0), 4);
    ASSERT_EQ(removed.Count(), 2);
    // The record already in the list keeps place 0, so the new one is at 1. It names loop 1, edge
    // 0 and the parameter of the dropped knot.
    EXPECT_EQ(removed[1].etp.loop, 1);
    EXPECT_EQ(removed[1].etp.edge, 0);
    EXPECT_NEAR(removed[1].t, 0.5, 1e-12);
    // The curve is the same.
    for (double t : {0.1, 0.5, 0.8}) {
        V a, b;
        s->SegAt(1, 0)->CalcPnt(a, t);
        d->SegAt(1, 0)->CalcPnt(b, t);
        EXPECT_NEAR(a.Dist(b), 0, 1e-9);
    }
}

// ---- edits in place

TEST_F(FlatSurfaceCloneTest, ReplacingAndShiftingEdges) {
    auto s = Holed();
    const int o = s->Orient();
    EXPECT_FALSE(s->ReplaceEdg(nullptr, SurfEtp{0, 0, 1, o}));
    Line stray(V(0, 0, 0), V(1, 1, 1));
    // Loops 0 and 1 exist with edges 0 to 3, so loop 2 and edge 4 are each one past the end.
    EXPECT_FALSE(s->ReplaceEdg(&stray, SurfEtp{0, 2, 0, o}));
    EXPECT_FALSE(s->ReplaceEdg(&stray, SurfEtp{0, 0, 4, o}));
    ASSERT_TRUE(s->ReplaceEdg(new Line(V(1, 0, 0), V(1, 2, 0)), SurfEtp{0, 0, 1, o}));
    EXPECT_EQ(Cp(*s->SegAt(0, 1), 1).y, 2);
    // The new edge reaches y = 2 but the box still ends at 1. A caller that replaces edges has to
    // refresh the box itself.
    EXPECT_EQ(s->box.max.y, 1);  // not refreshed
    // The last field gives the orientation that the segment was drawn for. If it differs from the
    // surface's own, the segment is turned round: a line from y = 2 to y = 0 ends up starting at
    // 0.
    ASSERT_TRUE(s->ReplaceEdg(new Line(V(1, 2, 0), V(1, 0, 0)), SurfEtp{0, 0, 1, o == 0 ? 1 : 0}));
    EXPECT_EQ(Cp(*s->SegAt(0, 1), 0).y, 0);
    EXPECT_EQ(Cp(*s->SegAt(0, 1), 1).y, 2);

    const Seg* last = s->SegAt(0, 3);
    const Seg* first = s->SegAt(0, 0);
    // The last edge becomes the first and the others move up by one. The pointers stay the same,
    // so segments are moved and not copied; edge indices held from before the call no longer fit.
    EXPECT_TRUE(s->ShiftEdg(0));
    EXPECT_EQ(s->SegAt(0, 0), last);
    EXPECT_EQ(s->SegAt(0, 1), first);
    EXPECT_EQ(s->SegAt(1, 0)->PC(0).pnt, 4);  // holes stay

    Chain one;
    // With a single edge, or with no loop at all, there is nothing to rotate. Both count as
    // success.
    one.Add(curvetest::Cubic(pts, {0, 1, 2, 0}), 1);
    FSur single(pts, nullptr, one, 1, nullptr);
    const Seg* only = single.SegAt(0, 0);
    EXPECT_TRUE(single.ShiftEdg(0));
    EXPECT_EQ(single.SegAt(0, 0), only);
    FSur empty(&pts);
    EXPECT_TRUE(empty.ShiftEdg(0));
}

TEST_F(FlatSurfaceCloneTest, ReversedCopiesOfAChain) {
    Chain src, dst;
    src.Add(new Line(V(0, 0, 0), V(1, 0, 0)), 2);
    src.Add(new Line(V(1, 0, 0), V(1, 1, 0)), 2);
    dst.Add(new Line(V(5, 5, 5), V(6, 6, 6)), 2);
    // Both the order of the segments and the direction of each are reversed, so the path (0, 0),
    // (1, 0), (1, 1) is walked back from (1, 1) to (0, 0). The copies go behind what the target
    // already holds, and the source keeps its two segments.
    CloneContToContRev(dst, src);
    ASSERT_EQ(dst.Count(), 3);
    EXPECT_EQ(Cp(*dst[0], 0).x, 5);
    EXPECT_EQ(Cp(*dst[1], 0).y, 1);
    EXPECT_EQ(Cp(*dst[1], 1).y, 0);
    EXPECT_EQ(Cp(*dst[2], 0).x, 1);
    EXPECT_EQ(Cp(*dst[2], 1).x, 0);
    EXPECT_EQ(src.Count(), 2);
}

TEST_F(FlatSurfaceCloneTest, ForwardedEditsReachEveryLoop) {
    auto s = Holed();
    EXPECT_FALSE(s->EditEdg(RemEdgTopo{0, 5, 0, 0}));
    // Joints without a store point get one new number each, on every loop.
    s->SegAtM(1, 3)->PM(1).pnt = -1;
    s->SegAtM(1, 0)->PM(0).pnt = -1;
    s->SegAtM(0, 2)->PM(1).pnt = -1;
    s->SegAtM(0, 3)->PM(0).pnt = -1;
    NewPntCnt cnt(100);
    s->AllocNewPntNoPnt(cnt);
    // Four cleared ends make two joints, so the counter goes from 100 to 102. If each end got its
    // own number, the loop would come apart.
    EXPECT_EQ(cnt.Count(), 102);
    EXPECT_EQ(s->SegAt(1, 3)->PC(1).pnt, s->SegAt(1, 0)->PC(0).pnt);
    EXPECT_EQ(s->SegAt(0, 2)->PC(1).pnt, s->SegAt(0, 3)->PC(0).pnt);
    EXPECT_EQ(s->SegAt(0, 3)->PC(0).state, e_PRefState_NewPnt);
}

// ---- freezing

TEST_F(FlatSurfaceCloneTest, FreezingTwoLinesAndACubic) {
    for (V p : {V(0, 0, 0), V(3, 0, 0), V(3, 3, 0), V(0, 3, 0)})
        Add(p);
    Chain c;
    c.Add(new Line(pts, 0, 1), 3);
    c.Add(new Line(pts, 1, 2), 3);
    c.Add(curvetest::Cubic(pts, {2, 3, 3, 0}), 3);
    FSur s(pts, nullptr, c, 1, nullptr);
    DynamicArray<Interval> loops, edges;
    ObjectArray<PntPos<double>> out;
    s.CalcFreezeLoop(loops, edges, out, 4);
    ASSERT_EQ(loops.Count(), 1);
    ASSERT_EQ(edges.Count(), 3);
    EXPECT_EQ(edges[0].start, 0);
    EXPECT_EQ(edges[0].count, 2);  // its point and the next edge's first
    EXPECT_EQ(edges[1].start, 1);
    EXPECT_EQ(edges[1].count, 2);
    EXPECT_EQ(edges[2].start, 2);
    // The extra point of the last edge is the loop's first one, so it wraps and is not stored
    // again. With n samples on the cubic the output holds 2 + n points, but the edge interval says
    // n + 1.
    const int cubicSamples = edges[2].count - 1;
    EXPECT_GE(cubicSamples, 4);
    EXPECT_EQ(loops[0].start, 0);
    EXPECT_EQ(loops[0].count, 2 + cubicSamples);
    EXPECT_EQ(out.Count(), loops[0].count);
    EXPECT_EQ(out[0].pnt, 0);
    EXPECT_EQ(out[1].pnt, 1);
    EXPECT_EQ(out[2].pnt, 2);
    // Samples of the cubic lie on it, without its end point.
    for (int i = edges[2].start; i < edges[2].start + cubicSamples; ++i) {
        EXPECT_LT(DistToSeg(out[i].CalcCp(), *s.SegAt(0, 2)), 1e-6) << i;
        // The cubic ends at point 0, which is already the first point of the output; a sample
        // there would be a duplicate.
        EXPECT_GT(out[i].CalcCp().Dist(V(0, 0, 0)), 1e-6) << i;
    }
}

TEST_F(FlatSurfaceCloneTest, RandomFreezeSamplesLieOnTheLoops) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 20; ++trial) {
        auto outer = Star(rng, V(0, 0, 0), 4 + int(rng() % 4), 4, 6);
        auto hole = Star(rng, V(0, 0, 0), 4, 0.5, 1);
        // The outer loop: lines, with some edges bent as cubics.
        Chain c;
        const int n = int(outer.size());
        for (int i = 0; i < n; ++i) {
            const int a = outer[i], b = outer[(i + 1) % n];
            if (rng() % 2) {
                const V pa = pts.Pos(a), pb = pts.Pos(b);
                // The inner control points sit near the thirds of the edge and are shifted by up
                // to 1 in x and y, so the bent edges differ clearly from the straight ones.
                const int m1 = Add(pa + (pb - pa) / 3 + V(u(rng), u(rng), 0));
                const int m2 = Add(pa + (pb - pa) * (2.0 / 3) + V(u(rng), u(rng), 0));
                c.Add(curvetest::Cubic(pts, {a, m1, m2, b}), n);
            } else {
                c.Add(new Line(pts, a, b), n);
            }
        }
        auto s = std::make_unique<FSur>(pts, nullptr, c, 1, nullptr);
        std::unique_ptr<Chain> h(Ring(hole));
        // Added after construction, so the hole is loop 1 and its points must follow those of the
        // outer loop.
        s->loopCurs.Add(new NurbsCurve<double>(pts, *h, true), 2);
        const int div = 2 + int(rng() % 6);
        DynamicArray<Interval> loops, edges;
        ObjectArray<PntPos<double>> out;
        s->CalcFreezeLoop(loops, edges, out, div);
        ASSERT_EQ(loops.Count(), 2);
        ASSERT_EQ(edges.Count(), s->CalcElemEdgCount());
        // The loop intervals lie one behind the other and fill the output with neither gap nor
        // overlap.
        EXPECT_EQ(loops[1].start, loops[0].count);
        EXPECT_EQ(loops[0].count + loops[1].count, out.Count());
        int k = 0;
        for (int l = 0; l < 2; ++l)
            for (int e = 0; e < s->EdgCount(l); ++e, ++k) {
                const Seg& seg = *s->SegAt(l, e);
                const Interval& iv = edges[k];
                // The interval wraps within its loop to the next edge's start.
                for (int j = 0; j < iv.count; ++j) {
                    const Interval& lp = loops[l];
                    // With a loop starting at 10 with 6 points and an edge starting at 15 with 2,
                    // j = 1 gives 10 + (5 + 1) % 6 = 10, the loop's first point. Stepping on
                    // without the remainder would run into the next loop or past the end.
                    const int i = lp.start + (iv.start - lp.start + j) % lp.count;
                    EXPECT_LT(DistToSeg(out[i].CalcCp(), seg), 1e-6) << trial << " " << l << " " << e;
                }
                EXPECT_NEAR(out[iv.start].CalcCp().Dist(Cp(seg, 0)), 0, 1e-9);
            }
    }
}

// A loop that shrinks to one point yields no points and no loop interval, but its edges still get
// their entries, so the edge list keeps matching the surface's edge numbering. Loop intervals, by
// contrast, cannot be indexed by loop number once a loop has been left out.
TEST_F(FlatSurfaceCloneTest, LoopOnOnePointLeavesNoLoopInterval) {
    const int p = Add(V(2, 2, 2));
    auto s = Surf({{p, p, p}});
    DynamicArray<Interval> loops, edges;
    ObjectArray<PntPos<double>> out;
    s->CalcFreezeLoop(loops, edges, out, 4);
    EXPECT_EQ(loops.Count(), 0);
    EXPECT_EQ(edges.Count(), 3);
    EXPECT_EQ(out.Count(), 0);
}

TEST_F(FlatSurfaceCloneTest, FourStraightEdgesBecomeAQuad) {
    // Released from the smart pointer because the container takes the surface over further down.
    auto* s = Holed().release();
    s->loopCurs.DeleteLast();
    s->mat = 6;
    s->elemIndex = 1;
    auto* holed = Holed().release();
    Elems elems;
    elems.Add(new NurbsCurve<double>(&pts), 3);
    elems.Add(s, 3);
    elems.Add(holed, 3);
    // Gives back a new element for the caller to own and leaves the surface where it is, so s can
    // still be replaced in the container afterwards.
    std::unique_ptr<Element<double>> q(s->CloneToLSur());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Type(), e_ElemType_Quad);
    EXPECT_EQ(q->mat, 6);
    EXPECT_EQ(q->elemIndex, 1);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(q->Pnt(PntTopo{1, 0, k, 0}), k) << k;
    // Works on the container in place. The curve in slot 0 is no surface and stays, and the slots
    // keep their order. The pointers s and holed should not be used after this call, as their
    // slots now hold other elements.
    FSur::CloneReplaceToLSur(elems);
    EXPECT_EQ(elems[0]->Type(), e_ElemType_Curve);
    EXPECT_EQ(elems[1]->Type(), e_ElemType_Quad);
    EXPECT_EQ(elems[1]->mat, 6);
    // A loop with a hole becomes a polygon island of both loops.
    EXPECT_EQ(elems[2]->Type(), e_ElemType_PolygonIsland);
}

// Three straight edges give a triangle, more (or holes) a polygon island on
// the loops' own points in order, with the surface's words.
TEST_F(FlatSurfaceCloneTest, StraightLoopsBecomeTheirFaceKind) {
    const int a = Add(V(0, 0, 0)), b = Add(V(2, 0, 0)), c = Add(V(2, 1, 0)), d = Add(V(1, 2, 0)),
              e = Add(V(0, 1, 0));
    const int h0 = Add(V(0.5, 0.5, 0)), h1 = Add(V(1, 0.5, 0)), h2 = Add(V(1, 1, 0));
    struct Case {
        const char* what;
        std::vector<std::vector<int>> loops;
        int type;
    };
    const Case cases[] = {
        {"triangle", {{a, b, d}}, e_ElemType_Triangle},
        {"quad", {{a, b, c, d}}, e_ElemType_Quad},
        {"pentagon", {{a, b, c, d, e}}, e_ElemType_PolygonIsland},
        {"triangle with a hole", {{a, b, d}, {h0, h2, h1}}, e_ElemType_PolygonIsland},
        {"pentagon with a hole", {{a, b, c, d, e}, {h0, h2, h1}}, e_ElemType_PolygonIsland},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.what);
        auto s = Surf(cs.loops);
        s->mat = 4;
        s->sketch = 2;
        s->elemIndex = 3;
        std::unique_ptr<Element<double>> f(s->CloneToLSur());
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Type(), cs.type);
        EXPECT_EQ(f->mat, 4);
        EXPECT_EQ(f->sketch, 2);
        EXPECT_EQ(f->elemIndex, 3);
        EXPECT_EQ(f->points, &pts);
        ASSERT_EQ(f->IhCount(), int(cs.loops.size()));
        for (int l = 0; l < f->IhCount(); ++l) {
            const std::vector<int>& want = cs.loops[size_t(l)];
            ASSERT_EQ(f->EdgCount(l), int(want.size())) << l;
            // The start point of edge k must be entry k of the source list, so the conversion
            // neither turns a loop round nor shifts its start, not even for a hole drawn against
            // the outer loop.
            for (int k = 0; k < f->EdgCount(l); ++k)
                EXPECT_EQ(f->Pnt(f->EdgPT(EdgTopo{3, l, k}, 0)), want[size_t(k)]) << l << " " << k;
        }
    }
}

// Flat faces have only straight edges, so one curved edge is enough to refuse the conversion. On
// its own the call returns null; in a container the surface stays in its slot as the same object,
// so callers have to be ready for unconverted elements.
TEST_F(FlatSurfaceCloneTest, CurvedLoopsGiveNoFace) {
    Add(V(0, 0, 0));
    Add(V(1, 0, 0));
    Add(V(1, 1, 0));
    Chain c;
    c.Add(curvetest::Cubic(pts, {0, 1, 2, 0}), 1);
    auto* s = new FSur(pts, nullptr, c, 1, nullptr);
    EXPECT_EQ(s->CloneToLSur(), nullptr);
    Elems elems;
    elems.Add(s, 1);
    FSur::CloneReplaceToLSur(elems);
    EXPECT_EQ(elems[0], s);
}

}  // namespace

}  // namespace FlatSurfaceCloneTest
