#pragma once
// The frame's input state, 280 bytes: the unit the input exchange slot
// carries and the navigation reads. Filled by InputVR once per frame; fields
// nothing stored stay zero (a controller that is off leaves its hand zero).

#include <cstddef>
#include <cstdint>

struct HandData {
    float aimPosition[3];
    float aimOrientation[4];  // x, y, z, w
    uint8_t aimValid;
    uint8_t pad0[3];
    float gripPosition[3];
    float gripOrientation[4];
    uint8_t gripValid;
    uint8_t pad1[3];
    float trigger;
    float grip;
    float joystick[2];  // x, y
    uint8_t joystickPressed;
    uint8_t pad2[3];
};
static_assert(sizeof(HandData) == 84);
static_assert(offsetof(HandData, aimValid) == 28);
static_assert(offsetof(HandData, gripPosition) == 32);
static_assert(offsetof(HandData, gripValid) == 60);
static_assert(offsetof(HandData, trigger) == 64);
static_assert(offsetof(HandData, joystick) == 72);
static_assert(offsetof(HandData, joystickPressed) == 80);

struct InputData {
    int64_t time;                // predicted display time, nanoseconds
    float eyePosition[2][3];     // left eye first
    float eyeOrientation[2][4];  // x, y, z, w
    float eyeFov[2][4];          // angle left, right, up, down (radians)
    float headFloor[3];          // (mean eye x, 0, mean eye z)
    HandData hands[2];           // left, right
    uint8_t buttons[4];          // A, B, X, Y
};
static_assert(sizeof(InputData) == 280);
static_assert(offsetof(InputData, eyePosition) == 8);
static_assert(offsetof(InputData, eyeOrientation) == 32);
static_assert(offsetof(InputData, eyeFov) == 64);
static_assert(offsetof(InputData, headFloor) == 96);
static_assert(offsetof(InputData, hands) == 108);
static_assert(offsetof(InputData, buttons) == 276);
