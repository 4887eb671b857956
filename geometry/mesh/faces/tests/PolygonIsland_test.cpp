// Polygon islands: the outline and holes as one corner array, walks over
// every loop, edges, normals and the point-in-face test, flipping and
// shifting, copies, drawing, the stored block (byte by byte, every
// truncation, loops that do not tile the corners, data older than the
// orientation field) and islands inside a model block.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/faces/EarClip.h"
#include "geometry/base/ElemRemapUv.h"
#include "geometry/mesh/FaceElemType.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/nurbs/tests/ModelReadBack.h"
#include "geometry/mesh/faces/PolygonIsland.h"
#include "geometry/mesh/faces/PolygonIslandJoin.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "geometry/mesh/tests/FaceTestUtil.h"

namespace PolygonIslandTest {

namespace {

using namespace facetest;
using Isl = PolygonIsland<double>;
using Loops = Container<Container<PRef<double>>>;

// Loops of (x, y) corners in the XY plane, each corner a new point of the
// table (z = 0), numbered in order.
void AddLoops(Points<double>& pts, Loops& out, const std::vector<std::vector<V2>>& loops) {
    // Points are added loop after loop in source order, so on an empty table flat corner k is also
    // point k. The tests lean on this when they compare walks with plain lists such as 0, 1, 2, 3,
    // 4, 5, 6.
    for (const auto& l : loops) {
        auto* c = new Container<PRef<double>>;
        for (const V2& p : l) {
            const V3 at(p.x, p.y, 0);
            c->Add(new PntPos<double>(at, pts.AddPoint(at, 8)), 8);
        }
        out.Add(c, 4);
    }
}

// Outline 0..3, the square (0, 0)-(4, 4); hole 4..6, a triangle inside it.
struct IslFix {
    // The table must be declared before the island: the island keeps a pointer to it, and members
    // are destroyed in reverse order, so the island goes first.
    Points<double> pts;
    std::unique_ptr<Isl> isl;
    explicit IslFix(int orient = 1) {
        Loops src;
        // Both loops run clockwise seen from +z. The hole is therefore not wound against the
        // outline, and the expected directions below depend on that.
        AddLoops(pts, src, {{V2(0, 0), V2(0, 4), V2(4, 4), V2(4, 0)}, {V2(1, 1), V2(2, 3), V2(3, 1)}});
        isl = std::make_unique<Isl>(pts, nullptr, src, orient);
    }
};

// Reads the start point (pnt 0) of each edge of one loop, so the result is the loop's corners in
// walking order. A loop the island lacks has no edges and gives an empty list.
std::vector<int> Pnts(const Isl& s, int loop) {
    std::vector<int> v;
    for (int k = 0; k < s.EdgCount(loop); ++k)
        v.push_back(s.Pnt(PntTopo{-1, loop, k, 0}));
    return v;
}

V3 Start(const BaseSeg<double>& s) {
    V3 p;
    s.CalcStartPos(p);
    return p;
}
V3 End(const BaseSeg<double>& s) {
    V3 p;
    s.CalcEndPos(p);
    return p;
}

}  // namespace

TEST(PolygonIsland, LoopsOfCornersAndTheirAddressing) {
    IslFix f;
    const Isl& s = *f.isl;
    EXPECT_EQ(s.Type(), 4);
    EXPECT_EQ(s.Flag(), 16u);
    // This is bit 0x40, the one the snapping test passes to ask for picks of the face itself.
    EXPECT_EQ(s.ElemSNapMask(), 64u);
    EXPECT_EQ(s.Orient(), 1);
    EXPECT_TRUE(s.IsOrient());
    ASSERT_EQ(s.IhCount(), 2);
    // An interval is a start and a count: the hole begins at flat corner 4 and has 3 corners,
    // directly after the outline's 0 to 3.
    EXPECT_EQ(s.loops[1], Interval(4, 3));
    EXPECT_EQ(s.CalcPRefCount(), 7);
    EXPECT_EQ(s.EdgCount(0), 4);
    EXPECT_EQ(s.EdgCount(1), 3);
    EXPECT_EQ(s.EdgCount(2), 0);
    EXPECT_EQ(s.EdgCount(-1), 0);
    // Holes never count in the box.
    EXPECT_EQ(s.box.min, V3(0, 0, 0));
    EXPECT_EQ(s.box.max, V3(4, 4, 0));
    struct Case {
        // The expected point is the loop's start plus (edge + pnt) wrapped into the loop. Edge 3,
        // pnt 1 of the outline gives 4 mod 4 = 0; edge 5 of the hole gives 5 mod 3 = 2, so 4 + 2 =
        // 6; edge -1 wraps to 2 and gives 6 as well. Only a missing loop gives -1.
        int loop, edge, pnt, want;
    } cases[] = {{0, 0, 0, 0}, {0, 3, 1, 0}, {0, 2, 1, 3},  {1, 0, 0, 4},  {1, 2, 1, 4},
                 {1, 1, 1, 6}, {1, 5, 0, 6}, {1, -1, 0, 6}, {2, 0, 0, -1}, {-1, 0, 0, -1}};
    for (const Case& c : cases) {
        const PntTopo t{-1, c.loop, c.edge, c.pnt};
        EXPECT_EQ(s.Pnt(t), c.want) << c.loop << " " << c.edge << " " << c.pnt;
    }
    // A loop the island lacks gives a blank reference, even for change.
    EXPECT_EQ(f.isl->PM(PntTopo{-1, 7, 0, 0}).pnt, -1);
    V3 p;
    s.CalcIsoPnt(p, PntTopo{-1, 1, 1, 0});
    EXPECT_EQ(p, V3(2, 3, 0));
    DynamicArray<int> list;
    s.ExportPnt(list);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(PolygonIsland, WalksRunOverTheOutlineThenEveryHole) {
    IslFix f;
    const Isl& s = *f.isl;
    EXPECT_EQ(facetest::WalkPnts(s), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    PntTopo t{-1, 1, 2, 0};
    // Stepping on from the last corner of the last loop returns false and puts the place back at
    // the start. That is what ends a do-while walk, and it leaves t ready for the next two calls,
    // which move it one corner each, to edge 2.
    EXPECT_FALSE(s.IterElemP(t));
    EXPECT_EQ(t.loop, 0);
    EXPECT_EQ(t.edge, 0);
    EXPECT_TRUE(s.IterElemLpEdgPnt(t));
    EXPECT_TRUE(s.IterElemUV(t));
    EXPECT_EQ(t.edge, 2);

    // Edge points: (loop, edge, pnt) nested, every corner twice; the reverse
    // walk is the same places backwards.
    std::vector<std::vector<int>> fwd, rev;
    // A walk handles the current place first and steps afterwards, so it must start on the first
    // place and not before it.
    t = PntTopo();
    do
        fwd.push_back({t.loop, t.edge, t.pnt});
    while (s.IterElemEdgPnt(t));
    EXPECT_EQ(t.loop + t.edge + t.pnt, 0);
    ASSERT_EQ(fwd.size(), 14u);
    // The outline's 4 edges with 2 ends each fill entries 0 to 7, so entry 7 is the end of its
    // closing edge and entry 8 the start of the hole's first edge.
    EXPECT_EQ(fwd[7], (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(fwd[8], (std::vector<int>{1, 0, 0}));
    // The backward walk has to begin at the very last place, the end of the hole's last edge. When
    // it runs out it wraps to that same place, which the checks after the loop confirm.
    t = PntTopo{-1, 1, 2, 1};
    do
        rev.push_back({t.loop, t.edge, t.pnt});
    while (s.IterElemEdgPntRev(t));
    EXPECT_EQ(t.loop, 1);
    EXPECT_EQ(t.edge, 2);
    EXPECT_EQ(t.pnt, 1);
    std::reverse(rev.begin(), rev.end());
    EXPECT_EQ(rev, fwd);

    // Edges over all loops, and within one loop.
    std::vector<std::pair<int, int>> edges;
    EdgTopo e{-1, 0, 0};
    do
        edges.push_back({e.loop, e.edge});
    while (s.IterElemEdgFwd(e));
    EXPECT_EQ(edges.size(), 7u);
    EXPECT_EQ(edges[4], std::make_pair(1, 0));
    e = EdgTopo{-1, 1, 0};
    // Stepping back from the hole's first edge has to leave the hole and land on the outline's
    // closing edge, 3. The condition only rules out staying in loop 1; the two lines after it fix
    // the place.
    EXPECT_FALSE(s.IterElemEdgRev(e) && e.loop == 1);
    EXPECT_EQ(e.loop, 0);
    EXPECT_EQ(e.edge, 3);
    e = EdgTopo{-1, 0, 0};
    // Backwards from the first edge of all there is nothing left: the call returns false and wraps
    // to the last edge of the last loop.
    EXPECT_FALSE(s.IterElemEdgRev(e));
    EXPECT_EQ(e.loop, 1);
    EXPECT_EQ(e.edge, 2);
    e = EdgTopo{-1, 1, 1};
    // Unlike the walks above, this pair stays inside its loop. From edge 1 it steps to 2, then
    // returns false on the wrap to 0, with the loop still 1; the backward call wraps from 0 to 2
    // in the same way.
    EXPECT_TRUE(s.IterIhEdgFwd(e));
    EXPECT_FALSE(s.IterIhEdgFwd(e));
    EXPECT_EQ(e.edge, 0);
    EXPECT_EQ(e.loop, 1);
    EXPECT_FALSE(s.IterIhEdgRev(e));
    EXPECT_EQ(e.edge, 2);
    t = PntTopo();
    // Toggles between the two ends of one edge: 0 to 1 returns true, and 1 back to 0 returns
    // false. The reverse version starts at 0, so its first step is already the wrap.
    EXPECT_TRUE(s.IterEdgPnt(t));
    EXPECT_FALSE(s.IterEdgPnt(t));
    EXPECT_EQ(t.pnt, 0);
    EXPECT_FALSE(s.IterEdgPntRev(t));
    EXPECT_EQ(t.pnt, 1);
}

// Random islands: the corner walk gives every corner once in flat order,
// the edge-point walk reversed is the backward walk, and the edge walk
// gives as many edges as corners, whatever the loops (empty ones too).
TEST(PolygonIsland, RandomLoopsWalkEveryCornerOnce) {
    std::mt19937 g(28);
    for (int trial = 0; trial < 60; ++trial) {
        Points<double> pts;
        Loops src;
        std::vector<std::vector<V2>> loops(1 + g() % 4);
        // The outline gets 3 to 8 corners and each hole 0 to 5, so empty holes occur but an empty
        // outline cannot. The search for a starting place further down relies on that.
        for (size_t l = 0; l < loops.size(); ++l)
            loops[l].resize((l == 0 ? 3 : 0) + g() % 6);
        for (auto& l : loops)
            for (V2& p : l)
                p = V2(double(g() % 100), double(g() % 100));
        AddLoops(pts, src, loops);
        const Isl s(pts, nullptr, src, -1);
        std::vector<int> want(size_t(s.CalcPRefCount()));
        for (size_t k = 0; k < want.size(); ++k)
            want[k] = int(k);
        EXPECT_EQ(facetest::WalkPnts(s), want) << trial;
        std::vector<int> fwd, rev;
        PntTopo t;
        do
            fwd.push_back(s.Pnt(t));
        while (s.IterElemEdgPnt(t));
        // The backward walk must start on a real edge. If the last loop is empty its last edge
        // would be -1, so that is held at 0 and the loop below steps back over empty holes. It
        // ends at the outline at the latest, which has at least 3 corners.
        t = PntTopo{-1, s.IhCount() - 1, std::max(s.EdgCount(s.IhCount() - 1) - 1, 0), 1};
        while (s.EdgCount(t.loop) == 0)
            --t.loop, t.edge = std::max(s.EdgCount(t.loop) - 1, 0);
        do
            rev.push_back(s.Pnt(t));
        while (s.IterElemEdgPntRev(t));
        std::reverse(rev.begin(), rev.end());
        EXPECT_EQ(rev, fwd) << trial;
        // Each corner is met twice, as the start of its own edge and as the end of the edge before
        // it.
        EXPECT_EQ(fwd.size(), 2 * want.size());
        int edges = 0;
        EdgTopo e{-1, 0, 0};
        do
            ++edges;
        while (s.IterElemEdgFwd(e));
        EXPECT_EQ(edges, s.CalcPRefCount()) << trial;
    }
}

TEST(PolygonIsland, FlipKeepsTheOutlineStartAndTurnsHolesWhole) {
    IslFix f;
    Isl& s = *f.isl;
    // The outline keeps corner 0 in front and reverses the rest, 0 1 2 3 becoming 0 3 2 1, while
    // the hole is reversed whole, 4 5 6 becoming 6 5 4. The stored orientation does not follow the
    // flip.
    s.FlipNorm();
    EXPECT_EQ(Pnts(s, 0), (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(Pnts(s, 1), (std::vector<int>{6, 5, 4}));
    EXPECT_EQ(s.Orient(), 1);
    // A shift moves the loop's last corner to the front: 0 3 2 1 becomes 1 0 3 2. Only the named
    // loop changes, as the fresh fixture below shows.
    EXPECT_TRUE(s.ShiftEdg(0));
    EXPECT_EQ(Pnts(s, 0), (std::vector<int>{1, 0, 3, 2}));
    EXPECT_TRUE(s.ShiftEdg(1));
    EXPECT_EQ(Pnts(s, 1), (std::vector<int>{4, 6, 5}));
    IslFix g;
    EXPECT_TRUE(g.isl->ShiftEdg(0));
    EXPECT_EQ(Pnts(*g.isl, 0), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(Pnts(*g.isl, 1), (std::vector<int>{4, 5, 6}));
}

TEST(PolygonIsland, EdgesNormalsAndThePointInTheFace) {
    // Orientation 0 matters here: the surface edges below carry 0 and 1 as their last field, and
    // only the one that differs from the island's value is reversed.
    IslFix f(0);
    const Isl& s = *f.isl;
    std::unique_ptr<BaseSeg<double>> seg(s.CalcEtpSeg(EdgTopo{-1, 1, 2}));
    ASSERT_TRUE(seg);
    EXPECT_EQ(Start(*seg), V3(3, 1, 0));
    EXPECT_EQ(End(*seg), V3(1, 1, 0));
    // An edge number past the loop's end gives null here, although the point lookup wraps such
    // numbers round. Callers must test the result.
    EXPECT_EQ(s.CalcEtpSeg(EdgTopo{-1, 1, 3}), nullptr);
    EXPECT_EQ(s.CalcEtpSeg(EdgTopo{-1, 2, 0}), nullptr);
    // A surface edge of another direction than the island's runs reversed.
    std::unique_ptr<BaseSeg<double>> same(s.CalcSEtpSeg(SurfEtp{-1, 0, 1, 0}));
    std::unique_ptr<BaseSeg<double>> other(s.CalcSEtpSeg(SurfEtp{-1, 0, 1, 1}));
    ASSERT_TRUE(same && other);
    EXPECT_EQ(Start(*same), V3(0, 4, 0));
    EXPECT_EQ(Start(*other), V3(4, 4, 0));
    EXPECT_DOUBLE_EQ(s.CalcEdgLength(EdgTopo{-1, 1, 0}), std::sqrt(5.0));
    BRay3<double> ray;
    // The tangent comes back with unit length: the hole's last edge runs from (3, 1) to (1, 1), 2
    // long, and gives (-1, 0, 0).
    ASSERT_TRUE(s.CalcEdgIsoTan(ray, PntTopo{-1, 1, 2, 0}));
    EXPECT_EQ(ray.o, V3(3, 1, 0));
    EXPECT_EQ(ray.d, V3(-1, 0, 0));
    // The ray filled by the tangent call is passed on, so the order of the two calls counts. Its
    // direction then lies in the face at right angles to the edge.
    ASSERT_TRUE(s.CalcSurfRayI(ray));
    EXPECT_EQ(ray.d, V3(0, 1, 0));
    V3 n;
    ASSERT_TRUE(s.CalcSurfNorm(n));
    EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-12);
    SurFoot<double> foot;
    // The ray meets the plane at (2, 2), which is inside the hole: at y = 2 the hole spans x from
    // 1.5 to 2.5. No foot is reported.
    EXPECT_FALSE(s.IterateRay(foot, BRay3<double>(V3(2, 2, 5), V3(0, 0, -1)), 0.1));

    Polygon2D<double> p2;
    // The flat points must stand in the same order as the island's corners, because the loops
    // address them by flat index.
    for (const PntPos<double>& c : s.corners)
        p2.pnts.Add(V2(c.pos.x, c.pos.y), 8);
    // Points on a border count as outside, for the outline (0, 2) as well as for the hole (1.5,
    // 1). A point in the hole, (2, 1.5), is outside too.
    struct Case {
        V2 p;
        bool in;
    } cases[] = {{V2(0.5, 3), true},  {V2(2, 1.5), false}, {V2(0, 2), false},
                 {V2(1.5, 1), false}, {V2(5, 2), false},   {V2(3.5, 3.9), true}};
    for (const Case& c : cases)
        EXPECT_EQ(s.IsPntInSurface(p2, c.p, 1e-9), c.in) << c.p.x << " " << c.p.y;
    // With fewer flat points than the loops need, the answer is false even for a place that is
    // inside the face.
    Polygon2D<double> few;
    EXPECT_FALSE(s.IsPntInSurface(few, V2(0.5, 3), 1e-9));
}

TEST(PolygonIsland, OutlineOfTwoCornersHasNoBoxAndNoNormal) {
    Points<double> pts;
    Loops src;
    AddLoops(pts, src, {{V2(0, 0), V2(1, 0)}});
    const Isl s(pts, nullptr, src, -1);
    EXPECT_FALSE(s.IsOrient());
    // The box is marked as set although no corner went into it: its minimum stays at the largest
    // double and its maximum at the lowest. Code reading the box of such an island must expect min
    // above max.
    EXPECT_TRUE(s.box.set);
    EXPECT_EQ(s.box.min.x, std::numeric_limits<double>::max());
    EXPECT_EQ(s.box.max.x, -std::numeric_limits<double>::max());
    V3 n;
    EXPECT_FALSE(s.CalcSurfNorm(n));
    const Isl none(&pts);
    EXPECT_FALSE(none.CalcSurfNorm(n));
    BRay3<double> ray;
    EXPECT_FALSE(none.CalcSurfRayI(ray));
    // A do-while walk visits its first place before asking for a next one, so an island without
    // loops still yields one visit, with the blank point -1.
    EXPECT_EQ(facetest::WalkPnts(none), (std::vector<int>{-1}));
}

TEST(PolygonIsland, CopiesPicksAndRefusingSlots) {
    IslFix f;
    Isl& s = *f.isl;
    s.mat = 2;
    s.sketch = 5;
    s.elemIndex = 9;
    std::unique_ptr<Element<double>> c(s.Clone(f.pts));
    EXPECT_TRUE(c->IsEqual(s));
    EXPECT_EQ(c->sketch, 5);
    EXPECT_EQ(c->elemIndex, 9);
    EXPECT_EQ(c->Orient(), 1);
    // Loops count in the comparison, not only the corners.
    Isl moved(s);
    // One corner moves from the hole to the outline. The intervals 0 to 4 and 5 to 6 still cover
    // all seven corners and the corners themselves are the same, so only comparing the loops can
    // tell the two apart.
    moved.loops[0].count = 5;
    moved.loops[1] = Interval(5, 2);
    EXPECT_FALSE(moved.IsEqual(s));
    Isl otherMat(s);
    otherMat.mat = 3;
    EXPECT_FALSE(otherMat.IsEqual(s));

    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 5));
    Points<double> other;
    std::unique_ptr<Element<double>> w(s.CloneCsToWorld(other, cs, e_CloneP(0)));
    // In this mode the clone keeps the source's table, not the one passed in. Only its corner
    // positions move, z from 0 to 5; the box is carried over unmoved, so it does not bound the
    // clone's new corners.
    EXPECT_EQ(w->points, &f.pts);
    EXPECT_EQ(w->PC(PntTopo{-1, 1, 1, 0}).CalcCp(), V3(2, 3, 5));
    EXPECT_EQ(w->box.max, s.box.max);
    EXPECT_EQ(w->mat, 2);

    std::unique_ptr<GeomPick<double>> pick(s.CalcElemEdgPick(EdgTopo{9, 1, 2}));
    std::unique_ptr<BaseSeg<double>> seg(s.CalcEtpSeg(*pick));
    ASSERT_TRUE(seg);
    EXPECT_EQ(Start(*seg), V3(3, 1, 0));
    std::unique_ptr<GeomPick<double>> whole(s.CalcElemPick(9));
    EXPECT_EQ(whole->ItemI(), 9);
    // A pick of the whole element has -1 for both loop and edge, which sets it apart from a pick
    // of loop 0, edge 0.
    EXPECT_EQ(whole->Ih(), -1);
    EXPECT_EQ(whole->EdgI(), -1);

    // No degenerate edge: nothing flagged, and deleting none gives a copy.
    DynamicArray<bool> flags;
    EXPECT_FALSE(s.CalcElemEdgErr(flags));
    std::unique_ptr<Element<double>> same(s.CloneDelEdg(f.pts, flags, nullptr));
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->IsEqual(s));

    // Corners without points take the counter's numbers.
    Isl blank(s);
    blank.corners[5].pnt = -1;
    // Numbers start at 100, clear of the points 0 to 6 in the table, so a corner that took a
    // number is easy to tell from one that kept its point.
    NewPntCnt counter(100);
    blank.AllocNewPntNoPnt(counter);
    EXPECT_EQ(blank.corners[5].pnt, 100);
    EXPECT_EQ(blank.corners[5].state, e_PRefState_NewPnt);
    EXPECT_EQ(blank.corners[4].pnt, 4);
}

TEST(PolygonIsland, DrawsEveryEdgeOfEveryLoop) {
    IslFix f;
    RecordVpt vp;
    f.isl->Draw(vp, e_Col(3), nullptr);
    const auto lines = vp.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3].a, V3(4, 0, 0));
    EXPECT_EQ(lines[3].b, V3(0, 0, 0));
    EXPECT_EQ(lines[6].a, V3(3, 1, 0));
    EXPECT_EQ(lines[6].b, V3(1, 1, 0));
    vp.prims.clear();
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 5));
    f.isl->DrawEdg(vp, EdgTopo{-1, 1, 0}, e_Col(1), "h0", &cs);
    const auto one = vp.Of(e_VptPrim::Line);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].a, V3(1, 1, 5));
    EXPECT_EQ(one[0].b, V3(2, 3, 5));
    // The label may be recorded as either kind of text, so the two counts are added; exactly one
    // must be there.
    EXPECT_EQ(vp.Of(e_VptPrim::TextPix).size() + vp.Of(e_VptPrim::Text).size(), 1u);
    vp.prims.clear();
    f.isl->DrawEdg(vp, EdgTopo{-1, 2, 0}, e_Col(1), "x", nullptr);
    EXPECT_TRUE(vp.prims.empty());
    const Isl none(&f.pts);
    none.Draw(vp, e_Col(1), nullptr);
    EXPECT_TRUE(vp.prims.empty());
}

TEST(PolygonIsland, StoredBlockIsOrientationLoopsAndCornerTriples) {
    IslFix f;
    Isl& s = *f.isl;
    s.mat = 3;
    s.sketch = 0;
    // A UV run is read back only when the table holds its entries.
    f.pts.uvs.Add(PntUv<double>{0, 0.5, 0.5}, 2);
    f.pts.uvs.Add(PntUv<double>{1, 0.5, 0.5}, 2);
    s.corners[5].uv = Interval(0, 2);
    const Bytes b = RecordBytes(s);
    Put want;
    // Nine 32-bit values come first: mat, sketch, orientation, loop count, a start and count for
    // each of the two loops, and the corner count. Corner records therefore begin at byte 36 and
    // take 12 bytes each: the point, then the start and count of its UV run, -1 and 0 when there
    // is none.
    want.i32(3).i32(0).i32(1).i32(2).i32(0).i32(4).i32(4).i32(3).i32(7);
    for (int k = 0; k < 7; ++k)
        want.i32(k).i32(k == 5 ? 0 : -1).i32(k == 5 ? 2 : 0);
    EXPECT_EQ(b, want.b);
    Isl back(&f.pts);
    ASSERT_TRUE(ReadRecordBytes(back, b, 2018.4947));
    EXPECT_TRUE(back.IsEqual(s));
    EXPECT_EQ(back.Orient(), 1);
    // Positions are not in the block; the reader takes them from the table through the point
    // number. The table must hold its points before an island is read.
    EXPECT_EQ(back.corners[5].pos, V3(2, 3, 0));
    EXPECT_EQ(back.corners[5].state, -1);
    EXPECT_EQ(back.box.max, V3(4, 4, 0));
    EXPECT_EQ(RecordBytes(back), b);
    // Every short block fails, corner records included, and leaves the
    // island's loops and corners as they were.
    for (size_t n = 0; n < b.size(); ++n) {
        // The number of bytes grows from none to one short of the whole, so the cut falls inside
        // each field once, the last corner's included.
        Isl part(f.pts, nullptr, Loops(), -1);
        EXPECT_FALSE(ReadRecordBytes(part, Bytes(b.begin(), b.begin() + long(n)), 2020.0)) << n;
        EXPECT_EQ(part.IhCount(), 0) << n;
        EXPECT_EQ(part.CalcPRefCount(), 0) << n;
    }
    // Loops must tile the corners, counts must fit the bytes, points must be
    // in the table.
    struct Bad {
        // Offsets follow the layout above: 12 is the loop count, 16 and 20 the outline's start and
        // count, 24 and 28 the hole's, 32 the corner count, 36 the first corner's point and 36 +
        // 12 * 6 the last one's. Setting 20 to 3, for example, leaves flat corner 3 in no loop.
        // Point 7 is just past the table's seven.
        size_t at;
        int32_t v;
    } bads[] = {{12, -1}, {12, 1000000}, {16, 1}, {20, 3},  {24, 5},           {28, 4},         {32, 8},
                {32, 6},  {32, -1},      {36, 7}, {36, -2}, {36 + 12 * 6, 99}, {12, 0x7fffffff}};
    for (const Bad& bad : bads) {
        Isl q(&f.pts);
        EXPECT_FALSE(ReadRecordBytes(q, Patched(b, bad.at, Put().i32(bad.v).b), 2020.0))
            << bad.at << " " << bad.v;
    }
    // An island without loops round-trips too.
    const Isl empty(&f.pts);
    Isl e2(&f.pts);
    ASSERT_TRUE(ReadRecordBytes(e2, RecordBytes(empty), 2020.0));
    EXPECT_EQ(e2.IhCount(), 0);
}

TEST(PolygonIsland, DataOlderThanTheOrientationKeepsMinusOne) {
    IslFix f;
    const Bytes b = RecordBytes(*f.isl);
    // Mat and sketch take bytes 0 to 7 and the orientation 8 to 11, so joining the parts before
    // and after those four bytes gives the older layout.
    Bytes old(b.begin(), b.begin() + 8);
    old.insert(old.end(), b.begin() + 12, b.end());
    // The two versions lie on either side of the change. Read as current data, the orientation
    // takes the loop count 2, the loop count takes 0 and the corner count takes 4, and four
    // corners with no loop to hold them are refused.
    for (double v : {2018.4946, 2018.4947}) {
        Isl o(&f.pts);
        const bool current = v >= 2018.4947;
        // Read as current data the bytes run one field off and fail.
        EXPECT_EQ(ReadRecordBytes(o, old, v), !current) << v;
        if (!current) {
            EXPECT_EQ(o.Orient(), -1);
            EXPECT_FALSE(o.IsOrient());
            EXPECT_EQ(facetest::WalkPnts(o), facetest::WalkPnts(*f.isl));
            EXPECT_EQ(Pnts(o, 1), (std::vector<int>{4, 5, 6}));
        }
    }
}

namespace {

// Islands are kind 4 while a test runs; the maker other tests set is put
// back.
class IslandModel : public ::testing::Test {
protected:
    Nurbs<double>::ElemFactory old4 = nullptr;
    void SetUp() override {
        // The table of makers is shared by the whole program, so the old entry has to be saved
        // before registering overwrites it. Teardown puts it back, even if it was null.
        old4 = Nurbs<double>::ElemFactoryOf(e_ElemType_PolygonIsland);
        ASSERT_TRUE(RegisterPolygonIslandElemType());
    }
    void TearDown() override { Nurbs<double>::RegisterElemType(e_ElemType_PolygonIsland, old4); }

    static void Fill(Nurbs<double>& m) {
        Loops src;
        // The corners go into the model's own table, which the block stores along with the
        // elements. With another table the point numbers would mean nothing after reading.
        AddLoops(m.pnts, src, {{V2(0, 0), V2(0, 4), V2(4, 4), V2(4, 0)}, {V2(1, 1), V2(2, 3), V2(3, 1)}});
        auto* s = new Isl(m.pnts, nullptr, src, 0);
        s->mat = 1;
        s->sketch = 4;
        m.elems.Add(s, 2);
        s->elemIndex = 0;
    }
};

}  // namespace

TEST_F(IslandModel, IslandsRoundTripInsideAModelBlock) {
    Nurbs<double> m;
    Fill(m);
    const Bytes b = RecordBytes(m);
    Nurbs<double> back;
    ASSERT_TRUE(ReadRecordBytes(back, b, kNurbsDataVer));
    ASSERT_EQ(back.elems.Count(), 1);
    const Element<double>& e = *back.elems[0];
    ASSERT_EQ(e.Type(), 4);
    // The island read back must point at the new model's table and not at the one it was written
    // from.
    EXPECT_EQ(e.points, &back.pnts);
    EXPECT_EQ(e.Orient(), 0);
    EXPECT_EQ(e.sketch, 4);
    EXPECT_EQ(e.IhCount(), 2);
    EXPECT_EQ(facetest::WalkPnts(e), facetest::WalkPnts(*m.elems[0]));
    EXPECT_EQ(e.PC(PntTopo{-1, 1, 1, 0}).CalcCp(), V3(2, 3, 0));
    EXPECT_TRUE(e.IsValid());
    EXPECT_EQ(RecordBytes(back), b);
    nurbsmodeltest::ExpectShortBlocksFail(b, Fill, 1);
}

TEST(PolygonIsland, SnappingTakesCornersBeforeEdgesBeforeTheFaceOutsideHoles) {
    IslFix f;
    const Isl& s = *f.isl;
    // The bits ask for corners (0x10000), edges (0x800) and the face (0x40). A hit of an earlier
    // kind keeps the later kinds out of the result.
    const f_SnapMask all = f_SnapMask(0x10000 | 0x800 | 0x40);
    struct Case {
        double x, y;
        uint32_t mask;
        std::vector<uint32_t> kinds;
        int loop, edge;  // of the first pick
    };
    // (0.01, 0.01) is about 0.014 from corner 0, within the 0.05 passed, so the corner wins alone.
    // Without the corner bit the same place hits both edges that meet there, 0 and 3, and gives
    // two picks. Where no kinds are listed, loop and edge are not compared.
    const std::vector<Case> cases = {
        {0.01, 0.01, all, {0x10000}, 0, 0},  // on corner 0: exactly one pick
        {2.01, 2.99, all, {0x10000}, 0, 5},  // hole corner 5: loop 0, flat index
        {0, 2, all, {0x800}, 0, 0},          // middle of the outline's edge 0
        {2, 1, all, {0x800}, 1, 2},          // middle of the hole's last edge
        {0.5, 3.5, all, {0x40}, -1, -1},     // inside the outline
        {2, 1.5, all, {}, 0, 0},             // inside the hole
        {6, 6, all, {}, 0, 0},               // far away
        {0.01, 0.01, 0x800 | 0x40, {0x800, 0x800}, 0, 0},
        {0.5, 3.5, 0x10000 | 0x800, {}, 0, 0},  // the face not asked
    };
    for (const Case& c : cases) {
        View v;
        v.Cursor(c.x, c.y);
        Picks picks;
        // A null entry is put in first, so the picks must be appended after it and the returned
        // interval must start at 1. A call that cleared or overwrote the list would be noticed.
        picks.Add(nullptr, 4);
        const Interval r = s.CalcSnap(picks, v.ev, f_SnapMask(c.mask), 7, 0.05);
        EXPECT_EQ(r.start, 1);
        ASSERT_EQ(r.count, int(c.kinds.size())) << c.x << "," << c.y << " " << c.mask;
        for (int i = 0; i < r.count; ++i) {
            EXPECT_EQ(uint32_t(picks[1 + i]->mask), c.kinds[i]);
            EXPECT_EQ(PolOf(picks, 1 + i).ItemI(), 7);
        }
        if (r.count > 0) {
            EXPECT_EQ(PolOf(picks, 1).Ih(), c.loop) << c.x << "," << c.y;
            EXPECT_EQ(PolOf(picks, 1).EdgI(), c.edge) << c.x << "," << c.y;
        }
    }
    View v;
    v.Cursor(2, 1);
    Picks picks;
    s.CalcSnap(picks, v.ev, all, 7, 0.05);
    ASSERT_EQ(picks.Count(), 1);
    // The cursor at x = 2 is halfway along the hole's last edge, which runs from x = 3 to x = 1.
    EXPECT_NEAR(PolOf(picks, 0).EdgT(), 0.5, 1e-9);
    // No normal, no picks.
    Points<double> pts;
    Loops src;
    AddLoops(pts, src, {{V2(0, 0), V2(1, 0), V2(2, 0)}});
    const Isl flat(pts, nullptr, src, -1);
    v.Cursor(0, 0);
    picks.Reset();
    EXPECT_EQ(flat.CalcSnap(picks, v.ev, all, 0, 0.05).count, 0);
}

// The picture is taken in the frame of the corner normal at the first
// corner, so a convex outline gives one orientation whichever way it runs,
// and an outline turning the other way at its first corner the other.
TEST(PolygonIsland, FiveCornersTakeTheirOrientationFromTheirPicture) {
    Points<double> pts;
    // The islands made here share one table, so only the first one made has points 0 to 4. The
    // walk checked below depends on that order.
    auto make = [&pts](std::vector<V3> at) {
        PntPos<double> c[5];
        for (int k = 0; k < 5; ++k)
            c[k] = PntPos<double>(at[size_t(k)], pts.AddPoint(at[size_t(k)], 8));
        return std::make_unique<Isl>(pts, c[0], c[1], c[2], c[3], c[4]);
    };
    const auto one = make({V3(0, 0, 1), V3(2, 0, 1), V3(3, 2, 1), V3(1, 3, 1), V3(-1, 2, 1)});
    const auto back = make({V3(0, 0, 1), V3(-1, 2, 1), V3(1, 3, 1), V3(3, 2, 1), V3(2, 0, 1)});
    // The first corner is pulled inwards to (1, 1.5) and turns against the other four. The normal
    // taken there is flipped, the picture is mirrored, and the orientation comes out opposite.
    const auto dent = make({V3(1, 1.5, 1), V3(2, 0, 1), V3(3, 2, 1), V3(1, 3, 1), V3(-1, 2, 1)});
    EXPECT_EQ(one->IhCount(), 1);
    EXPECT_EQ(one->hostPol, nullptr);
    EXPECT_EQ(facetest::WalkPnts(*one), (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(one->IsOrient());
    EXPECT_EQ(back->Orient(), one->Orient());
    ASSERT_TRUE(dent->IsOrient());
    EXPECT_NE(dent->Orient(), one->Orient());
    EXPECT_EQ(one->box.max, V3(3, 3, 1));
    // Corners in a line have no picture.
    const auto line = make({V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0), V3(3, 0, 0), V3(4, 0, 0)});
    EXPECT_FALSE(line->IsOrient());
}

TEST(PolygonIsland, PlaneBufferByType) {
    IslFix f;
    const Isl& s = *f.isl;
    ASSERT_TRUE(s.AllocPnt2dBuff(0));
    // This refers to the buffer itself and is no copy. Each later fill shows through it, so sizes
    // and entries must be read before the next call.
    const DynamicArray<Vec2<double>>& buff = Surface<double>::Pnt2dBuffC();
    ASSERT_EQ(buff.Count(), 7);
    // The frame starts at the outline's first corner along its first edge.
    EXPECT_EQ(s.IslandPos2d(0), V2(0, 0));
    // The first edge, (0, 0) to (0, 4), becomes the x axis, so corner 1 lands on (4, 0). Hole
    // corner (2, 3) gets x = 3 and a y of size 2, whose sign depends on the normal and is left
    // open.
    EXPECT_NEAR(s.IslandPos2d(1).x, 4, 1e-12);
    EXPECT_NEAR(s.IslandPos2d(1).y, 0, 1e-12);
    EXPECT_NEAR(s.HolePos2d(0, 1).x, 3, 1e-12);
    EXPECT_NEAR(std::fabs(s.HolePos2d(0, 1).y), 2, 1e-12);
    EXPECT_EQ(s.IhPos2d(1, 1), s.HolePos2d(0, 1));
    EXPECT_EQ(s.IhPos2d(2, 0), V2());

    // Type 1 takes the outline only, hence 4 entries where type 0 had 7.
    ASSERT_TRUE(s.AllocPnt2dBuff(1));
    EXPECT_EQ(buff.Count(), 4);
    DynamicArray<int> list;
    for (int p : {4, 5, 6})
        list.Add(p, 4);
    // Type 3 stores the listed points in list order with the first one as origin: entry 1 is point
    // 5, sqrt(5) away from point 4.
    ASSERT_TRUE(s.AllocPnt2dBuff(3, &list));
    ASSERT_EQ(buff.Count(), 3);
    EXPECT_EQ(buff[0], V2(0, 0));
    EXPECT_NEAR(buff[1].Length(), std::sqrt(5.0), 1e-12);
    // Type 2 is indexed by point number instead, so three points need 7 entries to reach number 6,
    // and numbers not listed stay at zero. Entry 6 lies 2 from the origin, point 4. Without a list
    // this type is refused.
    ASSERT_TRUE(s.AllocPnt2dBuff(2, &list));
    ASSERT_EQ(buff.Count(), 7);
    EXPECT_EQ(buff[0], V2());
    EXPECT_NEAR(buff[6].Length(), 2, 1e-12);
    EXPECT_FALSE(s.AllocPnt2dBuff(2));
    EXPECT_FALSE(s.AllocPnt2dBuff(4));

    // Without a plane: two outline corners, or a list in a line.
    Points<double> pts;
    Loops src;
    AddLoops(pts, src, {{V2(0, 0), V2(1, 0)}});
    const Isl two(pts, nullptr, src, -1);
    EXPECT_FALSE(two.AllocPnt2dBuff(0));
    DynamicArray<int> pair;
    pair.Add(0, 2);
    pair.Add(1, 2);
    EXPECT_FALSE(two.AllocPnt2dBuff(3, &pair));
}

// Random islands in random planes: the buffer keeps every distance between
// corners.
TEST(PolygonIsland, PlaneBufferKeepsDistancesOnRandomPlanes) {
    std::mt19937 g(4947);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int trial = 0; trial < 40; ++trial) {
        V3 k(u(g), u(g), u(g));
        if (!k.Normalize())
            continue;
        // Crossing with a fixed direction gives an axis in the plane. If the normal happens to be
        // parallel to it the result has no length, and the trial is skipped.
        V3 i = k.Cross(V3(0.3, 0.5, 0.8));
        if (!i.Normalize())
            continue;
        const V3 j = k.Cross(i), o = RandPnt(g);
        Points<double> pts;
        Loops src;
        std::vector<std::vector<V2>> loops = {{V2(0, 0), V2(0, 10), V2(10, 10), V2(10, 0)}};
        loops.push_back({});
        // The limit is drawn again on each pass, so the hole gets 3 to 5 corners: a count below 3
        // always goes on, and 5 always stops.
        for (int n = 0; n < 3 + int(g() % 3); ++n)
            loops.back().push_back(V2(2 + 6 * (u(g) + 1) / 2, 2 + 6 * (u(g) + 1) / 2));
        AddLoops(pts, src, loops);
        // Into the random plane.
        Isl s(pts, nullptr, src, -1);
        // The corner and its table point are moved together, so code that reads either one sees
        // the same place.
        for (PntPos<double>& c : s.corners) {
            c.pos = o + i * c.pos.x + j * c.pos.y;
            pts[c.pnt].pos = c.pos;
        }
        ASSERT_TRUE(s.AllocPnt2dBuff(0)) << trial;
        const DynamicArray<Vec2<double>>& buff = Surface<double>::Pnt2dBuffC();
        for (const PntPos<double>& a : s.corners)
            for (const PntPos<double>& b : s.corners)
                EXPECT_NEAR((buff[a.pnt] - buff[b.pnt]).Length(), a.pos.Dist(b.pos), 1e-9) << trial;
    }
}

// The island as the model writer uses it: its plane buffer (type 0), its
// holes joined into one chain through bridges, and that chain cut into
// triangles covering the outline less the holes; on several threads at once
// as on one.
TEST(PolygonIsland, HolesJoinIntoOneChainThatEarClippingCovers) {
    for (const V3 shift : {V3(0, 0, 0), V3(0.5, -3, 2)}) {
        Points<double> pts;
        Loops src;
        // The outline runs counter-clockwise and the three holes clockwise, against it, in these
        // coordinates.
        std::vector<std::vector<V2>> loops = {{V2(0, 0), V2(10, 0), V2(10, 10), V2(0, 10)},
                                              {V2(2, 2), V2(2, 4), V2(4, 4), V2(4, 2)},
                                              {V2(6, 6), V2(6, 8), V2(8, 8), V2(8, 6)},
                                              {V2(6, 2), V2(7, 4), V2(8, 2)}};
        AddLoops(pts, src, loops);
        Isl s(pts, nullptr, src, -1);
        for (PntPos<double>& c : s.corners) {
            c.pos = V3(c.pos.x, c.pos.z, c.pos.y) + shift;  // the XZ plane
            pts[c.pnt].pos = c.pos;
        }
        auto run = [&s](DynamicArray<PntIhPntI>& chain, DynamicArray<Vec3<PntIhPntI>>& tris, double& area,
                        bool& cut) {
            // The buffer has to be filled first, since the joining of holes and the 2D positions
            // below work on it. A failed assertion leaves only this lambda, so the outputs keep
            // their starting values and the caller's own checks report it.
            ASSERT_TRUE(s.AllocPnt2dBuff(0));
            const DynamicArray<Vec2<double>>& buff = Surface<double>::Pnt2dBuffC();
            ASSERT_TRUE(IhToLwPolFnc(chain, s, false, 1e-9));
            DynamicArray<Vec2<double>> pos;
            for (const PntIhPntI& it : chain)
                pos.Add(buff[it.pnt], chain.Count());
            // The sum is twice the signed area of the outline. Its sign tells which way the
            // outline runs in the buffer's frame, and the triangle cutter is given that direction.
            double outline = 0;
            for (int k = 0; k < 4; ++k)
                outline += s.IslandPos2d(k).Cross(s.IslandPos2d((k + 1) % 4));
            cut = TripleLwPolygon(tris, nullptr, pos, chain, e_CwAcw(outline > 0 ? 1 : 0));
            area = 0;
            for (const Vec3<PntIhPntI>& t : tris)
                area += std::fabs((buff[t.y.pnt] - buff[t.x.pnt]).Cross(buff[t.z.pnt] - buff[t.x.pnt])) / 2;
        };
        DynamicArray<PntIhPntI> chain;
        DynamicArray<Vec3<PntIhPntI>> tris;
        double area = 0;
        bool cut = false;
        run(chain, tris, area, cut);
        // Every corner, each hole entered and left through its bridge.
        ASSERT_EQ(chain.Count(), s.CalcPRefCount() + 2 * 3);
        EXPECT_EQ(chain[0], (PntIhPntI{0, 0, 0}));
        std::set<int> seen;
        for (const PntIhPntI& it : chain) {
            EXPECT_EQ(it.pnt, s.Pnt(PntTopo{-1, it.loop, it.corner, 0}));
            seen.insert(it.pnt);
        }
        EXPECT_EQ(int(seen.size()), s.CalcPRefCount());
        EXPECT_TRUE(cut);
        EXPECT_EQ(tris.Count(), chain.Count() - 2);
        EXPECT_NEAR(area, 100 - 4 - 4 - 2, 1e-9);

        std::vector<std::thread> threads;
        // Whole ints are used because threads write neighbouring entries at the same time; a
        // vector of bool may pack several flags into one word.
        std::vector<int> same(4, 0);
        for (int k = 0; k < 4; ++k)
            threads.emplace_back([&, k] {
                // Each thread fills its own chain and triangles and fetches the buffer inside the
                // lambda. Only the island is shared, and it is just read.
                DynamicArray<PntIhPntI> c;
                DynamicArray<Vec3<PntIhPntI>> t;
                double a = 0;
                bool ok = false;
                run(c, t, a, ok);
                same[size_t(k)] = ok && c.Count() == chain.Count() &&
                                  std::equal(c.begin(), c.end(), chain.begin()) &&
                                  std::fabs(a - area) < 1e-12;
            });
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(same, std::vector<int>(4, 1));
    }
}

// Closed curves become loops: one corner per segment, from its first point.
TEST(PolygonIsland, LoopsFromClosedCurves) {
    IslFix f;
    Container<BaseCurve<double>> curves;
    for (const std::vector<int>& l : {std::vector<int>{0, 1, 2, 3}, std::vector<int>{4, 5, 6}}) {
        DynamicArray<int> idx;
        for (int p : l)
            idx.Add(p, 4);
        curves.Add(new NurbsCurve<double>(f.pts, idx, true), 2);
    }
    // A null curve still takes a place in the loop list, as an empty loop, so the loops keep the
    // numbering of the curves.
    curves.Add(nullptr, 4);
    const Isl s(f.pts, nullptr, curves, 0);
    ASSERT_EQ(s.IhCount(), 3);
    EXPECT_EQ(Pnts(s, 0), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Pnts(s, 1), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(s.EdgCount(2), 0);
    EXPECT_EQ(s.Orient(), 0);
    EXPECT_EQ(s.corners[5].pos, V3(2, 3, 0));
    EXPECT_EQ(s.box.max, V3(4, 4, 0));
}

TEST(PolygonIsland, PointsForCornersTangentsAndRecords) {
    IslFix f;
    Isl& s = *f.isl;
    s.corners[5].pnt = -1;
    // The position differs from point 5 at (2, 3), so the check further down shows that the new
    // point is made from the corner and not from the old entry.
    s.corners[5].pos = V3(2, 3.5, 0);
    // A corner without a point is added to the end of the table, so its number is the former
    // count, 7. Corners that have a point keep it.
    s.RefreshNoPnt(f.pts);
    EXPECT_EQ(s.corners[5].pnt, 7);
    ASSERT_EQ(f.pts.Count(), 8);
    EXPECT_EQ(f.pts[7].pos, V3(2, 3.5, 0));
    EXPECT_EQ(s.corners[4].pnt, 4);

    BRay3<double> ray;
    ASSERT_TRUE(s.CalcEdgTan(ray, EdgTopo{-1, 0, 3}, e_TanPos(0)));
    EXPECT_NEAR(std::fabs(ray.d.x), 1, 1e-12);
    // A hole of three edges has no edge 3, so the tangent is refused and not wrapped to edge 0.
    EXPECT_FALSE(s.CalcEdgTan(ray, EdgTopo{-1, 1, 3}, e_TanPos(0)));
    EXPECT_FALSE(s.CalcEdgTan(ray, EdgTopo{-1, 2, 0}, e_TanPos(0)));

    std::unique_ptr<ElemRemapUv<double>> rec(s.CalcElemRemapUv(0));
    EXPECT_NE(rec, nullptr);
    Container<Element<double>> out;
    // An island with a hole cannot be split into quads; the call returns false and adds nothing to
    // the output.
    EXPECT_FALSE(s.CalcQuad(f.pts, out, 1e-9));
    EXPECT_EQ(out.Count(), 0);
}

}  // namespace PolygonIslandTest
