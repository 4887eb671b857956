// Extrusion of faces along their normal: the order top, sides, base; the
// caps and sides facing out of the solid for either sign; holes; ruled sides
// of lines and of curves; faces that do not extrude; extrusion of a closed
// curve; random convex polygons whose sides join the base and top edges.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "foundation/Container.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/faces/Quad.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/grid/GridSurface.h"
#include "geometry/surface/create/SurfExtrude.h"

namespace SurfExtrudeTest {

namespace {

using V = Vec3<double>;
using Sur = Surface<double>;
using Surs = Container<Sur>;
using FSur = FlatSurface<double>;
using Seg = BaseSeg<double>;
using Chain = Container<Seg>;

struct Model {
    Points<double> table;

    // A closed polyline on new table points.
    Chain* Ring(const std::vector<V>& pts) {
        std::vector<int> idx;
        for (const V& p : pts)
            idx.push_back(table.AddPoint(p, 16));
        auto* c = new Chain;
        for (size_t i = 0; i < idx.size(); ++i) {
            auto* l = new LineSegment<double>(table, idx[i], idx[(i + 1) % idx.size()]);
            l->RefreshBox();
            c->Add(l, int(idx.size()));
        }
        return c;
    }
    // A flat surface of the outline and holes, its orientation read from
    // the outline.
    std::unique_ptr<FSur> Face(const std::vector<std::vector<V>>& loops) {
        Container<Chain> lists;
        for (const auto& l : loops)
            lists.Add(Ring(l), 2);
        auto f = std::make_unique<FSur>(table, nullptr, lists, e_CwAcw_Acw, V(0, 0, 1));
        f->AllocFSurOrient();
        return f;
    }
};

std::vector<V> Square(double x0, double y0, double s) {
    return {V(x0, y0, 0), V(x0 + s, y0, 0), V(x0 + s, y0 + s, 0), V(x0, y0 + s, 0)};
}

// Mean of a surface's control points, each once.
V Centre(const Sur& s) {
    V sum;
    int n = 0;
    PntTopo pt = s.FirstTopo();
    do {
        sum += s.PC(pt).CalcCp();
        ++n;
    } while (s.IterElemP(pt));
    return sum * (1.0 / n);
}

// Every surface faces away from the inner point c.
void ExpectOutward(const Surs& out, const V& c) {
    for (int i = 0; i < out.Count(); ++i) {
        SCOPED_TRACE(i);
        V n;
        ASSERT_TRUE(out[i]->CalcSurfNorm(n));
        EXPECT_GT(n.Dot(Centre(*out[i]) - c), 1e-9);
    }
}

// The side of edge j joins that edge of the face with the same edge moved
// by d: its four corners are the edge's two ends on the face's own points
// and the two moved ends on the top's (new) points. A top turned over (d
// against the normal) is turned back to read its edges.
void ExpectSideJoins(const Sur& side, const Sur& face, const Sur& top, const SurfEtp& r, const V& d) {
    ASSERT_EQ(side.Type(), e_ElemType_Quad);
    const auto& q = static_cast<const Quad<double>&>(side);
    const EdgTopo e{r.elem, r.loop, r.edge};
    V n;
    ASSERT_TRUE(face.CalcSurfNorm(n));
    Points<double> scratch;
    std::unique_ptr<Sur> back(static_cast<Sur*>(top.Clone(scratch)));
    if (n.Dot(d) < 0)
        back->FlipNorm();
    const Seg& a = *face.EdgSeg(e);
    const Seg& b = *back->EdgSeg(e);
    std::vector<const PRef<double>*> want = {&a.PC(0), &a.PC(1), &b.PC(0), &b.PC(1)};
    for (const PRef<double>* w : want) {
        int hits = 0;
        for (const PntPos<double>& c : q.corners)
            if (c.IsEqualId(*w) && c.pos == w->CalcCp())
                ++hits;
        EXPECT_EQ(hits, 1);
    }
    EXPECT_NEAR(b.PC(0).CalcCp().Dist(a.PC(0).CalcCp() + d), 0, 1e-12);
    EXPECT_NEAR(b.PC(1).CalcCp().Dist(a.PC(1).CalcCp() + d), 0, 1e-12);
}

// The control points of a cubic arch from (0, 0, z) to (3, 0, z).
DynamicArray<V> ArchCp(double z) {
    DynamicArray<V> cp;
    for (const V& v : {V(0, 0, z), V(1, 1, z), V(2, 1, z), V(3, 0, z)})
        cp.Add(v, 4);
    return cp;
}

TEST(SurfExtrude, SquareByTwoGivesTopFourQuadsAndBaseFacingOut) {
    Model m;
    std::unique_ptr<FSur> f = m.Face({Square(0, 0, 1)});
    V n;
    ASSERT_TRUE(f->CalcSurfNorm(n));
    NewPntCnt cnt;
    std::unique_ptr<Surs> out(f->CreateExtrude(m.table, cnt, 2, true));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->Count(), 6);
    EXPECT_EQ((*out)[0]->Type(), e_ElemType_FlatSurface);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ((*out)[i]->Type(), e_ElemType_Quad);
    EXPECT_EQ((*out)[5]->Type(), e_ElemType_FlatSurface);
    // The top lies 2 along the normal on new points; the base is the face
    // turned over, on the face's points.
    const Sur& top = *(*out)[0];
    const Sur& base = *(*out)[5];
    EXPECT_EQ(top.box.min, V(0, 0, 0) + n * 2);
    EXPECT_EQ(top.box.max, V(1, 1, 0) + n * 2);
    EXPECT_EQ(cnt.Count(), 4);
    PntTopo pt = top.FirstTopo();
    do
        EXPECT_EQ(top.PC(pt).State(), 3);
    while (top.IterElemP(pt));
    V nb, nt;
    ASSERT_TRUE(base.CalcSurfNorm(nb));
    ASSERT_TRUE(top.CalcSurfNorm(nt));
    EXPECT_NEAR(nb.Dist(-n), 0, 1e-12);
    EXPECT_NEAR(nt.Dist(n), 0, 1e-12);
    ExpectOutward(*out, V(0.5, 0.5, 0) + n);
    for (int j = 0; j < 4; ++j)
        ExpectSideJoins(*(*out)[1 + j], *f, top, f->CalcElemEdgEtp(j), n * 2);
    // The face itself is left as it was.
    EXPECT_EQ(f->box.min, V(0, 0, 0));
    EXPECT_EQ(f->box.max, V(1, 1, 0));
}

TEST(SurfExtrude, NegativeDistanceTurnsTheTopAndKeepsTheBase) {
    Model m;
    std::unique_ptr<FSur> f = m.Face({Square(0, 0, 1)});
    V n;
    ASSERT_TRUE(f->CalcSurfNorm(n));
    NewPntCnt cnt;
    std::unique_ptr<Surs> out(f->CreateExtrude(m.table, cnt, -2, true));
    ASSERT_EQ(out->Count(), 6);
    V nb, nt;
    ASSERT_TRUE((*out)[5]->CalcSurfNorm(nb));
    ASSERT_TRUE((*out)[0]->CalcSurfNorm(nt));
    EXPECT_NEAR(nb.Dist(n), 0, 1e-12);
    EXPECT_NEAR(nt.Dist(-n), 0, 1e-12);
    EXPECT_EQ((*out)[0]->box.min, V(0, 0, 0) - n * 2);
    ExpectOutward(*out, V(0.5, 0.5, 0) - n);
    for (int j = 0; j < 4; ++j)
        ExpectSideJoins(*(*out)[1 + j], *f, *(*out)[0], f->CalcElemEdgEtp(j), n * -2);
}

TEST(SurfExtrude, WithoutTheBaseAndAtDistanceZero) {
    Model m;
    std::unique_ptr<FSur> f = m.Face({Square(0, 0, 1)});
    NewPntCnt cnt;
    std::unique_ptr<Surs> noBase(f->CreateExtrude(m.table, cnt, 2, false));
    ASSERT_EQ(noBase->Count(), 5);
    EXPECT_EQ((*noBase)[0]->Type(), e_ElemType_FlatSurface);
    EXPECT_EQ((*noBase)[4]->Type(), e_ElemType_Quad);
    // Distance 0 makes only the base, facing as the face does.
    std::unique_ptr<Surs> flat(f->CreateExtrude(m.table, cnt, 0, true));
    ASSERT_EQ(flat->Count(), 1);
    V n, nb;
    ASSERT_TRUE(f->CalcSurfNorm(n));
    ASSERT_TRUE((*flat)[0]->CalcSurfNorm(nb));
    EXPECT_NEAR(nb.Dist(n), 0, 1e-12);
    EXPECT_TRUE((*flat)[0]->IsEqual(*f));
    std::unique_ptr<Surs> none(f->CreateExtrude(m.table, cnt, 0, false));
    EXPECT_EQ(none->Count(), 0);
}

// A kind that lifts the base by 1 and puts the top 3 along the normal.
struct LiftExtrude : ExtrudeSur<double, Sur> {
    V CalcBaseOffset(const V& n, const V& p) const override { return p + n; }
    V CalcExtrOffset(const V& n, const V& p) const override { return p + n * 3; }
    double Offset() const override { return 1; }
    double ExtrVal() const override { return 2; }
};

TEST(SurfExtrude, AKindThatMovesTheBase) {
    Model m;
    std::unique_ptr<FSur> f = m.Face({Square(0, 0, 1)});
    V n;
    ASSERT_TRUE(f->CalcSurfNorm(n));
    LiftExtrude ex;
    ex.Src = f.get();
    NewPntCnt cnt;
    ex.Alloc(m.table, cnt, true);
    ASSERT_EQ(ex.Result.Count(), 6);
    EXPECT_EQ(ex.Result[5]->box.min, n);
    EXPECT_EQ(ex.Result[0]->box.min, n * 3);
    // The moved base is on points of its own (on the face's untouched
    // points it would not have moved), and the face keeps its place.
    EXPECT_EQ(cnt.Count(), 8);
    EXPECT_EQ(f->box.min, V(0, 0, 0));
    ExpectOutward(ex.Result, n * 2 + V(0.5, 0.5, 0));
    // Without a face nothing is made.
    LiftExtrude none;
    none.Alloc(m.table, cnt, true);
    EXPECT_EQ(none.Result.Count(), 0);
}

TEST(SurfExtrude, HoleSidesFollowTheOuterSidesAndFaceIntoTheHole) {
    Model m;
    // A triangular hole, running against the outline.
    std::unique_ptr<FSur> f = m.Face({Square(0, 0, 4), {V(1, 1, 0), V(2, 3, 0), V(3, 1, 0)}});
    ASSERT_EQ(f->IhCount(), 2);
    NewPntCnt cnt;
    std::unique_ptr<Surs> out(f->CreateExtrude(m.table, cnt, 2, true));
    ASSERT_EQ(out->Count(), 1 + 4 + 3 + 1);
    V n;
    ASSERT_TRUE(f->CalcSurfNorm(n));
    for (int j = 0; j < 7; ++j) {
        SCOPED_TRACE(j);
        const SurfEtp r = f->CalcElemEdgEtp(j);
        EXPECT_EQ(r.loop, j < 4 ? 0 : 1);
        ExpectSideJoins(*(*out)[1 + j], *f, *(*out)[0], r, n * 2);
        // Outer sides face away from the square's middle, hole sides into
        // the hole (towards its middle).
        V sn;
        ASSERT_TRUE((*out)[1 + j]->CalcSurfNorm(sn));
        const V c = Centre(*(*out)[1 + j]);
        const V mid = j < 4 ? V(2, 2, c.z) : V(2, 5.0 / 3, c.z);
        EXPECT_GT(sn.Dot(c - mid) * (j < 4 ? 1 : -1), 1e-9);
    }
}

TEST(SurfExtrude, RuledSideOfLinesIsAQuadAndOfCurvesAGridSurface) {
    Model m;
    const int p[4] = {m.table.AddPoint(V(0, 0, 0), 8), m.table.AddPoint(V(3, 0, 0), 8),
                      m.table.AddPoint(V(0, 0, 2), 8), m.table.AddPoint(V(3, 0, 2), 8)};
    const LineSegment<double> a(m.table, p[0], p[1]), b(m.table, p[2], p[3]);
    // o not 0: b's last, b's first, a's first, a's last; o 0 the other way.
    const struct {
        int o;
        int corners[4];
    } quads[] = {
        {1, {p[3], p[2], p[0], p[1]}}, {0, {p[2], p[3], p[1], p[0]}}, {-1, {p[3], p[2], p[0], p[1]}}};
    for (const auto& c : quads) {
        SCOPED_TRACE(c.o);
        std::unique_ptr<Sur> s(Sur::CreateLoftU(m.table, a, b, c.o));
        ASSERT_TRUE(s);
        ASSERT_EQ(s->Type(), e_ElemType_Quad);
        const auto& q = static_cast<const Quad<double>&>(*s);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(q.corners[k].pnt, c.corners[k]);
            EXPECT_EQ(q.corners[k].pos, m.table.pnts[c.corners[k]].pos);
        }
    }

    BSplineSegment<double> ca(ArchCp(0), e_p(3), false);
    BSplineSegment<double> cb(ArchCp(2), e_p(3), false);
    for (int o : {0, 1}) {
        SCOPED_TRACE(o);
        std::unique_ptr<Sur> s(Sur::CreateLoftU(m.table, ca, cb, o));
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->Flag() & f_Elem_GridSurface);
        const auto& g = static_cast<const GridSurface<double>&>(*s);
        EXPECT_EQ(g.CountU(), 4);
        EXPECT_EQ(g.CountV(), 2);
        // Edge 0 (v = 0) is the first section: a, or b when o is not 0.
        const Seg& first = o ? static_cast<const Seg&>(cb) : static_cast<const Seg&>(ca);
        const Seg* e0 = g.EdgSeg(EdgTopo{-1, 0, 0});
        ASSERT_TRUE(e0);
        ASSERT_EQ(e0->Count(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(e0->PC(i).CalcCp().Dist(first.PC(i).CalcCp()), 0, 1e-12);
    }
    // Segments of different kinds make no side.
    EXPECT_EQ(std::unique_ptr<Sur>(Sur::CreateLoftU(m.table, a, cb, 0)), nullptr);
}

TEST(SurfExtrude, OnlyStraightAndFlatFacesExtrude) {
    Model m;
    BSplineSegment<double> ca(ArchCp(0), e_p(3), false);
    BSplineSegment<double> cb(ArchCp(2), e_p(3), false);
    std::unique_ptr<Sur> grid(Sur::CreateLoftU(m.table, ca, cb, 0));
    ASSERT_TRUE(grid);
    NewPntCnt cnt;
    std::unique_ptr<Surs> out(grid->CreateExtrude(m.table, cnt, 2, true));
    ASSERT_TRUE(out);
    EXPECT_EQ(out->Count(), 0);
    EXPECT_EQ(cnt.Count(), 0);

    // A quad face extrudes like any straight face.
    const int p[4] = {m.table.AddPoint(V(0, 0, 0), 8), m.table.AddPoint(V(0, 1, 0), 8),
                      m.table.AddPoint(V(1, 1, 0), 8), m.table.AddPoint(V(1, 0, 0), 8)};
    PntPos<double> c[4];
    for (int k = 0; k < 4; ++k)
        c[k].AllocCpPnt(m.table.pnts[p[k]].pos, p[k]);
    Quad<double> q(m.table, c[0], c[1], c[2], c[3]);
    V n;
    ASSERT_TRUE(q.CalcSurfNorm(n));
    std::unique_ptr<Surs> box(q.CreateExtrude(m.table, cnt, 1.5, true));
    ASSERT_EQ(box->Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((*box)[i]->Type(), e_ElemType_Quad);
    ExpectOutward(*box, V(0.5, 0.5, 0) + n * 0.75);
    for (int j = 0; j < 4; ++j)
        ExpectSideJoins(*(*box)[1 + j], q, *(*box)[0], q.CalcElemEdgEtp(j), n * 1.5);
}

TEST(SurfExtrude, ClosedCurveExtrudesWithItsBaseFacingTheDirection) {
    for (const V& dir : {V(0, 0, 1), V(0, 0, -1)}) {
        SCOPED_TRACE(dir.z);
        Model m;
        std::unique_ptr<Chain> ring(m.Ring(Square(0, 0, 2)));
        auto* cur = new NurbsCurve<double>(m.table, *ring, true);
        NewPntCnt cnt;
        std::unique_ptr<Surs> out(Sur::CreateExtrude(m.table, cnt, 3, dir, cur));
        ASSERT_EQ(out->Count(), 6);
        // The base faced dir before it was turned to face out of the solid:
        // the solid lies against dir.
        V nb;
        ASSERT_TRUE((*out)[5]->CalcSurfNorm(nb));
        EXPECT_NEAR(nb.Dist(-dir), 0, 1e-12);
        EXPECT_NEAR((*out)[0]->box.min.z, 3 * dir.z, 1e-12);
        ExpectOutward(*out, V(1, 1, 1.5 * dir.z));
    }
    Points<double> table;
    NewPntCnt cnt;
    EXPECT_EQ(std::unique_ptr<Surs>(Sur::CreateExtrude(table, cnt, 3, V(0, 0, 1), nullptr))->Count(), 0);
}

// Random convex polygons in random planes, extruded either way: the order
// top, one quad per edge, base; every side joins its base edge and the
// moved top edge; every surface faces out of the solid.
TEST(SurfExtrude, RandomConvexPolygonsMakeClosedSolidsFacingOut) {
    std::mt19937 rng(107);
    std::uniform_real_distribution<double> u(0, 1);
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const int k = 3 + int(rng() % 8);
        std::vector<double> ang;
        for (int i = 0; i < k; ++i)
            ang.push_back(2 * std::numbers::pi * (i + 0.2 + 0.6 * u(rng)) / k);
        // A frame of random axes: I, J from a random rotation.
        V ax(u(rng) - 0.5, u(rng) - 0.5, u(rng) - 0.5), o(10 * u(rng), 10 * u(rng), 10 * u(rng));
        if (!ax.Normalize())
            ax = V(0, 0, 1);
        V I = ax.Cross(V(0.3, 0.5, 0.8));
        if (!I.Normalize())
            I = V(1, 0, 0);
        const V J = ax.Cross(I).Normalized();
        const double r = 0.5 + 3 * u(rng);
        std::vector<V> pts;
        for (double a : ang)
            pts.push_back(o + I * (r * std::cos(a)) + J * (r * std::sin(a)));
        Model m;
        std::unique_ptr<Chain> ring(m.Ring(pts));
        FSur f(m.table, nullptr, new NurbsCurve<double>(m.table, *ring, true));
        V n;
        ASSERT_TRUE(f.CalcSurfNorm(n));
        const double h = (u(rng) < 0.5 ? -1 : 1) * (0.1 + 4 * u(rng));
        NewPntCnt cnt;
        std::unique_ptr<Surs> out(f.CreateExtrude(m.table, cnt, h, true));
        ASSERT_EQ(out->Count(), k + 2);
        const Sur& top = *(*out)[0];
        for (int j = 0; j < k; ++j)
            ExpectSideJoins(*(*out)[1 + j], f, top, f.CalcElemEdgEtp(j), n * h);
        ExpectOutward(*out, o + n * (h / 2));
        EXPECT_EQ(cnt.Count(), k);
    }
}

}  // namespace

}  // namespace SurfExtrudeTest
