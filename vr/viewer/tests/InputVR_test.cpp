// Controller input over the headless runtime's scripted controllers: the
// bindings' order, a controller that is off, a button of a hand that is
// off, and the head floor position.

#include <cstring>

#include "vr/viewer/tests/SessionTest.h"

namespace InputVRTest {

using sessiontest::Has;
using sessiontest::Session;

TEST(InputVR, SuggestsTheSixteenBindingsPairsFirstThenTheFourButtons) {
    const char* const want[16] = {
        "/user/hand/left/input/aim/pose",         "/user/hand/right/input/aim/pose",
        "/user/hand/left/input/grip/pose",        "/user/hand/right/input/grip/pose",
        "/user/hand/left/input/trigger/value",    "/user/hand/right/input/trigger/value",
        "/user/hand/left/input/squeeze/value",    "/user/hand/right/input/squeeze/value",
        "/user/hand/left/input/thumbstick",       "/user/hand/right/input/thumbstick",
        "/user/hand/left/input/thumbstick/click", "/user/hand/right/input/thumbstick/click",
        "/user/hand/left/input/x/click",          "/user/hand/left/input/y/click",
        "/user/hand/right/input/a/click",         "/user/hand/right/input/b/click",
    };
    // Actions in the table's order: aim, grip, trigger, grip value, stick, click, A, B, X, Y.
    const int actions[16] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 8, 9, 6, 7};
    for (int i = 0; i < 16; ++i) {
        EXPECT_STREQ(InputVR::kBindings[i].path, want[i]) << i;
        EXPECT_EQ(InputVR::kBindings[i].action, actions[i]) << i;
    }
}

TEST(InputVR, AControllerThatIsOffLeavesItsHandAndButtonsZero) {
    Session s(
        "hands=right;head=0.5,1.7,-2;trigger=0.25,0.75;squeeze=0,0.5;rstick=0.5,-0.25;click=0,1;buttons=AX");
    ASSERT_TRUE(s.session->IsValid());
    InputData in{};
    {
        InputVR input(*s.session, s.session->Session(), s.session->Space());
        ASSERT_TRUE(input.Init());
        const FrameScope frame(s.session->Session(), s.session->Space());
        ASSERT_TRUE(input.Poll(in, frame.frameState, frame.views));
        EXPECT_EQ(in.time, frame.frameState.predictedDisplayTime);
    }
    const std::string said = s.Said();
    EXPECT_TRUE(Has(said, "\u2705 InputVR initialized successfully.\n"));
    EXPECT_FALSE(Has(said, "\u274C")) << said;

    const HandData zero{};
    EXPECT_EQ(std::memcmp(&in.hands[0], &zero, sizeof zero), 0);
    const HandData& right = in.hands[1];
    EXPECT_EQ(right.aimValid, 1);
    EXPECT_EQ(right.gripValid, 1);
    EXPECT_FLOAT_EQ(right.trigger, 0.75f);
    EXPECT_FLOAT_EQ(right.grip, 0.5f);
    EXPECT_FLOAT_EQ(right.joystick[0], 0.5f);
    EXPECT_FLOAT_EQ(right.joystick[1], -0.25f);
    EXPECT_EQ(right.joystickPressed, 1);
    // A on the right hand reads; X is held but its hand is off.
    EXPECT_EQ(in.buttons[0], 1);
    EXPECT_EQ(in.buttons[1], 0);
    EXPECT_EQ(in.buttons[2], 0);
    EXPECT_EQ(in.buttons[3], 0);

    // The head floor: the eyes' mean x and z at height 0.
    EXPECT_FLOAT_EQ(in.headFloor[0], (in.eyePosition[0][0] + in.eyePosition[1][0]) / 2);
    EXPECT_EQ(in.headFloor[1], 0.0f);
    EXPECT_FLOAT_EQ(in.headFloor[2], (in.eyePosition[0][2] + in.eyePosition[1][2]) / 2);
    EXPECT_NEAR(in.headFloor[0], 0.5f, 1e-6);
    EXPECT_NEAR(in.headFloor[2], -2.0f, 1e-6);
    EXPECT_NEAR(in.eyePosition[0][1], 1.7f, 1e-6);
}

TEST(InputVR, InitNeedsASessionAndASpace) {
    Session s("");
    const XrSession none = XR_NULL_HANDLE;
    const XrSpace noSpace = XR_NULL_HANDLE;
    InputVR input(*s.session, none, noSpace);
    EXPECT_FALSE(input.Init());
}

}  // namespace InputVRTest
