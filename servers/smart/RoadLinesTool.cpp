// "Road Lines": the selected NURBS curves of the primary layer replaced, at
// every build, by their markings in the sketch colour; no handles, the
// panel's changes rebuild.

#include <algorithm>
#include <cmath>

#include "geometry/loops/Curs.h"
#include "host/adapters/LwHostQuery.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "options/Opt.h"
#include "servers/smart/MarkingRows.h"
#include "servers/smart/MarkingTools.h"

namespace {

// Turns the curves held in the element set into marking lines, with the measures read from the
// panel rows at each build. ReadMesh fills elems and has the snap engine build its topology over
// them, BuildTool takes the curves back from the engine's geometry and writes through elems, and
// EndGeometry resets the engine. The constructor makes the engine over the same elems, so both
// work on one set. Activation nulls the handle and mouse slots, as nothing is dragged.
LwViewport roadlines_down_viewport;

// One set, no sub-tool; the engine (not the scene's) holds the curves read.
constexpr LwToolShape kRoadLinesShape{.snapSet = false, .obj = false, .snap = false, .volumes = false};

}  // namespace

// A tenth of a screen pixel, so a pixel size of 0.02 gives 0.002. Without a scene, or when the
// size is zero, negative or not finite, the answer is 0 and BuildTool's maximum then merely keeps
// the error from being negative.
double RoadLinesMinOffsetErr() {
    const LwScene* scene = lw_scene.Get();
    const double pixel = scene ? scene->EventC()->ScrPixSizeUnits() : 0.0;
    return std::isfinite(pixel) && pixel > 0 ? pixel / 10 : 0.0;
}

st_RoadLinesData::st_RoadLinesData() : LwToolRecord(nullptr, roadlines_down_viewport, kRoadLinesShape) {
    snapSnap.MoveObj(new CSnap(elems, LegSnapOptions()));
}

void st_RoadLinesData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, HOST_ID_CUR2, HOST_LAYER_PRIMARY, op);
    // The topology comes after AddLwMesh because it covers the elements just added.
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(false);
}

void st_RoadLinesData::EndGeometry() {
    if (CSnap* s = snapSnap.GetM())
        s->ResetGeom();
}

void st_RoadLinesData::End() {
    LwToolRecord::End();
    built = 0;
}

void st_RoadLinesData::DrawBefore(Viewport& /*vpt*/) {
    setSketchSurfacesColor();
}

const char* st_RoadLinesData::BuildTool(st_MeshEditOp* /*op*/) {
    using namespace markrows;
    // Set before the early return, so a build that finds no curves still counts; End puts it back
    // to 0.
    built = 1;
    CSnap* snap = snapSnap.GetM();
    GObjGeom* g = snap ? snap->Geom() : nullptr;
    if (!g || g->curs.CurCount() == 0)
        return nullptr;
    Curs& curs = g->curs;
    const Tag* tag = toolpanel::TreeTag(Opt::kSketchColor);
    const int colour = tag && tag->IsData() ? tag->Int() : -1;
    // Both colour fields of a curve get the same value, -1 when the colour option is missing or
    // holds no data.
    for (int i = 0; i < curs.CurCount(); ++i)
        if (Cur* c = curs.CurAt(i)) {
            c->sketch = colour;
            c->sketchCol = colour;
        }
    const LwScene* scene = lw_scene.Get();
    const double tol = scene ? scene->EventC()->ViewThresh() : 0.0;
    auto d = [](uint32_t vid) { return LegDouble(RoadRow(vid)); };
    // A panel error of 0.001 with a floor of 0.002 runs with 0.002.
    const double err = std::max(d(kCtlRoadOffsetErr), RoadLinesMinOffsetErr());
    elems.BuildBegin(lw_wrap.GetM());
    GObj::MarkingCut cut = GObj::MarkingCut::kNone;
    snap->buildRoadLines(curs, LegInt(RoadRow(kCtlRoadMode)), err, d(kCtlRoadSpace),
                         LegInt(RoadRow(kCtlRoadLine1)), LegInt(RoadRow(kCtlRoadLine2)), d(kCtlRoadWidth),
                         d(kCtlRoadLength), d(kCtlRoadDashSpace), d(kCtlRoadDotSpace),
                         d(kCtlRoadDashDotSpace), e_PAxis(curs.CheckAxis()), tol, &cut);
    // The sources stay unless their markings were all written.
    if (cut == GObj::MarkingCut::kRefused || elems.refusedWrites > 0)
        return "The road lines could not be written.";
    // A refused build has returned by now, so lastCut is not touched by it.
    TellMarkingCut(cut, lastCut);
    return nullptr;
}

HostXPanelID st_RoadLinesData::Panel() {
    return PanelRoadLines(*this);
}

int Activate_q_RoadLines(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = slots.handle = slots.adjust = slots.down = slots.event = LwToolSlots::kNull;
    slots.move = slots.up = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_RoadLinesData>::Activate(version, global, local, slots);
}
