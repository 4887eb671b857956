// The Wall tool over a small host mesh: the activation's slots and
// bindings, builds (a box, a ring from a locked chain, nothing without a
// chain or width, a refused write), and the panel's rules (unknown and
// disabled controls, refused values, choices modulo their count, the
// width's size, the width presets' popup, buttons through the record
// attached to "Delete").

#include "servers/walls/WallTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "architecture/walls/Wall.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/building/WallOpt.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace WallToolTest {

using V = Vec3<double>;

void MoveSentinel(void*, HostToolEvent*) {}
void UpSentinel(void*, HostToolEvent*) {}

// The record is activated over tables of its own, the move and up slots
// filled first.
class WallTool : public ToolRecordTest {
protected:
    void SetUp() override {
        ToolRecordTest::SetUp();
        funcs.move = MoveSentinel;
        funcs.up = UpSentinel;
        rec.tool = &funcs;
        // The options the chain takes at its activation.
        Opt(Opt::kWall, WallObjOpt::kCustSurf, 1);
        Opt(Opt::kPrim, PrimOpt::kDepthType, 1);
        *DblMP(g_opt->At<WallObjOpt>(Opt::kWall), WallObjOpt::kHeight) = 2.5;
        ASSERT_EQ(Activate_q_WallTool(HOST_VERSION_MESH_EDIT_TOOL, FakeMeshEdit::Global(), &rec, nullptr),
                  HOST_AFUNC_OK);
    }
    void TearDown() override {
        if (rec.instance && funcs.done)
            funcs.done(rec.instance);
        ToolRecordTest::TearDown();
    }
    st_WallPanData& R() { return *static_cast<st_WallPanData*>(rec.instance); }
    static void Opt(int opt, int tag, int v) { *toolpanel::SetTag(opt, tag)->IntM() = v; }
    void Click(std::initializer_list<V> pts) { ToolRecordTest::Click(R().Net(), pts); }
    const char* Build() { return rec.build(rec.instance, mesh.Op()); }
    int Count(const char* surface) {
        int n = 0;
        for (st_GCorePolygon* h : mesh.Pols()) {
            const FakeMeshEdit::Pol* p = mesh.PolOf(h);
            n += p->surface && std::string(p->surface) == surface ? 1 : 0;
        }
        return n;
    }
    static int SetI(uint32_t vid, int v, void* inst) { return SetWall(inst, vid, &v); }
    static int SetD(uint32_t vid, double v, void* inst) { return SetWall(inst, vid, &v); }
    static const int* GetI(uint32_t vid, void* inst) { return static_cast<const int*>(GetWall(inst, vid)); }
    static const double* GetD(uint32_t vid, void* inst) {
        return static_cast<const double*>(GetWall(inst, vid));
    }

    LWToolFuncs funcs{};
    LWMeshEditTool rec{};
};

// The shell's slots (start null, move and up as handed over) and the
// chain's bindings: straight lines, the wall's side, width and height, the
// primitives' 2D/3D, the side and boolean buttons.
TEST_F(WallTool, ActivationBindsTheChain) {
    EXPECT_EQ(funcs.start, nullptr);
    EXPECT_EQ(funcs.move, &MoveSentinel);
    EXPECT_EQ(funcs.up, &UpSentinel);
    EXPECT_TRUE(funcs.count && funcs.handle && funcs.adjust && funcs.event && funcs.panel);
    EXPECT_EQ(rec.test(rec.instance), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(toolpanel::OptInt(Opt::kLine, ChainToolOpt::kLineType), 0);
    NetTool& t = R().Net();
    // The chain reads the wall's options and writes them back.
    Opt(Opt::kWall, WallObjOpt::kSide, 0);
    EXPECT_EQ(t.GetTag(NetTool::kSide)->Int(), 0);
    toolpanel::WriteChoice(t.GetTagM(NetTool::kSide), 1);
    EXPECT_EQ(toolpanel::OptInt(Opt::kWall, WallObjOpt::kSide), 1);
    EXPECT_DOUBLE_EQ(DblOf(&t, NetTool::kWidth), 0.2);
    EXPECT_DOUBLE_EQ(DblOf(&t, CsTool::kDepth), 2.5);
    EXPECT_EQ(t.GetTag(CsTool::kDepthType)->Int(), 1);
    // The panel's boolean switch and side buttons are the chain's buttons.
    std::vector<std::string> labels;
    for (int i = 0; i < t.ToolButsM().buts.Count(); ++i)
        if (const UcsBut* b = t.ToolButsM().buts[i])
            labels.push_back(b->label.GetString() ? b->label.GetString() : "");
    for (const char* want : {"left", "right", "cent", "bool", "TAN"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), want), labels.end()) << want;
}

// Two clicks: one box of six faces with the named long sides; a locked
// chain of four clicks: a ring of ten faces. Without a chain or with width
// 0 nothing is written and the build answers no error.
TEST_F(WallTool, Builds) {
    EXPECT_EQ(Build(), nullptr);
    EXPECT_TRUE(mesh.Pols().empty());
    Click({V(0, 0, 0), V(5, 0, 0)});
    static_cast<DblCell*>(WallWidthTag(*WallOptOfTree())->GetM())->m_val = 0;
    R().Net().Refresh();
    EXPECT_EQ(Build(), nullptr);
    EXPECT_TRUE(mesh.Pols().empty());
    SetD(kCtlWallWidth, 0.2, &R());
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(mesh.Pols().size(), 6u);
    EXPECT_EQ(Count("Left Wall"), 1);
    EXPECT_EQ(Count("Right Wall"), 1);
    EXPECT_EQ(rec.test(rec.instance), HOST_TOOL_TEST_NOTHING);
}

TEST_F(WallTool, LockedChainBuildsARing) {
    Click({V(0, 0, 0), V(8, 0, 0), V(8, 0, 6), V(0, 0, 6)});
    R().Net().Close();
    ASSERT_EQ(R().Net().GetTag(NetTool::kLocked)->Int(), 1);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(mesh.Pols().size(), 10u);
    EXPECT_EQ(Count("Left Wall"), 4);
    EXPECT_EQ(Count("Right Wall"), 4);
    // "Side Surfaces" off: every face of the next ring keeps the current
    // surface (this mesh keeps the first ring).
    Opt(Opt::kWall, WallObjOpt::kCustSurf, 0);
    EXPECT_EQ(Build(), nullptr);
    EXPECT_EQ(mesh.Pols().size(), 20u);
    EXPECT_EQ(Count("Left Wall"), 4);
    EXPECT_EQ(Count("Default"), 12);
}

// "add": the wall joins the selected block it crosses; the faces it meets
// are replaced by the union (its volume the block's and the wall's less
// their overlap).
TEST_F(WallTool, BooleanAddJoinsTheSelectedBlock) {
    std::vector<st_GCoreVertex*> p;
    for (int i = 0; i < 8; ++i)
        p.push_back(mesh.AddPnt(1 + 2 * (i & 1), 2 * ((i >> 1) & 1), -1 + 2 * ((i >> 2) & 1)));
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<st_GCorePolygon*> block6;
    for (const auto& f : faces) {
        block6.push_back(mesh.AddPol(HOST_ID_FACE, {p[f[0]], p[f[1]], p[f[2]], p[f[3]]}));
        mesh.Select(block6.back(), true);
    }
    auto volume = [&] {
        double v = 0;
        for (const auto& f : mesh.FaceCorners())
            for (size_t k = 1; k + 1 < f.size(); ++k)
                v += f[0].Dot(f[k].Cross(f[k + 1]));
        return v / 6;
    };
    const double block = volume();
    ASSERT_NEAR(std::abs(block), 8, 1e-9);
    SetI(toolpanel::kCtlBoolMode, 1, &R());
    Click({V(0, 0, 0), V(4, 0, 0)});
    EXPECT_EQ(Build(), nullptr);
    EXPECT_NEAR(volume() / (block / 8), 8 + 0.2 * 2.5 * 4 - 2 * 2 * 0.2, 1e-6);
    // The block's faces the wall passes through are replaced; its two ends
    // (z = -1, z = 1), which the wall misses, stay as they were.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(mesh.PolOf(block6[k])->removed, k >= 2) << k;
}

// A write the mesh refuses fails the build (the host drops the edit).
TEST_F(WallTool, RefusedWriteFailsTheBuild) {
    Click({V(0, 0, 0), V(5, 0, 0)});
    mesh.refusePolys = true;
    EXPECT_STREQ(Build(), st_WallPanData::kWriteError);
}

// Unknown controls answer null and 0; "Height" is off in 2D, "Width
// preset" shows no choice; values that are not finite are refused and
// nothing is saved or raised; an accepted set answers 2.
TEST_F(WallTool, PanelFrames) {
    st_WallPanData& d = R();
    EXPECT_EQ(GetWall(&d, 0x8999), nullptr);
    EXPECT_EQ(SetI(0x8999, 1, &d), HOST_XSET_REFUSED);
    EXPECT_EQ(SetI(0x8001, 1, &d), HOST_XSET_REFUSED);
    ASSERT_NE(GetI(kCtlWallWidthPreset, &d), nullptr);
    EXPECT_EQ(*GetI(kCtlWallWidthPreset, &d), -1);
    ASSERT_NE(GetD(kCtlWallHeight, &d), nullptr);
    EXPECT_EQ(SetI(kCtlWallDepthType, 0, &d), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetD(kCtlWallHeight, &d), nullptr);
    d.testCode = HOST_TOOL_TEST_NOTHING;
    d.dirtyCode = 0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(SetD(kCtlWallWidth, nan, &d), HOST_XSET_REFUSED);
    EXPECT_EQ(SetD(kCtlWallWidth, HUGE_VAL, &d), HOST_XSET_REFUSED);
    EXPECT_EQ(SetWall(&d, kCtlWallSide, nullptr), HOST_XSET_REFUSED);
    EXPECT_EQ(d.testCode, HOST_TOOL_TEST_NOTHING);
    EXPECT_EQ(d.dirtyCode, 0);
    EXPECT_DOUBLE_EQ(*GetD(kCtlWallWidth, &d), 0.2);
    // The width's size is stored.
    EXPECT_EQ(SetD(kCtlWallWidth, -0.35, &d), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(*GetD(kCtlWallWidth, &d), 0.35);
    EXPECT_EQ(d.testCode, HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(d.Dirty(), LwToolRecord::kDirtyRedraw);
}

// Choices are stored modulo their count.
TEST_F(WallTool, ChoicesWrap) {
    st_WallPanData& d = R();
    struct Case {
        uint32_t vid;
        int v, want;
    } cases[] = {
        {kCtlWallSide, 3, 0},
        {kCtlWallSide, -1, 2},
        {kCtlWallSide, 7, 1},
        {kCtlWallDepthType, 3, 1},
        {kCtlWallDepthType, -2, 0},
        {toolpanel::kCtlBoolMode, 6, 1},
        {toolpanel::kCtlBoolMode, -1, 4},
        {toolpanel::kCtlSketchColor, 27, 1},
        {toolpanel::kCtlSketchColor, -1, 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetI(c.vid, c.v, &d), HOST_XSET_REFRESH_ALL) << std::hex << c.vid << " " << c.v;
        ASSERT_NE(GetI(c.vid, &d), nullptr);
        EXPECT_EQ(*GetI(c.vid, &d), c.want) << std::hex << c.vid << " " << std::dec << c.v;
    }
}

// The presets' popup: names only inside its count; a pick outside it
// changes nothing. The buttons act on the record attached to "Delete" and
// do nothing without one.
TEST_F(WallTool, PresetPopupAndButtons) {
    const int n = WallWidthPresetCount(nullptr);
    EXPECT_GE(n, 0);
    EXPECT_EQ(WallWidthPresetName(nullptr, n), nullptr);
    EXPECT_EQ(WallWidthPresetName(nullptr, -1), nullptr);
    for (int i = 0; i < n; ++i)
        EXPECT_NE(WallWidthPresetName(nullptr, i), nullptr) << i;
    st_WallPanData& d = R();
    EXPECT_EQ(SetI(kCtlWallWidthPreset, n + 3, &d), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(*GetD(kCtlWallWidth, &d), 0.2);

    // No panel service here: no record is attached and the buttons do nothing.
    Click({V(0, 0, 0), V(5, 0, 0), V(5, 0, 3)});
    d.testCode = HOST_TOOL_TEST_NOTHING;
    BtnWallDeleteClickFunc(nullptr, toolpanel::kCtlDelete);
    BtnWallCloseClickFunc(nullptr, toolpanel::kCtlClose);
    EXPECT_EQ(d.testCode, HOST_TOOL_TEST_NOTHING);
    EXPECT_EQ(d.Net().GetTag(NetTool::kLocked)->Int(), 0);
}

}  // namespace WallToolTest
