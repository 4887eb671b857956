// The transform and clone tools over a small host mesh: the activation
// protocol of the classic shell, the copies and moves each build writes
// (by segment and in full), the mirror kept and replaced, the line magnet's
// strict band, refused writes that drop the edit, and counts past the copy
// limit that write nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "host/shell/ToolPanel.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/AngleTool.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/VectorTool.h"

namespace TransformToolsTest {

using V = Vec3<double>;
using Activation = int (*)(int, HostGlobalFunc*, void*, void*);

class Transform : public ToolRecordTest {
protected:
    // A selected face of the XZ plane at height y: (x, z) to (x + w, z + 1).
    void Quad(double x, double z, double w = 1, double y = 0) {
        std::vector<st_GCoreVertex*> p = {mesh.AddPnt(x, y, z), mesh.AddPnt(x + w, y, z),
                                          mesh.AddPnt(x + w, y, z + 1), mesh.AddPnt(x, y, z + 1)};
        mesh.Select(mesh.AddPol(HOST_ID_FACE, p), true);
    }
    static void Clone(CsTool& t, int count) {
        SetIntDirt(*t.CloneM(), CsCloned::kCloned, 1);
        SetIntDirt(*t.CloneM(), CsCloned::kCount, count);
    }
    static void SegFull(int v) { toolpanel::WriteInt(toolpanel::TreeTag(Opt::kModifySegFull), v); }
    static void ModifyInt(int tag, int v) { toolpanel::WriteInt(modsrv::ModifyTag(tag), v); }
    // The first corner of every live face, in creation order.
    std::vector<V> FirstCorners() const {
        std::vector<V> out;
        for (const auto& f : Faces())
            out.push_back(f[0]);
        return out;
    }
};

// Every activation accepts only its class's version and fills nothing
// otherwise; a tool's first test asks for an update.
TEST_F(Transform, ActivationsRefuseOtherVersions) {
    const Activation tools[] = {Activate_q_MoveTool,     Activate_q_RotTool,    Activate_q_ScaleTool,
                                Activate_q_MirrorTool,   Activate_Drag,         Activate_q_LineMagnetTool,
                                Activate_VectorClone,    Activate_RadialClone,  Activate_ArrayClone,
                                Activate_q_DistanceTool, Activate_q_AngleTool,  Activate_q_AreaTool,
                                Activate_q_VolumeTool,   Activate_q_AnalyzeTool};
    for (Activation a : tools)
        for (int version : {3, 5}) {
            LWToolFuncs f{};
            LWMeshEditTool r{};
            r.tool = &f;
            EXPECT_EQ(a(version, FakeMeshEdit::Global(), &r, nullptr), HOST_AFUNC_BADVERSION);
            EXPECT_EQ(r.instance, nullptr);
            EXPECT_EQ(f.done, nullptr);
            EXPECT_EQ(r.build, nullptr);
        }
    for (Activation a : {Activate_q_AreaVolume, Activate_q_Length})
        for (int version : {4, 5}) {
            HostModCommand cmd{};
            EXPECT_EQ(a(version, FakeMeshEdit::Global(), &cmd, nullptr), HOST_AFUNC_BADVERSION);
        }
    auto& move = Activate<st_MoveData>(Activate_q_MoveTool);
    EXPECT_EQ(LastRec().test(&move), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(Funcs().start, nullptr);
    EXPECT_EQ(Funcs().up, nullptr);
    EXPECT_EQ(move.Vec().Mode(), VectorTool::kModeMove);
    EXPECT_EQ(move.Vec().CloneC()->GetTag(CsCloned::kEnabled)->Int(), 1);
}

// A right-button down asks for a clone (test 4) until the next build; event
// codes past activate change nothing.
TEST_F(Transform, RightButtonClonesUntilTheNextBuild) {
    auto& move = Activate<st_MoveData>(Activate_q_MoveTool);
    HostToolEvent e{};
    e.portAxis = 1;
    e.flags = HOST_TOOLF_ALTBUTTON;
    EXPECT_EQ(Funcs().down(&move, &e), 1);
    EXPECT_EQ(LastRec().test(&move), HOST_TOOL_TEST_CLONE);
    EXPECT_EQ(LastRec().test(&move), HOST_TOOL_TEST_CLONE);
    Funcs().event(&move, 3);
    EXPECT_EQ(LastRec().test(&move), HOST_TOOL_TEST_CLONE);
    EXPECT_EQ(LastRec().build(&move, mesh.Op()), nullptr);
    EXPECT_EQ(LastRec().test(&move), HOST_TOOL_TEST_NOTHING);
    Funcs().event(&move, HOST_TOOL_EVENT_RESET);
    EXPECT_EQ(LastRec().test(&move), HOST_TOOL_TEST_UPDATE);
}

// Move: without "Cloned" the selection moves; with it, "Count" copies at 1
// to n steps of the vector ("Segment") or of a third of it ("Full"). The
// end leaves "Cloned" 0 and "Count" 1.
TEST_F(Transform, MoveMovesOrCopiesBySegmentAndInFull) {
    Quad(0, 0);
    auto& move = Activate<st_MoveData>(Activate_q_MoveTool);
    EXPECT_EQ(move.Build(mesh.Op()), nullptr);
    Click(move.Vec(), {V(0, 0, 0), V(0, 0, 3)});
    EXPECT_EQ(move.Build(mesh.Op()), nullptr);
    EXPECT_EQ(FirstCorners(), (std::vector<V>{V(0, 0, 3)}));

    for (const int full : {0, 1}) {
        SCOPED_TRACE(full);
        SegFull(full);
        Clone(move.Vec(), 3);
        EXPECT_EQ(move.Build(mesh.Op()), nullptr);
        const std::vector<V> c = FirstCorners();
        ASSERT_EQ(c.size(), size_t(4 + 3 * full));
        // The first build's move stays; the copies start from the read
        // positions.
        const double step = full ? 1.0 : 3.0;
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(c[c.size() - 4 + size_t(k)], V(0, 0, step * k));
    }
    move.End();
    EXPECT_EQ(move.Vec().CloneC()->GetTag(CsCloned::kCloned)->Int(), 0);
    EXPECT_EQ(move.Vec().CloneC()->GetTag(CsCloned::kCount)->Int(), 1);
}

// Rotate by 90 degrees, 4 copies in full: 22.5, 45, 67.5 and 90 degrees
// about the work plane's normal; Radial Clone in "3D" with depth 2 also
// raises them by 0.5, 1, 1.5 and 2.
TEST_F(Transform, RotateAndRadialCopiesInFull) {
    for (const bool radial : {false, true}) {
        SCOPED_TRACE(radial);
        FakeMeshEdit m;
        m.MakeCurrent();
        std::vector<st_GCoreVertex*> p = {m.AddPnt(1, 0, 0), m.AddPnt(2, 0, 0), m.AddPnt(2, 0, 1)};
        m.Select(m.AddPol(HOST_ID_FACE, p), true);
        auto& rot =
            radial ? Activate<st_RotData>(Activate_RadialClone) : Activate<st_RotData>(Activate_q_RotTool);
        EXPECT_EQ(rot.IsRadial(), radial);
        EXPECT_EQ(rot.Build(m.Op()), nullptr);
        Click(rot.Ang(), {V(0, 0, 0), V(3, 0, 0), V(0, 0, 3)});
        SegFull(1);
        Clone(rot.Ang(), 4);
        toolpanel::WriteDbl(rot.Ang().GetTagM(AngleTool::kAngle), std::numbers::pi / 2);
        if (radial) {
            toolpanel::WriteInt(rot.Ang().GetTagM(CsTool::kDepthType), 1);
            toolpanel::WriteDbl(rot.Ang().GetTagM(CsTool::kDepth), 2);
        }
        rot.Ang().Refresh();
        EXPECT_EQ(rot.Build(m.Op()), nullptr);
        const auto faces = m.FaceCorners();
        ASSERT_EQ(faces.size(), 5u);
        for (int j = 1; j <= 4; ++j) {
            const V c = faces[size_t(j)][0];
            const double turn = std::atan2(std::abs(c.z), c.x);
            EXPECT_NEAR(turn, j * std::numbers::pi / 8, 1e-9) << j;
            EXPECT_NEAR(std::abs(c.y), radial ? 0.5 * j : 0.0, 1e-9) << j;
            EXPECT_NEAR(std::hypot(c.x, c.z), 1, 1e-9);
        }
        mesh.MakeCurrent();
    }
}

// Scale about the pivot: "2D" scales across the work plane's normal (the
// top view's y) and keeps the part along it, "3D" scales that part too.
TEST_F(Transform, ScaleAcrossThePlaneAndInSpace) {
    Quad(1, 1, 1, 0.5);
    auto& scale = Activate<st_ScaleData>(Activate_q_ScaleTool);
    EXPECT_EQ(scale.Build(mesh.Op()), nullptr);
    Click(scale.Vec(), {V(0, 0, 0), V(2, 0, 0)});
    toolpanel::WriteDbl(scale.Vec().GetTagM(VectorTool::kScale), 2);
    scale.Vec().Refresh();
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        ModifyInt(ModifyOpt::kScaleType, type);
        EXPECT_EQ(scale.Build(mesh.Op()), nullptr);
        EXPECT_EQ(FirstCorners(), (std::vector<V>{V(2, type == 1 ? 0.5 : 1, 2)}));
    }
}

// Mirror across x = 2 (the line along z, the plane upright on the top
// view's plane): with "MirrorClone" 1 both stay; with 0 only the image;
// when the host refuses the image, the selection stays and the edit drops.
TEST_F(Transform, MirrorKeepsOrReplacesTheSelection) {
    for (const int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        FakeMeshEdit m;
        m.MakeCurrent();
        std::vector<st_GCoreVertex*> p = {m.AddPnt(0, 0, 0), m.AddPnt(1, 0, 0), m.AddPnt(1, 0, 1),
                                          m.AddPnt(0, 0, 1)};
        m.Select(m.AddPol(HOST_ID_FACE, p), true);
        ModifyInt(ModifyOpt::kMirrorClone, keep);
        auto& mirror = Activate<st_MirrorData>(Activate_q_MirrorTool);
        EXPECT_EQ(mirror.Build(m.Op()), nullptr);
        Click(mirror.Vec(), {V(2, 0, 0), V(2, 0, 1)});
        EXPECT_EQ(mirror.Build(m.Op()), nullptr);
        const auto faces = m.FaceCorners();
        ASSERT_EQ(faces.size(), size_t(1 + keep));
        EXPECT_EQ(faces.back(), (std::vector<V>{V(4, 0, 0), V(4, 0, 1), V(3, 0, 1), V(3, 0, 0)}));
        mesh.MakeCurrent();
    }
    Quad(0, 0);
    ModifyInt(ModifyOpt::kMirrorClone, 0);
    auto& mirror = Activate<st_MirrorData>(Activate_q_MirrorTool);
    EXPECT_EQ(mirror.Build(mesh.Op()), nullptr);
    Click(mirror.Vec(), {V(2, 0, 0), V(2, 0, 1)});
    mesh.refusePolys = true;
    EXPECT_STREQ(mirror.Build(mesh.Op()), modsrv::kWriteError);
    EXPECT_EQ(Faces().size(), 1u);
    EXPECT_EQ(Faces()[0][0], V(0, 0, 0));
}

// Vector Clone copies at 1 and 2 times the vector ("VectorCloneCount" 2);
// Array Clone with the counts 2, 2, 0 writes a 3 by 3 grid less the source,
// its first click setting each offset to 1.5 times the selection's extent.
TEST_F(Transform, VectorAndArrayCloneCopies) {
    Quad(0, 0, 2);
    auto& vec = Activate<st_VectorCloneData>(Activate_VectorClone);
    EXPECT_EQ(vec.Vec().CloneC()->CalcCloneCount(), 2);
    EXPECT_EQ(vec.Build(mesh.Op()), nullptr);
    Click(vec.Vec(), {V(0, 0, 0), V(0, 0, 5)});
    SegFull(0);
    EXPECT_EQ(vec.Build(mesh.Op()), nullptr);
    EXPECT_EQ(FirstCorners(), (std::vector<V>{V(0, 0, 0), V(0, 0, 5), V(0, 0, 10)}));
    vec.End();

    FakeMeshEdit m;
    m.MakeCurrent();
    std::vector<st_GCoreVertex*> p = {m.AddPnt(0, 0, 0), m.AddPnt(2, 0, 0), m.AddPnt(2, 0, 1),
                                      m.AddPnt(0, 0, 1)};
    m.Select(m.AddPol(HOST_ID_FACE, p), true);
    auto& arr = Activate<st_ArrayCloneData>(Activate_ArrayClone);
    EXPECT_EQ(Funcs().up != nullptr, true);
    EXPECT_EQ(arr.Build(m.Op()), nullptr);
    EXPECT_EQ(m.FaceCorners().size(), 1u) << "nothing before the first click";
    // The first click through the host's down, as the callbacks see it.
    HostToolEvent e{};
    e.portAxis = 1;
    e.axis[1] = 1;
    e.view[1] = 1;
    e.pixelH[0] = 0.01;
    e.pixelV[2] = 0.01;
    EXPECT_EQ(arr.Down(&e), 1);
    EXPECT_DOUBLE_EQ(arr.Arr().SizeX(), 3);
    EXPECT_DOUBLE_EQ(arr.Arr().SizeY(), 1.5);
    EXPECT_EQ(arr.Build(m.Op()), nullptr);
    EXPECT_EQ(m.FaceCorners().size(), 9u);
    mesh.MakeCurrent();
}

// Counts past the element set's copy limit write nothing and tell the user
// (an option file's count as much as a typed one); the host refusing a copy
// drops the edit.
TEST_F(Transform, CopyLimitAndRefusedCopies) {
    Quad(0, 0);
    auto& arr = Activate<st_ArrayCloneData>(Activate_ArrayClone);
    EXPECT_EQ(arr.Build(mesh.Op()), nullptr);
    Click(arr.Arr(), {V(0, 0, 0)});
    for (int axis : {Opt::kArrayCloneCountX, Opt::kArrayCloneCountY, Opt::kArrayCloneCountZ})
        toolpanel::WriteInt(toolpanel::TreeTag(axis), 1000);
    EXPECT_EQ(arr.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), 1u);
    toolpanel::WriteInt(toolpanel::TreeTag(Opt::kArrayCloneCountX), -5);
    toolpanel::WriteInt(toolpanel::TreeTag(Opt::kArrayCloneCountY), 0);
    toolpanel::WriteInt(toolpanel::TreeTag(Opt::kArrayCloneCountZ), 0);
    EXPECT_EQ(arr.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), 1u) << "a count below 0 is 0";
    toolpanel::WriteInt(toolpanel::TreeTag(Opt::kArrayCloneCountX), 1);
    mesh.refusePoints = true;
    EXPECT_STREQ(arr.Build(mesh.Op()), modsrv::kWriteError);
}

// Line Magnet: a point 0.05 from the line's upright plane lands on it at
// the threshold 0.1, one at 0.1 stays; far along the line it is caught too.
// The points caught are listed at their read positions.
TEST_F(Transform, LineMagnetPullsStrictlyWithinTheBand) {
    std::vector<st_GCoreVertex*> p = {mesh.AddPnt(1, 0, 0.05), mesh.AddPnt(2, 0, 0.1),
                                      mesh.AddPnt(30, 0, -0.02)};
    mesh.Select(mesh.AddPol(HOST_ID_FACE, p), true);
    EXPECT_DOUBLE_EQ(st_LineMagnetData::Threshold(), 0.1);
    auto& mag = Activate<st_LineMagnetData>(Activate_q_LineMagnetTool);
    EXPECT_EQ(mag.Build(mesh.Op()), nullptr);
    Click(mag.Vec(), {V(0, 0, 0), V(5, 0, 0)});
    EXPECT_EQ(mag.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces()[0], (std::vector<V>{V(1, 0, 0), V(2, 0, 0.1), V(30, 0, 0)}));
    const auto& caught = st_LineMagnetData::Caught();
    ASSERT_EQ(caught.Count(), 2);
    EXPECT_EQ(caught[0], V(1, 0, 0.05));
    EXPECT_EQ(caught[1], V(30, 0, -0.02));
}

// Drag & Weight: down, adjust and up with nothing under the mouse leave the
// mesh unchanged and end with a clone test; a drop event while no drag is
// under way is ignored.
TEST_F(Transform, DragWithNothingPickedChangesNothing) {
    Quad(0, 0);
    auto& drag = Activate<st_DragData>(Activate_Drag);
    EXPECT_EQ(Funcs().count, nullptr);
    EXPECT_NE(Funcs().up, nullptr);
    EXPECT_EQ(drag.Build(mesh.Op()), nullptr);
    HostToolEvent e{};
    e.portAxis = 1;
    e.posRaw[0] = e.posSnap[0] = 50;
    EXPECT_EQ(Funcs().down(&drag, &e), 1);
    EXPECT_EQ(Funcs().adjust(&drag, &e, 0), 0);
    EXPECT_EQ(drag.Build(mesh.Op()), nullptr);
    Funcs().up(&drag, &e);
    EXPECT_EQ(LastRec().test(&drag), HOST_TOOL_TEST_CLONE);
    EXPECT_EQ(FirstCorners(), (std::vector<V>{V(0, 0, 0)}));
    EXPECT_EQ(drag.CurDrag(), nullptr);
    EXPECT_EQ(drag.PolDrag(), nullptr);
    drag.testCode = HOST_TOOL_TEST_NOTHING;
    Funcs().event(&drag, HOST_TOOL_EVENT_DROP);
    EXPECT_EQ(LastRec().test(&drag), HOST_TOOL_TEST_NOTHING);
    Funcs().event(&drag, HOST_TOOL_EVENT_RESET);
    EXPECT_EQ(LastRec().test(&drag), HOST_TOOL_TEST_UPDATE);
}

}  // namespace TransformToolsTest
