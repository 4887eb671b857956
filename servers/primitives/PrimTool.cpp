/*
 * Gives the primitive tools their common record: optional loops and polygon set, the choice of
 * snap engine, and the shape-library browser. ReadMesh fills the element sets and the geometry
 * made from them, and EndGeometry empties that geometry. Library selections go from the legacy
 * record into m_slots and are written back at each end and at destruction. The free functions
 * below reach the option tags and do nothing, or answer null or false, where a tag is missing.
 */
#include "servers/primitives/PrimTool.h"

#include "foundation/ArrayHelpers.h"
#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "host/adapters/LwScene.h"
#include "host/shell/ToolPanel.h"
#include "library/ShapeLibCorn.h"
#include "objects/gobj/GObj.h"
#include "servers/primitives/PrimDrawBuild.h"
#include "data_structures/cell/ValueCells.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "tools/sketch/cs/CsTool.h"

namespace {

LwToolShape PrimShape(uint32_t parts) {
    LwToolShape s = LwToolShape::ObjectModel();
    s.drawFlags = PrimToolRecord::kDrawFlags;
    // The parts say what to keep while the shape says what to do, hence the negations. The box
    // passes 4 + 16 = 20, so endCopyUcs is true and endObjMat false.
    s.endCopyUcs = !(parts & PrimToolRecord::kKeepUcs);
    s.endObjMat = !(parts & PrimToolRecord::kKeepMat);
    return s;
}

}  // namespace

PrimToolRecord::PrimToolRecord(CsTool* t, LwViewport& downVpt, uint32_t parts)
    : LwToolRecord(t, downVpt, PrimShape(parts)), m_parts(parts) {
    FocusTool();
    if (parts & kCurs) {
        bgLoops.MoveObj(new Curs);
        curs.MoveObj(new Curs);
    }
    if (parts & kPolys)
        polys.MoveObj(new Polys(elems));
    LwScene* scene = lw_scene.GetM();
    if (scene && (parts & kEditSnap)) {
        scene->SnapSL().ReleaseFromRef();
        scene->SnapSL() = snap.Get();
    }
}

PrimToolRecord::~PrimToolRecord() {
    // The sketch keeps the browser's adapter without owning it.
    if (!tool.IsNull())
        Sketch().SetShapeLib(nullptr);
    // Must precede the reset of shapeLib: the store returns at once when there is no library, and
    // the selections would be lost.
    StoreShapeLibSlots();
    shapeLib.ResetObj();
    m_corn.ResetObj();
    polys.ResetObj();
}

CsTool& PrimToolRecord::Sketch() {
    return *static_cast<CsTool*>(tool.GetM());
}

const CsTool& PrimToolRecord::Sketch() const {
    return *static_cast<const CsTool*>(tool.Get());
}

GObj& PrimToolRecord::Obj() {
    return *snap.GetM();
}

const CSnap* PrimToolRecord::SceneSnap() const {
    // Here snap works over the edit set and snapSnap over the snap set. The constructor tests the
    // same bit when it sets the scene's engine, so the two must change together.
    return (m_parts & kEditSnap) ? snap.Get() : snapSnap.Get();
}

bool PrimToolRecord::AdjustKey() {
    LwScene* scene = lw_scene.GetM();
    return scene && (scene->EventM()->keys & 1u) != 0;
}

void PrimToolRecord::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    snapElems.Reset(false);
    snapElems.AddLwMesh(0, 0, LwSnapLayers(), op);
    elems.AddLwMesh(1, 0, HOST_LAYER_PRIMARY, op);
    snapSnap.GetM()->AllocObjectTopo(false);
    // Only one of the two is filled: a record with a polygon set gets faces there, and Obj() is
    // given no volumes.
    if (Polys* p = polys.GetM()) {
        p->Reset();
        p->AddFromElem(true, true, false, false, false);
    } else {
        Obj().AllocVolumesUV(true, true);
    }
    // The regions the drawn tools' curves meet.
    if (Curs* loops = bgLoops.GetM())
        ReadDrawnLoops(*loops, Obj(), DrawnViewThresh());
}

void PrimToolRecord::EndGeometry() {
    if (Polys* p = polys.GetM())
        p->Reset();
    Obj().ResetGeom();
    // The browser outlives the end of an edit, so its selections are stored here as well as in the
    // destructor.
    StoreShapeLibSlots();
}

void PrimToolRecord::IniShapeLib(const int* blocks, int count, int kind) {
    // There is room for four slots: a count of 6 is cut to 4, and the blocks beyond are not read.
    if (count > int(sizeof(m_slots) / sizeof(m_slots[0])))
        count = int(sizeof(m_slots) / sizeof(m_slots[0]));
    LibSlot* slots[sizeof(m_slots) / sizeof(m_slots[0])] = {};
    for (int i = 0; i < count; ++i) {
        m_slots[i] = ReadLegLibSlot(blocks[i]);
        slots[i] = &m_slots[i];
    }
    // Only the pointer is kept, so the caller's array must live as long as the record.
    m_slotBlocks = blocks;
    m_slotCount = count;
    CShapeLibrary* lib = new CShapeLibrary;
    shapeLib.MoveObj(lib);
    lib->IniElemRootPathNotify(&elems, GlobalPresetPath());
    lib->SetSlots(slots, count);
    lib->ChangeLibIndex_LOCK(kind, true);
    m_corn.MoveObj(new ShapeLibCorn(*lib));
    Sketch().SetShapeLib(m_corn.GetM());
}

bool PrimToolRecord::IsChosenPresetValid() {
    CShapeLibrary* lib = shapeLib.GetM();
    if (!lib || lib->PresetCount() <= 0)
        return false;
    // The count is above zero here, so there is a range to wrap into; storing the result keeps the
    // browser on the preset tested.
    const int i = WrapIndex(lib->PresetIndex(), lib->PresetCount());
    lib->SetPresetIndex(i);
    return lib->IsPresetValid(i);
}

void PrimToolRecord::StoreShapeLibSlots() {
    // IniShapeLib sets the blocks and the library together, so past this test m_slotBlocks can be
    // read.
    if (shapeLib.IsNull())
        return;
    for (int i = 0; i < m_slotCount; ++i)
        StoreLegLibSlot(m_slots[i], m_slotBlocks[i]);
}

Tag* OptTreeTag(int i) {
    return toolpanel::TreeTag(i);
}

Tag* OptSetTag(int opt, int i) {
    return toolpanel::SetTag(opt, i);
}

bool OptSetFlag(int opt, int i) {
    const Tag* t = OptSetTag(opt, i);
    return t && t->IsData() && t->Int() != 0;
}

void ConnectOpt(Tag* mine, Tag* opt) {
    if (mine && opt)
        mine->ConnectOptRecur(*opt);
}

void AddValueButtons(CsTool& tool, int row, Tag* tag, const char* const* labels, int count) {
    if (!tag)
        return;
    // Column and value differ by one: the third label has i = 2, sits in column 3 and sets the tag
    // to 2.
    for (int i = 0; i < count; ++i)
        tool.AddBToolButton(i + 1, row, 0, 3, i, labels[i], *tag);
}
