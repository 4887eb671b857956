// Snap candidates of a face near the cursor, in a top view: a corner wins
// over the edges at it, points on edges come from under the cursor, and the
// face itself only when nothing else was near; faces in a frame are seen in
// world.

#include <gtest/gtest.h>

#include <vector>

#include "geometry/mesh/pol/Pol.h"
#include "tools/framework/BEvent.h"
#include "tools/framework/RecordVpt.h"
#include "view/Event.h"
#include "view/PolPick.h"
#include "view/SnapMask.h"

namespace PolSnapTest {

namespace {

using V2 = Vec2<double>;
using V3 = Vec3<double>;

constexpr uint32_t kCorner = 0x10000;
const f_SnapMask kAll = f_SnapMask(kCorner | f_SnapMask_PolEdg | f_SnapMask_Pol);

// A 10 x 10 square at z = 0 seen from the top, the cursor's ray straight down.
struct Fixture {
    RecordVpt vpt;
    BEvent ev;
    Points<double> t;
    DynamicArray<int> idx;
    SSlave<Wrap<double>> wrap;

    Fixture() {
        for (const V3& p : {V3(0, 0, 0), V3(10, 0, 0), V3(10, 10, 0), V3(0, 10, 0)})
            idx.Add(t.AddPoint(p, 4), 4);
        const CSys<double> world(V3(1, 0, 0), V3(0, 1, 0), V3(0, 0, 1), V3());
        vpt.SetView(5, 1, world);
        ev.ChangeViewport(vpt);
        ev.axis = 5;
    }
    // The candidates for the cursor at (x, y): mask bit, edge, position.
    struct Snap {
        uint32_t bit;
        int edge;
        V3 p;
    };
    std::vector<Snap> At(double x, double y, f_SnapMask mask, const CSys<double>* cs = nullptr) {
        Pol face(t, idx);
        face.elem = 9;
        ev.phase = 0;
        ev.eventVpt = V2(x, y);
        ev.eventRay = BRay3<double>(V3(x, y, 10), V3(0, 0, -1));
        ev.RefreshdSystem();
        ev.snaps.ResetObj();
        ev.AllocSnaps();
        const int n = face.CalcNearSnap(ev, wrap, cs, 5, mask, 0.25, 4);
        std::vector<Snap> out;
        for (int i = 0; i < ev.snaps->Count(); ++i) {
            const GeomEventPick<double>& s = *(*ev.snaps)[i];
            EXPECT_EQ(s.GPick()->ItemI(), 4);
            out.push_back(Snap{uint32_t(s.mask), s.GPick()->EdgI(), s.p});
        }
        EXPECT_EQ(n, int(out.size()));
        return out;
    }
};

}  // namespace

TEST(PolSnap, CornersThenEdgesThenTheFace) {
    Fixture f;
    auto s = f.At(0.1, 0.2, kAll);
    ASSERT_EQ(s.size(), 1u);  // the edges at the corner give nothing more
    EXPECT_EQ(s[0].bit, kCorner);
    EXPECT_EQ(s[0].p, V3(0, 0, 0));

    s = f.At(5, 0.2, kAll);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].bit, uint32_t(f_SnapMask_PolEdg));
    EXPECT_EQ(s[0].edge, 0);
    EXPECT_NEAR(s[0].p.Dist(V3(5, 0, 0)), 0, 1e-12);

    s = f.At(5, 5, kAll);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].bit, uint32_t(f_SnapMask_Pol));
    EXPECT_NEAR(s[0].p.Dist(V3(5, 5, 0)), 0, 1e-12);

    EXPECT_EQ(f.At(15, 5, kAll).size(), 0u);
    EXPECT_EQ(f.At(5, 5, f_SnapMask(kCorner | f_SnapMask_PolEdg)).size(), 0u);

    // Without the corner bit both edges at the corner are near.
    s = f.At(0.1, 0.2, f_SnapMask(f_SnapMask_PolEdg | f_SnapMask_Pol));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].edge, 0);
    EXPECT_EQ(s[1].edge, 3);
}

TEST(PolSnap, FacesInAFrameAreSeenInWorld) {
    Fixture f;
    const CSys<double> cs(V3(0, 1, 0), V3(-1, 0, 0), V3(0, 0, 1), V3(100, 0, 0));
    // Local corner (10, 0) lies at (100, 10) in world.
    auto s = f.At(100.1, 10, kAll, &cs);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].bit, kCorner);
    EXPECT_EQ(s[0].p, V3(100, 10, 0));
    EXPECT_EQ(f.At(0.1, 0.2, kAll, &cs).size(), 0u);
}

}  // namespace PolSnapTest
