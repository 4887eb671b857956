// Flat surface element edits: weights, welding within and across elements,
// aligning to a direction, repair of degenerate edges and normals, edge
// refinement, splitting loops at picked points (random picks keep the
// loop's shape), and extrusion of slabs and of faces along rays.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/intersect/CutSegLeg.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/SurfTopo.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"

namespace FSurfEditTest {

namespace {

using V = Vec3<double>;
using Seg = BaseSeg<double>;
using Segs = Container<Seg>;
using Line = LineSegment<double>;
using PickAt = FSurf::PickAt;

DynamicArray<int> Idx(const std::vector<int>& v) {
    // The second argument of Add is the step by which a full list grows, here and throughout these
    // tests; it does not limit the length.
    DynamicArray<int> a;
    for (int i : v)
        a.Add(i, 8);
    return a;
}

// A ray along +z from every point of the table.
DynamicArray<BRay3<double>> UpRays(const Points<double>& pts) {
    DynamicArray<BRay3<double>> rays;
    // Ray i starts at store point i, so the result is a table looked up by point index. It covers
    // the points present at the time of the call: build it after the last point of the faces to be
    // extruded.
    for (int i = 0; i < pts.Count(); ++i) {
        BRay3<double> r;
        r.o = pts.Pos(i);
        r.d = V(0, 0, 1);
        rays.Add(r, pts.Count());
    }
    return rays;
}

// Helpers shared by the tests. Each test runs on a fresh fixture and so on an empty point store,
// and the store outlives the surfaces a test body builds on it. Edges name their ends by index
// into this store, which is why most expectations compare indices rather than positions.
class FSurfEditTest : public ::testing::Test {
protected:
    Points<double> pts;

    // Adds a point even where one already lies at the same position; the welding tests need such
    // twins with different indices.
    int P(const V& p) { return pts.AddPoint(p, 64); }
    // A face of lines through new points at the positions.
    std::unique_ptr<FSurf> Poly(const std::vector<V>& pos) {
        // Line i of the loop runs from corner i to corner i + 1 and the last one returns to corner
        // 0, so [0][i]->Pnt(0) is corner i. The box is refreshed at the end because welding across
        // elements first compares boxes.
        std::vector<int> idx;
        for (const V& p : pos)
            idx.push_back(P(p));
        auto f = std::make_unique<FSurf>(pts);
        f->AllocPolygon(Idx(idx));
        f->RefreshBoxRecur();
        return f;
    }
    Seg* Cubic(const std::vector<V>& p, bool closed) {
        // The control points become new store points through RefreshNoPnt, so even an end placed
        // on an existing corner gets its own index. A test that needs a shared end must overwrite
        // the reference itself. The caller owns the result until it moves it into a curve.
        DynamicArray<V> a;
        for (const V& x : p)
            a.Add(x, 8);
        auto* s = new BSplineSegment<double>(a, e_p(3), closed);
        s->RefreshNoPnt(pts);
        if (closed)
            s->LockClosed();
        s->RefreshBox();
        return s;
    }
    static PickAt Pick(int seg, int pnt, double t) {
        // The segment index stands both in i and in the pick, while obj.first is the store point
        // the split is to pass through. The pick's loop is always 0: which loop is meant follows
        // from the position of the list in LoopPicks, as the hole's picks in
        // IncludePicksSplitsAtPickedPoints show.
        PickAt k;
        k.i = seg;
        k.obj.first = pnt;
        k.obj.second = ESurPick<double>(0, 0, seg, -1, t);
        return k;
    }
};

TEST_F(FSurfEditTest, WeightsAndWelding) {
    auto f = std::make_unique<FSurf>(pts);
    FSurf::Cur* c = f->AddEmptyCurM(1);
    DynamicArray<V> q;
    for (V p : {V(0, 0, 0), V(1, 1, 0), V(2, 0, 0)})
        q.Add(p, 4);
    // Three control points at degree 2 leave one inner point, number 1, whose weight is changed
    // below.
    auto* arc = new NurbsSegment<double>(q, nullptr, e_p(2), false);
    arc->RefreshNoPnt(pts);
    arc->RefreshBox();
    c->MoveSegBB(arc, 2);
    // The closing line reads the arc's store indices, so it can be made only after RefreshNoPnt
    // has assigned them. It joins the arc's last point to its first.
    c->MoveSegBB(new Line(pts, arc->Pnt(2), arc->Pnt(0)), 2);
    f->ChangeWeight(ESurPick<double>(0, 0, 0, 1, 0), 0.5);
    EXPECT_DOUBLE_EQ(f->PickPntWght(ESurPick<double>(0, 0, 0, 1, 0)), 0.5);
    // These two picks must be ignored. The arc has points 0 to 2 and the surface has only loop 0;
    // nothing is compared afterwards, the calls just have to return.
    f->ChangeWeight(ESurPick<double>(0, 0, 0, 7, 0), 0.5);  // no such control point
    f->ChangeWeight(ESurPick<double>(0, 3, 0, 1, 0), 0.5);  // no such loop

    // A square outline and a hole whose corner lies on an outline corner at
    // another point index: the hole takes the outline's point.
    auto g = Poly({V(0, 0, 0), V(4, 0, 0), V(4, 4, 0), V(0, 4, 0)});
    const int dup = P(V(4, 4, 0));
    g->AllocPolygon(Idx({P(V(1, 1, 0)), P(V(3, 1, 0)), dup}));
    // The box has to be renewed because the hole was added after Poly had computed it.
    g->RefreshBoxRecur();
    EXPECT_TRUE(g->MergeSurfPoints(1e-9));
    EXPECT_EQ((*g)[1][1]->Pnt(1), (*g)[0][1]->Pnt(1));
    EXPECT_FALSE(g->MergeSurfPoints(1e-9));  // nothing left to weld

    // Across elements, with listed points, a segment and a NURBS surface.
    auto h = Poly({V(4, 0, 0), V(8, 0, 0), V(8, 4, 0), V(4, 4, 0)});
    // The two squares touch along x = 4. The surface the method is called on takes over the
    // indices of the argument, so h's corner 0 becomes the end of g's first line.
    EXPECT_TRUE(h->MergeSurfPointsBB(*g, 1e-9));
    EXPECT_EQ((*h)[0][0]->Pnt(0), (*g)[0][0]->Pnt(1));
    auto far = Poly({V(40, 0, 0), V(48, 0, 0), V(48, 4, 0)});
    EXPECT_FALSE(far->MergeSurfPointsBB(*g, 1e-9));  // boxes apart

    // This one triangle is welded three times, each time to a different kind of partner: corner 2
    // to a listed point, corner 0 to the end of a segment and corner 1 to a net point. The order
    // matters, since the probe also has an end on corner 1 and the net check reads that corner
    // last.
    auto k = Poly({V(0, 0, 1), V(1, 0, 1), V(1, 1, 1)});
    const int lone = P(V(1, 1, 1));
    Box3<double> b;
    b += V(1, 1, 1);
    EXPECT_TRUE(k->MergeSurfPointsBB(b, Idx({lone}), 1e-9));
    EXPECT_EQ((*k)[0][2]->Pnt(0), lone);
    Line probe(pts, P(V(0, 0, 1)), P(V(1, 0, 1)));
    probe.RefreshBox();
    EXPECT_TRUE(k->MergeSurfPointsBB(probe, 1e-9));
    EXPECT_EQ((*k)[0][0]->Pnt(0), probe.Pnt(0));

    // The net point [u][v] lies at (u, v, 1), so net[1][0] coincides with corner 1 of the triangle
    // at (1, 0, 1).
    std::unique_ptr<NSurf> ns(nsurftest::Make(pts, 1, 1, 2, 2, [](int u, int v) { return V(u, v, 1); }));
    EXPECT_TRUE(k->MergeSurfPointsBB(*ns->surf, 1e-9));
    EXPECT_EQ((*k)[0][1]->Pnt(0), ns->surf->net[1][0].pnt);
    auto m = Poly({V(0, 0, 1), V(1, 0, 1), V(1, 1, 1)});
    // The same weld reached through the general surface type instead of the net itself; the result
    // must not depend on which overload is called.
    EXPECT_TRUE(m->MergeSurfPointsBB(static_cast<const Surf&>(*ns), 1e-9));
    EXPECT_EQ((*m)[0][0]->Pnt(0), ns->surf->net[0][0].pnt);

    Container<Surf> out;
    SurfTopo topo(out, pts);
    Container<Segs> shared;
    // The flat surface declines this subdivision: it answers false and must leave the output list
    // empty.
    EXPECT_FALSE(g->SubDivide(out, pts, shared, topo, 2, 1e-9, 1));
    EXPECT_EQ(out.Count(), 0);
}

TEST_F(FSurfEditTest, AlignAndRepairNormals) {
    // Collinear first edges: the outline turns until a normal exists, and
    // the turn stays.
    auto f = Poly({V(0, 0, 0), V(1, 0, 0), V(2, 0, 0), V(3, 0, 0), V(3, 1, 0)});
    const int first = (*f)[0][0]->Pnt(0);
    V n;
    // Whether the collinear start yields a normal is recorded, not demanded. Only when there was
    // none must the first corner have moved on, which is checked after the alignment.
    const bool had = f->CalcNorm(n);
    f->AlignSurf(V(0, 0, 1));
    ASSERT_TRUE(f->CalcNorm(n));
    EXPECT_GT(n.z, 0);
    if (!had) {
        EXPECT_NE((*f)[0][0]->Pnt(0), first);
    }
    // The outline runs anticlockwise seen from +z, so this second call has to reverse it, whereas
    // the first only had to find a normal.
    f->AlignSurf(V(0, 0, -1));
    ASSERT_TRUE(f->CalcNorm(n));
    EXPECT_LT(n.z, 0);

    struct Case {
        const char* name;
        std::vector<V> pos;
        // The first value is the expected return value and the second the expected output flag.
        // They are separate answers, although they agree in both cases here.
        bool repaired, bad;
    };
    const Case cases[] = {{"has a normal", {V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)}, false, false},
                          {"straight", {V(0, 0, 0), V(1, 0, 0), V(2, 0, 0)}, true, true}};
    for (const Case& k : cases) {
        auto g = Poly(k.pos);
        // Starts as the opposite of the expected value, so the check fails if the call leaves the
        // flag unwritten.
        bool bad = !k.bad;
        EXPECT_EQ(g->FixDegeneratedNorm(bad), k.repaired) << k.name;
        EXPECT_EQ(bad, k.bad) << k.name;
    }
    FSurf one(pts);
    one.AllocPolygon(Idx({P(V(0, 0, 0)), P(V(1, 0, 0))}));
    // Two corners give two lines, there and back. Dropping the last leaves a loop of a single
    // straight line, which has no normal from any starting corner.
    one.loops[0]->SegM().DeleteLast();
    bool bad = false;
    EXPECT_TRUE(one.FixDegeneratedNorm(bad));
    EXPECT_TRUE(bad);
}

TEST_F(FSurfEditTest, FixSingularDropsDegenerateEdgesAndLoops) {
    const int a = P(V(0, 0, 0));
    auto f = Poly({V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)});
    // A fourth outline edge that starts and ends on corner 0. It has no length and must go without
    // costing the loop its other three edges.
    f->loops[0]->MoveSegBB(new Line(pts, (*f)[0][0]->Pnt(0), (*f)[0][0]->Pnt(0)), 1);
    f->AllocPolygon(Idx({a, a}));  // a hole of two point-like lines
    f->AllocPolygon(Idx({P(V(1, 1, 0)), P(V(2, 1, 0)), P(V(2, 2, 0))}));
    // Set to true beforehand so that the false expected below must come from the call: losing a
    // hole does not condemn the element.
    bool remove = true;
    EXPECT_TRUE(f->FixSingular(remove));
    EXPECT_FALSE(remove);
    EXPECT_EQ(f->IhCount(), 2);  // the point-like hole went, the others closed up
    EXPECT_EQ(f->EdgCount(0), 3);
    EXPECT_EQ(f->EdgCount(1), 3);
    // A second run finds nothing to repair, so the method settles after one pass.
    EXPECT_FALSE(f->FixSingular(remove));

    FSurf g(pts);
    g.AllocPolygon(Idx({a, a, a}));
    g.AllocPolygon(Idx({P(V(1, 1, 0)), P(V(2, 1, 0)), P(V(2, 2, 0))}));
    EXPECT_TRUE(g.FixSingular(remove));
    EXPECT_TRUE(remove);  // the outline is gone: the caller deletes the element
    // Without loops there is nothing to change, and the flag still reads true after the call.
    FSurf none(pts);
    EXPECT_FALSE(none.FixSingular(remove));
    EXPECT_TRUE(remove);
}

TEST_F(FSurfEditTest, RefineEdgeReplacesByEndPoints) {
    auto f = Poly({V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)});
    const int a = (*f)[0][0]->Pnt(0), b = (*f)[0][0]->Pnt(1);
    std::unique_ptr<Seg> fwd(Cubic({pts.Pos(a), V(1, -1, 0), V(3, -1, 0), pts.Pos(b)}, false));
    // Puts the cubic's ends on the edge's own store points. Cubic gave it new ones at the same
    // positions, and those would not be the ends of the edge.
    fwd->PM(0).pnt = a;
    fwd->PM(3).pnt = b;
    std::unique_ptr<Seg> back(fwd->Clone());
    back->Reverse();
    std::unique_ptr<Seg> other(Cubic({V(0, 0, 0), V(1, 1, 0), V(2, 1, 0), V(3, 0, 0)}, false));
    struct Case {
        const char* name;
        const Seg* seg;
        IhPntI at;
        int count;  // control points of edge 0 after
    };
    // All cases work on the same face, so the one that replaces the edge must stay last; the five
    // before it have to leave the line with its two points. The return value is -1 in every case,
    // which makes the point count the only sign of a replacement.
    const Case cases[] = {
        {"no loop", fwd.get(), {-1, 0}, 2},           {"no edge", fwd.get(), {0, -1}, 2},
        {"edge past the loop", fwd.get(), {0, 9}, 2}, {"loop past the element", fwd.get(), {4, 0}, 2},
        {"other ends", other.get(), {0, 0}, 2},       {"same ends", fwd.get(), {0, 0}, 4}};
    for (const Case& k : cases) {
        EXPECT_EQ(f->RefineEdge(pts, *k.seg, k.at), -1) << k.name;
        EXPECT_EQ((*f)[0][0]->Count(), k.count) << k.name;
    }
    auto g = Poly({V(0, 0, 0), V(4, 0, 0), V(4, 4, 0)});
    // The reversed copy is tied to the new face's edge with its ends crossed: it starts where the
    // edge ends. The replacement must therefore be turned, or the loop would no longer connect at
    // corner 0.
    back->PM(0).pnt = (*g)[0][0]->Pnt(1);
    back->PM(3).pnt = (*g)[0][0]->Pnt(0);
    EXPECT_EQ(g->RefineEdge(pts, *back, IhPntI{0, 0}), -1);
    ASSERT_EQ((*g)[0][0]->Count(), 4);
    EXPECT_EQ((*g)[0][0]->Pnt(0), (*g)[0][2]->Pnt(1));  // turned to run as the loop
}

TEST_F(FSurfEditTest, IncludePicksSplitsAtPickedPoints) {
    // Segment 0 a cubic: a pick at its start is ignored, two picks inside
    // (given out of order) split it in three on the picked points.
    auto f = std::make_unique<FSurf>(pts);
    FSurf::Cur* c = f->AddEmptyCurM(2);
    Seg* cub = Cubic({V(0, 0, 0), V(1, -1, 0), V(3, -1, 0), V(4, 0, 0)}, false);
    c->MoveSegBB(cub, 2);
    c->MoveSegBB(new Line(pts, cub->Pnt(3), cub->Pnt(0)), 2);
    c->closed = 1;
    FSurf::Cur* h = f->AddEmptyCurM(2);
    Seg* circle = Cubic({V(1, 0.2, 0), V(2, 0.1, 0), V(3, 0.2, 0), V(2, 0.5, 0)}, true);
    h->MoveSegBB(circle, 1);
    h->closed = 1;
    // Adds the curve's position at t to the store and returns its index, so that the picked point
    // and its parameter agree.
    auto onCurve = [&](const Seg& s, double t) {
        V p;
        s.CalcPnt(p, t);
        return P(p);
    };
    const double t0 = cub->StartT(), t1 = cub->EndT();
    // The later parameter is listed first: 0.7 of the range before 0.3. The pieces must still come
    // out in the order of the curve, from the start to pb, from pb to pa and from pa to the end.
    const double ta = t0 + 0.7 * (t1 - t0), tb = t0 + 0.3 * (t1 - t0);
    const int pa = onCurve(*cub, ta), pb = onCurve(*cub, tb);
    const double h0 = circle->StartT(), h1 = circle->EndT();
    const double hx = h0 + 0.25 * (h1 - h0), hy = h0 + 0.75 * (h1 - h0);
    const int px = onCurve(*circle, hx), py = onCurve(*circle, hy);
    const int start = cub->Pnt(0);  // the old segments go with the split
    FSurf::LoopPicks picks;
    auto* l0 = new ObjectArray<PickAt>();
    // Of the five picks only two take effect: this one lies on the segment's start, the fourth
    // names a point index beyond the store and the fifth a segment this loop of two does not have.
    l0->Add(Pick(0, P(V(0, 0, 0)), t0), 4);
    l0->Add(Pick(0, pa, ta), 4);
    l0->Add(Pick(0, pb, tb), 4);
    l0->Add(Pick(0, 1 << 30, 0.5 * (ta + tb)), 4);  // no such point
    l0->Add(Pick(5, pb, tb), 4);                    // no such segment
    picks.Add(l0, 2);
    auto* l1 = new ObjectArray<PickAt>();
    l1->Add(Pick(0, px, hx), 4);
    l1->Add(Pick(0, py, hy), 4);
    picks.Add(l1, 2);
    f->IncludePicks(pts, picks);
    ASSERT_EQ(f->IhCount(), 2);
    // Two cuts make three pieces of the open cubic, and the line follows as the fourth edge.
    ASSERT_EQ(f->EdgCount(0), 4);
    const Segs& o = (*f)[0];
    EXPECT_EQ(o[0]->Pnt(0), start);
    EXPECT_EQ(o[3]->Pnt(1), start);
    EXPECT_EQ(o[0]->Pnt(o[0]->Count() - 1), pb);
    EXPECT_EQ(o[1]->Pnt(0), pb);
    EXPECT_EQ(o[1]->Pnt(o[1]->Count() - 1), pa);
    EXPECT_EQ(o[2]->Pnt(0), pa);
    EXPECT_EQ(o[3]->SegType(), e_SegType_Line);  // moved over untouched
    // On a closed segment two cuts make two pieces, not three, because the part across the old
    // start stays in one piece. That start is no longer an end.
    ASSERT_EQ(f->EdgCount(1), 2);
    const Segs& hs = (*f)[1];
    EXPECT_EQ(hs[0]->Pnt(hs[0]->Count() - 1), hs[1]->Pnt(0));
    EXPECT_EQ(hs[1]->Pnt(hs[1]->Count() - 1), hs[0]->Pnt(0));
    // Which picked point begins the first piece is left open; the two starts must just be the two
    // picks.
    const int ends[2] = {hs[0]->Pnt(0), hs[1]->Pnt(0)};
    EXPECT_TRUE((ends[0] == px && ends[1] == py) || (ends[0] == py && ends[1] == px));
    // Splitting creates new control points, and each reference has to name a point that exists in
    // the store.
    for (int l = 0; l < 2; ++l)
        for (int e = 0; e < f->EdgCount(l); ++e)
            for (int i = 0; i < (*f)[l][e]->Count(); ++i)
                EXPECT_TRUE(pts.IsPnt((*f)[l][e]->Pnt(i)));
}

TEST_F(FSurfEditTest, RawCutsAreKeptAsGiven) {
    // Neither sorted nor merged: two cuts closer than the merge distance and
    // one out of order all stay, in the order added.
    Line l(V(0, 0, 0), V(1, 0, 0));
    CutSegLeg<double> cutter(l, e_PAxis_Persp);
    // The first two parameters differ by a millionth and the third lies before both, so merging or
    // sorting would change either the count or the order.
    const double ts[] = {0.5, 0.5 + 1e-6, 0.2};
    for (double t : ts) {
        SegCutLeg<double> c;
        c.t = t;
        cutter.AddCutRaw(c, 0);
    }
    ASSERT_EQ(cutter.CutCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cutter.CutAt(i)->t, ts[i]);
}

// Random picks on random open cubics: the pieces run through the picked
// points in order and lie on the old segment.
TEST_F(FSurfEditTest, RandomPicksKeepTheShape) {
    // A fixed seed repeats the same sequence on each run, so a failing iteration can be reproduced
    // from the number in the trace.
    std::mt19937 rng(6193);
    std::uniform_real_distribution<double> u(0, 1);
    for (int iter = 0; iter < 20; ++iter) {
        SCOPED_TRACE(iter);
        std::vector<V> cp;
        // Four to six control points. Their x values rise in steps of 2 while y varies between
        // -1.5 and 1.5, so the curve wanders without turning back on itself.
        for (int i = 0; i < 4 + iter % 3; ++i)
            cp.push_back(V(2 * i, 3 * (u(rng) - 0.5), 0));
        Seg* s = Cubic(cp, false);
        // The copy is the reference for the shape check, since the split replaces the original
        // segment.
        std::unique_ptr<Seg> ref(s->Clone());
        FSurf f(pts);
        FSurf::Cur* c = f.AddEmptyCurM(1);
        c->MoveSegBB(s, 2);
        c->MoveSegBB(new Line(pts, s->Pnt(s->Count() - 1), s->Pnt(0)), 2);
        const int n = 1 + iter % 4;
        std::vector<double> ts;
        auto* l0 = new ObjectArray<PickAt>();
        for (int k = 0; k < n; ++k) {
            // Keeps the parameter between 5 and 95 per cent of the range, because a pick on the
            // very start would be ignored and spoil the expected count. The picks are not sorted.
            const double t = s->StartT() + (0.05 + 0.9 * u(rng)) * (s->EndT() - s->StartT());
            V p;
            s->CalcPnt(p, t);
            l0->Add(Pick(0, P(p), t), 4);
            ts.push_back(t);
        }
        FSurf::LoopPicks picks;
        picks.Add(l0, 1);
        f.IncludePicks(pts, picks);
        // n cuts give n + 1 pieces, plus the closing line. The loop below stops at e = n and so
        // leaves that line out: it does not lie on the cubic.
        ASSERT_EQ(f.EdgCount(0), n + 2);
        for (int e = 0; e <= n; ++e) {
            const Seg& g = *f[0][e];
            for (int k = 0; k <= 8; ++k) {
                V p;
                g.CalcPnt(p, g.StartT() + k * (g.EndT() - g.StartT()) / 8);
                double best = 1e300;
                // Takes the distance to the nearest of 4001 samples on the old curve. The
                // tolerance below has to cover the spacing of these samples too, so fewer of them
                // would need a looser limit.
                for (int j = 0; j <= 4000; ++j) {
                    V q;
                    ref->CalcPnt(q, ref->StartT() + j * (ref->EndT() - ref->StartT()) / 4000);
                    best = std::min(best, (p - q).Length());
                }
                EXPECT_LT(best, 5e-3) << e << " " << k;
            }
            if (e > 0) {
                // Neighbouring pieces must share a store point, not merely a position; otherwise
                // the loop would come apart when a point is moved.
                EXPECT_EQ(f[0][e]->Pnt(0), f[0][e - 1]->Pnt(f[0][e - 1]->Count() - 1));
            }
        }
    }
}

TEST_F(FSurfEditTest, StaticExtrudeMakesSlabsAndFaces) {
    struct Case {
        double height, offset;
        int count;
        double baseZ, baseNz, topZ, topNz;
    };
    // The base lies at the offset and the other face at offset plus height, with both normals
    // pointing out of the slab. For height -2 the second face is at 1 - 2 = -1, so the base is the
    // upper one and its normal is +1. Height 0 gives a single face, whose last three values are
    // not read.
    const Case cases[] = {{2, 1, 6, 1, -1, 3, 1}, {-2, 1, 6, 1, 1, -1, -1}, {0, 1, 1, 1, 0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.height);
        Container<Segs> loops;
        auto* sq = new Segs();
        const V c[4] = {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0)};
        // These lines carry positions only and no store indices, so the extrusion has to add the
        // points itself; the growth of the store checks that.
        for (int i = 0; i < 4; ++i)
            sq->Add(new Line(c[i], c[(i + 1) % 4]), 4);
        loops.Add(sq, 1);
        Container<Surf> out;
        const int before = pts.Count();
        FSurf::Extrude(out, pts, loops, V(0, 0, 1), k.height, k.offset, 7);
        ASSERT_EQ(out.Count(), k.count);
        EXPECT_GT(pts.Count(), before);
        // Side walls come first in the list, then the top, and the base last. A square gives 4 + 2
        // = 6 elements.
        const Surf& base = *out[out.Count() - 1];
        ASSERT_TRUE(base.IsFSurf());
        EXPECT_EQ(base.mat, 7);
        EXPECT_NEAR(base.Box().min.z, k.baseZ, 1e-12);
        V n;
        if (k.count == 1) {
            EXPECT_EQ(base.IhCount(), 1);
            continue;
        }
        ASSERT_TRUE(base.CalcNorm(n));
        EXPECT_NEAR(n.z, k.baseNz, 1e-12);
        const Surf& top = *out[out.Count() - 2];
        EXPECT_NEAR(top.Box().min.z, k.topZ, 1e-12);
        ASSERT_TRUE(top.CalcNorm(n));
        EXPECT_NEAR(n.z, k.topNz, 1e-12);
    }
    // Without loops nothing may be created, even though the height is not zero.
    Container<Segs> none;
    Container<Surf> out;
    FSurf::Extrude(out, pts, none, V(0, 0, 1), 1, 0, 0);
    EXPECT_EQ(out.Count(), 0);
}

TEST_F(FSurfEditTest, ExtrudeAlongRaysWithSideWalls) {
    Container<Surf> surfs;
    auto f = Poly({V(0, 0, 0), V(2, 0, 0), V(2, 2, 0), V(0, 2, 0)});
    f->SetElemSketchMat(1, 2, 3);
    surfs.Add(f.release(), 1);
    SurfTopo topo(surfs, pts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    DynamicArray<bool> flags;
    flags.Add(true, 1);
    const DynamicArray<BRay3<double>> rays = UpRays(pts);
    // The extruded points go to a second store. The source store does not grow, so the rays and
    // the topology built over it remain valid for the second run below.
    Points<double> dst;
    Remap<double> rm(dst, pts, e_RemapMode(3));
    Container<Surf> out;
    Segs shared;
    EXPECT_TRUE(surfs[0]->Extrude(out, rm, shared, topo, flags, rays, 1.5, 4));
    ASSERT_GE(out.Count(), 1);
    const Surf& top = *out[0];
    EXPECT_TRUE(top.IsFSurf());
    // The third value given to SetElemSketchMat is the one that reappears as mat on the extruded
    // face.
    EXPECT_EQ(top.mat, 3);
    EXPECT_EQ(top.EdgCount(0), 4);
    EXPECT_NEAR(top.Box().min.z, 1.5, 1e-12);
    EXPECT_EQ(out.Count(), 5);  // the top and one wall per open edge
    // The list has one entry per edge of the topology, four here, and each was filled with the
    // offset edge made for it.
    EXPECT_EQ(shared.Count(), 4);
    for (int e = 0; e < shared.Count(); ++e)
        EXPECT_NE(shared[e], nullptr);
    // Unflagged: no walls.
    flags[0] = false;
    // The second run gets its own output, shared edges and target store, because those of the
    // first are already filled.
    Container<Surf> out2;
    Segs shared2;
    Points<double> dst2;
    Remap<double> rm2(dst2, pts, e_RemapMode(3));
    EXPECT_TRUE(surfs[0]->Extrude(out2, rm2, shared2, topo, flags, rays, 1.5, 4));
    EXPECT_EQ(out2.Count(), 1);
}

TEST_F(FSurfEditTest, ExtrudeOfWeldedNeighbours) {
    // Two squares on one edge. Both extruded: the second takes the first
    // one's offset edge and no wall stands between them. Only the first:
    // a wall on the shared edge, which is not open, so the answer is false.
    Container<Surf> surfs;
    const int a = P(V(0, 0, 0)), b = P(V(1, 0, 0)), c = P(V(1, 1, 0)), d = P(V(0, 1, 0)), e = P(V(2, 0, 0)),
              g = P(V(2, 1, 0));
    // The squares share points b and c by index. The first runs along that edge from b to c, the
    // second from c to b, so the topology counts 4 + 4 - 1 = 7 edges.
    for (const std::vector<int>& q : {std::vector<int>{a, b, c, d}, std::vector<int>{b, e, g, c}}) {
        auto* f = new FSurf(pts);
        f->AllocPolygon(Idx(q));
        f->RefreshBoxRecur();
        surfs.Add(f, 2);
    }
    SurfTopo topo(surfs, pts);
    topo.AllocPntSurfI();
    topo.AllocEdges();
    ASSERT_EQ(topo.EdgCount(), 7);
    const DynamicArray<BRay3<double>> rays = UpRays(pts);
    for (bool both : {true, false}) {
        SCOPED_TRACE(both);
        DynamicArray<bool> flags;
        flags.Add(true, 2);
        flags.Add(both, 2);
        Points<double> dst;
        Remap<double> rm(dst, pts, e_RemapMode(3));
        Container<Surf> out;
        // Both extrusions of a pass use this list and the same remap: that is how the second face
        // finds the offset edge the first one made.
        Segs shared;
        EXPECT_EQ(surfs[0]->Extrude(out, rm, shared, topo, flags, rays, 1, 8), both);
        // The top and a wall per edge only this extrusion reaches.
        EXPECT_EQ(out.Count(), both ? 4 : 5);
        if (!both)
            continue;
        EXPECT_TRUE(surfs[1]->Extrude(out, rm, shared, topo, flags, rays, 1, 8));
        // The second square adds four more elements, so its top is at index 4.
        ASSERT_EQ(out.Count(), 8);
        // The two tops meet on the same offset edge.
        const Seg* e0 = nullptr;
        const Seg* e1 = nullptr;
        // Looks for the edge at x = 1 in each top. The exact comparison holds because the rays run
        // along +z and leave x unchanged.
        for (int k = 0; k < 4; ++k) {
            const Seg* s0 = (*out[0])[0][k];
            const Seg* s1 = (*out[4])[0][k];
            if (dst.Pos(s0->Pnt(0)).x == 1 && dst.Pos(s0->Pnt(1)).x == 1)
                e0 = s0;
            if (dst.Pos(s1->Pnt(0)).x == 1 && dst.Pos(s1->Pnt(1)).x == 1)
                e1 = s1;
        }
        ASSERT_NE(e0, nullptr);
        ASSERT_NE(e1, nullptr);
        // The loops pass the common edge in opposite directions, so the ends match crosswise.
        EXPECT_EQ(e0->Pnt(0), e1->Pnt(1));
        EXPECT_EQ(e0->Pnt(1), e1->Pnt(0));
    }
}

}  // namespace

}  // namespace FSurfEditTest
