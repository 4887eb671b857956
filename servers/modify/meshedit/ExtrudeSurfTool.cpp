// "Extrude": the surfaces selected in the host (polygons as flat surfaces,
// and flat NURBS surfaces) become the first zone of the pick tool; every
// zone with a distance pushes its surfaces along their normals, closed by
// "Thickness". The result is written before the sources go.

#include <cmath>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/base/Remap.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "options/drawing/ProfileOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditTools.h"
#include "tools/framework/zones/SurfZone.h"
#include "view/ESurPick.h"
#include "tools/sketch/ExtrSurfTool.h"

namespace {

LwViewport extrude_down_viewport;

// One set, read whole; its engine (the scene's) is the pick tool's object.
constexpr LwToolShape kExtrudeShape{
    .snapSet = false, .obj = false, .volumes = false, .adjustSkipAlt = true, .endCopyUcs = false};

double ZoneDist(const Zone& z) {
    const BTag* t = z.TagCount() > 0 ? z.GetTag(0) : nullptr;
    const Cell* c = t ? t->Get() : nullptr;
    return c && c->IsInherited(DblCell::kCellKey) ? static_cast<const DblCell*>(c)->m_val : 0;
}

}  // namespace

st_ExtrudeData::st_ExtrudeData() : LwToolRecord(nullptr, extrude_down_viewport, kExtrudeShape) {
    if (CSnap* s = snapSnap.GetM())
        tool.MoveObj(new ExtrSurfTool(*s, 1));
    if (ExtrSurfTool* t = Pick())
        toolpanel::WriteInt(t->GetTagM(ExtrSurfTool::kGrouping),
                            toolpanel::OptInt(Opt::kExtrude, ExtrudeOpt::kGrouping) != 0 ? 1 : 0);
    FocusTool();
}

ExtrSurfTool* st_ExtrudeData::Pick() {
    return static_cast<ExtrSurfTool*>(tool.GetM());
}

void st_ExtrudeData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, op);
    CSnap* s = snapSnap.GetM();
    ExtrSurfTool* t = Pick();
    if (!s || !t)
        return;
    s->ResetGeom();
    s->Alloc(true, false, true, false, false, false);
    GObjGeom* g = s->Geom();
    if (!g)
        return;
    g->polys.PolysToFSurf(nullptr);
    g->polys.NSurfToFSurf(1e-10);
    // A surface pick for every surface selected in the host: they form the
    // first zones.
    Container<GeomPick<double>> picks;
    for (int i = 0; i < g->polys.surfs.Count(); ++i)
        if (const Surf* sf = g->polys.surfs[i]; sf && sf->elemIndex >= 0 && elems.IsElemSel(sf->elemIndex)) {
            auto* p = new ESurPick<double>();
            p->ItemIdx = i;
            picks.Add(p, 16);
        }
    DynamicArray<Interval> ranges;
    ranges.Add(Interval(0, picks.Count()), 1);
    // A hover leaves the tool undecided, so the picks are added.
    if (LwScene* scene = lw_scene.GetM())
        t->MouseHover(*scene->EventM(), *scene);
    t->ProcessingPicksToZones(picks, ranges, true);
}

void st_ExtrudeData::SetZoneValue(double v) {
    ExtrSurfTool* t = Pick();
    if (!t)
        return;
    t->SetValues(v);
    // Zones without a handle take the distance into their first tag.
    for (int g = 0; g < t->ZoneGroupCount(); ++g)
        for (int z = 0; z < t->Group(g).Count(); ++z)
            if (Zone* zone = t->GroupM(g)[z]; zone && zone->TagCount() > 0)
                toolpanel::WriteDbl(zone->GetTagM(0), v);
}

bool st_ExtrudeData::ZoneValue(double& out) {
    ExtrSurfTool* t = Pick();
    if (!t)
        return false;
    if (const double* v = t->ValueP()) {
        out = *v;
        return true;
    }
    // Surface zones keep their distance in their first tag.
    for (int g = 0; g < t->ZoneGroupCount(); ++g)
        for (int z = 0; z < t->Group(g).Count(); ++z)
            if (const Zone* zone = t->Group(g)[z]) {
                out = ZoneDist(*zone);
                return true;
            }
    return false;
}

const char* st_ExtrudeData::BuildTool(st_MeshEditOp* /*op*/) {
    CSnap* s = snapSnap.GetM();
    ExtrSurfTool* t = Pick();
    GObjGeom* g = s ? s->Geom() : nullptr;
    if (!g || !t || t->ZoneGroupCount() == 0)
        return nullptr;
    const EditTool::ZoneGroup& zones = t->Group(0);
    elems.BuildBegin(lw_wrap.GetM());
    Polys out(elems);
    Remap<double> remap(out.pnts, g->polys.pnts, e_RemapMode_Leg);
    const int thick = toolpanel::OptInt(Opt::kExtrude, ExtrudeOpt::kThickness);
    const e_ThicknessMode mode = e_ThicknessMode(WrapIndex(thick, 3));
    DynamicArray<int> sources, idx;
    for (int z = 0; z < zones.Count(); ++z) {
        const SurfZone* sz = dynamic_cast<const SurfZone*>(zones[z]);
        const double d = sz ? ZoneDist(*sz) : 0;
        // A distance of 0 (or one that is not finite) keeps the zone's surfaces.
        if (!sz || d == 0 || !std::isfinite(d))
            continue;
        idx.ReAlloc(0);
        sz->ExportSurfI(idx);
        if (idx.Count() == 0)
            continue;
        g->polys.ExtrudeNurbs(out, remap, idx, mode, d);
        for (int i = 0; i < idx.Count(); ++i)
            sources.Add(idx[i], 16);
    }
    if (sources.Count() == 0)
        return nullptr;
    out.FSurfToPolys();
    DynamicArray<int> gone;
    for (int i = 0; i < sources.Count(); ++i)
        if (const Surf* sf =
                sources[i] >= 0 && sources[i] < g->polys.surfs.Count() ? g->polys.surfs[sources[i]] : nullptr)
            gone.Add(sf->elemIndex, 16);
    const int refused =
        elems.WritePolys(out.pols, out.uvMaps, nullptr) + elems.WriteSurfaces(out.surfs, out.pnts);
    if (!RemoveWhenWritten(elems, refused + elems.refusedWrites, gone))
        return modsrv::kWriteError;
    return nullptr;
}

int st_ExtrudeData::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    if (scene)
        scene->EventM()->Down(e, m_downVpt);
    // The alternate button clones: the tool does not see the click.
    if (e && (e->flags & HOST_TOOLF_ALTBUTTON)) {
        testCode = HOST_TOOL_TEST_CLONE;
        return 1;
    }
    if (scene && !tool.IsNull())
        tool.GetM()->MouseDown(*scene->EventM(), *scene);
    testCode = HOST_TOOL_TEST_UPDATE;
    return 1;
}

f_ToolDrawFlag st_ExtrudeData::DrawFlags() const {
    return f_ToolDrawFlag(toolpanel::OptInt(Opt::kExtrude, ExtrudeOpt::kShowDim) != 0 ? 7 : 5);
}

HostXPanelID st_ExtrudeData::Panel() {
    return PanelExtrude(*this);
}

int Activate_Extrude(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<st_ExtrudeData>::Activate(version, global, local, slots);
}
