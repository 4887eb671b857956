// The primitive tools' records without a host: activation versions, what
// each record holds, the sketch tags bound to the global options, the end's
// UCS rule and the drawing of the sketches into a recording viewport.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/adapters/LwScene.h"
#include "servers/primitives/PrimDrawTools.h"
#include "servers/primitives/PrimRectUVTool.h"
#include "servers/primitives/PrimSolidTools.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/UvOpt.h"
#include "tools/framework/RecordVpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"
#include "servers/primitives/tests/PrimToolRecords.h"

namespace PrimToolsTest {

using V = Vec3<double>;
using primtest::Activation;

struct ToolCase {
    const char* name;
    Activation activate;
    uint64_t sketch;
    bool curs, polys, shapeLib, keepsUcs;
};

const ToolCase kTools[] = {
    {"Line", Activate_q_LineTool, NetTool::kCellKey, true, false, false, false},
    {"Rectangle", Activate_q_RectangleTool, RectTool::kCellKey, true, false, true, false},
    {"Arc", Activate_q_ArcTool, ArcTool::kCellKey, true, false, false, false},
    {"Circle", Activate_q_CircleTool, CircTool::kCellKey, true, false, false, false},
    {"Polygon", Activate_q_PolygonTool, NetTool::kCellKey, false, true, false, true},
    {"Box", Activate_q_BoxTool, RectTool::kCellKey, false, false, true, false},
    {"ArcSection", Activate_q_ArcSectionTool, ArcTool::kCellKey, false, false, false, false},
    {"Cylinder", Activate_q_CylinderTool, CircTool::kCellKey, false, false, false, false},
    {"Sphere", Activate_q_SphereTool, CircTool::kCellKey, false, false, false, false},
    {"Pipe", Activate_q_PipeTool, NetTool::kCellKey, false, false, false, false},
    {"RectangleUV", Activate_q_RectangleUVTool, RectTool::kCellKey, false, false, false, true},
};
static_assert(sizeof(kTools) / sizeof(kTools[0]) == 11);

class PrimTools : public primtest::ToolRecords {
protected:
    PrimToolRecord* Activate(const ToolCase& c) { return ToolRecords::Activate(c.activate); }
    template <class R>
    R& Rec(const ToolCase& c) {
        PrimToolRecord* r = Activate(c);
        EXPECT_NE(r, nullptr) << c.name;
        return *static_cast<R*>(r);
    }

    static Tag& SetTag(int opt, int i) { return *OptSetTag(opt, i); }
    static void SetInt(int opt, int i, int v) { *SetTag(opt, i).IntM() = v; }
    static void SetDbl(HCell* set, int i, double v) { *DblMP(set, i) = v; }
    template <class T>
    static T* SetOf(int opt) {
        return g_opt->At<T>(opt);
    }
};

// Labels, values and rows of the sketch's buttons bound to tag.
std::vector<std::string> ButtonsOn(BTool& t, const Tag* tag) {
    std::vector<std::string> out;
    for (int i = 0; i < t.ToolButsM().buts.Count(); ++i) {
        const UcsBut* b = t.ToolButsM().buts[i];
        if (b && tag && b->bound.Get() == tag)
            out.push_back(std::string(b->label.GetString()) + " " + std::to_string(b->value) + " row " +
                          std::to_string(b->y) + " col " + std::to_string(b->x) + " type " +
                          std::to_string(b->type));
    }
    return out;
}

bool HasButton(BTool& t, const char* label) {
    for (int i = 0; i < t.ToolButsM().buts.Count(); ++i)
        if (const UcsBut* b = t.ToolButsM().buts[i]; b && std::string(b->label.GetString()) == label)
            return true;
    return false;
}

TEST_F(PrimTools, OnlyVersionFourActivatesAndFillsTheCallbacks) {
    for (const ToolCase& c : kTools) {
        for (int v : {3, 5, 0, -4}) {
            LWToolFuncs f{};
            LWMeshEditTool r{};
            r.tool = &f;
            EXPECT_EQ(c.activate(v, nullptr, &r, nullptr), HOST_AFUNC_BADVERSION) << c.name << " " << v;
            EXPECT_EQ(r.instance, nullptr) << c.name;
            EXPECT_EQ(f.done, nullptr) << c.name;
            EXPECT_EQ(r.build, nullptr) << c.name;
        }
        PrimToolRecord* d = Activate(c);
        ASSERT_NE(d, nullptr) << c.name;
        const LWToolFuncs& f = m_funcs.back();
        const LWMeshEditTool& r = m_recs.back();
        for (const void* slot :
             {(const void*)f.done, (const void*)f.draw, (const void*)f.help, (const void*)f.dirty,
              (const void*)f.count, (const void*)f.handle, (const void*)f.adjust, (const void*)f.down,
              (const void*)f.event, (const void*)f.panel, (const void*)r.test, (const void*)r.build,
              (const void*)r.end})
            EXPECT_NE(slot, nullptr) << c.name;
        EXPECT_EQ(f.start, nullptr) << c.name;
        EXPECT_EQ(f.up, nullptr) << c.name;
        EXPECT_EQ(f.move, nullptr) << c.name;
        // The first test asks for an update; nothing is dirty yet; no panel.
        EXPECT_EQ(r.test(r.instance), HOST_TOOL_TEST_UPDATE) << c.name;
        EXPECT_EQ(f.dirty(r.instance), 0) << c.name;
        EXPECT_EQ(f.panel(r.instance), nullptr) << c.name;
    }
}

TEST_F(PrimTools, RecordsHoldTheirSketchAndParts) {
    for (const ToolCase& c : kTools) {
        PrimToolRecord* d = Activate(c);
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->Sketch().CellSKey(), c.sketch) << c.name;
        EXPECT_EQ(!d->bgLoops.IsNull(), c.curs) << c.name;
        EXPECT_EQ(!d->curs.IsNull(), c.curs) << c.name;
        EXPECT_EQ(!d->polys.IsNull(), c.polys) << c.name;
        EXPECT_EQ(!d->shapeLib.IsNull(), c.shapeLib) << c.name;
        EXPECT_EQ(d->Sketch().ShapeLib() != nullptr, c.shapeLib) << c.name;
        // The scene snaps through the engine over the snap set; the
        // Rectangle UV tool's over its selection.
        const bool uv = std::string(c.name) == "RectangleUV";
        EXPECT_EQ(lw_scene->SnapSL().Get(), uv ? d->snap.Get() : d->snapSnap.Get()) << c.name;
        EXPECT_EQ(d->SceneSnap(), lw_scene->SnapSL().Get()) << c.name;
    }
}

// The chain tools' type buttons and the pipe's rail mode buttons: row 2,
// type 3, one value each.
TEST_F(PrimTools, LineAndPipeButtonsSetTheirOption) {
    SetInt(Opt::kLine, ChainToolOpt::kLineType, 2);
    auto& line = Rec<st_LineData>(kTools[0]);
    EXPECT_EQ(line.Net().LineType(), 2);
    const Tag* type = OptSetTag(Opt::kLine, ChainToolOpt::kLineType);
    EXPECT_EQ(ButtonsOn(line.Net(), type),
              (std::vector<std::string>{"Line 0 row 2 col 1 type 3", "Cur 1 row 2 col 2 type 3",
                                        "Spl 2 row 2 col 3 type 3"}));

    SetDbl(SetOf<PipeObjOpt>(Opt::kPipe), PipeObjOpt::kPipeRadius, 0.7);
    SetInt(Opt::kPipe, PipeObjOpt::kMode, 2);
    auto& pipe = Rec<st_PipeData>(kTools[9]);
    EXPECT_EQ(pipe.Net().LineType(), 2);
    EXPECT_EQ(pipe.Net().Dbl(NetTool::kRadius), 0.7);
    const Tag* mode = OptSetTag(Opt::kPipe, PipeObjOpt::kMode);
    EXPECT_EQ(ButtonsOn(pipe.Net(), mode),
              (std::vector<std::string>{"Line 0 row 2 col 1 type 3", "Cur 1 row 2 col 2 type 3",
                                        "Rnd 2 row 2 col 3 type 3"}));
    EXPECT_TRUE(ButtonsOn(pipe.Net(), type).empty());
}

// The pipe's value handles follow the rail mode: kind mode - 1, adjust and
// range -1, 1, 1 by mode.
TEST_F(PrimTools, PipeValueKindFollowsTheRailMode) {
    struct Case {
        int mode, type, adjust;
    } cases[] = {{0, -1, -1}, {1, 0, 1}, {2, 1, 1}};
    for (const Case& m : cases) {
        SetInt(Opt::kPipe, PipeObjOpt::kMode, m.mode);
        auto& pipe = Rec<st_PipeData>(kTools[9]);
        const auto* vt = static_cast<const HCell*>(pipe.Net().GetTag(NetTool::kToolValType)->Get());
        ASSERT_NE(vt, nullptr);
        EXPECT_EQ(vt->GetTag(ValType::kType)->Int(), m.type) << m.mode;
        EXPECT_EQ(vt->GetTag(ValType::kAdjust)->Int(), m.adjust) << m.mode;
        EXPECT_EQ(vt->GetTag(ValType::kRange)->Int(), m.adjust) << m.mode;
        // A later change reaches the handles only once the mode is marked.
        SetInt(Opt::kPipe, PipeObjOpt::kMode, (m.mode + 1) % 3);
        PipeRefreshToolVal(pipe);
        EXPECT_EQ(vt->GetTag(ValType::kType)->Int(), m.type) << m.mode;
        SetTag(Opt::kPipe, PipeObjOpt::kMode).GetDirt();
        PipeRefreshToolVal(pipe);
        EXPECT_EQ(vt->GetTag(ValType::kType)->Int(), (m.mode + 1) % 3 - 1) << m.mode;
    }
}

// The drawn tools' six boolean buttons on "CurBoolean", the solid tools'
// five on "BoolMode", all in row 1; the polygon and Rectangle UV tools have
// none. A build without a selection sets the mode to 0 and hides them.
TEST_F(PrimTools, BooleanButtonsAndTheirRefreshAtABuild) {
    const std::vector<std::string> cur = {"OFF 0 row 1 col 1 type 3", "ADD 1 row 1 col 2 type 3",
                                          "SLC 1 row 1 col 2 type 3", "SUB 2 row 1 col 3 type 3",
                                          "INT 3 row 1 col 4 type 3", "CUT 4 row 1 col 5 type 3"};
    const std::vector<std::string> pol(cur.begin(), cur.end() - 1);
    Tag& curMode = SetTag(Opt::kPrim, PrimOpt::kCurBoolean);
    Tag& polMode = SetTag(Opt::kBoolOpt, BoolObjOpt::kBoolMode);
    for (const ToolCase& c : kTools) {
        *curMode.IntM() = 3;
        *polMode.IntM() = 2;
        PrimToolRecord* d = Activate(c);
        ASSERT_NE(d, nullptr) << c.name;
        const int at = int(&c - kTools);
        const bool drawn = at <= 3, solid = at >= 5 && at <= 9;
        CsTool& t = d->Sketch();
        EXPECT_EQ(ButtonsOn(t, &curMode), drawn ? cur : std::vector<std::string>()) << c.name;
        EXPECT_EQ(ButtonsOn(t, &polMode), solid ? pol : std::vector<std::string>()) << c.name;
        if (drawn) {
            EXPECT_EQ(t.AreaM()->GetTag(CsArea::kEnabled)->Int(), 1) << c.name;
        }
        EXPECT_EQ(d->Build(nullptr), nullptr) << c.name;
        EXPECT_EQ(d->Test(), HOST_TOOL_TEST_NOTHING) << c.name;
        EXPECT_EQ(curMode.Int(), drawn ? 0 : 3) << c.name;
        EXPECT_EQ(polMode.Int(), solid ? 0 : 2) << c.name;
        int shown = 0;
        for (int i = 0; i < t.ToolButsM().buts.Count(); ++i) {
            const UcsBut* b = t.ToolButsM().buts[i];
            if (b && (b->bound.Get() == &curMode || b->bound.Get() == &polMode))
                shown += b->shown;
        }
        EXPECT_EQ(shown, 0) << c.name;
    }
}

// Depth: the arc's own option, the solids' primitive option, none for the
// sphere; "Fix" from the global option with its button; the rectangle
// sketches' size, orientation and "DEF".
TEST_F(PrimTools, SketchTagsFollowTheirOptions) {
    *OptTreeTag(Opt::kFix)->IntM() = 1;
    SetInt(Opt::kArc, ArcToolOpt::kDepthType, 1);
    SetDbl(SetOf<ArcToolOpt>(Opt::kArc), ArcToolOpt::kDepth, 2.5);
    SetInt(Opt::kPrim, PrimOpt::kDepthType, 1);
    SetDbl(SetOf<PrimOpt>(Opt::kPrim), PrimOpt::kDepth, 4.5);
    SetInt(Opt::kRect, RectToolOpt::kOrientHV, 1);
    SetDbl(g_opt->At<RectToolSize>(Opt::kRectSize), RectToolSize::kX, 3.25);

    struct Case {
        int tool;
        double depth;
        bool fix, rect;
    } cases[] = {
        {1, 0, true, true},      // Rectangle
        {2, 2.5, false, false},  // Arc
        {3, 0, true, false},     // Circle
        {5, 4.5, true, true},    // Box
        {6, 4.5, false, false},  // Arc Section
        {7, 4.5, true, false},   // Cylinder
        {8, 0, true, false},     // Sphere
    };
    for (const Case& k : cases) {
        const ToolCase& c = kTools[k.tool];
        PrimToolRecord* d = Activate(c);
        ASSERT_NE(d, nullptr) << c.name;
        CsTool& t = d->Sketch();
        EXPECT_EQ(t.CalcDepthVal(), k.depth) << c.name;
        EXPECT_EQ(t.GetTag(CsTool::kFix)->Int(), k.fix ? 1 : 0) << c.name;
        EXPECT_EQ(HasButton(t, "FIX"), k.fix) << c.name;
        EXPECT_EQ(HasButton(t, "DEF"), k.rect) << c.name;
        if (k.rect) {
            EXPECT_EQ(static_cast<RectTool&>(t).SizeX(), 3.25) << c.name;
            EXPECT_EQ(t.GetTag(CsTool::kOrientHV)->Int(), 1) << c.name;
        }
    }
}

// The Rectangle UV tool: its own "Fix", the size of "RectUV" when linked,
// else "RectSize", and the area enabled.
TEST_F(PrimTools, RectangleUVTakesItsOwnFixAndLinkedSize) {
    SetInt(Opt::kRectUV, RectUVOpt::kFix, 1);
    SetDbl(g_opt->At<RectToolSize>(Opt::kRectSize), RectToolSize::kX, 3.25);
    auto* uvSet = SetOf<RectUVOpt>(Opt::kRectUV);
    auto* uvSize = static_cast<HCell*>(uvSet->GetTagM(RectUVOpt::kSize)->GetM());
    SetDbl(uvSize, RectToolSize::kX, 0.75);
    for (int linked : {0, 1}) {
        SetInt(Opt::kRectUV, RectUVOpt::kLinked, linked);
        auto& d = Rec<st_RectangleUVData>(kTools[10]);
        EXPECT_EQ(d.Rect().GetTag(CsTool::kFix)->Int(), 1);
        EXPECT_EQ(d.Rect().SizeX(), linked ? 0.75 : 3.25);
        const CsArea* area = d.Rect().AreaM();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->GetTag(CsArea::kEnabled)->Int(), 1);
    }
}

// After an end the scene's UCS is the tool's work UCS, except for the
// polygon and Rectangle UV tools, which leave it; the box alone keeps the
// edit set's materials.
TEST_F(PrimTools, EndGivesTheSceneTheWorkUcs) {
    for (const ToolCase& c : kTools) {
        BUcs& scene = *lw_scene->SceneUcsM();
        scene.SetPAxis(5);
        PrimToolRecord* d = Activate(c);
        ASSERT_NE(d, nullptr) << c.name;
        d->Sketch().WorkUcsM()->SetPAxis(2);
        d->elems.AddMatRGB("Brick", V(0.5, 0.2, 0.1), 4);
        d->testCode = HOST_TOOL_TEST_NOTHING;
        m_recs.back().end(d, 1);
        EXPECT_EQ(scene.PAxis(), c.keepsUcs ? 5 : 2) << c.name;
        EXPECT_EQ(d->elems.materials.Count(), std::string(c.name) == "Box" ? 1 : 0) << c.name;
        EXPECT_EQ(d->Test(), HOST_TOOL_TEST_UPDATE) << c.name;
    }
}

// Clicks reach the sketch: three clicks make a chain of three points, two a
// rectangle; the drawing shows the sketch, the polygon's two-point chain as
// a line first, the line's dots last.
TEST_F(PrimTools, SketchesDrawIntoTheViewport) {
    sketchtest::SketchView view;
    view.View(1);
    g_opt->m_loaded = true;
    auto& poly = Rec<st_PolygonData>(kTools[4]);
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 0, 1)})
        poly.Net().MouseDown(view.At(p), view.scene);
    EXPECT_EQ(poly.Net().PntCount(), 3);
    chain.Reset();
    chain.Add(V(0, 0, 0), 4);
    chain.Add(V(1, 1, 1), 4);
    poly.dirtyCode = 3;
    poly.DrawOn(view.vpt);
    ASSERT_FALSE(view.vpt.prims.empty());
    EXPECT_EQ(view.vpt.prims[0].kind, e_VptPrim::Line);
    EXPECT_EQ(view.vpt.prims[0].col, 2);
    EXPECT_EQ(view.vpt.prims[0].b.y, 1.0);
    EXPECT_EQ(poly.Dirty(), 0);
    chain.Reset();

    auto& line = Rec<st_LineData>(kTools[0]);
    line.Net().MouseDown(view.At(V(0, 0, 0)), view.scene);
    newton_iso.Reset();
    newton_iso.Add(V(0.5, 0, 0.25), 4);
    view.vpt.prims.clear();
    line.DrawOn(view.vpt);
    ASSERT_FALSE(view.vpt.prims.empty());
    EXPECT_EQ(view.vpt.prims.back().kind, e_VptPrim::Pnt);
    EXPECT_EQ(view.vpt.prims.back().brush, 2);
    EXPECT_EQ(view.vpt.prims.back().col, 3);
    EXPECT_EQ(view.vpt.prims.back().a.z, 0.25);
    // A line build drops the dots.
    EXPECT_EQ(BuildLine(line, nullptr), nullptr);
    EXPECT_EQ(newton_iso.Count(), 0);

    // The Rectangle UV tool outlines its rectangle in colour 2.
    SetDbl(g_opt->At<RectToolSize>(Opt::kRectSize), RectToolSize::kX, 1);
    auto& uv = Rec<st_RectangleUVData>(kTools[10]);
    uv.Rect().MouseDown(view.At(V(0, 0, 0)), view.scene);
    uv.Rect().MouseDown(view.At(V(2, 0, 1)), view.scene);
    uv.Rect().Refresh();
    VectorArray<V, double> corners;
    ASSERT_TRUE(uv.Rect().CalcRectangle(corners));
    view.vpt.prims.clear();
    uv.DrawOn(view.vpt);
    int outline = 0;
    for (const VptPrim& p : view.vpt.Of(e_VptPrim::Line))
        for (int i = 0; i < 4; ++i)
            if (p.col == 2 && p.a == corners[i] && p.b == corners[(i + 1) % 4])
                ++outline;
    EXPECT_EQ(outline, 4);
}

}  // namespace PrimToolsTest
