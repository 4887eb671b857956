// A rounded edge between two flat faces of a model, through the offset
// pipeline: the faces are cut back by the round's setback and the rails are
// the cut lines.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/offset/surfaces/tests/EdgeOpModel.h"
#include "geometry/offset/round/tests/RCornTestUtil.h"
#include "geometry/base/Remap.h"
#include "geometry/loops/Loops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/offset/surfaces/FOSur.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OffsetEdgNurbs.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "geometry/surface/flat/tests/FSurEdgeTestUtil.h"

namespace REdgModelTest {

namespace {

using V = Vec3<double>;
using Edg = REdg<double>;
using namespace fsuretest;

// Two 4 x 4 faces at a right angle along the z axis from 0 to 4: one in
// y = 0 reaching to x = 4, one in x = 0 reaching to y = 4.
struct LModel : edgeop::RoundModel {
    Edg* edge = nullptr;

    LModel() {
        const int f =
            AddPnts(m.pnts, {V(0, 0, 0), V(0, 0, 4), V(4, 0, 4), V(4, 0, 0), V(0, 4, 4), V(0, 4, 0)});
        edgeop::AddFlat(m, {f, f + 3, f + 2, f + 1});
        edgeop::AddFlat(m, {f, f + 1, f + 4, f + 5});
    }
    // Rounds the shared edge with value v at each of its iso points.
    void Round(double v, e_RoundMode mode) {
        m.AllocPntTopo();
        const auto loops = Records({EdgTopo{0, 0, 3}});
        RoundFirst(edge, v, mode);
        for (int i = 0; i < op.shaEdgs.Count(); ++i)
            if (auto* e = dynamic_cast<Edg*>(op.shaEdgs[i]))
                e->AllocRailsProjections(1e-9);
    }
};

// Distance of p from the z axis, the shared edge.
double AxisDist(const V& p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}

}  // namespace

TEST(REdgModel, RightAngleFilletCutsBothFacesBackByTheRadius) {
    std::mt19937 rng(3411);
    std::uniform_real_distribution<double> rad(0.1, 2.5);
    for (int trial = 0; trial < 6; ++trial) {
        const double r = trial == 0 ? 1.0 : rad(rng);
        LModel L;
        L.Round(r, e_RoundMode_Fillet);
        ASSERT_NE(L.edge, nullptr);
        Edg& e = *L.edge;
        ASSERT_TRUE(e.IsRounded()) << trial;
        for (int k = 0; k < e.cornIntr.count; ++k) {
            EXPECT_NEAR(e.OffsetsIntr(false)[k], r, 1e-9);
            EXPECT_NEAR(e.OffsetsIntr(true)[k], -r, 1e-9);
        }
        ASSERT_TRUE(e.HasRails()) << trial;
        Interval ri, li;
        ASSERT_TRUE(e.CalcPatchRailsIntr(ri, li));
        // Each rail runs the edge's length at the setback from it, on its
        // own face (one of x = 0 and y = 0, the other coordinate r).
        for (const Interval* in : {&ri, &li}) {
            const DynamicArray<EdgRail>& rails = in == &ri ? e.railsRight : e.railsLeft;
            for (int j = in->start; j < in->start + in->count; ++j) {
                const BaseSeg<double>& s = *e.railSegs[rails[j].segI];
                for (int i = 0; i <= 8; ++i) {
                    V p;
                    s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * i / 8);
                    EXPECT_NEAR(std::min(std::abs(p.x), std::abs(p.y)), 0, 1e-9) << trial;
                    EXPECT_NEAR(AxisDist(p), r, 1e-9) << trial;
                }
            }
        }
        // The two sides lie on different faces.
        V a, b;
        e.railSegs[e.railsRight[ri.start].segI]->CalcPnt(a, 0.5);
        e.railSegs[e.railsLeft[li.start].segI]->CalcPnt(b, 0.5);
        EXPECT_NEAR(a.Dist(b), r * std::sqrt(2.0), 1e-9);
        // Rails level with the edge's ends on both sides.
        EXPECT_EQ(e.railsRight[ri.start].rel[0], EdgRail::kRelLevel);
        EXPECT_EQ(e.railsLeft[li.start + li.count - 1].rel[1], EdgRail::kRelLevel);
        // One quarter circle about the axis at the setback, at each end.
        e.AllocEdgRoundsRefFSurEdg(L.out, *rctest::Opt(e_RoundMode_Fillet));
        ASSERT_EQ(e.roundSegs.Count(), 1);
        const Container<BaseSeg<double>>& rounds = *e.roundSegs[0];
        ASSERT_EQ(rounds.Count(), 2) << trial;
        double zs = 0;
        for (int k = 0; k < 2; ++k) {
            const BaseSeg<double>& s = *rounds[k];
            V p0;
            s.CalcPnt(p0, s.StartT());
            zs += p0.z;
            for (int i = 0; i <= 16; ++i) {
                V p;
                s.CalcPnt(p, s.StartT() + (s.EndT() - s.StartT()) * i / 16);
                EXPECT_NEAR(p.Dist(V(r, r, p0.z)), r, 1e-3 * r) << trial << " " << k << " " << i;
                EXPECT_NEAR(p.z, p0.z, 1e-9);
            }
            V t0, t1;
            s.CalcTan(t0, s.StartT());
            s.CalcTan(t1, s.EndT());
            EXPECT_NEAR(V::AngleCos(t0.Normalized(), t1.Normalized()), 0, 1e-3) << "a quarter turn";
        }
        EXPECT_NEAR(zs, 4, 1e-9) << "one round at each end of the edge";
    }
}

TEST(REdgModel, ChamferSetsBackByHalfRootTwoAndRoundsStraight) {
    LModel L;
    L.Round(1, e_RoundMode_Chamfer);
    ASSERT_NE(L.edge, nullptr);
    Edg& e = *L.edge;
    ASSERT_TRUE(e.HasRails());
    for (int k = 0; k < e.cornIntr.count; ++k)
        EXPECT_NEAR(e.OffsetsIntr(false)[k], std::sqrt(0.5), 1e-6);
    e.AllocEdgRoundsRefFSurEdg(L.out, *rctest::Opt(e_RoundMode_Chamfer));
    ASSERT_EQ(e.roundSegs.Count(), 1);
    ASSERT_EQ(e.roundSegs[0]->Count(), 2);
    for (int k = 0; k < 2; ++k) {
        const BaseSeg<double>& s = *(*e.roundSegs[0])[k];
        V a, b, mid;
        s.CalcPnt(a, s.StartT());
        s.CalcPnt(b, s.EndT());
        s.CalcPnt(mid, (s.StartT() + s.EndT()) / 2);
        EXPECT_NEAR(a.Dist(b), 1, 1e-6) << "a chamfer of length 1";
        EXPECT_NEAR(mid.Dist((a + b) * 0.5), 0, 1e-9) << "straight";
    }
}

TEST(REdgModel, AZeroValueLeavesTheEdgeUnrounded) {
    LModel L;
    L.Round(0, e_RoundMode_Fillet);
    ASSERT_NE(L.edge, nullptr);
    EXPECT_FALSE(L.edge->IsRounded());
    EXPECT_FALSE(L.edge->HasRails());
    L.edge->AllocEdgRoundsRefFSurEdg(L.out, *rctest::Opt(e_RoundMode_Fillet));
    EXPECT_EQ(L.edge->roundSegs.Count(), 0);
}

}  // namespace REdgModelTest
