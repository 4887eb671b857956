// Navigation by the sticks and the eye cameras, against hand values: strafe,
// rise and the stop at ground level, forward moves and turns, the pivot that
// follows the head, the zero-input cameras and the projection.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include <glm/gtc/type_ptr.hpp>

#include "vr/viewer/AppCore.h"
#include "vr/viewer/AppCoreMath.h"

namespace AppCoreTest {

// Input and pose times are whole nanoseconds, so kSecond / 10 between two frames gives a timeStep
// of 0.1.
constexpr int64_t kSecond = 1000000000;

// Eyes 0.064 apart at 1.6 m about (hx, hz), looking down -z, 45 degree
// half-angles.
InputData Input(int64_t time, float hx = 0, float hz = 0) {
    // Zeroing leaves the sticks centred and x, y, z of the orientations at 0; with w set to 1
    // below, each eye has the identity rotation.
    InputData in{};
    in.time = time;
    for (int e = 0; e < 2; ++e) {
        in.eyePosition[e][0] = hx + (e == 0 ? -0.032f : 0.032f);
        in.eyePosition[e][1] = 1.6f;
        in.eyePosition[e][2] = hz;
        in.eyeOrientation[e][3] = 1;
        // The angles go left, right, up, down in radians, left and down negative. The tangent of
        // 45 degrees is 1, which is why the loop test expects projection[0] to be 1.
        in.eyeFov[e][0] = -0.785398163f;
        in.eyeFov[e][1] = 0.785398163f;
        in.eyeFov[e][2] = 0.785398163f;
        in.eyeFov[e][3] = -0.785398163f;
    }
    in.headFloor[0] = hx;
    in.headFloor[2] = hz;
    return in;
}

// hands[0] carries the left stick, which strafes and rises; hands[1] the right one, which moves
// forward and turns.
void Sticks(InputData& in, float lx, float ly, float rx, float ry) {
    in.hands[0].joystick[0] = lx;
    in.hands[0].joystick[1] = ly;
    in.hands[1].joystick[0] = rx;
    in.hands[1].joystick[1] = ry;
}

// The offsets must add up without padding: 108 + 2 * 84 = 276 is where buttons starts, and 4 more
// bytes make the 280 of InputData. DrawData is two CamData, 2 * 192 = 384.
TEST(AppCoreRecords, HaveTheirLayouts) {
    EXPECT_EQ(sizeof(InputData), 280u);
    EXPECT_EQ(offsetof(InputData, hands), 108u);
    EXPECT_EQ(sizeof(HandData), 84u);
    EXPECT_EQ(offsetof(InputData, hands) + 2 * sizeof(HandData), offsetof(InputData, buttons));
    EXPECT_EQ(sizeof(UserPose), 56u);
    EXPECT_EQ(sizeof(CamData), 192u);
    EXPECT_EQ(sizeof(DrawData), 384u);
}

// A pose with time 0 has no earlier frame. Taking the difference of 5 s would strafe 50 units at
// once, so the step is 0 and just the time and the mode are taken over.
TEST(Navigate, TheFirstFrameIsAZeroStep) {
    AppCore core;
    InputData in = Input(5 * kSecond);
    Sticks(in, 1, 0, 0, 0);
    const UserPose p = core.Navigate(UserPose{}, in);
    EXPECT_EQ(p.time, 5 * kSecond);
    EXPECT_EQ(p.timeStep, 0.0f);
    EXPECT_EQ(p.position[0], 0.0f);
    EXPECT_EQ(p.leftMode, 1);
}

// The larger deflection picks the left mode, 1 for strafing and 2 for rising, and the mode then
// holds until the stick is released. This keeps a thumb that drifts during a strafe from lifting
// the user.
TEST(Navigate, TheLeftStickMostlySidewaysStrafesUntilReleased) {
    AppCore core;
    UserPose p{};
    p.time = kSecond;
    InputData in = Input(kSecond + kSecond / 10);
    Sticks(in, 1, 0.2f, 0, 0);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.leftMode, 1);
    EXPECT_NEAR(p.timeStep, 0.1f, 1e-7);
    // 10 units a second at full deflection, along the eyes' right.
    EXPECT_NEAR(p.position[0], 1.0f, 1e-5);
    EXPECT_EQ(p.position[1], 0.0f);
    EXPECT_EQ(p.position[2], 0.0f);
    // Drifting to a larger y still strafes by x alone.
    in.time += kSecond / 10;
    Sticks(in, 0.5f, 0.9f, 0, 0);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.leftMode, 1);
    // 0.5 deflection * 10 units * 0.1 s adds 0.5 to the 1.0 of the first frame.
    EXPECT_NEAR(p.position[0], 1.5f, 1e-5);
    EXPECT_EQ(p.position[1], 0.0f);
    // Released: the mode returns to none, and a push up now rises.
    in.time += kSecond / 10;
    Sticks(in, 0, 0, 0, 0);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.leftMode, 0);
    in.time += kSecond / 10;
    // The same deflection as in the second frame, but starting from mode 0, so now y wins: 0.9 *
    // 10 * 0.1 = 0.9 up.
    Sticks(in, 0.5f, 0.9f, 0, 0);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.leftMode, 2);
    EXPECT_NEAR(p.position[1], 0.9f, 1e-5);
}

// A full push for 0.1 s would go from -0.5 to 0.5. The old and new heights have a negative
// product, -0.25, so the ground was crossed: the height becomes exactly 0 and mode 3 holds it
// there until the stick is let go.
TEST(Navigate, RisingFromBelowGroundStopsAtExactlyZero) {
    AppCore core;
    UserPose p{};
    p.time = kSecond;
    p.position[1] = -0.5f;
    InputData in = Input(kSecond + kSecond / 10);
    Sticks(in, 0, 1, 0, 0);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.position[1], 0.0f);
    EXPECT_EQ(p.leftMode, 3);
    // Held: nothing moves.
    in.time += kSecond / 10;
    p = core.Navigate(p, in);
    EXPECT_EQ(p.position[1], 0.0f);
    EXPECT_EQ(p.leftMode, 3);
    // Released and pushed again: from 0 the product is not negative.
    in.time += kSecond / 10;
    Sticks(in, 0, 0, 0, 0);
    p = core.Navigate(p, in);
    in.time += kSecond / 10;
    Sticks(in, 0, 1, 0, 0);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.leftMode, 2);
    EXPECT_NEAR(p.position[1], 1.0f, 1e-5);
}

// Unlike the left modes, a forward move does not latch: rightMode is 0 again after the frame. A
// turn does latch as mode 2, and it ends when x is back at 0, whatever y is.
TEST(Navigate, TheRightStickMovesForwardThenTurnsUntilXReturns) {
    AppCore core;
    UserPose p{};
    p.time = kSecond;
    InputData in = Input(kSecond + kSecond / 10);
    Sticks(in, 0, 0, 0.1f, 0.5f);
    p = core.Navigate(p, in);
    // Forward is -z; the mode is chosen afresh next frame.
    EXPECT_NEAR(p.position[2], -0.5f, 1e-5);
    EXPECT_EQ(p.rightMode, 0);
    in.time += kSecond / 10;
    Sticks(in, 0, 0, 0.6f, 0.5f);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.rightMode, 2);
    // Turning is 2 radians a second at full deflection, and a push to the right lowers the yaw:
    // -0.6 * 0.1 * 2 = -0.12.
    EXPECT_NEAR(p.angles[1], -0.6f * 0.1f * 2.0f, 1e-6);
    EXPECT_NEAR(p.position[2], -0.5f, 1e-5);
    // Pushing forward while turning does not move.
    in.time += kSecond / 10;
    Sticks(in, 0, 0, 0.1f, 1.0f);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.rightMode, 2);
    EXPECT_NEAR(p.position[2], -0.5f, 1e-5);
    in.time += kSecond / 10;
    // y is still fully pushed here, which shows that x alone ends the turn.
    Sticks(in, 0, 0, 0, 1.0f);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.rightMode, 0);
}

// The two moves do not add up: the strafe alone would give x = 1 and the forward move z = -1, but
// x stays 0. A change that accumulates them would end at (1, 0, -1) and fail here.
TEST(Navigate, BothSticksInOneFrameLetTheForwardMoveReplaceTheStrafe) {
    AppCore core;
    UserPose p{};
    p.time = kSecond;
    InputData in = Input(kSecond + kSecond / 10);
    Sticks(in, 1, 0, 0, 1);
    p = core.Navigate(p, in);
    EXPECT_EQ(p.position[0], 0.0f);
    EXPECT_NEAR(p.position[2], -1.0f, 1e-5);
}

// The limit is on the angle, not on the deflection: 2.5e-6 gives 5e-7 and 5e-6 gives 1e-6, which
// both leave the yaw, while 1e-5 gives 2e-6 and turns. Mode 2 is entered in all three cases.
TEST(Navigate, ATurnOfAMillionthOfARadianOrLessLeavesTheYaw) {
    struct Case {
        float x;
        bool turns;
    };
    // a = x * 0.1 s * 2 rad/s.
    for (const Case c : {Case{2.5e-6f, false}, Case{5e-6f, false}, Case{1e-5f, true}}) {
        AppCore core;
        UserPose p{};
        p.time = kSecond;
        InputData in = Input(kSecond + kSecond / 10);
        Sticks(in, 0, 0, c.x, 0);
        p = core.Navigate(p, in);
        EXPECT_EQ(p.rightMode, 2);
        EXPECT_EQ(p.angles[1] != 0.0f, c.turns) << c.x;
    }
}

// With a yaw of 0.7, moving the pivot alone would shift the picture, so the position has to make
// up for it. Both poses are therefore run through ComputeCameras with the same input and must give
// the same matrix. A head 0.005 away leaves the pivot; one 0.02 away takes it along.
TEST(Navigate, ThePivotFollowsTheHeadBeyondACentimetreWithoutAJump) {
    for (const float away : {0.005f, 0.02f}) {
        AppCore core;
        UserPose p{};
        p.time = kSecond;
        p.angles[1] = 0.7f;
        // Starting in the turn mode lets the frame go on as a turn in progress.
        p.rightMode = 2;
        // A turn too small to change the yaw, so only the pivot moves.
        InputData in = Input(kSecond + kSecond / 10, away, 0);
        Sticks(in, 0, 0, 1e-6f, 0);
        const UserPose next = core.Navigate(p, in);
        EXPECT_EQ(next.angles[1], 0.7f);
        // Exact comparison: the pivot is either left at 0 or set to the head's floor position, not
        // eased towards it.
        EXPECT_EQ(next.pivot[0], away > 0.01f ? away : 0.0f) << away;
        DrawData before{}, after{};
        AppCore::ComputeCameras(p, before, in);
        AppCore::ComputeCameras(next, after, in);
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(before.eyes[0].eyeToScene[k], after.eyes[0].eyeToScene[k], 1e-6) << away << " " << k;
    }
}

// Moves run level, so a gaze straight up leaves no horizontal part to normalize. The direction
// used before stands in; for a fresh AppCore that is -z, hence a full push ends at z = -1 and not
// at NaN.
TEST(Navigate, ADirectionOfNoLengthKeepsTheLastOne) {
    AppCore core;
    UserPose p{};
    p.time = kSecond;
    InputData in = Input(kSecond + kSecond / 10);
    // The left eye turned a quarter about x: it looks straight up.
    const glm::quat up = glm::angleAxis(1.5707963f, glm::vec3(1, 0, 0));
    in.eyeOrientation[0][0] = up.x;
    in.eyeOrientation[0][1] = up.y;
    in.eyeOrientation[0][2] = up.z;
    in.eyeOrientation[0][3] = up.w;
    Sticks(in, 0, 0, 0, 1);
    p = core.Navigate(p, in);
    EXPECT_NEAR(p.position[0], 0.0f, 1e-5);
    EXPECT_NEAR(p.position[1], 0.0f, 1e-5);
    EXPECT_NEAR(p.position[2], -1.0f, 1e-5);
}

// With no yaw and no position, eyeToScene is the eye's rotation with eye minus pivot as its
// translation. For the right eye that is (0.132 - 0.3, 1.6, 0.4 + 0.2) = (-0.168, 1.6, 0.6).
TEST(ComputeCameras, ZeroInputGivesTheEyePoseAboutThePivot) {
    UserPose pose{};
    pose.pivot[0] = 0.3f;
    pose.pivot[2] = -0.2f;
    InputData in = Input(kSecond, 0.1f, 0.4f);
    // Just the right eye is tilted, about a skew axis, so swapped eyes or a transposed rotation
    // would show.
    const glm::quat o = glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 0)));
    in.eyeOrientation[1][0] = o.x;
    in.eyeOrientation[1][1] = o.y;
    in.eyeOrientation[1][2] = o.z;
    in.eyeOrientation[1][3] = o.w;
    DrawData out{};
    AppCore::ComputeCameras(pose, out, in);
    for (int e = 0; e < 2; ++e) {
        const glm::vec3 t = ToVec3(in.eyePosition[e]) - ToVec3(pose.pivot);
        const glm::mat4 want = glm::mat4_cast(ToQuat(in.eyeOrientation[e]));
        const glm::mat4 got = glm::make_mat4(out.eyes[e].eyeToScene);
        const glm::mat4 view = glm::make_mat4(out.eyes[e].view);
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(got[c][r], want[c][r], 1e-6);
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(got[3][r], t[r], 1e-6) << e << " " << r;
        // view must be the inverse of eyeToScene, so their product is the identity.
        const glm::mat4 id = view * got;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(id[c][r], c == r ? 1.0f : 0.0f, 1e-5);
    }
}

TEST(ComputeCameras, TheYawTurnsTheSceneAboutThePivot) {
    UserPose pose{};
    pose.position[0] = 2;
    pose.angles[1] = 1.5707963f;
    InputData in = Input(kSecond);
    DrawData out{};
    // The matrices are column-major: elements 12 to 14 are the translation and 8 to 10 the eye's z
    // axis, whose negative is its forward.
    AppCore::ComputeCameras(pose, out, in);
    // The left eye at (-0.032, 1.6, 0), turned a quarter about y, then moved by 2 in x.
    const float* m = out.eyes[0].eyeToScene;
    EXPECT_NEAR(m[12], 2.0f, 1e-5);
    EXPECT_NEAR(m[13], 1.6f, 1e-5);
    EXPECT_NEAR(m[14], 0.032f, 1e-5);
    // Its forward, -z, now points along -x.
    EXPECT_NEAR(-m[8], -1.0f, 1e-5);
    EXPECT_NEAR(-m[10], 0.0f, 1e-5);
}

// The arguments after the matrix are the tangents left, right, up, down, then near and far. The
// scales are 2 / (right - left) and 2 / (down - up), the latter negative because y points down in
// Vulkan's clip space; m[11] = -1 makes w the distance along -z.
TEST(Projection, MatchesHandValuesForVulkan) {
    float m[16];
    VulkanProjection(m, -1, 1, 1, -1, 0.01f, 1000);
    EXPECT_FLOAT_EQ(m[0], 1.0f);
    EXPECT_FLOAT_EQ(m[5], -1.0f);
    EXPECT_FLOAT_EQ(m[8], 0.0f);
    EXPECT_FLOAT_EQ(m[9], 0.0f);
    EXPECT_FLOAT_EQ(m[10], -1000.0f / 999.99f);
    EXPECT_FLOAT_EQ(m[11], -1.0f);
    EXPECT_FLOAT_EQ(m[14], -10.0f / 999.99f);
    EXPECT_EQ(m[15], 0.0f);
    // The near plane maps to depth 0, the far one to 1; up maps to -y.
    const glm::mat4 p = glm::make_mat4(m);
    const glm::vec4 n = p * glm::vec4(0, 0, -0.01f, 1), f = p * glm::vec4(0, 0, -1000, 1);
    EXPECT_NEAR(n.z / n.w, 0.0f, 1e-6);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-6);
    const glm::vec4 top = p * glm::vec4(0, 2, -2, 1);
    EXPECT_NEAR(top.y / top.w, -1.0f, 1e-6);
    // An off-centre view: tangents left -0.5, right 1, up 1, down -0.5.
    VulkanProjection(m, -0.5f, 1, 1, -0.5f, 0.01f, 1000);
    EXPECT_FLOAT_EQ(m[0], 2.0f / 1.5f);
    EXPECT_FLOAT_EQ(m[8], 0.5f / 1.5f);
    EXPECT_FLOAT_EQ(m[5], -2.0f / 1.5f);
    EXPECT_FLOAT_EQ(m[9], -0.5f / 1.5f);
    // A point on the right edge, at tangent 1, must land on clip x = 1: 2 / 1.5 - 0.5 / 1.5 = 1.
    const glm::vec4 right = glm::make_mat4(m) * glm::vec4(1, 0, -1, 1);
    EXPECT_NEAR(right.x / right.w, 1.0f, 1e-6);
}

// The loop runs on its own thread and shares just the two exchange slots with the test. A zero
// projection[0] means that no cameras have arrived yet; the input is published again each
// millisecond, and after 5000 tries the checks below fail instead of the test waiting forever.
TEST(AppCoreLoop, PublishesCamerasForEachInputUntilStopped) {
    InputExchangeSlot<InputData> inputs;
    CameraExchangeSlot<DrawData> cameras;
    AppCore core;
    testing::internal::CaptureStdout();
    std::thread loop([&] { core.Loop(inputs, cameras); });
    DrawData got{};
    for (int tries = 0; got.eyes[0].projection[0] == 0 && tries < 5000; ++tries) {
        inputs.Publish(Input(kSecond));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        cameras.Read(got);
    }
    // Stop comes before join, since it is what ends the loop; the captured output is read after
    // join, when the thread can no longer write to it.
    inputs.Stop();
    loop.join();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\U0001F3AE Starting AppCore Loop...\n");
    EXPECT_FLOAT_EQ(got.eyes[0].projection[0], 1.0f);
    EXPECT_NEAR(got.eyes[1].eyeToScene[12], 0.032f, 1e-6);
}

}  // namespace AppCoreTest
