// Loading the module, its server table and activating servers; the host's
// global services.

#include "headless_host/HeadlessHost.h"

#include <dlfcn.h>

#include <utility>

#include "headless_host/HostServices.h"
#include "headless_host/HostText.h"
#include "headless_host/Mesh.h"
#include "headless_host/PanelForms.h"
#include "headless_host/PolygonTypes.h"

using headless::ParseNumber;
using headless::Printable;
using headless::Show;

HeadlessHost* HeadlessHost::s_current = nullptr;

namespace {

// Longest tag list the listing follows before calling the list unended.
constexpr int kMaxTags = 16;

}  // namespace

HeadlessHost::HeadlessHost(std::ostream& out)
    : m_out(out),
      m_mesh(std::make_unique<headless::HostMesh>()),
      m_polyTypes(std::make_unique<headless::PolygonTypes>(out, *m_mesh)) {
    s_current = this;
    // A build of the host line the plug-in knows: version 11.6, build 2847.
    m_product = (11u << 20) | (6u << 16) | (2847u << 4);
    AddScriptCommands();
    AddMeshCommands();
    AddToolCommands();
    AddViewportCommands();
    headless::BindHostServices(m_mesh.get(), &m_out, &m_keysDown);
}

HeadlessHost::~HeadlessHost() {
    Unload();
    m_mesh->EndEdit(false);
    headless::StateQueryFuncs(nullptr);
    headless::BindHostServices(nullptr, nullptr, nullptr);
    if (m_module)
        dlclose(m_module);
    if (s_current == this)
        s_current = nullptr;
}

void HeadlessHost::AddCommand(const std::string& word, Command command) {
    m_commands[word] = std::move(command);
}

bool HeadlessHost::Fail(const std::string& what, int line) {
    m_out << Printable(m_scriptName) << ":" << (line > 0 ? line : m_line) << ": error: " << Printable(what)
          << "\n";
    m_failed = true;
    DropAnswers();
    return false;
}

bool HeadlessHost::FailModule(const std::string& what) {
    m_out << "error: " << Printable(what) << "\n";
    return false;
}

bool HeadlessHost::Load(const char* modulePath) {
    m_module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!m_module) {
        const char* e = dlerror();
        return FailModule(std::string("load: ") + (e ? e : "unknown"));
    }
    m_desc = static_cast<const HostModuleDescriptor*>(dlsym(m_module, "_mod_descrip"));
    if (!m_desc)
        return FailModule("load: no module descriptor");
    if (m_desc->sync != HOST_MODULE_SYNC)
        return FailModule("load: bad sync word");
    if (m_desc->version != HOST_MODULE_VERSION)
        return FailModule("load: descriptor version " + std::to_string(m_desc->version));
    if (!m_desc->startup || !m_desc->shutdown || !m_desc->servers)
        return FailModule("load: descriptor incomplete");
    m_out << "load: ok\n";
    m_startValue = m_desc->startup();
    if (!m_startValue)
        return FailModule("startup: failed");
    m_started = true;
    m_out << "startup: " << reinterpret_cast<uintptr_t>(m_startValue) << "\n";
    m_polyTypes->ActivateAll(m_desc->servers, Global);
    return true;
}

void HeadlessHost::Unload() {
    if (!m_started)
        return;
    m_started = false;
    // The active tool and polygon types are the module's: released before
    // it shuts down.
    EndTool(true);
    m_polyTypes->FreeAll();
    m_desc->shutdown(m_startValue);
    m_out << "shutdown\n";
}

void HeadlessHost::ListServers() {
    int n = 0;
    for (const HostServerRecord* r = m_desc->servers; r->className || r->name || r->activate || r->tags;
         ++r, ++n) {
        m_out << "server " << n << ": " << Show(r->className) << " " << Show(r->name);
        if (!r->activate)
            m_out << " no-activation";
        if (!r->tags) {
            m_out << " no-tags\n";
            continue;
        }
        int t = 0;
        for (; t < kMaxTags; ++t) {
            const HostTagInfo& tag = r->tags[t];
            if (tag.text && tag.text[0] == 0 && tag.code == 0)
                break;
            switch (tag.code) {
                case HOST_TAG_USERNAME:
                    m_out << " user ";
                    break;
                case HOST_TAG_BUTTONNAME:
                    m_out << " button ";
                    break;
                case HOST_TAG_CMDGROUP:
                    m_out << " group ";
                    break;
                case HOST_TAG_ENABLE:
                    m_out << " enable ";
                    break;
                default:
                    m_out << " tag" << std::hex << tag.code << std::dec << " ";
                    break;
            }
            m_out << Show(tag.text);
        }
        if (t == kMaxTags)
            m_out << " unended";
        m_out << "\n";
    }
    m_out << "servers: " << n << "\n";
}

const HostServerRecord* HeadlessHost::FindServer(const std::string& name) const {
    for (const HostServerRecord* r = m_desc->servers; r->className || r->name || r->activate || r->tags;
         ++r) {
        if (!r->name)
            continue;
        const std::string full = r->name;
        const std::string prefix = "MENU_Kemdo2025_";
        if (full == name || (full.rfind(prefix, 0) == 0 && full.substr(prefix.size()) == name))
            return r;
    }
    return nullptr;
}

// activate <name> [version <n>]
bool HeadlessHost::Activate(const std::vector<std::string>& a) {
    if (!m_started)
        return Fail("activate: module not started");
    if (a.empty() || (a.size() != 1 && a.size() != 3) || (a.size() == 3 && a[1] != "version"))
        return Fail("activate: <server> [version <n>] expected");
    const HostServerRecord* r = FindServer(a[0]);
    if (!r || !r->activate || !r->className)
        return Fail("activate: no server " + a[0]);
    const std::string cls = r->className;
    int version = cls == HOST_CLASS_MESH_EDIT_TOOL     ? HOST_VERSION_MESH_EDIT_TOOL
                  : cls == HOST_CLASS_COMMAND_SEQUENCE ? HOST_VERSION_COMMAND_SEQUENCE
                  : cls == HOST_CLASS_POLYGON_HANDLER  ? HOST_VERSION_POLYGON_HANDLER
                                                       : 0;
    if (a.size() == 3) {
        uint32_t v = 0;
        if (!ParseNumber(a[2], v) || v > 1000)
            return Fail("activate: bad version");
        version = static_cast<int>(v);
    }
    // An active tool ends when another server runs.
    EndTool(true);
    // Local records of the classes; polygon types get theirs with the mesh
    // script commands.
    // The command record lives as long as the host: a command may keep it
    // to issue host commands later.
    m_command = HostModCommand{};
    m_command.data = this;
    m_command.argument = m_argument.c_str();
    m_command.lookup = CmdLookup;
    m_command.execute = CmdExecute;
    m_command.editBegin = CmdEditBegin;
    m_command.evaluate = CmdEvaluate;
    void* local = nullptr;
    if (cls == HOST_CLASS_COMMAND_SEQUENCE) {
        local = &m_command;
    } else if (cls == HOST_CLASS_MESH_EDIT_TOOL) {
        // The host's empty callback tables; the tool fills them.
        m_toolFuncs = LWToolFuncs{};
        m_tool = LWMeshEditTool{};
        m_tool.tool = &m_toolFuncs;
        local = &m_tool;
    }
    m_out << "activate " << r->name << " version " << version << "\n";
    const int result = r->activate(version, Global, local, nullptr);
    m_out << "activate result " << result << "\n";
    if (local == &m_tool && result == HOST_AFUNC_OK) {
        // Which callbacks the tool filled, in the host's order.
        const std::pair<const char*, bool> filled[] = {
            {"done", m_toolFuncs.done != nullptr},   {"draw", m_toolFuncs.draw != nullptr},
            {"help", m_toolFuncs.help != nullptr},   {"dirty", m_toolFuncs.dirty != nullptr},
            {"count", m_toolFuncs.count != nullptr}, {"handle", m_toolFuncs.handle != nullptr},
            {"start", m_toolFuncs.start != nullptr}, {"adjust", m_toolFuncs.adjust != nullptr},
            {"down", m_toolFuncs.down != nullptr},   {"move", m_toolFuncs.move != nullptr},
            {"up", m_toolFuncs.up != nullptr},       {"event", m_toolFuncs.event != nullptr},
            {"panel", m_toolFuncs.panel != nullptr}, {"test", m_tool.test != nullptr},
            {"build", m_tool.build != nullptr},      {"end", m_tool.end != nullptr},
        };
        m_out << "tool callbacks:";
        for (const auto& f : filled)
            if (f.second)
                m_out << " " << f.first;
        m_out << "\n";
        StartTool();
    }
    if (m_editOpen) {
        // Nothing of an edit left open is kept.
        m_out << "edit left open\n";
        m_editOpen = false;
        m_mesh->EndEdit(false);
    }
    // A value refused while the server ran has been reported at its line.
    if (m_failed)
        return false;
    return CheckUnusedAnswers("activate " + a[0]);
}

// --- host services ----------------------------------------------------------

void* HeadlessHost::Global(const char* service, int /*useMode*/) {
    static const HostMessageFuncs messages = {MsgInfo, MsgError, MsgWarning, MsgOkCancel};
    static const HostXPanelFuncs xpanel = {
        HOST_XPANEL_VERSION, PanelCreate, PanelDestroy,      PanelSet,      PanelGet,        PanelPost,
        PanelDescribe,       PanelHint,   PanelDescribeView, PanelViewInst, PanelControlData};
    HeadlessHost* h = s_current;
    if (!h || !service)
        return nullptr;
    const std::string s = service;
    if (s == HOST_SVC_MESSAGES)
        return const_cast<HostMessageFuncs*>(&messages);
    if (s == HOST_SVC_FILE_REQUEST)
        return reinterpret_cast<void*>(&FileRequest);
    if (s == HOST_SVC_DIRECTORY)
        return reinterpret_cast<void*>(&DirInfo);
    if (s == HOST_SVC_XPANEL)
        return const_cast<HostXPanelFuncs*>(&xpanel);
    if (s == HOST_SVC_PRODUCT)
        return reinterpret_cast<void*>(static_cast<uintptr_t>(h->m_product));
    if (s == HOST_SVC_SYSTEM_ID)
        return reinterpret_cast<void*>(static_cast<uintptr_t>(h->m_systemId));
    if (s == HOST_SVC_LOCALE)
        return reinterpret_cast<void*>(static_cast<uintptr_t>(h->m_locale));
    if (s == HOST_SVC_STATE_QUERY)
        return const_cast<HostStateQuery*>(headless::StateQueryFuncs(h->m_mesh.get()));
    if (s == HOST_SVC_SCENE_OBJECTS)
        return const_cast<HostSceneObjects*>(headless::SceneObjectsFuncs(h->m_mesh.get()));
    if (s == HOST_SVC_SURFACE)
        return const_cast<HostSurfaceFuncs*>(headless::SurfaceFuncs());
    if (s == HOST_SVC_PANEL)
        return const_cast<HostPanelFuncs*>(headless::ClassicPanelFuncs());
    if (s == HOST_SVC_XPANEL_VIEW)
        return const_cast<HostXPanelViewFuncs*>(headless::XPanelViewFuncs());
    if (s == HOST_SVC_KEY_STATE)
        return const_cast<HostKeyState*>(headless::KeyStateFuncs());
    if (s == HOST_SVC_THREADS)
        return const_cast<HostThreadInfo*>(headless::ThreadInfoFuncs());
    h->m_out << "service missing: " << Show(service) << "\n";
    return nullptr;
}
