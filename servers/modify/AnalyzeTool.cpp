// "Analyze": where the primary layer's curves are open, drawn in every view
// while the tool is active; nothing is edited.

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/loops/Curs.h"
#include "host/adapters/LwScene.h"
#include "options/OptLeg.h"
#include "servers/modify/MeasureTools.h"
#include "servers/modify/ModifyShared.h"
#include "tools/framework/Viewport.h"

namespace {

// Marks the open curve ends of the primary layer without changing the mesh. ReadMesh loads the
// layer and has the snap engine build its topology, and Draw takes the curves from that engine, so
// the marks show the mesh as last read. An option read at each draw decides which ends are marked.
// EndGeometry clears the engine's geometry, after which there are no curves to mark until the next
// read.
LwViewport analyze_down_viewport;

// One set, the whole primary layer; no sketcher.
constexpr LwToolShape kAnalyzeShape{.snapSet = false, .obj = false, .volumes = false};

// The marks: a point at the end and a line ten pixels into the curve.
void DrawMark(Viewport& vpt, const BRay3<double>& ray) {
    vpt.DRAW_RAY(ray, e_BrushSize(3), 10, e_Col(3));
}

}  // namespace

st_AnalyzeData::st_AnalyzeData() : LwToolRecord(nullptr, analyze_down_viewport, kAnalyzeShape) {}

void st_AnalyzeData::ReadMesh(st_MeshEditOp* op) {
    // The set is emptied first so that a second read replaces the layer instead of adding to it.
    // The topology is built after the load because it is derived from these elements.
    elems.Reset(false);
    elems.AddLwMesh(0, 0, HOST_LAYER_PRIMARY, op);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(false);
}

void st_AnalyzeData::EndGeometry() {
    if (CSnap* s = snapSnap.GetM())
        s->ResetGeom();
}

void st_AnalyzeData::DrawMarks(Viewport& vpt, double thresh) const {
    const CSnap* s = snapSnap.Get();
    const Curs* curs = s ? s->CursM() : nullptr;
    if (!curs || curs->CurCount() == 0)
        return;
    // Read at every draw, so a changed option shows at the next redraw. A value other than 0 or 1
    // draws nothing.
    switch (modsrv::LegInt(OptLeg::kAnalyzeShowProblem)) {
        case 0:
            for (int i = 0; i < curs->CurCount(); ++i) {
                const Cur* c = curs->CurAt(i);
                const int n = c ? c->SegCount() : 0;
                // A closed curve has no ends, and one without segments or with a null first
                // segment has no tangent to draw along.
                if (!c || c->closed || n == 0 || !c->SegAt(0))
                    continue;
                BRay3<double> ray;
                c->SegAt(0)->CalcTan(ray, c->SegAt(0)->StartT());
                DrawMark(vpt, ray);
                c->CalcEndTan(ray);
                // The end tangent runs out of the curve while the mark's line must run into it, so
                // the direction is flipped. The start tangent already points inwards.
                ray.d = -ray.d;
                DrawMark(vpt, ray);
            }
            break;
        case 1: {
            Container<PairObj<BRay3<double>, CurPick<double>>> ends;
            // Here the curve set chooses the ends, using the view's threshold; mode 0 ignores that
            // threshold and marks both ends of each open curve.
            curs->CalculateUnconnectedEnds(ends, thresh);
            for (int i = 0; i < ends.Count(); ++i)
                if (ends[i])
                    DrawMark(vpt, ends[i]->first);
            break;
        }
        default:
            break;
    }
}

void st_AnalyzeData::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, nullptr);
    const LwScene* scene = lw_scene.Get();
    // Without a scene a fixed small threshold is used, so drawing still works.
    DrawMarks(vpt, scene ? scene->EventC()->ViewThresh() : 1.0 / 630000.0);
    dirtyCode = kDirtyNothing;
}

HostXPanelID st_AnalyzeData::Panel() {
    return PanelAnalyze(*this);
}

int Activate_q_AnalyzeTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    constexpr LwToolSlots::Use kNone = LwToolSlots::kNull;
    // Every slot listed here is null, since the tool has no handles and takes no mouse input.
    const LwToolSlots slots{kNone, kNone, kNone, kNone, kNone, kNone, kNone};
    return LwToolRecordCallbacks<st_AnalyzeData>::Activate(version, global, local, slots);
}
