// The panels of the transform, clone and measuring tools: values stored by
// their rules (choices modulo their count, counts held, values that are not
// finite refused), controls without a value in a state, ids a panel does
// not show, and the values derived from others.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/mesh/Elements.h"
#include "host/shell/ToolPanel.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/VectorTool.h"

namespace ModifyPanelsTest {

using V = Vec3<double>;
using Setter = int (*)(void*, uint32_t, void*);
using Getter = void* (*)(void*, uint32_t);

class Panels : public ToolRecordTest {
protected:
    static int SetI(Setter set, void* inst, uint32_t vid, int v) { return set(inst, vid, &v); }
    static int SetD(Setter set, void* inst, uint32_t vid, double v) { return set(inst, vid, &v); }
    static const int* GetI(Getter get, void* inst, uint32_t vid) {
        return static_cast<const int*>(get(inst, vid));
    }
    static const double* GetD(Getter get, void* inst, uint32_t vid) {
        return static_cast<const double*>(get(inst, vid));
    }
    static int Root(int tag) { return toolpanel::TreeTag(tag)->Int(); }
};

// "Clone Mode" is stored modulo its two items on the Move and Rotate
// panels; the count and mode show no value until Shift made it clone, nor
// the points before the first click; 0x8008 is not the Move panel's.
TEST_F(Panels, MoveAndRotateCloneModeAndStates) {
    auto& move = Activate<st_MoveData>(Activate_q_MoveTool);
    struct Case {
        int typed, stored;
    };
    for (const Case c : {Case{2, 0}, Case{-1, 1}, Case{1, 1}, Case{0, 0}}) {
        EXPECT_EQ(SetI(SetMove, &move, 0x8006, c.typed), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(Root(Opt::kModifySegFull), c.stored) << c.typed;
    }
    EXPECT_EQ(GetMove(&move, 0x8005), nullptr);
    EXPECT_EQ(GetMove(&move, 0x8006), nullptr);
    EXPECT_EQ(GetMove(&move, 0x8001), nullptr);
    EXPECT_EQ(GetMove(&move, 0x8000), nullptr);
    EXPECT_EQ(SetI(SetMove, &move, 0x8004, 1), HOST_XSET_REFRESH_ALL);
    ASSERT_NE(GetI(GetMove, &move, 0x8005), nullptr);
    EXPECT_EQ(*GetI(GetMove, &move, 0x8005), 1);
    EXPECT_EQ(*GetI(GetMove, &move, 0x8006), 0);
    move.testCode = HOST_TOOL_TEST_NOTHING;
    EXPECT_EQ(SetI(SetMove, &move, 0x8008, 1), HOST_XSET_REFUSED);
    EXPECT_EQ(GetMove(&move, 0x8008), nullptr);
    EXPECT_EQ(move.testCode, HOST_TOOL_TEST_NOTHING) << "nothing refreshed or asked";
    EXPECT_EQ(SetD(SetMove, &move, 0x8003, std::nan("")), HOST_XSET_REFUSED);

    Click(move.Vec(), {V(1, 0, 2), V(4, 0, 2)});
    const double* start = GetD(GetMove, &move, 0x8001);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(V(start[0], start[1], start[2]), V(1, 2, 0)) << "work-UCS coordinates";
    const double* off = GetD(GetMove, &move, 0x8000);
    ASSERT_NE(off, nullptr);
    EXPECT_EQ(V(off[0], off[1], off[2]), V(3, 0, 0));

    auto& rot = Activate<st_RotData>(Activate_q_RotTool);
    EXPECT_EQ(SetI(SetRot, &rot, 0x8004, 3), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Root(Opt::kModifySegFull), 1);
    EXPECT_EQ(GetRot(&rot, 0x8003), nullptr);

    // Vector Clone shows no switch: it always copies.
    auto& vec = Activate<st_VectorCloneData>(Activate_VectorClone);
    EXPECT_EQ(SetI(SetMove, &vec, 0x8004, 0), HOST_XSET_REFUSED);
    ASSERT_NE(GetI(GetMove, &vec, 0x8005), nullptr);
    EXPECT_EQ(*GetI(GetMove, &vec, 0x8005), 2);
    EXPECT_EQ(SetI(SetMove, &vec, 0x8005, 4), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(vec.Vec().CloneC()->CalcCloneCount(), 4);
}

// Radial Clone's depth shows only in "3D"; its choice is stored modulo 2.
TEST_F(Panels, RadialCloneDepthIn3D) {
    auto& rad = Activate<st_RotData>(Activate_RadialClone);
    EXPECT_EQ(GetRot(&rad, 0x8003), nullptr);
    EXPECT_EQ(SetI(SetRot, &rad, 0x8002, 3), HOST_XSET_REFRESH_ALL);
    ASSERT_NE(GetD(GetRot, &rad, 0x8003), nullptr);
    EXPECT_EQ(SetD(SetRot, &rad, 0x8003, 2.5), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(*GetD(GetRot, &rad, 0x8003), 2.5);
    ASSERT_NE(GetI(GetRot, &rad, 0x8005), nullptr) << "always cloning";
}

// The scaled distance sets the factor; with no length it keeps it.
TEST_F(Panels, ScaleDistanceWithoutALengthKeepsTheFactor) {
    auto& scale = Activate<st_ScaleData>(Activate_q_ScaleTool);
    EXPECT_EQ(SetI(SetScale, &scale, 0x8003, 5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(modsrv::ModifyInt(ModifyOpt::kScaleType), 2);
    EXPECT_EQ(SetD(SetScale, &scale, 0x8002, 3), HOST_XSET_REFUSED);
    EXPECT_DOUBLE_EQ(scale.Vec().Scale(), 1);
    Click(scale.Vec(), {V(0, 0, 0), V(2, 0, 0)});
    EXPECT_EQ(SetD(SetScale, &scale, 0x8002, 3), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(scale.Vec().Scale(), 1.5);
}

// "Clone Count X" below 0 is 0 and past the copy limit is cut back;
// "Constraint <ctrl>" is stored modulo 5; "Edge Points" shows no value
// while "DragMode" is not 0; the ids the Drag panel serves without a
// control answer too.
TEST_F(Panels, ArrayCountsAndDragChoices) {
    auto& arr = Activate<st_ArrayCloneData>(Activate_ArrayClone);
    EXPECT_EQ(SetI(SetArray, &arr, 0x8023, -3), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Root(Opt::kArrayCloneCountX), 0);
    EXPECT_EQ(SetI(SetArray, &arr, 0x8025, 1 << 30), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Root(Opt::kArrayCloneCountZ), Elements::kMaxCopies);
    EXPECT_EQ(SetD(SetArray, &arr, 0x8013, 2.5), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(arr.Arr().SizeX(), 2.5);

    auto& drag = Activate<st_DragData>(Activate_Drag);
    EXPECT_EQ(SetI(SetDrag, &drag, 0x8002, 7), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(modsrv::ModifyInt(ModifyOpt::kDragCtrl), 2);
    ASSERT_NE(GetDrag(&drag, 0x8001), nullptr);
    EXPECT_EQ(SetI(SetDrag, &drag, 0x8000, 4), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(modsrv::ModifyInt(ModifyOpt::kDragMode), 1);
    EXPECT_EQ(GetDrag(&drag, 0x8001), nullptr);
    EXPECT_EQ(SetI(SetDrag, &drag, 0x8003, 9), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(modsrv::ModifyInt(ModifyOpt::kDragShowDim), 1);
    EXPECT_EQ(SetI(SetDrag, &drag, 0x8004, 0), HOST_XSET_REFUSED);
}

// "dimension unit" is stored modulo the 13 unit systems; the total
// distance is the selected dimensions' lengths and the vector's, and
// typing less than the dimensions gives the vector no length; a colour
// outside the 13 is refused.
TEST_F(Panels, DistanceUnitsTotalsAndColours) {
    std::vector<st_GCoreVertex*> p = {mesh.AddPnt(0, 0, 0), mesh.AddPnt(3, 0, 0)};
    mesh.Select(mesh.AddPol(HOST_ID_QDIM, p), true);
    auto& dist = Activate<st_DistanceData>(Activate_q_DistanceTool);
    EXPECT_EQ(SetI(SetDistance, &dist, 0x8005, -1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(measure::UnitSystem(), 12);
    EXPECT_EQ(dist.Build(mesh.Op()), nullptr);
    ASSERT_NE(GetD(GetDistance, &dist, 0x8004), nullptr);
    EXPECT_DOUBLE_EQ(*GetD(GetDistance, &dist, 0x8004), 3);
    Click(dist.Vec(), {V(0, 0, 0), V(2, 0, 0)});
    EXPECT_DOUBLE_EQ(*GetD(GetDistance, &dist, 0x8004), 5);
    EXPECT_EQ(SetD(SetDistance, &dist, 0x8004, 2), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(dist.Vec().Dist(), 0);
    EXPECT_EQ(SetI(SetDistance, &dist, 0x8400, 13), HOST_XSET_REFUSED);
    EXPECT_EQ(SetI(SetDistance, &dist, 0x8400, 7), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(modsrv::LegInt(OptLeg::kMeasureSketchColor), 7);

    auto& area = Activate<st_AreaData>(Activate_q_AreaTool);
    EXPECT_EQ(SetI(SetArea, &area, 0x8003, -1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(measure::UnitSystem(), 12);
    EXPECT_EQ(GetArea(&area, 0x8400), nullptr) << "a random colour (the default) shows no value";
    EXPECT_EQ(SetI(SetArea, &area, 0x8001, 2), HOST_XSET_REFRESH_ALL);
    ASSERT_NE(GetI(GetArea, &area, 0x8400), nullptr);
    EXPECT_EQ(*GetI(GetArea, &area, 0x8400), 7);
    auto& vol = Activate<st_VolumeData>(Activate_q_VolumeTool);
    EXPECT_EQ(SetI(SetVolume, &vol, 0x8002, 14), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(measure::UnitSystem(), 1);
    EXPECT_EQ(SetI(SetVolume, &vol, 0x8004, 1), HOST_XSET_REFUSED);
}

// The magnet's threshold and the analysis mode live in the legacy record;
// "Show Problem" is stored modulo its two items.
TEST_F(Panels, LegacyRecordValues) {
    auto& mag = Activate<st_LineMagnetData>(Activate_q_LineMagnetTool);
    EXPECT_EQ(SetD(SetLineMagnet, &mag, 0x8000, 0.25), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(st_LineMagnetData::Threshold(), 0.25);
    EXPECT_EQ(SetD(SetLineMagnet, &mag, 0x8000, std::nan("")), HOST_XSET_REFUSED);
    EXPECT_DOUBLE_EQ(*GetD(GetLineMagnet, &mag, 0x8000), 0.25);
    auto& an = Activate<st_AnalyzeData>(Activate_q_AnalyzeTool);
    EXPECT_EQ(*GetI(GetAnalyze, &an, 0x8000), 1);
    EXPECT_EQ(SetI(SetAnalyze, &an, 0x8000, 2), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(modsrv::LegInt(OptLeg::kAnalyzeShowProblem), 0);
    auto& mirror = Activate<st_MirrorData>(Activate_q_MirrorTool);
    EXPECT_EQ(SetI(SetMirror, &mirror, 0x8000, 5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(modsrv::ModifyInt(ModifyOpt::kMirrorClone), 1);
}

}  // namespace ModifyPanelsTest
