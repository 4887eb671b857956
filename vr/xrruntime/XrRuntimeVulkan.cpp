// XR_KHR_vulkan_enable: the application makes its Vulkan instance and device;
// the runtime names the physical device, the CPU device when there is one.

#include <cstdio>
#include <cstring>

#include "vr/xrruntime/XrRuntime.h"
#include "vr/xrruntime/XrRuntimeVulkan.h"

namespace xrrt {

namespace {

// The extensions the runtime needs of the application: none, as an empty
// space-separated list.
XrResult EmptyExtensionList(XrInstance instance, XrSystemId system, uint32_t capacity, uint32_t* count,
                            char* buffer) {
    Instance* inst = nullptr;
    // The system is checked first, so a bad handle or id is reported even if the extension is off.
    // It also fills inst, which the next test reads.
    const XrResult r = CheckSystem(instance, system, &inst);
    if (r != XR_SUCCESS)
        return r;
    if (!inst->vulkanEnable)
        return XR_ERROR_FUNCTION_UNSUPPORTED;
    // The empty list is still a string: its one element is the terminating null, so the count is 1
    // and a caller's buffer needs room for one character.
    return TwoCall(capacity, count, buffer, 1, [](char& c, uint32_t) { c = '\0'; });
}

}  // namespace

XRAPI_ATTR XrResult XRAPI_CALL GetVulkanInstanceExtensions(XrInstance instance, XrSystemId system,
                                                           uint32_t capacity, uint32_t* count, char* buffer) {
    return EmptyExtensionList(instance, system, capacity, count, buffer);
}

XRAPI_ATTR XrResult XRAPI_CALL GetVulkanDeviceExtensions(XrInstance instance, XrSystemId system,
                                                         uint32_t capacity, uint32_t* count, char* buffer) {
    return EmptyExtensionList(instance, system, capacity, count, buffer);
}

// Reports a fixed range of Vulkan versions, 1.0 to 1.3, without looking at any device.
XRAPI_ATTR XrResult XRAPI_CALL GetVulkanGraphicsRequirements(XrInstance instance, XrSystemId system,
                                                             XrGraphicsRequirementsVulkanKHR* req) {
    Instance* inst = nullptr;
    const XrResult r = CheckSystem(instance, system, &inst);
    if (r != XR_SUCCESS)
        return r;
    if (!inst->vulkanEnable)
        return XR_ERROR_FUNCTION_UNSUPPORTED;
    if (!req || req->type != XR_TYPE_GRAPHICS_REQUIREMENTS_VULKAN_KHR)
        return XR_ERROR_VALIDATION_FAILURE;
    req->minApiVersionSupported = XR_MAKE_VERSION(1, 0, 0);
    req->maxApiVersionSupported = XR_MAKE_VERSION(1, 3, 0);
    return XR_SUCCESS;
}

// Picks from the devices of the application's own VkInstance. The output is set to null before the
// search, so a failure after the argument checks leaves no stale handle in it.
XRAPI_ATTR XrResult XRAPI_CALL GetVulkanGraphicsDevice(XrInstance instance, XrSystemId system,
                                                       VkInstance vkInstance, VkPhysicalDevice* device) {
    Instance* inst = nullptr;
    const XrResult r = CheckSystem(instance, system, &inst);
    if (r != XR_SUCCESS)
        return r;
    if (!inst->vulkanEnable)
        return XR_ERROR_FUNCTION_UNSUPPORTED;
    if (!device || vkInstance == VK_NULL_HANDLE)
        return XR_ERROR_VALIDATION_FAILURE;
    *device = VK_NULL_HANDLE;
    uint32_t n = 0;
    // The first call asks for the number only, and an instance without devices ends here.
    if (vkEnumeratePhysicalDevices(vkInstance, &n, nullptr) != VK_SUCCESS || n == 0)
        return XR_ERROR_RUNTIME_FAILURE;
    constexpr uint32_t kMaxDevices = 16;
    VkPhysicalDevice list[kMaxDevices];
    // Clips the count to the array, since the next call writes up to n handles.
    n = n < kMaxDevices ? n : kMaxDevices;
    // With more devices than fit, say 20, n goes in as 16 and the result is VK_INCOMPLETE. The 16
    // handles are valid all the same, so that result is accepted.
    const VkResult got = vkEnumeratePhysicalDevices(vkInstance, &n, list);
    if ((got != VK_SUCCESS && got != VK_INCOMPLETE) || n == 0)
        return XR_ERROR_RUNTIME_FAILURE;
    *device = list[0];
    // The first device listed is already the answer, and the first CPU device replaces it. Without
    // a CPU device among those fetched, the first one stands.
    for (uint32_t i = 0; i < n; ++i) {
        VkPhysicalDeviceProperties p;
        vkGetPhysicalDeviceProperties(list[i], &p);
        if (p.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU) {
            *device = list[i];
            break;
        }
    }
    return XR_SUCCESS;
}

}  // namespace xrrt
