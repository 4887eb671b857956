/*
 * Each service is looked up through HostGlobal or HostGlobalValue at the moment it is needed, and
 * its table and slots are tested before use, so an absent service becomes a dropped message, a
 * null or a false. Constructing the object also installs two process-wide hooks, for key state and
 * thread count, which the destructor takes out again. The three file dialogs share one request
 * routine, and the option paths are built on the user settings folder, one of them with the
 * per-host number in its name.
 */
#include "host/adapters/LwSysIO.h"

#include <cstring>
#include <thread>

#include "foundation/system/ThreadWrapper.h"
#include "host/adapters/HostGlobals.h"

SysIO* NewLwSysIO() {
    return new LwSysIO;
}

namespace {

// Asks the host's key-state service on every call: the keys change between
// events.
bool HostKeyPressed(int key) {
    const auto* k = static_cast<const HostKeyState*>(HostGlobal(HOST_SVC_KEY_STATE));
    return k && k->isDown && k->isDown(key) != 0;
}

// The host's thread count, asked at every worker split; the machine's when
// the host gives none.
int HostThreadCount() {
    const auto* t = static_cast<const HostThreadInfo*>(HostGlobal(HOST_SVC_THREADS));
    if (t && t->count)
        return t->count();
    return int(std::thread::hardware_concurrency());
}

}  // namespace

LwSysIO::LwSysIO() {
    // Both hooks are plain functions that use no member of this object, and they can be installed
    // before the host's services exist: until then keys read as not pressed and the thread count
    // comes from the machine.
    SysIO::SetKeyStateFunc(HostKeyPressed);
    Thread::SetCountFunc(HostThreadCount);
}

LwSysIO::~LwSysIO() {
    // Each hook is cleared only while it is still the one set here, so a function installed later
    // by other code stays in place.
    if (SysIO::GetKeyStateFunc() == HostKeyPressed)
        SysIO::SetKeyStateFunc(nullptr);
    if (Thread::GetCountFunc() == HostThreadCount)
        Thread::SetCountFunc(nullptr);
}

// Looked up anew for each message and may be null; callers test the table first, then the one slot
// they need.
static const HostMessageFuncs* Messages() {
    return static_cast<const HostMessageFuncs*>(HostGlobal(HOST_SVC_MESSAGES));
}

void LwSysIO::MessageInfo(const char* text, const char* text2) {
    if (const HostMessageFuncs* m = Messages(); m && m->info)
        m->info(text, text2);
}

void LwSysIO::MessageWarning(const char* text, const char* text2) {
    if (const HostMessageFuncs* m = Messages(); m && m->warning)
        m->warning(text, text2);
}

void LwSysIO::MessageError(const char* text, const char* text2) {
    if (const HostMessageFuncs* m = Messages(); m && m->error)
        m->error(text, text2);
}

int LwSysIO::MessageOkCancel(const char* text, const char* text2) {
    const HostMessageFuncs* m = Messages();
    return m && m->okCancel ? m->okCancel("Stavora", text, text2) : 0;
}

const char* LwSysIO::GetStringDialog(const char* text) {
    const auto* xp = static_cast<const HostXPanelFuncs*>(HostGlobal(HOST_SVC_XPANEL));
    // These three slots are required; formSet and destroy are optional and tested where they are
    // used.
    if (!xp || !xp->create || !xp->post || !xp->formGet)
        return nullptr;
    const uint32_t cid = 0x8000;
    const HostXPanelControl controls[] = {
        {cid, "Enter Name", HOST_XCTL_STRING, nullptr},
        {0, nullptr, nullptr, nullptr},
    };
    HostXPanelID panel = xp->create(HOST_XPANEL_FORM, controls);
    if (!panel)
        return nullptr;
    if (xp->formSet)
        xp->formSet(panel, cid, text ? text : "");
    const char* result = nullptr;
    if (xp->post(panel)) {
        const char* entered = static_cast<const char*>(xp->formGet(panel, cid));
        if (!entered)
            entered = "";
        // The length is counted in bytes without the terminator: 260 is accepted, 261 is refused.
        // A refused or cancelled entry leaves m_entered as it was.
        if (std::strlen(entered) > static_cast<size_t>(kNameMax)) {
            MessageError("Too long name!", nullptr);
        } else {
            // Kept here, so the panel can go now and the text stays valid.
            m_entered = entered;
            result = m_entered.c_str();
        }
    }
    // Reached on every outcome once the panel exists, so a cancelled or refused entry releases it
    // too.
    if (xp->destroy)
        xp->destroy(panel);
    return result;
}

// Path is written only after the host reports success; on any false return the caller's value is
// unchanged.
bool LwSysIO::FileRequest(Path<char>& path, int type, const char* title, const char* mask) {
    auto* request = reinterpret_cast<HostFileRequestFunc*>(HostGlobal(HOST_SVC_FILE_REQUEST));
    if (!request)
        return false;
    // One spare character each: whatever the host writes, the texts end.
    char dir[kNameMax + 1] = {};
    char base[kNameMax + 1] = {};
    char full[kNameMax + 1] = {};
    // The filter mask travels in the base name buffer; a folder request starts with that buffer
    // empty.
    if (mask && type != HOST_FREQ_DIRECTORY) {
        std::strncpy(base, mask, kNameMax);
        base[kNameMax] = 0;
    }
    HostFileRequest r{};
    r.reqType = type;
    r.result = 0;
    r.title = title;
    r.fileType = "";
    r.path = dir;
    r.baseName = base;
    r.fullName = full;
    // One less than the real array size, which keeps the last character out of the host's reach.
    r.bufLen = kNameMax;
    if (request(HOST_FILE_REQUEST_VERSION, &r) != 0 || r.result <= 0)
        return false;
    full[kNameMax] = 0;
    path.SetString(full);
    return true;
}

bool LwSysIO::OpenFileDialog(Path<char>& path, const char* title, e_FileFilter filter) {
    return FileRequest(path, HOST_FREQ_LOAD, title, FileFilterToMask(filter));
}

bool LwSysIO::SaveFileDialog(Path<char>& path, const char* title, e_FileFilter filter) {
    return FileRequest(path, HOST_FREQ_SAVE, title, FileFilterToMask(filter));
}

bool LwSysIO::SelectFolderDialog(Path<char>& path, const char* title) {
    return FileRequest(path, HOST_FREQ_DIRECTORY, title, nullptr);
}

bool LwSysIO::PathToCurrentDLLDir(Path<char>& path) {
    auto* dir = reinterpret_cast<HostDirInfoFunc*>(HostGlobal(HOST_SVC_DIRECTORY));
    const char* folder = dir ? dir(HOST_DIR_PLUGINS) : nullptr;
    if (!folder || !*folder)
        return false;
    path.SetString(folder);
    return true;
}

double LwSysIO::PlatfVersion() {
    // Major version in bits 20 to 23, minor in bits 16 to 19: 0x00958ED0 gives 9 and 5, so 9.5.
    const uintptr_t v = HostGlobalValue(HOST_SVC_PRODUCT);
    const int major = static_cast<int>((v >> 20) & 0xF);
    const int minor = static_cast<int>((v >> 16) & 0xF);
    return major + minor / 10.0;
}

// Keeps the low 28 bits of the system id and, for builds below 2285 (36560 / 16), takes 0x10000
// off. With id 0x50031234, build 2285 gives 0x31234 and build 2284 gives 0x21234. The number is
// part of the options file name, so changing this sum makes existing files unfindable.
int32_t LwSysIO::HostNumberOf(uint32_t systemId, uint32_t productInfo) {
    uint32_t n = systemId & 0x0FFFFFFFu;
    // The mask keeps the build bits in place, unshifted, hence the limit of 36560. An id part
    // below 0x10000 wraps here and comes out negative: 0x1234 becomes -60876.
    if ((productInfo & 0xFFF0u) < 36560u)
        n -= 0x10000u;
    return static_cast<int32_t>(n);
}

int LwSysIO::HostNumber() {
    return HostNumberOf(static_cast<uint32_t>(HostGlobalValue(HOST_SVC_SYSTEM_ID)),
                        static_cast<uint32_t>(HostGlobalValue(HOST_SVC_PRODUCT)));
}

int LwSysIO::LwBuildVersion() {
    // 0x00958ED0 gives 0x8ED, build 2285.
    return static_cast<int>((HostGlobalValue(HOST_SVC_PRODUCT) >> 4) & 0xFFF);
}

bool LwSysIO::PathToOptionsCfg(Path<char>& path, bool create) {
    if (!PathToUsersPelvane3DPlatfVerDir(path, create))
        return false;
    DynamicString<char> name;
    // For host number 135732 the name is "/options_hw135732.cfg"; the leading slash joins it to
    // the folder.
    name.Printf(64, "/options_hw%d.cfg", HostNumber());
    path.AddString(name);
    return true;
}

bool LwSysIO::PathToLangCfg(Path<char>& path, bool create) {
    if (!PathToUsersPelvane3DPlatfVerDir(path, create))
        return false;
    path.AddString("/lang.cfg");
    return true;
}

bool LwSysIO::HostProductLocale(int32_t& product, int32_t& locale) {
    if (!globalm)
        return false;
    // Narrowed to the low 32 bits first, then taken as signed; both outputs stay untouched when
    // there is no host.
    product = int32_t(uint32_t(HostGlobalValue(HOST_SVC_PRODUCT)));
    locale = int32_t(uint32_t(HostGlobalValue(HOST_SVC_LOCALE)));
    return true;
}
