// The compute loop over a bridge of its own: payloads reach the buffers, and
// the loop stops on its flag and a wake.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "bridge/SceneBridge.h"
#include "bridge/tests/BridgeTestNames.h"
#include "vr/viewer/ComputeVR.h"
#include "vr/viewer/tests/BuffersVRTest.h"
#include "vr/viewer/tests/ViewerTestDevice.h"

namespace ComputeVRTest {

using namespace buffertest;
using Compute = DeviceSuite;

BuffersVRCapacity Small() {
    BuffersVRCapacity c;
    c.meshUnits = 64;
    c.heads = 16;
    c.commands = 16;
    return c;
}

int HeadCount(BuffersVR& b) {
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.m_head_buff.all.Count();
}

TEST_F(Compute, TheLoopParsesPublishesAndStopsOnItsFlagAndAWake) {
    TestBridgeNames names;
    ProcessBridge reader(names.names), writer(names.names);
    BuffersVR buffers(Device(), Small());
    ComputeVR compute(Device(), buffers, reader);
    testing::internal::CaptureStdout();
    std::thread loop([&] { compute.Loop(); });
    AddObjLowSC rec;
    FillRecord(rec, 1, 1);
    for (int n = 1; n <= 2; ++n) {
        {
            BridgeWriteScope scope(writer, rec.ByteSize());
            ASSERT_TRUE(scope.Write(rec));
        }
        for (int waited = 0; HeadCount(buffers) < n && waited < 5000; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(HeadCount(buffers), n);
    }
    compute.Stop();
    loop.join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\U0001F3AE Starting Compute Loop...\n");
    // The stop's wake read nothing again.
    EXPECT_EQ(HeadCount(buffers), 2);
}

TEST_F(Compute, ReadOnceWaitsBoundedAndAnUnusableBridgeEndsTheLoop) {
    TestBridgeNames names;
    ProcessBridge reader(names.names);
    BuffersVR buffers(Device(), Small());
    ComputeVR compute(Device(), buffers, reader);
    EXPECT_FALSE(compute.ReadOnce(5));
    // A bridge whose header is the wrong size: the loop ends at once.
    TestBridgeNames broken;
    ShmMapping bad;
    ASSERT_TRUE(bad.Open(broken.names.header, 10));
    testing::internal::CaptureStderr();
    ProcessBridge unusable(broken.names);
    ComputeVR idle(Device(), buffers, unusable);
    idle.Loop();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("the compute loop ends"), std::string::npos);
}

}  // namespace ComputeVRTest
