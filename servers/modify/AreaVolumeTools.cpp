// "Area" and "Volume": each click measures the picked face (Area in
// "object" mode and Volume: with every face joined to it) and leaves the
// dimension over the corners of the triangles covering the faces.

#include <cstdlib>

#include "foundation/system/SysIO.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/LwScene.h"
#include "options/OptLeg.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyShared.h"

namespace {

// Turns a click into an area or volume dimension on the mesh. Down only stores the event and sets
// a flag; the next BuildTool consumes the flag, picks a face through the snap engine, gathers the
// faces to measure, triangulates a copy of them and writes the dimension on the host's own points.
// ReadMesh must have filled the element set first, because both the picking and the way back to
// host points rely on it. Refusals are told to the user and return null, while a failed write
// returns an error text.
LwViewport area_down_viewport;
LwViewport volume_down_viewport;

// One set, the selection of the primary layer, and an engine over it that
// the scene does not snap through; no sketcher, no GObj.
constexpr LwToolShape kAreaShape{.snapSet = false, .obj = false, .snap = false, .volumes = false};

void Tell(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageError(text, nullptr);
}

// The face the event picks; -1 for none.
int PickedFace(CSnap& snap, const BEvent& ev) {
    // The picked index is checked against the polygon array, and against a null entry, so the
    // caller can use any result of 0 or more directly as an index.
    if (!snap.PickPolygon(ev))
        return -1;
    const SnapPnt* best = snap.Res().Best();
    const Polys* ps = snap.PolysM();
    const int item = best && best->Pick() ? best->Pick()->ItemI() : -1;
    return ps && item >= 0 && item < ps->pols.Count() && ps->pols[item] ? item : -1;
}

}  // namespace

st_AreaVolumeData::st_AreaVolumeData(bool volume)
    : LwToolRecord(nullptr, volume ? volume_down_viewport : area_down_viewport, kAreaShape),
      m_volume(volume) {
    // This engine works over the record's own set, the one ReadMesh fills, so picked faces and
    // point indices refer to the same elements that are later mapped back to host points.
    snapSnap.MoveObj(new CSnap(elems, LegSnapOptions()));
}

void st_AreaVolumeData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(false);
}

void st_AreaVolumeData::EndGeometry() {
    if (CSnap* s = snapSnap.GetM())
        s->ResetGeom();
}

int st_AreaVolumeData::Down(const HostToolEvent* e) {
    if (LwScene* scene = lw_scene.GetM())
        scene->EventM()->Down(e, m_downVpt);
    // Down does not measure, as there is no edit operation here; the flag leaves the work to the
    // next build.
    click = 1;
    testCode = HOST_TOOL_TEST_CLONE;
    return 1;
}

const char* st_AreaVolumeData::BuildTool(st_MeshEditOp* op) {
    const bool clicked = click != 0;
    // Cleared before any return, so a build that no new click caused measures nothing and cannot
    // write the same dimension twice.
    click = 0;
    CSnap* snap = snapSnap.GetM();
    const LwScene* scene = lw_scene.Get();
    const int face = clicked && snap && scene ? PickedFace(*snap, *scene->EventC()) : -1;
    if (face < 0)
        return nullptr;
    const Polys& ps = *snap->PolysM();
    // Holds the picked face alone, or with it the faces connected to it. For a cube clicked on one
    // side that is 1 face in the single-face area mode and 6 for a volume.
    DynamicArray<int> measured;
    if (m_volume || modsrv::LegInt(OptLeg::kAreaMode) != 0)
        ps.CalculateConnected_slow(measured, nullptr, face);
    else
        measured.Add(face, 1);
    DynamicArray<int> hostElems;
    ps.ExportElemPolys(hostElems, measured);
    const uint32_t kind = m_volume ? HOST_ID_QVOL : HOST_ID_QARE;
    // Asked before the triangulation, with the kind included, so an area on these faces is looked
    // up separately from a volume.
    if (elems.isDimensionAssignedOnPolygons(hostElems, op, kind)) {
        Tell(m_volume ? measure::kVolumeAssigned : measure::kAreaAssigned);
        return nullptr;
    }

    // The triangles over the snap engine's points.
    Polys tri(elems);
    // The faces are exported to a separate set because the triangulation below rewrites polygons,
    // and the engine's own must stay intact for later picks.
    ps.ExportPolysUVslow(tri, measured);
    tri.polTopo.AllocPntPolI();
    // The count is taken before the loop, so polygons appended while splitting are not visited.
    // Triangles are left as they are.
    for (int i = 0, n = tri.pols.Count(); i < n; ++i)
        if (tri.pols[i] && tri.pols[i]->Count() > 3)
            tri.TriplePolygonUV(i);
    tri.ShrinkNull();
    if (m_volume) {
        // Splitting and shrinking changed the polygon list, so the topology is built again before
        // the closed-volume test uses it.
        tri.polTopo.AllocPntPolI();
        if (!tri.IsPolVolumeObj()) {
            Tell(measure::kNotVolume);
            return nullptr;
        }
    }
    // A flat list with three points for each triangle, shared corners repeated: one quad gives 2
    // triangles and 6 entries.
    Elements::HostPnts corners;
    for (int i = 0; i < tri.pols.Count(); ++i) {
        const Pol* p = tri.pols[i];
        if (!p || p->Count() != 3)
            continue;
        for (int c = 0; c < 3; ++c) {
            const int k = p->corners[c];
            // An index outside the point array becomes -1 and fails the test below, which stops
            // the whole dimension instead of writing one with a corner left out.
            const int src = k >= 0 && k < tri.pnts.Count() ? tri.pnts[k].srcIndex : -1;
            // Every corner is a host point of the selection.
            if (src < 0 || src >= elems.readPnts.Count() || !elems.readPnts[src])
                return measure::kDimWriteError;
            corners.Add(elems.readPnts[src], 3 * tri.pols.Count());
        }
    }
    // Faces that leave no triangle, such as two-point polygons, end quietly without a dimension.
    if (corners.Count() == 0)
        return nullptr;
    const bool random = modsrv::LegInt(m_volume ? OptLeg::kVolumeColorMode : OptLeg::kAreaColorMode) != 0;
    // The random choice gives a colour index from 0 to 12; otherwise the one from the options is
    // used.
    const int colour = random ? std::rand() % 13 : modsrv::LegInt(OptLeg::kMeasureSketchColor);
    return measure::WriteDimension(op, corners.Data(), corners.Count(), kind, colour, true)
               ? nullptr
               : measure::kDimWriteError;
}

HostXPanelID st_AreaVolumeData::Panel() {
    return m_volume ? PanelVolume(*this) : PanelArea(*this);
}

int Activate_q_AreaTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    // No handles are offered, so the slots for counting, placing and dragging them are null.
    slots.count = slots.handle = slots.adjust = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_AreaData>::Activate(version, global, local, slots);
}

int Activate_q_VolumeTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = slots.handle = slots.adjust = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_VolumeData>::Activate(version, global, local, slots);
}
