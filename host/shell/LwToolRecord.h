#pragma once
// The older tool style, the classic tool shell: every activation allocates a
// record of the tool's own (the host's instance) holding the object element
// set the tool writes through, a second element set its snap engine reads, a
// geometry object over the object set, the snap engine, the sketch sub-tool
// and the pending test and dirty codes. The callbacks (LwToolRecordCallbacks)
// call the record's members; what differs between tools is a shape
// (LwToolShape: members, reading, end) and the activation's slots
// (LwToolSlots), not a second record.
//
// How a tool uses the shell (the wall tool as the example):
//
//   struct st_WallPanData : LwToolRecord {
//       st_WallPanData() : LwToolRecord(new NetTool, down_viewport, LwToolShape{}) {
//           // bind the sub-tool's tags to the option tags, add its buttons,
//           // then FocusTool() so the option tags point back at it
//       }
//       const char* BuildTool(st_MeshEditOp* op) override;  // the tool's own build
//       HostXPanelID Panel() override { return PanelWall(*this); }
//       void DrawHelpers(Viewport& vpt) override;           // labels after the sketch
//   };
//   int Activate_q_WallTool(int version, HostGlobalFunc* g, void* local, void*) {
//       return LwToolRecordCallbacks<st_WallPanData>::Activate(version, g, local, LwToolSlots{});
//   }
//
// - down_viewport: one static LwViewport per tool (file scope in the tool's
//   .cpp), kept for all its activations.
// - The shape's defaults are the wall tool's: two sets, a GObj (obj), a snap
//   engine over the snap set (snapSnap), the snap set read from the snapping
//   layers (all layers with SNAP and SNAP BG on), the object set from the
//   primary layer's selection, snap topology, background volumes with UVs,
//   the sub-tool refreshed before BuildTool, draw flags 5, and the wall's end.
//   Change only what differs, by designated initialisers in declaration
//   order, e.g. the window: LwToolShape{.objType = HOST_ID_FACE,
//   .refreshAtBuild = false, .endObjMat = false, .endCopyUcs = false}.
// - Slots: LwToolSlots{} fills every callback but start (null) and leaves
//   move and up as the host gave them; a tool with its own move or up says
//   kOwn and hides Move/Up in its record; kNull writes no function (a tool
//   without mouse input nulls down too).
// - Hide (do not override) Down, Adjust, Move, Up, End, Dirty, Draw when a tool
//   differs there: the callbacks call R's member by name. BuildTool, Panel,
//   ReadMesh, IsMeshDirty, EndGeometry, DrawBefore and DrawHelpers are virtual.
// - BuildTool: elems.BuildBegin(lw_wrap.GetM()), make the geometry, write
//   it; nothing to write (no chain, zero size) returns null; a write the set
//   refused returns an error text, so the host drops the edit.
// - The panel triple's shared pieces (ids 0x8400 "Sketch Color", 0x8402
//   "Surface", 0x8409 "Freeze Tolerance", value buffers, choices stored
//   modulo their count, the get and set frames, buttons finding the record
//   through a control's data, popups from count-and-name functions, hints)
//   are host/shell/ToolPanel.h.

#include <cstdint>

#include "foundation/system/EntryGuard.h"
#include "foundation/SRef.h"
#include "host/mesh/LwElements.h"
#include "host/adapters/LwViewport.h"
#include "sdk/HostSdk.h"
#include "objects/gobj/GObj.h"
#include "tools/framework/BTool.h"
#include "tools/snap/CSnap.h"

// What a record holds, how its build reads the mesh and what its end resets.
// The defaults are the classic shell's (the wall tool's).
struct LwToolShape {
    // ---- members
    // A second element set that the snap engine reads; without it the engine
    // reads the object set (and the one set is read as the snap set is).
    bool snapSet = true;
    // A GObj over the object set (obj): background volumes and topology.
    bool obj = true;
    // A snap engine (snapSnap), made the scene's current one.
    bool snap = true;
    // A second engine over the object set (snap): the object model tools'
    // edit object.
    bool editEngine = false;

    // ---- the build's reading
    // The object set reads the primary layer's selected polygons (else all),
    // of this polygon type only unless 0 (the window tool reads FACE).
    bool objSelected = true;
    uint32_t objType = 0;
    // The snap engine's topology reads UV maps.
    bool snapTopoUv = false;
    // The GObj reads its background volumes with UVs.
    bool volumes = true;
    // The GObj reads its curves and polygons with their topology and UVs
    // (the transform tools, with volumes off).
    bool objTopo = false;
    // The sub-tool is refreshed before the tool's own build.
    bool refreshAtBuild = true;

    // ---- callbacks
    // Down refreshes the sub-tool after its press (the move, rotate and
    // scale tools).
    bool downRefresh = false;
    // Adjust refreshes the sub-tool after its move (not the wall tool).
    bool adjustRefresh = true;
    // Adjust ignores drags while the alternate button is held.
    bool adjustSkipAlt = false;
    // The sub-tool's draw flags: handles and viewport buttons.
    f_ToolDrawFlag drawFlags = f_ToolDraw_Hnd | f_ToolDraw_Buttons;

    // ---- the end
    // The snap engine drops its cached objects.
    bool endFreeSnap = true;
    // The snap set is emptied, with its materials when endSnapMat.
    bool endSnapSet = true;
    bool endSnapMat = true;
    // The object set is emptied with its materials.
    bool endObjMat = true;
    // The scene's work UCS becomes the sub-tool's.
    bool endCopyUcs = true;

    // The object model's tools: two engines, everything read, topology with
    // UVs, no volumes and no refresh at a build, all draw flags, the end
    // without the UCS copy.
    static constexpr LwToolShape ObjectModel() {
        LwToolShape s;
        s.obj = false;
        s.editEngine = true;
        s.objSelected = false;
        s.snapTopoUv = true;
        s.volumes = false;
        s.refreshAtBuild = false;
        s.drawFlags = f_ToolDraw_All;
        s.endCopyUcs = false;
        return s;
    }
};

// Which callbacks an activation fills: the record's function, no function
// (null written), or the slot as the host handed it over.
struct LwToolSlots {
    enum Use : uint8_t { kOwn, kNull, kKeep };
    Use count = kOwn;
    Use handle = kOwn;
    Use start = kNull;
    Use adjust = kOwn;
    Use move = kKeep;
    Use up = kKeep;
    Use event = kOwn;
    // Last, so that positional lists keep their meaning.
    Use down = kOwn;
};

class LwToolRecord {
public:
    // Dirty codes of this style: redraw the wireframe and help text, nothing.
    static constexpr int kDirtyRedraw = 3;
    static constexpr int kDirtyNothing = 0;

    // Makes what the shape asks for, in order: the object set, the snap set,
    // the GObj, the snap engine, which becomes the scene's current one (the
    // scene's link released first), and the edit engine; takes the sub-tool
    // (owned, may be null). The first test asks for an update. downVpt is
    // the tool's down viewport, kept by the tool for all its activations.
    LwToolRecord(BTool* tool, LwViewport& downVpt, const LwToolShape& shape);
    // The object model's tools: their shape, and the tool's tags focused at
    // once (their set-ups bind before they construct the record).
    LwToolRecord(BTool* tool, LwViewport& downVpt);
    LwToolRecord(const LwToolRecord&) = delete;
    LwToolRecord& operator=(const LwToolRecord&) = delete;
    // Done: the members owned go, each only when present.
    virtual ~LwToolRecord();

    // The tool's own work at a build, on the element sets read for it; an
    // error text drops the edit.
    virtual const char* BuildTool(st_MeshEditOp* /*op*/) { return nullptr; }
    virtual HostXPanelID Panel() { return nullptr; }

    // The host's callbacks (see LwToolRecordCallbacks).
    int Down(const HostToolEvent* e);
    int Adjust(const HostToolEvent* e, int handle);
    void Move(const HostToolEvent* /*e*/) {}
    void Up(const HostToolEvent* e);
    void Event(int code);
    // The snap engine's result, then DrawOn.
    void Draw(HostWireDraw* access);
    // DrawBefore, the sub-tool with its flags (DrawFlags), DrawHelpers; then
    // nothing is dirty.
    void DrawOn(Viewport& vpt);
    // 3 (redraw) while anything is dirty, else 0.
    int Dirty() const { return dirtyCode != 0 ? kDirtyRedraw : kDirtyNothing; }
    int Count() const { return tool.IsNull() ? 0 : tool.Get()->HndCount(); }
    int Handle(int index, double pos[3]) const;
    // Reads the sets again when the host no longer knows what was read
    // (IsMeshDirty, ReadMesh), refreshes the sub-tool (refreshAtBuild), runs
    // the tool's build and clears the test code.
    const char* Build(st_MeshEditOp* op);
    int Test() const { return testCode; }
    // EndGeometry, the snap engine's cached objects, the sets, the sub-tool
    // reset, the scene's work UCS (as the shape says), the options saved;
    // the next test asks for an update.
    void End();

    // Binds the global option tags back to the sub-tool (HCell::FocusOptTags):
    // the shell's activations call it after their bindings and buttons.
    void FocusTool();

    const LwToolShape& Shape() const { return m_shape; }
    // The set the snap engine reads: the snap set, or the object set.
    LwElements& SnapSet() { return m_shape.snapSet ? snapElems : elems; }
    const LwElements& SnapSet() const { return m_shape.snapSet ? snapElems : elems; }
    // The geometry object over the object set: the GObj, else the edit
    // engine; null without either.
    GObj* ObjM();
    // The engine the scene snaps through (the draw shows its result); null
    // without one.
    virtual const CSnap* SceneSnap() const { return snapSnap.Get(); }

    LwElements elems;
    LwElements snapElems;
    SObject<GObj> obj;
    SObject<CSnap> snap;
    SObject<CSnap> snapSnap;
    SObject<BTool> tool;
    int testCode = HOST_TOOL_TEST_UPDATE;
    int dirtyCode = kDirtyNothing;

protected:
    // Whether the sets must be read again: the snap engine's set changed.
    virtual bool IsMeshDirty() const;
    // The shape's reading: the snap set (selection 0, every type, all layers
    // when SNAP and SNAP BG are on, else the primary one), the object set
    // (the primary layer, its selection and type as the shape says), the
    // snap engine's topology, the GObj's background volumes with UVs.
    virtual void ReadMesh(st_MeshEditOp* op);
    // The end's steps before the engines and sets: the GObj's geometry.
    virtual void EndGeometry();
    // The drawing before and after the sub-tool (dimension labels).
    virtual void DrawBefore(Viewport& /*vpt*/) {}
    virtual void DrawHelpers(Viewport& /*vpt*/) {}
    // The sub-tool's draw flags: the shape's, unless an option chooses.
    virtual f_ToolDrawFlag DrawFlags() const { return m_shape.drawFlags; }

    LwViewport& m_downVpt;

private:
    LwToolShape m_shape;
};

// The layer mode of a snap set: all layers when SNAP and SNAP BG are on.
int LwSnapLayers();

// The steps before the record: false for a version but 4 or no record;
// else the global function in globalm and the options loaded once.
bool LwToolRecordActivate(int version, HostGlobalFunc* global, LWMeshEditTool* rec);

// The callbacks of an older-style tool over its record class R (made by
// R()): version 4 only, else 1 and nothing touched.
template <class R>
struct LwToolRecordCallbacks {
    // Every callback is an entry point (GuardEntry): one stopped by an
    // exception answers as a refusal.
    static R* Rec(void* inst) { return static_cast<R*>(inst); }
    static void Done(void* inst) { delete Rec(inst); }
    static void Draw(void* inst, HostWireDraw* access) {
        GuardEntry([&] { Rec(inst)->Draw(access); });
    }
    static const char* Help(void*, HostToolEvent*) { return nullptr; }
    static int Dirty(void* inst) {
        return GuardEntry(0, [&] { return Rec(inst)->Dirty(); });
    }
    static int Count(void* inst, HostToolEvent*) {
        return GuardEntry(0, [&] { return Rec(inst)->Count(); });
    }
    static int Handle(void* inst, HostToolEvent*, int index, double pos[3]) {
        return GuardEntry(0, [&] { return Rec(inst)->Handle(index, pos); });
    }
    static int Adjust(void* inst, HostToolEvent* e, int index) {
        return GuardEntry(index, [&] { return Rec(inst)->Adjust(e, index); });
    }
    static int Down(void* inst, HostToolEvent* e) {
        return GuardEntry(0, [&] { return Rec(inst)->Down(e); });
    }
    static void Move(void* inst, HostToolEvent* e) {
        GuardEntry([&] { Rec(inst)->Move(e); });
    }
    static void Up(void* inst, HostToolEvent* e) {
        GuardEntry([&] { Rec(inst)->Up(e); });
    }
    static void Event(void* inst, int code) {
        GuardEntry([&] { Rec(inst)->Event(code); });
    }
    static void* Panel(void* inst) {
        return GuardEntry<void*>(nullptr, [&] { return static_cast<void*>(Rec(inst)->Panel()); });
    }
    static int Test(void* inst) {
        return GuardEntry(int(HOST_TOOL_TEST_NOTHING), [&] { return Rec(inst)->Test(); });
    }
    static const char* Build(void* inst, st_MeshEditOp* op) {
        return GuardEntry(kEntryStopped, [&] { return Rec(inst)->Build(op); });
    }
    static void End(void* inst, int) {
        GuardEntry([&] { Rec(inst)->End(); });
    }

    static int Activate(int version, HostGlobalFunc* global, void* local, const LwToolSlots& slots) {
        return GuardEntry(int(HOST_AFUNC_BADVERSION),
                          [&] { return ActivateBody(version, global, local, slots); });
    }
    // The object model's tools: up only for tools that need it (else null),
    // move as the host gave it.
    static int Activate(int version, HostGlobalFunc* global, void* local, bool withUp) {
        LwToolSlots slots;
        slots.up = withUp ? LwToolSlots::kOwn : LwToolSlots::kNull;
        return Activate(version, global, local, slots);
    }

    template <class F>
    static void Fill(F*& slot, LwToolSlots::Use use, F* own) {
        if (use == LwToolSlots::kOwn)
            slot = own;
        else if (use == LwToolSlots::kNull)
            slot = nullptr;
    }
    static int ActivateBody(int version, HostGlobalFunc* global, void* local, const LwToolSlots& slots) {
        auto* rec = static_cast<LWMeshEditTool*>(local);
        if (!LwToolRecordActivate(version, global, rec))
            return HOST_AFUNC_BADVERSION;
        LWToolFuncs& f = *rec->tool;
        rec->instance = new R();
        f.done = Done;
        f.draw = Draw;
        f.help = Help;
        f.dirty = Dirty;
        Fill(f.count, slots.count, Count);
        Fill(f.handle, slots.handle, Handle);
        Fill(f.start, slots.start, static_cast<int (*)(void*, HostToolEvent*)>(nullptr));
        Fill(f.adjust, slots.adjust, Adjust);
        Fill(f.down, slots.down, Down);
        Fill(f.move, slots.move, Move);
        Fill(f.up, slots.up, Up);
        Fill(f.event, slots.event, Event);
        f.panel = Panel;
        rec->test = Test;
        rec->build = Build;
        rec->end = End;
        return HOST_AFUNC_OK;
    }
};
