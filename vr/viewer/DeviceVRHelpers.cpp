// What the other viewer modules ask of the device: memory types, images,
// image views, shader modules and the OpenXR graphics binding.

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "foundation/DynamicArray.h"
#include "vr/viewer/DeviceVR.h"

// Wraps the Vulkan calls the viewer needs to make images, views and shader modules, and packs the
// device handles for OpenXR. CreateImage creates the image first, asks it for its memory needs,
// has FindMemoryType turn these into a type index, then allocates and binds. CreateImageView is
// the step after it, and its fixed mip and layer range fits the one-level, one-layer images made
// here. The objects go back to the caller, and nothing in these methods destroys them later.
// Failure comes as a VkResult or as a std::runtime_error, depending on the step.
uint32_t DeviceVR::FindMemoryType(uint32_t typeBits, VkMemoryPropertyFlags wanted) const {
    VkPhysicalDeviceMemoryProperties mem{};
    // Without a physical device mem stays zeroed, so the loop has no types to try and the call
    // ends in the throw.
    if (physicalDevice != VK_NULL_HANDLE)
        vkGetPhysicalDeviceMemoryProperties(physicalDevice, &mem);
    // Bit i of typeBits allows type i, and the lowest allowed type with all wanted flags wins.
    // With typeBits 6 (types 1 and 2) and only type 2 device-local, type 0 fails the mask, type 1
    // the flags, and 2 is returned.
    for (uint32_t i = 0; i < mem.memoryTypeCount && i < 32; ++i)
        if ((typeBits & (1u << i)) && (mem.memoryTypes[i].propertyFlags & wanted) == wanted)
            return i;
    throw std::runtime_error("\u274C Failed to find suitable memory type!");
}

// Creation and binding failures are returned, while a missing memory type or a failed allocation
// throws, so a caller has to handle both.
VkResult DeviceVR::CreateImage(VkFormat format, VkImageUsageFlags usage, VkSampleCountFlagBits samples,
                               uint32_t width, uint32_t height, VkImage& image,
                               VkDeviceMemory& memory) const {
    VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = VkExtent3D{width, height, 1};
    info.mipLevels = 1;
    info.arrayLayers = 1;
    info.samples = samples;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    // The image starts without defined contents; its first use has to transition it from this
    // layout.
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    VkResult r = vkCreateImage(device, &info, nullptr, &image);
    if (r != VK_SUCCESS)
        return r;
    VkMemoryRequirements req;
    vkGetImageMemoryRequirements(device, image, &req);
    VkMemoryAllocateInfo alloc{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    // The driver's size, which padding and alignment can make larger than width * height * texel
    // size.
    alloc.allocationSize = req.size;
    alloc.memoryTypeIndex = FindMemoryType(req.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (vkAllocateMemory(device, &alloc, nullptr, &memory) != VK_SUCCESS)
        throw std::runtime_error("\u274C Failed to allocate memory for multisampled image!");
    // Each image has an allocation of its own, so offset 0 meets any alignment.
    return vkBindImageMemory(device, image, memory, 0);
}

VkResult DeviceVR::CreateImageView(VkImage image, VkFormat format, VkImageAspectFlags aspect,
                                   VkImageView& view) const {
    VkImageViewCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
    info.image = image;
    info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    info.format = format;
    info.components = VkComponentMapping{VK_COMPONENT_SWIZZLE_IDENTITY, VK_COMPONENT_SWIZZLE_IDENTITY,
                                         VK_COMPONENT_SWIZZLE_IDENTITY, VK_COMPONENT_SWIZZLE_IDENTITY};
    // Mip level 0 and array layer 0, one of each. The aspect has to suit the format, such as
    // colour for a colour format and depth for a depth format.
    info.subresourceRange = VkImageSubresourceRange{aspect, 0, 1, 0, 1};
    return vkCreateImageView(device, &info, nullptr, &view);
}

VkShaderModule DeviceVR::CreateShaderModule(const char* path) const {
    std::ifstream file(path ? path : "", std::ios::binary | std::ios::ate);
    if (!file)
        throw std::runtime_error(std::string("\u274C Failed to open shader file: ") + (path ? path : ""));
    // The file was opened at its end (ios::ate), so the read position is its size in bytes.
    const std::streamoff size = file.tellg();
    // SPIR-V is a whole number of 32-bit words; anything else is no module.
    if (size <= 0 || size % 4 != 0 || size > (std::streamoff(1) << 30))
        throw std::runtime_error("\u274C Failed to create shader module!");
    DynamicArray<uint32_t> words;
    words.ReAlloc(int(size / 4));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(words.Data()), size))
        throw std::runtime_error(std::string("\u274C Failed to open shader file: ") + path);
    VkShaderModuleCreateInfo info{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
    // codeSize counts bytes although pCode points to words: a 1024-byte file fills 256 words and
    // passes 1024 here.
    info.codeSize = size_t(size);
    info.pCode = words.Data();
    VkShaderModule module = VK_NULL_HANDLE;
    if (vkCreateShaderModule(device, &info, nullptr, &module) != VK_SUCCESS)
        throw std::runtime_error("\u274C Failed to create shader module!");
    // Vulkan has taken in the code by now, so words may go out of scope; the caller has to destroy
    // the module.
    return module;
}

// The binding merely carries handles, with no ownership, and is meant for the next chain of the
// session's create info.
XrGraphicsBindingVulkanKHR DeviceVR::GetGraphicsBinding() const {
    XrGraphicsBindingVulkanKHR b{XR_TYPE_GRAPHICS_BINDING_VULKAN_KHR};
    b.next = nullptr;
    b.instance = vkInstance;
    b.physicalDevice = physicalDevice;
    b.device = device;
    b.queueFamilyIndex = queueFamily;
    b.queueIndex = 0;
    std::cout << "\U0001F539 Vulkan Binding:\n";
    std::cout << "  - instance: " << static_cast<const void*>(b.instance) << "\n";
    std::cout << "  - physicalDevice: " << static_cast<const void*>(b.physicalDevice) << "\n";
    std::cout << "  - device: " << static_cast<const void*>(b.device) << "\n";
    std::cout << "  - queueFamilyIndex: " << b.queueFamilyIndex << "\n";
    std::cout << "  - next: " << b.next << " (Should be NULL)\n";
    std::cout << "  OpenXR Vulkan binding successfully set up!" << std::endl;
    return b;
}
