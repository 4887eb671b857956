// The session, its frame loop and the rendering set-up over the headless
// runtime: the frames counted until the runtime ends the session, the
// picture of an empty scene, and what a runtime without the colour format,
// with another image count, a missing shader or a failed acquire gives.

#include <png.h>

#include <filesystem>
#include <vector>

#include "vr/viewer/tests/BuffersVRTest.h"
#include "vr/viewer/tests/BuildingRecord.h"
#include "vr/viewer/tests/SessionTest.h"

namespace sessiontest {

std::string TempFolder(const std::string& name) {
    const char* tmp = std::getenv("STAVORA_TEST_TMP");
    const std::filesystem::path p = std::filesystem::path(tmp ? tmp : "/tmp") / ("session_" + name);
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace sessiontest

namespace SessionVRTest {

using sessiontest::Has;
using sessiontest::Session;

// The RGBA pixels of a PNG file, empty when it cannot be read.
std::vector<uint8_t> ReadPng(const std::string& path, uint32_t& w, uint32_t& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> px;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return px;
    image.format = PNG_FORMAT_RGBA;
    px.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr))
        px.clear();
    w = image.width;
    h = image.height;
    return px;
}

TEST(SessionVR, RendersFromFrameZeroUntilTheRuntimeEndsTheSession) {
    const std::string png = sessiontest::TempFolder("frames");
    Session s("frames=3;shots=2;png=" + png);
    ASSERT_TRUE(s.session->IsValid());
    s.session->RenderFrame();
    const std::string said = s.Said();
    const std::string frame0 = "\u2705 SessionVR::RenderFrame() frame 0 completed successfully.\n";
    // The compute loop's start may come between: the first frame line is frame 0's.
    const size_t loop = said.find("\U0001F3AE Starting VR Render Loop...\n");
    ASSERT_NE(loop, std::string::npos) << said;
    EXPECT_EQ(said.find("SessionVR::RenderFrame() frame", loop), said.find(frame0, loop) + 4) << said;
    EXPECT_TRUE(Has(said, "frame 2 completed successfully.\n"));
    EXPECT_FALSE(Has(said, "frame 3 completed"));
    EXPECT_EQ(s.session->FrameCounter(), 3);

    // An empty scene: every pixel the clear grey 0.1, stored as sRGB (89).
    for (const char* eye : {"left", "right"}) {
        uint32_t w = 0, h = 0;
        const std::vector<uint8_t> px = ReadPng(png + "/frame2_" + eye + ".png", w, h);
        ASSERT_EQ(px.size(), 32u * 32u * 4u) << eye;
        size_t other = 0;
        for (size_t i = 0; i < px.size(); i += 4)
            other += px[i] != 89 || px[i + 1] != 89 || px[i + 2] != 89 || px[i + 3] != 255;
        EXPECT_EQ(other, 0u) << eye;
    }
}

TEST(SessionVR, SetUpFailuresKeepTheLoopFromStarting) {
    struct Case {
        const char* settings;
        const char* told;
    };
    const Case cases[] = {
        {"formats=44,43", "\u274C No compatible swapchain format found!\n"},
        {"images=2", "A swapchain must have 3 images; the runtime gave 2."},
        {"images=4", "A swapchain must have 3 images; the runtime gave 4."},
    };
    for (const Case& c : cases) {
        Session s(c.settings);
        ASSERT_TRUE(s.session->IsValid()) << c.settings;
        testing::internal::CaptureStderr();
        s.session->RenderFrame();
        const std::string said = s.Said() + testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Has(said, c.told)) << c.settings << "\n" << said;
        EXPECT_FALSE(Has(said, "Starting VR Render Loop")) << c.settings;
        EXPECT_EQ(s.session->FrameCounter(), 0) << c.settings;
    }
}

TEST(SessionVR, AMissingLineShaderFailsTheSetUp) {
    Session s("");
    ASSERT_TRUE(s.session->IsValid());
    bool ok = true;
    {
        FrameLoop loop(*s.session, sessiontest::TempFolder("noshaders"));
        ok = loop.Ok();
    }
    const std::string said = s.Said();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Has(said, "\u274C Failed to load line shaders!\n")) << said;
}

TEST(SessionVR, ARightEyeAcquireFailureLeavesTheLeftImageHeldForThePairToRelease) {
    // The second acquire of the session is the right eye's of frame 0.
    Session s("failacquire=2");
    ASSERT_TRUE(s.session->IsValid());
    {
        FrameLoop loop(*s.session);
        ASSERT_TRUE(loop.Ok());
        EXPECT_FALSE(loop.Step());
        EXPECT_NE(loop.Render().Pair().held[0], VkImage(VK_NULL_HANDLE));
        EXPECT_EQ(loop.Render().Pair().held[1], VkImage(VK_NULL_HANDLE));
    }
    const std::string said = s.Said();
    EXPECT_TRUE(Has(said, "Failed to acquire swapchain image at ")) << said;
    EXPECT_FALSE(Has(said, "Failed to release"));
}

TEST(SessionVR, ASessionThatCannotBeMadeStillEndsAndDestroysByItsCalls) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    setenv("STAVORA_XR_RUNTIME", "nohmd", 1);
    {
        SessionVR s(sessiontest::SmallCapacity());
        EXPECT_FALSE(s.IsValid());
    }
    unsetenv("STAVORA_XR_RUNTIME");
    const std::string errors = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Has(errors, "Failed to end XR session: -12\n")) << errors;
    EXPECT_TRUE(Has(errors, "Failed to destroy XR session: -12\n"));
}

}  // namespace SessionVRTest

namespace SessionVRTest {

TEST(SessionVR, TheBuildingIsDrawnForBothEyesApartByTheEyeOffset) {
    const std::string png = sessiontest::TempFolder("building");
    // Before the front wall, 8 m away; a wide eye distance shows the offset.
    Session s("view0=96x96;view1=96x96;head=0,1.6,11;ipd=0.5;shots=1;png=" + png);
    ASSERT_TRUE(s.session->IsValid());
    AddObjLowSC rec;
    buildingrecord::FillBuilding(rec, 2);
    std::vector<uint8_t> payload;
    buffertest::Append(payload, rec);
    s.session->Buffers().ReceivePayload(payload.data(), payload.size());
    {
        FrameLoop loop(*s.session);
        ASSERT_TRUE(loop.Ok());
        EXPECT_TRUE(loop.Step());
        EXPECT_TRUE(loop.Step());
    }
    const std::string said = s.Said();
    EXPECT_FALSE(Has(said, "\u274C")) << said;
    double meanX[2] = {0, 0};
    for (int e = 0; e < 2; ++e) {
        uint32_t w = 0, h = 0;
        const std::vector<uint8_t> px =
            ReadPng(png + (e == 0 ? "/frame1_left.png" : "/frame1_right.png"), w, h);
        ASSERT_EQ(px.size(), size_t(w) * h * 4) << e;
        size_t scene = 0;
        double sumX = 0;
        for (size_t i = 0; i < px.size(); i += 4)
            if (px[i] != 89 || px[i + 1] != 89 || px[i + 2] != 89) {
                ++scene;
                sumX += double((i / 4) % w);
            }
        // The front wall: about half the width and a sixth of the height.
        EXPECT_GT(scene, size_t(w) * h / 20) << e;
        meanX[e] = scene ? sumX / double(scene) : 0;
    }
    // The left eye sees the scene further right.
    EXPECT_GT(meanX[0] - meanX[1], 1.0);
}

}  // namespace SessionVRTest
