// The device: the physical device OpenXR names, its extensions, the logical
// device and its queue.

#include <iostream>

#include "foundation/DynamicArray.h"
#include "vr/viewer/DeviceVR.h"
#include "vr/viewer/ViewerLog.h"
#include "vr/viewer/VrExtensions.h"

// All three abilities must sit in one family, since a single queue does all the work. If family 0
// offers only transfer and family 1 all three, the result is 1.
uint32_t PickQueueFamily(const VkQueueFamilyProperties* families, uint32_t count) {
    constexpr VkQueueFlags kNeed = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT;
    for (uint32_t i = 0; i < count; ++i)
        if ((families[i].queueFlags & kNeed) == kNeed)
            return i;
    return 0xFFFFFFFFu;
}

// The base class has made the Vulkan instance and the xr member the OpenXR one before this body
// runs. The steps depend on each other in this order, and the first failure skips the rest.
DeviceVR::DeviceVR() {
    if (vkInstance == VK_NULL_HANDLE || !xr.IsValid())
        return;
    if (PickPhysicalDevice() && CheckDeviceExtensions() && CreateLogicalDevice())
        std::cout << "Vulkan device created successfully!\n";
}

// The body runs before the xr member and the base class are destroyed, so the device goes while
// its instance still exists. The queue belongs to the device and needs no release.
DeviceVR::~DeviceVR() {
    if (device != VK_NULL_HANDLE)
        vkDestroyDevice(device, nullptr);
}

bool DeviceVR::IsValid() const {
    return vkInstance != VK_NULL_HANDLE && xr.IsValid() && physicalDevice != VK_NULL_HANDLE &&
           device != VK_NULL_HANDLE && queue != VK_NULL_HANDLE;
}

// Takes the card the runtime names rather than choosing one, because the session must run on that
// card. Extension functions are fetched by name through xrGetInstanceProcAddr.
bool DeviceVR::PickPhysicalDevice() {
    PFN_xrGetVulkanGraphicsRequirementsKHR requirements = nullptr;
    if (XR_FAILED(xrGetInstanceProcAddr(xr.Instance(), "xrGetVulkanGraphicsRequirementsKHR",
                                        reinterpret_cast<PFN_xrVoidFunction*>(&requirements))) ||
        !requirements)
        return false;
    XrGraphicsRequirementsVulkanKHR req{XR_TYPE_GRAPHICS_REQUIREMENTS_VULKAN_KHR};
    // OpenXR demands this call before a session may be created.
    XrResult r = requirements(xr.Instance(), xr.System(), &req);
    if (XR_FAILED(r)) {
        std::cout << "xrGetVulkanGraphicsRequirementsKHR failed: " << int(r) << "\n";
        return false;
    }
    PFN_xrGetVulkanGraphicsDeviceKHR graphicsDevice = nullptr;
    if (XR_FAILED(xrGetInstanceProcAddr(xr.Instance(), "xrGetVulkanGraphicsDeviceKHR",
                                        reinterpret_cast<PFN_xrVoidFunction*>(&graphicsDevice))) ||
        !graphicsDevice) {
        std::cout << "\u274C Failed to load xrGetVulkanGraphicsDeviceKHR function!\n";
        return false;
    }
    VkPhysicalDevice named = VK_NULL_HANDLE;
    r = graphicsDevice(xr.Instance(), xr.System(), vkInstance, &named);
    if (XR_FAILED(r) || named == VK_NULL_HANDLE) {
        std::cout << "\u274C Error: Failed to get Vulkan graphics device from OpenXR!\n";
        return false;
    }
    uint32_t n = 0;
    // The first call only asks for the number, which sizes the list for the second.
    vkEnumeratePhysicalDevices(vkInstance, &n, nullptr);
    DynamicArray<VkPhysicalDevice> list;
    list.ReAlloc(int(n));
    // Only negative results are errors. VK_INCOMPLETE is positive and passes, with n lowered to
    // the number of handles written.
    if (n > 0 && vkEnumeratePhysicalDevices(vkInstance, &n, list.Data()) < 0)
        n = 0;
    if (n == 0) {
        std::cout << "\u274C No Vulkan-compatible GPU found!" << std::endl;
        return false;
    }
    // Stops at the first match, as physicalDevice is then no longer empty. The handles can be
    // compared because both come from the same Vulkan instance.
    for (uint32_t i = 0; i < n && physicalDevice == VK_NULL_HANDLE; ++i)
        if (list[int(i)] == named)
            physicalDevice = named;
    if (physicalDevice == VK_NULL_HANDLE) {
        std::cout << "\u274C OpenXR-selected Vulkan GPU is not found in Vulkan's device list!" << std::endl;
        return false;
    }
    VkPhysicalDeviceProperties props;
    vkGetPhysicalDeviceProperties(physicalDevice, &props);
    // The version packs major from bit 22, minor in bits 12 to 21 and patch in the low 12. For
    // 1.3.0 the value is 4206592: shifted by 22 it gives 1, and shifted by 12 it gives 1027, whose
    // low ten bits are 3.
    const uint32_t major = props.apiVersion >> 22, minor = (props.apiVersion >> 12) & 0x3FFu,
                   patch = props.apiVersion & 0xFFFu;
    std::cout << "\u2705 Vulkan GPU Selected: " << props.deviceName << "\n";
    std::cout << "\u2705 Vulkan API Version: " << major << "." << minor << "." << patch << "\n";
    if (major == 0 || (major == 1 && minor == 0)) {
        std::cout << "\u274C Vulkan API version too low! Need Vulkan 1.1+ for OpenXR.\n";
        // physicalDevice stays set here, but no logical device follows, so IsValid is still false.
        return false;
    }
    return true;
}

// A failed query leaves the offered list empty, so it ends as a missing extension instead of an
// error of its own.
bool DeviceVR::CheckDeviceExtensions() {
    uint32_t n = 0;
    DynamicArray<VkExtensionProperties> offered;
    if (vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &n, nullptr) == VK_SUCCESS) {
        offered.ReAlloc(int(n));
        // Stricter than the device listing: an incomplete list counts as none.
        if (vkEnumerateDeviceExtensionProperties(physicalDevice, nullptr, &n, offered.Data()) != VK_SUCCESS)
            n = 0;
        offered.ReAlloc(int(n));
    }
    // These pointers lead into the elements of offered, which must not be resized or released
    // before the check below is done.
    DynamicArray<const char*> names;
    for (const VkExtensionProperties& e : offered)
        names.Add(e.extensionName, offered.Count());
    if (const char* missing =
            FirstMissingExtension(kVrDeviceExtensions, uint32_t(std::size(kVrDeviceExtensions)), names.Data(),
                                  uint32_t(names.Count()))) {
        std::cout << "\u274C Required Vulkan device extension missing: " << missing << std::endl;
        return false;
    }
    return true;
}

// Makes the device with one queue, relying on the card and the extensions checked before.
bool DeviceVR::CreateLogicalDevice() {
    uint32_t n = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &n, nullptr);
    DynamicArray<VkQueueFamilyProperties> families;
    families.ReAlloc(int(n));
    vkGetPhysicalDeviceQueueFamilyProperties(physicalDevice, &n, families.Data());
    queueFamily = PickQueueFamily(families.Data(), n);
    // The value PickQueueFamily returns for none; it must not reach vkCreateDevice as an index.
    if (queueFamily == 0xFFFFFFFFu) {
        std::cout << "\u274C Failed to find a suitable Vulkan queue family!\n";
        return false;
    }
    // The create info keeps only a pointer to the priority, so it has to live until vkCreateDevice
    // returns.
    const float priority = 1.0f;
    VkDeviceQueueCreateInfo q{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
    q.queueFamilyIndex = queueFamily;
    q.queueCount = 1;
    q.pQueuePriorities = &priority;
    // Everything not set here stays off. A card that lacks one of these four makes vkCreateDevice
    // fail, so each is a requirement of the viewer.
    VkPhysicalDeviceFeatures features{};
    features.sampleRateShading = VK_TRUE;
    features.fillModeNonSolid = VK_TRUE;
    features.shaderStorageImageMultisample = VK_TRUE;
    features.multiDrawIndirect = VK_TRUE;
    VkDeviceCreateInfo info{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
    info.queueCreateInfoCount = 1;
    info.pQueueCreateInfos = &q;
    info.enabledExtensionCount = uint32_t(std::size(kVrDeviceExtensions));
    info.ppEnabledExtensionNames = kVrDeviceExtensions;
    info.pEnabledFeatures = &features;
    if (vkCreateDevice(physicalDevice, &info, nullptr, &device) != VK_SUCCESS) {
        // Keeps the destructor and IsValid from taking a failed call's handle for a device.
        device = VK_NULL_HANDLE;
        std::cout << "\u274C Failed to create Vulkan device!" << std::endl;
        return false;
    }
    // Index 0 is the only one, as a single queue was requested from this family.
    vkGetDeviceQueue(device, queueFamily, 0, &queue);
    if (queue == VK_NULL_HANDLE) {
        std::cout << "\u274C Failed to get Vulkan graphics queue!\n";
        return false;
    }
    std::cout << "\u2705 Vulkan graphics queue assigned correctly.\n";
    return true;
}
