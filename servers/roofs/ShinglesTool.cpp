// The Shingles tool's record, activation and build.

#include "architecture/roofs/ShingleRoof.h"
#include "servers/walls/LibTools.h"
#include "host/adapters/LwScene.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/sketch/PointTools.h"

namespace {

// One viewport for the whole tool, handed by reference to the base of each record, so it has to
// outlive them all.
LwViewport down_viewport_shingles;

// One set that the snap engine reads too; the tool's own object; the end
// frees no snap caches and copies no UCS.
constexpr LwToolShape kShinglesShape{
    .snapSet = false, .obj = false, .volumes = false, .endFreeSnap = false, .endCopyUcs = false};

// Whether the browser's chosen preset was read whole; its index first
// wrapped into the count.
bool IsChosenPresetValid(BShapeLibrary* lib) {
    const OldLibFile* f = lib && lib->PresetCount() > 0 ? lib->GetPresetMP() : nullptr;
    return f && f->valid;
}

}  // namespace

// The order matters: both browsers take the address of elems, and ShingleRoof then takes raw
// pointers to the browsers and the click tool, so these must exist first. ImportPreset needs the
// finished object and gives it a working preset before a panel or a build asks for one.
st_ShinglesData::st_ShinglesData()
    : LwToolRecord(AdjustTool::Create(), down_viewport_shingles, kShinglesShape) {
    presetLib.MoveObj(new LegShapeLibrary(&elems, kPresetBlock));
    shapeLib.MoveObj(new LegShapeLibrary(&elems, kShapeBlock));
    roof.MoveObj(new ShingleRoof(elems, presetLib.GetM(), shapeLib.GetM(), &Click()));
    Roof().ImportPreset();
    FocusTool();
}

// PanelShingle handed these two browsers to the panel side as raw pointers, so they are withdrawn
// there before anything is destroyed.
st_ShinglesData::~st_ShinglesData() {
    ForgetPanelLibs(presetLib.Get(), shapeLib.Get());
    // The object goes before the browsers it refers to.
    roof.ResetObj();
}

AdjustTool& st_ShinglesData::Click() {
    return *static_cast<AdjustTool*>(tool.GetM());
}

int st_ShinglesData::Down(const HostToolEvent* e) {
    LwToolRecord::Down(e);
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
    return 1;
}

void st_ShinglesData::Draw(HostWireDraw* access) {
    LwToolRecord::Draw(access);
    if (IsChosenPresetValid(presetLib.GetM()))
        elems.WriteMat();
}

// The browsers and the working preset stay; what goes is the cached geometry, the elements and the
// click. The same record can therefore read a mesh again.
void st_ShinglesData::End() {
    Roof().ResetGeom();
    elems.Reset(true);
    Click().Reset();
    StoreSlots();
    testCode = HOST_TOOL_TEST_UPDATE;
}

void st_ShinglesData::StoreSlots() const {
    presetLib->StoreSlot();
    shapeLib->StoreSlot();
}

// The selected faces are the roof. The old geometry is reset before AllocVolumesUV, so that the
// volumes come from the faces just read.
void st_ShinglesData::ReadMesh(st_MeshEditOp* op) {
    elems.Reset(false);
    elems.AddLwMesh(LwElements::kSelSelected, HOST_ID_FACE, LwSnapLayers(), op);
    if (CSnap* s = snapSnap.GetM())
        s->AllocObjectTopo(false);
    Roof().ResetGeom();
    Roof().AllocVolumesUV(true, false);
}

// Null stands both for a finished build and for nothing to do, such as no volumes or no click yet;
// a text is an error to show.
const char* st_ShinglesData::BuildTool(st_MeshEditOp* /*op*/) {
    ShingleRoof& r = Roof();
    const GObjGeom* g = r.Geom();
    if (!g || g->vols.Count() == 0 || !Click().Clicked())
        return nullptr;
    if (!IsChosenPresetValid(presetLib.GetM())) {
        BShapeLibrary* lib = presetLib.GetM();
        // A listed preset that did not read is refused aloud; no list builds nothing.
        const bool listed = lib && lib->PresetCount() > 0 && lib->GetPresetMP();
        return listed ? "The shingle preset could not be read: nothing is built." : nullptr;
    }
    // The sum is 64 bits wide, and a total above the limit is passed on as the limit plus one, so
    // narrowing to int cannot wrap. Were the limit 1000, a sum of 5 billion would arrive as 1001
    // and a sum of 800 as 800.
    long long polygons = 0;
    for (int i = 0; i < g->vols.Count(); ++i)
        if (const Polys* v = g->vols.objects[i])
            polygons += v->pols.Count();
    if (!ShingleRoof::CheckRoofPolygonCount(
            polygons > ShingleRoof::kMaxRoofPolygons ? ShingleRoof::kMaxRoofPolygons + 1 : int(polygons)))
        return nullptr;
    const LwScene* scene = lw_scene.Get();
    if (!scene)
        return nullptr;
    Polys out(elems);
    elems.BuildBegin(lw_wrap.GetM());
    const RoofShapes shapes(r);
    r.BuildShingles(out, scene->EventC()->RCSysC(), r.ShinglePreset(), shapes, kTol, nullptr);
    if (out.pols.Count() == 0)
        return nullptr;
    return WriteModel(elems, out) != 0 ? "The shingles could not be written." : nullptr;
}

HostXPanelID st_ShinglesData::Panel() {
    return PanelShingle(*this);
}

int Activate_q_ShinglesTool(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = LwToolSlots::kNull;
    slots.handle = LwToolSlots::kNull;
    slots.adjust = LwToolSlots::kNull;
    slots.event = LwToolSlots::kNull;
    return LwToolRecordCallbacks<st_ShinglesData>::Activate(version, global, local, slots);
}
