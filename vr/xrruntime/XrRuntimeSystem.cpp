// The runtime's one system: a head-mounted display with two equal views of
// the stereo configuration and an opaque blend.

#include <cstdio>

#include "vr/xrruntime/XrRuntime.h"

namespace xrrt {

// Answers the application's questions about the one system, from constants and the instance's
// Config. GetSystem gives out kHmdSystem, and the application passes that id to the other
// functions, which have CheckSystem verify it with the instance before they look at anything else.
// The enumerations go through TwoCall, which serves both the count query and the filling call.
// Apart from GetSystem noting that it was asked, nothing here changes the instance.
XRAPI_ATTR XrResult XRAPI_CALL GetSystem(XrInstance instance, const XrSystemGetInfo* info,
                                         XrSystemId* system) {
    Instance* inst = FindInstance(instance);
    if (!inst)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || !system || info->type != XR_TYPE_SYSTEM_GET_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    // With hmd off in the settings, a request for a headset falls through to the unavailable
    // result below.
    if (info->formFactor == XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY && inst->config.hmd) {
        *system = kHmdSystem;
        // Set only when the id was really given out; a refused request leaves it as it was.
        inst->systemAsked = true;
        return XR_SUCCESS;
    }
    // Unavailable means a known form factor with no device present, which is the lasting answer
    // for handheld displays. Any other value is unsupported.
    if (info->formFactor == XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY ||
        info->formFactor == XR_FORM_FACTOR_HANDHELD_DISPLAY)
        return XR_ERROR_FORM_FACTOR_UNAVAILABLE;
    return XR_ERROR_FORM_FACTOR_UNSUPPORTED;
}

// Passes no Instance pointer to CheckSystem because the answers are the same for all settings.
XRAPI_ATTR XrResult XRAPI_CALL GetSystemProperties(XrInstance instance, XrSystemId system,
                                                   XrSystemProperties* props) {
    const XrResult r = CheckSystem(instance, system, nullptr);
    if (r != XR_SUCCESS)
        return r;
    if (!props || props->type != XR_TYPE_SYSTEM_PROPERTIES)
        return XR_ERROR_VALIDATION_FAILURE;
    props->systemId = system;
    props->vendorId = 0;
    // Cuts a name that is too long for the fixed array and still ends it with a null character.
    std::snprintf(props->systemName, sizeof props->systemName, "%s", kSystemName);
    // The same 4096 that CreateSwapchain enforces, and that the views report as their maximum;
    // change them together.
    props->graphicsProperties.maxSwapchainImageWidth = 4096;
    props->graphicsProperties.maxSwapchainImageHeight = 4096;
    props->graphicsProperties.maxLayerCount = XR_MIN_COMPOSITION_LAYERS_SUPPORTED;
    props->trackingProperties.orientationTracking = XR_TRUE;
    props->trackingProperties.positionTracking = XR_TRUE;
    return XR_SUCCESS;
}

// There is one configuration, so the count is 1 and the callback needs no index.
XRAPI_ATTR XrResult XRAPI_CALL EnumerateViewConfigurations(XrInstance instance, XrSystemId system,
                                                           uint32_t capacity, uint32_t* count,
                                                           XrViewConfigurationType* types) {
    const XrResult r = CheckSystem(instance, system, nullptr);
    if (r != XR_SUCCESS)
        return r;
    return TwoCall(capacity, count, types, 1, [](XrViewConfigurationType& t, uint32_t) {
        t = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
    });
}

XRAPI_ATTR XrResult XRAPI_CALL GetViewConfigurationProperties(XrInstance instance, XrSystemId system,
                                                              XrViewConfigurationType type,
                                                              XrViewConfigurationProperties* props) {
    const XrResult r = CheckSystem(instance, system, nullptr);
    if (r != XR_SUCCESS)
        return r;
    if (!props || props->type != XR_TYPE_VIEW_CONFIGURATION_PROPERTIES)
        return XR_ERROR_VALIDATION_FAILURE;
    // Tested after props, so a call with both a bad struct and a wrong type gets the validation
    // error.
    if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    props->viewConfigurationType = type;
    // Tells the application that it cannot submit a field of view of its own choice.
    props->fovMutable = XR_FALSE;
    return XR_SUCCESS;
}

// The number of views is fixed at two, while their recommended sizes come from the settings and
// may differ from each other.
XRAPI_ATTR XrResult XRAPI_CALL EnumerateViewConfigurationViews(XrInstance instance, XrSystemId system,
                                                               XrViewConfigurationType type,
                                                               uint32_t capacity, uint32_t* count,
                                                               XrViewConfigurationView* views) {
    Instance* inst = nullptr;
    const XrResult r = CheckSystem(instance, system, &inst);
    if (r != XR_SUCCESS)
        return r;
    if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    // Looks at all the elements the caller offers, even those past the second, before any is
    // written. One wrong type therefore leaves the whole array untouched.
    if (views && capacity > 0)
        for (uint32_t i = 0; i < capacity; ++i)
            if (views[i].type != XR_TYPE_VIEW_CONFIGURATION_VIEW)
                return XR_ERROR_VALIDATION_FAILURE;
    const Config& c = inst->config;
    return TwoCall(capacity, count, views, 2, [&c](XrViewConfigurationView& v, uint32_t i) {
        // Index 0 is the left view and 1 the right. The setting view1=640x512 changes only the
        // second, so the widths come out as 640 for i = 1 and the default for i = 0.
        v.recommendedImageRectWidth = c.viewWidth[i];
        v.maxImageRectWidth = 4096;
        v.recommendedImageRectHeight = c.viewHeight[i];
        v.maxImageRectHeight = 4096;
        v.recommendedSwapchainSampleCount = 1;
        v.maxSwapchainSampleCount = 4;
    });
}

// Needs the stereo type like the view query, although the single mode it returns does not depend
// on it.
XRAPI_ATTR XrResult XRAPI_CALL EnumerateEnvironmentBlendModes(XrInstance instance, XrSystemId system,
                                                              XrViewConfigurationType type, uint32_t capacity,
                                                              uint32_t* count,
                                                              XrEnvironmentBlendMode* modes) {
    const XrResult r = CheckSystem(instance, system, nullptr);
    if (r != XR_SUCCESS)
        return r;
    if (type != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    return TwoCall(capacity, count, modes, 1,
                   [](XrEnvironmentBlendMode& m, uint32_t) { m = XR_ENVIRONMENT_BLEND_MODE_OPAQUE; });
}

}  // namespace xrrt
