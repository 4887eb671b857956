// "Trim" and "Extend": each click one edit over the curve the snap engine
// picks at it. Trim takes away the picked piece between its nearest
// crossings; Extend prolongs the picked end to the nearest crossing or the
// working plane and asks the host to accept after every build.

#include "foundation/system/SysIO.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Curs.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "options/OptLeg.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/meshedit/MeshEditShared.h"
#include "servers/modify/meshedit/MeshEditTools.h"

namespace {

LwViewport trim_down_viewport;
LwViewport extend_down_viewport;

// One set, the primary layer's selection, and an engine over it that the
// scene does not snap through; no sketcher and no GObj.
constexpr LwToolShape kClickShape{.snapSet = false, .obj = false, .snap = false, .volumes = false};

// The curve pick the engine holds after PickCurve; null for another pick.
const CurPick<double>* CurvePick(const CSnap& snap) {
    const SnapPnt* best = snap.Res().Best();
    const GeomPick<double>* p = best ? best->Pick() : nullptr;
    return p && p->IsCurPick() ? static_cast<const CurPick<double>*>(p) : nullptr;
}

// The view's own plane in the axis views, else a frame across the event ray.
CSys<double> ClickFrame(const BEvent& ev) {
    if (IsAxisView(ev.axis))
        return ev.RCSysC();
    const BRay3<double>& ray = ev.EventRay();
    CSys<double> f;
    if (!f.AllocK(ray.o, ray.d, Vec3<double>(0, 1, 0)))
        f.AllocK(ray.o, ray.d, Vec3<double>(1, 0, 0));
    return f;
}

}  // namespace

st_CurveClickData::st_CurveClickData(LwViewport& vpt) : LwToolRecord(nullptr, vpt, kClickShape) {
    snapSnap.MoveObj(new CSnap(elems, LegSnapOptions()));
}

void st_CurveClickData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(true);
}

void st_CurveClickData::EndGeometry() {
    if (CSnap* s = snapSnap.GetM())
        s->ResetGeom();
}

int st_CurveClickData::Down(const HostToolEvent* e) {
    if (LwScene* scene = lw_scene.GetM())
        scene->EventM()->Down(e, m_downVpt);
    pending = 1;
    testCode = HOST_TOOL_TEST_CLONE;
    dirtyCode = kDirtyRedraw;
    return 1;
}

// ---- Trim

st_TrimData::st_TrimData() : st_CurveClickData(trim_down_viewport) {}

const char* st_TrimData::BuildTool(st_MeshEditOp* /*op*/) {
    const bool clicked = pending != 0;
    pending = 0;
    CSnap* snap = snapSnap.GetM();
    const LwScene* scene = lw_scene.Get();
    if (!clicked || !snap || !scene)
        return nullptr;
    const BEvent& ev = *scene->EventC();
    elems.BuildBegin(lw_wrap.GetM());
    if (modsrv::LegInt(OptLeg::kTrimCurves) != 0 && snap->PickCurve(ev)) {
        const CurPick<double>* pick = CurvePick(*snap);
        const GObjGeom* g = snap->Geom();
        const bool named = pick && g && g->curs.CurAt(pick->elem);
        if (!pick || !snap->TrimCurve(*pick, ClickFrame(ev), ev.ViewThresh())) {
            // A pick naming a curve is refused only by a write: the pieces
            // written so far go with the edit.
            if (named || elems.refusedWrites != 0)
                return modsrv::kWriteError;
            meshedit::ShowError("Cannot recognize cut plane!");
            return nullptr;
        }
        return modsrv::WriteAnswer(elems);
    }
    // What trimming a picked face should do is open: it is only picked.
    if (modsrv::LegInt(OptLeg::kTrimPolygons) != 0)
        snap->PickPolygon(ev);
    return nullptr;
}

HostXPanelID st_TrimData::Panel() {
    return PanelTrim(*this);
}

// ---- Extend

st_ExtendData::st_ExtendData() : st_CurveClickData(extend_down_viewport) {
    testCode = HOST_TOOL_TEST_NOTHING;
}

int st_ExtendData::Down(const HostToolEvent* e) {
    st_CurveClickData::Down(e);
    testCode = HOST_TOOL_TEST_UPDATE;
    return 1;
}

void st_ExtendData::Event(int code) {
    if (code < HOST_TOOL_EVENT_DROP || code > HOST_TOOL_EVENT_ACTIVATE)
        return;
    pending = code == HOST_TOOL_EVENT_ACTIVATE ? 1 : 0;
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

void st_ExtendData::End() {
    LwToolRecord::End();
    pending = 0;
}

const char* st_ExtendData::BuildTool(st_MeshEditOp* /*op*/) {
    // Armed until an event or the end disarms.
    CSnap* snap = snapSnap.GetM();
    LwScene* scene = lw_scene.GetM();
    if (!pending || !snap || !scene)
        return nullptr;
    const BEvent& ev = *scene->EventC();
    if (!snap->PickCurve(ev))
        return nullptr;
    const CurPick<double>* pick = CurvePick(*snap);
    GObjGeom* g = snap->Geom();
    if (!pick || !g)
        return nullptr;
    elems.BuildBegin(lw_wrap.GetM());
    const BUcs* ucs = scene->SceneUcsM();
    const CSys<double> plane = (ev.axis & ~1) == 6 && ucs ? ucs->RCSysC() : ev.RCSysC();
    const bool reduce = modsrv::LegInt(OptLeg::kExtendReduce) != 0;
    Curs out;
    if (!g->curs.Extend(out, reduce, *pick, plane, ev.ViewThresh()))
        return nullptr;
    const int refused = out.PntStore ? elems.WriteCurs(out.CurList, *out.PntStore, nullptr) : 0;
    if (refused != 0 || elems.refusedWrites != 0)
        return modsrv::kWriteError;
    // The extended curve replaces its source only once it was written.
    const Cur* src = g->curs.CurAt(pick->elem);
    if (reduce && src && src->hostElem >= 0)
        elems.Remove(src->hostElem);
    return nullptr;
}

HostXPanelID st_ExtendData::Panel() {
    return PanelExtend(*this);
}

int Activate_q_TrimTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = slots.handle = slots.adjust = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_TrimData>::Activate(version, global, local, slots);
}

int Activate_q_ExtendTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = slots.handle = slots.adjust = LwToolSlots::kNull;
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<st_ExtendData>::Activate(version, global, local, slots);
}
