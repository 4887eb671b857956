// Groups of coincident points along picked edges: the greedy grouping over
// the listed elements, boxes and colours that keep elements apart, edges
// that collapse to a point, and random clouds against a brute-force grouping.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Remap.h"
#include "geometry/curve/CurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/mesh/nurbs/tests/NurbsModelFixture.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

namespace MergePntsTest {

namespace {

using V = Vec3<double>;

NurbsCurve<double>* AddCur(Nurbs<double>& m, const std::vector<int>& pts, bool closed = false) {
    DynamicArray<int> idx;
    for (int p : pts)
        idx.Add(p, 8);
    auto* c = new NurbsCurve<double>(m.pnts, idx, closed);
    c->elemIndex = m.elems.Count();
    c->RefreshBox();
    m.elems.Add(c, 8);
    return c;
}

// Every edge of every element picked; the records of an edge operation.
struct Picked {
    std::unique_ptr<EtpNurbs<double>> op;
    DynamicArray<int> all;
    explicit Picked(const Nurbs<double>& m) : op(new EtpNurbs<double>(m, f_Elem_All, false)) {
        for (int i = 0; i < m.elems.Count(); ++i)
            all.Add(i, 8);
    }
};

std::vector<int> Members(const MergePnts<double>& mp, int g) {
    std::vector<int> v;
    const Interval r = mp.Intr(g);
    for (int k = r.start; k < r.start + r.count; ++k)
        v.push_back(mp.arr[k]);
    return v;
}

}  // namespace

TEST(MergePnts, GreedyGroupsOverPickedEdges) {
    const double tol = 0.1;
    Nurbs<double> m;
    // 0, 1, 2 within tol of each other; 3 within tol of 2 only; 5 near 4.
    for (V p : {V(0, 0, 0), V(0.05, 0.05, -0.05), V(0.08, 0, 0), V(0.17, 0, 0), V(5, 5, 5), V(5.01, 5, 5)})
        m.pnts.AddPoint(p, 8);
    AddCur(m, {0, 4});
    AddCur(m, {1, 2});
    AddCur(m, {3, 5});
    Picked pk(m);
    MergePnts<double> mp;
    ASSERT_TRUE(mp.AllocMPnts(m.pnts, m.elems, pk.all, pk.op->etpI, false, tol));
    // Element 0 collects 0 and 4, then 1, 2 (box overlaps) and 3, 5: point 0
    // absorbs 1 and 2 but not 3; 4 absorbs 5.
    ASSERT_EQ(mp.IntrCount(), 2);
    EXPECT_EQ(Members(mp, 0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Members(mp, 1), (std::vector<int>{4, 5}));
    EXPECT_EQ(mp.GroupOf(3), -1);
    EXPECT_EQ(mp.Representative(2), 0);

    // Listed elements only: without element 2, point 5 is never collected.
    DynamicArray<int> two;
    two.Add(0, 2);
    two.Add(1, 2);
    ASSERT_TRUE(mp.AllocMPnts(m.pnts, m.elems, two, pk.op->etpI, false, tol));
    EXPECT_EQ(mp.IntrCount(), 1);
    EXPECT_EQ(mp.GroupOf(5), -1);
}

TEST(MergePnts, BoxesColoursAndUnpickedEdgesKeepPointsApart) {
    const double tol = 0.1;
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(1, 0, 0), V(1.05, 0, 0), V(2, 0, 0), V(0.02, 0, 0), V(9, 0, 0)})
        m.pnts.AddPoint(p, 8);
    AddCur(m, {0, 1});
    NurbsCurve<double>* b = AddCur(m, {2, 3});
    AddCur(m, {4, 5});
    {
        // Sketch colour 1000 with the switch: the element takes no part.
        b->sketch = kSketchColourNoMerge;
        Picked pk(m);
        MergePnts<double> mp;
        mp.AllocMPnts(m.pnts, m.elems, pk.all, pk.op->etpI, true, tol);
        EXPECT_EQ(mp.GroupOf(2), -1);
        EXPECT_EQ(mp.GroupOf(1), -1);
        EXPECT_EQ(mp.Representative(4), 0);
        mp.AllocMPnts(m.pnts, m.elems, pk.all, pk.op->etpI, false, tol);
        EXPECT_EQ(mp.Representative(2), 1);
        b->sketch = -1;
    }
    {
        // Only the first curve's edge picked: the others have no records,
        // so point 4 never meets point 0.
        DynamicArray<EdgTopo> one;
        one.Add(EdgTopo{0, 0, 0}, 2);
        EtpNurbs<double> op(m, one, f_Elem_None, false);
        DynamicArray<int> all;
        for (int i = 0; i < 3; ++i)
            all.Add(i, 4);
        MergePnts<double> mp;
        EXPECT_FALSE(mp.AllocMPnts(m.pnts, m.elems, all, op.etpI, false, tol));
        EXPECT_EQ(mp.IntrCount(), 0);
    }
}

TEST(MergePnts, SingularEdges) {
    const double tol = 0.1;
    Nurbs<double> m;
    for (V p : {V(0, 0, 0), V(0.01, 0, 0), V(1, 0, 0), V(1.01, 0, 0)})
        m.pnts.AddPoint(p, 8);
    AddCur(m, {0, 1, 2});  // segment 0 collapses once 0 and 1 merge
    AddCur(m, {3, 3});     // both ends one point
    AddCur(m, {2, 0});
    Picked pk(m);
    MergePnts<double> mp;
    mp.ResetPnts(m.pnts.Count());
    EXPECT_FALSE(mp.IsEdgSingular(*m.elems[0], EdgTopo{0, 0, 0}));
    EXPECT_TRUE(mp.IsEdgSingular(*m.elems[1], EdgTopo{1, 0, 0}));
    EXPECT_FALSE(mp.IsEdgSingular(*m.elems[0], EdgTopo{0, 0, 5}));  // no such edge
    ASSERT_TRUE(mp.AllocMPnts(m.pnts, m.elems, pk.all, pk.op->etpI, false, tol));
    EXPECT_TRUE(mp.IsEdgSingular(*m.elems[0], EdgTopo{0, 0, 0}));
    EXPECT_FALSE(mp.IsEdgSingular(*m.elems[0], EdgTopo{0, 0, 1}));
    EXPECT_FALSE(mp.IsEdgSingular(*m.elems[2], EdgTopo{2, 0, 0}));
}

// Random clusters: points jittered by less than tol/2 per axis around
// centres at least 3 tol apart, spread over curves of a few points each. The
// tolerance box then links exactly the points of one cluster, so the groups
// must be the clusters (every pair within the box ends in one group, and no
// group spans two clusters).
TEST(MergePnts, RandomClustersAgreeWithBruteForceGrouping) {
    std::mt19937 rng(31);
    const double tol = 0.2;
    for (int trial = 0; trial < 20; ++trial) {
        Nurbs<double> m;
        std::uniform_int_distribution<int> nc(1, 12), per(1, 4);
        std::uniform_real_distribution<double> jit(-0.45 * tol, 0.45 * tol);
        std::vector<int> clusterOf;
        const int clusters = nc(rng);
        for (int c = 0; c < clusters; ++c) {
            const V centre(3.0 * tol * (c % 4), 3.0 * tol * ((c / 4) % 3), 3.0 * tol * (c / 12 + trial % 2));
            const int k = per(rng);
            for (int i = 0; i < k; ++i) {
                m.pnts.AddPoint(centre + V(jit(rng) / 2, jit(rng) / 2, jit(rng) / 2), 32);
                clusterOf.push_back(c);
            }
        }
        // Points shuffled into curves of two or three points.
        std::vector<int> order(clusterOf.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::shuffle(order.begin(), order.end(), rng);
        for (size_t i = 0; i < order.size();) {
            std::vector<int> pts{order[i]};
            for (size_t j = i + 1; j < order.size() && pts.size() < 3; ++j)
                pts.push_back(order[j]);
            if (pts.size() == 1)
                pts.push_back(order[i]);
            i += pts.size() == 2 && pts[0] == pts[1] ? 1 : pts.size();
            AddCur(m, pts);
        }
        Picked pk(m);
        MergePnts<double> mp;
        mp.AllocMPnts(m.pnts, m.elems, pk.all, pk.op->etpI, false, tol);

        const int n = m.pnts.Count();
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const bool near = IsNearEach(m.pnts[a].pos, m.pnts[b].pos, tol);
                ASSERT_EQ(near, clusterOf[size_t(a)] == clusterOf[size_t(b)]);
                const bool together = mp.Representative(a) == mp.Representative(b);
                ASSERT_EQ(together, near) << "trial " << trial << " points " << a << ", " << b;
            }
        // Every group contiguous, its members within the box of the first.
        int members = 0;
        for (int g = 0; g < mp.IntrCount(); ++g) {
            const std::vector<int> v = Members(mp, g);
            EXPECT_EQ(mp.Intr(g).start, members);
            members += int(v.size());
            for (int p : v) {
                EXPECT_EQ(mp.GroupOf(p), g);
                EXPECT_TRUE(IsNearEach(m.pnts[v[0]].pos, m.pnts[p].pos, tol));
            }
        }
        EXPECT_EQ(members, mp.arr.Count());
    }
}

// A marked legacy remap copies exactly the points of the picked curves,
// polygons and surfaces; picks of another kind or naming nothing mark none.
TEST(Remap, MarkingPassesMarkThePointsOfPickedElements) {
    Points<double> src, dst;
    for (int i = 0; i < 24; ++i)
        src.AddPoint(V(i, i % 3, 0), 24);

    Curs curs;
    auto* c0 = new Cur(src, new LineSegment<double>(src, 0, 1), -1);
    c0->AddLineSeg(1, 2, 2);
    curs.CurList.Add(c0, 2);
    curs.CurList.Add(new Cur(src, new LineSegment<double>(src, 5, 6), -1), 2);
    Container<Pol> pols;
    DynamicArray<int> corners;
    for (int p : {3, 4, 7})
        corners.Add(p, 4);
    pols.Add(new Pol(src, corners), 2);
    Container<Surf> surfs;
    auto* ns = new NSurf(src);
    std::vector<int> grid;
    for (int i = 10; i < 19; ++i)
        grid.push_back(i);
    ns->surf.MoveObj(nurbsmodeltest::Grid3(src, grid));
    surfs.Add(ns, 2);

    Container<GeomPick<double>> picks;
    picks.Add(new CurPick<double>(0, -1, -1, 0.5), 8);
    picks.Add(new PolPick<double>(0, 0, 0, -1, 0.5), 8);
    picks.Add(new ESurPick<double>(0, -1, -1, -1, 0.5), 8);
    picks.Add(new CurPick<double>(7, -1, -1, 0.5), 8);    // no such curve
    picks.Add(new PolPick<double>(3, 0, 0, -1, 0.5), 8);  // no such polygon

    Remap<double> remap(dst, src, e_RemapMode_LegMarked);
    remap.IniCursLeg(curs, picks);
    remap.IniPolysLeg(pols, picks);
    remap.IniNurbsLeg(surfs, picks);
    std::vector<int> marked;
    for (int p = 0; p < remap.table.Count(); ++p)
        if (remap.table[p] == -1)
            marked.push_back(p);
    EXPECT_EQ(marked, (std::vector<int>{0, 1, 2, 3, 4, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18}));

    // The marked points are copied once each; an unmarked one is refused.
    DynamicArray<int> list;
    for (int p : {2, 0, 2, 18})
        list.Add(p, 4);
    EXPECT_TRUE(remap.RemapPntLegacy(list));
    EXPECT_EQ(dst.Count(), 3);
    EXPECT_EQ(list[0], list[2]);
    DynamicArray<int> bad;
    bad.Add(5, 1);
    EXPECT_FALSE(remap.RemapPntLegacy(bad));
}

}  // namespace MergePntsTest
