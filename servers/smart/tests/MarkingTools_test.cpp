// The road marking tools over a small host mesh: activation and callback
// slots, the crossing between two clicks as curves or faces, the selected
// curves replaced by their markings, the panels' rows shown by style and
// line type and held by their rules, and patterns of no step or past the
// piece budget told once and written as far as they can be.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/system/tests/SystemTestSysIO.h"
#include "geometry/loops/Curs.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "host/shell/tests/ToolRecordTest.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "servers/smart/MarkingRows.h"
#include "servers/smart/MarkingTools.h"
#include "tools/sketch/VectorTool.h"

namespace MarkingToolsTest {

using V = Vec3<double>;
using namespace markrows;

class Marking : public ToolRecordTest {
protected:
    void SetUp() override {
        ToolRecordTest::SetUp();
        g_opt_leg->DefaultOptions();
        toolpanel::WriteInt(toolpanel::TreeTag(Opt::kSketchColor), 7);
        m_old.MoveObj(g_sys.ExcludeObj());
        sys = new TestSysIO;
        g_sys.MoveObj(sys);
    }
    void TearDown() override {
        ToolRecordTest::TearDown();
        g_sys.MoveObj(m_old.ExcludeObj());
    }
    static void LegInt(int at, int v) { g_opt_leg->SetInt(at, v); }
    static void LegDbl(int at, double v) { g_opt_leg->SetDouble(at, v); }

    // A host curve polygon of the straight line a to b, selected when asked.
    st_GCorePolygon* Line(const V& a, const V& b, bool selected) {
        LwElements w;
        w.edit = mesh.Op();
        Curs c;
        c.AddLine(a, b, -1, 1);
        EXPECT_EQ(w.WriteCurs(c.CurList, *c.PntStore, nullptr), 0);
        const std::vector<st_GCorePolygon*> all = mesh.Pols();
        st_GCorePolygon* pol = all.empty() ? nullptr : all.back();
        EXPECT_TRUE(pol && mesh.PolOf(pol)->type == HOST_ID_CUR2);
        if (pol)
            mesh.Select(pol, selected);
        return pol;
    }
    // Live polygons of a type.
    std::vector<st_GCorePolygon*> Live(uint32_t type) const {
        std::vector<st_GCorePolygon*> out;
        for (st_GCorePolygon* p : mesh.Pols())
            if (mesh.PolOf(p)->type == type)
                out.push_back(p);
        return out;
    }
    static void* Inst(LwToolRecord& r) { return &r; }

    TestSysIO* sys = nullptr;

private:
    SObject<SysIO> m_old;
};

// Version 4 only; CrossWalk fills the handle callbacks (no move or up),
// its vector in "Mode" 2; Road Lines no handle, drag or event callback.
// Both ask for an update first.
TEST_F(Marking, ActivationsAndTheirCallbacks) {
    for (auto* a : {Activate_q_CrossWalk, Activate_q_RoadLines})
        for (int version : {3, 5}) {
            LWToolFuncs f{};
            LWMeshEditTool r{};
            r.tool = &f;
            EXPECT_EQ(a(version, FakeMeshEdit::Global(), &r, nullptr), HOST_AFUNC_BADVERSION);
            EXPECT_EQ(r.instance, nullptr);
            EXPECT_EQ(f.done, nullptr);
        }
    auto& walk = Activate<st_CrossWalkData>(Activate_q_CrossWalk);
    EXPECT_EQ(LastRec().test(&walk), HOST_TOOL_TEST_UPDATE);
    EXPECT_NE(Funcs().count, nullptr);
    EXPECT_NE(Funcs().handle, nullptr);
    EXPECT_NE(Funcs().adjust, nullptr);
    EXPECT_EQ(Funcs().move, nullptr);
    EXPECT_EQ(Funcs().up, nullptr);
    EXPECT_EQ(walk.Vec().Mode(), VectorTool::kModeDist);
    EXPECT_EQ(lw_scene->SnapSL().Get(), walk.snapSnap.Get());

    auto& lines = Activate<st_RoadLinesData>(Activate_q_RoadLines);
    EXPECT_EQ(LastRec().test(&lines), HOST_TOOL_TEST_UPDATE);
    EXPECT_EQ(Funcs().count, nullptr);
    EXPECT_EQ(Funcs().handle, nullptr);
    EXPECT_EQ(Funcs().adjust, nullptr);
    EXPECT_EQ(Funcs().down, nullptr);
    EXPECT_EQ(Funcs().event, nullptr);
    EXPECT_NE(Funcs().panel, nullptr);
}

// Nothing before both ends are placed; then continental bars of 0.5 with
// spaces of 0.5 over a crossing 10 long give ten closed curves in the
// sketch colour, or ten white faces, each inside the crossing; the
// alternate button asks for a clone.
TEST_F(Marking, CrossWalkWritesItsBarsAsCurvesOrFaces) {
    LegInt(OptLeg::kCrossMode, kContinental);
    LegInt(OptLeg::kCrossFit, 1);
    LegDbl(OptLeg::kCrossWidth, 4);
    auto& walk = Activate<st_CrossWalkData>(Activate_q_CrossWalk);
    EXPECT_EQ(walk.Build(mesh.Op()), nullptr);
    Click(walk.Vec(), {V(0, 0, 0)});
    EXPECT_EQ(walk.Build(mesh.Op()), nullptr);
    EXPECT_TRUE(mesh.Pols().empty());
    Click(walk.Vec(), {V(10, 0, 0)});
    EXPECT_EQ(walk.Build(mesh.Op()), nullptr);
    const std::vector<st_GCorePolygon*> curves = Live(HOST_ID_CUR2);
    ASSERT_EQ(curves.size(), 10u);
    for (st_GCorePolygon* p : curves) {
        const std::string* colour = mesh.Tag(p, HOST_ID_COLR);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(*colour, "Blue");
    }

    for (st_GCorePolygon* p : mesh.Pols())
        mesh.PolOf(p)->removed = true;
    LegInt(OptLeg::kCrossGeomType, 1);
    EXPECT_EQ(walk.Build(mesh.Op()), nullptr);
    const auto faces = Faces();
    ASSERT_EQ(faces.size(), 10u);
    for (const auto& f : faces) {
        EXPECT_EQ(f.size(), 4u);
        for (const V& c : f) {
            EXPECT_GE(c.x, -1e-9);
            EXPECT_LE(c.x, 10 + 1e-9);
            EXPECT_LE(std::abs(c.z), 2 + 1e-9);
            EXPECT_NEAR(c.y, 0, 1e-9);
        }
    }
    for (st_GCorePolygon* p : Live(HOST_ID_FACE))
        EXPECT_STREQ(mesh.PolOf(p)->surface, "CrossWalk");

    HostToolEvent e{};
    e.portAxis = 1;
    e.flags = HOST_TOOLF_ALTBUTTON;
    EXPECT_EQ(Funcs().down(&walk, &e), 1);
    EXPECT_EQ(LastRec().test(&walk), HOST_TOOL_TEST_CLONE);
}

// The rows each style shows: "zebra" hides the sidewalk switch and shows its
// offset and the bars; "dashed" the three side-line values; "solid" no line
// value. The length is the vector's, and a typed length moves the end.
TEST_F(Marking, CrossWalkPanelShowsTheRowsOfItsStyle) {
    auto& walk = Activate<st_CrossWalkData>(Activate_q_CrossWalk);
    void* inst = Inst(walk);
    const uint32_t lineRows[] = {kCtlCrossLineWidth,  kCtlCrossLineSpace, kCtlCrossZebraOffset,
                                 kCtlCrossSideLength, kCtlCrossSideWidth, kCtlCrossSideSpace};
    struct Case {
        int style;
        bool align;
        std::vector<uint32_t> shown;
    };
    const Case cases[] = {
        {kSolid, true, {}},
        {kStandard, true, {kCtlCrossSideWidth}},
        {kContinental, true, {kCtlCrossLineWidth, kCtlCrossLineSpace}},
        {kDashed, true, {kCtlCrossSideLength, kCtlCrossSideWidth, kCtlCrossSideSpace}},
        {kZebra, false, {kCtlCrossLineWidth, kCtlCrossLineSpace, kCtlCrossZebraOffset, kCtlCrossSideWidth}},
        {kLadder, true, {kCtlCrossLineWidth, kCtlCrossLineSpace, kCtlCrossSideWidth}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.style);
        EXPECT_EQ(SetCrossWalk(inst, kCtlCrossMode, toolpanel::IntOut(k.style)), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kCrossMode), k.style);
        EXPECT_EQ(GetCrossWalk(inst, kCtlCrossAlign) != nullptr, k.align);
        for (uint32_t vid : lineRows) {
            bool want = false;
            for (uint32_t s : k.shown)
                want = want || s == vid;
            EXPECT_EQ(GetCrossWalk(inst, vid) != nullptr, want) << std::hex << vid;
        }
        for (uint32_t vid : {toolpanel::kCtlSketchColor, kCtlCrossGeomType, kCtlCrossFit, kCtlCrossLength,
                             kCtlCrossWidth, kCtlCrossShowDims})
            EXPECT_NE(GetCrossWalk(inst, vid), nullptr) << std::hex << vid;
    }
    EXPECT_EQ(GetCrossWalk(inst, 0x8013), nullptr);
    EXPECT_EQ(SetCrossWalk(inst, 0x8013, toolpanel::IntOut(1)), HOST_XSET_REFUSED);

    Click(walk.Vec(), {V(0, 0, 0), V(10, 0, 0)});
    EXPECT_DOUBLE_EQ(*static_cast<double*>(GetCrossWalk(inst, kCtlCrossLength)), 10);
    double six = 6;
    EXPECT_EQ(SetCrossWalk(inst, kCtlCrossLength, &six), HOST_XSET_REFRESH_ALL);
    ASSERT_NE(walk.Vec().DirHnd(), nullptr);
    EXPECT_NEAR((walk.Vec().DirHnd()->Pos() - V(0, 0, 0)).Length(), 6, 1e-9);
}

// The rows each line setting shows: "single" hides "Lines Space" and "Line
// 2"; a solid line 1 alone no pattern value; "dot" only "DotSpace"; a
// double line with line 2 "dash" also "Dash Space" and "Length".
TEST_F(Marking, RoadLinesPanelShowsTheRowsOfItsLines) {
    auto& lines = Activate<st_RoadLinesData>(Activate_q_RoadLines);
    void* inst = Inst(lines);
    const uint32_t optional[] = {kCtlRoadSpace,     kCtlRoadLine2,    kCtlRoadLength,
                                 kCtlRoadDashSpace, kCtlRoadDotSpace, kCtlRoadDashDotSpace};
    struct Case {
        int mode, line1, line2;
        std::vector<uint32_t> shown;
    };
    const Case cases[] = {
        {0, kLineSolid, kLineDash, {}},
        {0, kLineDash, kLineSolid, {kCtlRoadLength, kCtlRoadDashSpace}},
        {0, kLineDot, kLineDash, {kCtlRoadDotSpace}},
        {0, kLineDashDot, kLineDash, {kCtlRoadLength, kCtlRoadDashDotSpace}},
        {1,
         kLineDot,
         kLineDash,
         {kCtlRoadSpace, kCtlRoadLine2, kCtlRoadDotSpace, kCtlRoadLength, kCtlRoadDashSpace}},
        {1, kLineSolid, kLineSolid, {kCtlRoadSpace, kCtlRoadLine2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.mode << " " << k.line1 << " " << k.line2);
        LegInt(OptLeg::kRoadLine2, k.line2);
        EXPECT_EQ(SetRoadLines(inst, kCtlRoadMode, toolpanel::IntOut(k.mode)), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(SetRoadLines(inst, kCtlRoadLine1, toolpanel::IntOut(k.line1)), HOST_XSET_REFRESH_ALL);
        for (uint32_t vid : optional) {
            bool want = false;
            for (uint32_t s : k.shown)
                want = want || s == vid;
            EXPECT_EQ(GetRoadLines(inst, vid) != nullptr, want) << std::hex << vid;
        }
        for (uint32_t vid :
             {toolpanel::kCtlSketchColor, kCtlRoadMode, kCtlRoadOffsetErr, kCtlRoadLine1, kCtlRoadWidth})
            EXPECT_NE(GetRoadLines(inst, vid), nullptr) << std::hex << vid;
    }
}

// Values are held by their rules: choices wrap by their count (-1 the last
// item), switches are 0 or 1, sizes below 0 are 0, a value that is not
// finite changes nothing, and a record holding one reads as the default;
// "max offset error" is at least a tenth of the pixel.
TEST_F(Marking, PanelValuesAreHeldByTheirRules) {
    auto& walk = Activate<st_CrossWalkData>(Activate_q_CrossWalk);
    void* cw = Inst(walk);
    EXPECT_EQ(SetCrossWalk(cw, kCtlCrossMode, toolpanel::IntOut(-1)), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kCrossMode), kLadder);
    EXPECT_EQ(SetCrossWalk(cw, kCtlCrossGeomType, toolpanel::IntOut(3)), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kCrossGeomType), 1);
    EXPECT_EQ(SetCrossWalk(cw, kCtlCrossFit, toolpanel::IntOut(7)), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kCrossFit), 1);
    double v = -2;
    EXPECT_EQ(SetCrossWalk(cw, kCtlCrossWidth, &v), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(g_opt_leg->GetDouble(OptLeg::kCrossWidth), 0);
    LegInt(OptLeg::kCrossMode, kZebra);
    EXPECT_EQ(SetCrossWalk(cw, kCtlCrossZebraOffset, &v), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(g_opt_leg->GetDouble(OptLeg::kCrossZebraOffset), -2);
    v = NAN;
    EXPECT_EQ(SetCrossWalk(cw, kCtlCrossLineWidth, &v), HOST_XSET_REFUSED);
    EXPECT_EQ(g_opt_leg->GetDouble(OptLeg::kCrossLineWidth), 0.5);
    LegDbl(OptLeg::kCrossLineWidth, INFINITY);
    LegInt(OptLeg::kCrossGeomType, -3);
    EXPECT_EQ(*static_cast<double*>(GetCrossWalk(cw, kCtlCrossLineWidth)), 0.5);
    EXPECT_EQ(*static_cast<int*>(GetCrossWalk(cw, kCtlCrossGeomType)), 1);
    EXPECT_EQ(SetCrossWalk(cw, toolpanel::kCtlSketchColor, toolpanel::IntOut(15)), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(*static_cast<int*>(GetCrossWalk(cw, toolpanel::kCtlSketchColor)), 2);

    auto& lines = Activate<st_RoadLinesData>(Activate_q_RoadLines);
    void* rl = Inst(lines);
    const double tenth = RoadLinesMinOffsetErr();
    ASSERT_GT(tenth, 0);
    v = 0;
    EXPECT_EQ(SetRoadLines(rl, kCtlRoadOffsetErr, &v), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(g_opt_leg->GetDouble(OptLeg::kOffsetTolerance), tenth);
    v = 0.2;
    EXPECT_EQ(SetRoadLines(rl, kCtlRoadOffsetErr, &v), HOST_XSET_REFRESH_ALL);
    EXPECT_DOUBLE_EQ(g_opt_leg->GetDouble(OptLeg::kOffsetTolerance), 0.2);
    EXPECT_EQ(SetRoadLines(rl, kCtlRoadLine1, toolpanel::IntOut(-1)), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kRoadLine1), kLineDashDot);
}

// The selected curve gives its dashes (2 long, 2 apart, over a length of
// 10: at 2, 6) in the sketch colour and goes once they are written; the
// unselected curve stays; without a selection nothing changes.
TEST_F(Marking, RoadLinesReplaceTheSelectedCurves) {
    LegInt(OptLeg::kRoadMode, 0);
    LegInt(OptLeg::kRoadLine1, kLineDash);
    LegDbl(OptLeg::kRoadWidth, 0.2);
    LegDbl(OptLeg::kRoadLength, 2);
    LegDbl(OptLeg::kRoadDashSpace, 2);
    st_GCorePolygon* kept = Line(V(0, 0, 5), V(10, 0, 5), false);
    {
        auto& none = Activate<st_RoadLinesData>(Activate_q_RoadLines);
        EXPECT_EQ(none.Build(mesh.Op()), nullptr);
        EXPECT_EQ(none.built, 1);
        EXPECT_EQ(Live(HOST_ID_CUR2).size(), 1u);
        none.End();
        EXPECT_EQ(none.built, 0);
    }
    st_GCorePolygon* marked = Line(V(0, 0, 0), V(10, 0, 0), true);
    auto& lines = Activate<st_RoadLinesData>(Activate_q_RoadLines);
    EXPECT_EQ(lines.Build(mesh.Op()), nullptr);
    EXPECT_EQ(LastRec().test(&lines), HOST_TOOL_TEST_NOTHING);
    EXPECT_TRUE(mesh.PolOf(marked)->removed);
    EXPECT_FALSE(mesh.PolOf(kept)->removed);
    const std::vector<st_GCorePolygon*> live = Live(HOST_ID_CUR2);
    ASSERT_EQ(live.size(), 3u);
    for (st_GCorePolygon* p : live) {
        if (p == kept)
            continue;
        const std::string* colour = mesh.Tag(p, HOST_ID_COLR);
        ASSERT_NE(colour, nullptr);
        EXPECT_EQ(*colour, "Blue");
        // Each outline lies along its dash, the width about the line.
        for (st_GCoreVertex* q : mesh.PolOf(p)->pnts) {
            const double* at = mesh.PntOf(q)->pos;
            EXPECT_LE(std::abs(at[2]), 0.1 + 1e-6);
            EXPECT_TRUE((at[0] > 2 - 0.2 && at[0] < 4 + 0.2) || (at[0] > 6 - 0.2 && at[0] < 8 + 0.2))
                << at[0];
        }
    }
}

// A pattern of no step is left out and the crossing's bars of no step too,
// told once while the values stay; a budget passed is an error told once,
// writing nothing and keeping the source curve; values that fit again say
// nothing.
TEST_F(Marking, LimitsAreToldOnceAndWriteWhatTheyCan) {
    LegInt(OptLeg::kRoadLine1, kLineDash);
    LegDbl(OptLeg::kRoadLength, 0);
    LegDbl(OptLeg::kRoadDashSpace, 0);
    st_GCorePolygon* src = Line(V(0, 0, 0), V(1000, 0, 0), true);
    auto& lines = Activate<st_RoadLinesData>(Activate_q_RoadLines);
    EXPECT_EQ(lines.Build(mesh.Op()), nullptr);
    EXPECT_EQ(lines.Build(mesh.Op()), nullptr);
    ASSERT_EQ(sys->log.size(), 1u);
    EXPECT_EQ(sys->log[0].rfind("info:Markings of no length left out!", 0), 0u) << sys->log[0];
    EXPECT_FALSE(mesh.PolOf(src)->removed);

    sys->log.clear();
    LegDbl(OptLeg::kRoadLength, 1e-3);
    LegDbl(OptLeg::kRoadDashSpace, 1e-3);
    EXPECT_EQ(lines.Build(mesh.Op()), nullptr);
    EXPECT_EQ(lines.Build(mesh.Op()), nullptr);
    ASSERT_EQ(sys->log.size(), 1u);
    EXPECT_EQ(sys->log[0].rfind("error:Too many marking pieces: nothing was built!|", 0), 0u) << sys->log[0];
    EXPECT_NE(sys->log[0].find("20000"), std::string::npos);
    EXPECT_FALSE(mesh.PolOf(src)->removed);
    EXPECT_EQ(Live(HOST_ID_CUR2).size(), 1u);

    sys->log.clear();
    LegDbl(OptLeg::kRoadLength, 100);
    LegDbl(OptLeg::kRoadDashSpace, 100);
    EXPECT_EQ(lines.Build(mesh.Op()), nullptr);
    EXPECT_TRUE(sys->log.empty());
    EXPECT_TRUE(mesh.PolOf(src)->removed);

    sys->log.clear();
    LegInt(OptLeg::kCrossMode, kLadder);
    LegDbl(OptLeg::kCrossLineWidth, 0);
    LegDbl(OptLeg::kCrossLineSpace, 0);
    auto& walk = Activate<st_CrossWalkData>(Activate_q_CrossWalk);
    Click(walk.Vec(), {V(0, 0, 20), V(10, 0, 20)});
    const size_t before = Live(HOST_ID_CUR2).size();
    EXPECT_EQ(walk.Build(mesh.Op()), nullptr);
    ASSERT_EQ(sys->log.size(), 1u);
    EXPECT_EQ(sys->log[0].rfind("info:Markings of no length left out!", 0), 0u);
    // The ladder's two side lines stay.
    EXPECT_EQ(Live(HOST_ID_CUR2).size(), before + 2);
}

// A mesh that refuses new polygons drops the edit with an error and keeps
// the source curve.
TEST_F(Marking, RefusedWritesDropTheEdit) {
    st_GCorePolygon* src = Line(V(0, 0, 0), V(10, 0, 0), true);
    auto& lines = Activate<st_RoadLinesData>(Activate_q_RoadLines);
    mesh.refusePolys = true;
    EXPECT_NE(lines.Build(mesh.Op()), nullptr);
    EXPECT_FALSE(mesh.PolOf(src)->removed);

    LegInt(OptLeg::kCrossMode, kSolid);
    auto& walk = Activate<st_CrossWalkData>(Activate_q_CrossWalk);
    Click(walk.Vec(), {V(0, 0, 0), V(10, 0, 0)});
    EXPECT_NE(walk.Build(mesh.Op()), nullptr);
}

}  // namespace MarkingToolsTest
