// The Instance Manager's record, the turn of an instance, its exchange for
// another file, the build and the activation.

#include "servers/library/InstManager.h"

#include "host/adapters/LwPanelCallbacks.h"
#include "host/adapters/LwScene.h"
#include "library/Shape3D.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "servers/walls/LibTools.h"

namespace {

// Replaces the selected instances by turned, mirrored or re-targeted ones when the tool builds. A
// panel change goes through Changed, which asks for a build; BuildTool then reads the instances,
// makes copies with TurnInstance and RetargetInstance, writes the copies and removes the old
// polygons. The browser lib works over m_slots, which come from the legacy record at construction
// and go back through StoreSlots. m_retarget links selection and browser: EndGeometry sets it, and
// the next build that finds instances points the browser at the first one's file.
LwViewport down_viewport_instmanager;

// The object set reads the selected "SHP3" polygons of the foreground
// layer; the snap engine its own set. No object, no sub-tool.
constexpr LwToolShape kInstManagerShape{
    .obj = false, .objType = HOST_ID_SHP3, .volumes = false, .refreshAtBuild = false, .endCopyUcs = false};

}  // namespace

void TurnInstance(ShpInst& inst, int rotations, bool flipH, bool flipV) {
    CSys<double>& c = inst.cs;
    // Brings negative counts into 0 to 3 too: -1 gives 3 turns. An instance of 3 by 1 at (0, 0)
    // with I = (1, 0) and J = (0, 1) has after one turn O = (3, 0), I = (0, 1), J = (-1, 0) and
    // sizes 1 by 3, so it covers the same rectangle.
    for (int r = 0; r < ((rotations % 4) + 4) % 4; ++r) {
        c.O = c.O + c.I * inst.size.x;
        const Vec3<double> i = c.I;
        c.I = c.J;
        c.J = -i;
        std::swap(inst.size.x, inst.size.y);
    }
    if (flipH) {
        c.O = c.O + c.I * inst.size.x;
        c.I = -c.I;
    }
    if (flipV) {
        c.O = c.O + c.J * inst.size.y;
        c.J = -c.J;
    }
    inst.AllocBox();
}

ShpInst* RetargetInstance(const ShpInst& inst, const Shape3D& shape) {
    // The extra points are passed on as they are, so the shape needs exactly as many reference
    // points. The caller owns the result and has to handle null.
    if (shape.refPoints.Count() != inst.points.Count())
        return nullptr;
    Vec3<double> size = inst.size;
    switch (shape.id.kind) {
        case 5:
            size.z = shape.dim.z;
            break;
        case 6:
            size.x = shape.dim.x;
            size.z = shape.dim.z;
            break;
        case 3:
        case 4:
            // Other variants keep the depth the instance already has.
            if (shape.variant == 0)
                size.z = shape.dim.z;
            break;
        default:
            break;
    }
    auto* out = new ShpInst(inst.cs, size, &inst.points, inst.cornAngles, shape.id.kind,
                            shape.id.folder.GetString(), shape.id.name.GetString());
    // The constructor is not given these two, so they are carried over by hand.
    out->coll = inst.coll;
    out->collScale = inst.collScale;
    out->AllocBox();
    return out;
}

int IniElementLibs(SObject<CShapeLibrary>& lib, LibSlot (&slots)[kInstManagerSlots], Elements* elems) {
    const OptLeg* leg = g_opt_leg.Get();
    // Without a legacy record the first library is chosen.
    const int index = WrapIndex(leg ? leg->GetInt(kInstManagerSlotIndex) : 0, kInstManagerSlots);
    LibSlot* links[kInstManagerSlots];
    for (int i = 0; i < kInstManagerSlots; ++i) {
        slots[i] = ReadLegLibSlot(kInstManagerBlock0 + i * st_LIB_OPTIONS::kSize);
        // The slots offer their own kinds whatever the record holds.
        slots[i].kind = kInstManagerFirstKind + i;
        links[i] = &slots[i];
    }
    lib.MoveObj(new CShapeLibrary);
    lib->IniElemRootPathNotify(elems, GlobalPresetPath());
    lib->SetSlots(links, kInstManagerSlots);
    lib->ChangeLibIndex_LOCK(index, true);
    return index;
}

void StoreElementLibs(const LibSlot (&slots)[kInstManagerSlots], int index) {
    for (int i = 0; i < kInstManagerSlots; ++i)
        StoreLegLibSlot(slots[i], kInstManagerBlock0 + i * st_LIB_OPTIONS::kSize);
    if (OptLeg* leg = g_opt_leg.GetM())
        leg->SetInt(kInstManagerSlotIndex, index);
}

st_InstManagerData::st_InstManagerData()
    : LwToolRecord(nullptr, down_viewport_instmanager, kInstManagerShape) {
    m_slotIndex = IniElementLibs(lib, m_slots, &elems);
}

st_InstManagerData::~st_InstManagerData() {
    ForgetPanelLibs(lib.Get());
}

int st_InstManagerData::SlotIndex() const {
    return m_slotIndex;
}

void st_InstManagerData::SetSlotIndex(int i) {
    // Neither stores the choice nor asks for a build; StoreSlots and Changed do that.
    m_slotIndex = WrapIndex(i, kInstManagerSlots);
    lib->ChangeLibIndex_LOCK(m_slotIndex, true);
}

void st_InstManagerData::StoreSlots() const {
    StoreElementLibs(m_slots, m_slotIndex);
}

void st_InstManagerData::Changed() {
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = 1;
}

void st_InstManagerData::Rotate90() {
    rotations = (WrapIndex(rotations, 4) + 1) % 4;
    Changed();
}

void st_InstManagerData::FlipH() {
    flipH = flipH ? 0 : 1;
    Changed();
}

void st_InstManagerData::FlipV() {
    flipV = flipV ? 0 : 1;
    Changed();
}

// The turn and the flips are not reset here, so they apply to the next selection as well.
void st_InstManagerData::EndGeometry() {
    LwToolRecord::EndGeometry();
    StoreSlots();
    testCode = HOST_TOOL_TEST_UPDATE;
    m_retarget = true;
}

const char* st_InstManagerData::BuildTool(st_MeshEditOp* /*op*/) {
    Polys read(elems);
    read.AddFromElem(false, false, false, true, true);
    const Container<ShpInst>& insts = read.shpInsts;
    if (m_retarget && insts.Count() > 0 && insts[0]) {
        // The first build of a selection shows the first instance's file;
        // later builds keep what the user chose since (our own writes read
        // as a new selection).
        const ShpInst& first = *insts[0];
        // A negative answer leaves the chosen library as it was.
        const int j = lib->ChangeFileIndex_LOCK(first.kind, first.folder.GetString(), first.part.GetString());
        if (j >= 0)
            m_slotIndex = j;
        StoreSlots();
    }
    // A build without instances leaves the flag set, so the first one that finds some still
    // re-targets.
    if (insts.Count() > 0)
        m_retarget = false;
    if (insts.Count() == 0 || lib->PresetCount() == 0)
        return nullptr;
    // The chosen file must be valid before any instance goes.
    const Shape3D* shape = Shape3D::Ready(lib->ShapeMP());
    if (!shape)
        return nullptr;
    Polys out(elems);
    DynamicArray<int> old;
    for (int i = 0; i < insts.Count(); ++i) {
        if (!insts[i])
            continue;
        ShpInst turned(*insts[i]);
        TurnInstance(turned, rotations, flipH != 0, flipV != 0);
        ShpInst* made = RetargetInstance(turned, *shape);
        // An instance whose extra points do not match the chosen shape keeps its own file but is
        // still turned and mirrored; turned itself ends with this pass, hence the clone.
        out.shpInsts.Add(made ? made : turned.Clone(), insts.Count());
        old.Add(insts[i]->id, insts.Count());
    }
    elems.BuildBegin(lw_wrap.GetM());
    // Every replacement is written before an old instance goes.
    if (WritePlaced(elems, out) != 0)
        return "The instances could not be written.";
    for (int i = 0; i < old.Count(); ++i)
        elems.Remove(old[i]);
    return nullptr;
}

HostXPanelID st_InstManagerData::Panel() {
    return PanelInstManager(*this);
}

int Activate_InstManager(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = LwToolSlots::kNull;
    slots.handle = LwToolSlots::kNull;
    slots.adjust = LwToolSlots::kNull;
    slots.move = LwToolSlots::kNull;
    slots.up = LwToolSlots::kNull;
    slots.event = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_InstManagerData>::Activate(version, global, local, slots);
}
