// Starting, finding and stopping the viewer, over stand-ins of unique names
// (never the real viewer's, which another session may run), and the path
// beside the module.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "servers/vr/ViewerProcess.h"

namespace ViewerProcessTest {

// A stand-in viewer: a script that waits until it is stopped, under a name
// of its own (at most 15 characters, the length the process list keeps).
struct StandIn {
    std::string name;
    std::string path;
    explicit StandIn(const char* tag) {
        name = std::string("Stv") + tag + std::to_string(getpid() % 100000);
        const char* tmp = std::getenv("STAVORA_TEST_TMP");
        const std::string dir = std::string(tmp ? tmp : "/tmp") + "/viewer_process_" + name;
        std::filesystem::create_directories(dir + "/VR");
        path = dir + "/VR/" + name;
        std::ofstream(path) << "#!/bin/sh\ntrap 'exit 0' TERM\nwhile :; do sleep 0.05; done\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
};

// Whether a process of that name runs within about two seconds.
bool BecomesRunning(const std::string& name, bool want) {
    for (int i = 0; i < 400; ++i) {
        if (IsViewerRunning(name.c_str()) == want)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

TEST(ViewerProcess, TheViewerLiesInVRBesideTheModule) {
    EXPECT_EQ(ViewerPathBeside("/opt/host/plugins/kemdo_2025.so"), "/opt/host/plugins/VR/StavoraVR");
    EXPECT_EQ(ViewerPathBeside("build/kemdo_2025.so"), "build/VR/StavoraVR");
    EXPECT_EQ(ViewerPathBeside("/kemdo_2025.so"), "/VR/StavoraVR");
    EXPECT_EQ(ViewerPathBeside("kemdo_2025.so"), "");
}

TEST(ViewerProcess, AStartedViewerIsFoundWithoutRegardToCaseAndStopped) {
    StandIn v("Vw");
    ASSERT_FALSE(IsViewerRunning(v.name.c_str()));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(StartViewerAt(v.path));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "StavoraVR started successfully!\n");
    ASSERT_TRUE(BecomesRunning(v.name, true));
    std::string lower = v.name;
    for (char& c : lower)
        c = char(std::tolower(c));
    EXPECT_TRUE(IsViewerRunning(lower.c_str()));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(StopViewer(lower.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), lower + " terminated successfully.\n");
    // Once it has gone it no longer counts, though this process has not
    // waited for it.
    EXPECT_TRUE(BecomesRunning(v.name, false));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StopViewer(v.name.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), v.name + " not found.\n");
}

TEST(ViewerProcess, OfTwoViewersAStopEndsOne) {
    StandIn v("Tw");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(StartViewerAt(v.path));
    ASSERT_TRUE(StartViewerAt(v.path));
    ASSERT_TRUE(BecomesRunning(v.name, true));
    EXPECT_TRUE(StopViewer(v.name.c_str()));
    // The other one runs on until it is stopped too.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(IsViewerRunning(v.name.c_str()));
    EXPECT_TRUE(StopViewer(v.name.c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(BecomesRunning(v.name, false));
}

TEST(ViewerProcess, AMissingViewerFailsToStartWithTheSystemsError) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartViewerAt("/nonexistent/VR/StavoraVR"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to start process. Error: 2\n");
}

}  // namespace ViewerProcessTest
