/*
 * Declares the entry points of the Vulkan binding with the headers they need. The order matters:
 * openxr_platform.h declares its Vulkan structs only if XR_USE_GRAPHICS_API_VULKAN is defined
 * before it, and those structs use types from vulkan.h.
 */
#pragma once
// The runtime's XR_KHR_vulkan_enable functions (XrRuntimeVulkan.cpp): the
// only units that see Vulkan's headers.

#include <vulkan/vulkan.h>

#define XR_USE_GRAPHICS_API_VULKAN
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>

namespace xrrt {

XRAPI_ATTR XrResult XRAPI_CALL GetVulkanInstanceExtensions(XrInstance instance, XrSystemId system,
                                                           uint32_t capacity, uint32_t* count, char* buffer);
XRAPI_ATTR XrResult XRAPI_CALL GetVulkanDeviceExtensions(XrInstance instance, XrSystemId system,
                                                         uint32_t capacity, uint32_t* count, char* buffer);
// The device returned belongs to the vkInstance passed in, so the application must have made that
// first.
XRAPI_ATTR XrResult XRAPI_CALL GetVulkanGraphicsDevice(XrInstance instance, XrSystemId system,
                                                       VkInstance vkInstance, VkPhysicalDevice* device);
XRAPI_ATTR XrResult XRAPI_CALL GetVulkanGraphicsRequirements(XrInstance instance, XrSystemId system,
                                                             XrGraphicsRequirementsVulkanKHR* req);

}  // namespace xrrt
