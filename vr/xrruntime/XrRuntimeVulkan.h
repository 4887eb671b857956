#pragma once
// The runtime's Vulkan side: XR_KHR_vulkan_enable (XrRuntimeVulkan.cpp), the
// session's hold on the application's device and the swapchain images
// (XrRuntimeSession.cpp, XrRuntimeSwapchain.cpp): the only units that see
// Vulkan's headers.

#include <vulkan/vulkan.h>

#define XR_USE_GRAPHICS_API_VULKAN
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

namespace xrrt {

// The application's device as the session's binding gives it, and the
// objects the runtime makes on it to copy images out (made on first use).
struct VulkanSession {
    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    uint32_t queueFamily = 0;
    VkQueue queue = VK_NULL_HANDLE;
    bool deviceAlive = true;  // false: the objects are dropped without a call
    VkCommandPool pool = VK_NULL_HANDLE;
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    VkFence fence = VK_NULL_HANDLE;
};
void DeleteVulkanSession(VulkanSession* v);

// The first memory type of typeBits with all the wanted flags, or -1.
int FindMemoryType(VkPhysicalDevice device, uint32_t typeBits, VkMemoryPropertyFlags wanted);

XRAPI_ATTR XrResult XRAPI_CALL GetVulkanInstanceExtensions(XrInstance instance, XrSystemId system,
                                                           uint32_t capacity, uint32_t* count, char* buffer);
XRAPI_ATTR XrResult XRAPI_CALL GetVulkanDeviceExtensions(XrInstance instance, XrSystemId system,
                                                         uint32_t capacity, uint32_t* count, char* buffer);
XRAPI_ATTR XrResult XRAPI_CALL GetVulkanGraphicsDevice(XrInstance instance, XrSystemId system,
                                                       VkInstance vkInstance, VkPhysicalDevice* device);
XRAPI_ATTR XrResult XRAPI_CALL GetVulkanGraphicsRequirements(XrInstance instance, XrSystemId system,
                                                             XrGraphicsRequirementsVulkanKHR* req);

}  // namespace xrrt
