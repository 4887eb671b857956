// The snap engine's result and the scene focus as far as they are built, and
// the event's snap candidates within the snap radius.

#include <gtest/gtest.h>

#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "tools/snap/CSnap.h"
#include "tools/snap/Focus.h"
#include "view/Event.h"
#include "view/PolPick.h"

namespace SnapEngineTest {

TEST(SnapRes, BestPointAndLabel) {
    SnapRes r;
    EXPECT_EQ(r.Best(), nullptr);
    r.AddSnapPnt(SnapPnt{Vec3<double>(1, 0, 0), 4, 0});
    r.AddSnapPnt(SnapPnt{Vec3<double>(2, 0, 0), 1, 4});
    r.AddSnapPnt(SnapPnt{Vec3<double>(3, 0, 0), 1, 0});
    ASSERT_EQ(r.Count(), 3);
    // The first of the nearest.
    EXPECT_EQ(r.BestIndex(), 1);
    r.SetComment("intersection");
    EXPECT_STREQ(r.Comment(), "intersec");
    RecordVpt v;
    CSnap snap(nullptr, nullptr);
    r.Draw(v, snap);
    ASSERT_EQ(v.prims.size(), 2u);
    EXPECT_EQ(v.prims[0].kind, e_VptPrim::Pnt);
    EXPECT_EQ(v.prims[0].a, Vec3<double>(2, 0, 0));
    r.Reset();
    EXPECT_EQ(r.BestIndex(), -1);
    EXPECT_STREQ(r.Comment(), "");
    v.prims.clear();
    r.Draw(v, snap);
    EXPECT_TRUE(v.prims.empty());
}

TEST(CSnap, KeepsItsOptionsAndLinks) {
    uint8_t opts[CSnap::kOptionsSize];
    for (int i = 0; i < CSnap::kOptionsSize; ++i)
        opts[i] = uint8_t(i);
    SSlave<CSnap> link;
    {
        CSnap snap(nullptr, opts);
        EXPECT_EQ(snap.Options()[119], 119);
        EXPECT_FALSE(snap.AllocObjectTopo(true));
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

// Candidates are kept only while the event has a snap list, within the
// "SnapPix" radius (8 pixels without an option tree); each drag step drops
// them.
TEST(EventSnaps, KeptWithinTheRadius) {
    RecordVpt v;  // pixel size 1 onto the XY plane
    BEvent e;
    e.axis = e_PAxis_Persp;
    e.ChangeViewport(v);
    e.eventRay = BRay3<double>(Vec3<double>(0, 0, 0), Vec3<double>(0, 0, -1));
    e.eventVpt = Vec2<double>(0, 0);
    const PolPick<double> pick(3, 0, 1, -1, 0.5);
    SSlave<BWrap> wrap;
    EXPECT_FALSE(e.AddGeomSnapPnt(wrap, f_SnapMask(0x800), pick, Vec3<double>(1, 1, 0), nullptr));
    e.AllocSnaps();
    EXPECT_TRUE(e.AddGeomSnapPnt(wrap, f_SnapMask(0x800), pick, Vec3<double>(3, 4, 0), nullptr));
    EXPECT_FALSE(e.AddGeomSnapPnt(wrap, f_SnapMask(0x800), pick, Vec3<double>(9, 0, 0), nullptr));
    ASSERT_EQ(e.snaps->Count(), 1);
    EXPECT_NEAR((*e.snaps)[0]->dist, 5, 1e-9);
    e.phase = 2;
    e.RefreshdSystem();
    EXPECT_TRUE(e.snaps.IsNull());
}

}  // namespace SnapEngineTest
