// The drag tool's polygon set: face corners, edges and whole faces (shared
// points, repeated points, axis views), flat and NURBS surfaces, weights,
// writing in place of the sources, and drawing.

#include <gtest/gtest.h>

#include <random>

#include "geometry/curve/FSurPick.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/flat/FSurf.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/nurbs/tests/NSurfTestUtil.h"
#include "tools/framework/drag/DragPolys.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/drag/tests/DragTestUtil.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "view/GSurPick.h"
#include "view/PolPick.h"

namespace DragPolysTest {

using V3 = Vec3<double>;
using dragtest::AsHostPnts;
using dragtest::RecElems;
using fwtest::ExpectV3;

// Stands in for the edge parameter of a pick that names a corner, a control point or a whole item.
// The surface picks below use the same value, for the grid parameters too.
constexpr double kNoT = PolPick<double>::kUnsetT;

// Faces (and surfaces) over one table, their host elements 10, 11, ...
struct Source {
    // Declared before polys because members are built in declaration order and polys takes it in
    // its initializer.
    RecElems elems;
    Polys polys{elems};
    Container<GeomPick<double>> polPicks, surfPicks;

    // The index AddPoint returns for pos[k] becomes corner k. Faces that are to share points go
    // through the other overload with indices already in the table.
    int AddFace(const std::vector<V3>& pos) {
        DynamicArray<int> idx;
        for (const V3& p : pos)
            idx.Add(polys.pnts.AddPoint(p, 16), 16);
        return AddFace(idx);
    }
    // The returned index is what the picks take. The element number is 10 plus that index, so the
    // first face is 10; the write test finds this number again in its list of removed elements.
    int AddFace(const DynamicArray<int>& idx) {
        polys.AddPol(idx, 4);
        const int f = polys.pols.Count() - 1;
        polys.pols[f]->elem = 10 + f;
        return f;
    }
    // A corner is given as end 0 of edge c. PickEdge puts -1 in that place and lets t say where
    // along the edge the pick lies.
    void PickCorner(int f, int c) { polPicks.Add(new PolPick<double>(f, 0, c, 0, kNoT), 4); }
    void PickEdge(int f, int e, double t) { polPicks.Add(new PolPick<double>(f, 0, e, -1, t), 4); }
    // With no edge to derive a position from, the pick carries its own; the shift is the target
    // less this position.
    void PickFace(int f, const V3& at) { polPicks.Add(new PolPick<double>(f, -1, -1, -1, kNoT, at), 4); }
    // One target serves every pick in both lists. The set is built from what the tables hold at
    // the call, so faces, point states and picks must be in place first. The weight w matters only
    // when weights is true.
    DragPolys Drag(const V3& target, e_PAxis view, bool dual = false, bool weights = false, double w = 1) {
        return DragPolys(elems, polys, polPicks, surfPicks, target, w, view, dual, weights);
    }
};

// Side 2, centre (1, 1, 0). Edge e runs from corner e to the next, so edge 1 is the side x = 2
// from (2, 0) to (2, 2).
const std::vector<V3> kSquare = {V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)};

TEST(DragPolys, AFaceMovesAllItsCornersInTheViewPlane) {
    struct Case {
        e_PAxis view;
        V3 want;  // the shift
    };
    // Pick at (1, 1, 0), target (4, 5, 6).
    const Case cases[] = {
        {e_PAxis_Persp, V3(3, 4, 6)},
        {e_PAxis_3D, V3(3, 4, 6)},
    };
    // The shift is target less pick: 4 - 1 = 3, 5 - 1 = 4, 6 - 0 = 6. Neither of these views has a
    // depth axis to hold back, so all three parts apply.
    for (const Case& c : cases) {
        Source src;
        src.AddFace(kSquare);
        // Has to follow the last added point, since it marks only the points already in the table.
        AsHostPnts(src.polys.pnts);
        src.PickFace(0, V3(1, 1, 0));
        DragPolys set = src.Drag(V3(4, 5, 6), c.view);
        ASSERT_EQ(set.pols.Count(), 1);
        for (int k = 0; k < 4; ++k)
            ExpectV3(set.pols[0]->CornerPos(k), kSquare[k] + c.want);
    }
    // Axis views: the two coordinates they show, the depth kept.
    for (int axis = 0; axis < 6; ++axis) {
        Source src;
        src.AddFace(kSquare);
        AsHostPnts(src.polys.pnts);
        src.PickFace(0, V3(1, 1, 0));
        DragPolys set = src.Drag(V3(4, 5, 6), e_PAxis(axis));
        // The axis numbers 0, 1 and 2 add up to 3, so subtracting the two shown ones leaves the
        // depth axis: showing 0 and 1 gives 3 - 0 - 1 = 2.
        const int a = s_xpaxis[axis], b = s_ypaxis[axis], d = 3 - a - b;
        const V3 shift = V3(4, 5, 6) - V3(1, 1, 0);
        for (int k = 0; k < 4; ++k) {
            const V3 p = set.pols[0]->CornerPos(k);
            EXPECT_DOUBLE_EQ(p[a], kSquare[k][a] + shift[a]) << axis;
            EXPECT_DOUBLE_EQ(p[b], kSquare[k][b] + shift[b]) << axis;
            EXPECT_DOUBLE_EQ(p[d], kSquare[k][d]) << axis;
        }
        // The source face is untouched.
        for (int k = 0; k < 4; ++k)
            ExpectV3(src.polys.pols[0]->CornerPos(k), kSquare[k], 0);
    }
}

TEST(DragPolys, AFaceDragAfterACornerDragDoesNothing) {
    Source src;
    src.AddFace(kSquare);
    AsHostPnts(src.polys.pnts);
    // The order of the picks matters: this one moves corner 2 first, and everything after it meets
    // a face that has already changed. Corner 6 below wraps round the four corners to 2 again.
    src.PickCorner(0, 2);
    src.PickFace(0, V3(1, 1, 0));
    // The corner again (moved), and its edge (moved) do nothing either.
    src.PickCorner(0, 6);
    src.PickEdge(0, 2, 0.5);
    DragPolys set = src.Drag(V3(5, 5, 0), e_PAxis_Persp);
    const auto* d = static_cast<const DragPol*>(set.pols[0]);
    // Four picks went in, but only those that moved something are recorded.
    EXPECT_EQ(d->picks.Count(), 1);
    EXPECT_EQ(d->movedCorners.Count(), 1);
    for (int k = 0; k < 4; ++k)
        ExpectV3(d->CornerPos(k), k == 2 ? V3(5, 5, 0) : kSquare[k]);
}

TEST(DragPolys, SharedPointsMoveOnceAndStayShared) {
    // Two squares sharing the edge x = 2: points 1 and 2.
    Source src;
    src.AddFace(kSquare);
    DynamicArray<int> right;
    // Points 4 and 5 do not exist yet; the two AddPoint calls below create them, after the
    // square's 0 to 3. They must stay ahead of AddFace.
    for (const int i : {1, 4, 5, 2})
        right.Add(i, 4);
    src.polys.pnts.AddPoint(V3(4, 0, 0), 4);
    src.polys.pnts.AddPoint(V3(4, 2, 0), 4);
    src.AddFace(right);
    AsHostPnts(src.polys.pnts);
    src.PickCorner(0, 1);          // point 1 to the target
    src.PickFace(1, V3(3, 1, 0));  // the rest of the right face by (1, 1, 0)
    DragPolys set = src.Drag(V3(4, 2, 0), e_PAxis_Persp);
    ASSERT_EQ(set.pols.Count(), 2);
    const Pol& a = *set.pols[0];
    const Pol& b = *set.pols[1];
    // Corners hold point indices, so equality here means one shared point and not merely two
    // points at the same place.
    EXPECT_EQ(a.corners[1], b.corners[0]);
    EXPECT_EQ(a.corners[2], b.corners[3]);
    // Had the face pick shifted it as well, this corner would be at (5, 3, 0).
    ExpectV3(b.CornerPos(0), V3(4, 2, 0));  // moved by the corner pick only
    ExpectV3(b.CornerPos(1), V3(5, 1, 0));
    ExpectV3(b.CornerPos(2), V3(5, 3, 0));
    ExpectV3(b.CornerPos(3), V3(3, 3, 0));
    ExpectV3(a.CornerPos(2), V3(3, 3, 0));
    // Corner 0 is missing from the list because its point had already moved when the face pick
    // came to it.
    EXPECT_EQ(static_cast<const DragPol*>(set.pols[1])->movedCorners.Count(), 3);
    // Only the picked faces' points were copied.
    EXPECT_EQ(set.pnts.Count(), 6);
}

TEST(DragPolys, APointTheFaceNamesTwiceShiftsOnce) {
    // A square with a hole joined by a bridge from point 0 to point 4; the
    // points are free (new), which move at every step.
    Source src;
    for (const V3& p : {V3(0, 0, 0), V3(6, 0, 0), V3(6, 6, 0), V3(0, 6, 0), V3(2, 2, 0), V3(2, 4, 0),
                        V3(4, 4, 0), V3(4, 2, 0)})
        src.polys.pnts.AddPoint(p, 8);
    DynamicArray<int> idx;
    // Ten corners over eight points: point 0 is corners 0 and 4, point 4 is corners 5 and 9.
    // AsHostPnts is left out on purpose here, so the point state cannot be what stops a second
    // shift.
    for (const int i : {0, 1, 2, 3, 0, 4, 5, 6, 7, 4})
        idx.Add(i, 10);
    src.AddFace(idx);
    src.PickFace(0, V3(1, 1, 0));
    DragPolys set = src.Drag(V3(2, 1, 0), e_PAxis_Persp);
    // Goes by points, not corners. The shift is (2, 1, 0) - (1, 1, 0) = (1, 0, 0); a point handled
    // once per corner would end up 2 along x.
    for (int k = 0; k < set.pnts.Count(); ++k)
        ExpectV3(set.pnts[k].pos, src.polys.pnts[k].pos + V3(1, 0, 0));
}

TEST(DragPolys, AnEdgePickCarriesOrTurnsTheEdge) {
    for (const bool dual : {true, false}) {
        Source src;
        src.AddFace(kSquare);
        AsHostPnts(src.polys.pnts);
        src.PickEdge(0, 0, 0.75);  // (0,0)-(2,0) at (1.5, 0)
        // The pull is (0, -1, 0). With dual both ends take it. Without, corner 1 swings towards
        // (1.5, -1), which is about 1.803 long, and is scaled back to length 2, near (1.664,
        // -1.109).
        DragPolys set = src.Drag(V3(1.5, -1, 0), e_PAxis_Persp, dual);
        const auto* d = static_cast<const DragPol*>(set.pols[0]);
        if (dual) {
            ExpectV3(d->CornerPos(0), V3(0, -1, 0));
            ExpectV3(d->CornerPos(1), V3(2, -1, 0));
            EXPECT_EQ(d->movedCorners.Count(), 2);
        } else {
            // The end at t > 0.5 turns about the start, keeping the length.
            ExpectV3(d->CornerPos(0), V3(0, 0, 0));
            EXPECT_NEAR(d->CornerPos(1).Length(), 2, 1e-12);
            // A dot product of 1 between unit vectors means the same direction; together with the
            // length above it fixes where the corner is.
            EXPECT_NEAR(d->CornerPos(1).Normalized().Dot(V3(1.5, -1, 0).Normalized()), 1, 1e-12);
            EXPECT_EQ(d->movedCorners.Count(), 1);
        }
        ExpectV3(d->CornerPos(2), kSquare[2]);
    }
}

TEST(DragPolys, AFlatSurfaceMovesByItsFootOnceAndByEdgePoints) {
    Source src;
    auto* f = new FSurf(src.polys.pnts);
    DynamicArray<int> idx;
    for (const V3& p : kSquare)
        idx.Add(src.polys.pnts.AddPoint(p, 4), 4);
    f->AllocPolygon(idx);
    f->elemIndex = 20;
    src.polys.surfs.Add(f, 1);
    AsHostPnts(src.polys.pnts);
    src.surfPicks.Add(new FSurPick<double>(0, -1, -1, -1, kNoT, V3(1, 1, 0)), 2);
    // Its position differs from the first foot's so that a wrongly applied second shift, (1, 1,
    // 3), would show in the corners.
    src.surfPicks.Add(new FSurPick<double>(0, -1, -1, -1, kNoT, V3(0, 0, 0)), 2);
    DragPolys set = src.Drag(V3(1, 1, 3), e_PAxis_Persp);
    ASSERT_EQ(set.surfs.Count(), 1);
    const auto* d = static_cast<const DragFSurf*>(set.surfs[0]);
    EXPECT_EQ(d->picks.Count(), 1);
    EXPECT_EQ(d->moved.Count(), 4);
    // Control point 0 of edge e is its start, which is corner e of the square, so the four edges
    // cover every corner.
    for (int e = 0; e < 4; ++e) {
        V3 p;
        d->SegAt(0, e)->CalcCp(p, 0);
        ExpectV3(p, kSquare[e] + V3(0, 0, 3));
    }
    // An edge control point, then a point on that edge (moved: nothing), and
    // a weight pick outside weight mode does nothing else.
    Source edge;
    auto* g = new FSurf(edge.polys.pnts);
    DynamicArray<int> gi;
    for (const V3& p : kSquare)
        gi.Add(edge.polys.pnts.AddPoint(p, 4), 4);
    g->AllocPolygon(gi);
    edge.polys.surfs.Add(g, 1);
    AsHostPnts(edge.polys.pnts);
    // Control point 1 of edge 1 is that edge's end, the corner (2, 2, 0), which is also where edge
    // 2 starts.
    edge.surfPicks.Add(new FSurPick<double>(0, 0, 1, 1, kNoT), 2);
    edge.surfPicks.Add(new FSurPick<double>(0, 0, 1, -1, 0.5), 2);
    DragPolys e = edge.Drag(V3(3, 3, 0), e_PAxis_Persp);
    const auto* de = static_cast<const DragFSurf*>(e.surfs[0]);
    EXPECT_EQ(de->picks.Count(), 1);
    V3 p;
    de->SegAt(0, 1)->CalcCp(p, 1);
    ExpectV3(p, V3(3, 3, 0));
    // The next edge shares the point.
    de->SegAt(0, 2)->CalcCp(p, 0);
    ExpectV3(p, V3(3, 3, 0));
}

TEST(DragPolys, ANurbsSurfaceFootMovesTheChosenBlockToTheTarget) {
    std::mt19937 g(49);
    for (int round = 0; round < 10; ++round) {
        Source src;
        NSurf* s = nsurftest::MakeRandom(src.polys.pnts, g, 3, 2, 6, 5);
        s->elemIndex = 21;
        src.polys.surfs.Add(s, 1);
        AsHostPnts(src.polys.pnts);
        // The fractions stay clear of 0 and 1, so the foot lies inside the surface and not on its
        // border.
        std::uniform_real_distribution<double> u(0.1, 0.9), x(-1, 1);
        const NurbsSurface<double>& from = *s->surf;
        // Maps a fraction onto the knot range: on a range from 0 to 4, a fraction of 0.25 gives 1.
        const double fu = from.knotU.StartT() + u(g) * (from.knotU.EndT() - from.knotU.StartT());
        const double fv = from.knotV.StartT() + u(g) * (from.knotV.EndT() - from.knotV.StartT());
        V3 at;
        ASSERT_TRUE(from.CalcPnt(at, fu, fv));
        const V3 target = at + V3(x(g), x(g), x(g));
        src.surfPicks.Add(new GSurPick<double>(0, -1, -1, -1, -1, fu, fv), 2);
        // A second foot in the same build does nothing.
        src.surfPicks.Add(new GSurPick<double>(0, -1, -1, -1, -1, fu, fv), 2);
        DragPolys set = src.Drag(target, e_PAxis_Persp);
        ASSERT_EQ(set.surfs.Count(), 1);
        const auto* d = static_cast<const DragNSurf*>(set.surfs[0]);
        EXPECT_EQ(d->picks.Count(), 1);
        EXPECT_EQ(d->movedGrid.Count(), 4);
        V3 now;
        ASSERT_TRUE(d->surf->CalcPnt(now, fu, fv));
        ExpectV3(now, target, 1e-9);
        // Only the listed grid places moved; the weights stay.
        int changed = 0;
        for (int i = 0; i < from.CountU(); ++i)
            for (int j = 0; j < from.CountV(); ++j) {
                EXPECT_EQ(d->surf->net[i][j].Weight(), from.net[i][j].Weight());
                // An exact zero is meant: a grid point that was not moved must be a true copy,
                // without rounding.
                if (d->surf->net[i][j].Pos().Dist(from.net[i][j].Pos()) == 0)
                    continue;
                ++changed;
                bool listed = false;
                for (int k = 0; k < d->movedGrid.Count(); ++k)
                    listed = listed || (d->movedGrid[k].u == i && d->movedGrid[k].v == j);
                EXPECT_TRUE(listed) << i << " " << j;
            }
        // A listed place may keep its position, so the number of changed ones is bounded and not
        // fixed at four.
        EXPECT_GE(changed, 1);
        EXPECT_LE(changed, 4);
    }
}

TEST(DragPolys, ANurbsSurfaceEdgePointPullsItsEdgeOnce) {
    std::mt19937 g(7);
    // The generator lives outside the loop, so each edge is tried on a different surface.
    for (int e = 0; e < 4; ++e) {
        Source src;
        NSurf* s = nsurftest::MakeRandom(src.polys.pnts, g, 3, 3, 5, 6);
        src.polys.surfs.Add(s, 1);
        AsHostPnts(src.polys.pnts);
        const BaseSeg<double>* edge = s->surf->EdgSeg(EdgTopo{-1, 0, e});
        ASSERT_NE(edge, nullptr);
        const double t = edge->StartT() + 0.3 * (edge->EndT() - edge->StartT());
        V3 at;
        edge->CalcPnt(at, t);
        const V3 target = at + V3(0.3, -0.2, 0.5);
        // The same pick twice; the second finds its edge already pulled, and the counts below stay
        // at 1.
        for (int k = 0; k < 2; ++k) {
            auto* pick = new GSurPick<double>();
            pick->ItemIdx = 0;
            pick->IhIdx = 0;
            pick->EdgIdx = e;
            pick->EdgParam = t;
            src.surfPicks.Add(pick, 2);
        }
        DragPolys set = src.Drag(target, e_PAxis_Persp);
        const auto* d = static_cast<const DragNSurf*>(set.surfs[0]);
        EXPECT_EQ(d->picks.Count(), 1) << e;
        EXPECT_EQ(d->movedEdg.Count(), 1) << e;
        // The grid itself carries the change: its edge reaches the target.
        const BaseSeg<double>* now = d->surf->EdgSeg(EdgTopo{-1, 0, e});
        ASSERT_NE(now, nullptr);
        V3 p;
        // Evaluated at the picked parameter, because the curve has to meet the target there and
        // not merely somewhere along its length.
        now->CalcPnt(p, t);
        ExpectV3(p, target, 1e-9);
    }
}

TEST(DragPolys, ASurfacePickedTwiceGivesOneCopyWithBoth) {
    Source src;
    NSurf* s = nsurftest::MakePlane(src.polys.pnts, 2, 2, 4, 4);
    s->elemIndex = 21;
    src.polys.surfs.Add(s, 1);
    src.AddFace(kSquare);
    AsHostPnts(src.polys.pnts);
    src.surfPicks.Add(new GSurPick<double>(0, 0, 0, -1, -1, kNoT, kNoT), 2);
    src.surfPicks.Add(new GSurPick<double>(0, 3, 3, -1, -1, kNoT, kNoT), 2);
    src.surfPicks.Add(new GSurPick<double>(0, 3, 3, -1, -1, kNoT, kNoT), 2);  // moved: nothing
    src.PickCorner(0, 0);
    DragPolys set = src.Drag(V3(1, 1, 1), e_PAxis_Persp);
    ASSERT_EQ(set.surfs.Count(), 1);
    const auto* d = static_cast<const DragNSurf*>(set.surfs[0]);
    EXPECT_EQ(d->picks.Count(), 2);
    ExpectV3(d->surf->net[0][0].Pos(), V3(1, 1, 1));
    ExpectV3(d->surf->net[3][3].Pos(), V3(1, 1, 1));
    RecElems out;
    EXPECT_TRUE(set.WriteRemove(out));
    EXPECT_EQ(out.pols, 1);
    EXPECT_EQ(out.surfs, 1);
    // Comparing whole vectors also checks the order: the face's element comes before the
    // surface's.
    EXPECT_EQ(out.removed, (std::vector<int>{10, 21}));
    // A failed write removes nothing.
    RecElems refusing;
    refusing.refuse = 1;
    // The writers' refusals are known before anything is removed, so the sources survive a failed
    // write.
    EXPECT_FALSE(set.WriteRemove(refusing));
    EXPECT_TRUE(refusing.removed.empty());
}

TEST(DragPolys, WeightModeChangesSurfaceControlPointsOnly) {
    Source src;
    NSurf* s = nsurftest::MakePlane(src.polys.pnts, 2, 2, 4, 4);
    src.polys.surfs.Add(s, 1);
    src.AddFace(kSquare);
    AsHostPnts(src.polys.pnts);
    src.surfPicks.Add(new GSurPick<double>(0, 1, 2, -1, -1, kNoT, kNoT), 2);
    src.surfPicks.Add(new GSurPick<double>(0, -1, -1, -1, -1, 0.5, 0.5), 2);  // a foot: nothing
    src.PickCorner(0, 0);
    // The target is far from everything, so any position that wrongly followed it would stand out.
    DragPolys set = src.Drag(V3(9, 9, 9), e_PAxis_Persp, false, true, 2.5);
    const auto* d = static_cast<const DragNSurf*>(set.surfs[0]);
    EXPECT_EQ(d->surf->net[1][2].Weight(), 2.5);
    ExpectV3(d->surf->net[1][2].Pos(), s->surf->net[1][2].Pos());
    EXPECT_EQ(d->picks.Count(), 1);
    // The face is copied as it was.
    ExpectV3(set.pols[0]->CornerPos(0), kSquare[0]);
    // A weight the writers refuse changes nothing.
    DragPolys bad = src.Drag(V3(), e_PAxis_Persp, false, true, -1);
    // Built from the same source after the first drag. A result of 1 also shows that the 2.5 went
    // into the copy and not into the source.
    EXPECT_EQ(static_cast<const DragNSurf*>(bad.surfs[0])->surf->net[1][2].Weight(), 1);
}

TEST(DragPolys, DrawsSourceOutlinesAndIsoLinesAndMovedPoints) {
    fwtest::ScopedOptTree opts;
    Source src;
    NSurf* s = nsurftest::MakePlane(src.polys.pnts, 3, 3, 5, 5);
    src.polys.surfs.Add(s, 1);
    src.AddFace(kSquare);
    AsHostPnts(src.polys.pnts);
    src.PickFace(0, V3(1, 1, 0));
    src.surfPicks.Add(new GSurPick<double>(0, -1, -1, -1, -1, 0.5, 0.5), 2);
    DragPolys set = src.Drag(V3(1, 1, 1), e_PAxis_Persp);
    RecordVpt vpt;
    set.Draw(vpt);
    int src2 = 0, new3 = 0;
    for (const VptPrim& p : vpt.Of(e_VptPrim::Line)) {
        // Each comparison adds 1 or 0, so these are line counts by colour.
        src2 += p.col == 2;
        new3 += p.col == 3;
    }
    // The face outline (4 lines) and two source iso lines in colour 2; the
    // cross (3 lines) and two new iso lines in colour 3.
    EXPECT_GT(src2, 4);
    // Only lower bounds, beyond the outline and the cross, so the test does not depend on how many
    // pieces an iso line is drawn in.
    EXPECT_GT(new3, 3);
    // Four moved corners and four moved grid points.
    EXPECT_EQ(vpt.CountOf(e_VptPrim::Pnt), 8u);
}

}  // namespace DragPolysTest
