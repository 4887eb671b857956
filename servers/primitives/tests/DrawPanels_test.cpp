// The panels of the line, rectangle, arc, circle, polygon and rectangle UV
// tools without a host: which controls have a value when, what a set
// stores (wrapped, clamped or refused), and the common end of every set.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "host/adapters/LwScene.h"
#include "library/ShapeLibrary.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimDrawTools.h"
#include "servers/primitives/PrimRectUVTool.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"
#include "options/drawing/SketchOpt.h"
#include "options/drawing/UvOpt.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/ArcTool.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/tests/SketchTestUtil.h"
#include "servers/primitives/tests/PrimToolRecords.h"

namespace DrawPanelsTest {

using V = Vec3<double>;
using primtest::Activation;
using Getter = void* (*)(void*, uint32_t);
using Setter = int (*)(void*, uint32_t, void*);

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class DrawPanels : public primtest::ToolRecords {
protected:
    static Tag* Opt(int opt, int i) { return OptSetTag(opt, i); }
    static int OptI(int opt, int i) { return Opt(opt, i)->Int(); }
    static void SetOptI(int opt, int i, int v) { *Opt(opt, i)->IntM() = v; }
    // The int or double a get answers; a marker for none.
    static int GetI(Getter g, void* rec, uint32_t vid) {
        const void* p = g(rec, vid);
        return p ? *static_cast<const int*>(p) : -999;
    }
    static double GetD(Getter g, void* rec, uint32_t vid) {
        const void* p = g(rec, vid);
        return p ? *static_cast<const double*>(p) : -999.0;
    }
    static int SetI(Setter s, void* rec, uint32_t vid, int v) { return s(rec, vid, &v); }
    static int SetD(Setter s, void* rec, uint32_t vid, double v) { return s(rec, vid, &v); }
};

// Each panel's get and set over its record.
struct PanelCase {
    const char* name;
    Activation activate;
    Getter get;
    Setter set;
    // Controls that the panel lacks although another panel has them.
    std::vector<uint32_t> foreign;
};

const PanelCase kPanels[] = {
    {"Line", Activate_q_LineTool, GetLine, SetLine, {0x8010, 0x8402, 0x8900}},
    {"Rectangle", Activate_q_RectangleTool, GetRectangle, SetRectangle, {0x8001, 0x8800, 0x8402}},
    {"Arc", Activate_q_ArcTool, GetArc, SetArc, {0x8010, 0x8803, 0x8900}},
    {"Circle", Activate_q_CircleTool, GetCircle, SetCircle, {0x8014, 0x8800, 0x8417}},
    {"Polygon", Activate_q_PolygonTool, GetPolP, SetPolygon, {0x8000, 0x8406, 0x8804}},
    {"RectangleUV", Activate_q_RectangleUVTool, GetRectangleUV, SetRectangleUV, {0x8400, 0x8000, 0x8900}},
};

// A control the panel lacks has no value and its set changes nothing (0);
// a known one ends with the options saved and both codes at 1 (2).
TEST_F(DrawPanels, UnknownControlsRefusedKnownOnesEndAlike) {
    for (const PanelCase& c : kPanels) {
        auto& rec = Rec<PrimToolRecord>(c.activate);
        rec.testCode = 0;
        rec.dirtyCode = 0;
        for (uint32_t vid : c.foreign) {
            int v = 1;
            EXPECT_EQ(c.get(&rec, vid), nullptr) << c.name << " " << std::hex << vid;
            EXPECT_EQ(c.set(&rec, vid, &v), HOST_XSET_REFUSED) << c.name << " " << std::hex << vid;
        }
        EXPECT_EQ(rec.testCode, 0) << c.name;
        EXPECT_EQ(rec.dirtyCode, 0) << c.name;
        // Null records are refused too.
        EXPECT_EQ(c.get(nullptr, 0x8019), nullptr);
        int v = 0;
        EXPECT_EQ(c.set(nullptr, 0x8019, &v), HOST_XSET_REFUSED);
        // "Show Dimension"/"show point indexes"-like switches every panel has
        // at the end of its table.
        const uint32_t last = c.name == std::string("Line")        ? 0x8021
                              : c.name == std::string("Rectangle") ? 0x8017
                              : c.name == std::string("Arc")       ? 0x8021
                              : c.name == std::string("Circle")    ? 0x8015
                              : c.name == std::string("Polygon")   ? 0x8012
                                                                   : 0x8019;
        EXPECT_EQ(SetI(c.set, &rec, last, 1), HOST_XSET_REFRESH_ALL) << c.name;
        EXPECT_EQ(GetI(c.get, &rec, last), 1) << c.name;
        EXPECT_EQ(rec.testCode, HOST_TOOL_TEST_UPDATE) << c.name;
        EXPECT_EQ(rec.dirtyCode, 1) << c.name;
        EXPECT_EQ(SetI(c.set, &rec, last, 0), HOST_XSET_REFRESH_ALL) << c.name;
        EXPECT_EQ(GetI(c.get, &rec, last), 0) << c.name;
    }
}

TEST_F(DrawPanels, LineModeDegreeAndSmoothEnds) {
    auto& line = Rec<st_LineData>(Activate_q_LineTool);
    // Modes wrap into the three line types.
    struct {
        int typed, stored;
    } modes[] = {{1, 1}, {4, 1}, {-1, 2}, {3, 0}};
    for (auto m : modes) {
        SetI(SetLine, &line, 0x8001, m.typed);
        EXPECT_EQ(OptI(Opt::kLine, ChainToolOpt::kLineType), m.stored) << m.typed;
        EXPECT_EQ(GetI(GetLine, &line, 0x8001), m.stored);
    }
    // The degree applies to curves only, 2 or 3.
    SetOptI(Opt::kLine, ChainToolOpt::kLineType, 0);
    EXPECT_EQ(GetLine(&line, 0x8003), nullptr);
    EXPECT_EQ(GetLine(&line, 0x8808), nullptr);
    EXPECT_EQ(GetLine(&line, 0x8024), nullptr);
    SetOptI(Opt::kLine, ChainToolOpt::kLineType, 1);
    struct {
        int typed, stored;
    } degrees[] = {{7, 3}, {3, 3}, {2, 2}, {1, 2}, {0, 2}, {-2147483647, 2}};
    for (auto d : degrees) {
        SetI(SetLine, &line, 0x8003, d.typed);
        EXPECT_EQ(GetI(GetLine, &line, 0x8003), d.stored) << d.typed;
    }
    EXPECT_NE(GetLine(&line, 0x8024), nullptr);
    // Smooth ends: splines only, and only while the chain is not locked.
    EXPECT_EQ(GetLine(&line, 0x8002), nullptr);
    SetOptI(Opt::kLine, ChainToolOpt::kLineType, 2);
    EXPECT_NE(GetLine(&line, 0x8002), nullptr);
    SetIntDirt(line.Net(), NetTool::kLocked, 1);
    EXPECT_EQ(GetLine(&line, 0x8002), nullptr);
    EXPECT_EQ(GetI(GetLine, &line, 0x8800), 1);
}

// "Locked" toggles whatever is sent; the chain values have none without
// points; the buttons do nothing without a record attached to "Delete".
TEST_F(DrawPanels, ChainControls) {
    sketchtest::SketchView view;
    view.View(1);
    g_opt->m_loaded = true;
    auto& line = Rec<st_LineData>(Activate_q_LineTool);
    for (uint32_t vid : {0x8804u, 0x8805u, 0x8806u, 0x8807u, 0x8802u, 0x8803u})
        EXPECT_EQ(GetLine(&line, vid), nullptr) << std::hex << vid;
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 0, 1)}) {
        line.Net().MouseHover(view.At(p), view.scene);
        line.Net().MouseDown(view.At(p), view.scene);
        line.Net().Refresh();
    }
    ASSERT_EQ(line.Net().PntCount(), 3);
    EXPECT_DOUBLE_EQ(GetD(GetLine, &line, 0x8806), 1.0);
    EXPECT_NE(GetLine(&line, 0x8807), nullptr);
    // Distance typed: the last point moves along its segment.
    EXPECT_EQ(SetD(SetLine, &line, 0x8806, 3.0), HOST_XSET_REFRESH_ALL);
    line.Net().Refresh();
    EXPECT_NEAR(GetD(GetLine, &line, 0x8806), 3.0, 1e-9);
    // A distance that is not finite changes nothing.
    SetD(SetLine, &line, 0x8806, kNaN);
    line.Net().Refresh();
    EXPECT_NEAR(GetD(GetLine, &line, 0x8806), 3.0, 1e-9);
    // Point index: the chosen point; an index outside the chain is ignored.
    SetI(SetLine, &line, 0x8804, 1);
    EXPECT_EQ(GetI(GetLine, &line, 0x8804), 1);
    SetI(SetLine, &line, 0x8804, 9);
    EXPECT_EQ(GetI(GetLine, &line, 0x8804), 1);
    // Position: in the work UCS, not finite changes nothing.
    const double* pos = static_cast<const double*>(GetLine(&line, 0x8805));
    ASSERT_NE(pos, nullptr);
    const double before[3] = {pos[0], pos[1], pos[2]};
    double bad[3] = {kInf, 0, 0};
    SetLine(&line, 0x8805, bad);
    pos = static_cast<const double*>(GetLine(&line, 0x8805));
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos[0], before[0]);
    // Locked toggles on every set, whatever it sends: an open chain whose
    // ends differ cannot lock, a closed one unlocks.
    EXPECT_EQ(GetI(GetLine, &line, 0x8800), 0);
    SetI(SetLine, &line, 0x8800, 1);
    EXPECT_EQ(GetI(GetLine, &line, 0x8800), 0);
    line.Net().Close();
    EXPECT_EQ(GetI(GetLine, &line, 0x8800), 1);
    SetI(SetLine, &line, 0x8800, 1);
    EXPECT_EQ(GetI(GetLine, &line, 0x8800), 0);
    // Buttons without a host panel find no record and change nothing.
    const int n = line.Net().PntCount();
    line.testCode = 0;
    BtnLineUndoClickFunc(nullptr, 0x8803);
    BtnLineCloseClickFunc(nullptr, 0x8802);
    BtnPolygonUndoClickFunc(nullptr, 0x8004);
    EXPECT_EQ(line.Net().PntCount(), n);
    EXPECT_EQ(line.testCode, 0);
    // Auto Lock is the global switch.
    SetI(SetLine, &line, 0x8801, 5);
    EXPECT_EQ(g_opt->GetTagTM(Opt::kAutoLock)->Int(), 1);
    SetI(SetLine, &line, 0x8801, 0);
    EXPECT_EQ(g_opt->GetTagTM(Opt::kAutoLock)->Int(), 0);
}

// Clicks without a refresh between them leave the chain's measured distance
// and angle stale; a panel set must not take them as typed values (the last
// point would fall onto the one before it and become the chosen one).
TEST_F(DrawPanels, SetsAfterClicksKeepTheChain) {
    sketchtest::SketchView view;
    view.View(1);
    g_opt->m_loaded = true;
    auto& poly = Rec<st_PolygonData>(Activate_q_PolygonTool);
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 0, 1)}) {
        poly.Net().MouseHover(view.At(p), view.scene);
        poly.Net().MouseDown(view.At(p), view.scene);
    }
    ASSERT_EQ(poly.Net().PntCount(), 3);
    SetI(SetPolygon, &poly, 0x8006, 1);
    EXPECT_EQ(GetI(GetPolP, &poly, 0x8006), 1);
    EXPECT_DOUBLE_EQ(poly.Net().DistanceLast(), 1.0);
    EXPECT_EQ(poly.Net().PntPos(2), V(2, 0, 1));
    // The chosen point moves to the typed position.
    const double* at = static_cast<const double*>(GetPolP(&poly, 0x8005));
    ASSERT_NE(at, nullptr);
    double to[3] = {at[0] + 0.5, at[1], at[2]};
    SetPolygon(&poly, 0x8005, to);
    EXPECT_EQ(poly.Net().PntPos(1), V(2.5, 0, 0));
    EXPECT_EQ(GetI(GetPolP, &poly, 0x8006), 1);

    auto& line = Rec<st_LineData>(Activate_q_LineTool);
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 0, 1)}) {
        line.Net().MouseHover(view.At(p), view.scene);
        line.Net().MouseDown(view.At(p), view.scene);
    }
    SetD(SetLine, &line, 0x8806, 3.0);
    EXPECT_NEAR(GetD(GetLine, &line, 0x8806), 3.0, 1e-9);
    SetI(SetLine, &line, 0x8001, 1);
    SetI(SetLine, &line, 0x8001, 0);
    EXPECT_NEAR(GetD(GetLine, &line, 0x8806), 3.0, 1e-9);
}

// "cut" becomes "off" against polygons; every mode is taken modulo 5.
TEST_F(DrawPanels, BooleanModeAndGeometry) {
    auto& arc = Rec<st_ArcData>(Activate_q_ArcTool);
    struct {
        int polBoolean, typed, stored;
    } cases[] = {{0, 4, 4}, {1, 4, 0}, {0, 7, 2}, {0, -1, 4}, {1, -1, 0}, {1, 3, 3}, {0, 2147483647, 2}};
    for (auto c : cases) {
        SetOptI(Opt::kPrim, PrimOpt::kCurPolBoolean, c.polBoolean);
        SetI(SetArc, &arc, 0x8407, c.typed);
        EXPECT_EQ(OptI(Opt::kPrim, PrimOpt::kCurBoolean), c.stored) << c.polBoolean << " " << c.typed;
        EXPECT_EQ(GetI(GetArc, &arc, 0x8407), c.stored);
    }
    // An edit object without curves and polygons leaves no choice.
    EXPECT_EQ(GetArc(&arc, 0x8406), nullptr);
    // "Polygon": the sketch area's switch, on the primitives' "CurUcsPol",
    // while the area is enabled.
    ASSERT_NE(GetArc(&arc, 0x8000), nullptr);
    SetI(SetArc, &arc, 0x8000, 5);
    EXPECT_EQ(OptI(Opt::kPrim, PrimOpt::kCurUcsPol), 1);
    EXPECT_EQ(GetI(GetArc, &arc, 0x8000), 1);
    SetI(SetArc, &arc, 0x8000, 0);
    EXPECT_EQ(OptI(Opt::kPrim, PrimOpt::kCurUcsPol), 0);
    *arc.Arc().AreaM()->GetTagM(CsArea::kEnabled)->IntM() = 0;
    EXPECT_EQ(GetArc(&arc, 0x8000), nullptr);
}

// The freeze error needs both boolean options set and the panel's further
// condition; it reads raised to a tenth of a pixel.
TEST_F(DrawPanels, FreezeErrorConditions) {
    auto& line = Rec<st_LineData>(Activate_q_LineTool);
    auto& circ = Rec<st_CircleData>(Activate_q_CircleTool);
    auto& rect = Rec<st_RectangleData>(Activate_q_RectangleTool);
    SetOptI(Opt::kPrim, PrimOpt::kCurBoolean, 0);
    SetOptI(Opt::kPrim, PrimOpt::kCurPolBoolean, 1);
    EXPECT_EQ(GetCircle(&circ, 0x8409), nullptr);
    SetOptI(Opt::kPrim, PrimOpt::kCurBoolean, 1);
    ASSERT_NE(GetCircle(&circ, 0x8409), nullptr);
    const double pixel = lw_scene->EventM()->ScrPixSizeUnits();
    EXPECT_GE(GetD(GetCircle, &circ, 0x8409), pixel * 0.1);
    // The line: curves and splines only.
    SetOptI(Opt::kLine, ChainToolOpt::kLineType, 0);
    EXPECT_EQ(GetLine(&line, 0x8409), nullptr);
    SetOptI(Opt::kLine, ChainToolOpt::kLineType, 1);
    EXPECT_NE(GetLine(&line, 0x8409), nullptr);
    // The rectangle: library shapes only.
    SetI(SetRectangle, &rect, 0x8010, 0);
    EXPECT_EQ(rect.shapeLib->Kind(), -1);
    EXPECT_EQ(GetRectangle(&rect, 0x8409), nullptr);
    SetI(SetRectangle, &rect, 0x8010, 2);
    EXPECT_NE(rect.shapeLib->Kind(), -1);
    EXPECT_NE(GetRectangle(&rect, 0x8409), nullptr);
    // A typed error is written, then raised to the pixel bound; one that is
    // not finite changes nothing.
    SetD(SetCircle, &circ, 0x8409, 0.25);
    EXPECT_DOUBLE_EQ(g_opt->FreezeErr(), std::max(0.25, pixel * 0.1));
    for (double bad : {kNaN, kInf, -1.0})
        SetD(SetCircle, &circ, 0x8409, bad);
    EXPECT_DOUBLE_EQ(g_opt->FreezeErr(), std::max(0.25, pixel * 0.1));
}

TEST_F(DrawPanels, RectanglePrimitiveSizesAndLibrary) {
    auto& rect = Rec<st_RectangleData>(Activate_q_RectangleTool);
    // Primitive: wrapped, and the library follows.
    SetI(SetRectangle, &rect, 0x8010, 4);
    EXPECT_EQ(g_opt->GetTagTM(Opt::kRectPrim)->Int(), 1);
    EXPECT_EQ(GetI(GetRectangle, &rect, 0x8010), 1);
    const LibSlot* cur = rect.shapeLib->Current();
    ASSERT_NE(cur, nullptr);
    // Preview rows: 1 up to the bound.
    struct {
        int typed, stored;
    } rows[] = {{0, 1}, {1, 1}, {5, 5}, {100000, kPanelMaxPreviewRows}, {-3, 1}};
    for (auto r : rows) {
        SetI(SetRectangle, &rect, 0x8530, r.typed);
        EXPECT_EQ(GetI(GetRectangle, &rect, 0x8530), r.stored) << r.typed;
    }
    // No rows for the plain rectangle.
    SetI(SetRectangle, &rect, 0x8010, 0);
    EXPECT_EQ(GetRectangle(&rect, 0x8530), nullptr);
    // A shape or library outside the lists changes nothing.
    const int file = GetI(GetRectangle, &rect, 0x8512);
    SetI(SetRectangle, &rect, 0x8512, 99);
    EXPECT_EQ(GetI(GetRectangle, &rect, 0x8512), file);
    // Sizes: written into the bound size, at least 0; not finite: nothing.
    auto* size = g_opt->At<RectToolSize>(Opt::kRectSize);
    ASSERT_NE(size, nullptr);
    SetD(SetRectangle, &rect, 0x8013, 2.5);
    EXPECT_DOUBLE_EQ(DblOf(size, RectToolSize::kX), 2.5);
    EXPECT_DOUBLE_EQ(GetD(GetRectangle, &rect, 0x8013), 2.5);
    SetD(SetRectangle, &rect, 0x8014, -3);
    EXPECT_DOUBLE_EQ(DblOf(size, RectToolSize::kY), 0.0);
    for (double bad : {kNaN, kInf, -kInf}) {
        SetD(SetRectangle, &rect, 0x8013, bad);
        EXPECT_DOUBLE_EQ(DblOf(size, RectToolSize::kX), 2.5);
    }
    // Base mode through the sketch, wrapped; the preset reads as no choice.
    SetI(SetRectangle, &rect, 0x8011, 5);
    EXPECT_EQ(rect.Rect().Mode(), 2);
    EXPECT_EQ(GetI(GetRectangle, &rect, 0x8011), 2);
    EXPECT_EQ(GetI(GetRectangle, &rect, 0x8900), -1);
    EXPECT_EQ(GetRectangle(&rect, 0x8510), nullptr);
}

TEST_F(DrawPanels, ArcAndCircleValues) {
    auto& arc = Rec<st_ArcData>(Activate_q_ArcTool);
    // Depth: 3D only; the depth type wraps.
    SetI(SetArc, &arc, 0x8018, 0);
    EXPECT_EQ(GetArc(&arc, 0x801A), nullptr);
    SetI(SetArc, &arc, 0x8018, 3);
    EXPECT_EQ(GetI(GetArc, &arc, 0x8018), 1);
    SetD(SetArc, &arc, 0x801A, 0.75);
    EXPECT_DOUBLE_EQ(GetD(GetArc, &arc, 0x801A), 0.75);
    // Radius end: spirals only.
    SetI(SetArc, &arc, 0x801B, 0);
    EXPECT_EQ(GetArc(&arc, 0x801C), nullptr);
    SetI(SetArc, &arc, 0x801B, 1);
    SetD(SetArc, &arc, 0x801C, 0.5);
    EXPECT_DOUBLE_EQ(GetD(GetArc, &arc, 0x801C), 0.5);
    // Radius and angle in the sketch's size; not finite: nothing.
    SetD(SetArc, &arc, 0x8016, 2.0);
    SetD(SetArc, &arc, 0x8017, 1.0);
    SetD(SetArc, &arc, 0x8016, kNaN);
    EXPECT_DOUBLE_EQ(arc.Arc().Radius(), 2.0);
    EXPECT_DOUBLE_EQ(GetD(GetArc, &arc, 0x8017), 1.0);
    // Mode through the sketch.
    SetI(SetArc, &arc, 0x8014, 4);
    EXPECT_EQ(arc.Arc().Mode(), 1);
    // The switches reach the global option the drawing reads.
    SetI(SetArc, &arc, 0x8021, 1);
    SetI(SetArc, &arc, 0x8022, 1);
    EXPECT_EQ(GetI(GetArc, &arc, 0x8021), 1);
    EXPECT_TRUE(OptSetFlag(Opt::kArc, ArcToolOpt::kShowDim));
    EXPECT_TRUE(OptSetFlag(Opt::kArc, ArcToolOpt::kShowAng));
    SetI(SetArc, &arc, 0x8021, 0);
    EXPECT_FALSE(OptSetFlag(Opt::kArc, ArcToolOpt::kShowDim));

    auto& circ = Rec<st_CircleData>(Activate_q_CircleTool);
    // The circle's dimension switch is the cylinder's.
    SetI(SetCircle, &circ, 0x8015, 1);
    EXPECT_EQ(OptI(Opt::kCyl, CylObjOpt::kShowDim), 1);
    SetOptI(Opt::kCyl, CylObjOpt::kShowDim, 0);
    EXPECT_EQ(GetI(GetCircle, &circ, 0x8015), 0);
    // Radii: none before the circle is placed.
    EXPECT_EQ(GetCircle(&circ, 0x8012), nullptr);
    EXPECT_EQ(GetCircle(&circ, 0x8013), nullptr);
    EXPECT_EQ(GetCircle(&circ, 0x8011), nullptr);
    SetI(SetCircle, &circ, 0x8010, 7);
    EXPECT_EQ(circ.Circ().Mode(), 3);
}

TEST_F(DrawPanels, SketchColourAndPolygonSwitches) {
    auto& poly = Rec<st_PolygonData>(Activate_q_PolygonTool);
    SetI(SetPolygon, &poly, 0x8400, 3);
    EXPECT_EQ(GetI(GetPolP, &poly, 0x8400), 3);
    // A colour outside the thirteen changes nothing.
    for (int bad : {13, -1, 1000})
        SetI(SetPolygon, &poly, 0x8400, bad);
    EXPECT_EQ(g_opt->GetTagTM(Opt::kSketchColor)->Int(), 3);
    SetI(SetPolygon, &poly, 0x8001, 0);
    EXPECT_EQ(OptI(Opt::kPol, PolObjOpt::kJoin), 0);
    SetI(SetPolygon, &poly, 0x8002, 7);
    EXPECT_EQ(OptI(Opt::kPol, PolObjOpt::kAlign), 1);
    // No point chosen: no index, no position; the button has no value.
    EXPECT_EQ(GetPolP(&poly, 0x8006), nullptr);
    EXPECT_EQ(GetPolP(&poly, 0x8005), nullptr);
    EXPECT_EQ(GetPolP(&poly, 0x8004), nullptr);
}

// The mapping mode decides which projection values show; "Linked" makes the
// rectangle follow the UV size.
TEST_F(DrawPanels, RectangleUVModesAndLinkedSize) {
    auto& uv = Rec<st_RectangleUVData>(Activate_q_RectangleUVTool);
    SetI(SetRectangleUV, &uv, 0x8010, 5);
    EXPECT_EQ(GetI(GetRectangleUV, &uv, 0x8010), 1);
    EXPECT_NE(GetRectangleUV(&uv, 0x8011), nullptr);
    EXPECT_EQ(GetRectangleUV(&uv, 0x8012), nullptr);
    EXPECT_EQ(GetRectangleUV(&uv, 0x8013), nullptr);
    SetI(SetRectangleUV, &uv, 0x8010, 2);
    EXPECT_EQ(GetRectangleUV(&uv, 0x8011), nullptr);
    EXPECT_NE(GetRectangleUV(&uv, 0x8012), nullptr);
    EXPECT_NE(GetRectangleUV(&uv, 0x8013), nullptr);
    // Back projection keeps the low byte; the angle is at least 0.
    SetI(SetRectangleUV, &uv, 0x8013, 0x100);
    EXPECT_EQ(GetI(GetRectangleUV, &uv, 0x8013), 0);
    SetD(SetRectangleUV, &uv, 0x8012, -1.0);
    EXPECT_DOUBLE_EQ(GetD(GetRectangleUV, &uv, 0x8012), 0.0);
    SetD(SetRectangleUV, &uv, 0x8012, kNaN);
    EXPECT_DOUBLE_EQ(GetD(GetRectangleUV, &uv, 0x8012), 0.0);
    // The surface shows only while a surface is applied.
    SetI(SetRectangleUV, &uv, 0x8401, 0);
    EXPECT_EQ(GetRectangleUV(&uv, 0x8402), nullptr);
    SetI(SetRectangleUV, &uv, 0x8401, 1);
    EXPECT_EQ(GetI(GetRectangleUV, &uv, 0x8402), 0);

    auto* uvSize = static_cast<RectToolSize*>(Opt(Opt::kRectUV, RectUVOpt::kSize)->GetM());
    auto* plain = g_opt->At<RectToolSize>(Opt::kRectSize);
    ASSERT_NE(plain, nullptr);
    SetI(SetRectangleUV, &uv, 0x8015, 0);
    SetD(SetRectangleUV, &uv, 0x8016, 3.0);
    EXPECT_DOUBLE_EQ(DblOf(uvSize, RectToolSize::kX), 3.0);
    EXPECT_DOUBLE_EQ(uv.Rect().SizeX(), DblOf(plain, RectToolSize::kX));
    EXPECT_NE(uv.Rect().SizeX(), 3.0);
    // Linked: a later edit changes both the UV size and the rectangle.
    SetI(SetRectangleUV, &uv, 0x8015, 1);
    EXPECT_EQ(GetI(GetRectangleUV, &uv, 0x8015), 1);
    SetD(SetRectangleUV, &uv, 0x8017, 4.5);
    EXPECT_DOUBLE_EQ(DblOf(uvSize, RectToolSize::kY), 4.5);
    EXPECT_DOUBLE_EQ(uv.Rect().SizeY(), 4.5);
    EXPECT_DOUBLE_EQ(GetD(GetRectangleUV, &uv, 0x8017), 4.5);
    SetD(SetRectangleUV, &uv, 0x8016, -2.0);
    EXPECT_DOUBLE_EQ(uv.Rect().SizeX(), 0.0);
    // Unlinked again: the rectangle goes back to the plain size.
    SetI(SetRectangleUV, &uv, 0x8015, 0);
    EXPECT_DOUBLE_EQ(uv.Rect().SizeY(), DblOf(plain, RectToolSize::kY));
    // Fix is the sketch's, bound to the option.
    SetI(SetRectangleUV, &uv, 0x8018, 1);
    EXPECT_EQ(GetI(GetRectangleUV, &uv, 0x8018), 1);
    EXPECT_EQ(GetI(GetRectangleUV, &uv, 0x8417), -1);
}

}  // namespace DrawPanelsTest
