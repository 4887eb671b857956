// The runtime's instances: extensions, creation, properties, events and the
// names of results and structure types.

#include <openxr/openxr_reflection.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "vr/xrruntime/XrRuntime.h"

namespace xrrt {

namespace {

// Live instances; a small fixed number, as a program makes one.
constexpr size_t kMaxInstances = 8;
Registry<Instance> g_instances;

const char* const kExtensions[] = {"XR_KHR_vulkan_enable"};
constexpr uint32_t kExtensionVersions[] = {8};

}  // namespace

std::recursive_mutex& Lock() {
    static std::recursive_mutex s_lock;
    return s_lock;
}

Instance* FindInstance(XrInstance handle) {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    return g_instances.Find(handle);
}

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
    XRRT_LOCK;
    if (layerName && *layerName)
        return XR_ERROR_API_LAYER_NOT_PRESENT;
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
    XRRT_LOCK;
    if (!info || !instance || info->type != XR_TYPE_INSTANCE_CREATE_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    if (XR_VERSION_MAJOR(info->applicationInfo.apiVersion) != 1)
        return XR_ERROR_API_VERSION_UNSUPPORTED;
    if (info->enabledApiLayerCount > 0)
        return XR_ERROR_API_LAYER_NOT_PRESENT;
    bool vulkan = false;
    for (uint32_t i = 0; i < info->enabledExtensionCount; ++i) {
        const char* e = info->enabledExtensionNames ? info->enabledExtensionNames[i] : nullptr;
        if (!e || std::strcmp(e, kExtensions[0]) != 0)
            return XR_ERROR_EXTENSION_NOT_PRESENT;
        vulkan = true;
    }
    if (g_instances.live.size() >= kMaxInstances)
        return XR_ERROR_LIMIT_REACHED;
    auto inst = std::make_unique<Instance>();
    inst->config = ReadConfig();
    inst->vulkanEnable = vulkan;
    *instance = Registry<Instance>::Handle<XrInstance>(g_instances.Add(std::move(inst)));
    return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL DestroyInstance(XrInstance instance) {
    XRRT_LOCK;
    Instance* inst = g_instances.Find(instance);
    if (!inst)
        return XR_ERROR_HANDLE_INVALID;
    // Its children go with it; a session still alive here may have lost its
    // device already, so no Vulkan call is made for it.
    DestroyInstanceSessions(inst);
    DestroyInstanceActions(inst);
    g_instances.Remove(inst);
    return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL GetInstanceProperties(XrInstance instance, XrInstanceProperties* props) {
    XRRT_LOCK;
    if (!FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    if (!props || props->type != XR_TYPE_INSTANCE_PROPERTIES)
        return XR_ERROR_VALIDATION_FAILURE;
    props->runtimeVersion = XR_MAKE_VERSION(1, 0, 0);
    std::snprintf(props->runtimeName, sizeof props->runtimeName, "%s", kRuntimeName);
    return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL PollEvent(XrInstance instance, XrEventDataBuffer* event) {
    XRRT_LOCK;
    Instance* inst = FindInstance(instance);
    if (!inst)
        return XR_ERROR_HANDLE_INVALID;
    if (!event || event->type != XR_TYPE_EVENT_DATA_BUFFER)
        return XR_ERROR_VALIDATION_FAILURE;
    if (inst->events.empty())
        return XR_EVENT_UNAVAILABLE;
    static_assert(sizeof(XrEventDataSessionStateChanged) <= sizeof(XrEventDataBuffer));
    std::memcpy(static_cast<void*>(event), &inst->events.front(), sizeof(XrEventDataSessionStateChanged));
    inst->events.pop_front();
    return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL ResultToString(XrInstance instance, XrResult value,
                                              char buffer[XR_MAX_RESULT_STRING_SIZE]) {
    XRRT_LOCK;
    if (!FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    if (!buffer)
        return XR_ERROR_VALIDATION_FAILURE;
    const char* name = nullptr;
    switch (value) {
#define XRRT_RESULT_NAME(n, v) \
    case n:                    \
        name = #n;             \
        break;
        XR_LIST_ENUM_XrResult(XRRT_RESULT_NAME)
#undef XRRT_RESULT_NAME
            default : break;
    }
    if (name)
        std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "%s", name);
    else
        std::snprintf(buffer, XR_MAX_RESULT_STRING_SIZE, "XR_UNKNOWN_%s_%d",
                      value < 0 ? "FAILURE" : "SUCCESS", int(value));
    return XR_SUCCESS;
}

XRAPI_ATTR XrResult XRAPI_CALL StructureTypeToString(XrInstance instance, XrStructureType value,
                                                     char buffer[XR_MAX_STRUCTURE_NAME_SIZE]) {
    XRRT_LOCK;
    if (!FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    if (!buffer)
        return XR_ERROR_VALIDATION_FAILURE;
    const char* name = nullptr;
    switch (value) {
#define XRRT_TYPE_NAME(n, v) \
    case n:                  \
        name = #n;           \
        break;
        XR_LIST_ENUM_XrStructureType(XRRT_TYPE_NAME)
#undef XRRT_TYPE_NAME
            default : break;
    }
    if (name)
        std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "%s", name);
    else
        std::snprintf(buffer, XR_MAX_STRUCTURE_NAME_SIZE, "XR_UNKNOWN_STRUCTURE_TYPE_%d", int(value));
    return XR_SUCCESS;
}

}  // namespace xrrt
