#pragma once
// One device per test suite, over the headless runtime (the tests'
// environment names it) on the CPU device. The OpenXR loader holds one
// instance at a time, so a suite's device goes before the next suite runs
// and tests that make devices of their own run outside these suites.

#include <gtest/gtest.h>

#include <memory>

#include "vr/viewer/DeviceVR.h"

class DeviceSuite : public testing::Test {
public:
    static void SetUpTestSuite() { s_device = std::make_unique<DeviceVR>(); }
    static void TearDownTestSuite() { s_device.reset(); }
    static const DeviceVR& Device() { return *s_device; }

private:
    static inline std::unique_ptr<DeviceVR> s_device;
};
