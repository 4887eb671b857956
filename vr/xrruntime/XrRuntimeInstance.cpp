// The runtime's instances: extensions, creation, properties, events and the
// names of results and structure types.

#include <openxr/openxr_reflection.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "vr/xrruntime/XrRuntime.h"

namespace xrrt {

namespace {

// Live instances; a small fixed table, as a program makes one.
constexpr int kMaxInstances = 8;
// A free slot is null. The table owns its instances, and an instance's address serves as its
// handle.
Instance* g_instances[kMaxInstances] = {};
std::mutex g_instancesMutex;

// Runs in parallel with kExtensionVersions, index by index. CreateInstance compares names with
// entry 0 only, so a second extension needs a change there too.
const char* const kExtensions[] = {"XR_KHR_vulkan_enable"};
constexpr uint32_t kExtensionVersions[] = {8};

// Accepts "1024x768" and leaves the outputs alone on failure. The trailing %c catches leftovers:
// "1024x768p" converts three items and "1024" just one, while exactly two are wanted. Each side
// has to be 1 to 16384.
bool ParseSize(const std::string& text, uint32_t& w, uint32_t& h) {
    unsigned a = 0, b = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%ux%u%c", &a, &b, &tail) != 2 || a < 1 || b < 1 || a > 16384 || b > 16384)
        return false;
    w = a;
    h = b;
    return true;
}

}  // namespace

// Splits the variable at semicolons, so "nohmd;view0=1024x768" turns the headset off and sizes
// view 0. A later item overrides an earlier one for the same setting.
Config ReadConfig() {
    Config c;
    const char* env = std::getenv("STAVORA_XR_RUNTIME");
    std::string rest = env ? env : "";
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string item = rest.substr(0, end);
        // The npos case needs its own branch: npos + 1 wraps to 0, which would bring back the
        // whole string and loop forever.
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        // Empty items, as between two semicolons, are passed over without a message.
        bool known = item.empty();
        if (item == "nohmd") {
            c.hmd = false;
            known = true;
        }
        for (int v = 0; v < 2; ++v) {
            const std::string key = "view" + std::to_string(v) + "=";
            // Searching backwards from position 0 can match only a prefix. A malformed size leaves
            // known false, so it is reported and the previous size stays.
            if (item.rfind(key, 0) == 0)
                known = ParseSize(item.substr(key.size()), c.viewWidth[v], c.viewHeight[v]);
        }
        // A bad item is reported but does not stop the instance from being made.
        if (!known)
            std::fprintf(stderr, "%s: STAVORA_XR_RUNTIME item \"%s\" not understood\n", kRuntimeName,
                         item.c_str());
    }
    return c;
}

// The handle is only compared with the table's pointers, not dereferenced, so a made-up value just
// finds nothing.
Instance* FindInstance(XrInstance handle) {
    if (handle == XR_NULL_HANDLE)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    for (Instance* i : g_instances)
        if (i && reinterpret_cast<XrInstance>(i) == handle)
            return i;
    return nullptr;
}

// Tells a bad handle from a bad system. With the headset turned off in the settings, even the
// right system id is refused. out may be null when only the check is needed.
XrResult CheckSystem(XrInstance handle, XrSystemId system, Instance** out) {
    Instance* inst = FindInstance(handle);
    if (!inst)
        return XR_ERROR_HANDLE_INVALID;
    if (system != kHmdSystem || !inst->config.hmd)
        return XR_ERROR_SYSTEM_INVALID;
    if (out)
        *out = inst;
    return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL EnumerateInstanceExtensionProperties(const char* layerName, uint32_t capacity,
                                                                    uint32_t* count,
                                                                    XrExtensionProperties* props) {
    if (layerName && *layerName)
        return XR_ERROR_API_LAYER_NOT_PRESENT;
    // The whole array is checked before anything is written, including entries past the last
    // extension: capacity 4 needs four types set.
    if (props && capacity > 0)
        for (uint32_t i = 0; i < capacity; ++i)
            if (props[i].type != XR_TYPE_EXTENSION_PROPERTIES)
                return XR_ERROR_VALIDATION_FAILURE;
    return TwoCall(capacity, count, props, uint32_t(std::size(kExtensions)),
                   [](XrExtensionProperties& p, uint32_t i) {
                       std::snprintf(p.extensionName, sizeof p.extensionName, "%s", kExtensions[i]);
                       p.extensionVersion = kExtensionVersions[i];
                   });
}

XRAPI_ATTR XrResult XRAPI_CALL CreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance) {
    if (!info || !instance || info->type != XR_TYPE_INSTANCE_CREATE_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    // Just the major version counts, so 1.0 and 1.1 both pass.
    if (XR_VERSION_MAJOR(info->applicationInfo.apiVersion) != 1)
        return XR_ERROR_API_VERSION_UNSUPPORTED;
    if (info->enabledApiLayerCount > 0)
        return XR_ERROR_API_LAYER_NOT_PRESENT;
    bool vulkan = false;
    for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
        // A null name array with a count above 0 yields a null name here, which is then refused.
        const char* e = info->enabledExtensionNames ? info->enabledExtensionNames[i] : nullptr;
        if (!e || std::strcmp(e, kExtensions[0]) != 0)
            return XR_ERROR_EXTENSION_NOT_PRESENT;
        vulkan = true;
    }
    // Built before the lock is taken, so the table is not held while the environment is read and
    // parsed.
    auto* inst = new Instance;
    inst->config = ReadConfig();
    // Without the Vulkan extension the instance is still made, but CreateSession will refuse it.
    inst->vulkanEnable = vulkan;
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    for (Instance*& slot : g_instances)
        if (!slot) {
            // The first free slot takes ownership. The caller's handle is written only on this
            // path.
            slot = inst;
            *instance = reinterpret_cast<XrInstance>(inst);
            return XR_SUCCESS;
        }
    // Reached when eight instances are live. No slot owns the new one, so it has to be freed here.
    delete inst;
    return XR_ERROR_LIMIT_REACHED;
}

// Frees the instance and empties its slot for a later CreateInstance. A null handle matches
// nothing, as empty slots are skipped.
XRAPI_ATTR XrResult XRAPI_CALL DestroyInstance(XrInstance instance) {
    std::lock_guard<std::mutex> lock(g_instancesMutex);
    for (Instance*& slot : g_instances)
        if (slot && reinterpret_cast<XrInstance>(slot) == instance) {
            delete slot;
            slot = nullptr;
            return XR_SUCCESS;
        }
    return XR_ERROR_HANDLE_INVALID;
}

XRAPI_ATTR XrResult XRAPI_CALL GetInstanceProperties(XrInstance instance, XrInstanceProperties* props) {
    if (!FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    if (!props || props->type != XR_TYPE_INSTANCE_PROPERTIES)
        return XR_ERROR_VALIDATION_FAILURE;
    props->runtimeVersion = XR_MAKE_VERSION(1, 0, 0);
    // A name too long for the fixed buffer is cut, and still terminated.
    std::snprintf(props->runtimeName, sizeof props->runtimeName, "%s", kRuntimeName);
    return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL PollEvent(XrInstance instance, XrEventDataBuffer* event) {
    if (!FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    if (!event || event->type != XR_TYPE_EVENT_DATA_BUFFER)
        return XR_ERROR_VALIDATION_FAILURE;
    return XR_EVENT_UNAVAILABLE;
}

XRAPI_ATTR XrResult XRAPI_CALL ResultToString(XrInstance instance, XrResult value,
                                              char buffer[XR_MAX_RESULT_STRING_SIZE]) {
    if (!FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    if (!buffer)
        return XR_ERROR_VALIDATION_FAILURE;
    const char* name = nullptr;
    // The reflection header's list expands to one case per result, with #n giving its name as
    // text, so the known names follow the headers.
    switch (value) {
#define XRRT_RESULT_NAME(n, v) \
    case n:                    \
        name = #n;             \
        break;
        XR_LIST_ENUM_XrResult(XRRT_RESULT_NAME)
#undef XRRT_RESULT_NAME
            default : break;
    }
    // Unknown values are still named, by sign: -9999 gives XR_UNKNOWN_FAILURE_-9999 and 9999 gives
    // XR_UNKNOWN_SUCCESS_9999.
    if (name)
        std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "%s", name);
    else
        std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "XR_UNKNOWN_%s_%d",
                      value < 0 ? "FAILURE" : "SUCCESS", int(value));
    return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL StructureTypeToString(XrInstance instance, XrStructureType value,
                                                     char buffer[XR_MAX_STRUCTURE_NAME_SIZE]) {
    if (!FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    if (!buffer)
        return XR_ERROR_VALIDATION_FAILURE;
    const char* name = nullptr;
    // Built from the header's list in the same way as the switch in ResultToString.
    switch (value) {
#define XRRT_TYPE_NAME(n, v) \
    case n:                  \
        name = #n;           \
        break;
        XR_LIST_ENUM_XrStructureType(XRRT_TYPE_NAME)
#undef XRRT_TYPE_NAME
            default : break;
    }
    // An unlisted value keeps its number: 12345 gives XR_UNKNOWN_STRUCTURE_TYPE_12345.
    if (name)
        std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "%s", name);
    else
        std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "XR_UNKNOWN_STRUCTURE_TYPE_%d", int(value));
    return XR_SUCCESS;
}

}  // namespace xrrt
