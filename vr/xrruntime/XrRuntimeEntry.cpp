// The runtime's entry: the loader's negotiation and the function table.

#include <cstring>

#include "vr/xrruntime/XrRuntime.h"
#include "vr/xrruntime/XrRuntimeVulkan.h"

// The loader-runtime interface (version 1), as the loader passes it.
enum XrLoaderInterfaceStructs {
    // The numbering belongs to the binary interface: the loader writes LOADER_INFO as 1 and
    // RUNTIME_REQUEST as 3, so inserting or reordering entries would break the negotiation.
    XR_LOADER_INTERFACE_STRUCT_UNINTIALIZED = 0,
    XR_LOADER_INTERFACE_STRUCT_LOADER_INFO,
    XR_LOADER_INTERFACE_STRUCT_API_LAYER_REQUEST,
    XR_LOADER_INTERFACE_STRUCT_RUNTIME_REQUEST,
};

// Field order and types have to match the loader's copy. structSize is compared with sizeof, so a
// field added on one side makes the negotiation fail.
struct XrNegotiateLoaderInfo {
    XrLoaderInterfaceStructs structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t minInterfaceVersion;
    uint32_t maxInterfaceVersion;
    XrVersion minApiVersion;
    XrVersion maxApiVersion;
};

// The loader fills the first three fields; the negotiation writes the last three, and only when it
// succeeds.
struct XrNegotiateRuntimeRequest {
    XrLoaderInterfaceStructs structType;
    uint32_t structVersion;
    size_t structSize;
    uint32_t runtimeInterfaceVersion;
    XrVersion runtimeApiVersion;
    PFN_xrGetInstanceProcAddr getInstanceProcAddr;
};

namespace {

constexpr uint32_t kLoaderRuntimeInterface = 1;

// The output is cleared before any lookup, so a failed lookup leaves a null function and not an
// old pointer.
XRAPI_ATTR XrResult XRAPI_CALL RtGetInstanceProcAddr(XrInstance instance, const char* name,
                                                     PFN_xrVoidFunction* function) {
    if (!name || !function)
        return XR_ERROR_VALIDATION_FAILURE;
    *function = nullptr;
    // Without an instance only these three may be asked for.
    const bool global = std::strcmp(name, "xrEnumerateInstanceExtensionProperties") == 0 ||
                        std::strcmp(name, "xrEnumerateApiLayerProperties") == 0 ||
                        std::strcmp(name, "xrCreateInstance") == 0;
    if (instance == XR_NULL_HANDLE && !global)
        return XR_ERROR_HANDLE_INVALID;
    // A non-null handle has to be in the live instance table, even when a global name is asked
    // for.
    if (instance != XR_NULL_HANDLE && !xrrt::FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    *function = xrrt::FindFunction(name);
    return *function ? XR_SUCCESS : XR_ERROR_FUNCTION_UNSUPPORTED;
}

// The pointer is stored under a generic type; the caller must cast it back to the real signature
// before calling it.
struct RtFunction {
    const char* name;
    PFN_xrVoidFunction fn;
};

// The cast bypasses type checking, so a name paired with the wrong function still compiles and
// goes wrong only when called.
#define XRRT_FN(name, fn) \
    { name, reinterpret_cast<PFN_xrVoidFunction>(&fn) }
// clang-format off
const RtFunction kFunctions[] = {
    XRRT_FN("xrGetInstanceProcAddr", RtGetInstanceProcAddr),
    XRRT_FN("xrEnumerateInstanceExtensionProperties", xrrt::EnumerateInstanceExtensionProperties),
    XRRT_FN("xrCreateInstance", xrrt::CreateInstance),
    XRRT_FN("xrDestroyInstance", xrrt::DestroyInstance),
    XRRT_FN("xrGetInstanceProperties", xrrt::GetInstanceProperties),
    XRRT_FN("xrPollEvent", xrrt::PollEvent),
    XRRT_FN("xrResultToString", xrrt::ResultToString),
    XRRT_FN("xrStructureTypeToString", xrrt::StructureTypeToString),
    XRRT_FN("xrGetSystem", xrrt::GetSystem),
    XRRT_FN("xrGetSystemProperties", xrrt::GetSystemProperties),
    XRRT_FN("xrEnumerateViewConfigurations", xrrt::EnumerateViewConfigurations),
    XRRT_FN("xrGetViewConfigurationProperties", xrrt::GetViewConfigurationProperties),
    XRRT_FN("xrEnumerateViewConfigurationViews", xrrt::EnumerateViewConfigurationViews),
    XRRT_FN("xrEnumerateEnvironmentBlendModes", xrrt::EnumerateEnvironmentBlendModes),
    XRRT_FN("xrGetVulkanInstanceExtensionsKHR", xrrt::GetVulkanInstanceExtensions),
    XRRT_FN("xrGetVulkanDeviceExtensionsKHR", xrrt::GetVulkanDeviceExtensions),
    XRRT_FN("xrGetVulkanGraphicsDeviceKHR", xrrt::GetVulkanGraphicsDevice),
    XRRT_FN("xrGetVulkanGraphicsRequirementsKHR", xrrt::GetVulkanGraphicsRequirements),
};
// clang-format on
#undef XRRT_FN

}  // namespace

// A linear, case-sensitive search. The name must not be null, which RtGetInstanceProcAddr checks
// beforehand.
PFN_xrVoidFunction xrrt::FindFunction(const char* name) {
    for (const RtFunction& f : kFunctions)
        if (std::strcmp(f.name, name) == 0)
            return f.fn;
    return nullptr;
}

// The loader looks this symbol up by its plain name, hence the C linkage and the default
// visibility.
extern "C" __attribute__((visibility("default"))) XRAPI_ATTR XrResult XRAPI_CALL
xrNegotiateLoaderRuntimeInterface(const XrNegotiateLoaderInfo* loaderInfo,
                                  XrNegotiateRuntimeRequest* request) {
    // Null pointers are tested first, since the rest reads through them. The version tests ask for
    // overlap: an interface range of 1 to 1 passes and 2 to 3 fails; an API range of 1.0 to 1.1
    // passes and one starting at 2.0 fails. A refusal leaves the request untouched.
    if (!loaderInfo || !request || loaderInfo->structType != XR_LOADER_INTERFACE_STRUCT_LOADER_INFO ||
        loaderInfo->structSize != sizeof(XrNegotiateLoaderInfo) ||
        request->structType != XR_LOADER_INTERFACE_STRUCT_RUNTIME_REQUEST ||
        request->structSize != sizeof(XrNegotiateRuntimeRequest) ||
        loaderInfo->minInterfaceVersion > kLoaderRuntimeInterface ||
        loaderInfo->maxInterfaceVersion < kLoaderRuntimeInterface ||
        XR_VERSION_MAJOR(loaderInfo->minApiVersion) > 1 || XR_VERSION_MAJOR(loaderInfo->maxApiVersion) < 1)
        return XR_ERROR_INITIALIZATION_FAILED;
    request->runtimeInterfaceVersion = kLoaderRuntimeInterface;
    // Comes from the OpenXR headers the runtime is built with, so it moves when they are updated.
    request->runtimeApiVersion = XR_CURRENT_API_VERSION;
    // The loader reaches the functions of the table through this pointer.
    request->getInstanceProcAddr = RtGetInstanceProcAddr;
    return XR_SUCCESS;
}
