// Bezier surface edits on random plain nets (open, closed in U or V, degrees
// 1 to 3): degree elevation, knot insertion and removal keep the surface
// sampled on a grid within rounding and leave the source untouched.

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "geometry/base/SurFoot.h"
#include "geometry/surface/nurbs/BezierSurface.h"
#include "geometry/surface/tests/SurfEditCases.h"

namespace BezierSurfaceEditTest {

namespace {

using V = Vec3<double>;
using Sur = BezierSurface<double>;

using surftest::Cases;
using surftest::ExpectSameShape;
using surftest::Lerp;
using surftest::MakeSurface;
using surftest::NetCase;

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
        std::unique_ptr<Sur> cl;
        DynamicArray<double> tv;
        ASSERT_NO_FATAL_FAILURE(surftest::ExpectInsertingClone(s, cl, tv));

        // Removing the inserted V knot again gives back the net's size.
        DynamicArray<int> idx;
        for (int i = cl->knotV.p + 1; i < cl->knotV.Count() - cl->knotV.p - 1; ++i)
            if (cl->knotV[i] == tv[0])
                idx.Add(i, 4);
        ASSERT_EQ(idx.Count(), 1);
        std::unique_ptr<Sur> rm(cl->CloneRemoveKnots(e_UV_V, idx));
        ASSERT_TRUE(rm);
        EXPECT_EQ(rm->CountV(), s.CountV());
        ExpectSameShape(s, *rm, "removed");
    }
}

// Refining to the knots of a raised and knot-inserted copy reaches them and
// keeps the shape.
TEST_F(BezierSurfaceEditTest, RefineReachesTheTargetKnotVector) {
    surftest::ExpectRefineReachesTarget<Sur>(
        pts, gen, [](const Sur& s, const NetCase&, int dir, BKnot<double>& target) {
            std::unique_ptr<Sur> t(dir == 0 ? s.CloneDegElevateU(3) : s.CloneDegElevateV(3));
            DynamicArray<double> extra;
            extra.Add(Lerp(dir == 0 ? t->knotU : t->knotV, 0.31), 4);
            std::unique_ptr<Sur> ti(dir == 0 ? t->CloneInsertKnot(&extra, nullptr)
                                             : t->CloneInsertKnot(nullptr, &extra));
            target = dir == 0 ? ti->knotU : ti->knotV;
        });
    // A target degree outside the kernel changes nothing.
    Sur s(&pts);
    MakeSurface(s, gen, {2, 2, false, false, false});
    surftest::ExpectRefineRefusesDegrees(s);
}

// Shifting the seam of the closed direction keeps the surface (parameters
// move by whole spans) and the repeated lines repeating; the open direction
// has no seam.
TEST_F(BezierSurfaceEditTest, ShiftClosedMovesTheSeamAndKeepsTheSurface) {
    surftest::ExpectSeamShiftsKeepSurface<Sur>(pts, gen, [](Sur& s, bool cu, int k) {
        if (cu) {
            s.ShiftClosedU(k);
            s.ShiftClosedV(k);
        } else {
            s.ShiftClosedV(k);
            s.ShiftClosedU(k);
        }
    });
}

TEST_F(BezierSurfaceEditTest, ReposFPMovesTheNetOntoTheTarget) {
    for (const NetCase& c : Cases()) {
        Sur s(&pts);
        MakeSurface(s, gen, c);
        surftest::ExpectReposFPMoves(s);
    }
    // Without knots nothing moves.
    Sur e(&pts);
    SurFoot<double> foot;
    EXPECT_EQ(e.ReposFP(foot), kSurfReposFailed);
}

}  // namespace

}  // namespace BezierSurfaceEditTest
