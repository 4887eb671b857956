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
    // Kept instead of asserted, because a constructor cannot return it; the tests check it or go
    // on to use the handle.
    XrResult result = XR_SUCCESS;
    // Puts the settings into the environment before xrCreateInstance, the call they are meant for.
    // A null pointer removes the variable, so that the defaults apply even if the surrounding
    // shell had set it.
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
        // Cleared at once, so one test's settings do not reach the next instance.
        unsetenv("STAVORA_XR_RUNTIME");
    }
    ~Instance() {
        // The handle stays null when the creation failed, and then there is nothing to destroy.
        if (handle != XR_NULL_HANDLE)
            xrDestroyInstance(handle);
    }
    // Returns the result unchecked, since one test expects the request to be refused.
    XrResult System(XrSystemId& id) const {
        XrSystemGetInfo info{XR_TYPE_SYSTEM_GET_INFO};
        info.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
        return xrGetSystem(handle, &info, &id);
    }
};

// Runs without an instance, as an application has to learn the extensions before it can create
// one.
TEST(XrRuntime, OffersTheVulkanBinding) {
    uint32_t n = 0;
    ASSERT_EQ(xrEnumerateInstanceExtensionProperties(nullptr, 0, &n, nullptr), XR_SUCCESS);
    ASSERT_GE(n, 1u);
    XrExtensionProperties props[8];
    // The type of each element must be set before the call that fills them.
    for (XrExtensionProperties& p : props)
        p = XrExtensionProperties{XR_TYPE_EXTENSION_PROPERTIES};
    // The loader may add extensions of its own to the list, so the count is held to the size of
    // the array.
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
    // Starts as a different type, so the comparison below passes only if the call really wrote the
    // value.
    XrViewConfigurationType type = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_MONO;
    ASSERT_EQ(xrEnumerateViewConfigurations(inst.handle, sys, 1, &n, &type), XR_SUCCESS);
    EXPECT_EQ(type, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO);
    XrViewConfigurationView views[2] = {{XR_TYPE_VIEW_CONFIGURATION_VIEW}, {XR_TYPE_VIEW_CONFIGURATION_VIEW}};
    // The usual two calls: capacity 0 yields the count, and then the array is filled.
    ASSERT_EQ(xrEnumerateViewConfigurationViews(inst.handle, sys, type, 0, &n, nullptr), XR_SUCCESS);
    ASSERT_EQ(n, 2u);
    ASSERT_EQ(xrEnumerateViewConfigurationViews(inst.handle, sys, type, 2, &n, views), XR_SUCCESS);
    // 512 is the default width, as this instance was made without settings.
    EXPECT_EQ(views[0].recommendedImageRectWidth, 512u);
    EXPECT_EQ(views[1].recommendedImageRectWidth, 512u);
    EXPECT_EQ(views[0].recommendedImageRectHeight, views[1].recommendedImageRectHeight);
    // A capacity too small for both is refused.
    EXPECT_EQ(xrEnumerateViewConfigurationViews(inst.handle, sys, type, 1, &n, views),
              XR_ERROR_SIZE_INSUFFICIENT);
    XrEventDataBuffer ev{XR_TYPE_EVENT_DATA_BUFFER};
    // No session has been made, so a new instance should have no event waiting.
    EXPECT_EQ(xrPollEvent(inst.handle, &ev), XR_EVENT_UNAVAILABLE);
    char text[XR_MAX_RESULT_STRING_SIZE];
    // The name must come back as text, not just as a number.
    ASSERT_EQ(xrResultToString(inst.handle, XR_ERROR_FORM_FACTOR_UNAVAILABLE, text), XR_SUCCESS);
    EXPECT_STREQ(text, "XR_ERROR_FORM_FACTOR_UNAVAILABLE");
}

TEST(XrRuntime, TheTestSettingsTakeTheHeadsetAwayOrChangeAView) {
    {
        // The inner block destroys this instance before the next is created.
        Instance inst("nohmd");
        ASSERT_EQ(inst.result, XR_SUCCESS);
        XrSystemId sys = XR_NULL_SYSTEM_ID;
        // Unavailable, not unsupported: the runtime knows the form factor but has no such device.
        EXPECT_EQ(inst.System(sys), XR_ERROR_FORM_FACTOR_UNAVAILABLE);
        // Fixes the number as well as the name, so that a log showing -35 can be matched to this
        // case.
        EXPECT_EQ(int(XR_ERROR_FORM_FACTOR_UNAVAILABLE), -35);
    }
    // Views count from 0, so view1 is the second one: 640 wide and 512 high.
    Instance inst("view1=640x512");
    XrSystemId sys = XR_NULL_SYSTEM_ID;
    ASSERT_EQ(inst.System(sys), XR_SUCCESS);
    XrViewConfigurationView views[2] = {{XR_TYPE_VIEW_CONFIGURATION_VIEW}, {XR_TYPE_VIEW_CONFIGURATION_VIEW}};
    uint32_t n = 0;
    ASSERT_EQ(xrEnumerateViewConfigurationViews(inst.handle, sys, XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO,
                                                2, &n, views),
              XR_SUCCESS);
    // The first view has to keep its default, which shows that the setting touches only the view
    // it names.
    EXPECT_EQ(views[0].recommendedImageRectWidth, 512u);
    EXPECT_EQ(views[1].recommendedImageRectWidth, 640u);
}

// Builds its own create info because the Instance helper always asks for the Vulkan binding. The
// creation is expected to fail, so there is no instance to destroy.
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
