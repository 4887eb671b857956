// One curve set cut against another seen along a view axis (curves at
// other depths too, curves apart left without cut lists), the cut
// positions and picks read back, the pieces' ends welded onto one point,
// and the groups' inner loops copied out.

#include <gtest/gtest.h>

#include "geometry/loops/CGroups.h"
#include "geometry/loops/tests/CursTestUtil.h"

namespace CursCutCursTest {

using namespace curstest;
constexpr double kTol = 1e-9;

TEST(CursCutCurs, CutsBothSetsSeenAlongTheAxisAndLeavesFarCurvesAlone) {
    Curs a, b;
    // A square in z = 0 and one far away; a line across the square at z = 7
    // (it meets the square only seen along z).
    a.AddPolyLine(Pts({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}), true, -1, 1);
    a.AddPolyLine(Pts({V3(50, 0, 0), V3(52, 0, 0), V3(52, 2, 0)}), false, -1, 1);
    b.AddLine(V3(-1, 1, 7), V3(3, 1, 7), -1, 1);
    Container<Index> shared;
    a.CutCursCurs(shared, b, kTol, e_PAxis_Front);
    DynamicArray<int> cut;
    a.ExportCutsCurI(cut);
    ASSERT_EQ(cut.Count(), 1);
    EXPECT_EQ(cut[0], 0);
    EXPECT_FALSE(a.CurAt(1)->cutCur.Get());
    V3Arr pos;
    Container<CurPick<double>> picks;
    b.ExportCutPoints(pos, &picks);
    ASSERT_EQ(pos.Count(), 2);
    ASSERT_EQ(picks.Count(), 2);
    EXPECT_NEAR(pos[0].x, 0, 1e-12);
    EXPECT_NEAR(pos[1].x, 2, 1e-12);
    EXPECT_NEAR(pos[0].z, 7, 1e-12);
    EXPECT_EQ(picks[0]->elem, 0);
    EXPECT_EQ(picks[0]->edge, 0);
    // Seen along x the square is an edge: the line crosses nothing there.
    a.ResetCuts();
    b.ResetCuts();
    a.CutCursCurs(shared, b, kTol, e_PAxis_Right);
    pos.ReAlloc(0);
    b.ExportCutPoints(pos, nullptr);
    EXPECT_EQ(pos.Count(), 0);
    // A set against itself does nothing.
    a.CutCursCurs(shared, a, kTol, e_PAxis_Front);
    a.ExportCutsCurI(cut);
    EXPECT_EQ(cut.Count(), 0);
}

TEST(CursCutCurs, DividedPiecesWeldTheirNewEndsOntoOnePointKeepingReadPoints) {
    Curs s, out;
    s.AddLine(V3(0, 0, 0), V3(4, 0, 0), -1, 1);
    s.AddLine(V3(2, -2, 0), V3(2, 2, 0), -1, 1);
    // The first line's end is a point read from a host set.
    (*s.PntStore)[s.CurAt(0)->LastP().pnt].state = e_PntState_Host;
    Container<Index> shared;
    s.CutCurs(shared, kTol, e_PAxis_Front);
    s.DivideCutCurs(out, false, f_CutCurFlag_NewCur, kTol);
    ASSERT_EQ(out.CurCount(), 4);
    // A far piece ending within tol of the read point, on a new point.
    out.AddLine(V3(4, 5, 0), V3(4 + 1e-11, 0, 0), -1, 1);
    EXPECT_GE(out.WeldEnds(0, kTol), 3);
    // The four pieces meet on one point at the crossing.
    int at = -1, count = 0;
    for (int j = 0; j < 4; ++j)
        for (const int p : {out.CurAt(j)->SegAt(0)->Pnt(0), out.CurAt(j)->LastP().pnt})
            if (IsNearEach(out.PntStore->Pos(p), V3(2, 0, 0), 1e-9)) {
                if (at < 0)
                    at = p;
                EXPECT_EQ(p, at);
                ++count;
            }
    EXPECT_EQ(count, 4);
    // The new end took the read point, not the other way round.
    const int read = out.CurAt(1)->LastP().pnt;
    EXPECT_EQ((*out.PntStore)[read].state, e_PntState_Host);
    EXPECT_EQ(out.CurAt(4)->LastP().pnt, read);
    // Ends apart by more than tol stay apart.
    Curs far;
    far.AddLine(V3(0, 0, 0), V3(1, 0, 0), -1, 1);
    far.AddLine(V3(1 + 1e-6, 0, 0), V3(2, 0, 0), -1, 1);
    EXPECT_EQ(far.WeldEnds(0, kTol), 0);
}

TEST(CursCutCurs, GroupsInnerLoopsAreCopiedOutWithTheirShape) {
    Curs s;
    s.AddPolyLine(Pts({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}), true, -1, 1);
    s.AddLine(V3(1, 0, 0), V3(1, 2, 0), -1, 1);
    s.AddPolyLine(Pts({V3(10, 10, 0), V3(11, 10, 0), V3(10, 11, 0)}), true, -1, 1);
    Container<Index> shared;
    s.CutCurs(shared, kTol, e_PAxis_Front);
    Curs pieces, loops;
    s.DivideCutCurs(pieces, false, f_CutCurFlag_NewCur, kTol);
    CGroups g(pieces, e_PAxis_Front, kTol);
    g.ExportIloops(loops);
    // The square's two halves, and the triangle apart from them.
    ASSERT_EQ(loops.CurCount(), 3);
    for (int j = 0; j < loops.CurCount(); ++j) {
        EXPECT_TRUE(loops.CurAt(j)->closed);
        ExpectSoundChain(loops, j);
    }
}

}  // namespace CursCutCursTest
