// The Clone To tools and their panels: the library entry chosen by the
// source, the preset index wrapped into its folder, the chain's value type
// after a Clone To Line build, the event codes each member takes, builds
// that write the clones of the selection, and panel values stored by their
// rules.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/shell/tests/ToolRecordTest.h"
#include "library/tests/LibFixtures.h"
#include "modify/clone/CloneKinds.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/drawing/CloneOpt.h"
#include "servers/modify/CloneToTools.h"
#include "servers/modify/ModifyShared.h"
#include "tools/sketch/ArrayTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/net/NetTool.h"

namespace CloneToToolsTest {

using V = Vec3<double>;

class CloneTo : public ToolRecordTest {
protected:
    static int SetI(int (*set)(void*, uint32_t, void*), void* inst, uint32_t vid, int v) {
        return set(inst, vid, &v);
    }
    static int SrcType(st_CloneToData& d) { return IntOf(*d.Clone()->SrcOptC(), CloneSrcOpt::kType); }
};

// "Scene" takes library entry 3 (no library); "Lib" the entry the legacy
// record names, 2 (the 3D libraries) by default.
TEST_F(CloneTo, SourceSelectsTheLibraryEntry) {
    auto& d = Activate<st_CloneToRadialData>(Activate_CloneToRadial);
    ASSERT_NE(d.Library()->Current(), nullptr);
    EXPECT_EQ(d.Library()->Current()->kind, -1);
    EXPECT_EQ(modsrv::LegInt(OptLeg::kCloneLibType), 2);
    EXPECT_EQ(SetI(cloneto::SetRadial, &d, 0x8100, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(SrcType(d), 1);
    EXPECT_EQ(d.Library()->Current()->kind, 2);
    // "Lib Type" chooses the entry and keeps it in the legacy record.
    EXPECT_EQ(SetI(cloneto::SetRadial, &d, 0x8106, 0), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(d.Library()->Current()->kind, 0);
    EXPECT_EQ(SetI(cloneto::SetRadial, &d, 0x8100, 2), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(SrcType(d), 0) << "stored modulo 2";
    EXPECT_EQ(d.Library()->Current()->kind, -1);
    EXPECT_EQ(SetI(cloneto::SetRadial, &d, 0x8100, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(d.Library()->Current()->kind, 0);
}

// A preset index past the folder's files wraps at the next draw; with no
// files it stays (no modulo by 0).
TEST_F(CloneTo, PresetIndexWrapsOnlyOverFiles) {
    const char* t = std::getenv("STAVORA_TEST_TMP");
    const std::string root = std::string(t && *t ? t : "/tmp") + "/CloneToTools";
    std::filesystem::remove_all(root);
    auto& d = Activate<st_CloneToArrayData>(Activate_CloneToArray);
    d.Library()->IniElemRootPathNotify(&d.elems, root.c_str());
    d.Library()->ChangeLibIndex_LOCK(2, true);
    d.Library()->SetPresetIndex(7);
    d.WrapPresetIndex();
    EXPECT_EQ(d.Library()->PresetIndex(), 7);
    for (const char* name : {"a.s3d", "b.s3d", "c.s3d", "d.s3d", "e.s3d"})
        libfix::PutLibFile(root, 2, "boxes", name, libfix::S3dText(libfix::UnitBox(V(1, 1, 1))));
    d.Library()->ChangeLibIndex_LOCK(2, true);
    ASSERT_EQ(d.Library()->PresetCount(), 5);
    d.Library()->SetPresetIndex(7);
    d.WrapPresetIndex();
    EXPECT_EQ(d.Library()->PresetIndex(), 2);
    std::filesystem::remove_all(root);
}

// Event code 3 resets only Clone To Surface's pick tool; 0 to 2 reset all.
TEST_F(CloneTo, EventThreeResetsOnlyTheSurfaceTool) {
    auto& line = Activate<st_CloneToLineData>(Activate_CloneToLine);
    line.testCode = HOST_TOOL_TEST_NOTHING;
    Funcs().event(&line, 3);
    EXPECT_EQ(line.testCode, HOST_TOOL_TEST_NOTHING);
    Funcs().event(&line, HOST_TOOL_EVENT_RESET);
    EXPECT_EQ(line.testCode, HOST_TOOL_TEST_UPDATE);
    auto& spray = Activate<st_CloneToSurfaceData>(Activate_CloneToSurface);
    spray.testCode = HOST_TOOL_TEST_NOTHING;
    Funcs().event(&spray, 3);
    EXPECT_EQ(spray.testCode, HOST_TOOL_TEST_UPDATE);
}

// A build before the first click writes nothing; after a chain of two
// points in "Curve" the chain's value type is (0, 1, 1) and the clones of
// the cube are written; "Line" and "Spline" give -1 throughout.
TEST_F(CloneTo, LineBuildsCloneTheSelectionAndSetTheValueType) {
    SelectedCube(0, 1);
    auto& d = Activate<st_CloneToLineData>(Activate_CloneToLine);
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), 6u);
    EXPECT_EQ(d.Test(), HOST_TOOL_TEST_NOTHING);
    NetTool& net = static_cast<NetTool&>(*d.Sketch());
    Click(net, {V(0, 0, 4), V(6, 0, 4)});
    struct Case {
        int mode, type, adjust, range;
    };
    for (const Case& c : {Case{1, 0, 1, 1}, Case{0, -1, -1, -1}, Case{-1, -1, -1, -1}}) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(SetI(cloneto::SetClone, &d, 0x8010, c.mode), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(d.Build(mesh.Op()), nullptr);
        const HCell& vt = *static_cast<const HCell*>(net.GetTag(NetTool::kToolValType)->Get());
        EXPECT_EQ(IntOf(vt, ValType::kType), c.type);
        EXPECT_EQ(IntOf(vt, ValType::kAdjust), c.adjust);
        EXPECT_EQ(IntOf(vt, ValType::kRange), c.range);
    }
    // "Mode" -1 is stored as 2 ("Spline").
    EXPECT_EQ(IntOf(*d.Clone()->DataC(), LineCloneOpt::kMode), 2);
    // Every build wrote the three clones of the default count anew.
    EXPECT_EQ(Faces().size(), 6u + 3 * 3 * 6u);
}

// Panel values by their rules: "Collision" 5 is 1 ("Bubb"); "Pivot X" shows
// no value while "Spacing" is "Bound"; "Priority" only then; ids the
// panel does not hold are refused.
TEST_F(CloneTo, PanelValuesByTheirRules) {
    auto& d = Activate<st_CloneToRadialData>(Activate_CloneToRadial);
    EXPECT_EQ(SetI(cloneto::SetRadial, &d, 0x8600, 5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(IntOf(*d.Clone()->CollOptC(), CloneCollOpt::kType), 1);
    EXPECT_NE(cloneto::GetRadial(&d, 0x8102), nullptr);
    EXPECT_EQ(cloneto::GetRadial(&d, 0x8021), nullptr);
    EXPECT_EQ(SetI(cloneto::SetRadial, &d, 0x8020, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(cloneto::GetRadial(&d, 0x8102), nullptr);
    EXPECT_NE(cloneto::GetRadial(&d, 0x8021), nullptr);
    EXPECT_NE(cloneto::GetRadial(&d, 0x8103), nullptr) << "only X is bound on a rail";
    // Collision controls show nothing without instances.
    EXPECT_EQ(cloneto::GetRadial(&d, 0x8600), nullptr);
    EXPECT_EQ(SetI(cloneto::SetRadial, &d, 0x802C, 1), HOST_XSET_REFUSED);

    auto& a = Activate<st_CloneToArrayData>(Activate_CloneToArray);
    EXPECT_EQ(SetI(cloneto::SetArray, &a, 0x8020, 3), HOST_XSET_REFRESH_ALL);
    for (const uint32_t pivot : {0x8102u, 0x8103u, 0x8104u})
        EXPECT_EQ(cloneto::GetArray(&a, pivot), nullptr) << pivot;
    // Count Z 0 becomes 1 at the refresh and the array tool turns flat.
    EXPECT_EQ(SetI(cloneto::SetArray, &a, 0x8025, 0), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(IntOf(*a.Clone()->DataC(), ArrayCloneOpt::kCountZ), 1);
    EXPECT_EQ(IntOf(*a.Sketch(), CsTool::kDepthType), 0);

    // Clone To Point holds no "Self" and no random block.
    auto& p = Activate<st_CloneToPointData>(Activate_CloneToPoint);
    EXPECT_EQ(SetI(cloneto::SetClone, &p, 0x8602, 1), HOST_XSET_REFUSED);
    EXPECT_EQ(SetI(cloneto::SetClone, &p, 0x8502, 1), HOST_XSET_REFUSED);
}

// Clone To Array after its first click: 3 x 1 clones 2 apart, the counts
// and sizes typed; a grid past the limit writes nothing.
TEST_F(CloneTo, ArrayWritesItsGridAndRefusesOnePastTheLimit) {
    SelectedCube(0, 1);
    auto& d = Activate<st_CloneToArrayData>(Activate_CloneToArray);
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    Click(static_cast<CsTool&>(*d.Sketch()), {V(4, 0, 0)});
    double size = 4;
    EXPECT_EQ(cloneto::SetArray(&d, 0x8013, &size), HOST_XSET_REFRESH_ALL);
    size = 0;
    EXPECT_EQ(cloneto::SetArray(&d, 0x8014, &size), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(cloneto::SetArray(&d, 0x8015, &size), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), 6u + 3 * 6u);
    EXPECT_NEAR(Volume(), 4.0, 1e-9) << "every clone closed and facing out";
    size = 10;
    EXPECT_EQ(cloneto::SetArray(&d, 0x8014, &size), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(cloneto::SetArray(&d, 0x8015, &size), HOST_XSET_REFRESH_ALL);
    for (const uint32_t count : {0x8023u, 0x8024u, 0x8025u})
        EXPECT_EQ(SetI(cloneto::SetArray, &d, count, 100), HOST_XSET_REFRESH_ALL);
    const size_t before = Faces().size();
    EXPECT_EQ(d.Build(mesh.Op()), nullptr);
    EXPECT_EQ(Faces().size(), before) << "a million clones asked: nothing written";
}

}  // namespace CloneToToolsTest
