#pragma once
// The Vulkan extensions the viewer requires, in their order, and the check
// against what the loader or the device offers. On this platform the
// counterparts of the Win32 surface, semaphore, fence, memory and keyed-mutex
// extensions are those the CPU device offers: the Xlib surface and file
// descriptor memory (its semaphores and fences offer no export).

#include <cstdint>

inline constexpr const char* kVrInstanceExtensions[] = {
    "VK_KHR_external_memory_capabilities",    "VK_KHR_surface",     "VK_KHR_xlib_surface",
    "VK_KHR_get_physical_device_properties2", "VK_EXT_debug_utils",
};

inline constexpr const char* kVrDeviceExtensions[] = {
    "VK_KHR_swapchain",
    "VK_KHR_external_semaphore",
    "VK_KHR_external_fence",
    "VK_KHR_external_memory",
    "VK_KHR_external_memory_fd",
    "VK_KHR_get_memory_requirements2",
    "VK_KHR_dedicated_allocation",
};

// The first required name, in list order, that no offered name equals;
// null when all are offered.
const char* FirstMissingExtension(const char* const* required, uint32_t requiredCount,
                                  const char* const* offered, uint32_t offeredCount);
