// The snap engine's result and the scene focus as far as they are built, and
// the event's snap candidates within the snap radius.

#include <gtest/gtest.h>

#include "geometry/mesh/tests/MeshTestUtil.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "geometry/loops/Curs.h"
#include "tools/snap/CSnap.h"
#include "tools/snap/Focus.h"
#include "view/Event.h"
#include "view/PolPick.h"

namespace SnapEngineTest {

// The engine and its result read the legacy record's block itself: a change
// of the record is seen at once, with no copy to go stale.
TEST(CSnap, ReadsTheRecordsBlockAndKeepsItsLinks) {
    OptLeg leg;
    meshtest::NoElems elems;
    SSlave<CSnap> link;
    {
        CSnap snap(elems, leg.Snap());
        EXPECT_EQ(snap.ElementsM(), &elems);
        EXPECT_EQ(snap.Options().SNAP_PIXELS, 10);
        leg.SetInt(OptLeg::kSnapPixels, 17);
        leg.SetInt(OptLeg::kGridMode, 2);
        EXPECT_EQ(snap.Options().SNAP_PIXELS, 17);
        EXPECT_EQ(snap.Res().Options().GRID_MODE, 2);
        snap.Options().NEAR = 0;
        EXPECT_EQ(leg.GetInt(OptLeg::kSnapNear), 0);
        EXPECT_TRUE(snap.AllocObjectTopo(true));
        EXPECT_EQ(snap.CursM()->CurCount(), 0);
        link = snap;
        EXPECT_EQ(link.Get(), &snap);
    }
    EXPECT_EQ(link.Get(), nullptr);
}

TEST(Focus, OwnsTheEventAndViewport) {
    auto* ev = new BEvent;
    auto* vpt = new RecordVpt;
    SSlave<BEvent> evLink(*ev);
    {
        Focus f(ev, vpt);
        EXPECT_EQ(f.EventM(), ev);
        EXPECT_EQ(f.VptM(), vpt);
        EXPECT_STREQ(f.CellName(), "Focus");
    }
    EXPECT_EQ(evLink.Get(), nullptr);
}

// The first candidate of a cursor position makes the snap list; a point
// beyond the "SnapPix" radius (8 pixels without an option tree) is not kept;
// each drag step and the release delete the list, a mouse-down keeps it.
TEST(EventSnaps, FirstCandidateMakesTheListStepsAndReleasesDropIt) {
    RecordVpt v;  // pixel size 1 onto the XY plane
    BEvent e;
    e.axis = e_PAxis_Persp;
    e.ChangeViewport(v);
    e.eventRay = BRay3<double>(Vec3<double>(0, 0, 0), Vec3<double>(0, 0, -1));
    e.eventVpt = Vec2<double>(0, 0);
    const PolPick<double> pick(3, 0, 1, -1, 0.5);
    SSlave<Wrap<double>> wrap;
    EXPECT_FALSE(e.AddGeomSnapPnt(wrap, f_SnapMask(0x800), pick, Vec3<double>(9, 0, 0), nullptr));
    EXPECT_TRUE(e.snaps.IsNull());
    EXPECT_TRUE(e.AddGeomSnapPnt(wrap, f_SnapMask(0x800), pick, Vec3<double>(3, 4, 0), nullptr));
    ASSERT_FALSE(e.snaps.IsNull());
    EXPECT_TRUE(e.AddGeomSnapPnt(wrap, f_SnapMask(0x800), pick, Vec3<double>(1, 1, 0), nullptr));
    ASSERT_EQ(e.snaps->Count(), 2);
    EXPECT_NEAR((*e.snaps)[0]->dist, 5, 1e-9);
    EXPECT_EQ(e.snaps->SnapPntBestDefer(), (*e.snaps)[1]);
    // The candidate keeps its own copy of the pick.
    EXPECT_NE((*e.snaps)[0]->GPick(), &pick);
    EXPECT_EQ((*e.snaps)[0]->GPick()->ItemI(), 3);
    for (int phase : {0, 2, 1}) {
        e.AddGeomSnapPnt(wrap, f_SnapMask(0x800), pick, Vec3<double>(1, 0, 0), nullptr);
        e.phase = phase;
        e.RefreshdSystem();
        EXPECT_EQ(e.snaps.IsNull(), phase != 0) << phase;
    }
}

}  // namespace SnapEngineTest
