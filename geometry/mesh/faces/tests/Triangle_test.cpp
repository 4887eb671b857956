// Triangles: identity and corner addressing, walks, edges and normals,
// edits, the stored block, snapping, ray hits against a brute-force
// crossing, UVs and drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/tests/SegBodyBytes.h"
#include "geometry/mesh/FaceRemapUv.h"
#include "geometry/mesh/faces/Polygon2D.h"
#include "geometry/mesh/faces/Triangle.h"
#include "geometry/mesh/tests/FaceTestUtil.h"

namespace TriangleTest {

namespace {

using namespace facetest;
using Tri = Triangle<double>;
constexpr double kBig = std::numeric_limits<double>::max();

// Points 0 (0, 0), 1 (0, 2), 2 (2, 0) in the XY plane: clockwise seen
// from +z, as host faces are.
struct TriFix {
    // The triangle is built over pts, so pts is declared first: members die in reverse order, and
    // the table then outlives the triangle.
    Points<double> pts;
    std::unique_ptr<Tri> t;
    TriFix(V3 a = V3(0, 0, 0), V3 b = V3(0, 2, 0), V3 c = V3(2, 0, 0)) {
        const int idx[3] = {pts.AddPoint(a, 8), pts.AddPoint(b, 8), pts.AddPoint(c, 8)};
        t = std::make_unique<Tri>(pts, nullptr, idx);
    }
};

// Point numbers in corner order, so a test can compare a reordering with one vector instead of
// three separate checks.
std::vector<int> CornerPnts(const Tri& t) {
    return {t.corners[0].pnt, t.corners[1].pnt, t.corners[2].pnt};
}

}  // namespace

TEST(Triangle, IdentityAndCornerAddressing) {
    TriFix f;
    const Tri& t = *f.t;
    EXPECT_EQ(t.Type(), 2);
    EXPECT_EQ(t.Flag(), 4u);
    EXPECT_EQ(t.ElemSNapMask(), 64u);
    EXPECT_EQ(t.Orient(), 0);
    EXPECT_TRUE(t.IsOrient());
    EXPECT_TRUE(t.IsLinear());
    EXPECT_EQ(t.IhCount(), 1);
    EXPECT_EQ(t.EdgCount(0), 3);
    EXPECT_EQ(t.EdgCount(1), 0);
    EXPECT_EQ(t.CalcPRefCount(), 3);
    EXPECT_TRUE(t.bubble.IsActive());
    EXPECT_TRUE(t.box.set);
    struct Case {
        int edge, pnt, corner;
    };
    // Corner = (edge + pnt) % 3: edge 2 runs from corner 2 back to corner 0, so (2, 1) gives (2 +
    // 1) % 3 = 0. Neighbouring edges share a corner, which is why (0, 1) names corner 1 just as
    // (1, 0) would.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 1}, Case{1, 1, 2}, Case{2, 0, 2}, Case{2, 1, 0}}) {
        PntTopo p;
        p.edge = c.edge;
        p.pnt = c.pnt;
        EXPECT_EQ(t.Pnt(p), c.corner) << c.edge << "," << c.pnt;
        V3 q;
        t.CalcIsoPnt(q, p);
        EXPECT_EQ(q, f.pts[c.corner].pos);
        EXPECT_EQ(t.CalcEdgIsoT(p), c.pnt == 0 ? 0.0 : 1.0);
    }
    // Edge 1 joins (0, 2) and (2, 0), so its length is sqrt(4 + 4) = sqrt(8). It is straight:
    // degree 1 over the range 0 to 1, with no knots.
    const EdgTopo e{-1, 0, 1};
    EXPECT_FALSE(t.IsEdgClosed(e));
    EXPECT_FALSE(t.IsEdgClosedLocked(e));
    EXPECT_FALSE(t.IsEdgKnot(e));
    EXPECT_EQ(t.EdgDegree(e), 1);
    EXPECT_EQ(t.CalcEdgRangeT(e).low, 0.0);
    EXPECT_EQ(t.CalcEdgRangeT(e).high, 1.0);
    EXPECT_DOUBLE_EQ(t.CalcEdgLength(e), std::sqrt(8.0));
    // An empty triangle: no points, at the origin.
    Tri empty(&f.pts);
    // A corner without a point has -1 for point and state, and an empty UV run that starts at -1
    // with count 0.
    for (const PntPos<double>& c : empty.corners) {
        EXPECT_EQ(c.pnt, -1);
        EXPECT_EQ(c.state, -1);
        EXPECT_EQ(c.uv, Interval(-1, 0));
    }
}

TEST(Triangle, WalksVisitEveryPlaceOnceAndWrap) {
    TriFix f;
    const Tri& t = *f.t;
    // (edge, pnt) after each step from (0, 0), and whether it answered true.
    struct Step {
        int edge, pnt;
        bool ok;
    };
    // Runs n steps from a default PntTopo and records the place reached after each step with the
    // answer given. The walks below all step the place in and out through the same reference.
    auto walk = [&](auto step, int n) {
        std::vector<Step> out;
        PntTopo p;
        for (int i = 0; i < n; ++i) {
            const bool ok = step(p);
            out.push_back({p.edge, p.pnt, ok});
        }
        return out;
    };
    // ASSERT_EQ needs a function returning void and leaves only this lambda, so a length mismatch
    // ends one comparison and the later walks still run.
    auto eq = [](const std::vector<Step>& a, const std::vector<Step>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i].edge == b[i].edge && a[i].pnt == b[i].pnt && a[i].ok == b[i].ok) << i;
    };
    // A forward walk answers false on the step that brings it back to its start. A do-while loop
    // over it therefore handles each corner once: 0, 1, 2, then stop.
    eq(walk([&](PntTopo& p) { return t.IterElemP(p); }, 3), {{1, 0, true}, {2, 0, true}, {0, 0, false}});
    eq(walk([&](PntTopo& p) { return t.IterElemEdgPnt(p); }, 6),
       {{0, 1, true}, {1, 0, true}, {1, 1, true}, {2, 0, true}, {2, 1, true}, {0, 0, false}});
    // Backwards from (0, 0) the very first step wraps, so false comes first here and the remaining
    // five steps answer true.
    eq(walk([&](PntTopo& p) { return t.IterElemEdgPntRev(p); }, 6),
       {{2, 1, false}, {2, 0, true}, {1, 1, true}, {1, 0, true}, {0, 1, true}, {0, 0, true}});
    // These two stay on the edge they start on and only switch between its two ends; the wrap rule
    // is the same as for the whole element.
    eq(walk([&](PntTopo& p) { return t.IterEdgPnt(p); }, 2), {{0, 1, true}, {0, 0, false}});
    eq(walk([&](PntTopo& p) { return t.IterEdgPntRev(p); }, 2), {{0, 1, false}, {0, 0, true}});
    // Edges go 1, 2, then 0 with false. The single step back from edge 0 wraps at once to edge 2,
    // so it answers false as well.
    EdgTopo e{-1, 0, 0};
    EXPECT_TRUE(t.IterElemEdgFwd(e));
    EXPECT_TRUE(t.IterElemEdgFwd(e));
    EXPECT_FALSE(t.IterElemEdgFwd(e));
    EXPECT_EQ(e.edge, 0);
    EXPECT_FALSE(t.IterElemEdgRev(e));
    EXPECT_EQ(e.edge, 2);
    // Clockwise: the orientation-driven walk forwards for 0, backwards for 1.
    PntTopo p;
    t.IterElemEdgPnt(p, e_CwAcw_Cw);
    EXPECT_EQ(p.pnt, 1);
    // The place is reset because the clockwise step above has already moved it to (0, 1); the
    // backward step must start from (0, 0) to land on edge 2.
    p = PntTopo();
    t.IterElemEdgPnt(p, e_CwAcw_Acw);
    EXPECT_EQ(p.edge, 2);
}

TEST(Triangle, EdgesNormalCentreAndTangents) {
    TriFix f;
    const Tri& t = *f.t;
    // The caller owns the segment that CalcEtpSeg returns, hence the unique_ptr. Edge 1 runs from
    // corner 1 at t = 0 to corner 2 at t = 1.
    std::unique_ptr<BaseSeg<double>> s(t.CalcEtpSeg(EdgTopo{-1, 0, 1}));
    ASSERT_NE(s, nullptr);
    V3 a, b;
    s->CalcPnt(a, 0);
    s->CalcPnt(b, 1);
    EXPECT_EQ(a, V3(0, 2, 0));
    EXPECT_EQ(b, V3(2, 0, 0));
    // Edges are 0 to 2 and the only valid middle index is 0, as IhCount is 1; anything outside
    // gives null and no segment.
    EXPECT_EQ(t.CalcEtpSeg(EdgTopo{-1, 0, 3}), nullptr);
    EXPECT_EQ(t.CalcEtpSeg(EdgTopo{-1, 1, 0}), nullptr);
    // The last field of SurfEtp turns the edge round: edge 1 starts at (0, 2, 0), but here t = 0
    // lies at its other end, (2, 0, 0).
    std::unique_ptr<BaseSeg<double>> r(t.CalcSEtpSeg(SurfEtp{-1, 0, 1, 1}));
    r->CalcPnt(a, 0);
    EXPECT_EQ(a, V3(2, 0, 0));
    // A pick can name the edge too: edge 2 starts at corner 2, whatever the pick's own parameter
    // of 0.5 says.
    PolPick<double> pick(-1, 0, 2, -1, 0.5);
    std::unique_ptr<BaseSeg<double>> ps(t.CalcEtpSeg(pick));
    ps->CalcPnt(a, 0);
    EXPECT_EQ(a, V3(2, 0, 0));

    V3 n;
    ASSERT_TRUE(t.CalcSurfNorm(n));
    // Only the axis of the normal is checked here, not its side, so the test holds for either
    // sign.
    EXPECT_NEAR(std::fabs(n.z), 1, 1e-12);
    V3 c;
    // The centre is the mean of the corners: x = (0 + 0 + 2) / 3 and y = (0 + 2 + 0) / 3.
    t.CalcCenter(c);
    EXPECT_NEAR(c.x, 2.0 / 3, 1e-15);
    EXPECT_NEAR(c.y, 2.0 / 3, 1e-15);
    BRay3<double> ray;
    ASSERT_TRUE(t.CalcSurfRayI(ray));
    // The direction has unit length and follows edge 0, from (0, 0, 0) towards (0, 2, 0).
    EXPECT_EQ(ray.d, V3(0, 1, 0));
    PntTopo p;
    p.edge = 2;
    p.pnt = 1;
    // At the end of edge 2 the origin is corner 0, while the tangent still points along the edge,
    // from (2, 0, 0) to (0, 0, 0), which is -x.
    ASSERT_TRUE(t.CalcEdgIsoTan(ray, p));
    EXPECT_EQ(ray.o, V3(0, 0, 0));
    EXPECT_NEAR(ray.d.x, -1, 1e-15);
    ASSERT_TRUE(t.CalcEdgTan(ray, EdgTopo{-1, 0, 0}, e_TanPos_Mid));
    EXPECT_EQ(ray.o, V3(0, 1, 0));
    // Collinear corners have no normal.
    TriFix line(V3(0, 0, 0), V3(1, 1, 1), V3(2, 2, 2));
    EXPECT_FALSE(line.t->CalcSurfNorm(n));
}

TEST(Triangle, ShiftFlipAndDegenerateEdges) {
    TriFix f;
    Tri& t = *f.t;
    t.EdgDefer();
    // The shift is taken modulo 3: 5 % 3 = 2, so new corner k is old corner (k + 2) % 3, giving 2,
    // 0, 1.
    t.ShiftEdg(5);
    EXPECT_EQ(CornerPnts(t), (std::vector<int>{2, 0, 1}));
    // An edge number now means another pair of corners, so no segment for the old order may remain
    // in edgSegs.
    EXPECT_EQ(t.edgSegs.Count(), 0);
    // Flipping keeps corner 0 and swaps the other two: 2, 0, 1 becomes 2, 1, 0, which reverses the
    // winding.
    t.FlipNorm();
    EXPECT_EQ(CornerPnts(t), (std::vector<int>{2, 1, 0}));

    DynamicArray<bool> flags;
    // With no degenerate edge the answer is false, and CloneDelEdg given those flags returns an
    // equal copy instead of null.
    EXPECT_FALSE(t.CalcElemEdgErr(flags));
    std::unique_ptr<Element<double>> same(t.CloneDelEdg(f.pts, flags, nullptr));
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->IsEqual(t));

    // Corners 0 and 1 on one point with equal states: edge 0 degenerate.
    t.corners[1] = t.corners[0];
    // The corners now name points 2, 2, 0: edge 0 goes from 2 to 2, while edges 1 and 2 still join
    // different points. A triangle that loses an edge has no face left, so CloneDelEdg returns
    // null below.
    ASSERT_TRUE(t.CalcElemEdgErr(flags));
    ASSERT_EQ(flags.Count(), 3);
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
    EXPECT_FALSE(flags[2]);
    EXPECT_FALSE(t.IsValid());
    EXPECT_EQ(t.CloneDelEdg(f.pts, flags, nullptr), nullptr);
    // Another state is another reference.
    t.corners[1].state = 3;
    DynamicArray<bool> none;
    EXPECT_FALSE(t.CalcElemEdgErr(none));
}

TEST(Triangle, CopiesPicksAndNewPoints) {
    TriFix f;
    Tri& t = *f.t;
    t.mat = 4;
    t.sketch = 2;
    t.elemIndex = 9;
    std::unique_ptr<Element<double>> c(t.Clone(f.pts));
    // sketch and elemIndex get checks of their own, so the test does not depend on IsEqual
    // comparing them. The change to mat then shows that the material does take part in equality.
    EXPECT_TRUE(c->IsEqual(t));
    EXPECT_EQ(c->sketch, 2);
    EXPECT_EQ(c->elemIndex, 9);
    c->mat = 5;
    EXPECT_FALSE(c->IsEqual(t));
    Tri copy(&f.pts);
    copy.Copy(t);
    EXPECT_TRUE(copy.IsEqual(t));
    // Same point but another position is another corner.
    copy.corners[2].pos.z = 1;
    EXPECT_FALSE(copy.IsEqual(t));

    // Material and element index come from the triangle passed in, the corners from the three
    // arguments in the order given.
    Tri made(f.pts, t, t.corners[2], t.corners[0], t.corners[1]);
    EXPECT_EQ(made.mat, 4);
    EXPECT_EQ(made.elemIndex, 9);
    EXPECT_EQ(CornerPnts(made), (std::vector<int>{2, 0, 1}));

    // The system sends x to +y and y to -x, with its origin at (10, 0, 0). Corner 1 at (0, 2, 0)
    // thus lands on (10 - 2, 0, 0) = (8, 0, 0). The moved corner no longer sits on its table
    // point, so its point number is -1.
    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(10, 0, 0));
    std::unique_ptr<Element<double>> w(t.CloneCsToWorld(f.pts, cs, e_CloneP(0)));
    const auto& wt = static_cast<const Tri&>(*w);
    EXPECT_EQ(wt.corners[1].pos, V3(8, 0, 0));
    EXPECT_EQ(wt.corners[1].pnt, -1);
    EXPECT_EQ(wt.mat, 4);

    // A pick of the whole element carries just the element index. Edge and end stay -1, and the
    // parameter and distance hold the largest double as the mark for not set.
    std::unique_ptr<GeomPick<double>> ep(t.CalcElemPick(9));
    ASSERT_TRUE(ep->IsPolPick());
    const auto& pp = static_cast<const PolPick<double>&>(*ep);
    EXPECT_EQ(pp.ItemI(), 9);
    EXPECT_EQ(pp.Ih(), -1);
    EXPECT_EQ(pp.EdgI(), -1);
    EXPECT_EQ(pp.EdgPntI(), -1);
    EXPECT_EQ(pp.EdgT(), kBig);
    EXPECT_FALSE(pp.IsPos());
    EXPECT_EQ(pp.dist, kBig);
    // An edge pick names the edge by its start, so the end index is 0 and not -1 as in the element
    // pick.
    std::unique_ptr<GeomPick<double>> eg(t.CalcElemEdgPick(EdgTopo{9, 0, 2}));
    EXPECT_EQ(eg->EdgI(), 2);
    EXPECT_EQ(eg->EdgPntI(), 0);
    EXPECT_TRUE(eg->IsPolEdgI());

    Tri fresh(f.pts, nullptr, PntPos<double>(V3(1, 1, 1)), t.corners[0], PntPos<double>(V3(2, 1, 1)));
    // Numbers are handed out from 5 in corner order, only to corners without a point: corner 0
    // gets 5, corner 1 keeps point 0 and uses up no number, corner 2 gets 6.
    NewPntCnt cnt(5);
    fresh.AllocNewPntNoPnt(cnt);
    EXPECT_EQ(fresh.corners[0].pnt, 5);
    EXPECT_EQ(fresh.corners[0].state, 3);
    EXPECT_EQ(fresh.corners[1].pnt, 0);
    EXPECT_EQ(fresh.corners[2].pnt, 6);
    // RefreshNoPnt does add to the table. It still holds three points, as AllocNewPntNoPnt only
    // gave out numbers, so the new ones are 3 and 4.
    Tri loose(f.pts, nullptr, PntPos<double>(V3(1, 1, 1)), t.corners[0], PntPos<double>(V3(2, 1, 1)));
    loose.RefreshNoPnt(f.pts);
    EXPECT_EQ(loose.corners[0].pnt, 3);
    EXPECT_EQ(loose.corners[2].pnt, 4);
    EXPECT_EQ(f.pts[4].pos, V3(2, 1, 1));
}

// Snapping in the perspective view of the XY plane; the threshold is in
// viewport units.
TEST(Triangle, SnappingTakesCornersBeforeEdgesBeforeTheFace) {
    TriFix f;
    const Tri& t = *f.t;
    // As the cases below show, 0x10000 asks for corners, 0x800 for edges and 0x40 for the face;
    // 0x40 is the 64 that ElemSNapMask returns.
    const f_SnapMask all = f_SnapMask(0x10000 | 0x800 | 0x40);
    struct Case {
        double x, y;
        uint32_t mask;
        std::vector<uint32_t> kinds;
    };
    const std::vector<Case> cases = {
        {0.01, 0.01, all, {0x10000}},                // on corner 0: exactly one pick
        {0, 1, all, {0x800}},                        // middle of edge 0
        {0.5, 0.5, all, {0x40}},                     // inside
        {5, 5, all, {}},                             // far away
        {0.01, 0.01, 0x800 | 0x40, {0x800, 0x800}},  // the two edges at corner 0
        {0.01, 0.01, 0x10000 | 0x40, {0x10000}},     // a corner keeps the face out
        {0.5, 0.5, 0x10000 | 0x800, {}},             // the face not asked
        {0.5, 0.5, 0x08, {}},                        // quad faces only
    };
    for (const Case& c : cases) {
        View v;
        v.Cursor(c.x, c.y);
        Picks picks;
        picks.Add(nullptr, 4);  // the range starts after what was there
        const Interval r = t.CalcSnap(picks, v.ev, f_SnapMask(c.mask), 7, 0.05);
        // The null pick added above takes slot 0, so the new picks start at 1 and r.count covers
        // only what this call added.
        EXPECT_EQ(r.start, 1);
        ASSERT_EQ(r.count, int(c.kinds.size())) << c.x << "," << c.y << " " << c.mask;
        for (int i = 0; i < r.count; ++i) {
            EXPECT_EQ(uint32_t(picks[1 + i]->mask), c.kinds[i]);
            EXPECT_EQ(PolOf(picks, 1 + i).ItemI(), 7);
        }
    }
    View v;
    v.Cursor(0.5, 0.5);
    Picks picks;
    t.CalcSnap(picks, v.ev, all, 7, 0.05);
    ASSERT_EQ(picks.Count(), 1);
    const PolPick<double>& face = PolOf(picks, 0);
    // A hit on the face names no edge, and its position is the point of the plane under the
    // cursor.
    EXPECT_EQ(face.Ih(), -1);
    EXPECT_TRUE(face.IsPos());
    EXPECT_NEAR(face.pos.x, 0.5, 1e-12);
    EXPECT_NEAR(face.pos.z, 0, 1e-12);
    // The middle of edge 0 gives t = 0.5 and no end index. The picks are reset before each call
    // because CalcSnap appends to the list.
    v.Cursor(0, 1);
    picks.Reset();
    t.CalcSnap(picks, v.ev, all, 7, 0.05);
    ASSERT_EQ(picks.Count(), 1);
    EXPECT_EQ(PolOf(picks, 0).Ih(), 0);
    EXPECT_EQ(PolOf(picks, 0).EdgI(), 0);
    EXPECT_EQ(PolOf(picks, 0).EdgPntI(), -1);
    EXPECT_NEAR(PolOf(picks, 0).EdgT(), 0.5, 1e-9);
    v.Cursor(2, 0);
    picks.Reset();
    t.CalcSnap(picks, v.ev, all, 7, 0.05);
    ASSERT_EQ(picks.Count(), 1);
    // Corner 2 belongs to two edges, as the end of edge 1 and the start of edge 2; the pick names
    // it by the edge that starts there.
    EXPECT_EQ(PolOf(picks, 0).EdgI(), 2);
    EXPECT_EQ(PolOf(picks, 0).EdgPntI(), 0);
    EXPECT_EQ(picks[0]->p, V3(2, 0, 0));
}

TEST(Triangle, DegenerateTriangleGivesNoSnap) {
    TriFix f(V3(0, 0, 0), V3(1, 0, 0), V3(2, 0, 0));
    View v;
    v.Cursor(0, 0);
    Picks picks;
    // The cursor lies right on corner 0 and corners are asked for, yet a triangle with collinear
    // corners offers nothing, not even its corners or edges.
    const Interval r = f.t->CalcSnap(picks, v.ev, f_SnapMask(0x10000 | 0x800 | 0x40), 0, 0.05);
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(picks.Count(), 0);
}

// Random triangles and rays: a hit through the face where the brute-force
// crossing finds one (from either side), at the edge when the ray passes
// within tol of it, and none otherwise.
TEST(Triangle, RayHitsAgreeWithBruteForce) {
    // A fixed seed repeats the same triangles and rays on every run with the same library, so the
    // index printed on a failure can be traced again.
    std::mt19937 g(28);
    const double tol = 1e-3;
    int hits = 0, edges = 0, misses = 0;
    for (int i = 0; i < 3000; ++i) {
        Points<double> pts;
        const int idx[3] = {pts.AddPoint(RandPnt(g), 4), pts.AddPoint(RandPnt(g), 4),
                            pts.AddPoint(RandPnt(g), 4)};
        Tri t(pts, nullptr, idx);
        V3 n;
        // Triangles without a normal and directions without a length are skipped, since neither
        // gives a crossing to compare.
        if (!t.CalcSurfNorm(n))
            continue;
        const V3 a = pts[0].pos, b = pts[1].pos, c = pts[2].pos;
        V3 d = RandPnt(g) - RandPnt(g);
        if (!d.Normalize())
            continue;
        // The ray aims at the centroid plus a random offset, so that it sometimes crosses the face
        // and sometimes passes outside. It starts 20 units before that target, which keeps the
        // crossing in front of its origin.
        const V3 target = (a + b + c) * (1.0 / 3) + RandPnt(g, -3, 3);
        const BRay3<double> ray(target - d * 20, d);
        SurFoot<double> foot;
        const bool got = t.IterateRay(foot, ray, tol);
        const double edgeDist = std::min({ray.DistEdge(a, b), ray.DistEdge(b, c), ray.DistEdge(c, a)});
        const auto brute = RayTriangle(ray, a, b, c);
        // Three bands by distance to the nearest edge: below 0.0005 a hit on the edge is required,
        // above 0.002 the answer must match the brute force. In between nothing is checked,
        // because rounding near tol may tip the result either way.
        if (edgeDist < tol * 0.5) {
            ASSERT_TRUE(got) << i;
            EXPECT_LT(ray.Dist(foot.pnt), tol * 2) << i;
            EXPECT_LT(std::min({SegDist(foot.pnt, a, b), SegDist(foot.pnt, b, c), SegDist(foot.pnt, c, a)}),
                      1e-9);
            ++edges;
        } else if (brute && edgeDist > tol * 2) {
            ASSERT_TRUE(got) << i;
            EXPECT_LT(foot.pnt.Dist(*brute), 1e-7) << i;
            EXPECT_NEAR(foot.dist, ray.o.Dist(*brute), 1e-7);
            ++hits;
        } else if (!brute && edgeDist > tol * 2) {
            EXPECT_FALSE(got) << i;
            ++misses;
        }
    }
    // Without these counts the loop could pass while hardly ever reaching its checks. Rays close
    // to an edge are rare in random data, so edges has no minimum and fixed rays follow instead.
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
    // A ray passing just outside an edge, within tol: a hit at the edge.
    TriFix f;
    SurFoot<double> foot;
    ASSERT_TRUE(f.t->IterateRay(foot, BRay3<double>(V3(-0.0005, 1, 5), V3(0, 0, -1)), tol));
    EXPECT_NEAR(foot.pnt.x, 0, 1e-15);
    EXPECT_NEAR(foot.pnt.y, 1, 1e-12);
    // The distance runs from the ray's origin to the foot on the edge, not along the ray: 5 down
    // and 0.0005 sideways.
    EXPECT_NEAR(foot.dist, std::sqrt(25 + 0.0005 * 0.0005), 1e-9);
    // At 0.01 the ray passes ten times tol from the edge, so there is no hit.
    EXPECT_FALSE(f.t->IterateRay(foot, BRay3<double>(V3(-0.01, 1, 5), V3(0, 0, -1)), tol));
    (void)edges;
}

TEST(Triangle, UvFromTheCornersAndNoneWithoutArea) {
    Points<double> pts;
    // UV = (x + 2y, 3 - y) on map 1; map 0 only on the first two corners.
    const V3 p[3] = {V3(0, 0, 0), V3(0, 2, 1), V3(2, 0, 0)};
    int idx[3];
    for (int k = 0; k < 3; ++k)
        idx[k] = AddUvPnt(pts, p[k], 1, p[k].x + 2 * p[k].y, 3 - p[k].y);
    Tri t(pts, nullptr, idx);
    std::mt19937 g(5);
    std::uniform_real_distribution<double> u(-0.5, 1.5);
    // The UVs are linear in x and y, so interpolation must give the formula back at any point of
    // the plane, also where s + w > 1 or one of them is negative.
    for (int i = 0; i < 50; ++i) {
        const double s = u(g), w = u(g);  // also outside: no inside test
        const V3 q = p[0] + (p[1] - p[0]) * s + (p[2] - p[0]) * w;
        const PntUv<double> uv = t.CalcInterpPntUv(q, 1);
        ASSERT_EQ(uv.map, 1);
        EXPECT_NEAR(uv.u, q.x + 2 * q.y, 1e-12);
        EXPECT_NEAR(uv.v, 3 - q.y, 1e-12);
    }
    EXPECT_EQ(t.CalcInterpPntUv(p[0], 0).map, -1);
    // The record answers the same, for the maps the first corner has.
    std::unique_ptr<ElemRemapUv<double>> rec(t.CalcElemRemapUv(1));
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(rec->uvMapI.Count(), 1);
    EXPECT_EQ(rec->uvMapI[0], 1);
    // This point is corner 0 plus a quarter of the way to corner 1 and half of the way to corner
    // 2, so it lies in the plane; u = 1 + 2 * 0.5 = 2.
    const PntUv<double> at = rec->CalcPntUv(V3(1, 0.5, 0.25), 1);
    EXPECT_EQ(at.map, 1);
    EXPECT_NEAR(at.u, 2, 1e-12);
    // Collinear corners: no UV, not NaN.
    Points<double> line;
    int li[3];
    for (int k = 0; k < 3; ++k)
        li[k] = AddUvPnt(line, V3(k, k, 0), 1, k, k);
    Tri flat(line, nullptr, li);
    // The point asked for is corner 1 itself, but without area there are no weights to interpolate
    // with, so the map is -1.
    const PntUv<double> none = flat.CalcInterpPntUv(V3(1, 1, 0), 1);
    EXPECT_EQ(none.map, -1);
    EXPECT_FALSE(std::isnan(none.u));
    EXPECT_FALSE(std::isnan(none.v));
    // UVs whose interpolation overflows: no UV either.
    Points<double> big;
    const V3 q[3] = {V3(0, 0, 0), V3(0, 1, 0), V3(1, 0, 0)};
    int bi[3];
    for (int k = 0; k < 3; ++k)
        bi[k] = AddUvPnt(big, q[k], 1, k < 2 ? 1.5e308 : 0, 0);
    Tri huge(big, nullptr, bi);
    // Here the weights are 0.4, 0.4 and 0.2, so u = 0.8 * 1.5e308 = 1.2e308, which still fits. At
    // (-0.2, 1.2) corner 1 weighs 1.2 and u would be 1.8e308, above the largest double of about
    // 1.797e308.
    EXPECT_EQ(huge.CalcInterpPntUv(V3(0.2, 0.4, 0), 1).map, 1);
    EXPECT_EQ(huge.CalcInterpPntUv(V3(-0.2, 1.2, 0), 1).map, -1);
}

TEST(Triangle, DrawsItsEdgesAndLabels) {
    TriFix f;
    RecordVpt vp;
    f.t->Draw(vp, e_Col(3), nullptr);
    const auto lines = vp.Of(e_VptPrim::Line);
    ASSERT_EQ(lines.size(), 3u);
    // Lines come in edge order, each from its start corner to its end, so the last one closes the
    // outline at corner 0.
    EXPECT_EQ(lines[1].a, V3(0, 2, 0));
    EXPECT_EQ(lines[1].b, V3(2, 0, 0));
    EXPECT_EQ(lines[2].b, V3(0, 0, 0));
    EXPECT_EQ(lines[0].col, 3);
    vp.prims.clear();
    const CSys<double> cs(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3(0, 0, 5));
    f.t->DrawEdg(vp, EdgTopo{-1, 0, 2}, e_Col(1), "e2", &cs);
    const auto one = vp.Of(e_VptPrim::Line);
    ASSERT_EQ(one.size(), 1u);
    // The system only moves by 5 along z, so edge 2 is drawn from (2, 0, 5) to (0, 0, 5).
    EXPECT_EQ(one[0].a, V3(2, 0, 5));
    EXPECT_EQ(one[0].b, V3(0, 0, 5));
    // Either kind of text primitive will do for the label, as long as exactly one is drawn.
    ASSERT_EQ(vp.Of(e_VptPrim::TextPix).size() + vp.Of(e_VptPrim::Text).size(), 1u);
    vp.prims.clear();
    f.t->DrawEdgDots(vp, EdgTopo{-1, 0, 0}, 4, e_DashDot(0), e_Col(1), nullptr);
    f.t->DrawEdgDots(vp, EdgTopo{-1, 0, 0}, 4, e_DashDot(1), e_Col(1), nullptr);
    f.t->DrawEdgDots(vp, EdgTopo{-1, 0, 0}, 4, e_DashDot(2), e_Col(1), nullptr);
    // Three calls leave two primitives: style 0 draws dashes, style 1 dots and style 2 nothing.
    ASSERT_EQ(vp.prims.size(), 2u);
    EXPECT_EQ(vp.prims[0].kind, e_VptPrim::LineDashPix);
    EXPECT_EQ(vp.prims[0].spacing, 4);
    EXPECT_EQ(vp.prims[0].gap, 4);
    EXPECT_EQ(vp.prims[1].kind, e_VptPrim::LineDotPix);
}

TEST(Triangle, StoredBlockIsCornerTriples) {
    TriFix f;
    Tri& t = *f.t;
    t.mat = 3;
    t.sketch = 0;
    // An empty UV run may be stored as (0, 0) as well as (-1, 0); the block keeps the start as it
    // is.
    t.corners[2].uv = Interval(0, 0);
    const Bytes b = RecordBytes(t);
    // Eleven 32-bit values: material, sketch, then point, UV start and UV count for each corner.
    // Corner k thus begins at byte 8 + 12 * k, which the patched offsets below rely on.
    const Bytes want = Put().i32(3).i32(0).i32(0).i32(-1).i32(0).i32(1).i32(-1).i32(0).i32(2).i32(0).i32(0).b;
    EXPECT_EQ(b, want);
    Tri back(&f.pts);
    ASSERT_TRUE(ReadRecordBytes(back, b, 2018.494));
    EXPECT_TRUE(back.IsEqual(t));
    EXPECT_EQ(back.sketch, 0);
    // The block holds point numbers but no positions; those come from the point table of the
    // triangle that reads it, and the box is worked out again from them.
    EXPECT_EQ(back.corners[1].pos, V3(0, 2, 0));
    EXPECT_EQ(back.box.max, V3(2, 2, 0));
    // Every shorter prefix, from 0 to 43 bytes, has to be refused.
    for (size_t n = 0; n < b.size(); ++n) {
        Tri part(&f.pts);
        EXPECT_FALSE(ReadRecordBytes(part, Bytes(b.begin(), b.begin() + long(n)), 2020.0)) << n;
    }
    // Older data has no sketch field and keeps -1.
    Bytes old(b.begin(), b.begin() + 4);
    old.insert(old.end(), b.begin() + 8, b.end());
    Tri o(&f.pts);
    ASSERT_TRUE(ReadRecordBytes(o, old, 2018.4939));
    EXPECT_EQ(o.sketch, -1);
    EXPECT_EQ(o.mat, 3);
    EXPECT_EQ(CornerPnts(o), CornerPnts(t));
    // Byte 8 + 24 is the point number of corner 2. The table has points 0 to 2, so 3 is just past
    // its end.
    for (int32_t bad : {3, -5}) {
        Tri q(&f.pts);
        EXPECT_FALSE(ReadRecordBytes(q, Patched(b, 8 + 24, Put().i32(bad).b), 2020.0)) << bad;
    }
    // A corner's UV run must lie in the table's UV entries (none here, two
    // below); a refused block leaves the triangle as it was.
    const struct {
        int32_t first, count;
        int entries;
    } runs[] = {{0, 1, 0}, {-3, 2, 2}, {1, 2, 2}, {0, -1, 2}, {5, -2, 2}};
    for (const auto& r : runs) {
        TriFix g;
        for (int k = 0; k < r.entries; ++k)
            g.pts.uvs.Add(PntUv<double>{0, 0.5, 0.5}, 2);
        Tri q(&g.pts);
        // A good block is read first, so that there is a known state to compare with once the bad
        // block has been refused.
        ASSERT_TRUE(ReadRecordBytes(q, b, 2020.0));
        const Bytes bad = Patched(b, 8 + 4, Put().i32(r.first).i32(r.count).b);
        EXPECT_FALSE(ReadRecordBytes(q, bad, 2020.0)) << r.first << " " << r.count;
        EXPECT_TRUE(q.IsEqual(t)) << r.first << " " << r.count;
    }
    TriFix g;
    g.pts.uvs.Add(PntUv<double>{0, 0.5, 0.5}, 2);
    g.pts.uvs.Add(PntUv<double>{1, 0.5, 0.5}, 2);
    Tri q(&g.pts);
    // A run that ends exactly at the table's end is accepted: start 0 and count 2 over two
    // entries.
    EXPECT_TRUE(ReadRecordBytes(q, Patched(b, 8 + 4, Put().i32(0).i32(2).b), 2020.0));
    EXPECT_EQ(q.corners[0].uv, Interval(0, 2));
}

// The first three points of the projection are the corners: inside the
// clockwise picture and not within tol of an edge.
TEST(Triangle, PointInTheProjectedFace) {
    TriFix f;
    DynamicArray<int> list;
    for (int k = 0; k < 3; ++k)
        list.Add(k, 3);
    const CSys<double> world(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
    const Polygon2D<double> poly(f.pts, list, true, false, false, &world, false);
    struct Case {
        V2 p;
        bool in;
    };
    // (0.0005, 1) is inside but closer to edge 0 than the tolerance of 0.001, so it counts as out,
    // while (0.01, 0.01) is ten times that far from both legs. (1.5, 1.5) lies beyond the slanted
    // edge x + y = 2.
    for (const Case& c : {Case{V2(0.5, 0.5), true}, Case{V2(0.0005, 1), false}, Case{V2(-0.5, 1), false},
                          Case{V2(1.5, 1.5), false}, Case{V2(0.01, 0.01), true}})
        EXPECT_EQ(f.t->IsPntInSurface(poly, c.p, 1e-3), c.in) << c.p.x << "," << c.p.y;
    // A polygon without points contains nothing, even at a place that was inside above.
    const Polygon2D<double> empty;
    EXPECT_FALSE(f.t->IsPntInSurface(empty, V2(0.5, 0.5), 1e-3));
}

}  // namespace TriangleTest
