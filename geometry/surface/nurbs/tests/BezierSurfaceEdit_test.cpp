// Bezier surface edits on random plain nets (open, closed in U or V, degrees
// 1 to 3): degree elevation, knot insertion and removal keep the surface
// sampled on a grid within rounding and leave the source untouched.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "geometry/base/SurFoot.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace BezierSurfaceEditTest {

namespace {

using V = Vec3<double>;
using Sur = BezierSurface<double>;

struct NetCase {
    int p, q;
    bool cu, cv;
};

std::vector<NetCase> Cases() {
    std::vector<NetCase> out;
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 3; ++q)
            for (int c = 0; c < 3; ++c)
                out.push_back({p, q, c == 1, c == 2});
    return out;
}

void MakeSurface(Sur& s, std::mt19937& g, const NetCase& c) {
    const surftest::Net n = surftest::RandomNet(g, c.p, c.q, c.cu, c.cv, false);
    s.NetM() = n.plain;
    s.KnotUM() = n.ku;
    s.KnotVM() = n.kv;
}

double Lerp(const BKnot<double>& k, double f) {
    const double a = k[k.p], b = k[k.Count() - k.p - 1];
    return a + (b - a) * f;
}

// Both surfaces agree on a 9 x 9 grid over a's domain.
void ExpectSameShape(const Sur& a, const Sur& b, const char* what) {
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const double u = Lerp(a.knotU, i / 8.0), v = Lerp(a.knotV, j / 8.0);
            V pa, pb;
            ASSERT_TRUE(a.CalcPnt(pa, u, v)) << what;
            ASSERT_TRUE(b.CalcPnt(pb, u, v)) << what << " at " << u << ", " << v;
            ASSERT_NEAR((pa - pb).Length(), 0.0, 1e-9) << what << " at " << u << ", " << v;
        }
}

class BezierSurfaceEditTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{2027};
};

TEST_F(BezierSurfaceEditTest, DegreeElevationClonesKeepShape) {
    for (const NetCase& c : Cases())
        for (int dir = 0; dir < 2; ++dir) {
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            std::unique_ptr<Sur> cl(dir == 0 ? s.CloneDegElevateU(3) : s.CloneDegElevateV(3));
            ASSERT_TRUE(cl);
            EXPECT_EQ(cl->points, &pts);
            EXPECT_EQ(cl->Type(), 6);
            EXPECT_EQ(dir == 0 ? cl->knotU.p : cl->knotV.p, 3);
            EXPECT_TRUE(s.IsEqual(before));
            ExpectSameShape(before, *cl, "elevated");
            for (int u = 0; u < cl->CountU(); ++u)
                for (int v = 0; v < cl->CountV(); ++v)
                    EXPECT_EQ(cl->Weight(GPU{u, v}), 1.0);
        }
}

TEST_F(BezierSurfaceEditTest, InsertThenRemoveKeepsShape) {
    for (const NetCase& c : Cases()) {
        Sur s(&pts);
        MakeSurface(s, gen, c);
        const Sur before(s);
        DynamicArray<double> tu, tv;
        tu.Add(Lerp(s.knotU, 0.37), 4);
        tu.Add(Lerp(s.knotU, 0.61), 4);
        tv.Add(Lerp(s.knotV, 0.53), 4);
        std::unique_ptr<Sur> cl(s.CloneInsertKnot(&tu, &tv));
        ASSERT_TRUE(cl);
        EXPECT_TRUE(s.IsEqual(before));
        EXPECT_EQ(cl->CountU(), s.CountU() + 2);
        EXPECT_EQ(cl->CountV(), s.CountV() + 1);
        ExpectSameShape(before, *cl, "inserted");
        std::unique_ptr<Sur> same(s.CloneInsertKnot(nullptr, nullptr));
        EXPECT_TRUE(same->IsEqual(s));

        // Removing the inserted V knot again gives back the net's size.
        DynamicArray<int> idx;
        for (int i = cl->knotV.p + 1; i < cl->knotV.Count() - cl->knotV.p - 1; ++i)
            if (cl->knotV[i] == tv[0])
                idx.Add(i, 4);
        ASSERT_EQ(idx.Count(), 1);
        std::unique_ptr<Sur> rm(cl->CloneRemoveKnots(e_UV_V, idx));
        ASSERT_TRUE(rm);
        EXPECT_EQ(rm->CountV(), s.CountV());
        ExpectSameShape(before, *rm, "removed");
    }
}

// Refining to the knots of a raised and knot-inserted copy reaches them and
// keeps the shape.
TEST_F(BezierSurfaceEditTest, RefineReachesTheTargetKnotVector) {
    for (const NetCase& c : Cases())
        for (int dir = 0; dir < 2; ++dir) {
            if (dir == 0 ? c.cu : c.cv)
                continue;
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            std::unique_ptr<Sur> t(dir == 0 ? s.CloneDegElevateU(3) : s.CloneDegElevateV(3));
            DynamicArray<double> extra;
            extra.Add(Lerp(dir == 0 ? t->knotU : t->knotV, 0.31), 4);
            std::unique_ptr<Sur> ti(dir == 0 ? t->CloneInsertKnot(&extra, nullptr)
                                             : t->CloneInsertKnot(nullptr, &extra));
            const BKnot<double> target = dir == 0 ? ti->knotU : ti->knotV;
            GridSurface<double>& g = s;
            if (dir == 0)
                g.RefineU(target);
            else
                g.RefineV(target);
            EXPECT_TRUE((dir == 0 ? s.knotU : s.knotV).IsEqualKnot(target)) << c.p << c.q << " dir " << dir;
            EXPECT_EQ(dir == 0 ? s.CountU() : s.CountV(), target.Count() - target.p - 1);
            ExpectSameShape(before, s, "refine");
        }
    // A target degree outside the kernel changes nothing.
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, false, false});
    const Sur before(s);
    BKnot<double> bad = s.knotU;
    bad.p = 4;
    s.RefineU(bad);
    EXPECT_TRUE(s.IsEqual(before));
}

// Shifting the seam of the closed direction keeps the surface (parameters
// move by whole spans) and the repeated lines repeating; the open direction
// has no seam.
TEST_F(BezierSurfaceEditTest, ShiftClosedMovesTheSeamAndKeepsTheSurface) {
    for (const NetCase& c : Cases()) {
        if (!c.cu && !c.cv)
            continue;
        for (int k : {1, 2, 5}) {
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            if (c.cu) {
                s.ShiftClosedU(k);
                s.ShiftClosedV(k);
            } else {
                s.ShiftClosedV(k);
                s.ShiftClosedU(k);
            }
            EXPECT_EQ(s.CountU(), before.CountU());
            EXPECT_EQ(s.CountV(), before.CountV());
            const BKnot<double>& ko = c.cu ? before.knotU : before.knotV;
            const BKnot<double>& kn = c.cu ? s.knotU : s.knotV;
            const double a = ko[ko.p], b = ko[ko.Count() - ko.p - 1];
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; j <= 8; ++j) {
                    const double tn = Lerp(kn, i / 8.0);
                    double to = tn;
                    while (to > b)
                        to -= b - a;
                    const double w = Lerp(c.cu ? s.knotV : s.knotU, j / 8.0);
                    V pn, po;
                    ASSERT_TRUE(c.cu ? s.CalcPnt(pn, tn, w) : s.CalcPnt(pn, w, tn));
                    ASSERT_TRUE(c.cu ? before.CalcPnt(po, to, w) : before.CalcPnt(po, w, to));
                    EXPECT_NEAR((pn - po).Length(), 0.0, 1e-9) << "k " << k << " at " << tn;
                }
            const int p = kn.p, n = c.cu ? s.CountU() : s.CountV();
            for (int i = 0; i < p; ++i)
                for (int j = 0; j < (c.cu ? s.CountV() : s.CountU()); ++j) {
                    const PntPos<double>& x = c.cu ? s.net[n - p + i][j] : s.net[j][n - p + i];
                    const PntPos<double>& y = c.cu ? s.net[i][j] : s.net[j][i];
                    EXPECT_EQ(x.pnt, y.pnt);
                    EXPECT_EQ(x.pos, y.pos);
                }
        }
    }
}

TEST_F(BezierSurfaceEditTest, ReposFPMovesTheNetOntoTheTarget) {
    for (const NetCase& c : Cases()) {
        Sur s(&pts);
        MakeSurface(s, gen, c);
        const double u = Lerp(s.knotU, 0.4), v = Lerp(s.knotV, 0.65);
        V at;
        ASSERT_TRUE(s.CalcPnt(at, u, v));
        SurFoot<double> foot;
        foot.uv = Vec2<double>(u, v);
        foot.pnt = at + V(0.1, -0.2, 0.3);
        GridSurface<double>& g = s;
        EXPECT_NEAR(g.ReposFP(foot), V(0.1, -0.2, 0.3).Length(), 1e-9);
        V moved;
        ASSERT_TRUE(s.CalcPnt(moved, u, v));
        EXPECT_NEAR((moved - foot.pnt).Length(), 0.0, 1e-9);
    }
    // Without knots nothing moves.
    Sur e(&pts);
    SurFoot<double> foot;
    EXPECT_EQ(e.ReposFP(foot), kSurfReposFailed);
}

}  // namespace

}  // namespace BezierSurfaceEditTest
