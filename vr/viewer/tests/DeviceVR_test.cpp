// The viewer's OpenXR instance and Vulkan device over the headless runtime:
// what is printed, what a runtime without a headset or with unequal views
// gives, the extension and queue choices and the device helpers.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "vr/viewer/DeviceVR.h"
#include "vr/viewer/VrExtensions.h"
#include "vr/viewer/tests/ViewerTestDevice.h"

namespace DeviceVRTest {

// The lines a device prints while it is made with these runtime settings.
std::string MakeDevice(const char* settings, bool& valid) {
    // Null settings leave the variable as the environment has it; given settings replace any value
    // already there, since the last argument asks for overwriting.
    if (settings)
        setenv("STAVORA_XR_RUNTIME", settings, 1);
    testing::internal::CaptureStdout();
    {
        // The inner block destroys the device while stdout is still captured, so the lines its
        // destructor prints are part of the returned text. The check for the destroyed OpenXR
        // instance depends on this.
        DeviceVR d;
        valid = d.IsValid();
    }
    // Removed on both paths, so one test's settings never reach the next device made in this
    // process.
    unsetenv("STAVORA_XR_RUNTIME");
    // This also ends the capture. GoogleTest allows one stdout capture at a time, so each call
    // needs its own pair of start and end.
    return testing::internal::GetCapturedStdout();
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(DeviceVR, ConnectsToTheRuntimeAndMakesTheDevice) {
    // Starts at the opposite of the expected result, so the check passes only if the device's own
    // answer was stored. The failing cases below start from true for the same reason.
    bool valid = false;
    const std::string out = MakeDevice(nullptr, valid);
    EXPECT_TRUE(valid) << out;
    EXPECT_TRUE(Has(out, "Vulkan instance created successfully!\n"));
    EXPECT_TRUE(Has(out, "OpenXR instance created successfully!\n"));
    // The GPU name is the CPU driver's, so this test needs that driver to be the one selected.
    EXPECT_TRUE(Has(out, "\u2705 Vulkan GPU Selected: llvmpipe")) << out;
    EXPECT_TRUE(Has(out, "\u2705 Vulkan API Version: 1."));
    EXPECT_TRUE(Has(out, "\u2705 Vulkan graphics queue assigned correctly.\n"));
    EXPECT_TRUE(Has(out, "Vulkan device created successfully!\n"));
    EXPECT_TRUE(Has(out, "\u2705 OpenXR instance destroyed successfully!\n"));
    // In the order the steps run.
    EXPECT_LT(out.find("Vulkan instance created"), out.find("OpenXR instance created"));
    // A text that is not found gives npos, the largest size_t, which would satisfy a less-than on
    // the right side. The presence checks above are what make these order checks meaningful.
    EXPECT_LT(out.find("OpenXR instance created"), out.find("Vulkan device created"));
}

TEST(DeviceVR, ARuntimeWithoutAHeadsetMakesNoDevice) {
    bool valid = true;
    const std::string out = MakeDevice("nohmd", valid);
    EXPECT_FALSE(valid);
    // -35 is OpenXR's result for a form factor that is supported but not available now. The test
    // holds both the raw code and the plain sentence that follows it.
    EXPECT_TRUE(Has(out, "xrGetSystem failed with error code: -35\n")) << out;
    EXPECT_TRUE(Has(out, "No HMD detected. Make sure the headset is connected.\n"));
    EXPECT_FALSE(Has(out, "Vulkan device created"));
}

TEST(DeviceVR, UnequalViewsAreRefused) {
    bool valid = true;
    // Only the first view is set; the second keeps the runtime's default, which the image size
    // test below expects to be 512x512. So 600 against 512 in width alone is enough for a refusal.
    const std::string out = MakeDevice("view0=600x512", valid);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(Has(out, "\u274C XrViewConfigurationView error, ImageRect sizes invalid!\n")) << out;
    // The refusal comes before the instance's success line is printed, so neither that line nor
    // the device's may appear.
    EXPECT_FALSE(Has(out, "OpenXR instance created successfully"));
    EXPECT_FALSE(Has(out, "Vulkan device created"));
}

TEST(DeviceVR, TheFirstMissingExtensionIsNamed) {
    const char* offered[] = {"VK_KHR_surface", "VK_EXT_debug_utils", "VK_KHR_xlib_surface",
                             "VK_KHR_get_physical_device_properties2"};
    // The numbers are the lengths of the two lists, required first and offered second. Four of the
    // five required names are offered, in an order of their own, so the match goes by name and not
    // by position.
    EXPECT_STREQ(FirstMissingExtension(kVrInstanceExtensions, 5, offered, 4),
                 "VK_KHR_external_memory_capabilities");
    const char* all[] = {"VK_EXT_debug_utils", "VK_KHR_surface", "VK_KHR_xlib_surface",
                         "VK_KHR_get_physical_device_properties2", "VK_KHR_external_memory_capabilities"};
    // With all five names offered the result is a null pointer, which means nothing is missing; a
    // caller has to test for it before printing the name.
    EXPECT_EQ(FirstMissingExtension(kVrInstanceExtensions, 5, all, 5), nullptr);
    // The device table is checked against instance extensions here, and the swapchain extension is
    // the first of its names that they do not contain.
    EXPECT_STREQ(FirstMissingExtension(kVrDeviceExtensions, 7, all, 5), "VK_KHR_swapchain");
}

TEST(DeviceVR, TheFirstFamilyWithGraphicsComputeAndTransferIsChosen) {
    VkQueueFamilyProperties f[3] = {};
    // Family 0 lacks graphics and is passed over. Families 1 and 2 have the same flags, so the
    // result 1 shows that the lowest fitting index wins.
    f[0].queueFlags = VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT;
    f[1].queueFlags = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT | VK_QUEUE_TRANSFER_BIT;
    f[2] = f[1];
    EXPECT_EQ(PickQueueFamily(f, 3), 1u);
    // With a count of 1 only family 0 is looked at and nothing fits. The result is then the
    // largest 32-bit value, which must not be used as a family index.
    EXPECT_EQ(PickQueueFamily(f, 1), 0xFFFFFFFFu);
}

using DeviceHelpers = DeviceSuite;

TEST_F(DeviceHelpers, TheImageSizeIsTheViewsOne) {
    ASSERT_TRUE(Device().IsValid());
    EXPECT_EQ(Device().Xr().ImageWidth(), 512u);
    EXPECT_EQ(Device().Xr().ImageHeight(), 512u);
}

TEST_F(DeviceHelpers, FindMemoryTypeWithNoTypeBitsThrows) {
    const DeviceVR& d = Device();
    try {
        // Zero type bits rule out every memory type, so the search fails even though no property
        // is asked for. The exception is caught by hand because its text is checked too.
        d.FindMemoryType(0, 0);
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "\u274C Failed to find suitable memory type!");
    }
    // All bits set allow every type, and Vulkan guarantees at least one that is host visible, so
    // this search succeeds on any conforming device.
    EXPECT_NO_THROW(d.FindMemoryType(~0u, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT));
}

TEST_F(DeviceHelpers, ImagesViewsAndShaderModules) {
    const DeviceVR& d = Device();
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    // An assertion that ends the test, because the view below needs a real image. Width and height
    // differ, and four samples are asked for instead of the usual one.
    ASSERT_EQ(d.CreateImage(VK_FORMAT_R8G8B8A8_UNORM, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT,
                            VK_SAMPLE_COUNT_4_BIT, 64, 32, image, memory),
              VK_SUCCESS);
    VkImageView view = VK_NULL_HANDLE;
    EXPECT_EQ(d.CreateImageView(image, VK_FORMAT_R8G8B8A8_UNORM, VK_IMAGE_ASPECT_COLOR_BIT, view),
              VK_SUCCESS);
    // The caller owns all three handles. The view goes before its image, and the image before the
    // memory bound to it.
    vkDestroyImageView(d.Device(), view, nullptr);
    vkDestroyImage(d.Device(), image, nullptr);
    vkFreeMemory(d.Device(), memory, nullptr);

    const std::string dir = std::getenv("STAVORA_TEST_TMP") ? std::getenv("STAVORA_TEST_TMP") : "/tmp";
    // Nothing creates this file, so opening it fails; the message must end with the full path that
    // was tried.
    const std::string missing = dir + "/no_such_shader.spv";
    try {
        d.CreateShaderModule(missing.c_str());
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "\u274C Failed to open shader file: " + missing);
    }
    // A file that is no whole number of words is no module.
    const std::string odd = dir + "/odd_shader.spv";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is read. Three bytes cannot form a 32-bit SPIR-V word.
    std::ofstream(odd, std::ios::binary) << "abc";
    EXPECT_THROW(d.CreateShaderModule(odd.c_str()), std::runtime_error);
    // An empty compute shader.
    const uint32_t spv[] = {
        0x07230203, 0x00010000, 0x0008000b, 0x0000000a, 0x00000000, 0x00020011, 0x00000001, 0x0006000b,
        0x00000001, 0x4c534c47, 0x6474732e, 0x3035342e, 0x00000000, 0x0003000e, 0x00000000, 0x00000001,
        0x0005000f, 0x00000005, 0x00000004, 0x6e69616d, 0x00000000, 0x00060010, 0x00000004, 0x00000011,
        0x00000001, 0x00000001, 0x00000001, 0x00030003, 0x00000002, 0x000001c2, 0x00040005, 0x00000004,
        0x6e69616d, 0x00000000, 0x00040047, 0x00000009, 0x0000000b, 0x00000019, 0x00020013, 0x00000002,
        0x00030021, 0x00000003, 0x00000002, 0x00040015, 0x00000006, 0x00000020, 0x00000000, 0x00040017,
        0x00000007, 0x00000006, 0x00000003, 0x0004002b, 0x00000006, 0x00000008, 0x00000001, 0x0006002c,
        0x00000007, 0x00000009, 0x00000008, 0x00000008, 0x00000008, 0x00050036, 0x00000002, 0x00000004,
        0x00000000, 0x00000003, 0x000200f8, 0x00000005, 0x000100fd, 0x00010038};
    const std::string good = dir + "/empty_compute.spv";
    // The size is in bytes, as the stream wants it, and a whole multiple of four because the array
    // holds 32-bit words. Binary mode keeps the bytes unchanged.
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(spv), sizeof spv);
    VkShaderModule module = d.CreateShaderModule(good.c_str());
    EXPECT_NE(module, VK_NULL_HANDLE);
    // The module belongs to the caller and has to go before the suite's shared device does.
    vkDestroyShaderModule(d.Device(), module, nullptr);
}

TEST_F(DeviceHelpers, TheGraphicsBindingNamesTheDevice) {
    const DeviceVR& d = Device();
    // The call prints the binding as well as returning it, so the capture encloses just that call.
    testing::internal::CaptureStdout();
    const XrGraphicsBindingVulkanKHR b = d.GetGraphicsBinding();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(b.type, XR_TYPE_GRAPHICS_BINDING_VULKAN_KHR);
    EXPECT_EQ(b.device, d.Device());
    EXPECT_EQ(b.queueIndex, 0u);
    // Handle values differ from run to run, so the checks take only the fixed text around them;
    // the queue family is compared in full because the device reports it.
    EXPECT_TRUE(Has(out, "\U0001F539 Vulkan Binding:\n  - instance: "));
    EXPECT_TRUE(Has(out, "  - queueFamilyIndex: " + std::to_string(d.QueueFamily()) + "\n"));
    EXPECT_TRUE(Has(out, " (Should be NULL)\n  OpenXR Vulkan binding successfully set up!\n"));
}

}  // namespace DeviceVRTest
