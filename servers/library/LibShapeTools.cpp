// The three library tools' record, adding an entry, the previews and the
// activations.

#include "servers/library/LibShapeTools.h"

#include <memory>

#include "host/adapters/LwScene.h"
#include "library/Shape1D.h"
#include "library/Shape2D.h"
#include "library/Shape3D.h"
#include "library/Shape3dSettings.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "servers/library/LibFaceMaterials.h"
#include "servers/walls/LibTools.h"
#include "tools/framework/Viewport.h"

namespace {

// Turns the selected geometry into a 1-D, 2-D or 3-D library shape through one record class, whose
// m_kind picks the options block and the shape class. ReadMesh fills elems and the scene object;
// from these DrawHelpers draws a preview and AddShape builds the shape it hands to the browser.
// The constructor reads the library slot from the options and StoreSlots writes it back. The 3-D
// branch also needs the view of a mouse-down, and without one it neither draws nor stores.
LwViewport down_viewport_lib1d;
LwViewport down_viewport_lib2d;
LwViewport down_viewport_lib3d;

// One set over the foreground layer's selection, read with its curves and
// polygons; the 3-D tool keeps its surfaces.
constexpr LwToolShape kLibShapeShape{
    .snapSet = false, .volumes = false, .objTopo = true, .refreshAtBuild = false, .endCopyUcs = false};

// R only picks the record type; the slot setup is the same for the three tools.
template <class R>
int ActivateLib(int version, HostGlobalFunc* global, void* local) {
    LwToolSlots slots;
    slots.count = LwToolSlots::kNull;
    slots.handle = LwToolSlots::kNull;
    slots.adjust = LwToolSlots::kNull;
    slots.event = LwToolSlots::kNull;
    return LwToolRecordCallbacks<R>::Activate(version, global, local, slots);
}

}  // namespace

st_LibShapeData::st_LibShapeData(int kind, LwViewport& downVpt)
    : LwToolRecord(nullptr, downVpt, kLibShapeShape), m_kind(kind) {
    // Block() reads m_kind, which the initializer list has set by now.
    m_slot = ReadLegLibSlot(Block());
    // Set after the read, so the stored slot cannot switch the tool to another kind of library.
    m_slot.kind = kind;
    LibSlot* slots[] = {&m_slot};
    lib.MoveObj(new CShapeLibrary);
    lib->IniElemRootPathNotify(&elems, GlobalPresetPath());
    lib->SetSlots(slots, 1);
    lib->ChangeLibIndex_LOCK(0, true);
}

st_LibShapeData::~st_LibShapeData() {
    // The body runs before the member lib is destroyed, so the panel code still gets a live
    // browser to forget.
    ForgetPanelLibs(lib.Get());
}

st_LIB1D::st_LIB1D() : st_LibShapeData(0, down_viewport_lib1d) {}
st_LIB2D::st_LIB2D() : st_LibShapeData(1, down_viewport_lib2d) {}
st_LIB3D::st_LIB3D() : st_LibShapeData(2, down_viewport_lib3d) {}

int st_LibShapeData::Block() const {
    // The blocks lie 32 apart: kind 0 gives 880, 1 gives 912 and 2 gives 944.
    return m_kind == 0 ? kLib1dBlock : m_kind == 1 ? kLib2dBlock : kLib3dBlock;
}

int st_LibShapeData::ShapeType() const {
    const OptLeg* leg = g_opt_leg.Get();
    // Without options the type is 0; otherwise it is wrapped into 0 or 1, so a stored 3 reads as
    // 1.
    return leg ? WrapIndex(leg->GetInt(Block() + st_LIB_OPTIONS::kShapeType), 2) : 0;
}

void st_LibShapeData::SetShapeType(int v) {
    if (OptLeg* leg = g_opt_leg.GetM())
        leg->SetInt(Block() + st_LIB_OPTIONS::kShapeType, WrapIndex(v, 2));
}

void st_LibShapeData::StoreSlots() const {
    StoreLegLibSlot(m_slot, Block());
}

void st_LibShapeData::Changed() {
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = 1;
}

void st_LibShapeData::EndGeometry() {
    LwToolRecord::EndGeometry();
    StoreSlots();
}

void st_LibShapeData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
    GObj* o = ObjM();
    if (!o)
        return;
    // The topology reads the volumes with their UVs too.
    o->AllocObjectTopo(true);
    // Needs elems filled above, as the materials are looked up by host polygon. The 1-D and 2-D
    // tools skip it.
    if (m_kind == 2)
        GiveFacesReadMaterials(elems, *o);
}

const char* st_LibShapeData::BuildTool(st_MeshEditOp* /*op*/) {
    return nullptr;
}

bool st_LibShapeData::AddShape() {
    // Asked for first, so a shape that fails or is refused still leads to an update.
    Changed();
    const GObj* scene = ObjM();
    const int kind = lib->Kind();
    // Held by the base type, so the three branches share one way to store. With a negative kind no
    // branch runs, built stays false and nothing is stored.
    std::unique_ptr<OldLibFile> made;
    bool built = false;
    if (m_kind == 0 && kind >= 0) {
        auto s = std::make_unique<Shape1D>(&elems, kind);
        built = s->CreateShape(scene, &counter, ShapeType());
        made = std::move(s);
    } else if (m_kind == 1 && kind >= 0) {
        auto s = std::make_unique<Shape2D>(&elems, kind);
        built = s->CreateShape(scene, &counter, ShapeType());
        made = std::move(s);
    } else if (m_kind == 2 && kind >= 0) {
        // The shape is taken in the view of the last mouse-down.
        LwScene* sc = lw_scene.GetM();
        const Vpt<double>* vpt = sc ? sc->EventM()->VptDC() : nullptr;
        if (!vpt)
            return false;
        auto s = std::make_unique<Shape3D>(&elems, kind);
        CSys<double> out;
        const Shape3dSettings set;
        // The last argument is true here and false in the preview, which has to stay quiet.
        built = s->CreateFromScene(GlobalPresetPath(), scene, &counter, ShapeType(), -1, out, vpt->RCSysC(),
                                   set, true);
        made = std::move(s);
    }
    if (!built)
        return false;
    // Stored, the browser owns it; refused, it goes here.
    if (!lib->movePreset_LOCK(nullptr, made.get()))
        return false;
    made.release();
    StoreSlots();
    return true;
}

// The shapes are temporaries made for one redraw. The 1-D and 2-D ones draw straight from the
// scene, while the 3-D one must be created first.
void st_LibShapeData::DrawHelpers(Viewport& vpt) {
    const GObj* scene = ObjM();
    const int kind = lib->Kind();
    if (!scene || kind < 0)
        return;
    if (m_kind == 0)
        Shape1D(&elems, kind).drawShapeViewport(vpt, ShapeType(), scene, &counter);
    else if (m_kind == 1)
        Shape2D(&elems, kind).drawShapeViewport(vpt, ShapeType(), scene, &counter);
    else
        DrawShape3DPreview(vpt, *scene, kind);
}

void st_LibShapeData::DrawShape3DPreview(Viewport& vpt, const GObj& scene, int kind) {
    // Only once a mouse-down gave a view; quietly, as every redraw builds
    // it again (an empty layer would tell on each one).
    LwScene* sc = lw_scene.GetM();
    const Vpt<double>* down = sc ? sc->EventM()->VptDC() : nullptr;
    if (!down)
        return;
    // A copy, so anything CreateFromScene writes there does not change the record's counter.
    int pick = counter;
    Shape3D s(&elems, kind);
    CSys<double> out;
    const Shape3dSettings set;
    if (s.CreateFromScene(GlobalPresetPath(), &scene, &pick, ShapeType(), -1, out, down->RCSysC(), set,
                          false))
        s.drawShapeViewport(vpt, out);
}

HostXPanelID st_LibShapeData::Panel() {
    return PanelLibShape(*this);
}

int Activate_q_lib1d(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateLib<st_LIB1D>(version, global, local);
}

int Activate_q_lib2d(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateLib<st_LIB2D>(version, global, local);
}

int Activate_q_lib3d(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateLib<st_LIB3D>(version, global, local);
}
