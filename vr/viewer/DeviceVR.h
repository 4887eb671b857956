#pragma once
// The viewer's connection to the headset runtime and the graphics card: an
// OpenXR instance for a head-mounted system of two equal stereo views
// (XrInstVR), a Vulkan instance (VkInstVR), the physical device the runtime
// names and one device with one queue of a family that does graphics,
// compute and transfer. Nothing throws out of construction: a failed step
// prints its line and leaves handles empty; IsValid() tells. The helpers
// FindMemoryType, CreateImage (its allocation) and CreateShaderModule throw
// a runtime error whose text begins with "❌".
//
// Identity: application "StavoraVR" 1, engine "Qor Engine" (OpenXR) and
// "QorEngine" (Vulkan) 1, API 1.0.45 (OpenXR) and 1.2.0 (Vulkan).

#include <cstdint>

#include "vr/viewer/VrHeaders.h"

class XrInstVR {
public:
    XrInstVR();
    XrInstVR(const XrInstVR&) = delete;
    XrInstVR& operator=(const XrInstVR&) = delete;
    ~XrInstVR();

    // Instance and system set, two views recommending one size.
    bool IsValid() const;
    uint32_t ImageWidth() const { return views[0].recommendedImageRectWidth; }
    uint32_t ImageHeight() const { return views[0].recommendedImageRectHeight; }
    XrInstance Instance() const { return instance; }
    XrSystemId System() const { return system; }

    XrInstance instance = XR_NULL_HANDLE;
    XrSystemId system = XR_NULL_SYSTEM_ID;
    uint32_t viewCount = 0;
    XrViewConfigurationView views[2];
};

class VkInstVR {
public:
    VkInstVR();
    VkInstVR(const VkInstVR&) = delete;
    VkInstVR& operator=(const VkInstVR&) = delete;
    virtual ~VkInstVR();

    VkInstance VulkanInstance() const { return vkInstance; }

protected:
    VkInstance vkInstance = VK_NULL_HANDLE;
};

class DeviceVR : public VkInstVR {
public:
    // The Vulkan instance, the OpenXR side, then the device.
    DeviceVR();
    // The device, the OpenXR instance, the Vulkan instance, in this order.
    ~DeviceVR() override;

    bool IsValid() const;

    // The first memory type, counting up, in typeBits with all the wanted
    // flags; throws "❌ Failed to find suitable memory type!".
    uint32_t FindMemoryType(uint32_t typeBits, VkMemoryPropertyFlags wanted) const;
    // A 2-D image of one level and layer, optimal tiling, in device-local
    // memory the caller owns; the result of the failed call, else of the bind.
    VkResult CreateImage(VkFormat format, VkImageUsageFlags usage, VkSampleCountFlagBits samples,
                         uint32_t width, uint32_t height, VkImage& image, VkDeviceMemory& memory) const;
    VkResult CreateImageView(VkImage image, VkFormat format, VkImageAspectFlags aspect,
                             VkImageView& view) const;
    // A shader module of a SPIR-V file; throws when the file cannot be read
    // or the module not made.
    VkShaderModule CreateShaderModule(const char* path) const;
    // The binding the OpenXR session needs, printed.
    XrGraphicsBindingVulkanKHR GetGraphicsBinding() const;

    const XrInstVR& Xr() const { return xr; }
    VkPhysicalDevice PhysicalDevice() const { return physicalDevice; }
    VkDevice Device() const { return device; }
    VkQueue Queue() const { return queue; }
    uint32_t QueueFamily() const { return queueFamily; }

private:
    bool PickPhysicalDevice();
    bool CheckDeviceExtensions();
    bool CreateLogicalDevice();

    XrInstVR xr;
    VkPhysicalDevice physicalDevice = VK_NULL_HANDLE;
    uint32_t queueFamily = 0xFFFFFFFFu;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
};

// The family a device is made on: the first, in index order, with graphics,
// compute and transfer; -1 (0xFFFFFFFF) for none.
uint32_t PickQueueFamily(const VkQueueFamilyProperties* families, uint32_t count);
