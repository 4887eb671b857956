// The WinDoor tool's record, activation and build.

#include "servers/walls/WinDoorTool.h"

#include <algorithm>
#include <cmath>

#include "architecture/walls/WinDoor.h"
#include "architecture/walls/WindowObj.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/system/SysIO.h"
#include "host/adapters/LwPanelCallbacks.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "library/Shape3D.h"
#include "library/ShapeGeom.h"
#include "library/ShapeLibCorn.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "options/OptSet.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/building/WindowOpt.h"
#include "options/drawing/SketchOpt.h"
#include "tools/sketch/RectCorn.h"
#include "tools/sketch/RectTool.h"

// Named, not anonymous: the unity batches join this file with its
// neighbours, whose helpers have the same short names.
namespace windoor_tool {

// The down viewport, kept for every activation of the tool.
LwViewport down_viewport_windoor;

// The Window tool's reading and end: the object set reads the selected
// faces of the primary layer, the sub-tool is not refreshed at a build,
// the object set keeps its materials and the work UCS stays.
constexpr LwToolShape kWinDoorShape{
    .objType = HOST_ID_FACE, .refreshAtBuild = false, .endObjMat = false, .endCopyUcs = false};

// Library kinds of a placement's two slots.
constexpr int kWindowKind = 3;
constexpr int kDoorKind = 4;

// Null when there is no legacy record. Readers that go through here fall back to a default instead
// of dereferencing the global.
const OptLeg* Leg() {
    return g_opt_leg.IsNull() ? nullptr : g_opt_leg.Get();
}

// The fallback answers only a missing record: a field that is stored as 0 comes back as 0, not as
// otherwise.
int LegInt(int at, int otherwise = 0) {
    const OptLeg* leg = Leg();
    return leg ? leg->GetInt(at) : otherwise;
}

// The preset folder of the global options; empty without one.
const char* PresetPath() {
    GlobalOpt* g = GlobalOptOfTree();
    const StringCell* s = g ? g->At<StringCell>(GlobalOpt::kPresetPath) : nullptr;
    return s && s->m_val.GetString() ? s->m_val.GetString() : "";
}

// The window blocks of all placements come first and the door blocks follow. With three
// placements, placement 1 has its window in block 1 and its door in block 4, counted from kWinLib.
int WindowBlock(int j) {
    return OptLeg::kWinLib + st_LIB_OPTIONS::kSize * j;
}

int DoorBlock(int j) {
    return OptLeg::kWinLib + st_LIB_OPTIONS::kSize * (st_WinDoorData::kPlacements + j);
}

void Info(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageInfo(text, nullptr);
}

}  // namespace windoor_tool

namespace windoor {

// A stored 7 gives placement 2, a negative value or a missing record gives 0, so the result can
// index the per-placement arrays unchecked.
int CurrentPlacement() {
    return std::clamp(windoor_tool::LegInt(OptLeg::kWinLayer), 0, st_WinDoorData::kPlacements - 1);
}

// The index is tested before the field address is formed. The fields lie 4 bytes apart, so
// placement 2 is read at kWinActiveLayer + 8.
bool IsPlacementEnabled(int j) {
    return j >= 0 && j < st_WinDoorData::kPlacements &&
           windoor_tool::LegInt(OptLeg::kWinActiveLayer + 4 * j) != 0;
}

int LibType(int j) {
    return j >= 0 && j < st_WinDoorData::kPlacements
               ? std::clamp(windoor_tool::LegInt(OptLeg::kWinLibType + 4 * j), 0, 1)
               : 0;
}

int Turns(int j) {
    return j >= 0 && j < st_WinDoorData::kPlacements
               ? QuarterTurnsInRange(windoor_tool::LegInt(OptLeg::kWinQuarterTurns + 4 * j))
               : 0;
}

// Offsets are doubles and so lie 8 bytes apart: placement 2 is read at kWinOffset + 16. An index
// out of range, a missing record and a stored NaN or infinity all give 0, which keeps the fitting
// arithmetic finite.
double Offset(int j) {
    const OptLeg* leg = windoor_tool::Leg();
    const double v =
        leg && j >= 0 && j < st_WinDoorData::kPlacements ? leg->GetDouble(OptLeg::kWinOffset + 8 * j) : 0;
    return std::isfinite(v) ? v : 0.0;
}

int DrillMode() {
    return WrapIndex(windoor_tool::LegInt(OptLeg::kWinDrillMode, WinDoor::kDrillAuto), 3);
}

}  // namespace windoor

bool UprightFrame(RectTool& t, CSys<double>& out) {
    CSys<double> cs;
    if (!t.CalcToolRCSys(cs))
        return false;
    const Vec3<double> I = cs.I.Normalized(), J = cs.J.Normalized();
    const double X = t.SizeX(), Y = t.SizeY();
    out = CSys<double>(I * X, J * Y, cs.K.Normalized(), cs.O - I * (X / 2) - J * (Y / 2));
    return true;
}

// The sketcher gets its options and size first, then each placement its slots and browser, and
// last the sketcher is given the adapter over the first browser. That adapter needs m_browsers[0],
// so it can only be made after the loop.
st_WinDoorData::st_WinDoorData()
    : LwToolRecord(RectTool::Create(), windoor_tool::down_viewport_windoor, windoor_tool::kWinDoorShape) {
    RectTool& t = Rect();
    Opt* tree = g_opt.IsNull() ? nullptr : g_opt.GetM();
    if (RectToolOpt* opt = tree ? tree->At<RectToolOpt>(Opt::kRect) : nullptr)
        t.IniModeDim(*opt, true);
    if (Tag* size = toolpanel::TreeTag(Opt::kRectSize))
        t.SetSize(*size);
    if (Tag* orient = toolpanel::SetTag(Opt::kRect, RectToolOpt::kOrientHV))
        t.GetTagTM(CsTool::kOrientHV)->ConnectOptRecur(*orient);

    // One browser a placement, over its window and its door slot.
    const bool fromRecord = windoor_tool::Leg() != nullptr;
    for (int j = 0; j < kPlacements; ++j) {
        LibSlot* slots[2] = {&m_slots[j][0], &m_slots[j][1]};
        m_slots[j][0] = ReadLegLibSlot(windoor_tool::WindowBlock(j));
        m_slots[j][1] = ReadLegLibSlot(windoor_tool::DoorBlock(j));
        // Without a legacy record the kinds are set here, so that slot 0 is still the window slot
        // and slot 1 the door slot.
        if (!fromRecord) {
            m_slots[j][0].kind = windoor_tool::kWindowKind;
            m_slots[j][1].kind = windoor_tool::kDoorKind;
        }
        auto* lib = new CShapeLibrary;
        m_browsers.Add(lib, kPlacements);
        lib->IniElemRootPathNotify(&elems, windoor_tool::PresetPath());
        // The pointers lead into m_slots, the same slots StoreSlots later writes to the record.
        // They are handed over before the library index is chosen, since that index (0 window, 1
        // door) picks between them.
        lib->SetSlots(slots, 2);
        lib->ChangeLibIndex_LOCK(windoor::LibType(j), true);
    }
    m_corn.MoveObj(new ShapeLibCorn(*m_browsers[0]));
    t.SetShapeLib(m_corn.GetM());
    t.IniDefBut();
    if (Tag* fix = toolpanel::TreeTag(Opt::kFix))
        t.IniFix(*fix);
    if (RectCorn* corn = Corn())
        if (int* on = corn->GetTagTM(RectCorn::kEnabled)->IntM())
            *on = 1;
    FocusTool();
}

st_WinDoorData::~st_WinDoorData() {
    // The sketch keeps the browser's adapter without owning it, and the
    // panel's callbacks must not reach the browsers that go with the record.
    if (!tool.IsNull())
        Rect().SetShapeLib(nullptr);
    for (int j = 0; j < m_browsers.Count(); ++j)
        if (g_shape_lib_F && g_shape_lib_F == m_browsers[j])
            g_shape_lib_F = nullptr;
    // The choices are written here as well as in EndGeometry, so they reach the legacy record
    // however the tool ends.
    StoreSlots();
    // The adapter refers to browser 0 and therefore goes before the browsers do.
    m_corn.ResetObj();
    m_browsers.Reset();
}

// The cast holds because the constructor passes RectTool::Create() to the base. The tool must
// exist, which is why the destructor tests it before calling this.
RectTool& st_WinDoorData::Rect() {
    return static_cast<RectTool&>(*tool.GetM());
}

// Null when the sketcher has no corner tag, the tag is empty or its cell is of another kind, so
// callers that dereference the result test it first.
RectCorn* st_WinDoorData::Corn() {
    RectTool& t = Rect();
    Cell* c = RectTool::kCorn < t.TagCount() ? t.GetTagTM(RectTool::kCorn)->GetM() : nullptr;
    return c && c->IsInherited(RectCorn::kCellKey) ? static_cast<RectCorn*>(c) : nullptr;
}

HostXPanelID st_WinDoorData::Panel() {
    return PanelWinDoor(*this);
}

CShapeLibrary* st_WinDoorData::Browser(int j) {
    return j >= 0 && j < m_browsers.Count() ? m_browsers[j] : nullptr;
}

// The empty list is turned away first, since an index cannot be wrapped into a count of 0. The
// wrapped index is stored back, so the browser shows the same preset that the build uses.
Shape3D* st_WinDoorData::ChosenShape(int j) {
    CShapeLibrary* lib = Browser(j);
    if (!lib || lib->PresetCount() <= 0)
        return nullptr;
    const int i = WrapIndex(lib->PresetIndex(), lib->PresetCount());
    lib->SetPresetIndex(i);
    if (!lib->IsPresetValid(i))
        return nullptr;
    OldLibFile* file = lib->ShapeMP();
    return file && file->IsInherited(Shape3D::kCellKey) ? static_cast<Shape3D*>(file) : nullptr;
}

void st_WinDoorData::StoreSlots() {
    for (int j = 0; j < kPlacements; ++j) {
        StoreLegLibSlot(m_slots[j][0], windoor_tool::WindowBlock(j));
        StoreLegLibSlot(m_slots[j][1], windoor_tool::DoorBlock(j));
    }
}

void st_WinDoorData::Rotate90() {
    OptLeg* leg = g_opt_leg.IsNull() ? nullptr : g_opt_leg.GetM();
    if (!leg)
        return;
    const int j = windoor::CurrentPlacement();
    // Turns already brings the stored value into 0 to 3, so the step runs 0, 1, 2, 3 and back to
    // 0: (3 + 1) % 4 = 0.
    leg->SetInt(OptLeg::kWinQuarterTurns + 4 * j, (windoor::Turns(j) + 1) % 4);
}

void st_WinDoorData::DrawHelpers(Viewport& vpt) {
    Rect().DrawHelpers(vpt, windoor_tool::LegInt(OptLeg::kWinShowDim) != 0);
}

void st_WinDoorData::EndGeometry() {
    LwToolRecord::EndGeometry();
    StoreSlots();
}

// Collects the placements from the legacy record, lets WinDoor fit them into the upright frame,
// cuts the drill into the wall and then writes the shapes. Null means built or nothing to build;
// any other result is the text for the user.
const char* st_WinDoorData::BuildTool(st_MeshEditOp* /*op*/) {
    RectTool& t = Rect();
    GObj* bg = ObjM();
    const double tol = DrawnViewThresh();
    const char* error = nullptr;
    const WinDoorObjOpt* opt = g_opt.IsNull() ? nullptr : g_opt.Get()->At<WinDoorObjOpt>(Opt::kWinDoor);
    // The record's doubles that this build reads are named by address: the three placement
    // offsets, 8 bytes apart, and the depth. A refusal returns before anything is begun.
    if (const char* why = OptBuildRefusal(
            {opt}, {OptLeg::kWinOffset, OptLeg::kWinOffset + 8, OptLeg::kWinOffset + 16, OptLeg::kWinDepth},
            {OptLeg::kWallUV}))
        return why;
    if (bg && t.IsPhased() && t.SizeX() > tol && t.SizeY() > tol) {
        elems.BuildBegin(lw_wrap.GetM());
        Shape3D* shapes[kPlacements] = {};
        double offsets[kPlacements] = {};
        int32_t turns[kPlacements] = {};
        for (int j = 0; j < kPlacements; ++j) {
            // Only enabled placements ask for their shape, because asking may load a file. The
            // others stay null, while their offsets and turns are filled in all the same.
            if (windoor::IsPlacementEnabled(j))
                shapes[j] = ChosenShape(j);
            offsets[j] = windoor::Offset(j);
            turns[j] = windoor::Turns(j);
        }
        CSys<double> frame;
        if (!UprightFrame(t, frame))
            return nullptr;
        // The qualified call runs BTool's own Reset, even where RectTool overrides it.
        t.BTool::Reset();
        WinDoor wd(elems, bg, Corn(), shapes, offsets, turns);
        wd.polInst = std::clamp(windoor_tool::LegInt(OptLeg::kShapeInstances), 0, 1);
        wd.drillMode = windoor::DrillMode();
        const OptLeg* leg = windoor_tool::Leg();
        const double depth = leg ? leg->GetDouble(OptLeg::kWinDepth) : 0;
        wd.userDepth = std::isfinite(depth) ? depth : 0;
        SObject<Polys> drill;
        if (wd.CreateWinDoor(drill, frame, tol)) {
            if (!drill.IsNull() && drill->pols.Count() > 0) {
                // A negative index means there is no wall volume to cut. The drill is still shown
                // and the shapes are still written.
                if (wd.frontVol >= 0) {
                    // The two failures differ: a refused cut sets error, which also keeps the
                    // shapes from being written below, while a cut that would open the wall only
                    // informs the user and the shapes still go in.
                    const WindowObj::CutResult cut =
                        WindowObj::CutDrill(elems, bg->GeomM()->vols, wd.frontVol, *drill, tol);
                    if (cut == WindowObj::kCutRefused)
                        error = "The opening could not be written.";
                    else if (cut == WindowObj::kCutOpen)
                        windoor_tool::Info(
                            "The opening would leave the wall open: the wall is kept as it was.");
                }
                // The drill shows where the opening is, cut or not.
                t.AddGizmoCage(*drill);
            }
            if (!error)
                if (GObjGeom* g = wd.Geom()) {
                    // Refusals of polygons and of shape instances are added up, so one failed
                    // instance among many is enough for the error. Writing goes on after a
                    // failure, and null instances are passed over without counting.
                    int refused = elems.WritePolys(g->polys.pols, g->polys.uvMaps, nullptr);
                    for (int i = 0; i < g->polys.shpInsts.Count(); ++i)
                        if (ShpInst* inst = g->polys.shpInsts[i]; inst && !elems.WriteShpInst(*inst))
                            ++refused;
                    if (refused != 0)
                        error = "The windows and doors could not be written.";
                }
        }
    }
    // The surfaces the shapes brought get their colours.
    if (t.IsPhased())
        elems.WriteMat();
    // Reached with or without an error, so the materials above are written in both cases.
    return error;
}

int Activate_q_WinDoorTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return LwToolRecordCallbacks<st_WinDoorData>::Activate(version, global, local, LwToolSlots{});
}
