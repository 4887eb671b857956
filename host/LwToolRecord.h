#pragma once
// The older tool style: every activation allocates a record of the tool's
// own (the host's instance), holding the element set the tool reads and
// writes, a second element set its snap engine reads, a snap engine over
// each, the tool object and the pending test and dirty codes. The callbacks
// (LwToolRecordCallbacks) call the record's members; a tool derives its
// record and supplies BuildTool (and Panel when it has one).

#include <cstdint>

#include "foundation/EntryGuard.h"
#include "foundation/SRef.h"
#include "host/LwElements.h"
#include "host/LwViewport.h"
#include "host/sdk/HostSdk.h"
#include "tools/framework/BTool.h"
#include "tools/snap/CSnap.h"

class LwToolRecord {
public:
    // Dirty codes of this style: redraw the wireframe and help text, nothing.
    static constexpr int kDirtyRedraw = 3;
    static constexpr int kDirtyNothing = 0;

    // Makes the two element sets and a snap engine over each (the legacy
    // record's snap block), points the scene's snap link at the engine over
    // the second set, takes the tool (owned) and binds its tags to the
    // global options; the first test asks for an update. downVpt is the
    // tool's down viewport, kept by the tool for all its activations.
    LwToolRecord(BTool* tool, LwViewport& downVpt);
    LwToolRecord(const LwToolRecord&) = delete;
    LwToolRecord& operator=(const LwToolRecord&) = delete;
    // Done: the two sets, the two engines and the tool go.
    virtual ~LwToolRecord();

    // The tool's own work at a build, on the element sets read for it; an
    // error text drops the edit.
    virtual const char* BuildTool(st_MeshEditOp* /*op*/) { return nullptr; }
    virtual HostXPanelID Panel() { return nullptr; }

    int Down(const HostToolEvent* e);
    int Adjust(const HostToolEvent* e, int handle);
    void Up(const HostToolEvent* e);
    void Event(int code);
    void Draw(HostWireDraw* access);
    int Dirty() const { return dirtyCode; }
    int Count() const { return tool.IsNull() ? 0 : tool.Get()->HndCount(); }
    int Handle(int index, double pos[3]) const;
    // Reads the sets again when the host no longer knows what the second
    // read, runs the tool's build and clears the test code.
    const char* Build(st_MeshEditOp* op);
    int Test() const { return testCode; }
    void End();

    LwElements elems;
    LwElements snapElems;
    SObject<CSnap> snap;
    SObject<CSnap> snapSnap;
    SObject<BTool> tool;
    int testCode = HOST_TOOL_TEST_UPDATE;
    int dirtyCode = kDirtyNothing;

private:
    LwViewport& m_downVpt;
};

// The steps before the record: false for a version but 4 or no record;
// else the global function in globalm and the options loaded once.
bool LwToolRecordActivate(int version, HostGlobalFunc* global, LWMeshEditTool* rec);

// The callbacks of an older-style tool over its record class R (made by
// R()): version 4 only, else 1 and nothing touched. move stays as the host
// gave it.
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

    // up only for tools that need it; drags reach the tool through adjust.
    static int Activate(int version, HostGlobalFunc* global, void* local, bool withUp) {
        return GuardEntry(int(HOST_AFUNC_BADVERSION),
                          [&] { return ActivateBody(version, global, local, withUp); });
    }
    static int ActivateBody(int version, HostGlobalFunc* global, void* local, bool withUp) {
        auto* rec = static_cast<LWMeshEditTool*>(local);
        if (!LwToolRecordActivate(version, global, rec))
            return HOST_AFUNC_BADVERSION;
        LWToolFuncs& f = *rec->tool;
        rec->instance = new R();
        f.done = Done;
        f.draw = Draw;
        f.help = Help;
        f.dirty = Dirty;
        f.count = Count;
        f.handle = Handle;
        f.start = nullptr;
        f.adjust = Adjust;
        f.down = Down;
        f.up = withUp ? Up : nullptr;
        f.event = Event;
        f.panel = Panel;
        rec->test = Test;
        rec->build = Build;
        rec->end = End;
        return HOST_AFUNC_OK;
    }
};
