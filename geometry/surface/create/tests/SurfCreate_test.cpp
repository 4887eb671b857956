// Side elements between two segments (a flat quad between lines, a ruled
// NURBS surface between curves, refusals) and between a surface element and
// its displaced copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/create/SurfCreate.h"
#include "geometry/surface/create/tests/SurfCreateTestUtil.h"

namespace SurfCreateTest {

namespace {

using namespace surfcreatetest;

class SurfCreateTest : public ::testing::Test {
protected:
    Points<double> pts;
    Container<Surf> out;

    int P(const V3& p) { return pts.AddPoint(p, 16); }
};

// Two lines make a flat quad through first start, second start, second end,
// first end; two curves of one structure a ruled surface on their points;
// anything else nothing.
TEST_F(SurfCreateTest, Extrude2SegMakesQuadsAndRuledSides) {
    out.Add(new FSurf(pts), 1);  // an element already there
    const int a0 = P({0, 0, 0}), a1 = P({2, 0, 0}), b0 = P({0, 0, 1}), b1 = P({2, 0.5, 1});
    std::unique_ptr<NSeg> la(SegOn(pts, {a0, a1})), lb(SegOn(pts, {b0, b1}));
    ASSERT_EQ(Surf::CreateExtrude2Seg(out, pts, *la, *lb), 1);
    ASSERT_EQ(out.Count(), 2);
    ASSERT_TRUE(out[1]->IsFSurf());
    const Segs& loop = (*out[1])[0];
    ASSERT_EQ(loop.Count(), 4);
    const int want[4] = {a0, b0, b1, a1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(loop[k]->Pnt(0), want[k]);
        EXPECT_EQ(loop[k]->Pnt(1), want[(k + 1) % 4]);
    }

    std::unique_ptr<NSeg> ca(SegAt(pts, {{0, 0, 0}, {1, 1, 0}, {2, -1, 0}, {3, 0, 0}}));
    std::unique_ptr<NSeg> cb(SegAt(pts, {{0, 0, 2}, {1, 1, 3}, {2, -1, 2}, {3, 0, 2}}));
    ASSERT_EQ(Surf::CreateExtrude2Seg(out, pts, *ca, *cb), 2);
    ASSERT_TRUE(out[2]->IsNSurf());
    const Sur& s = *dynamic_cast<const NSurf&>(*out[2]).surf.Get();
    ASSERT_EQ(s.CountU(), 4);
    ASSERT_EQ(s.CountV(), 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.net[i][0].pnt, ca->Pnt(i));
        EXPECT_EQ(s.net[i][1].pnt, cb->Pnt(i));
    }
    EXPECT_LT(SegGap(*s.EdgDefer()[0], *ca), 1e-12);
    EXPECT_LT(SegGap(*s.EdgDefer()[2], *cb, true), 1e-12);
    EXPECT_LT((SurAt(s, 0.5, 0.5) - (SurAt(s, 0.5, 0) + SurAt(s, 0.5, 1)) * 0.5).Length(), 1e-12);

    // Refused pairs leave the container as it was.
    std::unique_ptr<NSeg> arc(SegAt(pts, {{0, 0, 1}, {1, 1, 1}, {2, 0, 1}}));
    std::unique_ptr<NSeg> five(SegAt(pts, {{0, 0, 2}, {1, 1, 3}, {2, -1, 2}, {3, 0, 2}, {4, 0, 2}}));
    std::unique_ptr<NSeg> bent(SegAt(pts, {{0, 0, 2}, {1, 1, 3}, {2, -1, 2}, {3, 0, 2}}));
    bent->knot = BKnot<double>(2, false, 4);
    bent->knot[3] = 0.8;  // interior knot moved: 0 0 0 0.8 1 1 1
    std::unique_ptr<NSeg> loose(new NSeg(V3(0, 0, 5), V3(1, 0, 5)));
    struct Case {
        const char* name;
        const Seg* a;
        const Seg* b;
    };
    const Case refused[] = {
        {"line and arc", la.get(), arc.get()},
        {"arc and line", arc.get(), la.get()},
        {"unlike counts", ca.get(), five.get()},
        {"unlike knots", ca.get(), bent.get()},
        {"line ends without points", la.get(), loose.get()},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Surf::CreateExtrude2Seg(out, pts, *c.a, *c.b), -1);
        EXPECT_EQ(out.Count(), 3);
    }
}

// A square of lines on the store, its corners raised by dz; clockwise when
// cw.
FSurf* Square(Points<double>& pts, double dz, bool cw, int sides = 4) {
    std::vector<int> idx;
    for (int k = 0; k < sides; ++k) {
        const double t = (cw ? -1 : 1) * k * 2 * 3.141592653589793 / sides;
        idx.push_back(pts.AddPoint(V3(std::cos(t), std::sin(t), dz), 16));
    }
    Segs segs;
    for (int k = 0; k < sides; ++k)
        segs.Add(SegOn(pts, {idx[k], idx[(k + 1) % sides]}), sides);
    return new FSurf(pts, segs);
}

// Two flat faces, one above the other: a wall per edge with the first face's
// attributes, facing out of the faces' outline whichever way it runs; faces
// of unlike outlines get no walls.
TEST_F(SurfCreateTest, Bridge2SurfWallsFaceOut) {
    for (bool cw : {false, true}) {
        SCOPED_TRACE(cw);
        out.Reset();
        std::unique_ptr<FSurf> a(Square(pts, 0, cw)), b(Square(pts, 1, cw));
        a->SetElemSketchMat(7, 3, 5);
        Surf::CreateBridge2Surf(out, pts, *a, *b);
        ASSERT_EQ(out.Count(), 4);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const Surf& w = *out[k];
            ASSERT_TRUE(w.IsFSurf());
            EXPECT_EQ(w.elemIndex, 7);
            EXPECT_EQ(w.sketch, 3);
            EXPECT_EQ(w.mat, 5);
            // The wall stands on the face's edge (whichever way it was turned).
            std::vector<int> on;
            for (int j = 0; j < w.EdgCount(0); ++j)
                on.push_back(w[0][j]->Pnt(0));
            for (int end : {0, 1})
                EXPECT_NE(std::find(on.begin(), on.end(), (*a)[0][k]->Pnt(end)), on.end());
            V3 n, c;
            ASSERT_TRUE(w.CalcNorm(n));
            (*a)[0][k]->CalcPnt(c, 0.5);
            EXPECT_GT(n.Dot(V3(c.x, c.y, 0)), 0);
        }
    }
    out.Reset();
    std::unique_ptr<FSurf> sq(Square(pts, 0, false)), pent(Square(pts, 1, false, 5)), none(new FSurf(pts));
    Surf::CreateBridge2Surf(out, pts, *sq, *pent);
    EXPECT_EQ(out.Count(), 0);
    Surf::CreateBridge2Surf(out, pts, *sq, *none);
    Surf::CreateBridge2Surf(out, pts, *none, *none);
    EXPECT_EQ(out.Count(), 0);
}

// A random NURBS element and a raised copy on new points: four ruled walls
// standing on the first element's edges and reaching the copy's.
TEST_F(SurfCreateTest, Bridge2SurfOfRandomNurbsElements) {
    std::mt19937 g(2027);
    for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE(trial);
        out.Reset();
        const int p = 1 + trial % 3, q = 2 + trial % 2;
        NSurf a(pts);
        a.surf.MoveObj(RandomSurface(pts, g, p, q, p + 2, q + 1));
        NSurf b(pts, a, true);
        Sur& bs = *b.surf.GetM();
        for (int u = 0; u < bs.CountU(); ++u)
            for (int v = 0; v < bs.CountV(); ++v) {
                Vec4<double>& pw = bs.NetM()[u][v].pw;
                pw.z += pw.w * 3;
            }
        b.RefreshNoPnt(pts);
        bs.RefreshBox();
        Surf::CreateBridge2Surf(out, pts, a, b);
        ASSERT_EQ(out.Count(), 4);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            ASSERT_TRUE(out[k]->IsNSurf());
            const Sur& w = *dynamic_cast<const NSurf&>(*out[k]).surf.Get();
            const Seg& ea = *a[0][k];
            // Along the edges in U, unless the wall was turned over.
            const bool turned = w.CountU() == 2;
            ASSERT_EQ(turned ? w.CountV() : w.CountU(), ea.Count());
            for (int i = 0; i < ea.Count(); ++i) {
                EXPECT_EQ((turned ? w.net[0][i] : w.net[i][0]).pnt, ea.Pnt(i));
                EXPECT_EQ((turned ? w.net[1][i] : w.net[i][1]).pnt, b[0][k]->Pnt(i));
            }
        }
    }
}

}  // namespace

}  // namespace SurfCreateTest
