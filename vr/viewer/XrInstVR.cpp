// The OpenXR side of the device: instance, head-mounted system, stereo views.

#include <cstring>
#include <iostream>

#include "vr/viewer/DeviceVR.h"
#include "vr/viewer/ViewerLog.h"

namespace {

// strncpy writes no terminator when the source fills the count, so the last byte is set by hand
// and a longer name is cut to size - 1 characters. size must be at least 1, or size - 1 wraps.
void CopyName(char* to, size_t size, const char* from) {
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}

}  // namespace

// Runs in the order OpenXR demands: instance, then system, then the views of that system. A
// failing step prints its error and returns instead of throwing, so a caller has to ask IsValid()
// before using the object.
XrInstVR::XrInstVR() {
    // The runtime fills these structures in place and reads type and next first, so both must be
    // set before the second enumeration call.
    for (XrViewConfigurationView& v : views)
        v = XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW, nullptr, 0, 0, 0, 0, 0, 0};

    const char* const extensions[] = {XR_KHR_VULKAN_ENABLE_EXTENSION_NAME};
    XrInstanceCreateInfo info{XR_TYPE_INSTANCE_CREATE_INFO};
    CopyName(info.applicationInfo.applicationName, sizeof info.applicationInfo.applicationName, "StavoraVR");
    info.applicationInfo.applicationVersion = 1;
    CopyName(info.applicationInfo.engineName, sizeof info.applicationInfo.engineName, "Qor Engine");
    info.applicationInfo.engineVersion = 1;
    info.applicationInfo.apiVersion = XR_MAKE_VERSION(1, 0, 45);
    info.enabledExtensionCount = 1;
    info.enabledExtensionNames = extensions;
    XrResult r = xrCreateInstance(&info, &instance);
    if (XR_FAILED(r) || instance == XR_NULL_HANDLE) {
        // Put back to null whatever the failed call left, since the destructor and IsValid() go by
        // this handle.
        instance = XR_NULL_HANDLE;
        std::cout << "\u274C Failed to create OpenXR instance! Error Code: " << r << std::endl;
        if (r == XR_ERROR_INSTANCE_LOST)
            std::cout << "\u26A0\uFE0F OpenXR instance was lost! The runtime might be misconfigured.\n";
        else if (r == XR_ERROR_INITIALIZATION_FAILED)
            std::cout << "\u26A0\uFE0F OpenXR runtime initialization failed. Check if your OpenXR runtime is "
                         "active.\n";
        else if (r == XR_ERROR_RUNTIME_FAILURE)
            std::cout << "\u26A0\uFE0F OpenXR runtime encountered a fatal error.\n";
        return;
    }

    XrSystemGetInfo sys{XR_TYPE_SYSTEM_GET_INFO};
    sys.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
    r = xrGetSystem(instance, &sys, &system);
    if (XR_FAILED(r)) {
        // The instance stays alive here: the null system id is what makes IsValid() false, and the
        // destructor still destroys the instance.
        system = XR_NULL_SYSTEM_ID;
        std::cout << "xrGetSystem failed with error code: " << r << "\n";
        if (r == XR_ERROR_FORM_FACTOR_UNAVAILABLE)
            std::cout << "No HMD detected. Make sure the headset is connected.\n";
        else if (r == XR_ERROR_RUNTIME_FAILURE)
            std::cout << "The OpenXR runtime has encountered a fatal error.\n";
        return;
    }

    XrSystemProperties props{XR_TYPE_SYSTEM_PROPERTIES};
    r = xrGetSystemProperties(instance, system, &props);
    if (XR_FAILED(r)) {
        VR_XR_ERROR(r, "Failed to get system properties!");
        return;
    }

    // Capacity 0 asks for the count alone. Stereo must give 2, the capacity passed with the array
    // in the next call.
    r = xrEnumerateViewConfigurationViews(instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 0,
                                          &viewCount, nullptr);
    if (XR_FAILED(r) || viewCount != 2) {
        std::cout << "\u274C Failed to get view count or no views available! Error Code: " << r << std::endl;
        return;
    }
    r = xrEnumerateViewConfigurationViews(instance, system, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO, 2,
                                          &viewCount, views);
    if (XR_FAILED(r)) {
        VR_XR_ERROR(r, "Failed to enumerate view configuration views!");
        return;
    }
    // Unequal eye sizes are just printed here; IsValid() repeats the comparison and turns them
    // into a refusal.
    if (views[0].recommendedImageRectWidth == views[1].recommendedImageRectWidth &&
        views[0].recommendedImageRectHeight == views[1].recommendedImageRectHeight)
        std::cout << "OpenXR instance created successfully!\n";
    else
        std::cout << "\u274C XrViewConfigurationView error, ImageRect sizes invalid!" << std::endl;
}

// The system id is no handle and needs no release of its own.
XrInstVR::~XrInstVR() {
    if (instance != XR_NULL_HANDLE) {
        xrDestroyInstance(instance);
        std::cout << "\u2705 OpenXR instance destroyed successfully!\n";
    }
}

bool XrInstVR::IsValid() const {
    return instance != XR_NULL_HANDLE && system != XR_NULL_SYSTEM_ID && viewCount == 2 &&
           views[0].recommendedImageRectWidth == views[1].recommendedImageRectWidth &&
           views[0].recommendedImageRectHeight == views[1].recommendedImageRectHeight;
}
