#pragma once
// The two hand controllers through the OpenXR action system, bound for the
// touch controller profile only, and the frame's input state: Init makes the
// paths, the action set "gameplay", its ten actions, the 16 suggested
// bindings and the four hand spaces and attaches the set; Poll fills one
// InputData a frame. Lives on the render thread.

#include "vr/viewer/DeviceVR.h"
#include "vr/viewer/InputData.h"

class InputVR {
public:
    InputVR(const DeviceVR& device, const XrSession& session, const XrSpace& space);
    InputVR(const InputVR&) = delete;
    InputVR& operator=(const InputVR&) = delete;
    ~InputVR();

    bool Init();
    // False (the render loop ends) when the sync or a face button fails;
    // other failures are told and leave their fields zero.
    bool Poll(InputData& out, const XrFrameState& frame, const XrView views[2]);

    // The bindings in the order they are suggested: (action index, path).
    struct Binding {
        int action;
        const char* path;
    };
    static const Binding kBindings[16];

private:
    enum Act {
        aimPose,
        gripPose,
        trigger,
        grip,
        joystick,
        joystickButton,
        buttonA,
        buttonB,
        buttonX,
        buttonY
    };

    void PollPoses(InputData& out, const XrFrameState& frame);
    // One pose action of a hand located in the space; false when a call failed.
    bool ReadPose(int action, int hand, XrSpace space, XrTime time, float position[3], float orientation[4],
                  uint8_t& valid, const char* stateFailed, const char* locateFailed);
    bool GetFloat(int action, int hand, float& value, bool& ok, const char* message);

    const DeviceVR& m_device;
    const XrSession& m_session;
    const XrSpace& m_space;
    XrPath m_hands[2] = {XR_NULL_PATH, XR_NULL_PATH};
    XrSpace m_aimSpaces[2] = {XR_NULL_HANDLE, XR_NULL_HANDLE};
    XrSpace m_gripSpaces[2] = {XR_NULL_HANDLE, XR_NULL_HANDLE};
    XrActionSet m_set = XR_NULL_HANDLE;
    XrAction m_actions[10] = {};
};
