#pragma once
// One device per test suite, over the headless runtime (the tests'
// environment names it) on the CPU device. The OpenXR loader holds one
// instance at a time, so a suite's device goes before the next suite runs
// and tests that make devices of their own run outside these suites.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>

#include "vr/viewer/DeviceVR.h"

// The driver, the layers and the runtime stay loaded for the whole run: the
// loaders unload them with each instance, and a leak the sanitizer finds in
// an unloaded library has no module to be told or suppressed by.
inline const bool kVrLibrariesKept = [] {
    for (const char* lib : {"libvulkan_lvp.so", "libVkLayer_khronos_validation.so", STAVORA_XR_LAYER_LIB,
                            STAVORA_XR_RUNTIME_LIB})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
}();

class DeviceSuite : public testing::Test {
public:
    static void SetUpTestSuite() { s_device = std::make_unique<DeviceVR>(); }
    static void TearDownTestSuite() { s_device.reset(); }
    static const DeviceVR& Device() { return *s_device; }

private:
    static inline std::unique_ptr<DeviceVR> s_device;
};
