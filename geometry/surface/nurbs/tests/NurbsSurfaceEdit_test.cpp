// NURBS surface knot and degree edits: every edit keeps the shape on random
// open and closed, plain and weighted nets; in-place edits keep the surface
// and its store, clones belong to the caller, refused input changes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

#include "geometry/base/Points.h"
#include "geometry/base/SurFoot.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/tests/SurfEditCases.h"

namespace NurbsSurfaceEditTest {

namespace {

using V = Vec3<double>;
using Sur = NurbsSurface<double>;
using Grid = GridSurface<double>;

using surftest::Cases;
using surftest::ExpectSameShape;
using surftest::Lerp;
using surftest::MakeSurface;
using surftest::NetCase;
using surftest::SameNet;

// Knots to insert at fractions of k's domain.
KnotInsert<double> InsertAt(const BKnot<double>& k, std::initializer_list<double> fs) {
    KnotInsert<double> ins;
    for (double f : fs)
        ins.Add(Lerp(k, f), 4);
    return ins;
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
        std::unique_ptr<Sur> cl;
        DynamicArray<double> tv;
        surftest::ExpectInsertingClone(s, cl, tv);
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
                KnotInsert<double> ins = InsertAt(k, {0.25, 0.7});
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
            const KnotInsert<double> ins = InsertAt(k, {0.43});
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
    const auto target = [](const Sur& s, const NetCase& c, int dir, BKnot<double>& out) {
        // The target: the same knots raised to degree 3, plus one new knot
        // and one off by rounding.
        Sur t(s);
        ASSERT_EQ(dir == 0 ? c.p : c.q, (dir == 0 ? t.knotU : t.knotV).p);
        if (dir == 0)
            t.DegreeElevateU(3);
        else
            t.DegreeElevateV(3);
        const KnotInsert<double> ins = InsertAt(dir == 0 ? t.knotU : t.knotV, {0.31});
        ASSERT_TRUE(dir == 0 ? t.InsertKnotU(ins) : t.InsertKnotV(ins));
        out = dir == 0 ? t.knotU : t.knotV;
        const int last = out.Count() - out.p - 2;
        // Every copy of the last inner knot drifts alike.
        const double drift = out[last];
        for (int i = out.p + 1; i <= last && drift > out[out.p]; ++i)
            if (out[i] == drift)
                out[i] += 5e-11;
    };
    surftest::ExpectRefineReachesTarget<Sur>(pts, gen, target, 1e-8);
}

TEST_F(NurbsSurfaceEditTest, RefineRefusesDegreesOutsideTheKernel) {
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, false, false, false});
    surftest::ExpectRefineRefusesDegrees(s);
}

// The shifted surface is the same closed surface with its seam moved on:
// the point at u comes from u - period where u runs past the old range.
TEST_F(NurbsSurfaceEditTest, ShiftClosedMovesTheSeamAndKeepsTheSurface) {
    surftest::ExpectSeamShiftsKeepSurface<Sur>(pts, gen, [](Grid& g, bool cu, int k) {
        if (cu)
            g.ShiftClosedU(k);
        else
            g.ShiftClosedV(k);
        // The open direction has no seam: the other shift changes nothing.
        if (cu)
            g.ShiftClosedV(k);
        else
            g.ShiftClosedU(k);
    });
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
        surftest::ExpectReposFPMoves(s);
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
