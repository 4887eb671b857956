#pragma once
// OpenXR with its Vulkan binding, and Vulkan: the headers of the viewer's
// device, buffer and session units (and only theirs).

#include <vulkan/vulkan.h>

#define XR_USE_GRAPHICS_API_VULKAN
#include <openxr/openxr.h>
#include <openxr/openxr_platform.h>
