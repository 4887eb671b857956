// The railing tools in the process: rail lines from a chain by line type,
// the ground frames of the six views, the Railing tool's build through its
// record (the chain's value kinds set from "Mode"), the panels' reads and
// writes (choices wrapped, counts raised, controls greyed), and the preset
// popup over a preset folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "servers/stairs/RailingPresets.h"
#include "servers/stairs/RailingToolBuild.h"
#include "servers/stairs/RailingTools.h"
#include "data_structures/cell/ValueCells.h"
#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "host/mesh/tests/FakeMeshEdit.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "servers/primitives/PrimTool.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/PresetOpt.h"
#include "options/building/RailingOpt.h"
#include "options/building/StepOpt.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"

namespace RailingToolsTest {

using V = Vec3<double>;
using Seg = BaseSeg<double>;

VectorArray<V, double> Pts(std::initializer_list<V> l) {
    VectorArray<V, double> a;
    for (const V& p : l)
        a.Add(p, 8);
    return a;
}

TEST(RailingTools, RailLinesByLineType) {
    const auto three = Pts({V(0, 0, 0), V(1, 0, 0), V(1, 0, 1)});
    DynamicArray<double> w;
    for (double v : {1.0, 2.0, -1.0})
        w.Add(v, 3);
    struct Case {
        const char* name;
        VectorArray<V, double> pts;
        int mode;
        bool closed;
        int segs;
    };
    const Case cases[] = {
        {"lines", three, 0, false, 2},
        {"lines, closed", three, 0, true, 3},
        {"two points make no loop", Pts({V(0, 0, 0), V(1, 0, 0)}), 0, true, 1},
        {"curve", three, 1, false, 1},
        {"spline", three, 2, false, 1},
        {"one point", Pts({V(0, 0, 0)}), 0, false, 0},
        {"unknown mode", three, 3, false, 0},
        {"not finite", Pts({V(0, 0, 0), V(NAN, 0, 0)}), 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Container<Seg> line;
        MakeRailLine(line, c.pts, w, c.mode, c.closed);
        ASSERT_EQ(line.Count(), c.segs);
        if (c.segs == 0)
            continue;
        V a, b;
        line[0]->CalcStartPos(a);
        line.Last()->CalcEndPos(b);
        EXPECT_LT((a - c.pts[0]).Length(), 1e-12);
        const V end = c.closed && c.pts.Count() > 2 ? c.pts[0] : c.pts[c.pts.Count() - 1];
        EXPECT_LT((b - end).Length(), 1e-12);
    }
    // The curve keeps the weights, one not above 0 counting as 1; the
    // spline passes through the middle point.
    Container<Seg> curve, spline;
    MakeRailLine(curve, three, w, 1, false);
    Vec4<double> pw;
    curve[0]->CalcPw(pw, 1);
    EXPECT_DOUBLE_EQ(pw.w, 2.0);
    curve[0]->CalcPw(pw, 2);
    EXPECT_DOUBLE_EQ(pw.w, 1.0);
    MakeRailLine(spline, three, w, 2, false);
    double best = 1e9;
    for (int i = 0; i <= 1000; ++i) {
        V p;
        spline[0]->CalcPnt(p, spline[0]->StartT() + (spline[0]->EndT() - spline[0]->StartT()) * i / 1000);
        best = std::fmin(best, (p - V(1, 0, 0)).Length());
    }
    EXPECT_LT(best, 1e-3);
}

TEST(RailingTools, GroundFramesOfTheSixViews) {
    struct Case {
        int axis;
        V I, J, K;
    };
    const Case cases[] = {
        {0, V(0, 0, 1), V(0, 1, 0), V(1, 0, 0)},   {1, V(1, 0, 0), V(0, 0, 1), V(0, 1, 0)},
        {2, V(-1, 0, 0), V(0, 1, 0), V(0, 0, 1)},  {3, V(0, 0, -1), V(0, 1, 0), V(-1, 0, 0)},
        {4, V(1, 0, 0), V(0, 0, -1), V(0, -1, 0)}, {5, V(1, 0, 0), V(0, 1, 0), V(0, 0, -1)},
        {7, V(1, 0, 0), V(0, 0, 1), V(0, 1, 0)},
    };
    for (const Case& c : cases) {
        const CSys<double> f = RailingGroundFrame(c.axis);
        EXPECT_EQ(f.I, c.I) << c.axis;
        EXPECT_EQ(f.J, c.J) << c.axis;
        EXPECT_EQ(f.K, c.K) << c.axis;
        EXPECT_EQ(f.O, V()) << c.axis;
    }
}

class RailingToolRec : public ToolRecordTest {
protected:
    void SetUp() override {
        ToolRecordTest::SetUp();
        rec = &Activate<st_RailingData>(Activate_q_Railing);
        inst = LastRec().instance;
    }
    st_RailingData& Rec() { return *rec; }
    void Click(std::initializer_list<V> pts) { ToolRecordTest::Click(Rec().Net(), pts); }
    static void SetInt(int opt, int tag, int v) { *OptSetTag(opt, tag)->IntM() = v; }
    int ValType(int tag) {
        const Tag* vt = Rec().Net().GetTagTM(NetTool::kToolValType);
        const auto* c = vt ? static_cast<const ::ValType*>(vt->Get()) : nullptr;
        return c ? c->GetTag(tag)->Int() : -99;
    }
    void* Get(uint32_t vid) { return GetRailing(inst, vid); }
    int Set(uint32_t vid, int v) { return SetRailing(inst, vid, &v); }
    int SetD(uint32_t vid, double v) { return SetRailing(inst, vid, &v); }
    int GetInt(uint32_t vid) {
        const int* p = static_cast<const int*>(Get(vid));
        return p ? *p : -99;
    }

    st_RailingData* rec = nullptr;
    void* inst = nullptr;
};

TEST_F(RailingToolRec, ValueKindsFollowTheModeAndTheBuildWritesTheRailing) {
    // Before the chain is placed (its own refresh then leaves the kinds):
    // "Curve" offers the weights, the other modes nothing.
    for (int mode : {1, 0, 2}) {
        SetInt(Opt::kLineRailing, LineRailingOpt::kMode, mode);
        Rec().RefreshValType();
        const int want = mode == 1 ? 1 : -1;
        EXPECT_EQ(ValType(ValType::kType), mode == 1 ? 0 : -1) << mode;
        EXPECT_EQ(ValType(ValType::kAdjust), want) << mode;
        EXPECT_EQ(ValType(ValType::kRange), want) << mode;
    }
    Click({V(0, 0, 0), V(2, 0, 0), V(2, 0, 2)});
    EXPECT_EQ(Rec().Build(mesh.Op()), nullptr);
    int rail = 0;
    for (st_GCorePolygon* p : mesh.Pols())
        rail += mesh.PolOf(p)->surface && std::string(mesh.PolOf(p)->surface) == "Rail" ? 1 : 0;
    EXPECT_GT(rail, 0);
    EXPECT_EQ(Rec().Test(), HOST_TOOL_TEST_NOTHING);
}

TEST_F(RailingToolRec, PanelWrapsChoicesRaisesCountsAndGreysWhatDoesNotApply) {
    // Choices wrap into their items; the ground view into its six.
    EXPECT_EQ(Set(0x8110, -1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(0x8110), 3);
    EXPECT_EQ(Set(0x8403, 7), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(0x8403), 1);
    EXPECT_EQ(Set(0x8001, 5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(0x8001), 2);
    // A count below 1 is stored as 1 and handed back as 1.
    EXPECT_EQ(Set(0x8140, 3), HOST_XSET_REFRESH_ALL);
    int zero = 0;
    EXPECT_EQ(SetRailing(inst, 0x814a, &zero), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(zero, 1);
    EXPECT_EQ(GetInt(0x814a), 1);
    // With "Offset" 0 the foot arms are greyed and take nothing.
    EXPECT_EQ(SetD(0x8104, 0.0), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Get(0x8131), nullptr);
    EXPECT_EQ(Get(0x8141), nullptr);
    EXPECT_EQ(Set(0x8131, 1), HOST_XSET_REFUSED);
    EXPECT_EQ(SetD(0x8104, 0.1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(0x8131), 0);
    // "Relative" shows the count, "Absolute" the distance.
    EXPECT_EQ(Set(0x8148, 0), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(Get(0x814a), nullptr);
    EXPECT_NE(Get(0x8149), nullptr);
    // The preset popup shows no choice; unknown controls are refused.
    EXPECT_EQ(GetInt(0x8101), -1);
    EXPECT_EQ(Get(0x8999), nullptr);
    EXPECT_EQ(Set(0x8999, 1), HOST_XSET_REFUSED);
    // The Edge To Railing panel has no line controls.
    EXPECT_EQ(GetEdgToRailing(inst, 0x8001), nullptr);
    EXPECT_EQ(GetInt(0x8001), 2);
}

TEST_F(RailingToolRec, PresetPopupListsTheFolderThenSaveAndOpen) {
    const std::string root =
        (std::filesystem::path(std::getenv("STAVORA_TEST_TMP") ? std::getenv("STAVORA_TEST_TMP") : "/tmp") /
         "railing_presets")
            .string();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/Railing");
    GlobalOpt* g = GlobalOptOfTree();
    ASSERT_NE(g, nullptr);
    g->At<StringCell>(GlobalOpt::kPresetPath)->m_val.SetString(root.c_str());
    PopupRailingObjOpt* opt = GlobalRailingOpt();
    ASSERT_NE(opt, nullptr);
    auto* m = static_cast<PresetPopupCellManager*>(opt->PopupManagerM());
    ASSERT_TRUE(m->SavePresetAs("Tall"));
    ASSERT_EQ(railing_popupcount(nullptr), 3);
    EXPECT_NE(std::string(railing_popupname(nullptr, 0)).find("Tall"), std::string::npos);
    EXPECT_STREQ(railing_popupname(nullptr, 1), "<Save Preset>");
    EXPECT_STREQ(railing_popupname(nullptr, 2), "<Open Folder>");
    EXPECT_EQ(railing_popupname(nullptr, 3), nullptr);
    EXPECT_EQ(railing_popupname(nullptr, -1), nullptr);
    // Picking the preset loads it back into the global options.
    opt->At<DblCell>(RailingOpt::kHigh)->m_val = 5;
    EXPECT_EQ(Set(0x8101, 0), HOST_XSET_REFRESH_ALL);
    EXPECT_NEAR(opt->At<DblCell>(RailingOpt::kHigh)->m_val, 0.9, 1e-12);
    EXPECT_EQ(GetInt(0x8101), -1);
    std::filesystem::remove_all(root);
}

}  // namespace RailingToolsTest
