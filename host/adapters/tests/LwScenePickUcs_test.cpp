// The automatic UCS of a 3D view through the host scene: the scene asks the
// active tool's snap engine for the face under the cursor.

#include <gtest/gtest.h>

#include "host/adapters/LwScene.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/snap/tests/SnapTestFix.h"
#include "view/Ucs.h"

namespace LwScenePickUcsTest {

namespace {

using fwtest::ExpectV3;
using snaptest::V3;

struct ScenePickUcs : ::testing::Test {
    fwtest::ScopedOptTree tree;
    snaptest::SnapFix snap;

    void SetUp() override {
        lw_scene.MoveObj(new LwScene);
        tree.SetSnapInt(SnapOpt::kMode, 1);
        snap.View(e_PAxis_Persp);
        snap.AddFace({V3(0, 0, 0), V3(2, 0, 0), V3(2, 2, 0), V3(0, 2, 0)});
        snap.At(V3(1.5, 0.5, 0));
    }
    void TearDown() override { lw_scene.ResetObj(); }
};

}  // namespace

// With the engine linked the UCS and the scene's lie on the face at its
// "AutoCorner" corner, the picked item cleared; without it, or off the face,
// the ground system.
TEST_F(ScenePickUcs, AutoUcsLandsOnTheFace) {
    struct Case {
        bool linked;
        V3 at;
        int corner;
        V3 origin, k;
    };
    const Case cases[] = {
        {true, V3(1.5, 0.5, 0), 0, V3(0, 0, 0), V3(0, 0, 1)},
        {true, V3(0.5, 1.5, 0), 2, V3(2, 2, 0), V3(0, 0, 1)},
        {true, V3(5, 5, 0), 0, V3(0, 0, 0), V3(0, 1, 0)},
        {false, V3(1.5, 0.5, 0), 2, V3(0, 0, 0), V3(0, 1, 0)},
    };
    for (const Case& c : cases) {
        lw_scene.MoveObj(new LwScene);
        if (c.linked)
            lw_scene->SnapSL() = *snap.snap;
        tree.SetSnapInt(SnapOpt::kAutoCorner, c.corner);
        snap.At(c.at);
        BUcs ucs;
        ucs.AllocAutoLw_leg(snap.ev, *lw_scene, c.corner);
        EXPECT_EQ(ucs.PAxis(), e_PAxis_Persp);
        EXPECT_EQ(ucs.Pick(), nullptr);
        ExpectV3(ucs.RCSysC().O, c.origin);
        ExpectV3(ucs.RCSysC().K, c.k);
        const BUcs* scene = lw_scene->SceneUcsM();
        ASSERT_NE(scene, nullptr);
        ExpectV3(scene->RCSysC().O, c.origin);
        ExpectV3(scene->RCSysC().K, c.k);
    }
}

}  // namespace LwScenePickUcsTest
