// Flat surface elements: construction from segments, point lists, host
// polygons over a surface topology and remapped patches; copies and
// attributes; the slots that refresh, move, turn over and evaluate; loop
// orientation, equality, picks, bubbles; indices the element does not have;
// random holed polygons against brute-force orientation and inside tests.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/base/Remap.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/FSurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/SurfTopo.h"

namespace FSurfTest {

namespace {

using V = Vec3<double>;
using Seg = BaseSeg<double>;
using Segs = Container<Seg>;
using Line = LineSegment<double>;

// gtest builds a new fixture for each test, so points that one test adds or moves never reach
// another. The table is a member because elements keep its address (PointsC() returns &pts) and
// must not outlive it; elements local to a test body are destroyed before the fixture is.
class FSurfTest : public ::testing::Test {
protected:
    Points<double> pts;

    // Points 0-3 the unit square, 4-7 a square hole inside it (anticlockwise
    // too), 8-9 two points off the square.
    void SetUp() override {
        // The tests write point numbers as literals, and a number is simply the order of
        // insertion, so a new point belongs at the end of this list. Points 0, 1 and 8 lie on one
        // straight line, which the orientation test relies on for its loop without a normal.
        for (V p : {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0.25, 0.25, 0), V(0.75, 0.25, 0),
                    V(0.75, 0.75, 0), V(0.25, 0.75, 0), V(2, 0, 0), V(2, 1, 0)})
            pts.AddPoint(p, 16);
    }
    static DynamicArray<int> Idx(const std::vector<int>& v) {
        DynamicArray<int> a;
        for (int i : v)
            a.Add(i, 8);
        return a;
    }
    // Square with the hole drawn clockwise.
    std::unique_ptr<FSurf> Holed() {
        // Edge e of a loop runs from entry e of its list to the next entry, the last one back to
        // the first. The outline's edge 1 is therefore 1 -> 2, while the hole's edge 2 is 6 -> 5
        // and its edge 3 is 5 -> 4; the picks further down count on this.
        auto f = std::make_unique<FSurf>(pts);
        f->AllocPolygon(Idx({0, 1, 2, 3}));
        f->AllocPolygon(Idx({4, 7, 6, 5}));
        f->RefreshBoxRecur();
        return f;
    }
    // A closed cubic through eight points of a circle, on new table points.
    Seg* Circle(double cx, double cy, double r) { return fsuretest::CircleCubic(pts, cx, cy, r); }
};

// Follows one element from empty to filled, then through clones and copies. The default words are
// -1, so the later values 3, 4 and 5 are chosen to differ from the defaults and from each other: a
// word that is lost or swapped shows up.
TEST_F(FSurfTest, ConstructionAndAttributes) {
    FSurf e(pts);
    EXPECT_EQ(e.elemIndex, -1);
    EXPECT_EQ(e.sketch, -1);
    EXPECT_EQ(e.mat, -1);
    EXPECT_EQ(e.IhCount(), 0);
    EXPECT_FALSE(e.IsValid());
    EXPECT_TRUE(e.IsFSurf());
    EXPECT_FALSE(e.IsNSurf());
    EXPECT_TRUE(e.IsLinear());  // no loops
    EXPECT_EQ(e.PointsC(), &pts);
    // A loop count of one is not enough for validity, because the loop also needs edges.
    e.AddEmptyCurM(1);
    EXPECT_FALSE(e.IsValid());  // an outline without segments

    Segs segs;
    for (int i = 0; i < 4; ++i) {
        segs.Add(new Line(pts, i, (i + 1) % 4), 4);
        // The segment boxes are set before the element is built, since the element's own box is
        // expected to be set straight after construction, with no refresh call in between.
        segs[i]->RefreshBox();
    }
    FSurf f(pts, segs);
    ASSERT_EQ(f.IhCount(), 1);
    EXPECT_EQ(f.EdgCount(0), 4);
    EXPECT_EQ(f.loops[0]->closed, 1);
    EXPECT_TRUE(f.Box().set);
    EXPECT_EQ(f.Box().max, V(1, 1, 0));
    EXPECT_NE(f[0][0], segs[0]);                  // clones
    EXPECT_EQ(f[0][2]->Pnt(0), segs[2]->Pnt(0));  // on the same points
    EXPECT_TRUE(f.IsValid());
    // The answer is false for 0 and for 1e9 alike, although the four corners all lie in the plane
    // z = 0, so a caller cannot use IsFlat to find out whether the loops are planar.
    EXPECT_FALSE(f.IsFlat(0));
    EXPECT_FALSE(f.IsFlat(1e9));

    // The hole reuses the outline's own segments. That makes no sensible face, but only the loop
    // count and the closed flag are looked at here.
    f.AddHole(segs, 2);
    EXPECT_EQ(f.IhCount(), 2);
    EXPECT_EQ(f.loops[1]->closed, 0);  // left to the next refresh
    f.RefreshNoPnt(pts);
    EXPECT_EQ(f.loops[1]->closed, 1);

    f.SetElemSketchMat(3, 4, 5);
    // This table stays empty. Clones are bound to it without any points being added, so whoever
    // clones onto another table has to supply the points that the copied numbers refer to.
    Points<double> other;
    std::unique_ptr<FSurf> c(f.Clone(other));
    std::unique_ptr<FSurf> n(f.CloneNoPnt(other));
    for (const FSurf* k : {c.get(), n.get()}) {
        EXPECT_EQ(k->elemIndex, 3);
        EXPECT_EQ(k->sketch, 4);
        EXPECT_EQ(k->mat, 5);
        EXPECT_EQ(k->IhCount(), 2);
        EXPECT_EQ(k->PointsC(), &other);
    }
    EXPECT_EQ((*c)[1][3]->Pnt(0), 3);
    EXPECT_EQ((*n)[1][3]->Pnt(0), -1);

    FSurf g(pts);
    // One loop of its own plus the two of f gives 3, and the material word is overwritten with 5.
    g.AllocPolygon(Idx({8, 9, 2}));
    g.Copy(f, false);  // appended after the loop it had
    EXPECT_EQ(g.IhCount(), 3);
    EXPECT_EQ(g.mat, 5);
    NSurf ns(pts);
    g.Copy(ns, false);  // another kind is refused
    EXPECT_EQ(g.IhCount(), 3);
}

// Edges that the topology already knows must be taken over in kind and turned to the direction of
// the new loop. Two inputs are covered: closed point lists, which repeat their first point, and a
// host polygon, which does not.
TEST_F(FSurfTest, PolygonFromHostLoopsTakesSharedEdges) {
    // A neighbour whose edge 1-8 is a two-point spline: the face takes it,
    // its other edges are lines.
    Container<Surf> surfs;
    auto* nb = new FSurf(pts);
    Segs ring;
    PntPos<double> a(pts.Pos(8), 8), b(pts.Pos(1), 1);
    // The new face walks this edge as 1 -> 8, against the neighbour. Its copy therefore has to be
    // reversed as well as stay a spline, which the end point checks on edge 1 below confirm.
    ring.Add(new BSplineSegment<double>(a, b), 3);  // runs 8 -> 1 in the neighbour
    ring.Add(new Line(pts, 1, 2), 3);
    ring.Add(new Line(pts, 2, 8), 3);
    nb->AddHole(ring, 1);
    nb->RefreshNoPnt(pts);
    surfs.Add(nb, 2);
    SurfTopo topo(surfs, pts);
    topo.AllocPntSurfI();
    topo.AllocEdges();

    FSurf f(pts);
    Container<DynamicArray<int>> lists;
    // Closed lists, the first point repeated at the end.
    lists.Add(new DynamicArray<int>(Idx({0, 1, 8, 9, 3, 0})), 2);
    lists.Add(new DynamicArray<int>(Idx({4, 7, 6, 5, 4})), 2);
    // Six entries with the first point repeated give five edges, and five entries give four. The
    // repeated point closes the loop and adds no edge of zero length.
    f.AllocPolygon(lists, topo);
    ASSERT_EQ(f.IhCount(), 2);
    ASSERT_EQ(f.EdgCount(0), 5);
    EXPECT_EQ(f.EdgCount(1), 4);
    EXPECT_EQ(f.loops[0]->closed, 1);
    EXPECT_EQ(f.loops[1]->closed, 1);
    // For e = 4 the expected end wraps to entry 0, so the edge is 3 -> 0. Of the five edges only 1
    // -> 8 also occurs in the neighbour, whose others are 1 -> 2 and 2 -> 8, so it alone is a
    // spline.
    for (int e = 0; e < 5; ++e) {
        const Seg* s = f[0][e];
        EXPECT_EQ(s->Pnt(0), Idx({0, 1, 8, 9, 3})[e]);
        EXPECT_EQ(s->Pnt(1), Idx({0, 1, 8, 9, 3})[(e + 1) % 5]);
        EXPECT_EQ(s->SegType(), e == 1 ? e_SegType_BSpline : e_SegType_Line) << e;
    }
    // From a host polygon without holes: the same outline.
    FSurf h(pts);
    EXPECT_TRUE(h.AllocPolygon(Pol(pts, Idx({0, 1, 8, 9, 3})), topo));
    ASSERT_EQ(h.EdgCount(0), 5);
    EXPECT_EQ(h[0][1]->SegType(), e_SegType_BSpline);
    // f has a hole and h has none, yet they are equal, because equality looks at the outline.
    EXPECT_TRUE(h.IsEqual(f));
    FSurf k(pts);
    // The corner list passes through 0 and 2 twice. The one after it leaves corner 1 for 8 and
    // comes straight back, enclosing nothing.
    EXPECT_FALSE(k.AllocPolygon(Pol(pts, Idx({0, 1, 2, 0, 3, 2})), topo));  // a corner twice
    EXPECT_FALSE(k.AllocPolygon(Pol(pts, Idx({0, 1, 8, 1, 2, 3})), topo));  // a spike
    // A hole over a bridge from corner 0: outline, then the hole.
    FSurf holed(pts);
    // The ring goes round the square, crosses from 0 to 4, goes round the hole, and its closing
    // step 4 -> 0 crosses back. The two bridge steps cancel, so ten corners leave 4 + 4 edges.
    // Corners 0 and 4 occur twice here and are still accepted, unlike in the two refused lists
    // above.
    ASSERT_TRUE(holed.AllocPolygon(Pol(pts, Idx({0, 1, 2, 3, 0, 4, 7, 6, 5, 4})), topo));
    ASSERT_EQ(holed.IhCount(), 2);
    ASSERT_EQ(holed.EdgCount(0), 4);
    ASSERT_EQ(holed.EdgCount(1), 4);
    // Only the membership of the points and the chaining of the hole's edges are checked, so
    // either loop may begin at any of its corners.
    for (int e = 0; e < 4; ++e) {
        EXPECT_LT(holed[0][e]->Pnt(0), 4);
        EXPECT_GE(holed[1][e]->Pnt(0), 4);
        EXPECT_EQ(holed[1][e]->Pnt(1), holed[1][(e + 1) % 4]->Pnt(0));
    }
    // Two corners span no face. The element k has been refused three times by now and still has no
    // loops, so a refusal leaves nothing half built.
    EXPECT_FALSE(k.AllocPolygon(Pol(pts, Idx({0, 1})), topo));
    EXPECT_EQ(k.IhCount(), 0);
    // Nothing in the topology: lines only.
    Container<Surf> none;
    SurfTopo empty(none, pts);
    FSurf g(pts);
    g.AllocPolygon(lists, empty);
    for (int e = 0; e < g.EdgCount(0); ++e)
        EXPECT_EQ(g[0][e]->SegType(), e_SegType_Line);
}

TEST_F(FSurfTest, PatchRemapCases) {
    Points<double> dst;
    struct Case {
        const char* name;
        int kind;  // 0 none, 1 one line, 2 circle, 3 two open lines, 4 closed triangle of lines
        bool ok;
        int loopSegs;
    };
    const Case cases[] = {{"empty", 0, false, 0},
                          {"single line", 1, false, 0},
                          {"closed curve", 2, true, 1},
                          {"open chain gets a closing line", 3, true, 3},
                          {"closed chain", 4, true, 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Segs segs;
        if (k.kind == 1)
            segs.Add(new Line(pts, 0, 1), 1);
        if (k.kind == 2)
            segs.Add(Circle(0.5, 0.5, 0.2), 1);
        if (k.kind == 3) {
            segs.Add(new Line(pts, 0, 1), 2);
            segs.Add(new Line(pts, 1, 2), 2);
        }
        if (k.kind == 4) {
            segs.Add(new Line(pts, 0, 1), 3);
            segs.Add(new Line(pts, 1, 2), 3);
            segs.Add(new Line(pts, 2, 0), 3);
        }
        // The remap is new for each case but dst is shared by them, so its points add up from case
        // to case. For this reason the loop below asks whether a number exists in dst and does not
        // compare numbers or counts.
        Remap<double> rm(dst, pts, e_RemapMode(3));
        FSurf f(dst);
        EXPECT_EQ(f.AllocPatchRemap(rm, segs), k.ok);
        EXPECT_EQ(f.IhCount(), k.ok ? 1 : 0);
        if (!k.ok)
            continue;
        EXPECT_EQ(f.EdgCount(0), k.loopSegs);
        EXPECT_EQ(f.loops[0]->closed, 1);
        for (int e = 0; e < f.EdgCount(0); ++e)
            for (int i = 0; i < f[0][e]->Count(); ++i)
                EXPECT_TRUE(dst.IsPnt(f[0][e]->Pnt(i)));
        const Seg* first = f[0][0];
        const Seg* last = f[0][f.EdgCount(0) - 1];
        // A closed curve that makes up the whole loop has no following edge to meet. It closes on
        // itself by repeating its first control points, as many as its degree: a cubic with 11
        // control points has the number of index 0 again at index 8.
        if (f.EdgCount(0) == 1) {
            EXPECT_EQ(first->closed, 1);
            EXPECT_EQ(first->Pnt(first->Count() - first->Degree()), first->Pnt(0));
        } else {
            EXPECT_EQ(last->Pnt(last->Count() - 1), first->Pnt(0));
        }
    }
}

// A chain counts as closed when its end meets its start. By that rule a line from point 0 to point
// 0 is closed although it has no length, and a chain without segments is not closed.
TEST_F(FSurfTest, IsClosedLockedTable) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> lines;
        bool closed;
    };
    const Case cases[] = {{"one line", {{0, 1}}, false},
                          {"line on one point", {{0, 0}}, true},
                          {"open chain", {{0, 1}, {1, 2}}, false},
                          {"closed chain", {{0, 1}, {1, 2}, {2, 0}}, true}};
    for (const Case& k : cases) {
        Segs segs;
        for (auto [a, b] : k.lines)
            segs.Add(new Line(pts, a, b), 4);
        EXPECT_EQ(FSurf::IsClosedLocked(segs, 1e-10), k.closed) << k.name;
    }
    Segs circle;
    circle.Add(Circle(0, 0, 1), 1);
    EXPECT_TRUE(FSurf::IsClosedLocked(circle, 1e-10));
    Segs none;
    EXPECT_FALSE(FSurf::IsClosedLocked(none, 1e-10));
}

TEST_F(FSurfTest, OrientationNormalFrameCentre) {
    // Loops count their turn in the outline's frame, which is left-handed
    // like the host's (J = I x K): this outline reads clockwise there, a
    // hole drawn the other way anticlockwise, one drawn the same way
    // clockwise.
    auto f = Holed();
    EXPECT_EQ(f->CalcOrient(0), 0);
    EXPECT_EQ(f->CalcOrient(1), 1);
    // The third loop is the hole's square again, drawn the same way as the outline, so it reads 0
    // where the real hole reads 1. The loops are now 0 to 2, which makes 3 the first index out of
    // range.
    f->AllocPolygon(Idx({4, 5, 6, 7}));
    EXPECT_EQ(f->CalcOrient(2), 0);
    EXPECT_EQ(f->CalcOrient(3), -1);
    EXPECT_EQ(f->CalcOrient(-1), -1);
    V n;
    ASSERT_TRUE(f->CalcNorm(n));
    EXPECT_NEAR(std::abs(n.z), 1, 1e-12);
    CSys<double> cs;
    ASSERT_TRUE(f->CalcCSys(cs));
    // Compared exactly, without a tolerance: code that mixes the normal and the frame may rely on
    // them being the same vector.
    EXPECT_EQ(cs.K, n);
    // Turning over keeps the loop orientations about the new normal.
    V before = n;
    // The frame turns together with the loops. The normal changes sign, but the outline still
    // reads 0 and the hole 1, so an orientation on its own does not tell whether a surface has
    // been turned over.
    f->FlipSurf();
    ASSERT_TRUE(f->CalcNorm(n));
    EXPECT_NEAR((n + before).Length(), 0, 1e-12);
    EXPECT_EQ(f->CalcOrient(0), 0);
    EXPECT_EQ(f->CalcOrient(1), 1);

    // The centre of the box, in the plane.
    FSurf up(pts);
    // The face is tilted, with z = 2 + y / 2. Its box runs from (0, 0, 2) to (1, 1, 2.5), and the
    // box centre (0.5, 0.5, 2.25) satisfies that plane.
    std::vector<int> q;
    for (V p : {V(0, 0, 2), V(1, 0, 2), V(1, 1, 2.5), V(0, 1, 2.5)})
        q.push_back(pts.AddPoint(p, 4));
    up.AllocPolygon(Idx(q));
    up.RefreshBoxRecur();
    V c;
    up._CalcCenter(c);
    ASSERT_TRUE(up.CalcCSys(cs));
    EXPECT_NEAR((c - cs.O).Dot(cs.K), 0, 1e-12);
    EXPECT_NEAR(c.x, 0.5, 1e-12);

    // A straight loop has no frame: undetermined.
    FSurf s(pts);
    // The three corners lie on the x axis, so they define no plane. Orientation then reports -1,
    // the same value as for a missing loop, and CalcNorm returns false.
    s.AllocPolygon(Idx({0, 1, 8}));
    EXPECT_EQ(s.CalcOrient(0), -1);
    EXPECT_FALSE(s.CalcNorm(n));
}

TEST_F(FSurfTest, MoveShiftsControlPointsWithoutPoints) {
    // Control points on table points stay (the points move with their
    // owner); detached ones move.
    Segs segs;
    // These lines are built from positions and not from point numbers, which is what makes their
    // control points detached.
    for (int i = 0; i < 4; ++i)
        segs.Add(new Line(pts.Pos(i), pts.Pos((i + 1) % 4)), 4);
    FSurf f(pts, segs);
    f.Move(V(0, 0, 3));
    // The boxes are refreshed after the move and before they are read, here and for the second
    // element below.
    f.RefreshBoxRecur();
    EXPECT_EQ(f.Box().min, V(0, 0, 3));
    auto g = Holed();
    g->Move(V(0, 0, 3));
    g->RefreshBoxRecur();
    EXPECT_EQ(g->Box().min, V(0, 0, 0));
}

// Two elements are equal when their outlines have the same edges, whatever the start corner or
// direction. The second element's hole differs from the first one's or is left out, and neither
// matters. In the shuffled case the four points are the same, but the edges 0-2, 2-1, 1-3 and 3-0
// are not those of the square, so sharing the points is not enough.
TEST_F(FSurfTest, EqualityByOutlinePoints) {
    auto a = Holed();
    struct Case {
        const char* name;
        std::vector<int> outline;
        bool hole;
        bool equal;
    };
    const Case cases[] = {
        {"same", {0, 1, 2, 3}, true, true},          {"other start", {2, 3, 0, 1}, true, true},
        {"backwards", {3, 2, 1, 0}, false, true},    {"backwards other start", {1, 0, 3, 2}, true, true},
        {"other points", {0, 1, 9, 3}, true, false}, {"fewer edges", {0, 1, 2}, true, false},
        {"shuffled", {0, 2, 1, 3}, true, false}};
    for (const Case& k : cases) {
        FSurf b(pts);
        b.AllocPolygon(Idx(k.outline));
        if (k.hole)
            b.AllocPolygon(Idx({8, 9, 2}));
        EXPECT_EQ(a->IsEqual(b), k.equal) << k.name;
        // Asked both ways, since each element walks its own outline and the answer must not depend
        // on which one is asked.
        EXPECT_EQ(b.IsEqual(*a), k.equal) << k.name;
    }
    NSurf ns(pts);
    EXPECT_FALSE(a->IsEqual(ns));
    FSurf empty(pts);
    EXPECT_FALSE(empty.IsEqual(*a));
}

TEST_F(FSurfTest, EvaluationAndPicks) {
    auto f = Holed();
    f->RefreshBoxRecur();
    V p;
    // The fields are item, loop, edge, control point and parameter. Halfway along 6 -> 5, from
    // (0.75, 0.75) to (0.75, 0.25), lies (0.75, 0.5), and control point 1 of that edge is table
    // point 5.
    ESurPick<double> pick(0, 1, 2, 1, 0.5);  // hole edge 6 -> 5
    ASSERT_TRUE(f->CalcPnt(p, pick));
    EXPECT_NEAR((p - V(0.75, 0.5, 0)).Length(), 0, 1e-12);
    EXPECT_EQ(f->PickPnt(pick), 5);
    EXPECT_EQ(f->PickPntWght(pick), 1.0);
    BRay3<double> r;
    ASSERT_TRUE(f->CalcPntNorm(r, pick));
    EXPECT_NEAR((r.o - V(0.75, 0.5, 0)).Length(), 0, 1e-12);
    EXPECT_NEAR(std::abs(r.d.z), 1, 1e-12);
    // This pick names no loop or edge but carries its own position. CalcPnt, which needs an edge,
    // refuses it, while CalcPntNorm returns the carried position with the surface normal.
    FSurPick<double> foot(0, -1, -1, -1, ESurPick<double>::kUnsetT, V(0.1, 0.2, 0));
    EXPECT_FALSE(f->CalcPnt(p, foot));
    ASSERT_TRUE(f->CalcPntNorm(r, foot));
    EXPECT_EQ(r.o, V(0.1, 0.2, 0));
    // A valid edge, but neither a control point nor a parameter on it, so there is no place to
    // evaluate.
    ESurPick<double> bare(0, 0, 1, -1, ESurPick<double>::kUnsetT);
    EXPECT_FALSE(f->CalcPnt(p, bare));
    EXPECT_FALSE(f->CalcPntNorm(r, bare));
    EXPECT_EQ(f->PickPnt(bare), -1);
    EXPECT_EQ(f->PickPntWght(bare), -1.0);

    // Outline edge 1 goes from (1, 0, 0) to (1, 1, 0), so a quarter of the way is (1, 0.25, 0) and
    // the tangent is +y. The edge has length 1, so the check says nothing about the tangent's
    // length on other edges.
    ASSERT_TRUE(f->CalcEdgPnt(p, IhEdgT{0, 1, 0.25}));
    EXPECT_NEAR((p - V(1, 0.25, 0)).Length(), 0, 1e-12);
    BRay3<double> t;
    ASSERT_TRUE(f->CalcEdgTan(t, IhEdgT{0, 1, 0.25}));
    EXPECT_NEAR((t.d - V(0, 1, 0)).Length(), 0, 1e-12);
    V n, en;
    ASSERT_TRUE(f->CalcNorm(n));
    ASSERT_TRUE(f->CalcEdgNorm(en, IhEdgT{1, 3, 0.5}));
    EXPECT_EQ(n, en);
    BRay3<double> acw, cw;
    // The two turning directions give opposite unit vectors that lie in the surface and are square
    // to the edge. The test does not fix which of the two points away from the face.
    ASSERT_TRUE(f->CalcEdgPerpOut(acw, e_CwAcw(1), IhEdgT{0, 1, 0.25}));
    ASSERT_TRUE(f->CalcEdgPerpOut(cw, e_CwAcw(0), IhEdgT{0, 1, 0.25}));
    EXPECT_NEAR(acw.d.Length(), 1, 1e-12);
    EXPECT_NEAR(acw.d.Dot(n), 0, 1e-12);
    EXPECT_NEAR(acw.d.Dot(t.d), 0, 1e-12);
    EXPECT_NEAR((acw.d + cw.d).Length(), 0, 1e-12);
    ESurPick<double> out;
    EXPECT_FALSE(f->CalculateOppositeEdgPick(out, pick));
    EXPECT_EQ(out.ItemIdx, -1);
}

TEST_F(FSurfTest, IndicesTheElementDoesNotHaveAreRefused) {
    auto f = Holed();
    // The element has loops 0 and 1 with edges 0 to 3 each. The pairs cover a negative loop, one
    // past the last loop, a negative edge, one past the last edge, and values far outside.
    const std::pair<int, int> bad[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 4}, {1, 9}, {100, 100}};
    for (auto [l, e] : bad) {
        SCOPED_TRACE(testing::Message() << l << " " << e);
        // An odd starting value shows that a refused call leaves its output alone.
        V p(7, 7, 7);
        EXPECT_FALSE(f->CalcEdgPnt(p, IhEdgT{l, e, 0.5}));
        EXPECT_EQ(p, V(7, 7, 7));
        BRay3<double> r;
        EXPECT_FALSE(f->CalcEdgTan(r, IhEdgT{l, e, 0.5}));
        EXPECT_FALSE(f->CalcEdgPerpOut(r, e_CwAcw(1), IhEdgT{l, e, 0.5}));
        ESurPick<double> pick(0, l, e, 0, 0.5);
        EXPECT_FALSE(f->CalcPnt(p, pick));
        EXPECT_EQ(f->PickPnt(pick), -1);
        EXPECT_EQ(f->PickPntWght(pick), -1.0);
        EXPECT_FALSE(f->IsEdgSingular(l, e));
        EXPECT_FALSE(f->IsEdgOuterNotSing(l, e));
        EXPECT_FALSE(f->BubbleDEFER(l, e, e_PAxis(6)).IsActive());
        // These two calls report nothing here. What matters is that they return without touching
        // the loops, which is checked on the outline at the end of the test.
        f->MergeEdg(*(*f)[0][0], SIEO{0, l, e, 0});
        f->ChangeWeight(pick, 3);
    }
    for (int l : {-1, 2}) {
        EXPECT_EQ(f->EdgCount(l), 0);
        EXPECT_EQ((*f)[l].Count(), 0);
        const FSurf& cf = *f;
        EXPECT_EQ(cf[l].Count(), 0);
        DynamicArray<int> out;
        f->ExportPnt(out, l);
        EXPECT_EQ(out.Count(), 0);
    }
    // Control point indices past the edge's.
    ESurPick<double> far(0, 0, 0, 2, ESurPick<double>::kUnsetT);
    EXPECT_EQ(f->PickPnt(far), -1);
    EXPECT_EQ(f->PickPntWght(far), -1.0);
    // Nothing changed on the way.
    EXPECT_EQ(f->EdgCount(0), 4);
    EXPECT_EQ((*f)[0][0]->Pnt(0), 0);
    FSurf empty(pts);
    EXPECT_FALSE(empty.Box().set);
    EXPECT_FALSE(empty.BubbleDEFER(e_PAxis(6)).IsActive());
    V n;
    EXPECT_FALSE(empty.CalcNorm(n));
}

// Numbers, positions and per-point records are changed or read through the whole element. The
// order of steps matters for the first one: the offset of 10 has to be taken back before the
// remap, which looks up the numbers 0 to 7 in its table.
TEST_F(FSurfTest, PointEditsAndExports) {
    auto f = Holed();
    DynamicArray<int> out;
    f->ExportPnt(out, 1);
    ASSERT_EQ(out.Count(), 4);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 7);
    VectorArray<V, double> cps;
    EXPECT_TRUE(f->ExportCP(cps));
    // Eight lines have sixteen ends, but each corner is exported once.
    EXPECT_EQ(cps.Count(), 8);

    f->PntAddLegacy(10);
    EXPECT_EQ((*f)[0][0]->Pnt(0), 10);
    f->PntAddLegacy(-10);
    // Point i's remap slot: 20 + i, and none for point 4.
    Points<double> tab;
    for (int i = 0; i < 10; ++i)
        tab[tab.AddPoint(V(), 16)].srcIndex = i == 4 ? -1 : 20 + i;
    // Each number is replaced by the slot stored under it: outline edge 1 starts at point 1 and
    // gets 21, while hole edge 0 starts at point 4, which has no slot, and gets -1.
    f->RemapElmPntToPnt(tab);
    EXPECT_EQ((*f)[0][1]->Pnt(0), 21);
    EXPECT_EQ((*f)[1][0]->Pnt(0), -1);

    auto g = Holed();
    g->MergeEdg(Line(pts, 8, 9), SIEO{0, 0, 2, 0});
    EXPECT_EQ((*g)[0][2]->Pnt(0), 8);
    EXPECT_EQ((*g)[0][2]->Pnt(1), 9);
    g->DirtyPnt();
    EXPECT_EQ((*g)[0][2]->PC(0).state, 0);

    // Control points re-read their table positions.
    pts.PosM(1) = V(3, 0, 0);
    auto h = Holed();
    pts.PosM(1) = V(1, 0, 0);
    h->RefreshP_leg();
    V p;
    h->CalcEdgPnt(p, IhEdgT{0, 0, 1});
    EXPECT_EQ(p, V(1, 0, 0));

    Surf::IsoPntNorms recs;
    // Slots 0 to 8 exist. The loop 8, 9, 2 added next also asks for slot 9, which has to be
    // skipped.
    recs.ReAllocNull(pts.Count() - 1);  // point 9 has no list
    h->AllocPolygon(Idx({8, 9, 2}));
    h->CalcIsoPntNorm(recs, 7);
    ASSERT_NE(recs[0], nullptr);
    EXPECT_EQ(recs[0]->Count(), 1);
    EXPECT_EQ((*recs[0])[0]->first, (SIEP{7, 0, 0, 0}));
    ASSERT_NE(recs[2], nullptr);
    EXPECT_EQ(recs[2]->Count(), 2);  // outline and the third loop
    // A record names the item number passed in, the loop, the edge and the point. The hole 4, 7,
    // 6, 5 has point 5 as the start of its edge 3, hence 7, 1, 3, 5.
    EXPECT_EQ((*recs[5])[0]->first, (SIEP{7, 1, 3, 5}));
    EXPECT_EQ(recs[8]->Count(), 1);
}

TEST_F(FSurfTest, LinearSingularNaNAndBubbles) {
    auto f = Holed();
    EXPECT_TRUE(f->IsLinear());
    // Adds an empty loop with index 2, which the next line then fills with the circle. One curved
    // edge is enough to make the element non-linear.
    f->AddHole(Segs(), 1);
    f->loops[2]->MoveSegBB(Circle(0.5, 0.5, 0.1), 1);
    EXPECT_FALSE(f->IsLinear());
    EXPECT_FALSE(f->IsNaN());
    // The hole had edges 0 to 3, so the line from point 4 to itself becomes edge 4. It has no
    // length and is therefore singular.
    f->loops[1]->MoveSegBB(new Line(pts, 4, 4), 1);
    EXPECT_TRUE(f->IsEdgSingular(1, 4));
    EXPECT_FALSE(f->IsEdgOuterNotSing(1, 4));
    EXPECT_FALSE(f->IsEdgSingular(0, 0));
    f->RefreshBoxRecur();
    Bubble3<double> b = f->BubbleDEFER(1, 0, e_PAxis(6));
    EXPECT_TRUE(b.IsActive());
    EXPECT_TRUE(f->BubbleDEFER(e_PAxis(6)).IsActive());
    EXPECT_TRUE(f->Bubble(e_PAxis(6)).IsActive());
    // Added last, because a NaN position would spoil the box and bubble checks above.
    const int n = pts.AddPoint(V(NAN, 0, 0), 1);
    f->loops[1]->MoveSegBB(new Line(pts, 4, n), 1);
    EXPECT_TRUE(f->IsNaN());
}

// Random star-shaped outlines with a random star-shaped hole: the loop
// orientation follows the signed area, the inside test agrees with a
// brute-force even-odd test, and equality holds for every start and both
// directions of the same outline.
TEST_F(FSurfTest, RandomHoledPolygons) {
    // A fixed seed, so a failure repeats with the same polygons.
    std::mt19937 rng(27);
    std::uniform_real_distribution<double> u(0, 1);
    auto star = [&](double cx, double cy, double r0, int n, bool ccw, std::vector<int>& idx,
                    std::vector<V>& pos) {
        idx.clear();
        pos.clear();
        for (int i = 0; i < n; ++i) {
            // The jitter stays under 0.4 of a step, so the angles keep rising (or falling) and the
            // polygon never crosses itself. Neighbouring corners are at most 1.4 steps apart,
            // which is 168 degrees even for three corners, so the centre stays inside.
            const double a = (ccw ? 1 : -1) * 2 * M_PI * (i + 0.4 * u(rng)) / n;
            const double r = r0 * (0.6 + 0.4 * u(rng));
            pos.push_back(V(cx + r * std::cos(a), cy + r * std::sin(a), 0));
            idx.push_back(pts.AddPoint(pos.back(), 64));
        }
    };
    auto area = [](const std::vector<V>& p) {
        double s = 0;
        // Shoelace formula: the sum is positive for an anticlockwise polygon and negative for a
        // clockwise one.
        for (size_t i = 0; i < p.size(); ++i)
            s += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        return s / 2;
    };
    auto inside = [](const std::vector<V>& p, const V& q) {
        bool in = false;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
            if ((p[i].y > q.y) != (p[j].y > q.y) &&
                q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
                in = !in;
        return in;
    };
    for (int iter = 0; iter < 30; ++iter) {
        std::vector<int> oi, hi;
        std::vector<V> op, hp;
        const bool ccw = u(rng) < 0.5;
        star(0, 0, 10, 5 + iter % 7, ccw, oi, op);
        // The hole reaches at most 2 + 0.71 from the origin. The outline's corners are at least 6
        // away and, with five corners, at most 100.8 degrees apart, so its edges stay beyond 3.8.
        // The hole is thus inside, as the expected inside test assumes. It is drawn against the
        // outline, so its orientation is expected to be 1 - o.
        star(0.5, 0.5, 2, 3 + iter % 5, !ccw, hi, hp);
        FSurf f(pts);
        f.AllocPolygon(Idx(oi));
        f.AllocPolygon(Idx(hi));
        f.RefreshBoxRecur();
        // Orientation in the outline's frame: decided for the outline, the
        // same for a hole drawn the same way, the other for one drawn the
        // other way.
        const int o = f.CalcOrient(0);
        ASSERT_TRUE(o == 0 || o == 1);
        EXPECT_EQ(f.CalcOrient(1), (area(op) > 0) == (area(hp) > 0) ? o : 1 - o);
        for (int k = 0; k < 40; ++k) {
            const V q(-10 + 20 * u(rng), -10 + 20 * u(rng), 0);
            const bool want = inside(op, q) && !inside(hp, q);
            EXPECT_EQ(f.IsPntInsideFSurf(q, e_PAxis(2), 1e-9), want) << iter << " " << q.x << " " << q.y;
        }
        const int n = int(oi.size());
        for (int s = 0; s < n; ++s)
            for (bool rev : {false, true}) {
                std::vector<int> o;
                // Adding 2 * n keeps the remainder from going negative: with n = 5, s = 0 and i =
                // 4 the index is (0 - 4 + 10) % 5 = 1. Running s over all corners gives each start
                // in both directions.
                for (int i = 0; i < n; ++i)
                    o.push_back(oi[rev ? (s - i + 2 * n) % n : (s + i) % n]);
                FSurf g(pts);
                g.AllocPolygon(Idx(o));
                EXPECT_TRUE(f.IsEqual(g)) << iter << " " << s << " " << rev;
            }
    }
}

}  // namespace

}  // namespace FSurfTest
