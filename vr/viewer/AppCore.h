#pragma once
// Navigation and eye cameras: each frame's input state moves and turns the
// user's placement in the scene (the two thumbsticks) and gives both eyes
// their camera matrices. The render loop calls Update once per frame; the
// AppCore loop thread runs the same over the exchange slots.
//
// The eye-to-scene transform is translate(position) * rotate(yaw) *
// translate(head floor - pivot) * translate(eye - head floor) *
// rotate(eye orientation); the view is its inverse. Matrices are column-major.

#include <cstddef>
#include <cstdint>

#include "vr/viewer/ExchangeSlot.h"
#include "vr/viewer/InputData.h"

struct UserPose {
    int64_t time;       // the frame's predicted display time (0 at start)
    float timeStep;     // seconds since the previous state
    float position[3];  // the tracking space's offset in the scene
    float angles[3];    // only y, the yaw, is used
    float pivot[3];     // the head floor position the tracking space turns about
    int32_t leftMode;   // 0 none, 1 strafe, 2 rise/fall, 3 stopped at ground level
    int32_t rightMode;  // 0 none, 1 move forward/back, 2 turn
};
static_assert(sizeof(UserPose) == 56);
static_assert(offsetof(UserPose, position) == 12);
static_assert(offsetof(UserPose, pivot) == 36);
static_assert(offsetof(UserPose, rightMode) == 52);

struct CamData {
    float projection[16];
    float eyeToScene[16];
    float view[16];
};
static_assert(sizeof(CamData) == 192);

struct DrawData {
    CamData eyes[2];  // left first
};
static_assert(sizeof(DrawData) == 384);

inline constexpr float kMoveSpeed = 10.0f;  // scene units a second at full deflection
inline constexpr float kTurnSpeed = 2.0f;   // radians a second
inline constexpr float kSmallestYawStep = 1e-6f;
inline constexpr float kPivotFollow = 0.01f;
inline constexpr float kNearPlane = 0.01f;
inline constexpr float kFarPlane = 1000.0f;

class AppCore {
public:
    AppCore() = default;

    // Navigate, ComputeCameras, then the pose and the input are kept.
    void Update(DrawData& out, const InputData& input);
    // The next state from the previous one. A flattened direction of zero
    // length (an eye looking straight up or down) keeps the last one; the
    // first frame, from time 0, is a zero step.
    UserPose Navigate(const UserPose& previous, const InputData& input);
    static void ComputeCameras(const UserPose& pose, DrawData& out, const InputData& input);
    // The AppCore loop: each published input state gives camera data
    // published in turn, until the input slot is stopped. Over the
    // process's slots, or given ones (tests).
    void Loop();
    void Loop(InputExchangeSlot<InputData>& input, CameraExchangeSlot<DrawData>& cameras);

    const UserPose& Pose() const { return m_pose; }
    const InputData& LastInput() const { return m_input; }

private:
    UserPose m_pose{};
    InputData m_input{};
    float m_forward[3] = {0, 0, -1};
    float m_right[3] = {1, 0, 0};
};

// The projection of the OpenXR math for Vulkan (y down, depth 0 to 1), from
// the tangents of the four field-of-view angles, column-major.
void VulkanProjection(float out[16], float tanLeft, float tanRight, float tanUp, float tanDown, float nearZ,
                      float farZ);

// The process-wide exchange slots, made on first use.
CameraExchangeSlot<DrawData>& CameraSlot();
InputExchangeSlot<InputData>& InputSlot();
