// NURBS surface knot and degree edits: every edit keeps the shape on random
// open and closed, plain and weighted nets; in-place edits keep the surface
// and its store, clones belong to the caller, refused input changes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/base/SurFoot.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfTestNets.h"

namespace NurbsSurfaceEditTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;
using Grid = GridSurface<double>;

// One random net's settings.
struct NetCase {
    int p, q;
    bool cu, cv, rational;
};

// Degrees 1 to 3, open, closed in U or in V, plain and weighted.
std::vector<NetCase> Cases() {
    std::vector<NetCase> out;
    for (int p = 1; p <= 3; ++p)
        for (int q = 1; q <= 3; ++q)
            for (int c = 0; c < 3; ++c)
                out.push_back({p, q, c == 1, c == 2, (p + q + c) % 2 == 0});
    return out;
}

// A surface on store `pts` over a random net of the case.
void MakeSurface(Sur& s, std::mt19937& g, const NetCase& c) {
    const surftest::Net n = surftest::RandomNet(g, c.p, c.q, c.cu, c.cv, c.rational);
    s.NetM() = n.rat;
    s.KnotUM() = n.ku;
    s.KnotVM() = n.kv;
}

double Lerp(const BKnot<double>& k, double f) {
    const double a = k[k.p], b = k[k.Count() - k.p - 1];
    return a + (b - a) * f;
}

// Both surfaces agree on a 9 x 9 grid over a's domain.
void ExpectSameShape(const Sur& a, const Sur& b, const char* what, double tol = 1e-9) {
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
            const double u = Lerp(a.knotU, i / 8.0), v = Lerp(a.knotV, j / 8.0);
            V pa, pb;
            ASSERT_TRUE(a.CalcPnt(pa, u, v)) << what;
            ASSERT_TRUE(b.CalcPnt(pb, u, v)) << what << " at " << u << ", " << v;
            ASSERT_NEAR((pa - pb).Length(), 0.0, tol) << what << " at " << u << ", " << v;
        }
}

// Same knots and the same net, control points without a point included
// (IsEqual counts those as unequal).
bool SameNet(const Sur& a, const Sur& b) {
    if (!a.knotU.IsEqualKnot(b.knotU) || !a.knotV.IsEqualKnot(b.knotV) || a.CountU() != b.CountU() ||
        a.CountV() != b.CountV())
        return false;
    for (int u = 0; u < a.CountU(); ++u)
        for (int v = 0; v < a.CountV(); ++v)
            if (a.net[u][v].pnt != b.net[u][v].pnt || !(a.net[u][v].pw == b.net[u][v].pw))
                return false;
    return true;
}

class NurbsSurfaceEditTest : public ::testing::Test {
protected:
    Points<double> pts;
    std::mt19937 gen{2026};
};

TEST_F(NurbsSurfaceEditTest, DegreeElevationKeepsShapeInPlaceAndInClones) {
    for (const NetCase& c : Cases()) {
        for (int dir = 0; dir < 2; ++dir) {
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            const int deg = dir == 0 ? c.p : c.q;
            // Clone: a new surface on the same store, the source untouched.
            std::unique_ptr<Sur> cl(dir == 0 ? s.CloneDegElevateU(3) : s.CloneDegElevateV(3));
            ASSERT_TRUE(cl);
            EXPECT_EQ(cl->points, &pts);
            EXPECT_EQ(dir == 0 ? cl->knotU.p : cl->knotV.p, 3);
            EXPECT_TRUE(s.IsEqual(before));
            ExpectSameShape(before, *cl, "clone");
            // In place, through the grid slot.
            Grid& g = s;
            const bool done = dir == 0 ? g.DegreeElevateU(3) : g.DegreeElevateV(3);
            EXPECT_EQ(done, deg < 3);
            EXPECT_EQ(s.points, &pts);
            EXPECT_EQ(dir == 0 ? s.knotU.p : s.knotV.p, 3);
            ExpectSameShape(before, s, "in place");
            if (deg == 3) {
                EXPECT_TRUE(s.IsEqual(before));
            }
        }
    }
}

TEST_F(NurbsSurfaceEditTest, DegreeElevationRefusesLowerAndTooHighDegrees) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, false, false, true});
    const Sur before(s);
    for (int d : {0, 1, 2, 4, 7}) {
        EXPECT_FALSE(s.DegreeElevateU(d)) << d;
        EXPECT_FALSE(s.DegreeElevateV(d)) << d;
        EXPECT_TRUE(s.IsEqual(before)) << d;
    }
    // Knots that do not fit the net.
    s.KnotUM().ReAlloc(s.knotU.Count() - 1);
    const Sur broken(s);
    EXPECT_FALSE(s.DegreeElevateU(3));
    EXPECT_TRUE(s.IsEqual(broken));
}

TEST_F(NurbsSurfaceEditTest, CloneInsertKnotKeepsShapeAndAddsLines) {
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
        EXPECT_EQ(cl->points, &pts);
        EXPECT_EQ(cl->CountU(), s.CountU() + 2);
        EXPECT_EQ(cl->CountV(), s.CountV() + 1);
        EXPECT_EQ(cl->knotU.Count(), s.knotU.Count() + 2);
        ExpectSameShape(before, *cl, "insert");
        // No lists: an equal copy.
        std::unique_ptr<Sur> same(s.CloneInsertKnot(nullptr, nullptr));
        EXPECT_TRUE(same->IsEqual(s));
    }
}

// Values outside the domain or at a clamped end add no knot: the clone is
// an equal copy.
TEST_F(NurbsSurfaceEditTest, CloneInsertKnotSkipsValuesItCannotInsert) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 3, false, false, true});
    DynamicArray<double> tu, tv;
    tu.Add(Lerp(s.knotU, -0.5), 4);
    tu.Add(Lerp(s.knotU, 0.0), 4);
    tv.Add(Lerp(s.knotV, 1.0), 4);
    tv.Add(Lerp(s.knotV, 2.0), 4);
    std::unique_ptr<Sur> cl(s.CloneInsertKnot(&tu, &tv));
    ASSERT_TRUE(cl);
    EXPECT_TRUE(cl->IsEqual(s));
}

TEST_F(NurbsSurfaceEditTest, InsertKnotRefinesAndCropsAsTheFlagsSay) {
    struct Crop {
        uint8_t a, b;
        int cropped;  // rows taken off, in units of the degree
    };
    const Crop crops[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 2, 1}};
    for (const NetCase& c : Cases()) {
        for (const Crop& cr : crops) {
            for (int dir = 0; dir < 2; ++dir) {
                Sur s(&pts);
                MakeSurface(s, gen, c);
                const Sur before(s);
                const BKnot<double>& k = dir == 0 ? s.knotU : s.knotV;
                KnotInsert<double> ins;
                ins.Add(Lerp(k, 0.25), 4);
                ins.Add(Lerp(k, 0.7), 4);
                ins.flagA = cr.a;
                ins.flagB = cr.b;
                const int deg = k.p, lines = dir == 0 ? s.CountU() : s.CountV(), knots = k.Count();
                Grid& g = s;
                ASSERT_TRUE(dir == 0 ? g.InsertKnotU(ins) : g.InsertKnotV(ins));
                const int want = lines + 2 - cr.cropped * deg;
                EXPECT_EQ(dir == 0 ? s.CountU() : s.CountV(), want);
                EXPECT_EQ((dir == 0 ? s.knotU : s.knotV).Count(), knots + 2 - cr.cropped * deg);
                EXPECT_EQ(dir == 0 ? s.CountV() : s.CountU(), dir == 0 ? before.CountV() : before.CountU());
                EXPECT_EQ(s.points, &pts);
                if (cr.cropped == 0)
                    ExpectSameShape(before, s, "refined");
            }
        }
    }
}

TEST_F(NurbsSurfaceEditTest, InsertKnotRefusesEmptyAndOutOfRangeLists) {
    Sur s(&pts);
    MakeSurface(s, gen, {3, 2, false, false, true});
    const Sur before(s);
    KnotInsert<double> empty;
    EXPECT_FALSE(s.InsertKnotU(empty));
    EXPECT_FALSE(s.InsertKnotV(empty));
    KnotInsert<double> outside;
    outside.Add(Lerp(s.knotU, 1.5), 4);
    outside.flagA = 0;
    EXPECT_FALSE(s.InsertKnotU(outside));
    KnotInsert<double> unsorted;
    unsorted.Add(Lerp(s.knotV, 0.8), 4);
    unsorted.Add(Lerp(s.knotV, 0.2), 4);
    EXPECT_FALSE(s.InsertKnotV(unsorted));
    EXPECT_TRUE(s.IsEqual(before));
}

TEST_F(NurbsSurfaceEditTest, RemovingInsertedKnotsGivesTheSurfaceBack) {
    for (const NetCase& c : Cases()) {
        if (c.cu || c.cv)
            continue;
        for (int dir = 0; dir < 2; ++dir) {
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            const BKnot<double>& k = dir == 0 ? s.knotU : s.knotV;
            KnotInsert<double> ins;
            ins.Add(Lerp(k, 0.43), 4);
            ASSERT_TRUE(dir == 0 ? s.InsertKnotU(ins) : s.InsertKnotV(ins));
            const BKnot<double>& kk = dir == 0 ? s.knotU : s.knotV;
            DynamicArray<int> idx;
            for (int i = kk.p + 1; i < kk.Count() - kk.p - 1; ++i)
                if (kk[i] == ins[0])
                    idx.Add(i, 4);
            ASSERT_EQ(idx.Count(), 1);
            const Sur refined(s);
            std::unique_ptr<Sur> cl(s.CloneRemoveKnots(dir == 0 ? e_UV_U : e_UV_V, idx));
            ASSERT_TRUE(cl);
            EXPECT_TRUE(SameNet(s, refined));
            EXPECT_EQ(cl->CountU(), before.CountU());
            EXPECT_EQ(cl->CountV(), before.CountV());
            ExpectSameShape(before, *cl, "removed");
            // An outer knot index is refused; the clone is a plain copy.
            DynamicArray<int> outer;
            outer.Add(0, 4);
            std::unique_ptr<Sur> same(s.CloneRemoveKnots(dir == 0 ? e_UV_U : e_UV_V, outer));
            EXPECT_TRUE(SameNet(*same, s));
        }
    }
}

TEST_F(NurbsSurfaceEditTest, RefineReachesTheTargetKnotVector) {
    for (const NetCase& c : Cases()) {
        for (int dir = 0; dir < 2; ++dir) {
            if (dir == 0 ? c.cu : c.cv)
                continue;
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            // The target: the same knots raised to degree 3, plus one new
            // knot and one off by rounding.
            Sur t(s);
            ASSERT_EQ(dir == 0 ? c.p : c.q, (dir == 0 ? t.knotU : t.knotV).p);
            if (dir == 0)
                t.DegreeElevateU(3);
            else
                t.DegreeElevateV(3);
            KnotInsert<double> ins;
            ins.Add(Lerp(dir == 0 ? t.knotU : t.knotV, 0.31), 4);
            ASSERT_TRUE(dir == 0 ? t.InsertKnotU(ins) : t.InsertKnotV(ins));
            BKnot<double> target = dir == 0 ? t.knotU : t.knotV;
            const int last = target.Count() - target.p - 2;
            // Every copy of the last inner knot drifts alike.
            const double drift = target[last];
            for (int i = target.p + 1; i <= last && drift > target[target.p]; ++i)
                if (target[i] == drift)
                    target[i] += 5e-11;
            Grid& g = s;
            if (dir == 0)
                g.RefineU(target);
            else
                g.RefineV(target);
            const BKnot<double>& k = dir == 0 ? s.knotU : s.knotV;
            EXPECT_TRUE(k.IsEqualKnot(target)) << c.p << c.q << " dir " << dir;
            EXPECT_EQ(dir == 0 ? s.CountU() : s.CountV(), target.Count() - target.p - 1);
            ExpectSameShape(before, s, "refine", 1e-8);
        }
    }
}

TEST_F(NurbsSurfaceEditTest, RefineRefusesDegreesOutsideTheKernel) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, false, false, false});
    const Sur before(s);
    BKnot<double> bad = s.knotU;
    bad.p = 4;
    s.RefineU(bad);
    bad.p = -1;
    s.RefineV(bad);
    EXPECT_TRUE(s.IsEqual(before));
}

// The shifted surface is the same closed surface with its seam moved on:
// the point at u comes from u - period where u runs past the old range.
TEST_F(NurbsSurfaceEditTest, ShiftClosedMovesTheSeamAndKeepsTheSurface) {
    for (const NetCase& c : Cases()) {
        if (!c.cu && !c.cv)
            continue;
        for (int k : {1, 2, 5}) {
            Sur s(&pts);
            MakeSurface(s, gen, c);
            const Sur before(s);
            Grid& g = s;
            if (c.cu)
                g.ShiftClosedU(k);
            else
                g.ShiftClosedV(k);
            // The open direction has no seam: the other shift changes nothing.
            if (c.cu)
                g.ShiftClosedV(k);
            else
                g.ShiftClosedU(k);
            EXPECT_EQ(s.CountU(), before.CountU());
            EXPECT_EQ(s.CountV(), before.CountV());
            const BKnot<double>& ko = c.cu ? before.knotU : before.knotV;
            const BKnot<double>& kn = c.cu ? s.knotU : s.knotV;
            const double a = ko[ko.p], b = ko[ko.Count() - ko.p - 1];
            for (int i = 0; i <= 8; ++i)
                for (int j = 0; j <= 8; ++j) {
                    double tn = Lerp(kn, i / 8.0);
                    double to = tn;
                    while (to > b)
                        to -= b - a;
                    const double w = Lerp(c.cu ? s.knotV : s.knotU, j / 8.0);
                    V pn, po;
                    ASSERT_TRUE(c.cu ? s.CalcPnt(pn, tn, w) : s.CalcPnt(pn, w, tn));
                    ASSERT_TRUE(c.cu ? before.CalcPnt(po, to, w) : before.CalcPnt(po, w, to));
                    EXPECT_NEAR((pn - po).Length(), 0.0, 1e-9) << "k " << k << " at " << tn;
                }
            // The repeated lines still repeat the first ones.
            const int p = kn.p, n = c.cu ? s.CountU() : s.CountV();
            for (int i = 0; i < p; ++i)
                for (int j = 0; j < (c.cu ? s.CountV() : s.CountU()); ++j) {
                    const auto& x = c.cu ? s.net[n - p + i][j] : s.net[j][n - p + i];
                    const auto& y = c.cu ? s.net[i][j] : s.net[j][i];
                    EXPECT_EQ(x.pnt, y.pnt);
                    EXPECT_EQ(x.pw, y.pw);
                }
        }
    }
}

TEST_F(NurbsSurfaceEditTest, ShiftClosedIgnoresOpenDirectionsAndNonPositiveCounts) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 3, true, false, true});
    const Sur before(s);
    s.ShiftClosedU(0);
    s.ShiftClosedU(-3);
    s.ShiftClosedV(2);
    EXPECT_TRUE(s.IsEqual(before));
}

TEST_F(NurbsSurfaceEditTest, ReposFPMovesAPlainNetOntoTheTarget) {
    for (const NetCase& c : Cases()) {
        Sur s(&pts);
        MakeSurface(s, gen, {c.p, c.q, c.cu, c.cv, false});
        const double u = Lerp(s.knotU, 0.4), v = Lerp(s.knotV, 0.65);
        V at;
        ASSERT_TRUE(s.CalcPnt(at, u, v));
        SurFoot<double> foot;
        foot.uv = Vec2<double>(u, v);
        foot.pnt = at + V(0.1, -0.2, 0.3);
        Grid& g = s;
        EXPECT_NEAR(g.ReposFP(foot), V(0.1, -0.2, 0.3).Length(), 1e-9);
        V moved;
        ASSERT_TRUE(s.CalcPnt(moved, u, v));
        EXPECT_NEAR((moved - foot.pnt).Length(), 0.0, 1e-9);
        EXPECT_EQ(s.points, &pts);
    }
}

TEST_F(NurbsSurfaceEditTest, ReposFPFailsWithoutKnotsAndChangesNothing) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, false, false, true});
    s.KnotVM() = BKnot<double>();
    s.KnotVM().p = -1;
    const Sur before(s);
    SurFoot<double> foot;
    foot.uv = Vec2<double>(0.5, 0.5);
    EXPECT_EQ(s.ReposFP(foot), kSurfReposFailed);
    EXPECT_TRUE(s.IsEqual(before));
}

}  // namespace

}  // namespace NurbsSurfaceEditTest
