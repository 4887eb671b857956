#pragma once
// The project's headless OpenXR runtime: what its entry points share. One
// head-mounted system with two equal views and no display; Vulkan through
// XR_KHR_vulkan_enable, on the CPU device (lavapipe). Instances are plain
// records whose addresses are their handles; every handle passed in is
// checked against the live ones.
//
// STAVORA_XR_RUNTIME, for tests: items separated by ';': "nohmd" (no
// head-mounted system), "view0=<w>x<h>" and "view1=<w>x<h>" (the recommended
// image sizes, 512 x 512 by default).

#include <openxr/openxr.h>

#include <cstdint>

namespace xrrt {

inline constexpr XrSystemId kHmdSystem = 1;
inline constexpr const char* kRuntimeName = "Stavora headless runtime";
inline constexpr const char* kSystemName = "Stavora headless headset";

// What the environment asks of the runtime, read once per instance.
struct Config {
    bool hmd = true;
    uint32_t viewWidth[2] = {512, 512};
    uint32_t viewHeight[2] = {512, 512};
};
Config ReadConfig();

struct Instance {
    Config config;
    bool vulkanEnable = false;  // XR_KHR_vulkan_enable was enabled
    bool systemAsked = false;   // xrGetSystem answered the system
};

// The live instance of a handle, or null.
Instance* FindInstance(XrInstance handle);
// The instance and system checked together: XR_SUCCESS or the error to
// answer.
XrResult CheckSystem(XrInstance handle, XrSystemId system, Instance** out);

// Fills a two-call array: XR_ERROR_SIZE_INSUFFICIENT when the capacity is
// neither 0 nor enough, else the count (and the items when asked).
template <class V, class F>
XrResult TwoCall(uint32_t capacity, uint32_t* count, V* items, uint32_t n, F fill) {
    if (!count)
        return XR_ERROR_VALIDATION_FAILURE;
    *count = n;
    if (capacity == 0)
        return XR_SUCCESS;
    if (capacity < n || !items)
        return capacity < n ? XR_ERROR_SIZE_INSUFFICIENT : XR_ERROR_VALIDATION_FAILURE;
    for (uint32_t i = 0; i < n; ++i)
        fill(items[i], i);
    return XR_SUCCESS;
}

// The runtime's functions by name (XrRuntimeEntry.cpp); null for one it
// does not have.
PFN_xrVoidFunction FindFunction(const char* name);

// ---- instance and system (XrRuntimeInstance.cpp, XrRuntimeSystem.cpp)

XRAPI_ATTR XrResult XRAPI_CALL EnumerateInstanceExtensionProperties(const char* layerName, uint32_t capacity,
                                                                    uint32_t* count,
                                                                    XrExtensionProperties* props);
XRAPI_ATTR XrResult XRAPI_CALL CreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance);
XRAPI_ATTR XrResult XRAPI_CALL DestroyInstance(XrInstance instance);
XRAPI_ATTR XrResult XRAPI_CALL GetInstanceProperties(XrInstance instance, XrInstanceProperties* props);
XRAPI_ATTR XrResult XRAPI_CALL PollEvent(XrInstance instance, XrEventDataBuffer* event);
XRAPI_ATTR XrResult XRAPI_CALL ResultToString(XrInstance instance, XrResult value,
                                              char buffer[XR_MAX_RESULT_STRING_SIZE]);
XRAPI_ATTR XrResult XRAPI_CALL StructureTypeToString(XrInstance instance, XrStructureType value,
                                                     char buffer[XR_MAX_STRUCTURE_NAME_SIZE]);
XRAPI_ATTR XrResult XRAPI_CALL GetSystem(XrInstance instance, const XrSystemGetInfo* info,
                                         XrSystemId* system);
XRAPI_ATTR XrResult XRAPI_CALL GetSystemProperties(XrInstance instance, XrSystemId system,
                                                   XrSystemProperties* props);
XRAPI_ATTR XrResult XRAPI_CALL EnumerateViewConfigurations(XrInstance instance, XrSystemId system,
                                                           uint32_t capacity, uint32_t* count,
                                                           XrViewConfigurationType* types);
XRAPI_ATTR XrResult XRAPI_CALL GetViewConfigurationProperties(XrInstance instance, XrSystemId system,
                                                              XrViewConfigurationType type,
                                                              XrViewConfigurationProperties* props);
XRAPI_ATTR XrResult XRAPI_CALL EnumerateViewConfigurationViews(XrInstance instance, XrSystemId system,
                                                               XrViewConfigurationType type,
                                                               uint32_t capacity, uint32_t* count,
                                                               XrViewConfigurationView* views);
XRAPI_ATTR XrResult XRAPI_CALL EnumerateEnvironmentBlendModes(XrInstance instance, XrSystemId system,
                                                              XrViewConfigurationType type, uint32_t capacity,
                                                              uint32_t* count, XrEnvironmentBlendMode* modes);

}  // namespace xrrt
