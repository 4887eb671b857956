/*
 * Connects a mesh-edit tool object to the host's callbacks. Activate fills the host's slots; mouse
 * callbacks then pass through the shared scene's event to the tool, and Build brings options and
 * tool up to date around UpdateMesh, which makes missing objects. Two codes tie the callbacks
 * together: testCode holds a pending build until Build clears it, and dirtyCode a pending redraw
 * until Draw clears it.
 */
#include "host/shell/LwPlugin.h"

#include "host/adapters/HostGlobals.h"
#include "host/adapters/LwScene.h"
#include "options/Opt.h"
#include "options/OptFile.h"
#include "options/OptLeg.h"
#include "modify/edit/RefineTool.h"
#include "tools/framework/EdgTool.h"
#include "tools/framework/EditTool.h"
#include "foundation/system/SysIO.h"

namespace {

// The option root's dirty mark asks for a rebuild.
bool IsOptDirty() {
    return !g_opt.IsNull() && g_opt->IsDirty();
}

void RefreshOptIfDirty() {
    if (IsOptDirty())
        g_opt.GetM()->Refresh();
}

}  // namespace

template <class T>
LwPlugin<T>::~LwPlugin() {
    result.ResetObj();
    tool.ResetObj();
    model.ResetObj();
}

template <class T>
int LwPlugin<T>::Activate(int version, HostGlobalFunc* globalFunc, void* local, const LWToolFuncs& funcs,
                          int (*test)(void*), const char* (*build)(void*, st_MeshEditOp*),
                          void (*end)(void*, int)) {
    auto* rec = static_cast<LWMeshEditTool*>(local);
    if (version != HOST_VERSION_MESH_EDIT_TOOL || !rec || !rec->tool)
        return HOST_AFUNC_BADVERSION;
    globalm = globalFunc;
    global = globalFunc;
    // Options already in memory are kept, so activating a second tool does not overwrite changes
    // made since the load.
    if (!g_opt.IsNull() && !g_opt->IsLoaded())
        LoadOptions(g_opt_leg, g_opt);
    // The adapter is reused between activations, so codes left by the previous one are replaced.
    // The pending update makes the first Test answer without looking at model or tool.
    dirtyCode = 0;
    testCode = HOST_TOOL_TEST_UPDATE;
    rec->instance = this;
    LWToolFuncs& f = *rec->tool;
    f.done = funcs.done;
    f.draw = funcs.draw;
    f.help = funcs.help;
    f.dirty = funcs.dirty;
    f.count = funcs.count;
    f.handle = funcs.handle;
    f.adjust = funcs.adjust;
    f.down = funcs.down;
    f.up = funcs.up;
    f.event = funcs.event;
    f.panel = funcs.panel;
    rec->test = test;
    rec->build = build;
    rec->end = end;
    return HOST_AFUNC_OK;
}

template <class T>
int LwPlugin<T>::Down(const HostToolEvent* e) {
    active = 1;
    if (m_downVpt.IsNull())
        m_downVpt.MoveObj(new LwViewport);
    LwScene* scene = lw_scene.GetM();
    // The event refreshes the down viewport from the host event.
    const bool took = scene && scene->EventM()->Down(e, *m_downVpt.GetM());
    // An alternate-button press asks for a clone and is kept from the tool, though the scene's
    // event has already seen it. In the other branch took implies a scene.
    if (e && (e->flags & HOST_TOOLF_ALTBUTTON))
        testCode = HOST_TOOL_TEST_CLONE;
    else if (took && !tool.IsNull())
        tool.GetM()->MouseDown(*scene->EventM(), *scene);
    dirtyCode = 1;
    return 1;
}

template <class T>
int LwPlugin<T>::Adjust(const HostToolEvent* e, int handle) {
    if (e && !(e->flags & HOST_TOOLF_ALTBUTTON)) {
        LwScene* scene = lw_scene.GetM();
        const bool took = scene && scene->EventM()->Adjust(e);
        if (took && !tool.IsNull())
            tool.GetM()->MouseMove(*scene->EventM(), *scene);
        dirtyCode = 1;
    }
    return handle;
}

template <class T>
void LwPlugin<T>::Up(const HostToolEvent* /*e*/) {
    LwScene* scene = lw_scene.GetM();
    if (scene && !tool.IsNull())
        tool.GetM()->MouseUp(*scene->EventM(), *scene);
    dirtyCode = 1;
}

template <class T>
int LwPlugin<T>::Count() const {
    return tool.IsNull() ? 0 : tool.Get()->HndCount();
}

template <class T>
int LwPlugin<T>::Handle(int index, double pos[3]) const {
    return LwSceneToolHandle(tool.IsNull() ? nullptr : tool.Get(), index, pos);
}

template <class T>
int LwPlugin<T>::Test() {
    // A pending code wins over the checks below: after a clone press Test keeps answering clone
    // until a build clears it or another callback replaces it.
    if (testCode != HOST_TOOL_TEST_NOTHING)
        return testCode;
    // Reset leaves testCode alone; the null model and tool are what turn the next idle Test into
    // an update.
    if (!IsOptDirty() && !model.IsNull() && !tool.IsNull() && !tool.Get()->IsDirty())
        return HOST_TOOL_TEST_NOTHING;
    dirtyCode = 1;
    testCode = HOST_TOOL_TEST_UPDATE;
    return testCode;
}

template <class T>
const char* LwPlugin<T>::Build(st_MeshEditOp* op) {
    if (!op || !op->state)
        return nullptr;
    RefreshOptIfDirty();
    // Remembered because UpdateMesh may make the tool: an existing one is refreshed before the
    // update, a new one after it.
    const bool hadTool = !tool.IsNull();
    if (hadTool && tool.Get()->IsDirty())
        tool.GetM()->Refresh();
    const char* error = UpdateMesh(op);
    // A tool made by this build has seen its state: refreshed now, it does
    // not ask the next test for the same build again.
    if (!hadTool && !tool.IsNull() && tool.Get()->IsDirty())
        tool.GetM()->Refresh();
    // Handles option changes made during the update or the tool refreshes, before the next Test
    // can take them for a new reason to build.
    RefreshOptIfDirty();
    // Cleared on an error too, so a failed update is not by itself a reason to build again.
    testCode = HOST_TOOL_TEST_NOTHING;
    return error;
}

template <class T>
void LwPlugin<T>::Event(int code) {
    if (code == HOST_TOOL_EVENT_DROP || code == HOST_TOOL_EVENT_RESET) {
        Reset();
    } else if (code == HOST_TOOL_EVENT_ACTIVATE) {
        active = 1;
        testCode = HOST_TOOL_TEST_UPDATE;
    }
    dirtyCode = 1;
}

template <class T>
void LwPlugin<T>::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, nullptr);
    if (!tool.IsNull())
        tool.GetM()->Draw(vpt, f_ToolDraw_All);
    if (!result.IsNull())
        result.Get()->Draw(vpt, nullptr);
    dirtyCode = 0;
}

template <class T>
void LwPlugin<T>::End(int /*mode*/) {
    Reset();
    RefreshOptIfDirty();
    if (!g_opt.IsNull() && !g_opt_leg.IsNull())
        SaveOptions(g_opt_leg, g_opt);
}

template <class T>
void LwPlugin<T>::Reset() {
    active = 0;
    model.ResetObj();
    tool.ResetObj();
    result.ResetObj();
}

template <class T>
int LwPlugin<T>::PanelSetEnd() {
    // Only a failed save is reported; without options there is nothing to write and no message.
    if (!g_opt.IsNull() && !g_opt_leg.IsNull() && !SaveOptions(g_opt_leg, g_opt))
        if (SysIO* sys = SysM())
            sys->MessageError("Cannot write to cfg file!", nullptr);
    if (!tool.IsNull())
        tool.GetM()->Refresh();
    testCode = HOST_TOOL_TEST_UPDATE;
    dirtyCode = 1;
    return HOST_XSET_REFRESH_ALL;
}

// The member definitions live in this file and the header declares these instances extern, so a
// new tool type needs a line in both places or its adapter does not link.
template class LwPlugin<EditTool>;
template class LwPlugin<EdgTool>;
template class LwPlugin<RefineTool>;
