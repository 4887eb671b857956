// The Vulkan instance: every required extension offered, then made with them.

#include <iostream>

#include "foundation/DynamicArray.h"
#include "vr/viewer/DeviceVR.h"
#include "vr/viewer/ViewerLog.h"
#include "vr/viewer/VrExtensions.h"

// Stops before creating anything when a required extension is not offered, so the missing name is
// printed instead of a bare error code.
VkInstVR::VkInstVR() {
    uint32_t n = 0;
    DynamicArray<VkExtensionProperties> offered;
    if (vkEnumerateInstanceExtensionProperties(nullptr, &n, nullptr) == VK_SUCCESS) {
        offered.ReAlloc(int(n));
        // Anything but VK_SUCCESS, even an incomplete list, sets n to 0, and the extensions are
        // then treated as not offered.
        if (vkEnumerateInstanceExtensionProperties(nullptr, &n, offered.Data()) != VK_SUCCESS)
            n = 0;
        offered.ReAlloc(int(n));
    }
    DynamicArray<const char*> names;
    for (const VkExtensionProperties& e : offered)
        names.Add(e.extensionName, offered.Count());
    constexpr uint32_t kCount = uint32_t(std::size(kVrInstanceExtensions));
    if (const char* missing =
            FirstMissingExtension(kVrInstanceExtensions, kCount, names.Data(), uint32_t(names.Count()))) {
        std::cout << "Required Vulkan extension missing: " << missing << std::endl;
        return;
    }
    VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
    app.pApplicationName = "StavoraVR";
    app.applicationVersion = 1;
    app.pEngineName = "QorEngine";
    app.engineVersion = 1;
    app.apiVersion = VK_MAKE_API_VERSION(0, 1, 2, 0);
    VkInstanceCreateInfo info{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
    info.pApplicationInfo = &app;
    info.enabledExtensionCount = kCount;
    info.ppEnabledExtensionNames = kVrInstanceExtensions;
    const VkResult r = vkCreateInstance(&info, nullptr, &vkInstance);
    if (r == VK_SUCCESS) {
        std::cout << "Vulkan instance created successfully!\n";
    } else {
        // Vulkan does not promise the handle's value after a failed call; null keeps the
        // destructor from destroying it.
        vkInstance = VK_NULL_HANDLE;
        VR_VK_ERROR(r, "Failed to create Vulkan instance!");
    }
}

VkInstVR::~VkInstVR() {
    if (vkInstance != VK_NULL_HANDLE)
        vkDestroyInstance(vkInstance, nullptr);
}
