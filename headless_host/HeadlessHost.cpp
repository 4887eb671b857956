#include "headless_host/HeadlessHost.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <utility>

namespace {

HeadlessHost* s_host = nullptr;

// Longest tag list the listing follows before calling the list unended.
constexpr int kMaxTags = 16;

// Text of a plug-in pointer, marked when null.
std::string Show(const char* s) {
    if (!s)
        return "(null)";
    std::string r = "\"";
    for (const char* p = s; *p; ++p)
        r += (static_cast<unsigned char>(*p) < 0x20) ? '?' : *p;
    return r + "\"";
}

bool ParseNumber(const std::string& s, uint32_t& out) {
    if (s.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 0);
    if (errno != 0 || *end != 0 || v > 0xFFFFFFFFull || s[0] == '-')
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool MakeDirs(const std::string& path) {
    std::string part;
    std::stringstream ss(path);
    std::string item;
    if (!path.empty() && path[0] == '/')
        part = "/";
    while (std::getline(ss, item, '/')) {
        if (item.empty())
            continue;
        part += item;
        if (mkdir(part.c_str(), 0775) != 0 && errno != EEXIST)
            return false;
        part += "/";
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

struct HeadlessHost::Panel {
    struct Control {
        uint32_t cid = 0;
        std::string label;
        std::string kind;
        HostXPanelButtonFunc* button = nullptr;
        std::string text;
        int number = 0;
        // From the data description and the hints.
        std::string dataKind;
        std::string folderTitle;
        bool hasFolder = false;
        std::vector<std::string> choices;
        bool divider = false;
        void* popData = nullptr;
        int (*popCount)(void*) = nullptr;
        const char* (*popName)(void*, int) = nullptr;

        bool IsText() const {
            return kind == HOST_XCTL_STRING || kind == HOST_XCTL_FILENAME || kind == HOST_XCTL_INFO ||
                   dataKind == HOST_XCTL_STRING || dataKind == HOST_XCTL_INFO;
        }
        // Items of a choice or popup; -1 for other controls.
        int ItemCount() const {
            if (kind == HOST_XCTL_POPUP && popCount)
                return popCount(popData);
            return kind == HOST_XCTL_CHOICE || kind == HOST_XCTL_POPUP ? static_cast<int>(choices.size())
                                                                       : -1;
        }
        std::string Item(int i) const {
            if (i < 0 || i >= ItemCount())
                return "";
            if (kind == HOST_XCTL_POPUP && popName) {
                const char* n = popName(popData, i);
                return n ? n : "";
            }
            return choices[static_cast<size_t>(i)];
        }
    };
    std::vector<Control> controls;
    HostXPanelChangeFunc* change = nullptr;

    Control* Find(uint32_t cid) {
        for (Control& c : controls)
            if (c.cid == cid)
                return &c;
        return nullptr;
    }
    Control* FindByName(const std::string& name) {
        for (Control& c : controls)
            if (c.label == name)
                return &c;
        uint32_t cid = 0;
        return ParseNumber(name, cid) ? Find(cid) : nullptr;
    }
};

HeadlessHost::HeadlessHost(std::ostream& out) : m_out(out) {
    s_host = this;
    // A build of the host line the plug-in knows: version 11.6, build 2847.
    m_product = (11u << 20) | (6u << 16) | (2847u << 4);

    AddCommand("echo", [this](const std::vector<std::string>& a) {
        std::string t;
        for (size_t i = 0; i < a.size(); ++i)
            t += (i ? " " : "") + a[i];
        m_out << t << "\n";
        return true;
    });
    AddCommand("list", [this](const std::vector<std::string>&) {
        ListServers();
        return true;
    });
    AddCommand("activate", [this](const std::vector<std::string>& a) { return Activate(a); });
    AddCommand("settings", [this](const std::vector<std::string>& a) {
        if (a.size() != 1 || !IsSafePath(a[0]))
            return Fail("settings: one safe folder expected");
        if (!MakeDirs(a[0]))
            return Fail("settings: cannot make " + a[0]);
        setenv("STAVORA_SETTINGS_ROOT", a[0].c_str(), 1);
        return true;
    });
    AddCommand("plugins", [this](const std::vector<std::string>& a) {
        if (a.size() != 1 || !IsSafePath(a[0]))
            return Fail("plugins: one safe folder expected");
        m_pluginsDir = a[0];
        return true;
    });
    AddCommand("systemid", [this](const std::vector<std::string>& a) {
        if (a.size() != 1 || !ParseNumber(a[0], m_systemId))
            return Fail("systemid: one number expected");
        return true;
    });
    AddCommand("locale", [this](const std::vector<std::string>& a) {
        if (a.size() != 1 || !ParseNumber(a[0], m_locale))
            return Fail("locale: one number expected");
        return true;
    });
    // product <build> [<major> <minor>]
    AddCommand("product", [this](const std::vector<std::string>& a) {
        uint32_t build = 0, major = (m_product >> 20) & 0xF, minor = (m_product >> 16) & 0xF;
        if ((a.size() != 1 && a.size() != 3) || !ParseNumber(a[0], build) || build > 0xFFF ||
            (a.size() == 3 &&
             (!ParseNumber(a[1], major) || !ParseNumber(a[2], minor) || major > 0xF || minor > 0xF)))
            return Fail("product: build (0 to 4095) [major minor (0 to 15)] expected");
        m_product = (major << 20) | (minor << 16) | (build << 4);
        return true;
    });
    AddCommand("argument", [this](const std::vector<std::string>& a) {
        m_argument = a.empty() ? "" : a[0];
        return true;
    });
    // answer file <path>|cancel ; answer okcancel ok|cancel
    AddCommand("answer", [this](const std::vector<std::string>& a) {
        if (a.size() == 2 && a[0] == "file") {
            Answer ans;
            ans.cancel = a[1] == "cancel";
            ans.text = ans.cancel ? "" : a[1];
            m_fileAnswers.push_back(ans);
            return true;
        }
        if (a.size() == 2 && a[0] == "okcancel" && (a[1] == "ok" || a[1] == "cancel")) {
            m_okCancelAnswers.push_back(a[1] == "ok" ? 1 : 0);
            return true;
        }
        return Fail("answer: file <path>|cancel or okcancel ok|cancel expected");
    });
    // panel set <control> <value> | press <control> | ok | cancel
    AddCommand("panel", [this](const std::vector<std::string>& a) {
        const bool ok = (a.size() == 3 && a[0] == "set") || (a.size() == 2 && a[0] == "press") ||
                        (a.size() == 1 && (a[0] == "ok" || a[0] == "cancel" || a[0] == "show"));
        if (!ok)
            return Fail("panel: set <control> <value>, press <control>, ok or cancel expected");
        m_panelActions.push_back(a);
        return true;
    });
}

HeadlessHost::~HeadlessHost() {
    Unload();
    if (m_module)
        dlclose(m_module);
    if (s_host == this)
        s_host = nullptr;
}

void HeadlessHost::AddCommand(const std::string& word, Command command) {
    m_commands[word] = std::move(command);
}

bool HeadlessHost::Fail(const std::string& what) {
    m_out << "error: " << what << "\n";
    return false;
}

bool HeadlessHost::Load(const char* modulePath) {
    m_module = dlopen(modulePath, RTLD_NOW | RTLD_LOCAL);
    if (!m_module) {
        const char* e = dlerror();
        return Fail(std::string("load: ") + (e ? e : "unknown"));
    }
    m_desc = static_cast<const HostModuleDescriptor*>(dlsym(m_module, "_mod_descrip"));
    if (!m_desc)
        return Fail("load: no module descriptor");
    if (m_desc->sync != HOST_MODULE_SYNC)
        return Fail("load: bad sync word");
    if (m_desc->version != HOST_MODULE_VERSION)
        return Fail("load: descriptor version " + std::to_string(m_desc->version));
    if (!m_desc->startup || !m_desc->shutdown || !m_desc->servers)
        return Fail("load: descriptor incomplete");
    m_out << "load: ok\n";
    m_startValue = m_desc->startup();
    if (!m_startValue)
        return Fail("startup: failed");
    m_started = true;
    m_out << "startup: " << reinterpret_cast<uintptr_t>(m_startValue) << "\n";
    return true;
}

void HeadlessHost::Unload() {
    if (!m_started)
        return;
    m_started = false;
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
    }
    if (m_editOpen) {
        m_out << "edit left open\n";
        m_editOpen = false;
    }
    return true;
}

bool HeadlessHost::RunLine(const std::string& line, int lineNo) {
    std::vector<std::string> words;
    if (!SplitWords(line, words))
        return Fail("line " + std::to_string(lineNo) + ": unclosed quote");
    if (words.empty() || words[0][0] == '#')
        return true;
    auto it = m_commands.find(words[0]);
    if (it == m_commands.end())
        return Fail("line " + std::to_string(lineNo) + ": unknown command " + words[0]);
    if (words[0] != "echo" && words[0] != "list")
        m_out << "> " << line << "\n";
    words.erase(words.begin());
    if (!m_started && it->first == "activate")
        return Fail("activate: module not started");
    return it->second(words);
}

bool HeadlessHost::RunScript(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int no = 0;
    bool ok = true;
    while (ok && std::getline(in, line)) {
        ++no;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        ok = RunLine(line, no);
    }
    if (!m_fileAnswers.empty() || !m_okCancelAnswers.empty() || !m_panelActions.empty())
        m_out << "unused answers\n";
    Unload();
    return ok;
}

bool HeadlessHost::SplitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                return false;
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return true;
}

bool HeadlessHost::IsSafePath(const std::string& path) {
    if (path.empty() || path.size() >= 260)
        return false;
    for (unsigned char c : path)
        if (c < 0x20 || c == 0x7F)
            return false;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (part == "..")
            return false;
    return true;
}

// --- host services ----------------------------------------------------------

void* HeadlessHost::Global(const char* service, int /*useMode*/) {
    static const HostMessageFuncs messages = {MsgInfo, MsgError, MsgWarning, MsgOkCancel};
    static const HostXPanelFuncs xpanel = {
        HOST_XPANEL_VERSION, PanelCreate,   PanelDestroy, PanelSet, PanelGet,
        PanelPost,           PanelDescribe, PanelHint};
    HeadlessHost* h = s_host;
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
    h->m_out << "service missing: " << Show(service) << "\n";
    return nullptr;
}

void HeadlessHost::MsgInfo(const char* text, const char* text2) {
    s_host->m_out << "message info: " << Show(text) << " " << Show(text2) << "\n";
}

void HeadlessHost::MsgError(const char* text, const char* text2) {
    s_host->m_out << "message error: " << Show(text) << " " << Show(text2) << "\n";
}

void HeadlessHost::MsgWarning(const char* text, const char* text2) {
    s_host->m_out << "message warning: " << Show(text) << " " << Show(text2) << "\n";
}

int HeadlessHost::MsgOkCancel(const char* title, const char* text, const char* text2) {
    HeadlessHost* h = s_host;
    int answer = 0;
    if (!h->m_okCancelAnswers.empty()) {
        answer = h->m_okCancelAnswers.front();
        h->m_okCancelAnswers.pop_front();
    }
    h->m_out << "message okcancel: " << Show(title) << " " << Show(text) << " " << Show(text2) << " -> "
             << (answer ? "ok" : "cancel") << "\n";
    return answer;
}

int HeadlessHost::FileRequest(int version, HostFileRequest* r) {
    HeadlessHost* h = s_host;
    if (!r || version != HOST_FILE_REQUEST_VERSION) {
        h->m_out << "file request refused: version " << version << "\n";
        return 1;
    }
    const char* kind = r->reqType == HOST_FREQ_LOAD        ? "load"
                       : r->reqType == HOST_FREQ_SAVE      ? "save"
                       : r->reqType == HOST_FREQ_DIRECTORY ? "folder"
                                                           : "unknown";
    h->m_out << "file request " << kind << " " << Show(r->title) << " base " << Show(r->baseName) << " -> ";
    r->result = 0;
    Answer a;
    if (!h->m_fileAnswers.empty()) {
        a = h->m_fileAnswers.front();
        h->m_fileAnswers.pop_front();
    }
    if (a.cancel) {
        h->m_out << "cancel\n";
        return 0;
    }
    if (!IsSafePath(a.text) || !r->fullName || r->bufLen <= 0 ||
        a.text.size() >= static_cast<size_t>(r->bufLen)) {
        h->m_out << "refused unsafe answer\n";
        return 0;
    }
    std::memcpy(r->fullName, a.text.c_str(), a.text.size() + 1);
    const size_t slash = a.text.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : a.text.substr(0, slash);
    const std::string base = slash == std::string::npos ? a.text : a.text.substr(slash + 1);
    if (r->path)
        std::memcpy(r->path, dir.c_str(), dir.size() + 1);
    if (r->baseName)
        std::memcpy(r->baseName, base.c_str(), base.size() + 1);
    r->result = 1;
    h->m_out << Show(r->fullName) << "\n";
    return 0;
}

const char* HeadlessHost::DirInfo(const char* type) {
    HeadlessHost* h = s_host;
    if (type && std::strcmp(type, HOST_DIR_PLUGINS) == 0 && !h->m_pluginsDir.empty())
        return h->m_pluginsDir.c_str();
    return nullptr;
}

HostXPanelID HeadlessHost::PanelCreate(int type, const HostXPanelControl* controls) {
    HeadlessHost* h = s_host;
    if (type != HOST_XPANEL_FORM || !controls)
        return nullptr;
    auto p = std::make_unique<Panel>();
    for (const HostXPanelControl* c = controls; c->cid != 0 && p->controls.size() < 1000; ++c) {
        Panel::Control ctl;
        ctl.cid = c->cid;
        ctl.label = c->label ? c->label : "";
        ctl.kind = c->kind ? c->kind : "";
        ctl.button = c->button;
        p->controls.push_back(ctl);
    }
    h->m_panels.push_back(std::move(p));
    return reinterpret_cast<HostXPanelID>(h->m_panels.back().get());
}

void HeadlessHost::PanelDestroy(HostXPanelID panel) {
    auto& v = s_host->m_panels;
    for (size_t i = 0; i < v.size(); ++i)
        if (reinterpret_cast<HostXPanelID>(v[i].get()) == panel) {
            v.erase(v.begin() + static_cast<long>(i));
            return;
        }
}

static HeadlessHost::Panel* FindPanel(std::vector<std::unique_ptr<HeadlessHost::Panel>>& v, HostXPanelID id) {
    for (auto& p : v)
        if (reinterpret_cast<HostXPanelID>(p.get()) == id)
            return p.get();
    return nullptr;
}

void HeadlessHost::PanelSet(HostXPanelID panel, uint32_t cid, const void* value) {
    Panel* p = FindPanel(s_host->m_panels, panel);
    Panel::Control* c = p ? p->Find(cid) : nullptr;
    if (!c || !value)
        return;
    if (c->IsText())
        c->text = static_cast<const char*>(value);
    else
        c->number = *static_cast<const int*>(value);
}

const void* HeadlessHost::PanelGet(HostXPanelID panel, uint32_t cid) {
    Panel* p = FindPanel(s_host->m_panels, panel);
    Panel::Control* c = p ? p->Find(cid) : nullptr;
    if (!c)
        return nullptr;
    if (c->IsText())
        return c->text.c_str();
    return &c->number;
}

int HeadlessHost::PanelPost(HostXPanelID panel) {
    HeadlessHost* h = s_host;
    Panel* p = FindPanel(h->m_panels, panel);
    if (!p)
        return 0;
    h->m_out << "panel post:";
    for (const Panel::Control& c : p->controls)
        h->m_out << " " << Show(c.label.c_str());
    h->m_out << "\n";
    while (!h->m_panelActions.empty()) {
        const std::vector<std::string> a = h->m_panelActions.front();
        h->m_panelActions.pop_front();
        if (a[0] == "ok" || a[0] == "cancel") {
            h->m_out << "panel " << a[0] << "\n";
            return a[0] == "ok" ? 1 : 0;
        }
        Panel::Control* c = a.size() > 1 ? p->FindByName(a[1]) : nullptr;
        if (!c && a[0] != "show") {
            h->m_out << "panel: no control " << Show(a[1].c_str()) << "\n";
            continue;
        }
        if (a[0] == "show") {
            h->ShowPanel(*p);
            continue;
        }
        if (a[0] == "set") {
            if (c->kind == HOST_XCTL_INFO || c->kind == HOST_XCTL_BUTTON) {
                h->m_out << "panel: cannot set " << Show(c->label.c_str()) << "\n";
                continue;
            }
            if (c->IsText()) {
                c->text = a[2];
            } else {
                char* end = nullptr;
                const long v = std::strtol(a[2].c_str(), &end, 10);
                if (a[2].empty() || *end != 0 || v < -2147483647L || v > 2147483647L) {
                    h->m_out << "panel: not a number " << Show(a[2].c_str()) << "\n";
                    continue;
                }
                // A choice offers only its items.
                const int items = c->ItemCount();
                if (items >= 0 && (v < 0 || v >= items)) {
                    h->m_out << "panel: no item " << v << " in " << Show(c->label.c_str()) << "\n";
                    continue;
                }
                c->number = static_cast<int>(v);
            }
            h->m_out << "panel set " << Show(c->label.c_str()) << "\n";
            // The form tells its change callback, which may write values back.
            if (p->change) {
                p->change(panel, c->cid, c->cid, HOST_XEVENT_VALUE);
                if (!FindPanel(h->m_panels, panel))
                    return 0;
            }
        } else if (a[0] == "press") {
            h->m_out << "panel press " << Show(c->label.c_str()) << "\n";
            if (c->button)
                c->button(panel, c->cid);
            // The button may have destroyed its panel.
            if (!FindPanel(h->m_panels, panel))
                return 0;
        }
    }
    h->m_out << "panel cancel (no answer)\n";
    return 0;
}

void HeadlessHost::PanelDescribe(HostXPanelID panel, const HostXPanelData* data) {
    Panel* p = FindPanel(s_host->m_panels, panel);
    if (!p || !data)
        return;
    for (int i = 0; data[i].vid != 0 && i < 1000; ++i)
        if (Panel::Control* c = p->Find(data[i].vid))
            c->dataKind = data[i].kind ? data[i].kind : "";
}

void HeadlessHost::PanelHint(HostXPanelID panel, const HostXPanelHint* hints) {
    Panel* p = FindPanel(s_host->m_panels, panel);
    if (!p || !hints)
        return;
    for (int i = 0; hints[i].kind != HOST_XHINT_END && i < 1000; ++i) {
        const HostXPanelHint& h = hints[i];
        if (h.kind == HOST_XHINT_CHANGE) {
            p->change = h.change;
            continue;
        }
        Panel::Control* c = p->Find(h.cid);
        if (!c)
            continue;
        switch (h.kind) {
            case HOST_XHINT_FOLDER:
                c->hasFolder = true;
                c->folderTitle = h.text ? h.text : "";
                break;
            case HOST_XHINT_CHOICES:
                c->choices.clear();
                for (int k = 0; h.items && h.items[k] && k < 1000; ++k)
                    c->choices.push_back(h.items[k]);
                break;
            case HOST_XHINT_BUTTON:
                c->button = h.button;
                break;
            case HOST_XHINT_DIVIDER:
                c->divider = true;
                break;
            case HOST_XHINT_POPFUNCS:
                c->popData = h.data;
                c->popCount = h.popCount;
                c->popName = h.popName;
                break;
            default:
                break;
        }
    }
}

void HeadlessHost::ShowPanel(Panel& p) {
    m_out << "panel values:\n";
    for (const Panel::Control& c : p.controls) {
        if (c.kind != HOST_XCTL_BUTTON) {
            m_out << "  " << Show(c.label.c_str()) << " = ";
            if (c.IsText()) {
                m_out << Show(c.text.c_str());
            } else {
                m_out << c.number;
                const int n = c.ItemCount();
                if (n >= 0) {
                    m_out << " " << Show(c.Item(c.number).c_str()) << " of";
                    for (int i = 0; i < n; ++i)
                        m_out << " " << Show(c.Item(i).c_str());
                }
            }
            if (c.hasFolder)
                m_out << " folder " << Show(c.folderTitle.c_str());
            m_out << "\n";
        }
        if (c.divider)
            m_out << "  ----\n";
    }
}

int HeadlessHost::CmdLookup(void* /*data*/, const char* name) {
    s_host->m_out << "command lookup " << Show(name) << "\n";
    return 0;
}

int HeadlessHost::CmdExecute(void* /*data*/, int code, int argc, const char* const* argv, int* result) {
    s_host->m_out << "command execute " << code;
    for (int i = 0; i < argc && argv; ++i)
        s_host->m_out << " " << Show(argv[i]);
    s_host->m_out << "\n";
    if (result)
        *result = 0;
    return 0;
}

st_MeshEditOp* HeadlessHost::CmdEditBegin(void* /*data*/, int /*pointBuf*/, int /*polyBuf*/, int mode) {
    HeadlessHost* h = s_host;
    h->m_out << "edit begin " << mode << "\n";
    h->m_editOpen = true;
    h->m_editOp = st_MeshEditOp{};
    h->m_editOp.state = &h->m_editState;
    h->m_editOp.layerNum = 1;
    h->m_editOp.done = EditDone;
    return &h->m_editOp;
}

void HeadlessHost::EditDone(void* /*state*/, int error, int /*selm*/) {
    HeadlessHost* h = s_host;
    h->m_out << "edit done " << error << "\n";
    h->m_editOpen = false;
}
