// The Clone To tools: one record kind over the five clone objects.

#include "servers/modify/CloneToTools.h"

#include <cstdio>

#include "host/adapters/LwScene.h"
#include "modify/clone/CloneKinds.h"
#include "options/GlobalOpt.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "options/drawing/CloneOpt.h"
#include "objects/gobj/GObjGeom.h"
#include "servers/modify/ModifyShared.h"
#include "tools/framework/EditTool.h"
#include "tools/sketch/ExtrSurfTool.h"
#include "tools/sketch/TagValues.h"
#include "tools/sketch/cs/CsTool.h"

namespace {

// Clones library shapes or the selection by a sketch that is radial, an array, points, a line or a
// surface. One record serves all five: the kind chosen at construction selects the clone object,
// and that object owns the sketch tool reached through Sketch. Mouse callbacks update the scene's
// event and then let the clone object react; Build rereads a changed mesh, regenerates the clones
// and writes them. The shape library is shared with the clone object, and its entries are loaded
// from the options at the start and stored back on End and on destruction.
LwViewport clone_to_radial_viewport;
LwViewport clone_to_array_viewport;
LwViewport clone_to_point_viewport;
LwViewport clone_to_line_viewport;
LwViewport clone_to_surface_viewport;

// The sets and engine of the shell; the tool's own reading, callbacks and
// end replace the rest.
constexpr LwToolShape kCloneToShape{.volumes = false, .refreshAtBuild = false};

CloneObj* NewCloneObj(st_CloneToData::Kind kind, Elements& set, BShapeLibrary* lib) {
    switch (kind) {
        case st_CloneToData::kRadial:
            return new RadialCloneObj(set, lib);
        case st_CloneToData::kArray:
            return new ArrayCloneObj(set, lib);
        case st_CloneToData::kPoint:
            return new PointCloneObj(set, lib);
        case st_CloneToData::kLine:
            return new LineCloneObj(set, lib);
        default:
            // The default stands for the surface kind, so a new kind needs its own case or it
            // silently becomes a surface clone.
            return new SurfaceCloneObj(set, lib);
    }
}

// The default preview rows of the entries.
constexpr int kEntryRows[st_CloneToData::kEntryCount] = {2, 2, 2, 1};
// The last entry has no library kind. It is the one SelectLibEntry chooses when the source type is
// not 1.
constexpr int kEntryKinds[st_CloneToData::kEntryCount] = {0, 1, 2, -1};

}  // namespace

st_CloneToData::st_CloneToData(Kind k, LwViewport& downVpt)
    : LwToolRecord(nullptr, downVpt, kCloneToShape), kind(k) {
    auto* lib = new CShapeLibrary;
    // The library goes to the clone object and the record keeps only a plain pointer, which is
    // valid as long as that object lives.
    m_lib = lib;
    m_clone.MoveObj(NewCloneObj(k, elems, lib));
    CloneObj& c = *m_clone.GetM();
    if (LwScene* scene = lw_scene.GetM())
        c.IniScene(SSlave<BScene>(static_cast<BScene*>(scene)));
    // The surface sketch picks on existing geometry, so it needs the snap engine. The cell type is
    // checked before the cast because ToolM returns a general cell.
    if (k == kSurface)
        if (Cell* t = c.ToolM(); t && t->IsInherited(EditTool::kCellKey) && !snapSnap.IsNull())
            static_cast<EditTool*>(t)->IniExSceneObj(*snapSnap.GetM());
    const char* root = GlobalPresetPath();
    lib->IniElemRootPathNotify(&elems, root ? root : "");
    LibSlot* slots[kEntryCount];
    for (int i = 0; i < kEntryCount; ++i) {
        m_entries[i] = ReadLegLibSlot(kEntryBlocks[i]);
        // The kind is fixed by the position in the list and overrides whatever was read from the
        // options.
        m_entries[i].kind = kEntryKinds[i];
        // The default row counts apply only when there is no option tree; otherwise the rows that
        // were read stand.
        if (!g_opt_leg.GetM())
            m_entries[i].rows = kEntryRows[i];
        slots[i] = &m_entries[i];
    }
    lib->SetSlots(slots, kEntryCount);
    // Must follow SetSlots, because it selects one of the slots just handed over.
    SelectLibEntry();
    c.FocusOptTags();
    testCode = HOST_TOOL_TEST_UPDATE;
}

st_CloneToData::~st_CloneToData() {
    // The entries are stored while they still exist. The library pointer is then dropped before
    // the clone object that was given the library is released.
    StoreEntries();
    m_lib = nullptr;
    m_clone.ResetObj();
}

st_CloneToRadialData::st_CloneToRadialData() : st_CloneToData(kRadial, clone_to_radial_viewport) {}
st_CloneToArrayData::st_CloneToArrayData() : st_CloneToData(kArray, clone_to_array_viewport) {}
st_CloneToPointData::st_CloneToPointData() : st_CloneToData(kPoint, clone_to_point_viewport) {}
st_CloneToLineData::st_CloneToLineData() : st_CloneToData(kLine, clone_to_line_viewport) {}
st_CloneToSurfaceData::st_CloneToSurfaceData() : st_CloneToData(kSurface, clone_to_surface_viewport) {}

// Null when there is no clone object or its tool is not a sketch, so callers test the result.
BTool* st_CloneToData::Sketch() const {
    Cell* t = m_clone.IsNull() ? nullptr : m_clone.GetM()->ToolM();
    return t && t->IsInherited(BTool::kCellKey) ? static_cast<BTool*>(t) : nullptr;
}

void st_CloneToData::StoreEntries() const {
    for (int i = 0; i < kEntryCount; ++i)
        StoreLegLibSlot(m_entries[i], kEntryBlocks[i]);
}

void st_CloneToData::SelectLibEntry() {
    const CloneObj* c = Clone();
    const int type = c && c->SrcOptC() ? IntOf(*c->SrcOptC(), CloneSrcOpt::kType) : 0;
    // Source type 1 takes the library entry from the options. Any other type, or a missing source
    // option, takes entry 3.
    m_lib->ChangeLibIndex_LOCK(type == 1 ? modsrv::LegInt(OptLeg::kCloneLibType) : 3, true);
}

void st_CloneToData::WrapPresetIndex() {
    const int n = m_lib->PresetCount();
    if (n <= 0 || !m_lib->CurrentM())
        return;
    const int i = m_lib->PresetIndex();
    // The remainder of a negative number is negative in C++, hence the added n. With 5 presets,
    // index -1 gives (-1 + 5) % 5 = 4 and index 5 gives 0, so stepping past either end comes
    // round.
    m_lib->SetPresetIndex(((i % n) + n) % n);
}

int st_CloneToData::Count() const {
    const BTool* t = Sketch();
    return t ? t->HndCount() : 0;
}

int st_CloneToData::Handle(int index, double pos[3]) const {
    return LwSceneToolHandle(Sketch(), index, pos);
}

int st_CloneToData::Down(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    // The clone object reads the position from the scene's event, so it reacts only after the
    // event was updated successfully.
    if (scene && scene->EventM()->Down(e, m_downVpt) && Clone())
        Clone()->Mouse();
    testCode = e && (e->flags & HOST_TOOLF_ALTBUTTON) ? HOST_TOOL_TEST_CLONE : HOST_TOOL_TEST_UPDATE;
    return 1;
}

int st_CloneToData::Adjust(const HostToolEvent* e, int handle) {
    LwScene* scene = lw_scene.GetM();
    if (scene && scene->EventM()->Adjust(e) && Clone())
        Clone()->Mouse();
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
    // The handle is returned unchanged, so the drag goes on with the same one.
    return handle;
}

void st_CloneToData::Up(const HostToolEvent* e) {
    LwScene* scene = lw_scene.GetM();
    if (scene && scene->EventM()->Down(e, m_downVpt) && Clone()) {
        // The phase is set before Mouse runs, so the clone object sees this call as a release and
        // not as another press.
        scene->EventM()->phase = 1;
        Clone()->Mouse();
    }
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

void st_CloneToData::Event(int code) {
    // The surface kind accepts a different last code from the others. Codes outside the range
    // leave the sketch and the state flags alone; those inside it reset the sketch and ask for an
    // update.
    const int last = kind == kSurface ? 3 : HOST_TOOL_EVENT_ACTIVATE;
    if (code < HOST_TOOL_EVENT_DROP || code > last)
        return;
    if (BTool* t = Sketch())
        t->Reset();
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

void st_CloneToData::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, SceneSnap());
    // The wrap comes before the index is used below, since stepping through the presets may have
    // left it outside the list.
    WrapPresetIndex();
    if (m_lib->PresetCount() > 0 && m_lib->IsPresetValid(m_lib->PresetIndex()))
        elems.WriteMat();
    if (CloneObj* c = Clone())
        c->Draw(vpt, nullptr);
    dirtyCode = kDirtyNothing;
}

void st_CloneToData::ReadMesh(st_MeshEditOp* op) {
    snapElems.Reset(false);
    snapElems.AddLwMesh(0, 0, LwSnapLayers(), op);
    if (CSnap* s = snapSnap.GetM()) {
        // The surface kind converts the polygons into surfaces and then drops the polygons, UV
        // maps and topology. The conversions read the polygons, so the resets must come last. The
        // other kinds keep the ordinary topology for snapping.
        if (kind == kSurface) {
            s->Alloc(true, false, true, false, false, false);
            if (GObjGeom* g = s->GeomM()) {
                g->polys.PolysToFSurf(nullptr);
                g->polys.NSurfToFSurf(1e-10);
                g->polys.pols.Reset();
                g->polys.uvMaps.Reset();
                g->polys.polTopo.Reset();
            }
        } else {
            s->AllocObjectTopo(false);
        }
    }
    // The source selection is read only while the set has no points, so later reads renew the snap
    // set but leave the source as first taken.
    if (elems.points.Count() == 0)
        elems.AddLwMesh(LwElements::kSelSelected, 0, HOST_LAYER_PRIMARY, op);
}

const char* st_CloneToData::Build(st_MeshEditOp* op) {
    // Both sets get the current edit operation before anything reads or writes through them, as
    // the pointer from the previous build no longer applies.
    elems.edit = op;
    snapElems.edit = op;
    if (IsMeshDirty())
        ReadMesh(op);
    const char* error = BuildTool(op);
    // Cleared even when the build returned an error, so the same request is not reported again
    // until a callback sets a new one.
    testCode = HOST_TOOL_TEST_NOTHING;
    return error;
}

const char* st_CloneToData::BuildTool(st_MeshEditOp* /*op*/) {
    CloneObj* c = Clone();
    BTool* t = Sketch();
    if (!c || !t)
        return nullptr;
    if (kind == kSurface) {
        // A surface needs at least one picked element in its first group, while the other kinds
        // need a sketch that has been started. Until then the build ends without an error and
        // without clones.
        const auto* pick = t->IsInherited(EditTool::kCellKey) ? static_cast<const EditTool*>(t) : nullptr;
        if (!pick || pick->ZoneGroupCount() == 0 || pick->Group(0).Count() == 0)
            return nullptr;
    } else if (!t->IsPhased()) {
        return nullptr;
    }
    // The cast is valid because NewCloneObj made a LineCloneObj for this kind, and the kind is set
    // at construction.
    if (kind == kLine)
        static_cast<LineCloneObj*>(c)->SetChainValType();
    if (kind == kPoint)
        c->Refresh();
    elems.BuildBegin(lw_wrap.GetM());
    // The clones of the previous build are discarded before new ones are allocated; otherwise each
    // rebuild would add to them.
    c->ResetGeom();
    c->Refresh();
    LwScene* scene = lw_scene.GetM();
    c->AllocClone(snapSnap.Get(), scene ? scene->EventM()->ViewThresh() : 1.0 / 630000.0);
    // The excess is known only after the allocation. The geometry is then dropped and the user
    // told, and since this comes before WriteClones nothing reaches the mesh.
    if (c->OverLimit() > 0) {
        modsrv::TellCopyLimit(c->OverLimit());
        c->ResetGeom();
        return nullptr;
    }
    CSys<double> cs{Vec3<double>(), Vec3<double>(), Vec3<double>(), Vec3<double>()};
    // Except for surfaces, the clones are made in the sketch's own system. Curves, polygons and
    // references are all moved to world space here, before the write; leaving one out would place
    // it apart from the rest.
    if (kind != kSurface && c->CalcObjRCSys(cs)) {
        if (GObjGeom* g = c->GeomM()) {
            g->curs.TransfPointsCsToWorld(cs);
            g->polys.TransfRightCStoPlatfCS(cs);
        }
        c->RefsM().TransfCStoWORLD(cs);
    }
    // A result above 0 means that writing failed, and it is returned to the host as an error text.
    if (c->WriteClones() > 0)
        return modsrv::kWriteError;
    return modsrv::WriteAnswer(elems);
}

void st_CloneToData::End() {
    // The engine's snap objects are freed before the element set they were built from is cleared.
    if (CSnap* s = snapSnap.GetM())
        s->FreeSnapObj();
    snapElems.Reset(true);
    BTool* t = Sketch();
    if (t)
        t->Reset();
    if (kind != kSurface && t && t->IsInherited(CsTool::kCellKey)) {
        LwScene* scene = lw_scene.GetM();
        BUcs* sceneUcs = scene ? scene->SceneUcsM() : nullptr;
        const BUcs* work = static_cast<const CsTool*>(t)->WorkUcsC();
        // The sketch's work system is handed to the scene, so it outlasts this use of the tool.
        // Surface sketches are left out, and the type check guards the cast.
        if (sceneUcs && work)
            sceneUcs->Copy(*work);
    }
    // The entries go into the option tree first, so that the save below includes them. The save
    // needs both option trees.
    StoreEntries();
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
    testCode = HOST_TOOL_TEST_UPDATE;
}

HostXPanelID st_CloneToData::Panel() {
    return PanelCloneTo(*this);
}

namespace {

template <class R>
int ActivateCloneTo(int version, HostGlobalFunc* global, void* local) {
    LwToolSlots slots;
    // The release must reach the record's own Up, which passes it on to the clone object.
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<R>::Activate(version, global, local, slots);
}

}  // namespace

int Activate_CloneToRadial(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCloneTo<st_CloneToRadialData>(version, global, local);
}
int Activate_CloneToArray(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCloneTo<st_CloneToArrayData>(version, global, local);
}
int Activate_CloneToPoint(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCloneTo<st_CloneToPointData>(version, global, local);
}
int Activate_CloneToLine(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCloneTo<st_CloneToLineData>(version, global, local);
}
int Activate_CloneToSurface(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    return ActivateCloneTo<st_CloneToSurfaceData>(version, global, local);
}
