// The wall depth probe: front and back faces and the depth by drill mode,
// wall ends and their normals, scenes turned and scaled, and the mitring
// of window geometry at a wall end.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "architecture/walls/WallDepthEdge.h"
#include "architecture/walls/tests/WindowTestUtil.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "servers/table/CellClasses.h"

namespace WallDepthEdgeTest {

using namespace wintest;
constexpr double kTol = 1e-6;

// "DrillMode" values.
constexpr int kOff = 0, kWall = 1, kUser = 2;

WallDepthEdge Probe(CVolumes& vols, const CSys<double>& cs, double x, double y, int mode = kWall,
                    double user = 0, double tol = kTol) {
    Options o;
    o.SetSize(x, y);
    SetInt(o.obj, WindowObjOpt::kDrillMode, mode);
    SetDbl(o.obj, WindowObjOpt::kDrillDepth, user);
    return WallDepthEdge(vols, cs, o.obj, o.Size(), tol);
}

// The straight wall 4 long, 2.6 high, 0.3 thick, its front face at z = 0.
void StraightWall(WallScene& s) {
    s.elems.Box(V(0, 0, 0), V(4, 2.6, 0.3));
}

TEST(WallDepthEdge, DepthByDrillModeAwayFromTheEnds) {
    ASSERT_TRUE(RegisterCellClasses());
    struct Case {
        int mode;
        double user, depth;
    };
    const Case cases[] = {{kWall, 0, 0.3}, {kUser, 0.1, 0.1}, {kUser, 0.5, 0.5}, {kOff, 0.1, 0}};
    for (const Case& c : cases) {
        WallScene s;
        StraightWall(s);
        CVolumes& vols = s.Read();
        const WallDepthEdge p = Probe(vols, FrontFrame(V(2, 1.2, 0)), 1, 1, c.mode, c.user);
        EXPECT_NEAR(p.depth, c.depth, 1e-12) << c.mode;
        EXPECT_EQ(p.frontVol, 0);
        EXPECT_EQ(p.backVol, 0);
        ASSERT_GE(p.frontPol, 0);
        ASSERT_GE(p.backPol, 0);
        // The faces found are the front (z = 0) and back (z = 0.3) quads.
        const Pol& front = *vols.objects[0]->pols[p.frontPol];
        const Pol& back = *vols.objects[0]->pols[p.backPol];
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(front.CornerPos(k).z, 0, 1e-12);
            EXPECT_NEAR(back.CornerPos(k).z, 0.3, 1e-12);
        }
        EXPECT_FALSE(p.leftEnd);
        EXPECT_FALSE(p.rightEnd);
    }
}

TEST(WallDepthEdge, EmptySpaceAndAWallOnlyBehind) {
    ASSERT_TRUE(RegisterCellClasses());
    WallScene s;
    StraightWall(s);
    CVolumes& vols = s.Read();
    // Beside the wall nothing is hit.
    const WallDepthEdge none = Probe(vols, FrontFrame(V(9, 1.2, 0)), 1, 1);
    EXPECT_EQ(none.frontVol, -1);
    EXPECT_EQ(none.backVol, -1);
    EXPECT_EQ(none.frontPol, -1);
    EXPECT_EQ(none.backPol, -1);
    EXPECT_EQ(none.depth, 0);
    EXPECT_FALSE(none.leftEnd || none.rightEnd);
    // A metre in front of the wall: its front face is too far to be the
    // face drawn on, so there is no wall to cut.
    const WallDepthEdge front = Probe(vols, FrontFrame(V(2, 1.2, -1)), 1, 1);
    EXPECT_FALSE(front.IsFront());
    EXPECT_FALSE(front.leftEnd || front.rightEnd);
    // Within the tolerance of the face it is the face.
    const WallDepthEdge near = Probe(vols, FrontFrame(V(2, 1.2, -0.5 * kTol)), 1, 1);
    EXPECT_TRUE(near.IsFront());
    EXPECT_NEAR(near.depth, 0.3 + 0.5 * kTol, 1e-12);
}

TEST(WallDepthEdge, TheNearestBackFaceOfWallsThatTouchOrHoldOpenings) {
    ASSERT_TRUE(RegisterCellClasses());
    // A second wall right behind the first (touching) and a third behind a
    // gap: the opening ends at the first wall's back.
    WallScene s;
    StraightWall(s);
    s.elems.Box(V(0, 0, 0.3), V(4, 2.6, 0.5));
    s.elems.Box(V(0, 0, 0.8), V(4, 2.6, 1.0));
    CVolumes& vols = s.Read();
    ASSERT_EQ(vols.Count(), 3);
    const WallDepthEdge p = Probe(vols, FrontFrame(V(2, 1.2, 0)), 1, 1);
    EXPECT_NEAR(p.depth, 0.3, 1e-12);
    EXPECT_EQ(p.frontVol, 0);
    EXPECT_EQ(p.backVol, 0);

    // A wall with a through hole where the centre ray runs: the other rays
    // still find the wall.
    WallScene h;
    // Four boxes around a 0.4 x 0.4 hole at (2, 1.2), sharing no points.
    h.elems.Box(V(0, 0, 0), V(1.8, 2.6, 0.3));
    h.elems.Box(V(2.2, 0, 0), V(4, 2.6, 0.3));
    h.elems.Box(V(1.8, 0, 0), V(2.2, 1.0, 0.3));
    h.elems.Box(V(1.8, 1.4, 0), V(2.2, 2.6, 0.3));
    CVolumes& hv = h.Read();
    const WallDepthEdge q = Probe(hv, FrontFrame(V(2, 1.2, 0)), 1, 1);
    EXPECT_TRUE(q.IsFront());
    EXPECT_NEAR(q.depth, 0.3, 1e-12);
}

TEST(WallDepthEdge, TurnedAndScaledScenesKeepTheirDepth) {
    ASSERT_TRUE(RegisterCellClasses());
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ang(-3.1, 3.1), off(-50, 50), pos(0.2, 0.8);
    for (double scale : {1e-3, 1.0, 1e3}) {
        for (int round = 0; round < 6; ++round) {
            // A rotation about a random axis and a shift, for the wall and
            // for the frame alike.
            V axis(ang(rng), ang(rng), ang(rng));
            axis.Normalize();
            const double a = ang(rng);
            auto turn = [&](const V& v) {
                return v * std::cos(a) + axis.Cross(v) * std::sin(a) +
                       axis * (axis.Dot(v) * (1 - std::cos(a)));
            };
            const V shift(off(rng) * scale, off(rng) * scale, off(rng) * scale);
            WallScene s;
            StraightWall(s);
            for (int i = 0; i < s.elems.points.Count(); ++i)
                s.elems.points[i] = turn(s.elems.points[i] * scale) + shift;
            CVolumes& vols = s.Read();
            const CSys<double> f = FrontFrame(V(4 * pos(rng), 2.6 * pos(rng), 0));
            CSys<double> cs(turn(f.I), turn(f.J), turn(f.K), turn(f.O * scale) + shift);
            const double w = 0.3 * scale, hgt = 0.3 * scale;
            const WallDepthEdge p = Probe(vols, cs, w, hgt, kWall, 0, kTol * scale);
            EXPECT_TRUE(p.IsFront()) << scale << " " << round;
            EXPECT_NEAR(p.depth, 0.3 * scale, 1e-9 * scale) << scale << " " << round;
            EXPECT_FALSE(p.leftEnd || p.rightEnd) << scale << " " << round;
        }
    }
}

// A wall of a mitred corner: along x from its mitred left end, the outer
// corner at (0, 0), the inner at (0.3, 0.3); and its neighbour along z.
void MitredCorner(WallScene& s) {
    AddPrism(s.elems, {{0, 0}, {4, 0}, {4, 0.3}, {0.3, 0.3}}, 0, 2.6);
    AddPrism(s.elems, {{0, 0}, {0.3, 0.3}, {0.3, 3}, {0, 3}}, 0, 2.6);
}

TEST(WallDepthEdge, EndsOfSquareAndMitredWalls) {
    ASSERT_TRUE(RegisterCellClasses());
    // A square end: the side is flagged, its normal runs along the end face
    // towards the user, so a mitre would stand square.
    WallScene sq;
    StraightWall(sq);
    CVolumes& sv = sq.Read();
    const WallDepthEdge left = Probe(sv, FrontFrame(V(0.5, 1.2, 0)), 1, 1);
    EXPECT_TRUE(left.leftEnd);
    EXPECT_FALSE(left.rightEnd);
    EXPECT_LT(left.leftNorm.Dist(V(0, 0, -1)), 1e-9);
    const WallDepthEdge right = Probe(sv, FrontFrame(V(3.25, 1.2, 0)), 1.5, 1);
    EXPECT_FALSE(right.leftEnd);
    EXPECT_TRUE(right.rightEnd);
    EXPECT_LT(right.rightNorm.Dist(V(0, 0, -1)), 1e-9);

    // The mitred end: the normal bisects front face and mitre, pointing out
    // of the corner (negative x in the window's frame).
    WallScene mc;
    MitredCorner(mc);
    CVolumes& mv = mc.Read();
    ASSERT_EQ(mv.Count(), 2);
    const WallDepthEdge m = Probe(mv, FrontFrame(V(0.5, 1.2, 0)), 1, 1);
    EXPECT_TRUE(m.IsFront());
    EXPECT_NEAR(m.depth, 0.3, 1e-12);
    EXPECT_TRUE(m.leftEnd);
    EXPECT_FALSE(m.rightEnd);
    EXPECT_LT(m.leftNorm.x, 0);
    EXPECT_LT(m.leftNorm.Dist(V(-1, 0, -1) / std::sqrt(2.0)), 1e-9);
}

// The polygon of the corners (in z = 0) extruded from z0 to z1 as flat
// surfaces of a polygon set.
void AddSurfPrism(Polys& p, const std::vector<V>& q, double z0, double z1) {
    Container<Container<BaseSeg<double>>> loops;
    auto* c = new Container<BaseSeg<double>>;
    for (size_t k = 0; k < q.size(); ++k)
        c->Add(new LineSegment<double>(q[k], q[(k + 1) % q.size()]), 4);
    loops.Add(c, 1);
    FSurf::Extrude(p.surfs, p.pnts, loops, V(0, 0, 1), z1 - z0, z0, -1);
}

TEST(WallDepthEdge, CornersFollowTheMitreAndLeaveTheFarSide) {
    ASSERT_TRUE(RegisterCellClasses());
    WallScene mc;
    MitredCorner(mc);
    CVolumes& mv = mc.Read();
    const WallDepthEdge m = Probe(mv, FrontFrame(V(0.5, 1.2, 0)), 1, 1);
    ASSERT_TRUE(m.leftEnd);
    meshtest::NoElems ne;
    Polys p(ne);
    // A drill through the wall, 0.1 of its depth beyond either face.
    AddSurfPrism(p, {V(-0.5, -0.5, 0), V(0.5, -0.5, 0), V(0.5, 0.5, 0), V(-0.5, 0.5, 0)}, -0.03, 0.33);
    std::vector<V> before;
    for (int i = 0; i < p.pnts.Count(); ++i)
        before.push_back(p.pnts.Pos(i));
    // The right side has no end: nothing moves.
    m.BuildCorners(p, 1.0, 1);
    for (int i = 0; i < p.pnts.Count(); ++i)
        EXPECT_EQ(p.pnts.Pos(i), before[i]);
    m.BuildCorners(p, 1.0, 0);
    int moved = 0;
    for (int i = 0; i < p.pnts.Count(); ++i) {
        const V& b = before[i];
        const V& a = p.pnts.Pos(i);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.z, b.z);
        if (b.x < 0) {
            // On the mitre plane: shifted by the depth of a right angle.
            EXPECT_NEAR(a.x, -0.5 + b.z, 1e-12) << i;
            ++moved;
        } else {
            EXPECT_EQ(a.x, b.x) << i;
        }
    }
    EXPECT_EQ(moved, 4);
    // The surfaces follow their points.
    for (int i = 0; i < p.surfs.Count(); ++i) {
        const Surf& s = *p.surfs[i];
        for (int l = 0; l < s.IhCount(); ++l)
            for (int e = 0; e < s.EdgCount(l); ++e) {
                const BaseSeg<double>& seg = *s[l][e];
                for (int k = 0; k < seg.Count(); ++k) {
                    V cp;
                    seg.CalcCp(cp, k);
                    EXPECT_EQ(cp, p.pnts.Pos(seg.Pnt(k)));
                }
            }
    }
}

TEST(WallDepthEdge, ASlantedTopKeepsItsLineWhenMitred) {
    ASSERT_TRUE(RegisterCellClasses());
    // A square end flagged by hand with the mitre of a right-angled corner.
    WallDepthEdge m;
    m.leftEnd = true;
    m.leftNorm = V(-1, 0, -1) / std::sqrt(2.0);
    meshtest::NoElems ne;
    Polys p(ne);
    // A wedge whose top falls from (-0.5, 1) on the left side to (0.5, 0.5):
    // the top corner on the side has no edge along X.
    AddSurfPrism(p, {V(-0.5, 0, 0), V(0.5, 0, 0), V(0.5, 0.5, 0), V(-0.5, 1, 0)}, 0, 0.3);
    m.BuildCorners(p, 1.0, 0);
    int onTop = 0;
    for (int i = 0; i < p.pnts.Count(); ++i) {
        const V& a = p.pnts.Pos(i);
        if (a.y > 0.25) {
            // Still on the top line y = 0.75 - 0.5 x, at the mitre's x.
            EXPECT_NEAR(a.y, 0.75 - 0.5 * a.x, 1e-12) << i;
            if (a.x < 0.4) {
                EXPECT_NEAR(a.x, -0.5 + a.z, 1e-12) << i;
                ++onTop;
            }
        } else if (a.x < 0.4) {
            EXPECT_NEAR(a.x, -0.5 + a.z, 1e-12) << i;
        }
    }
    EXPECT_EQ(onTop, 2);
}

}  // namespace WallDepthEdgeTest
