// The headless runtime through the OpenXR loader (XR_RUNTIME_JSON names it):
// its extension, instance, system and views, and the test settings.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <openxr/openxr.h>

namespace XrRuntimeTest {

// An instance with the Vulkan binding enabled, destroyed at the end.
struct Instance {
    XrInstance handle = XR_NULL_HANDLE;
    XrResult result = XR_SUCCESS;
    explicit Instance(const char* settings) {
        if (settings)
            setenv("STAVORA_XR_RUNTIME", settings, 1);
        else
            unsetenv("STAVORA_XR_RUNTIME");
        const char* ext[] = {"XR_KHR_vulkan_enable"};
        XrInstanceCreateInfo info{XR_TYPE_INSTANCE_CREATE_INFO};
        std::strcpy(info.applicationInfo.applicationName, "runtime test");
        info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
        info.enabledExtensionCount = 1;
        info.enabledExtensionNames = ext;
        result = xrCreateInstance(&info, &handle);
        unsetenv("STAVORA_XR_RUNTIME");
    }
    ~Instance() {
        if (handle != XR_NULL_HANDLE)
            xrDestroyInstance(handle);
    }
    XrResult System(XrSystemId& id) const {
        XrSystemGetInfo info{XR_TYPE_SYSTEM_GET_INFO};
        info.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
        return xrGetSystem(handle, &info, &id);
    }
};

TEST(XrRuntime, OffersTheVulkanBinding) {
    uint32_t n = 0;
    ASSERT_EQ(xrEnumerateInstanceExtensionProperties(nullptr, 0, &n, nullptr), XR_SUCCESS);
    ASSERT_GE(n, 1u);
    XrExtensionProperties props[8];
    for (XrExtensionProperties& p : props)
        p = XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES};
    n = n > 8 ? 8 : n;
    ASSERT_EQ(xrEnumerateInstanceExtensionProperties(nullptr, n, &n, props), XR_SUCCESS);
    bool found = false;
    for (uint32_t i = 0; i < n; ++i)
        found = found || std::string(props[i].extensionName) == "XR_KHR_vulkan_enable";
    EXPECT_TRUE(found);
}

TEST(XrRuntime, OneHeadMountedSystemWithTwoEqualViews) {
    Instance inst(nullptr);
    ASSERT_EQ(inst.result, XR_SUCCESS);
    XrInstanceProperties ip{XR_TYPE_INSTANCE_PROPERTIES};
    ASSERT_EQ(xrGetInstanceProperties(inst.handle, &ip), XR_SUCCESS);
    EXPECT_STREQ(ip.runtimeName, "Stavora headless runtime");
    XrSystemId sys = XR_NULL_SYSTEM_ID;
    ASSERT_EQ(inst.System(sys), XR_SUCCESS);
    XrSystemProperties sp{XR_TYPE_SYSTEM_PROPERTIES};
    ASSERT_EQ(xrGetSystemProperties(inst.handle, sys, &sp), XR_SUCCESS);
    EXPECT_EQ(sp.systemId, sys);
    uint32_t n = 0;
    ASSERT_EQ(xrEnumerateViewConfigurations(inst.handle, sys, 0, &n, nullptr), XR_SUCCESS);
    XrViewConfigurationType type = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_MONO;
    ASSERT_EQ(xrEnumerateViewConfigurations(inst.handle, sys, 1, &n, &type), XR_SUCCESS);
    EXPECT_EQ(type, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO);
    XrViewConfigurationView views[2] = {{XR_TYPE_VIEW_CONFIGURATION_VIEW}, {XR_TYPE_VIEW_CONFIGURATION_VIEW}};
    ASSERT_EQ(xrEnumerateViewConfigurationViews(inst.handle, sys, type, 0, &n, nullptr), XR_SUCCESS);
    ASSERT_EQ(n, 2u);
    ASSERT_EQ(xrEnumerateViewConfigurationViews(inst.handle, sys, type, 2, &n, views), XR_SUCCESS);
    EXPECT_EQ(views[0].recommendedImageRectWidth, 512u);
    EXPECT_EQ(views[1].recommendedImageRectWidth, 512u);
    EXPECT_EQ(views[0].recommendedImageRectHeight, views[1].recommendedImageRectHeight);
    // A capacity too small for both is refused.
    EXPECT_EQ(xrEnumerateViewConfigurationViews(inst.handle, sys, type, 1, &n, views),
              XR_ERROR_SIZE_INSUFFICIENT);
    XrEventDataBuffer ev{XR_TYPE_EVENT_DATA_BUFFER};
    EXPECT_EQ(xrPollEvent(inst.handle, &ev), XR_EVENT_UNAVAILABLE);
    char text[XR_MAX_RESULT_STRING_SIZE];
    ASSERT_EQ(xrResultToString(inst.handle, XR_ERROR_FORM_FACTOR_UNAVAILABLE, text), XR_SUCCESS);
    EXPECT_STREQ(text, "XR_ERROR_FORM_FACTOR_UNAVAILABLE");
}

TEST(XrRuntime, TheTestSettingsTakeTheHeadsetAwayOrChangeAView) {
    {
        Instance inst("nohmd");
        ASSERT_EQ(inst.result, XR_SUCCESS);
        XrSystemId sys = XR_NULL_SYSTEM_ID;
        EXPECT_EQ(inst.System(sys), XR_ERROR_FORM_FACTOR_UNAVAILABLE);
        EXPECT_EQ(int(XR_ERROR_FORM_FACTOR_UNAVAILABLE), -35);
    }
    Instance inst("view1=640x512");
    XrSystemId sys = XR_NULL_SYSTEM_ID;
    ASSERT_EQ(inst.System(sys), XR_SUCCESS);
    XrViewConfigurationView views[2] = {{XR_TYPE_VIEW_CONFIGURATION_VIEW}, {XR_TYPE_VIEW_CONFIGURATION_VIEW}};
    uint32_t n = 0;
    ASSERT_EQ(xrEnumerateViewConfigurationViews(inst.handle, sys, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO,
                                                2, &n, views),
              XR_SUCCESS);
    EXPECT_EQ(views[0].recommendedImageRectWidth, 512u);
    EXPECT_EQ(views[1].recommendedImageRectWidth, 640u);
}

TEST(XrRuntime, AnExtensionItDoesNotHaveIsRefused) {
    const char* ext[] = {"XR_KHR_opengl_enable"};
    XrInstanceCreateInfo info{XR_TYPE_INSTANCE_CREATE_INFO};
    std::strcpy(info.applicationInfo.applicationName, "runtime test");
    info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
    info.enabledExtensionCount = 1;
    info.enabledExtensionNames = ext;
    XrInstance h = XR_NULL_HANDLE;
    EXPECT_EQ(xrCreateInstance(&info, &h), XR_ERROR_EXTENSION_NOT_PRESENT);
}

}  // namespace XrRuntimeTest

namespace XrRuntimeTest {

// An action of the type in a set of the instance.
XrAction MakeAction(XrActionSet set, const char* name, XrActionType type) {
    XrActionCreateInfo info{XR_TYPE_ACTION_CREATE_INFO};
    std::strcpy(info.actionName, name);
    std::strcpy(info.localizedActionName, name);
    info.actionType = type;
    XrAction a = XR_NULL_HANDLE;
    EXPECT_EQ(xrCreateAction(set, &info, &a), XR_SUCCESS) << name;
    return a;
}

TEST(XrRuntime, PathsRoundTripAndOnlyWellFormedOnesAreTaken) {
    Instance inst(nullptr);
    ASSERT_EQ(inst.result, XR_SUCCESS);
    XrPath p = XR_NULL_PATH, again = XR_NULL_PATH;
    ASSERT_EQ(xrStringToPath(inst.handle, "/user/hand/left", &p), XR_SUCCESS);
    ASSERT_EQ(xrStringToPath(inst.handle, "/user/hand/left", &again), XR_SUCCESS);
    EXPECT_EQ(p, again);
    char text[64];
    uint32_t n = 0;
    ASSERT_EQ(xrPathToString(inst.handle, p, sizeof text, &n, text), XR_SUCCESS);
    EXPECT_STREQ(text, "/user/hand/left");
    for (const char* bad : {"", "user/hand", "/user//hand", "/user/hand/", "/User"})
        EXPECT_EQ(xrStringToPath(inst.handle, bad, &p), XR_ERROR_PATH_FORMAT_INVALID) << bad;
}

TEST(XrRuntime, TouchBindingsAreCheckedAgainstTheProfilesInputs) {
    Instance inst(nullptr);
    ASSERT_EQ(inst.result, XR_SUCCESS);
    XrActionSetCreateInfo si{XR_TYPE_ACTION_SET_CREATE_INFO};
    std::strcpy(si.actionSetName, "gameplay");
    std::strcpy(si.localizedActionSetName, "Gameplay");
    XrActionSet set = XR_NULL_HANDLE;
    ASSERT_EQ(xrCreateActionSet(inst.handle, &si, &set), XR_SUCCESS);
    const XrAction pose = MakeAction(set, "aim_pose", XR_ACTION_TYPE_POSE_INPUT);
    const XrAction value = MakeAction(set, "trigger_value", XR_ACTION_TYPE_FLOAT_INPUT);
    XrPath profile = XR_NULL_PATH, other = XR_NULL_PATH;
    ASSERT_EQ(xrStringToPath(inst.handle, "/interaction_profiles/oculus/touch_controller", &profile),
              XR_SUCCESS);
    ASSERT_EQ(xrStringToPath(inst.handle, "/interaction_profiles/khr/simple_controller", &other), XR_SUCCESS);
    struct Case {
        XrPath profile;
        XrAction action;
        const char* binding;
        XrResult want;
    };
    const Case cases[] = {
        {profile, pose, "/user/hand/left/input/aim/pose", XR_SUCCESS},
        {profile, value, "/user/hand/right/input/trigger/value", XR_SUCCESS},
        {profile, value, "/user/hand/left/input/x/click", XR_SUCCESS},  // a click reads as a float
        {profile, pose, "/user/hand/left/input/trigger/value", XR_ERROR_PATH_UNSUPPORTED},
        {profile, value, "/user/hand/left/input/a/click", XR_ERROR_PATH_UNSUPPORTED},  // A is the right's
        {other, pose, "/user/hand/left/input/aim/pose", XR_ERROR_PATH_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        XrActionSuggestedBinding b{c.action, XR_NULL_PATH};
        ASSERT_EQ(xrStringToPath(inst.handle, c.binding, &b.binding), XR_SUCCESS);
        XrInteractionProfileSuggestedBinding s{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING};
        s.interactionProfile = c.profile;
        s.countSuggestedBindings = 1;
        s.suggestedBindings = &b;
        EXPECT_EQ(xrSuggestInteractionProfileBindings(inst.handle, &s), c.want) << c.binding;
    }
    xrDestroyActionSet(set);
}

TEST(XrRuntime, SettingsItNeitherKnowsNorCanReadAreTold) {
    testing::internal::CaptureStderr();
    {
        Instance inst("frames=-1;shots=1,x;images=0;lstick=2,0;head=1,2;formats=50;png=");
        EXPECT_EQ(inst.result, XR_SUCCESS);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    for (const char* item :
         {"\"frames=-1\"", "\"shots=1,x\"", "\"images=0\"", "\"lstick=2,0\"", "\"head=1,2\"", "\"png=\""})
        EXPECT_NE(said.find(item), std::string::npos) << item;
    EXPECT_EQ(said.find("formats=50"), std::string::npos);
}

}  // namespace XrRuntimeTest
