#pragma once
// A session over the headless runtime with settings of the test's own, its
// console captured, for the session, swapchain, drawing and input tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "vr/viewer/SessionVR.h"
#include "vr/viewer/tests/ViewerTestDevice.h"

namespace sessiontest {

// Small capacities and images keep the CPU device quick.
inline BuffersVRCapacity SmallCapacity() {
    BuffersVRCapacity c;
    c.meshUnits = 1024;
    c.heads = 16;
    c.commands = 16;
    return c;
}

// Makes the session under the settings with stdout captured; Said() ends
// the capture. The session goes at the end of the test.
class Session {
public:
    explicit Session(const std::string& settings) {
        setenv("STAVORA_XR_RUNTIME", ("view0=32x32;view1=32x32;" + settings).c_str(), 1);
        testing::internal::CaptureStdout();
        session = std::make_unique<SessionVR>(SmallCapacity());
        unsetenv("STAVORA_XR_RUNTIME");
    }
    ~Session() {
        if (capturing)
            testing::internal::GetCapturedStdout();
    }
    std::string Said() {
        capturing = false;
        return testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<SessionVR> session;
    bool capturing = true;
};

inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The folder for a test's files, made afresh.
std::string TempFolder(const std::string& name);

}  // namespace sessiontest
