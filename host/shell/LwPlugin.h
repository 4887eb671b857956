#pragma once
// The tool adapter: one static object per tool forwards every host callback
// of a mesh-edit tool to the tool object it keeps, and keeps the NURBS model
// read from the host mesh and the last edit result for drawing. The model,
// the tool and the result are made lazily by the first build after the
// activation or a reset (the subclass's UpdateMesh) and destroyed by reset,
// end and the drop and reset events.
//
// A tool is a subclass that supplies Panel and UpdateMesh, one static
// instance of it, and its server row's activation
// LwPluginCallbacks<Sub, &instance>::Activate.

#include <cstdint>

#include "foundation/system/EntryGuard.h"
#include "foundation/SRef.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "host/mesh/LwNurbs.h"
#include "host/adapters/LwViewport.h"
#include "sdk/HostSdk.h"

class EditTool;
class EdgTool;
class RefineTool;

template <class T>
class LwPlugin {
public:
    LwPlugin() = default;
    LwPlugin(const LwPlugin&) = delete;
    LwPlugin& operator=(const LwPlugin&) = delete;
    // Destroys the result, the tool and the model.
    virtual ~LwPlugin();

    // The tool's host panel; null when none was made.
    virtual HostXPanelID Panel() { return nullptr; }
    // Draws the tool (flags 7) and the kept result into the host's views.
    virtual void Draw(HostWireDraw* access);
    // The tool's mesh update at a build: reads the model and makes the tool
    // when missing, runs the edit, writes it and keeps it as the result.
    // Returns null, or the text telling the user why nothing could be
    // written: the build hands it to the host, which drops the whole edit.
    virtual const char* UpdateMesh(st_MeshEditOp* op) = 0;

    // Version 4 only (else 1 and nothing touched): keeps the global
    // function here and in globalm, loads the options once, sets the dirty
    // code 0 and the test code 1, and fills the host's records with the
    // forwarding functions given (start and move stay as the host gave them).
    int Activate(int version, HostGlobalFunc* global, void* local, const LWToolFuncs& funcs,
                 int (*test)(void*), const char* (*build)(void*, st_MeshEditOp*), void (*end)(void*, int));

    // The callbacks; each returns the host's code (Build the error text of
    // UpdateMesh).
    int Down(const HostToolEvent* e);
    int Adjust(const HostToolEvent* e, int handle);
    void Up(const HostToolEvent* e);
    int Count() const;
    int Handle(int index, double pos[3]) const;
    int Dirty() const { return dirtyCode; }
    int Test();
    const char* Build(st_MeshEditOp* op);
    void Event(int code);
    void End(int mode);
    // Clears active and destroys the model, the tool and the result.
    void Reset();
    // The end of a panel set the tool took: both option files saved (the
    // user told when they cannot be written), the tool refreshed, an update
    // and a redraw asked for; HOST_XSET_REFRESH_ALL.
    int PanelSetEnd();

    HostGlobalFunc* global = nullptr;
    const HostXPanelFuncs* panelFuncs = nullptr;
    HostXPanelID panel = nullptr;
    SObject<LwNurbs> model;
    SObject<T> tool;
    SObject<BaseNurbs<double>> result;
    uint8_t active = 0;
    int dirtyCode = 0;
    int testCode = 0;

private:
    // The down viewport of this tool, made on first use.
    SObject<LwViewport> m_downVpt;
};

// The small forwarding functions of one adapter tool: each calls the
// adapter's member on the tool's static instance (the host's instance
// pointer is that instance, so it is not read). Each is an entry point
// (GuardEntry): a callback stopped by an exception answers as a refusal and
// drops the model, the tool and the result, which may be half made.
template <class P, P* Inst>
struct LwPluginCallbacks {
    template <class R, class F>
    static R Guard(R refused, F&& body) {
        bool stopped = true;
        const R r = GuardEntry(refused, [&] {
            const R x = body();
            stopped = false;
            return x;
        });
        if (stopped)
            Inst->Reset();
        return r;
    }
    template <class F>
    static void Guard(F&& body) {
        Guard(0, [&] {
            body();
            return 0;
        });
    }

    static void Done(void*) {}
    static void Draw(void*, HostWireDraw* access) {
        Guard([&] { Inst->Draw(access); });
    }
    static const char* Help(void*, HostToolEvent*) { return nullptr; }
    static int Dirty(void*) {
        return Guard(0, [] { return Inst->Dirty(); });
    }
    static int Count(void*, HostToolEvent*) {
        return Guard(0, [] { return Inst->Count(); });
    }
    static int Handle(void*, HostToolEvent*, int index, double pos[3]) {
        return Guard(0, [&] { return Inst->Handle(index, pos); });
    }
    static int Adjust(void*, HostToolEvent* e, int index) {
        return Guard(index, [&] { return Inst->Adjust(e, index); });
    }
    static int Down(void*, HostToolEvent* e) {
        return Guard(0, [&] { return Inst->Down(e); });
    }
    static void Up(void*, HostToolEvent* e) {
        Guard([&] { Inst->Up(e); });
    }
    static void Event(void*, int code) {
        Guard([&] { Inst->Event(code); });
    }
    static void* Panel(void*) {
        return Guard<void*>(nullptr, [] { return static_cast<void*>(Inst->Panel()); });
    }
    static int Test(void*) {
        return Guard(int(HOST_TOOL_TEST_NOTHING), [] { return Inst->Test(); });
    }
    static const char* Build(void*, st_MeshEditOp* op) {
        return Guard(kEntryStopped, [&] { return Inst->Build(op); });
    }
    static void End(void*, int mode) {
        Guard([&] { Inst->End(mode); });
    }

    static int Activate(int version, HostGlobalFunc* global, void* local, void* serverData) {
        return GuardEntry(int(HOST_AFUNC_BADVERSION),
                          [&] { return ActivateBody(version, global, local, serverData); });
    }
    static int ActivateBody(int version, HostGlobalFunc* global, void* local, void* /*serverData*/) {
        LWToolFuncs f{};
        f.done = Done;
        f.draw = Draw;
        f.help = Help;
        f.dirty = Dirty;
        f.count = Count;
        f.handle = Handle;
        f.adjust = Adjust;
        f.down = Down;
        f.up = Up;
        f.event = Event;
        f.panel = Panel;
        return Inst->Activate(version, global, local, f, Test, Build, End);
    }
};

extern template class LwPlugin<EditTool>;
extern template class LwPlugin<EdgTool>;
extern template class LwPlugin<RefineTool>;
