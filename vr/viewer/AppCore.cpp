// Navigation by the thumbsticks and the eyes' camera matrices.

#include "vr/viewer/AppCore.h"

#include <cmath>
#include <cstring>
#include <iostream>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "vr/viewer/AppCoreMath.h"

namespace {

// The horizontal part of v, normalised; the kept direction when it has no
// length.
void Flattened(glm::vec3 v, float kept[3]) {
    v.y = 0;
    const float len = glm::length(v);
    // Written as a negated test so that a NaN length also keeps the old direction.
    if (!(len > 1e-6f))
        return;
    v /= len;
    kept[0] = v.x;
    kept[1] = v.y;
    kept[2] = v.z;
}

void Store(float to[3], const glm::vec3& v) {
    to[0] = v.x;
    to[1] = v.y;
    to[2] = v.z;
}

}  // namespace

// Only the turn about the vertical axis counts, in radians; the pose's other angles are not read
// here.
glm::quat YawRotation(const UserPose& pose) {
    return glm::normalize(glm::angleAxis(pose.angles[1], glm::vec3(0, 1, 0)));
}

void VulkanProjection(float out[16], float tanLeft, float tanRight, float tanUp, float tanDown, float nearZ,
                      float farZ) {
    // Vulkan's clip space: y points down, depth runs 0 to 1.
    const float width = tanRight - tanLeft;
    // Negative when tanUp exceeds tanDown, which is what turns y downwards: a point on the upper
    // edge lands at -1.
    const float height = tanDown - tanUp;
    std::memset(out, 0, 16 * sizeof(float));
    out[0] = 2.0f / width;
    out[5] = 2.0f / height;
    out[8] = (tanRight + tanLeft) / width;
    out[9] = (tanUp + tanDown) / height;
    // With out[14] this maps distance nearZ to depth 0 and farZ to 1, after the division by w,
    // which out[11] sets to -z.
    out[10] = -farZ / (farZ - nearZ);
    out[11] = -1.0f;
    out[14] = -(farZ * nearZ) / (farZ - nearZ);
}

UserPose AppCore::Navigate(const UserPose& previous, const InputData& input) {
    UserPose next = previous;
    next.time = input.time;
    // The first frame, measured from time 0, and a clock going back are no step.
    next.timeStep = previous.time == 0 || input.time <= previous.time
                        ? 0.0f
                        : float(double(input.time - previous.time) * 1e-9);
    // Seconds, from nanosecond times: 11,000,000 apart gives 0.011. A zero step leaves the sticks
    // without effect on position or angle.
    const float dt = next.timeStep;

    // The yaw before this frame's turn is used, so a turn changes the walking direction from the
    // next frame on.
    const glm::quat q = YawRotation(previous) * ToQuat(input.eyeOrientation[0]);
    // The directions live in members because a gaze straight up or down has no horizontal part,
    // and the last good one must then carry over.
    Flattened(q * glm::vec3(0, 0, -1), m_forward);
    Flattened(q * glm::vec3(1, 0, 0), m_right);
    const glm::vec3 forward = ToVec3(m_forward), right = ToVec3(m_right);
    glm::vec3 up = glm::cross(right, forward);
    up = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    const glm::vec3 from = ToVec3(previous.position);

    const float lx = input.hands[0].joystick[0], ly = input.hands[0].joystick[1];
    if (lx != 0 || ly != 0) {
        // The larger deflection picks the axis, 1 sideways or 2 vertical, and the choice holds
        // until the stick is centred. With 0.5 and 0.2 it is sideways; an exact tie moves nothing
        // and is decided again next frame.
        if (next.leftMode == 0)
            next.leftMode = std::fabs(lx) > std::fabs(ly) ? 1 : std::fabs(ly) > std::fabs(lx) ? 2 : 0;
        if (next.leftMode == 1 && lx != 0) {
            Store(next.position, from + right * (lx * dt * kMoveSpeed));
        } else if (next.leftMode == 2 && ly != 0) {
            Store(next.position, from + up * (ly * dt * kMoveSpeed));
            // Crossing the ground level stops there until the stick is released.
            if (next.position[1] * previous.position[1] < 0) {
                // A step from 0.1 to -0.05 gives a negative product and ends at 0. Starting from
                // exactly 0 the product is 0, so the user can leave the ground either way. Mode 3
                // matches neither branch above.
                next.position[1] = 0;
                next.leftMode = 3;
            }
        }
    } else {
        next.leftMode = 0;
    }

    const float rx = input.hands[1].joystick[0], ry = input.hands[1].joystick[1];
    // Mode 1 moves along the gaze, mode 2 turns. Turning holds until rx is 0, while mode 1 is
    // cleared below and chosen afresh each frame.
    if (next.rightMode == 0)
        next.rightMode = std::fabs(ry) < std::fabs(rx) ? 2 : std::fabs(rx) < std::fabs(ry) ? 1 : 0;
    if (next.rightMode == 1 && ry != 0)
        Store(next.position, from + forward * (ry * dt * kMoveSpeed));
    if (next.rightMode == 2 && rx != 0) {
        const float a = rx * dt * kTurnSpeed;
        if (std::fabs(a) > kSmallestYawStep)
            next.angles[1] -= a;
    } else {
        next.rightMode = 0;
    }

    // While turning, the turn's centre follows the head without moving the view.
    const glm::vec3 h = ToVec3(input.headFloor), pivot = ToVec3(next.pivot);
    if (next.rightMode == 2 && glm::length(h - pivot) > kPivotFollow) {
        // ComputeCameras places the head at position + yaw * (h - pivot). Moving that offset into
        // position while pivot becomes h leaves the sum unchanged, and later turns then rotate
        // about the head. The new yaw must be used, as the cameras use it too.
        Store(next.position, ToVec3(next.position) + YawRotation(next) * (h - pivot));
        Store(next.pivot, h);
    }
    return next;
}

void AppCore::ComputeCameras(const UserPose& pose, DrawData& out, const InputData& input) {
    const glm::vec3 h = ToVec3(input.headFloor);
    for (int e = 0; e < 2; ++e) {
        CamData& cam = out.eyes[e];
        const float* fov = input.eyeFov[e];
        // The angles are signed and ordered left, right, up, down; -45 and 45 degrees give a width
        // of 2 and no sideways shift.
        VulkanProjection(cam.projection, std::tan(fov[0]), std::tan(fov[1]), std::tan(fov[2]),
                         std::tan(fov[3]), kNearPlane, kFarPlane);
        const glm::vec3 p = ToVec3(input.eyePosition[e]);
        // Read from right to left for a point: the eye's rotation, its offset from the head, the
        // head's offset from the pivot, the yaw, then the position in the scene. The yaw therefore
        // turns everything about the pivot.
        glm::mat4 m =
            glm::translate(glm::mat4(1.0f), ToVec3(pose.position)) * glm::mat4_cast(YawRotation(pose));
        m = glm::translate(m, h - ToVec3(pose.pivot));
        m = glm::translate(m, p - h);
        m = m * glm::mat4_cast(ToQuat(input.eyeOrientation[e]));
        std::memcpy(cam.eyeToScene, glm::value_ptr(m), sizeof cam.eyeToScene);
        // The view matrix goes from scene to eye, the opposite way to eyeToScene.
        const glm::mat4 view = glm::inverse(m);
        std::memcpy(cam.view, glm::value_ptr(view), sizeof cam.view);
    }
}

// One step of the loop without the slots, for a caller that has its input at hand. The cameras are
// computed from the new pose, not from m_pose.
void AppCore::Update(DrawData& out, const InputData& input) {
    const UserPose next = Navigate(m_pose, input);
    ComputeCameras(next, out, input);
    m_pose = next;
    m_input = input;
}

void AppCore::Loop() {
    Loop(InputSlot(), CameraSlot());
}

void AppCore::Loop(InputExchangeSlot<InputData>& inputs, CameraExchangeSlot<DrawData>& cameras) {
    std::cout << "\U0001F3AE Starting AppCore Loop...\n" << std::flush;
    InputData input{};
    DrawData out{};
    // Ends when WaitRead returns false; until then each input read yields one published set of
    // cameras.
    while (inputs.WaitRead(input)) {
        const UserPose next = Navigate(m_pose, input);
        ComputeCameras(next, out, input);
        cameras.Publish(out);
        m_pose = next;
        m_input = input;
    }
}

// The slot is built on the first call and shared by every caller, so whoever reads the cameras of
// the plain Loop must take them from here.
CameraExchangeSlot<DrawData>& CameraSlot() {
    static CameraExchangeSlot<DrawData> s_slot;
    return s_slot;
}

// Shared in the same way: the plain Loop sees only input put into this one slot.
InputExchangeSlot<InputData>& InputSlot() {
    static InputExchangeSlot<InputData> s_slot;
    return s_slot;
}
