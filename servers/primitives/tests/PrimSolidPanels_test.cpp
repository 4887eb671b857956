// The solid tools' panels over a fake panel service: the tables a panel
// gives the host, and its get and set callbacks over the live options, the
// legacy record and the sketch: availability, the modulo rule, clamps
// written back, values that are not finite, the common end of a set, the
// chain buttons and the rail mode's value handles.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "servers/primitives/PrimPanel.h"
#include "servers/primitives/PrimSolidTools.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/PresetOpt.h"
#include "options/drawing/PrimOpt.h"
#include "tools/framework/HndLeg.h"
#include "tools/framework/tests/FrameworkTestUtil.h"
#include "tools/sketch/CircleTool.h"
#include "tools/sketch/net/NetTool.h"
#include "tools/sketch/RectTool.h"
#include "tools/sketch/TagValues.h"
#include "servers/primitives/tests/PrimToolRecords.h"

namespace PrimSolidPanelsTest {

using namespace primpanel;
using V = Vec3<double>;

// ---- a panel service that keeps what the panels give it

struct FakePanel {
    std::vector<std::string> labels;
    std::vector<uint32_t> ids;
    std::map<uint32_t, std::string> dataKinds;
    std::vector<HostXPanelHint> hints;
    HostXPanelGetFunc* get = nullptr;
    HostXPanelSetFunc* set = nullptr;
    void* inst = nullptr;
    std::map<uint32_t, void*> ctlData;
};
FakePanel s_panel;
bool s_refuse = false;

HostXPanelID Create(int type, const HostXPanelControl* c) {
    if (s_refuse || type != HOST_XPANEL_VIEW)
        return nullptr;
    s_panel = FakePanel{};
    for (; c->cid; ++c) {
        s_panel.ids.push_back(c->cid);
        s_panel.labels.push_back(c->label);
    }
    return reinterpret_cast<HostXPanelID>(&s_panel);
}
void Hint(HostXPanelID, const HostXPanelHint* h) {
    for (; h->kind != HOST_XHINT_END; ++h) {
        if (h->kind == HOST_XHINT_CTLDATA)
            s_panel.ctlData[h->cid] = h->data;
        s_panel.hints.push_back(*h);
    }
}
void DescribeView(HostXPanelID, const HostXPanelData* d, HostXPanelGetFunc* get, HostXPanelSetFunc* set) {
    for (; d->vid; ++d)
        s_panel.dataKinds[d->vid] = d->kind;
    s_panel.get = get;
    s_panel.set = set;
}
void ViewInst(HostXPanelID, void* inst) {
    s_panel.inst = inst;
}
void* ControlData(HostXPanelID, uint32_t cid) {
    auto it = s_panel.ctlData.find(cid);
    return it == s_panel.ctlData.end() ? nullptr : it->second;
}

const HostXPanelFuncs kFuncs = {
    HOST_XPANEL_VERSION, Create,   nullptr,    nullptr, nullptr, nullptr, nullptr, Hint,
    DescribeView,        ViewInst, ControlData};

void* FakeGlobal(const char* service, int) {
    return std::string(service) == HOST_SVC_XPANEL ? const_cast<HostXPanelFuncs*>(&kFuncs) : nullptr;
}

// ---- fixture: a loaded option tree, a legacy record, a scene

class PrimSolidPanels : public primtest::ToolRecords {
protected:
    void SetUp() override {
        ToolRecords::SetUp();
        m_saved = globalm;
        globalm = FakeGlobal;
        s_refuse = false;
    }
    void TearDown() override {
        ToolRecords::TearDown();
        globalm = m_saved;
    }

    template <class R>
    R& Rec(primtest::Activation activate) {
        R& r = ToolRecords::Rec<R>(activate);
        // The activation took the (absent) global function: the panels get
        // the fake service.
        globalm = FakeGlobal;
        return r;
    }

    HostGlobalFunc* m_saved = nullptr;
};

// Panel values through the callbacks the panel gave the host.
int GetInt(uint32_t id) {
    const void* v = s_panel.get(s_panel.inst, id);
    return v ? *static_cast<const int*>(v) : -999;
}
double GetDbl(uint32_t id) {
    const void* v = s_panel.get(s_panel.inst, id);
    return v ? *static_cast<const double*>(v) : -999;
}
bool Has(uint32_t id) {
    return s_panel.get(s_panel.inst, id) != nullptr;
}
int SetInt(uint32_t id, int& v) {
    return s_panel.set(s_panel.inst, id, &v);
}
int SetInt(uint32_t id, int&& v) {
    return s_panel.set(s_panel.inst, id, &v);
}
int SetDbl(uint32_t id, double& v) {
    return s_panel.set(s_panel.inst, id, &v);
}
int SetDbl(uint32_t id, double&& v) {
    return s_panel.set(s_panel.inst, id, &v);
}

TEST_F(PrimSolidPanels, EveryPanelGivesItsTablesAndHints) {
    struct Case {
        const char* name;
        std::vector<std::string> labels;
    };
    Rec<st_BoxData>(Activate_q_BoxTool).Panel();
    EXPECT_EQ(s_panel.labels, (std::vector<std::string>{"Sketch Color",
                                                        "Surface",
                                                        "Polygon Boolean",
                                                        "Reduce",
                                                        "Primitive",
                                                        "Geometry Type",
                                                        "shape freeze error",
                                                        "dThumbnail",
                                                        "Shape",
                                                        "Library",
                                                        "preview rows",
                                                        "Base Mode",
                                                        "Center",
                                                        "Size Preset",
                                                        "Width",
                                                        "Height",
                                                        "",
                                                        "Depth",
                                                        "Make UV Map",
                                                        "Real-World Size",
                                                        "U Size",
                                                        "V Size",
                                                        "Show Dimension"}));
    EXPECT_EQ(s_panel.dataKinds[0x8510], HOST_XCTL_THUMBNAIL);
    int thumbHints = 0;
    for (const HostXPanelHint& h : s_panel.hints)
        thumbHints += h.cid == 0x8510 && ((h.kind == HOST_XHINT_THUMBDRAW && h.draw) ||
                                          (h.kind == HOST_XHINT_THUMBZOOM && h.zoom));
    EXPECT_EQ(thumbHints, 2);

    Rec<st_PipeData>(Activate_q_PipeTool).Panel();
    EXPECT_EQ(s_panel.ids.size(), 32u);
    EXPECT_EQ(s_panel.dataKinds[0x8808], HOST_XCTL_FLOAT);
    // The record rides on "Delete" for the two buttons.
    EXPECT_EQ(s_panel.ctlData[kCtlDelete], s_panel.inst);

    Rec<st_SphereData>(Activate_q_SphereTool).Panel();
    EXPECT_EQ(s_panel.labels.back(), "show radius (diameter)");
    for (const std::string& l : s_panel.labels)
        EXPECT_NE(l, "Reduce");
    EXPECT_EQ(s_panel.get(s_panel.inst, kCtlReduce), nullptr);
    EXPECT_EQ(SetInt(kCtlReduce, 1), HOST_XSET_REFUSED);

    // A host that refuses the panel gets none.
    s_refuse = true;
    EXPECT_EQ(Rec<st_CylinderData>(Activate_q_CylinderTool).Panel(), nullptr);
}

TEST_F(PrimSolidPanels, NurbsOutputHidesPolygonControls) {
    st_CylinderData& d = Rec<st_CylinderData>(Activate_q_CylinderTool);
    ASSERT_NE(d.Panel(), nullptr);
    const uint32_t polygonOnly[] = {kCtlBoolMode, 0x8001, kCtlMakeUV};
    for (uint32_t id : polygonOnly)
        EXPECT_TRUE(Has(id)) << std::hex << id;
    EXPECT_EQ(SetInt(kCtlGeometryType, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(kCtlGeometryType), 1);
    for (uint32_t id : polygonOnly)
        EXPECT_FALSE(Has(id)) << std::hex << id;
    for (uint32_t id : {kCtlRealWorld, kCtlUSize, kCtlVSize})
        EXPECT_FALSE(Has(id));
    // The modulo rule: 3 is "nurbs" again, -2 "polygons".
    EXPECT_EQ(SetInt(kCtlGeometryType, 3), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(kCtlGeometryType), 1);
    EXPECT_EQ(SetInt(kCtlGeometryType, -2), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(kCtlGeometryType), 0);
}

TEST_F(PrimSolidPanels, UvSwitchesAndSizes) {
    Rec<st_ArcSectionData>(Activate_q_ArcSectionTool).Panel();
    OptLeg& leg = *g_opt_leg.GetM();
    const int at = OptLeg::kPrimUV;
    leg.SetInt(at + st_UV_OPTIONS::kMakeUV, 0);
    leg.SetInt(at + st_UV_OPTIONS::kRealWorld, 0);
    // "Real-World Size" ignores a set while "Make UV Map" is off.
    EXPECT_EQ(SetInt(kCtlRealWorld, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(leg.GetInt(at + st_UV_OPTIONS::kRealWorld), 0);
    EXPECT_FALSE(Has(kCtlRealWorld));
    EXPECT_EQ(SetInt(kCtlMakeUV, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(SetInt(kCtlRealWorld, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(kCtlRealWorld), 1);
    // A negative size becomes 0, written back into the panel's value.
    double u = -2;
    EXPECT_EQ(SetDbl(kCtlUSize, u), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(u, 0.0);
    EXPECT_EQ(GetDbl(kCtlUSize), 0.0);
    EXPECT_EQ(SetDbl(kCtlVSize, 3.5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(leg.GetDouble(at + st_UV_OPTIONS::kSizeV), 3.5);
    // Numbers that are not finite change nothing and end nothing.
    auto& rec = *static_cast<st_ArcSectionData*>(s_panel.inst);
    rec.testCode = HOST_TOOL_TEST_NOTHING;
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(SetDbl(kCtlVSize, bad), HOST_XSET_REFUSED);
        EXPECT_EQ(SetDbl(0x8016, bad), HOST_XSET_REFUSED);  // Radius
    }
    EXPECT_EQ(leg.GetDouble(at + st_UV_OPTIONS::kSizeV), 3.5);
    EXPECT_EQ(rec.testCode, HOST_TOOL_TEST_NOTHING);
}

TEST_F(PrimSolidPanels, SidesAreClampedAndWrittenBack) {
    struct Case {
        int (*activate)(int, HostGlobalFunc*, void*, void*);
        uint32_t id;
        int set;
        int want;
    } cases[] = {
        {Activate_q_CylinderTool, 0x8001, 0, 1},
        {Activate_q_CylinderTool, 0x8001, -7, 1},
        {Activate_q_CylinderTool, 0x8001, 12, 12},
        {Activate_q_SphereTool, 0x8001, 2000000000, kPanelMaxSides},
        {Activate_q_ArcSectionTool, 0x800F, 0, 1},
        {Activate_q_ArcSectionTool, 0x800F, kPanelMaxSides + 1, kPanelMaxSides},
    };
    for (const Case& c : cases) {
        PrimToolRecord& r = Rec<PrimToolRecord>(c.activate);
        ASSERT_NE(r.Panel(), nullptr);
        r.testCode = HOST_TOOL_TEST_NOTHING;
        r.dirtyCode = 0;
        int v = c.set;
        EXPECT_EQ(SetInt(c.id, v), HOST_XSET_REFRESH_ALL) << c.set;
        EXPECT_EQ(v, c.want) << c.set;
        EXPECT_EQ(GetInt(c.id), c.want) << c.set;
        // The common end: an update and a redraw asked for.
        EXPECT_EQ(r.testCode, HOST_TOOL_TEST_UPDATE);
        EXPECT_NE(r.dirtyCode, 0);
    }
}

TEST_F(PrimSolidPanels, SurfaceAndSketchColourChoices) {
    Rec<st_SphereData>(Activate_q_SphereTool).Panel();
    // Without an object the host lists one surface, "Default".
    EXPECT_EQ(SetInt(kCtlSurface, 0), HOST_XSET_REFRESH_ALL);
    EXPECT_STREQ(CurrentSurface(), "Default");
    EXPECT_EQ(GetInt(kCtlSurface), 0);
    // An index outside the list chooses nothing.
    EXPECT_EQ(SetInt(kCtlSurface, 5), HOST_XSET_REFRESH_ALL);
    EXPECT_STREQ(CurrentSurface(), "Default");
    // Sketch colours wrap into the 13 of the list.
    EXPECT_EQ(SetInt(kCtlSketchColor, 14), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(kCtlSketchColor), 1);
    EXPECT_EQ(SetInt(kCtlSketchColor, -1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(kCtlSketchColor), 12);
}

TEST_F(PrimSolidPanels, UnknownControlsChangeNothing) {
    for (auto act : {Activate_q_BoxTool, Activate_q_CylinderTool, Activate_q_SphereTool,
                     Activate_q_ArcSectionTool, Activate_q_PipeTool}) {
        PrimToolRecord& r = Rec<PrimToolRecord>(act);
        ASSERT_NE(r.Panel(), nullptr);
        r.testCode = HOST_TOOL_TEST_NOTHING;
        EXPECT_EQ(s_panel.get(s_panel.inst, 0x1234), nullptr);
        EXPECT_EQ(SetInt(0x1234, 1), HOST_XSET_REFUSED);
        EXPECT_EQ(r.testCode, HOST_TOOL_TEST_NOTHING);
        EXPECT_EQ(s_panel.get(nullptr, kCtlSketchColor), nullptr);
    }
}

TEST_F(PrimSolidPanels, BoxPrimitiveFreezeErrorAndSizes) {
    st_BoxData& d = Rec<st_BoxData>(Activate_q_BoxTool);
    ASSERT_NE(d.Panel(), nullptr);
    EXPECT_FALSE(Has(0x8409));
    EXPECT_EQ(SetInt(0x8010, 2), HOST_XSET_REFRESH_ALL);  // "LIB2D"
    EXPECT_EQ(GetInt(0x8010), 2);
    EXPECT_TRUE(Has(0x8409));
    EXPECT_EQ(SetInt(0x8010, -4), HOST_XSET_REFRESH_ALL);  // "Box" by the modulo rule
    EXPECT_EQ(GetInt(0x8010), 0);
    EXPECT_FALSE(Has(0x8409));
    // "Size Preset" never shows a choice.
    EXPECT_EQ(GetInt(0x8900), -1);
    EXPECT_EQ(SetInt(0x8900, 9999), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(0x8900), -1);
    // Width and height reach the sketch's size set; below 0 they become 0.
    EXPECT_EQ(SetDbl(0x8013, 2.5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(d.Rect().SizeX(), 2.5);
    EXPECT_EQ(GetDbl(0x8013), 2.5);
    double h = -1;
    EXPECT_EQ(SetDbl(0x8014, h), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(d.Rect().SizeY(), 0.0);
    // Depth shows only in 3D; the depth type wraps.
    EXPECT_EQ(SetInt(0x8015, 0), HOST_XSET_REFRESH_ALL);
    EXPECT_FALSE(Has(0x8016));
    EXPECT_EQ(SetInt(0x8015, 3), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(0x8015), 1);
    EXPECT_EQ(SetDbl(0x8016, 0.75), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetDbl(0x8016), 0.75);
    // Preview rows: only for a library kind; clamped to 1..max when shown.
    if (Has(0x8530)) {
        for (auto [set, want] :
             {std::pair{0, 1}, std::pair{1, 1}, std::pair{1000000, kPanelMaxPreviewRows}}) {
            int v = set;
            EXPECT_EQ(SetInt(0x8530, v), HOST_XSET_REFRESH_ALL);
            EXPECT_EQ(GetInt(0x8530), want);
        }
    }
}

TEST_F(PrimSolidPanels, CylinderModesAndOffset) {
    st_CylinderData& d = Rec<st_CylinderData>(Activate_q_CylinderTool);
    ASSERT_NE(d.Panel(), nullptr);
    EXPECT_FALSE(Has(0x8002));
    EXPECT_EQ(SetInt(0x8000, -1), HOST_XSET_REFRESH_ALL);  // "Tube"
    EXPECT_EQ(GetInt(0x8000), 2);
    EXPECT_TRUE(Has(0x8002));
    EXPECT_EQ(SetDbl(0x8002, 0.3), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetDbl(0x8002), 0.3);
    // The base mode goes to the global circle option and the sketch.
    EXPECT_EQ(SetInt(0x8010, 7), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(0x8010), 3);
    EXPECT_EQ(d.Circ().Mode(), 3);
    // The radii show only once the circle is placed.
    EXPECT_FALSE(Has(0x8012));
    // No centre before the first click; a centre that is not finite is
    // refused and asks for nothing.
    EXPECT_FALSE(Has(0x8011));
    d.testCode = HOST_TOOL_TEST_NOTHING;
    double bad[3] = {0, std::nan(""), 0};
    EXPECT_EQ(s_panel.set(s_panel.inst, 0x8011, bad), HOST_XSET_REFUSED);
    EXPECT_EQ(s_panel.set(s_panel.inst, 0x8011, nullptr), HOST_XSET_REFUSED);
    EXPECT_EQ(d.testCode, HOST_TOOL_TEST_NOTHING);
}

// Fault: the cylinder's "Depth" could not be typed before the first click
// or while the depth was 0, and the sphere's never (its ellipsoid by depth
// was out of reach). The cylinder's follows "3D" alone, the sphere's is
// always there; a typed value goes to the sketch's depth.
TEST_F(PrimSolidPanels, CylinderAndSphereDepthsAreTyped) {
    st_CylinderData& cyl = Rec<st_CylinderData>(Activate_q_CylinderTool);
    ASSERT_NE(cyl.Panel(), nullptr);
    EXPECT_EQ(SetInt(0x8014, 0), HOST_XSET_REFRESH_ALL);  // "2D"
    EXPECT_FALSE(Has(0x8015));
    EXPECT_EQ(SetInt(0x8014, 1), HOST_XSET_REFRESH_ALL);  // "3D"
    EXPECT_EQ(SetDbl(0x8015, 0.0), HOST_XSET_REFRESH_ALL);
    ASSERT_TRUE(Has(0x8015));
    EXPECT_EQ(SetDbl(0x8015, 2.5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetDbl(0x8015), 2.5);
    EXPECT_EQ(DblOf(&cyl.Circ(), CsTool::kDepth), 2.5);
    EXPECT_EQ(SetInt(0x8014, 0), HOST_XSET_REFRESH_ALL);

    st_SphereData& sph = Rec<st_SphereData>(Activate_q_SphereTool);
    ASSERT_NE(sph.Panel(), nullptr);
    ASSERT_TRUE(Has(0x8014));
    EXPECT_EQ(SetDbl(0x8014, 1.5), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetDbl(0x8014), 1.5);
    EXPECT_EQ(DblOf(&sph.Circ(), CsTool::kDepth), 1.5);
    EXPECT_EQ(SetDbl(0x8014, 0.0), HOST_XSET_REFRESH_ALL);
}

TEST_F(PrimSolidPanels, PipeRailModeDivisionsAndHandles) {
    st_PipeData& d = Rec<st_PipeData>(Activate_q_PipeTool);
    ASSERT_NE(d.Panel(), nullptr);
    EXPECT_EQ(SetInt(0x8004, 0), HOST_XSET_REFRESH_ALL);
    EXPECT_FALSE(Has(0x8006));
    EXPECT_FALSE(Has(0x8009));
    EXPECT_FALSE(Has(0x8024));
    auto valType = [&] {
        const auto* vt = static_cast<const HCell*>(d.Net().GetTag(NetTool::kToolValType)->Get());
        return std::vector<int>{vt->GetTag(ValType::kType)->Int(), vt->GetTag(ValType::kAdjust)->Int(),
                                vt->GetTag(ValType::kRange)->Int()};
    };
    EXPECT_EQ(valType(), (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(SetInt(0x8004, 5), HOST_XSET_REFRESH_ALL);  // "Round"
    EXPECT_EQ(GetInt(0x8004), 2);
    EXPECT_EQ(valType(), (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(Has(0x8009));
    EXPECT_TRUE(Has(0x8024));
    EXPECT_FALSE(Has(0x8023));
    // Divisions: at least 1, at most the bound, written back.
    for (auto [set, want] : {std::pair{-5, 1}, std::pair{6, 6}, std::pair{1 << 30, kPanelMaxRailDivisions}}) {
        int v = set;
        EXPECT_EQ(SetInt(0x8006, v), HOST_XSET_REFRESH_ALL);
        EXPECT_EQ(v, want);
        EXPECT_EQ(g_opt_leg->GetInt(OptLeg::kRailDivisions), want);
        EXPECT_EQ(GetInt(0x8006), want);
    }
    // Lengths that may not be negative.
    double w = -3;
    EXPECT_EQ(SetDbl(0x8002, w), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(GetDbl(0x8002), 0.0);
    // "Sides per Seg" needs the circle shape and a width.
    EXPECT_EQ(SetInt(0x8001, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_FALSE(Has(0x8003));
    EXPECT_EQ(SetDbl(0x8002, 0.2), HOST_XSET_REFRESH_ALL);
    EXPECT_TRUE(Has(0x8003));
    EXPECT_EQ(SetDbl(0x8009, -1.0), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetDbl(0x8009), 0.0);
}

// Fault: the chain's own refresh put its value kind back to its line
// type's, so the point handles of a drawn chain carried no value and the
// panel's "Weight" and "Radius" read no value. With points drawn, the rail
// mode decides: "Curve" edits each point's weight, "Round" its radius.
TEST_F(PrimSolidPanels, PipePointValuesFollowTheRailMode) {
    st_PipeData& d = Rec<st_PipeData>(Activate_q_PipeTool);
    ASSERT_NE(d.Panel(), nullptr);
    NetTool& t = d.Net();
    EXPECT_EQ(SetInt(0x8004, 2), HOST_XSET_REFRESH_ALL);  // "Round"
    for (const V& p : {V(0, 0, 0), V(2, 0, 0), V(2, 0, 2)}) {
        t.AddPnt(p);
        t.Refresh();
    }
    ASSERT_EQ(t.PntCount(), 3);
    t.ChangeIndex(1);
    t.Refresh();
    ASSERT_TRUE(Has(0x8809));
    EXPECT_EQ(SetDbl(0x8809, 0.75), HOST_XSET_REFRESH_ALL);
    t.Refresh();
    EXPECT_DOUBLE_EQ(t.Pnt(1)->GetVal(1), 0.75);
    EXPECT_DOUBLE_EQ(GetDbl(0x8809), 0.75);
    EXPECT_EQ(SetInt(0x8004, 1), HOST_XSET_REFRESH_ALL);  // "Curve"
    t.ChangeIndex(1);
    t.Refresh();
    ASSERT_TRUE(Has(0x8808));
    EXPECT_EQ(SetDbl(0x8808, 2.5), HOST_XSET_REFRESH_ALL);
    t.Refresh();
    EXPECT_DOUBLE_EQ(t.Pnt(1)->GetVal(0), 2.5);
    EXPECT_DOUBLE_EQ(t.Pnt(1)->GetVal(1), 0.75);
}

TEST_F(PrimSolidPanels, PipeChainControlsAndButtons) {
    st_PipeData& d = Rec<st_PipeData>(Activate_q_PipeTool);
    HostXPanelID panel = d.Panel();
    ASSERT_NE(panel, nullptr);
    NetTool& t = d.Net();
    // "Locked" toggles through the sketch, whatever is sent: an open chain
    // that cannot close stays unlocked even when 1 is sent.
    EXPECT_EQ(GetInt(kCtlLocked), 0);
    EXPECT_EQ(SetInt(kCtlLocked, 1), HOST_XSET_REFRESH_ALL);
    EXPECT_EQ(GetInt(kCtlLocked), 0);

    t.AddPnt(V(0, 0, 0));
    t.AddPnt(V(1, 0, 0));
    t.AddPnt(V(1, 0, 1));
    ASSERT_EQ(t.PntCount(), 3);
    // "Delete" without a chosen point takes the last one.
    d.testCode = HOST_TOOL_TEST_NOTHING;
    HostXPanelButtonFunc* del = nullptr;
    for (const HostXPanelHint& h : s_panel.hints)
        if (h.kind == HOST_XHINT_BUTTON && h.cid == kCtlDelete)
            del = h.button;
    ASSERT_NE(del, nullptr);
    del(panel, kCtlDelete);
    EXPECT_EQ(t.PntCount(), 2);
    EXPECT_EQ(d.testCode, HOST_TOOL_TEST_UPDATE);
    // Without the record attached the buttons do nothing.
    s_panel.ctlData.clear();
    d.testCode = HOST_TOOL_TEST_NOTHING;
    BtnPipeUndoClickFunc(panel, kCtlDelete);
    BtnPipeCloseClickFunc(panel, kCtlClose);
    EXPECT_EQ(t.PntCount(), 2);
    EXPECT_EQ(d.testCode, HOST_TOOL_TEST_NOTHING);
}

}  // namespace PrimSolidPanelsTest
