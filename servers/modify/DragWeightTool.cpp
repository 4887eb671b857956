// "Drag & Weight": picked points, edges and surface control points of the
// selection dragged to a snapped handle, or with Shift the picked NURBS
// weights changed; each drag is applied at the release.

#include "host/adapters/LwScene.h"
#include "options/drawing/ModifyOpt.h"
#include "servers/modify/ModifyShared.h"
#include "servers/modify/ModifyTools.h"
#include "tools/framework/drag/DragCurs.h"
#include "tools/framework/drag/DragPolys.h"
#include "tools/sketch/DragTool.h"

namespace {

LwViewport drag_down_viewport;

// The pick engine reads the selection (the edit engine of the shell), the
// snap engine what snapping sees; no GObj.
constexpr LwToolShape kDragShape{
    .obj = false, .editEngine = true, .volumes = false, .drawFlags = f_ToolDraw_All, .endCopyUcs = false};

// The first pick list of a kind, or an empty one.
const Container<GeomPick<double>>& FirstPicks(const Container<DragToolLeg::Picks>& lists) {
    // The static list lives until the program ends, so a reference to it stays valid after the
    // return. A local empty list would leave the caller with a dangling reference.
    static const Container<GeomPick<double>> kNone;
    return lists.Count() > 0 && lists[0] ? *lists[0] : kNone;
}

}  // namespace

// The base starts without a tool because DragToolLeg needs the record's snap engine, which can be
// reached only after the base is constructed. FocusTool comes last, when the tool is in place.
st_DragData::st_DragData() : LwToolRecord(nullptr, drag_down_viewport, kDragShape) {
    tool.MoveObj(new DragToolLeg(*snap.GetM()));
    FocusTool();
}

st_DragData::~st_DragData() {
    DropDrag();
}

DragToolLeg& st_DragData::Drag() {
    return static_cast<DragToolLeg&>(*tool.GetM());
}

// The curve drag was built with m_points, so the drag objects go before the points are reset.
// Calling this with nothing held is harmless to the flow: Up, BuildTool and the destructor all use
// it.
void st_DragData::DropDrag() {
    m_curs.ResetObj();
    m_polys.ResetObj();
    m_points.Reset();
}

// Two sets are filled: snapElems takes elements from the snapping layers, and elems takes only the
// selection on the primary layer. BuildTool changes only the second.
void st_DragData::ReadMesh(st_MeshEditOp* op) {
    snapElems.Reset(false);
    snapElems.AddLwMesh(0, 0, LwSnapLayers(), op);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(false);
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
    // BuildTool reads these curves and polygons through CursM and PolysM, and answers null without
    // writing when either is absent.
    if (CSnap* s = snap.GetM())
        s->Alloc(f_ObjAlloc_Curs | f_ObjAlloc_Polys | f_ObjAlloc_Topo);
}

int st_DragData::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    // The tool sees the press only when the scene's event accepts it, but an update is requested
    // either way.
    if (scene && scene->EventM()->Down(e, m_downVpt))
        Drag().MouseDown(*scene->EventM(), *scene);
    testCode = HOST_TOOL_TEST_UPDATE;
    return 1;
}

int st_DragData::Adjust(const HostToolEvent* e, int handle) {
    LwToolRecord::Adjust(e, handle);
    return 0;
}

void st_DragData::Up(const HostToolEvent* /*e*/) {
    // The tool must handle the release before Reset clears its state. The drag results are dropped
    // after that, and the test code is set last.
    if (LwScene* scene = lw_scene.GetM())
        Drag().MouseUp(*scene->EventM(), *scene);
    Drag().Reset();
    DropDrag();
    testCode = HOST_TOOL_TEST_CLONE;
    dirtyCode = 1;
}

void st_DragData::Event(int code) {
    // A drop reaches the base only while the tool is phased. Codes other than reset, activate and
    // drop are ignored.
    const bool drop = code == HOST_TOOL_EVENT_DROP;
    if (code == HOST_TOOL_EVENT_RESET || code == HOST_TOOL_EVENT_ACTIVATE || (drop && Drag().IsPhased()))
        LwToolRecord::Event(code);
}

void st_DragData::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, snapSnap.Get());
    DrawOn(vpt);
    // The drag objects come from the last build, so nothing is drawn here before the first build
    // of a drag or after its release.
    if (const DragCurs* c = m_curs.Get())
        c->Draw(vpt);
    if (const DragPolys* p = m_polys.Get())
        p->Draw(vpt);
}

void st_DragData::DrawHelpers(Viewport& vpt) {
    const LwScene* scene = lw_scene.Get();
    Drag().DrawHelpers(vpt, scene && scene->EventC()->IsAdjustCloneKey());
}

const char* st_DragData::BuildTool(st_MeshEditOp* /*op*/) {
    DragToolLeg& t = Drag();
    const LwScene* scene = lw_scene.Get();
    CSnap* pick = snap.GetM();
    const Curs* curs = pick ? pick->CursM() : nullptr;
    const Polys* polys = pick ? pick->PolysM() : nullptr;
    if (!t.Hnd() || !scene || !curs || !polys)
        return nullptr;
    // Everything needed was checked above, so an early return leaves the set untouched. The
    // previous build's drag objects go before m_points is filled again.
    elems.BuildBegin(lw_wrap.GetM());
    DropDrag();
    const BEvent& ev = *scene->EventC();
    const Vec3<double> target = t.Hnd()->Pos();
    const double w = t.DragVal();
    const e_PAxis view = e_PAxis(ev.axis);
    const bool dual = modsrv::ModifyInt(ModifyOpt::kDragRefine) == 1;
    // The key state is read at each build, so it can switch between moving and weighting during a
    // drag. DrawHelpers reads the same state.
    const bool weights = ev.IsAdjustCloneKey();
    m_curs.MoveObj(new DragCurs(m_points, *curs, FirstPicks(t.CurPicks()), target, w, view, dual, weights));
    // Polygons take two pick lists, faces and NURBS, while curves take one. An absent list arrives
    // as the empty one from FirstPicks.
    m_polys.MoveObj(new DragPolys(elems, *polys, FirstPicks(t.PolPicks()), FirstPicks(t.NurbPicks()), target,
                                  w, view, dual, weights));
    // Each removes its sources only once every copy was written.
    if (!m_curs.GetM()->WriteRemove(elems) || !m_polys.GetM()->WriteRemove(elems))
        return modsrv::kWriteError;
    return modsrv::WriteAnswer(elems);
}

HostXPanelID st_DragData::Panel() {
    return PanelDrag(*this);
}

int Activate_Drag(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    // Unlike the measuring tools, which use the default slots, this tool sets count and up itself.
    slots.count = LwToolSlots::kKeep;
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<st_DragData>::Activate(version, global, local, slots);
}
