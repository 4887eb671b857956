#pragma once
// glm's side of the navigation: the yaw rotation and the conversions of the
// records' plain floats (quaternions x, y, z, w). For AppCore.cpp and its
// tests only.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "vr/viewer/AppCore.h"

// The normalised rotation by the pose's yaw about (0, 1, 0).
glm::quat YawRotation(const UserPose& pose);

inline glm::vec3 ToVec3(const float v[3]) {
    return glm::vec3(v[0], v[1], v[2]);
}
inline glm::quat ToQuat(const float q[4]) {
    return glm::quat(q[3], q[0], q[1], q[2]);
}
