// The Element tool's record, activation and build.

#include "servers/walls/LibTools.h"
#include "host/adapters/LwScene.h"
#include "library/Shape3D.h"
#include "tools/sketch/VectorTool.h"
#include "view/Ucs.h"

namespace {

LwViewport down_viewport_element;

// One set that the snap engine reads too; no object; the end keeps the
// set's materials.
constexpr LwToolShape kElementShape{.snapSet = false, .obj = false, .volumes = false, .endObjMat = false};

}  // namespace

st_ElementData::st_ElementData() : LwToolRecord(VectorTool::Create(), down_viewport_element, kElementShape) {
    VectorTool& t = Vector();
    if (int* mode = t.GetTagM(VectorTool::kMode)->IntDirt())
        *mode = VectorTool::kModeCentre;
    t.IniDefBut();
    // The library is made over the address of this record's own element set, so the record must
    // not be moved in memory.
    lib.MoveObj(new LegShapeLibrary(&elems, kLibBlock));
    FocusTool();
}

st_ElementData::~st_ElementData() {
    // The destructor's body runs before the members go, so lib still holds the pointer that the
    // panels are to forget.
    ForgetPanelLibs(lib.Get());
}

// The cast holds because the constructor gives the base a VectorTool; a tool of another kind put
// there would break it.
VectorTool& st_ElementData::Vector() {
    return *static_cast<VectorTool*>(tool.GetM());
}

void st_ElementData::DrawHelpers(Viewport& vpt) {
    Vector().DrawHelpers(vpt, false);
    if (ChosenShape(lib.GetM()))
        elems.WriteMat();
}

void st_ElementData::StoreSlots() const {
    lib->StoreSlot();
}

void st_ElementData::EndGeometry() {
    LwToolRecord::EndGeometry();
    StoreSlots();
}

// A null result means success or nothing to build yet; only a failed WritePlaced gives a text.
const char* st_ElementData::BuildTool(st_MeshEditOp* /*op*/) {
    VectorTool& t = Vector();
    Shape3D* shape = ChosenShape(lib.GetM());
    const BUcs* work = t.WorkUcsC();
    if (!shape || !t.IsPhased() || !work)
        return nullptr;
    // The axes are normalised on a copy, which leaves the tool's own work plane as it was.
    CSys<double> cs = work->RCSysC();
    cs.Normalize();
    Polys polys(elems);
    const int inst = ShapeInstanceMode();
    const HndLeg* piv = t.PivHnd();
    // Element modes below 2 are placed by the pivot alone, the others by pivot and direction. The
    // sketch's mode is switched to suit even before any handle exists.
    if (shape->ElementMode() < 2) {
        t.ChangeMode(VectorTool::kModePivot);
        if (piv)
            shape->_TransfElement1P(polys, piv->pos, cs, inst);
    } else {
        t.ChangeMode(VectorTool::kModeCentre);
        const HndLeg* dir = t.DirHnd();
        // With both handles on one point there is no direction to place along, so nothing is made.
        if (piv && dir && t.Dist() > 0)
            shape->_TransfElement2P(polys, piv->pos, dir->pos, cs, inst);
    }
    // Tested before BuildBegin, so an empty result starts no write.
    if (polys.pols.Count() == 0 && polys.shpInsts.Count() == 0)
        return nullptr;
    polys.RemapMat(Interval(0, polys.pols.Count()), shape->materials);
    elems.BuildBegin(lw_wrap.GetM());
    return WritePlaced(elems, polys) != 0 ? "The element could not be written." : nullptr;
}

HostXPanelID st_ElementData::Panel() {
    return PanelElement(*this);
}

int Activate_q_ElementTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.move = LwToolSlots::kNull;
    slots.up = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_ElementData>::Activate(version, global, local, slots);
}
