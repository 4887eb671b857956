// "Profile": the record over the profile sketcher and its library browser;
// every build sweeps (or lofts) the chosen shape along the picked rails,
// writes the whole result and only then removes the picked curves.

#include "servers/modify/meshedit/ProfileSweepTool.h"

#include <cmath>
#include <cstdio>

#include "data_structures/cell/Tag.h"
#include "foundation/system/SysIO.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "library/Shape.h"
#include "objects/gobj/GObjGeom.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/OptLeg.h"
#include "options/drawing/ProfileOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/ProfileSweep.h"
#include "servers/stairs/RailingTools.h"
#include "tools/framework/Viewport.h"
#include "tools/sketch/ProfileTool.h"

namespace {

// Runs a host tool that turns a library shape and picked rails into geometry. The constructor sets
// up a sketcher and a shape browser, and ReadMesh turns the host's selection into the sketcher's
// first zones. BuildTool takes the shape from the browser and the rails from the sketcher, and
// chooses polygons or lofted surfaces by one option. A single array of frames is shared: each
// build empties and refills it, the drawing code reads it, and End clears it.
LwViewport profile_down_viewport;

// One set over the primary layer; its engine (the scene's) is the
// sketcher's object; the engine's geometry goes at the end.
constexpr LwToolShape kProfileShape{.snapSet = false,
                                    .obj = false,
                                    .volumes = false,
                                    .adjustSkipAlt = true,
                                    .endFreeSnap = false,
                                    .endCopyUcs = false};

// The rail frames of the last build, for "Show Profiles XY".
DynamicArray<CSys<double>> s_profileFrames;

// A missing tag or one without data reads as 0, so in BuildTool an absent option means no ground
// alignment and the polygon branch.
int TreeInt(int tag) {
    const Tag* t = toolpanel::TreeTag(tag);
    return t && t->IsData() ? t->Int() : 0;
}

// The cell's type is tested before the cast. An absent tag, another cell type or a non-finite
// coordinate gives the middle, (0.5, 0.5).
Vec2<double> Pivot() {
    const Tag* t = toolpanel::SetTag(Opt::kProfile, ProfileObjOpt::kPivot);
    const Cell* c = t ? t->Get() : nullptr;
    const auto* v = c && c->IsInherited(Vec2DCell::kCellKey) ? static_cast<const Vec2DCell*>(c) : nullptr;
    return v && std::isfinite(v->m_val.x) && std::isfinite(v->m_val.y) ? v->m_val : Vec2<double>(0.5, 0.5);
}

// "Rail Divisions" of the legacy record held to what a sweep takes; the
// user is told when a stored value is out of range.
int RailDivisions() {
    const int stored = modsrv::LegInt(OptLeg::kRailDivisions);
    bool held = false;
    const int div = profilesweep::RailDivisionsInRange(stored, &held);
    if (held)
        if (SysIO* sys = SysM()) {
            char text[96];
            std::snprintf(text, sizeof text, "Rail Divisions %d is held to %d.", stored, div);
            sys->MessageWarning(text, nullptr);
        }
    // The held value is returned even when there is no SysIO to show the warning.
    return div;
}

}  // namespace

// The reference is to the shared array itself, so its contents change with the next build and are
// gone after End.
const DynamicArray<CSys<double>>& ProfileFrames() {
    return s_profileFrames;
}

st_ProfileData::st_ProfileData() : EdgePickRecord(nullptr, profile_down_viewport, kProfileShape) {
    Tag* placement = toolpanel::SetTag(Opt::kProfile, ProfileObjOpt::kPlacement);
    Tag* endMode = toolpanel::SetTag(Opt::kProfile, ProfileObjOpt::kEndMode);
    // The sketcher works on the record's snap object when there is one. The options are wired in
    // only if both tags exist too; otherwise a plain sketcher is made, so the tool slot is filled
    // on every path.
    CSnap* s = snapSnap.GetM();
    if (s && placement && endMode) {
        auto* t = new ProfileTool(*s, *placement, *endMode);
        t->GetTagTM(ProfileTool::kEndMode)->ConnectOptRecur(*endMode);
        tool.MoveObj(t);
    } else {
        tool.MoveObj(s ? new ProfileTool(*s) : new ProfileTool);
    }
    if (s)
        Pick().IniExSceneObj(*s);
    // The two library slots lie 32 apart in the legacy record; StoreSlots writes them back to the
    // same two places.
    m_slots[0] = ReadLegLibSlot(OptLeg::kProfLib);
    m_slots[1] = ReadLegLibSlot(OptLeg::kProfLib + 32);
    // The browser gets pointers to the record's own slots, which are the members StoreSlots later
    // saves.
    LibSlot* slots[2] = {&m_slots[0], &m_slots[1]};
    CShapeLibrary* l = new CShapeLibrary;
    lib.MoveObj(l);
    l->IniElemRootPathNotify(&elems, GlobalPresetPath());
    l->SetSlots(slots, 2);
    SwitchLibrary();
    Pick().IniPAxisBut();
    FocusTool();
    testCode = HOST_TOOL_TEST_UPDATE;
}

// The cast is unchecked and relies on the constructor, which puts a ProfileTool in the slot in
// each of its branches.
ProfileTool& st_ProfileData::Pick() {
    return *static_cast<ProfileTool*>(tool.GetM());
}

void st_ProfileData::SwitchLibrary() {
    if (CShapeLibrary* l = lib.GetM())
        l->ChangeLibIndex_LOCK(WrapIndex(modsrv::LegInt(OptLeg::kProfLibType), 2), true);
}

void st_ProfileData::StoreSlots() {
    StoreLegLibSlot(m_slots[0], OptLeg::kProfLib);
    StoreLegLibSlot(m_slots[1], OptLeg::kProfLib + 32);
}

void st_ProfileData::ReadMesh(st_MeshEditOp* op) {
    // The old elements are dropped before the layer is read, so a second read doesn't add to the
    // first.
    elems.Reset(false);
    elems.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, op);
    CSnap* s = snapSnap.GetM();
    if (!s)
        return;
    s->ResetGeom();
    s->Alloc(true, false, true, false, false, false);
    GObjGeom* g = s->GeomM();
    if (!g)
        return;
    // Faces become surfaces first, and only then are the polygon arrays emptied; the other order
    // would leave nothing to convert. After this the selected faces can be picked through their
    // surface edges.
    g->polys.PolysToFSurf(nullptr);
    g->polys.pols.Reset();
    g->polys.uvMaps.Reset();
    g->polys.polTopo.Reset();
    // The host's selection: its curves' segments and its surfaces' outer
    // edges, one interval, added as the first rails.
    Container<GeomPick<double>> picks;
    s->CalcSelCurSegPics(picks);
    s->CalcSelSurfEdgPics(picks);
    if (picks.Count() == 0)
        return;
    DynamicArray<Interval> ranges;
    // One interval spans both kinds of pick: 4 curve segments and 3 surface edges give the
    // interval 0 to 7.
    ranges.Add(Interval(0, picks.Count()), 1);
    ProfileTool& t = Pick();
    if (LwScene* scene = lw_scene.GetM())
        t.MouseHover(*scene->EventM(), *scene);
    t.ProcessingPicksToZones(picks, ranges, true);
}

double st_ProfileData::ShapeProportion() {
    CShapeLibrary* l = lib.GetM();
    if (!l || l->PresetCount() <= 0)
        return 0;
    // A width of 2 and a height of 1 give 0.5. The width is tested before the division, and 0
    // stands for "no proportion", which the loft branch replaces with 1.
    const ::Shape* s = dynamic_cast<const ::Shape*>(l->ShapeMP());
    return s && s->IsPresetValid() && s->dim.x > 0 && std::isfinite(s->dim.y / s->dim.x) ? s->dim.y / s->dim.x
                                                                                         : 0;
}

const char* st_ProfileData::BuildTool(st_MeshEditOp* /*op*/) {
    // Emptied before any early return, so a build that makes nothing doesn't leave the frames of
    // an earlier one on show.
    s_profileFrames.ReAlloc(0);
    ProfileTool& t = Pick();
    CShapeLibrary* l = lib.GetM();
    // Having no rails or no shape is not an error: the build ends with null before anything is
    // written or removed.
    if (t.ZoneGroupCount() == 0 || t.Group(0).Count() == 0 || !l || l->PresetCount() <= 0)
        return nullptr;
    ::Shape* shape = dynamic_cast<::Shape*>(l->ShapeMP());
    if (!shape || !shape->IsPresetValid())
        return nullptr;
    t.Refresh();
    const int kind = l->Kind();
    // Only library kinds 0 and 1 supply curves; any other kind leaves the source null and ends the
    // build.
    Curs* src = kind == 0 || kind == 1 ? shape->CursMP() : nullptr;
    Curs work;
    if (!src || !profilesweep::PrepareShape(work, *src, flipH != 0, flipV != 0))
        return nullptr;
    const double proportion = ShapeProportion();
    const int div = RailDivisions();
    // Adding 8 before the remainder keeps a small negative axis in 0 to 7: -1 becomes 7, and 3
    // stays 3.
    const int axis = (RailingPortAxis() + 8) % 8;
    const bool alignGround = TreeInt(Opt::kProfileAlign) != 0;
    const Vec2<double> pivot = Pivot();
    elems.BuildBegin(lw_wrap.GetM());
    // These two counts decide the end of the build: without a write no curve is listed for
    // removal, and the refusals are passed to RemoveWhenWritten.
    int refused = 0, written = 0;
    if (TreeInt(Opt::kPolygonsNurbs) == 0) {
        Curs rails;
        profilesweep::RailHandles h;
        if (t.ExportRailsLegacy(rails, h.pts, h.diameters, h.angles, h.idx)) {
            profilesweep::PolySweepOptions o;
            o.groundAxis = axis;
            o.alignGround = alignGround;
            o.handleMode = modsrv::LegInt(OptLeg::kProfDimAngleMode);
            o.caps = modsrv::LegInt(OptLeg::kProfExtrudeFlag) != 0;
            o.pivot = pivot;
            o.railDivisions = div;
            o.freezeErr = modsrv::LegDbl(OptLeg::kProfFreezeErr);
            o.proportion = proportion;
            OptLeg* leg = g_opt_leg.GetM();
            o.uv = leg ? &leg->UvBlock(OptLeg::kProfUV) : nullptr;
            o.uvName = get_active_UVmap_name();
            // The callback counts a batch as written before its result is known; a failed write
            // shows up in the refused count instead.
            refused += profilesweep::SweepPolys(elems, work, rails, h, o, s_profileFrames, [&](Polys& m) {
                ++written;
                return elems.WritePolys(m.pols, m.uvMaps, nullptr);
            });
        }
    } else {
        // One flag per curve of the shape, in curve order, with 0 for a missing curve, so that
        // index k means the same curve in both arrays.
        DynamicArray<int> closedFlags;
        for (int k = 0; k < work.CurCount(); ++k)
            closedFlags.Add(work.CurAt(k) && work.CurAt(k)->closed != 0 ? 1 : 0, 4);
        profilesweep::LoftOptions o;
        o.groundAxis = axis;
        o.alignGround = alignGround;
        o.railDivisions = div;
        o.proportion = proportion > 0 ? proportion : 1;
        o.pivot = pivot;
        Polys out(elems);
        const EditTool::ZoneGroup& zones = t.Group(0);
        for (int z = 0; z < zones.Count(); ++z)
            if (const auto* zone = dynamic_cast<const ProfileZone*>(zones[z]))
                profilesweep::LoftZone(out, *zone, work, closedFlags, o, s_profileFrames);
        // All zones are lofted into one object first, so the model is written once, after both
        // conversions. With no surfaces, nothing counts as written.
        if (out.surfs.Count() > 0) {
            out.NSurfToFSurf(1e-10);
            out.FSurfToPolys();
            refused += WriteModel(elems, out);
            ++written;
        }
    }
    // The picked curves go only after a whole write of something.
    DynamicArray<int> gone;
    if (written > 0 && modsrv::LegInt(OptLeg::kProfKeepCurves) == 0) {
        DynamicArray<int> curves;
        t.ExportCurI(curves);
        // The exported indices refer to the snap object's curves. Each is translated to its host
        // element, and curves without one (a negative hostElem) are passed over.
        const GObjGeom* g = snapSnap.Get() ? snapSnap.Get()->Geom() : nullptr;
        for (int i = 0; g && i < curves.Count(); ++i)
            if (const Cur* c = g->curs.CurAt(curves[i]); c && c->hostElem >= 0)
                gone.Add(c->hostElem, curves.Count());
    }
    // Refusals from this build and those counted by the element set are added together, and a
    // false result becomes the write error the caller gets.
    if (!RemoveWhenWritten(elems, refused + elems.refusedWrites, gone))
        return modsrv::kWriteError;
    return nullptr;
}

void st_ProfileData::End() {
    s_profileFrames.ReAlloc(0);
    LwToolRecord::End();
    StoreSlots();
    testCode = HOST_TOOL_TEST_NOTHING;
}

// The dimension option wins: when it is on, the handle option isn't looked at.
f_ToolDrawFlag st_ProfileData::DrawFlags() const {
    if (modsrv::LegInt(OptLeg::kProfShowDims) != 0)
        return f_ToolDraw_HndVal;
    return modsrv::LegInt(OptLeg::kProfShowHandles) != 0 ? f_ToolDraw_Hnd : f_ToolDraw_Buttons;
}

void st_ProfileData::DrawHelpers(Viewport& vpt) {
    if (modsrv::LegInt(OptLeg::kProfShowXY) == 0)
        return;
    for (int i = 0; i < s_profileFrames.Count(); ++i)
        vpt.DRAW_CSYS_XY(s_profileFrames[i], e_Col(3), 50);
}

void st_ProfileData::SetDefaultDiameter() {
    CShapeLibrary* l = lib.GetM();
    if (!l || l->PresetCount() <= 0)
        return;
    const ::Shape* s = dynamic_cast<const ::Shape*>(l->ShapeMP());
    if (!s || !s->IsPresetValid() || !std::isfinite(s->dim.x))
        return;
    ProfileTool& t = Pick();
    // The handle mode is set to 0 and the sketcher refreshed before the value is written, so that
    // it lands on diameters; Rotate90 uses mode 1 for angles.
    toolpanel::WriteChoice(t.GetTagM(ProfileTool::kHndMode), 0);
    t.Refresh();
    t.SetValues(s->dim.x);
    testCode = HOST_TOOL_TEST_UPDATE;
}

void st_ProfileData::Rotate90() {
    ProfileTool& t = Pick();
    toolpanel::WriteChoice(t.GetTagM(ProfileTool::kHndMode), 1);
    t.Refresh();
    // The angle is in radians, pi / 2, and is added to what is there, so four calls add one full
    // turn.
    t.AddValues(1.5707963267948966);
    testCode = HOST_TOOL_TEST_UPDATE;
}

HostXPanelID st_ProfileData::Panel() {
    return PanelProfile(*this);
}

int Activate_q_ProfileTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<st_ProfileData>::Activate(version, global, local, slots);
}
