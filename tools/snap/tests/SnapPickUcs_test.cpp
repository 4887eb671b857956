// A user coordinate system on the face under the cursor: a polygon gives its
// "AutoCorner" corner, a flat surface its first edge's start; the reference
// axis is the view's dominant up direction, turned when it runs along the
// normal. Nothing under the cursor or an engine without its wrap gives none.

#include <gtest/gtest.h>

#include <cmath>

#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/snap/tests/SnapTestFix.h"
#include "view/Ucs.h"

namespace SnapPickUcsTest {

namespace {

using snaptest::SnapFix;
using snaptest::V3;
using CS = CSys<double>;
using fwtest::ExpectV3;

struct PickUcsFix : SnapFix {
    fwtest::ScopedOptTree tree;
    BUcs ucs;

    PickUcsFix() {
        View(e_PAxis_Persp);
        ucs.SetPAxis(e_PAxis_Top);
    }
    // The perspective view in system cs, the camera 1000 units out along K.
    void ViewIn(const CS& cs) {
        vpt.SetView(e_PAxis_Persp, 0.01, cs);
        ev.axis = e_PAxis_Persp;
        ev.ChangeViewport(vpt);
    }
    // The quad (0,0,0) to (2,2,0) facing +z.
    int Quad() { return AddFace({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)}); }
};

const double kS = std::sqrt(0.5);

}  // namespace

// A polygon face: mask 64, its normal as the pick's second point, the
// "AutoCorner" corner seen from the view as origin, K the normal and I from
// the view's dominant up axis (R): I = K x R. A view whose up runs along the
// normal turns R to (Rz, Rx, Ry); of equal components x wins.
TEST(CSnapPickUcs, PolygonFaceByCornerAndViewUp) {
    const CS world = fwtest::kWorld;
    const CS turned(V3(-1, 0, 0), V3(0, -1, 0), V3(0, 0, 1), V3());         // up is -y
    const CS tilted(V3(1, 0, 0), V3(0, 0.6, 0.8), V3(0, -0.8, 0.6), V3());  // up mostly z
    // Up as much x as y (and less z), looking down at the face.
    const double h = std::sqrt(0.19);
    const CS diag(V3(kS, -kS, 0), V3(0.9 * kS, 0.9 * kS, h), V3(-h * kS, -h * kS, 0.9), V3());
    struct Case {
        const CS* view;
        int corner;
        V3 origin, i, j;
    };
    const Case cases[] = {
        {&world, 0, V3(0, 0, 0), V3(-1, 0, 0), V3(0, 1, 0)},
        {&world, 2, V3(2, 2, 0), V3(-1, 0, 0), V3(0, 1, 0)},
        {&world, 1, V3(2, 0, 0), V3(-1, 0, 0), V3(0, 1, 0)},
        {&turned, 0, V3(2, 2, 0), V3(1, 0, 0), V3(0, -1, 0)},
        {&tilted, 0, V3(0, 0, 0), V3(0, 1, 0), V3(1, 0, 0)},
        {&diag, 0, V3(0, 2, 0), V3(0, 1, 0), V3(1, 0, 0)},
    };
    for (const Case& c : cases) {
        PickUcsFix f;
        const int face = f.Quad();
        f.ViewIn(*c.view);
        f.tree.SetSnapInt(SnapOpt::kAutoCorner, c.corner);
        f.At(V3(1.5, 0.5, 0));
        ASSERT_TRUE(f.snap->PickUcs(f.ucs, f.ev)) << c.corner;
        EXPECT_EQ(f.ucs.PAxis(), e_PAxis_Persp);
        const GeomEventPick<double>* p = f.ucs.Pick();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(uint32_t(p->mask), 64u);
        ASSERT_TRUE(p->GPick());
        EXPECT_TRUE(p->GPick()->IsPolPick());
        EXPECT_EQ(p->GPick()->ItemI(), face);
        EXPECT_EQ(p->WrapSL().Get(), f.snap->WrapC());
        ExpectV3(p->p, V3(1.5, 0.5, 0), 1e-9);
        ExpectV3(p->second, V3(0, 0, 1));
        const CS& cs = f.ucs.RCSysC();
        ExpectV3(cs.O, c.origin);
        ExpectV3(cs.K, V3(0, 0, 1));
        ExpectV3(cs.I, c.i);
        ExpectV3(cs.J, c.j);
    }
}

// A flat surface: mask 32, the surface's normal, the origin at the start of
// loop 0's first edge; a polygon nearer the camera wins over it.
TEST(CSnapPickUcs, SurfaceFaceAtItsFirstEdge) {
    PickUcsFix f;
    f.AddFace({V3(1, 1, -1), V3(5, 1, -1), V3(5, 4, -1), V3(1, 4, -1)});
    DynamicArray<int> made;
    f.P().PolysToFSurf(&made);
    ASSERT_EQ(f.P().surfs.Count(), 1);
    DynamicArray<int> all;
    all.Add(0, 1);
    f.P().pols.Delete(all);
    const BaseSeg<double>& e = *f.P().surfs[0]->operator[](0)[0];
    V3 start;
    e.CalcPnt(start, e.StartT());
    V3 n;
    ASSERT_TRUE(f.P().surfs[0]->CalcNorm(n));
    f.At(V3(3, 2, -1));
    ASSERT_TRUE(f.snap->PickUcs(f.ucs, f.ev));
    const GeomEventPick<double>* p = f.ucs.Pick();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(uint32_t(p->mask), 32u);
    EXPECT_TRUE(p->GPick()->IsESurfPick());
    ExpectV3(p->second, n);
    const CS& cs = f.ucs.RCSysC();
    ExpectV3(cs.O, start);
    // The start is one of the outline's corners.
    bool corner = false;
    for (const V3& c : {V3(1, 1, -1), V3(5, 1, -1), V3(5, 4, -1), V3(1, 4, -1)})
        corner = corner || (cs.O - c).Length() < 1e-9;
    EXPECT_TRUE(corner);
    ExpectV3(cs.K, n);
    EXPECT_NEAR(std::abs(n.z), 1, 1e-12);
    // A quad nearer the camera over the same spot.
    f.Quad();
    f.At(V3(1.5, 1.5, 0));
    ASSERT_TRUE(f.snap->PickUcs(f.ucs, f.ev));
    EXPECT_EQ(uint32_t(f.ucs.Pick()->mask), 64u);
}

// No face under the cursor, an axis view (faces only in 3D views) and an
// engine without its wrap: false, no pick, the system untouched, the view
// taken from the event.
TEST(CSnapPickUcs, NothingPickedGivesNone) {
    struct Case {
        int view;
        V3 at;
        bool dropWrap;
    };
    const Case cases[] = {
        {e_PAxis_Persp, V3(5, 5, 0), false},
        {e_PAxis_Back, V3(1, 1, 0), false},
        {e_PAxis_Persp, V3(1, 1, 0), true},
    };
    for (const Case& c : cases) {
        PickUcsFix f;
        f.Quad();
        f.View(c.view);
        if (c.dropWrap)
            f.snap->ResetWrap();
        const CS before(V3(0, 0, 1), V3(1, 0, 0), V3(0, 1, 0), V3(7, 8, 9));
        f.ucs.RCSysM() = before;
        // A stale pick from before goes.
        f.ucs.MovePick(new GeomEventPick<double>(nullptr, f_SnapMask(64), V3(), V3(), 0, 0));
        f.At(c.at);
        EXPECT_FALSE(f.snap->PickUcs(f.ucs, f.ev)) << c.view;
        EXPECT_EQ(f.ucs.Pick(), nullptr);
        EXPECT_EQ(f.ucs.PAxis(), c.view);
        ExpectV3(f.ucs.RCSysC().O, before.O);
        ExpectV3(f.ucs.RCSysC().K, before.K);
    }
    // The pick found with the wrap reads its wrap gone once the engine drops it.
    PickUcsFix f;
    f.Quad();
    f.At(V3(1, 1, 0));
    ASSERT_TRUE(f.snap->PickUcs(f.ucs, f.ev));
    f.snap->ResetWrap();
    EXPECT_EQ(f.ucs.Pick()->WrapSL().Get(), nullptr);
}

}  // namespace SnapPickUcsTest
