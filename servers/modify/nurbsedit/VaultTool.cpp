// "Vault": the panel of the vault's regression bench. Its buttons load the
// case folders, replay and compare them, open their folders, write their
// scene logs and rewrite a case's stored result; its switches put a case's
// models into the layer at the next build.

#include <iterator>
#include <string>

#include "foundation/system/EntryGuard.h"
#include "foundation/system/SysIO.h"
#include "geometry/mesh/nurbs/NurbsLog.h"
#include "host/adapters/SystemOpen.h"
#include "host/shell/ToolPanel.h"
#include "host/shell/VaultHook.h"
#include "modify/edit/VaultBench.h"
#include "options/Opt.h"
#include "options/drawing/VaultOpt.h"
#include "servers/modify/nurbsedit/VaultTools.h"
#include "tools/framework/EditTool.h"
#include "view/Vpt.h"

// Runs a control panel over the shared bench from VaultBench::Get(), which holds the loaded
// groups, the selected group and the selected case. The host reads and sets controls through
// GetVault and SetVault, button presses go from VaultButtonFnc to VaultClick, and the popups take
// their entries from the count and name functions. The switches are stored as integer options
// under Opt::kVault; UpdateMesh and Draw read them together with the selected case to pick the
// models to write or draw. A case has to be replayed before its test object can be drawn, written,
// logged or stored.
ValutLwPlugin Valut_lw_plugin;

namespace {

using VaultCallbacks = LwPluginCallbacks<ValutLwPlugin, &Valut_lw_plugin>;

// A row gives only id, label and type, so a control added here alone does nothing. A button also
// needs a ButtonHint in Panel and a case in VaultClick, a popup needs a PopupHint and a branch in
// GetVault and SetVault, and a switch needs an entry in kVaultSwitches.
constexpr toolpanel::PanelRow kVaultRows[] = {
    {kVaultCtlLoadAll, "Load All", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlTestAll, "Test All", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlGroup, "Group", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kVaultCtlOpenGroup, "Open Group", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlTestGroup, "Test Group", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlObject, "Object", HOST_XCTL_POPUP, HOST_XCTL_INTEGER},
    {kVaultCtlOpenObject, "Open Object", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlTestObject, "Test Object", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlReWrite, "ReWrite Scene Out", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlLogSceneIn, "Log Scene In", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlLogSceneOut, "Log Scene Out", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlLogTestObj, "Log Test Obj", HOST_XCTL_BUTTON, HOST_XCTL_INTEGER},
    {kVaultCtlWriteSceneIn, "Write Scene In", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kVaultCtlWriteSceneOut, "Write Scene Out", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kVaultCtlWriteTestObj, "Write Test Obj", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
    {kVaultCtlDrawTestObj, "Draw Test Obj", HOST_XCTL_BOOLEAN, HOST_XCTL_INTEGER},
};
constexpr toolpanel::PanelTables kVaultTables(kVaultRows);

// The four switches: control, tag, and whether choosing it clears the
// three write switches first.
struct VaultSwitch {
    uint32_t vid;
    int tag;
    bool exclusive;
};
// Drawing is not exclusive, so the replayed operation can be drawn while any one of the three
// models is written into the layer.
constexpr VaultSwitch kVaultSwitches[] = {
    {kVaultCtlWriteSceneIn, VaultOpt::kSceneIn, true},
    {kVaultCtlWriteSceneOut, VaultOpt::kSceneOut, true},
    {kVaultCtlWriteTestObj, VaultOpt::kWriteTestObj, true},
    {kVaultCtlDrawTestObj, VaultOpt::kDrawTestObj, false},
};

// Null means the id is not a switch: GetVault then has no value for it and SetVault refuses it.
const VaultSwitch* FindVaultSwitch(uint32_t vid) {
    for (const VaultSwitch& s : kVaultSwitches)
        if (s.vid == vid)
            return &s;
    return nullptr;
}

int VaultFlag(int tag) {
    return toolpanel::OptInt(Opt::kVault, tag);
}

// The replayed operation of the case when it is an edit operation.
const EditNurbs<double>* ReplayedOf(const VaultObj* c) {
    return c ? c->Replayed() : nullptr;
}

// Whether the switch's model exists for the case.
bool VaultSwitchShown(uint32_t vid, const VaultObj* c) {
    if (!c)
        return false;
    // Writing the test object needs the output of an edit operation, so a replay of another kind
    // does not offer that switch. The default branch, reached for "Draw Test Obj", accepts any
    // replayed object, and Draw checks its type later.
    switch (vid) {
        case kVaultCtlWriteSceneIn:
            return !c->sceneIn.IsNull();
        case kVaultCtlWriteSceneOut:
            return !c->sceneOut.IsNull();
        case kVaultCtlWriteTestObj:
            return ReplayedOf(c) != nullptr;
        default:
            return !c->replayed.IsNull();
    }
}

// The popups' names, kept until the next call.
std::string s_vaultName;

int VaultGroupCount(void*) {
    return GuardEntry(0, [] { return VaultBench::Get().groups.Count(); });
}
const char* VaultGroupName(void*, int i) {
    return GuardEntry<const char*>("", [&] {
        const VaultBench& b = VaultBench::Get();
        const VaultGroup* g = i >= 0 && i < b.groups.Count() ? b.groups[i] : nullptr;
        // The name goes into the static string because the host gets a bare pointer that is read
        // after this function has returned. An index out of range gives an empty name.
        s_vaultName = g ? g->Name() : "";
        return s_vaultName.c_str();
    });
}
int VaultCaseCount(void*) {
    return GuardEntry(0, [] {
        const VaultGroup* g = VaultBench::Get().Group();
        return g ? g->cases.Count() : 0;
    });
}
const char* VaultCaseName(void*, int i) {
    return GuardEntry<const char*>("", [&] {
        const VaultGroup* g = VaultBench::Get().Group();
        const VaultObj* c = g && i >= 0 && i < g->cases.Count() ? g->cases[i] : nullptr;
        s_vaultName.clear();
        if (c) {
            // A temporary group holding the case's path lets Name() derive the text, so cases are
            // named by the same rule as groups.
            VaultGroup part;
            part.path = c->casePath;
            s_vaultName = part.Name();
        }
        return s_vaultName.c_str();
    });
}

void VaultInfo(const char* text) {
    if (SysIO* sys = SysM())
        sys->MessageInfo(text, nullptr);
}
void VaultError(const char* text, const char* text2 = nullptr) {
    if (SysIO* sys = SysM())
        sys->MessageError(text, text2);
}
bool VaultAsk(const char* text) {
    SysIO* sys = SysM();
    // Only the answer 1 counts as consent. Without a message interface the question is taken as
    // declined, so neither a reload nor a rewrite goes ahead unasked.
    return sys && sys->MessageOkCancel(text, nullptr) == 1;
}

void VaultLoadAll() {
    VaultBench& b = VaultBench::Get();
    // The first load starts at once; the question comes only when a loaded bench would be loaded
    // again.
    if (b.IsLoaded() && !VaultAsk("Vault is already Loaded. Reload again?"))
        return;
    std::string why;
    const std::string root = VaultRootPath();
    if (!b.Load(root.c_str(), why))
        VaultError(why.c_str());
    // Opened after a failed load as well as after a good one, following the error message.
    SystemOpen(SceneLogPath(kVaultLoadLog).c_str());
}

// The log name + ".log" opened with the system's program when asked.
void VaultOpenIf(bool open, const char* name) {
    // The callers pass the result of the test or log call as the flag. That call runs while the
    // arguments are evaluated, so its work is finished before the file is opened.
    if (open)
        SystemOpen(SceneLogPath(name).c_str());
}

void VaultReWrite() {
    VaultObj* c = VaultBench::Get().Case();
    if (!c) {
        VaultInfo("No active vault object selected!");
        return;
    }
    // Both checks come before the question, so the user is asked to confirm only when there is a
    // case and a replayed result to store.
    if (c->replayed.IsNull()) {
        VaultError("Selected vault object not tested yet!");
        return;
    }
    if (!VaultAsk("Rewrite SceneOut object with the actual tested object"))
        return;
    if (c->WriteSceneOut(c->casePath.c_str()))
        VaultInfo("Rewrite SceneOut object SUCCESS!");
    else
        VaultError("Rewrite SceneOut object ERROR!");
}

void VaultClick(uint32_t cid) {
    VaultBench& b = VaultBench::Get();
    const VaultObj* c = b.Case();
    switch (cid) {
        case kVaultCtlLoadAll:
            VaultLoadAll();
            break;
        case kVaultCtlTestAll:
            VaultOpenIf(b.TestAll(), kVaultTestLog);
            break;
        case kVaultCtlTestGroup:
            VaultOpenIf(b.TestGroup(), kVaultTestLog);
            break;
        case kVaultCtlTestObject:
            VaultOpenIf(b.TestObject(), kVaultTestLog);
            break;
        case kVaultCtlOpenGroup:
            if (const VaultGroup* g = b.Group())
                SystemOpen(g->path.c_str());
            break;
        case kVaultCtlOpenObject:
            if (c)
                SystemOpen(c->casePath.c_str());
            break;
        case kVaultCtlReWrite:
            VaultReWrite();
            break;
        case kVaultCtlLogSceneIn:
            if (c)
                VaultOpenIf(VaultSceneLog(c->sceneIn.Get(), "scene_in"), "scene_in");
            break;
        case kVaultCtlLogSceneOut:
            if (c)
                VaultOpenIf(VaultSceneLog(c->sceneOut.Get(), "scene_out"), "scene_out");
            break;
        case kVaultCtlLogTestObj:
            // ReplayedOf takes a null case, so one test covers no selection, no replay yet and a
            // replay that is not an edit operation.
            if (const EditNurbs<double>* op = ReplayedOf(c))
                VaultOpenIf(VaultSceneLog(op->OutNurbs(), "test_obj"), "test_obj");
            break;
        default:
            break;
    }
    // A command can change which controls have a value: after a first test, for example, the case
    // has a replayed object and "Draw Test Obj" becomes available. The panel pointer is null until
    // Panel has opened a view.
    if (Valut_lw_plugin.panel)
        toolpanel::RefreshView(Valut_lw_plugin.panel);
}

}  // namespace

int VaultActivate(int version, HostGlobalFunc* global, void* local, void* serverData) {
    return VaultCallbacks::Activate(version, global, local, serverData);
}

HostXPanelID ValutLwPlugin::Panel() {
    // The popups get functions instead of fixed lists because their entries change with each load
    // and, for cases, with the selected group. The switches need no hint here, as their state
    // passes through GetVault and SetVault alone.
    const HostXPanelHint hints[] = {toolpanel::ButtonHint(kVaultCtlLoadAll, VaultButtonFnc),
                                    toolpanel::ButtonHint(kVaultCtlTestAll, VaultButtonFnc),
                                    toolpanel::PopupHint(kVaultCtlGroup, VaultGroupCount, VaultGroupName),
                                    toolpanel::ButtonHint(kVaultCtlOpenGroup, VaultButtonFnc),
                                    toolpanel::ButtonHint(kVaultCtlTestGroup, VaultButtonFnc),
                                    toolpanel::PopupHint(kVaultCtlObject, VaultCaseCount, VaultCaseName),
                                    toolpanel::ButtonHint(kVaultCtlOpenObject, VaultButtonFnc),
                                    toolpanel::ButtonHint(kVaultCtlTestObject, VaultButtonFnc),
                                    toolpanel::ButtonHint(kVaultCtlReWrite, VaultButtonFnc),
                                    toolpanel::ButtonHint(kVaultCtlLogSceneIn, VaultButtonFnc),
                                    toolpanel::ButtonHint(kVaultCtlLogSceneOut, VaultButtonFnc),
                                    toolpanel::ButtonHint(kVaultCtlLogTestObj, VaultButtonFnc),
                                    toolpanel::DividerHint(kVaultCtlTestAll),
                                    toolpanel::DividerHint(kVaultCtlTestGroup),
                                    toolpanel::DividerHint(kVaultCtlReWrite),
                                    toolpanel::DividerHint(kVaultCtlLogTestObj),
                                    toolpanel::EndHint()};
    panelFuncs = toolpanel::PanelFuncs();
    panel = toolpanel::OpenView(this, kVaultTables.controls, kVaultTables.data, GetVault, SetVault, hints);
    return panel;
}

void ValutLwPlugin::Draw(HostWireDraw* access) {
    LwViewport vpt;
    vpt.RefreshDraw(access, nullptr);
    const VaultObj* c = VaultBench::Get().Case();
    if (c && VaultFlag(VaultOpt::kDrawTestObj) && !c->replayed.IsNull())
        if (const auto* op = dynamic_cast<const BaseNurbs<double>*>(c->replayed.Get()))
            op->Draw(vpt, nullptr);
    dirtyCode = 0;
}

const char* ValutLwPlugin::UpdateMesh(st_MeshEditOp* op) {
    const VaultObj* c = VaultBench::Get().Case();
    if (!c)
        return nullptr;
    const EditNurbs<double>* replayed = ReplayedOf(c);
    // A slot stays null when its switch is off or the case lacks that model. With only "Write
    // Scene Out" on, the array is null, sceneOut, null, and one model is written.
    const Nurbs<double>* models[] = {
        VaultFlag(VaultOpt::kSceneIn) ? c->sceneIn.Get() : nullptr,
        VaultFlag(VaultOpt::kSceneOut) ? c->sceneOut.Get() : nullptr,
        VaultFlag(VaultOpt::kWriteTestObj) && replayed ? replayed->OutNurbs() : nullptr,
    };
    bool any = false;
    for (const Nurbs<double>* m : models)
        any = any || m;
    // With nothing to show the layer stays as it is.
    if (!any)
        return nullptr;
    // Takes in the layer before anything is written, so that Remove at the end refers to the old
    // geometry only. Built after the writes, it would include the new models too.
    LwNurbs layer(op, global, HOST_LAYER_PRIMARY, false);
    // Written first: the layer's own geometry goes only once all of it is in.
    for (const Nurbs<double>* m : models)
        if (m && LwNurbs::Write(op, *m) != 0) {
            VaultError("Vault could not write the case into the layer: nothing was changed.");
            // Returning here skips Remove, so the layer's earlier geometry is not deleted after a
            // failed write. A text reports failure to the caller, null success.
            return "Vault could not write the case into the layer.";
        }
    LwNurbs::Remove(op, layer);
    return nullptr;
}

void* GetVault(void* /*inst*/, uint32_t vid) {
    return GuardEntry<void*>(nullptr, [&]() -> void* {
        VaultBench& b = VaultBench::Get();
        if (vid == kVaultCtlGroup)
            return toolpanel::IntOut(b.group);
        // The object popup has a value only while a group is selected, since its entries are that
        // group's cases.
        if (vid == kVaultCtlObject)
            return b.Group() ? toolpanel::IntOut(b.obj) : nullptr;
        const VaultSwitch* s = FindVaultSwitch(vid);
        if (!s || !VaultSwitchShown(vid, b.Case()))
            return nullptr;
        return toolpanel::IntOut(VaultFlag(s->tag));
    });
}

int SetVault(void* /*inst*/, uint32_t vid, void* value) {
    return GuardEntry(int(HOST_XSET_REFUSED), [&] {
        int v = 0;
        // A value that cannot be read as an integer is refused before the selection or any option
        // is touched.
        if (!toolpanel::IntIn(value, v))
            return int(HOST_XSET_REFUSED);
        VaultBench& b = VaultBench::Get();
        if (vid == kVaultCtlGroup) {
            b.SelectGroup(v);
            return int(HOST_XSET_REFRESH_ALL);
        }
        if (vid == kVaultCtlObject) {
            b.SelectCase(v);
            return int(HOST_XSET_REFRESH_ALL);
        }
        const VaultSwitch* s = FindVaultSwitch(vid);
        if (!s)
            return int(HOST_XSET_REFUSED);
        // Keeps at most one write switch on. If "Write Scene In" is on and "Write Test Obj" is set
        // to 1, all three write tags become 0 and then kWriteTestObj becomes 1. "Draw Test Obj"
        // skips this and leaves the others alone.
        if (s->exclusive)
            for (const VaultSwitch& w : kVaultSwitches)
                if (w.exclusive)
                    toolpanel::WriteInt(toolpanel::SetTag(Opt::kVault, w.tag), 0);
        // Any nonzero value is stored as 1.
        toolpanel::WriteInt(toolpanel::SetTag(Opt::kVault, s->tag), v != 0 ? 1 : 0);
        // Requests an update from the tool, so that UpdateMesh runs again with the new switches.
        Valut_lw_plugin.testCode = HOST_TOOL_TEST_UPDATE;
        return int(HOST_XSET_REFRESH_ALL);
    });
}

void VaultButtonFnc(HostXPanelID /*panel*/, uint32_t cid) {
    GuardEntry([&] { VaultClick(cid); });
}
