// A module for the headless host's own tests: the real start-up and
// shutdown and host services, with a table of test servers that exercise
// messages, requesters, the text form, option paths and mesh edits.

#include <string>

#include "host/Activation.h"
#include "host/HostGlobals.h"
#include "host/LwSysIO.h"
#include "host/ServerTable.h"
#include "host/Startup.h"
#include "host/sdk/HostSdk.h"

namespace {

LwSysIO* Sys() {
    return static_cast<LwSysIO*>(SysM());
}

void Messages(HostModCommand*) {
    Sys()->MessageInfo("info", "second");
    Sys()->MessageWarning("warning", nullptr);
    Sys()->MessageError("error", "");
    const int r = Sys()->MessageOkCancel("Go on?", nullptr);
    Sys()->MessageInfo("okcancel", r ? "1" : "0");
}

void Requesters(HostModCommand*) {
    Path<char> path("unchanged");
    bool ok = Sys()->OpenFileDialog(path, "Open text", e_FileFilterTxt);
    Sys()->MessageInfo(ok ? "open" : "open cancelled", path.GetString());
    ok = Sys()->SaveFileDialog(path, "Save nurbs", e_FileFilterNurbs);
    Sys()->MessageInfo(ok ? "save" : "save cancelled", path.GetString());
    ok = Sys()->SelectFolderDialog(path, "Folder");
    Sys()->MessageInfo(ok ? "folder" : "folder cancelled", path.GetString());
}

void Name(HostModCommand*) {
    const char* name = Sys()->GetStringDialog("Layer 1");
    Sys()->MessageInfo("name", name ? name : "(none)");
}

void Paths(HostModCommand*) {
    Path<char> path;
    const bool ok = Sys()->PathToOptionsCfg(path, true);
    Sys()->MessageInfo(ok ? "options" : "options failed", path.GetString());
    const std::string n =
        std::to_string(Sys()->HostNumber()) + " build " + std::to_string(LwSysIO::LwBuildVersion());
    Sys()->MessageInfo("host", n.c_str());
    Path<char> dir;
    const bool found = Sys()->PathToCurrentDLLDir(dir);
    Sys()->MessageInfo(found ? "plugins" : "no plugins", dir.GetString());
}

void Edit(HostModCommand* local) {
    CommandMeshEdit edit(local, 0);
    Sys()->MessageInfo("edit", edit.Op() ? "open" : "none");
}

int ActMessages(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Messages);
}
int ActRequesters(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Requesters);
}
int ActName(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Name);
}
int ActPaths(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, 0, Paths);
}
int ActEdit(int v, HostGlobalFunc* g, void* l, void*) {
    return ActivateCommand(v, g, l, e_CommandKeepLocal, Edit);
}

// A tool row: the version check and the callbacks it fills.
int ToolDown(HostToolInstance, HostToolEvent*) {
    return 1;
}
int ToolTest(HostToolInstance) {
    return HOST_TOOL_TEST_UPDATE;
}
const char* ToolBuild(HostToolInstance, st_MeshEditOp*) {
    return nullptr;
}
void ToolEnd(HostToolInstance, int) {}
int ActTool(int v, HostGlobalFunc* g, void* l, void*) {
    if (v != HOST_VERSION_MESH_EDIT_TOOL)
        return HOST_AFUNC_BADVERSION;
    globalm = g;
    auto* tool = static_cast<LWMeshEditTool*>(l);
    tool->tool->down = ToolDown;
    tool->test = ToolTest;
    tool->build = ToolBuild;
    tool->end = ToolEnd;
    return HOST_AFUNC_OK;
}

const HostTagInfo kTool[] = KEMDO_TAGS("Tool", "Test", "Tool");
const HostTagInfo kMessages[] = KEMDO_TAGS("Messages", "Test", "Messages");
const HostTagInfo kRequesters[] = KEMDO_TAGS("Requesters", "Test", "Requesters");
const HostTagInfo kName[] = KEMDO_TAGS("Name", "Test", "Name ");
const HostTagInfo kPaths[] = KEMDO_TAGS("Paths", "Test", "Paths");
const HostTagInfo kEdit[] = KEMDO_TAGS_POL("Edit", "Test", "Edit");

const HostServerRecord kTable[] = {
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestMessages", ActMessages, kMessages},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestRequesters", ActRequesters, kRequesters},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestName", ActName, kName},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestPaths", ActPaths, kPaths},
    {HOST_CLASS_COMMAND_SEQUENCE, KEMDO_SERVER_PREFIX "TestEdit", ActEdit, kEdit},
    {HOST_CLASS_MESH_EDIT_TOOL, KEMDO_SERVER_PREFIX "TestTool", ActTool, kTool},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) HostModuleDescriptor _mod_descrip;

HostModuleDescriptor _mod_descrip = {
    HOST_MODULE_SYNC, HOST_MODULE_VERSION, HOST_MACHINE_MAC, Startup, Shutdown, kTable,
};
