// The "add to RariVid" record: the add-to-library tool over the layer's
// faces, its preview and adding an element.

#include "servers/library/ArchLib.h"

#include <memory>

#include "foundation/ArrayHelpers.h"
#include "host/adapters/LwScene.h"
#include "library/AddLibTool.h"
#include "library/Shape3D.h"
#include "options/GlobalOpt.h"
#include "options/OptLeg.h"
#include "servers/library/InstManager.h"
#include "servers/library/LibFaceMaterials.h"
#include "servers/walls/LibTools.h"
#include "tools/framework/Viewport.h"

namespace {

// Lets the user place a box over the layer's faces and store what it covers as an element of the
// current library slot. Mouse calls go to the base record first, then the box is read again from
// the scene, and Changed asks for a rebuild and a redraw. AddShape and DrawHelpers both turn the
// box into a Shape3D, one to store it and the other to preview it. The slot index picks the tool's
// mode, and the library's kind decides which subtypes exist.
LwViewport down_viewport_archlib;

// Set A the selected faces of the foreground layer, set B what snapping
// sees; volumes for the shape's kinds of selection.
constexpr LwToolShape kArchLibShape{
    .objType = HOST_ID_FACE, .objTopo = true, .refreshAtBuild = false, .endCopyUcs = false};

// clang-format off
constexpr const char* kOpeningTypes[] = {"Front Wall", "Front-Back Wall"};
// A subtype is an index into this list, so the order matters, and the length must agree with the
// 11 that ArchLibSubtypeCount gives for kind 7.
constexpr const char* kShingleTypes[] = {
    "Shingle", "Left", "Right", "Top", "Top Start", "Top End",
    "Slope", "Slope End", "Barge Left", "Barge Right", "Connect",
};
constexpr const char* kFurnitureTypes[] = {"floor-base", "wall-base"};
// clang-format on

const Vpt<double>* EventVpt() {
    LwScene* sc = lw_scene.GetM();
    return sc ? sc->EventM()->VptDC() : nullptr;
}

}  // namespace

// Zero means that the kind has no subtypes. The name lookup and the record's subtype accessors
// take their bounds from here.
int ArchLibSubtypeCount(int kind) {
    switch (kind) {
        case 3:
        case 4:
        case 8:
        case 9:
            return 2;
        case 7:
            return 11;
        default:
            return 0;
    }
}

// The index is checked against the count first, so the tables are not read past their end: kind 7
// with i = 11 gives null, kind 9 with i = 1 gives "wall-base".
const char* ArchLibSubtypeName(int kind, int i) {
    if (i < 0 || i >= ArchLibSubtypeCount(kind))
        return nullptr;
    switch (kind) {
        case 3:
        case 4:
            return kOpeningTypes[i];
        case 7:
            return kShingleTypes[i];
        case 9:
            return kFurnitureTypes[i];
        default:
            return nullptr;
    }
}

// The order matters: IniElementLibs sets up the library and returns the slot index, which the
// browser and mode calls then use.
st_ARCHLIB::st_ARCHLIB() : LwToolRecord(new AddLibTool, down_viewport_archlib, kArchLibShape) {
    m_slotIndex = IniElementLibs(lib, m_slots, &elems);
    Tool().SetBrowser(lib.GetM());
    Tool().ChangeMode(m_slotIndex);
    FocusTool();
}

st_ARCHLIB::~st_ARCHLIB() {
    ForgetPanelLibs(lib.Get());
    // The tool goes before the browser it points at.
    tool.ResetObj();
}

// The cast holds because the constructor hands the base an AddLibTool.
AddLibTool& st_ARCHLIB::Tool() {
    return *static_cast<AddLibTool*>(tool.GetM());
}

void st_ARCHLIB::Changed() {
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = kDirtyRedraw;
}

// The base handles the click first, so the box is read from the scene after it. Returns 1 whatever
// the base answers.
int st_ARCHLIB::Down(const HostToolEvent* e) {
    LwToolRecord::Down(e);
    if (const GObj* o = ObjM())
        Tool().RefreshToolBoxFromScene(*o);
    Changed();
    return 1;
}

int st_ARCHLIB::Adjust(const HostToolEvent* e, int handle) {
    const int r = LwToolRecord::Adjust(e, handle);
    if (const GObj* o = ObjM())
        Tool().RefreshToolBoxFromScene(*o);
    Changed();
    return r;
}

void st_ARCHLIB::Up(const HostToolEvent* e) {
    LwToolRecord::Up(e);
    Changed();
}

// Relies on the drop to activate codes being a continuous range. Each code in it enters the slot's
// mode again; others are ignored.
void st_ARCHLIB::Event(int code) {
    if (code < HOST_TOOL_EVENT_DROP || code > HOST_TOOL_EVENT_ACTIVATE)
        return;
    Tool().ChangeMode(m_slotIndex);
    Changed();
}

void st_ARCHLIB::SetSlotIndex(int i) {
    m_slotIndex = WrapIndex(i, kInstManagerSlots);
    Tool().ChangeMode(m_slotIndex);
}

// Wrapped on reading too, because the tool may still hold a subtype set under a kind with more of
// them: 10 fits kind 7 but not kind 9, which has two.
int st_ARCHLIB::Subtype() const {
    const int n = ArchLibSubtypeCount(lib->Kind());
    return n > 0 ? WrapIndex(static_cast<const AddLibTool*>(tool.Get())->subtype, n) : 0;
}

void st_ARCHLIB::SetSubtype(int v) {
    const int n = ArchLibSubtypeCount(lib->Kind());
    Tool().subtype = n > 0 ? WrapIndex(v, n) : 0;
    Tool().Dirty();
    Tool().Refresh();
}

void st_ARCHLIB::StoreSlots() const {
    StoreElementLibs(m_slots, m_slotIndex);
}

// Also saves the slots, so the current choice is kept when the tool ends without an element being
// added.
void st_ARCHLIB::EndGeometry() {
    LwToolRecord::EndGeometry();
    StoreSlots();
}

const char* st_ARCHLIB::BuildTool(st_MeshEditOp* /*op*/) {
    // The surfaces may change without the faces: read at every build.
    if (GObj* o = ObjM())
        GiveFacesReadMaterials(elems, *o);
    return nullptr;
}

HostXPanelID st_ARCHLIB::Panel() {
    return PanelArchLib(*this);
}

bool st_ARCHLIB::AddShape() {
    // Comes before the checks, so a refused add also leads to a rebuild and a redraw.
    Changed();
    AddLibTool& t = Tool();
    if (!t.IsPhased() || !EventVpt()) {
        if (SysIO* sys = SysM())
            sys->MessageError("Tool is not active!", "Click into base viewport!");
        return false;
    }
    const int kind = lib->Kind();
    if (kind < 0)
        return false;
    // Owned here until the browser accepts it, so every early return below frees the shape.
    auto s = std::make_unique<Shape3D>(&elems, kind);
    t.Refresh();
    CSys<double> f, out;
    if (!t.RefreshToolCsys() || !t.CalcToolCsys(f))
        return false;
    if (!s->CreateFromScene(GlobalPresetPath(), ObjM(), nullptr, 1, t.subtype, out, f, t.settings, true))
        return false;
    // Stored, the browser owns it; refused, it goes here.
    if (!lib->movePreset_LOCK(nullptr, s.get()))
        return false;
    s.release();
    StoreSlots();
    return true;
}

// The tool's own helpers are drawn in any case, the preview only once the box is placed and has a
// valid frame. The shape lives for this one draw and is not handed to the browser.
void st_ARCHLIB::DrawHelpers(Viewport& vpt) {
    AddLibTool& t = Tool();
    t.DrawHelpers(vpt);
    CSys<double> f, out;
    const int kind = lib->Kind();
    if (!t.IsPhased() || kind < 0 || !t.RefreshToolCsys() || !t.CalcToolCsys(f))
        return;
    Shape3D s(&elems, kind);
    if (s.CreateFromScene(GlobalPresetPath(), ObjM(), nullptr, 1, t.subtype, out, f, t.settings, false))
        s.drawShapeViewport(vpt, out);
}

int Activate_q_ArchLib(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
    LwToolSlots slots;
    slots.count = LwToolSlots::kKeep;
    slots.up = LwToolSlots::kOwn;
    return LwToolRecordCallbacks<st_ARCHLIB>::Activate(version, global, local, slots);
}
