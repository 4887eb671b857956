// Controller input: the action set, the touch controller's bindings and the
// per-frame poll of InputVR.h.

#include "vr/viewer/InputVR.h"

#include <cstring>
#include <iostream>

#include "vr/viewer/ViewerLog.h"

namespace {

// Sets up the OpenXR actions for two touch controllers and copies their state, with the eye views,
// into an InputData once per frame. Init turns the kActions rows into actions, suggests kBindings
// for them, makes a pose space per hand and attaches the set to the session last. Poll zeroes the
// record, fills in the views, syncs the actions and then reads poses, triggers, sticks and
// buttons. An input that is inactive is no error and leaves its zero in place. The tables are tied
// to each other by position, so they have to be changed together.
struct ActionRow {
    const char* name;
    const char* localized;
    XrActionType type;
    bool hands;  // both hand paths as sub-action paths
    const char* failure;
};

// Row i becomes m_actions[i], which other code indexes by names such as aimPose or buttonA, so the
// rows have to keep the order of those constants. Rows with hands set serve both controllers
// through one action, told apart by sub-action path. The face buttons sit on one controller each
// and need none.
const ActionRow kActions[10] = {
    {"aim_pose", "Aim Pose", XR_ACTION_TYPE_POSE_INPUT, true, "Failed to create aim pose action"},
    {"grip_pose", "Grip Pose", XR_ACTION_TYPE_POSE_INPUT, true, "Failed to create grip pose action"},
    {"trigger_value", "Trigger Value", XR_ACTION_TYPE_FLOAT_INPUT, true,
     "Failed to create trigger value action"},
    {"grip_value", "Grip Value", XR_ACTION_TYPE_FLOAT_INPUT, true, "Failed to create grip value action"},
    {"joystick", "Joystick", XR_ACTION_TYPE_VECTOR2F_INPUT, true, "Failed to create joystick action"},
    {"joystick_button", "Joystick Button", XR_ACTION_TYPE_BOOLEAN_INPUT, true,
     "Failed to create joystick button action"},
    {"button_a", "Button A", XR_ACTION_TYPE_BOOLEAN_INPUT, false, "Failed to create button A action"},
    {"button_b", "Button B", XR_ACTION_TYPE_BOOLEAN_INPUT, false, "Failed to create button B action"},
    {"button_x", "Button X", XR_ACTION_TYPE_BOOLEAN_INPUT, false, "Failed to create button X action"},
    {"button_y", "Button Y", XR_ACTION_TYPE_BOOLEAN_INPUT, false, "Failed to create button Y action"},
};

// Entry i is the message for kBindings[i], so both tables have to keep the same order: X and Y
// come before A and B here, unlike in kActions.
const char* const kBindingFailures[16] = {
    "Failed to get left aim pose",
    "Failed to get right aim pose",
    "Failed to get left grip pose",
    "Failed to get right grip pose",
    "Failed to get left trigger value",
    "Failed to get right trigger value",
    "Failed to get left squeeze value",
    "Failed to get right squeeze value",
    "Failed to get left joystick",
    "Failed to get right joystick",
    "Failed to get left joystick button",
    "Failed to get right joystick button",
    "Failed to get button X",
    "Failed to get button Y",
    "Failed to get button A",
    "Failed to get button B",
};

// Writes the quaternion as x, y, z, w, the order InputData states.
void CopyPose(const XrPosef& pose, float position[3], float orientation[4]) {
    position[0] = pose.position.x;
    position[1] = pose.position.y;
    position[2] = pose.position.z;
    orientation[0] = pose.orientation.x;
    orientation[1] = pose.orientation.y;
    orientation[2] = pose.orientation.z;
    orientation[3] = pose.orientation.w;
}

}  // namespace

// Ten actions give sixteen bindings: six actions have a left and a right path, and the four
// buttons one each, X and Y on the left controller, A and B on the right.
const InputVR::Binding InputVR::kBindings[16] = {
    {aimPose, "/user/hand/left/input/aim/pose"},
    {aimPose, "/user/hand/right/input/aim/pose"},
    {gripPose, "/user/hand/left/input/grip/pose"},
    {gripPose, "/user/hand/right/input/grip/pose"},
    {trigger, "/user/hand/left/input/trigger/value"},
    {trigger, "/user/hand/right/input/trigger/value"},
    {grip, "/user/hand/left/input/squeeze/value"},
    {grip, "/user/hand/right/input/squeeze/value"},
    {joystick, "/user/hand/left/input/thumbstick"},
    {joystick, "/user/hand/right/input/thumbstick"},
    {joystickButton, "/user/hand/left/input/thumbstick/click"},
    {joystickButton, "/user/hand/right/input/thumbstick/click"},
    {buttonX, "/user/hand/left/input/x/click"},
    {buttonY, "/user/hand/left/input/y/click"},
    {buttonA, "/user/hand/right/input/a/click"},
    {buttonB, "/user/hand/right/input/b/click"},
};

InputVR::InputVR(const DeviceVR& device, const XrSession& session, const XrSpace& space)
    : m_device(device), m_session(session), m_space(space) {}

// Destroys in the reverse of the order of creation: spaces, then the actions they were made from,
// then the set. Null handles are skipped, so this also cleans up after an Init that stopped
// halfway.
InputVR::~InputVR() {
    for (int h = 0; h < 2; ++h) {
        if (m_aimSpaces[h] != XR_NULL_HANDLE)
            xrDestroySpace(m_aimSpaces[h]);
        if (m_gripSpaces[h] != XR_NULL_HANDLE)
            xrDestroySpace(m_gripSpaces[h]);
    }
    for (XrAction a : m_actions)
        if (a != XR_NULL_HANDLE)
            xrDestroyAction(a);
    if (m_set != XR_NULL_HANDLE)
        xrDestroyActionSet(m_set);
}

// The order matters: OpenXR refuses new actions and new binding suggestions for a set once it is
// attached, so the attach comes last. The first failure is reported and ends the call with false,
// leaving what was made so far to the destructor.
bool InputVR::Init() {
    if (!m_device.IsValid() || m_session == XR_NULL_HANDLE || m_space == XR_NULL_HANDLE)
        return false;
    const XrInstance instance = m_device.Xr().Instance();
    XrResult r = xrStringToPath(instance, "/user/hand/left", &m_hands[0]);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to get left hand path"), false;
    r = xrStringToPath(instance, "/user/hand/right", &m_hands[1]);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to get right hand path"), false;

    XrActionSetCreateInfo setInfo{XR_TYPE_ACTION_SET_CREATE_INFO};
    // OpenXR allows just lower-case letters, digits, '-', '_' and '.' in this name, while the
    // localized name is free text for the user. Both go into fixed-size arrays, so they have to
    // stay short.
    std::strcpy(setInfo.actionSetName, "gameplay");
    std::strcpy(setInfo.localizedActionSetName, "Gameplay");
    // Priority counts only between active sets bound to the same input, where the higher one wins;
    // this class syncs a single set.
    setInfo.priority = 1000;
    r = xrCreateActionSet(instance, &setInfo, &m_set);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to create action set"), false;

    for (int i = 0; i < 10; ++i) {
        const ActionRow& row = kActions[i];
        XrActionCreateInfo info{XR_TYPE_ACTION_CREATE_INFO};
        info.actionType = row.type;
        std::strcpy(info.actionName, row.name);
        std::strcpy(info.localizedActionName, row.localized);
        // Sub-action paths must be declared here to be used in later queries. "trigger_value"
        // declares both hands and can be asked for each, while "button_a" declares none and is
        // queried without a path.
        info.countSubactionPaths = row.hands ? 2 : 0;
        info.subactionPaths = row.hands ? m_hands : nullptr;
        r = xrCreateAction(m_set, &info, &m_actions[i]);
        if (XR_FAILED(r))
            return VR_XR_ERROR(r, row.failure), false;
    }

    XrPath profile = XR_NULL_PATH;
    r = xrStringToPath(instance, "/interaction_profiles/oculus/touch_controller", &profile);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to get Oculus interaction profile"), false;
    XrActionSuggestedBinding bindings[16];
    for (int i = 0; i < 16; ++i) {
        // kBindings names the action by index, so the two hands' entries of an action share one
        // handle and differ in path.
        bindings[i].action = m_actions[kBindings[i].action];
        r = xrStringToPath(instance, kBindings[i].path, &bindings[i].binding);
        if (XR_FAILED(r))
            return VR_XR_ERROR(r, kBindingFailures[i]), false;
    }
    XrInteractionProfileSuggestedBinding suggested{XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING};
    suggested.interactionProfile = profile;
    suggested.countSuggestedBindings = 16;
    suggested.suggestedBindings = bindings;
    // A suggestion only: the runtime may bind the actions differently.
    r = xrSuggestInteractionProfileBindings(instance, &suggested);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to suggest bindings"), false;

    for (int h = 0; h < 2; ++h) {
        XrActionSpaceCreateInfo info{XR_TYPE_ACTION_SPACE_CREATE_INFO};
        info.subactionPath = m_hands[h];
        // Zero initialisation would leave an all-zero quaternion, which is no valid rotation. (0,
        // 0, 0, -1) turns by nothing, just as (0, 0, 0, 1) does, since q and -q are the same
        // rotation. The position stays at zero, so the space sits exactly on the tracked pose.
        info.poseInActionSpace.orientation = XrQuaternionf{0, 0, 0, -1};
        // One info serves both spaces of a hand; only the action is swapped before the second
        // call.
        info.action = m_actions[aimPose];
        r = xrCreateActionSpace(m_session, &info, &m_aimSpaces[h]);
        if (XR_FAILED(r))
            return VR_XR_ERROR(r, "Failed to create aim pose action space"), false;
        info.action = m_actions[gripPose];
        r = xrCreateActionSpace(m_session, &info, &m_gripSpaces[h]);
        if (XR_FAILED(r))
            return VR_XR_ERROR(r, "Failed to create grip pose action space"), false;
    }

    XrSessionActionSetsAttachInfo attach{XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO};
    attach.countActionSets = 1;
    attach.actionSets = &m_set;
    // A session accepts this call once, so further action sets would have to go into the same
    // attach.
    r = xrAttachSessionActionSets(m_session, &attach);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to attach action sets"), false;
    std::cout << "\u2705 InputVR initialized successfully.\n";
    return true;
}

// False means that an OpenXR call failed, not that there is no pose: an inactive action gives true
// and leaves the outputs as they were. The caller therefore has to pass zeroed outputs and look at
// valid, which is only ever set to 1 here.
bool InputVR::ReadPose(int action, int hand, XrSpace space, XrTime time, float position[3],
                       float orientation[4], uint8_t& valid, const char* stateFailed,
                       const char* locateFailed) {
    XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO};
    get.action = m_actions[action];
    get.subactionPath = m_hands[hand];
    XrActionStatePose state{XR_TYPE_ACTION_STATE_POSE};
    XrResult r = xrGetActionStatePose(m_session, &get, &state);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, stateFailed), false;
    // Happens, for example, when the controller is switched off.
    if (!state.isActive)
        return true;
    XrSpaceLocation loc{XR_TYPE_SPACE_LOCATION};
    // Gives the pose relative to m_space, predicted for the given display time.
    r = xrLocateSpace(space, m_space, time, &loc);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, locateFailed), false;
    // While tracking gives no valid position, the zeros from Poll stay and valid remains 0.
    if (loc.locationFlags & XR_SPACE_LOCATION_POSITION_VALID_BIT) {
        CopyPose(loc.pose, position, orientation);
        valid = 1;
    }
    return true;
}

void InputVR::PollPoses(InputData& out, const XrFrameState& frame) {
    // The same time Poll stores in out.time, so the hands are predicted for the moment the frame
    // is shown.
    const XrTime t = frame.predictedDisplayTime;
    for (int h = 0; h < 2; ++h) {
        HandData& hand = out.hands[h];
        // A failed aim pose leaves this hand's grip pose unread this frame.
        if (ReadPose(aimPose, h, m_aimSpaces[h], t, hand.aimPosition, hand.aimOrientation, hand.aimValid,
                     "Failed to get aim pose state", "Failed to locate aim pose space"))
            ReadPose(gripPose, h, m_gripSpaces[h], t, hand.gripPosition, hand.gripOrientation, hand.gripValid,
                     "Failed to get grip pose state", "Failed to locate grip pose space");
    }
}

// Tells a failed query (false, message logged) from an inactive input (true, value untouched). ok
// receives the same answer as the return value.
bool InputVR::GetFloat(int action, int hand, float& value, bool& ok, const char* message) {
    XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO};
    get.action = m_actions[action];
    get.subactionPath = m_hands[hand];
    XrActionStateFloat state{XR_TYPE_ACTION_STATE_FLOAT};
    const XrResult r = xrGetActionStateFloat(m_session, &get, &state);
    ok = XR_SUCCEEDED(r);
    if (!ok)
        VR_XR_ERROR(r, message);
    else if (state.isActive)
        value = state.currentState;
    return ok;
}

// On false the record is only partly filled: time, eyes and head position are already written
// before the first OpenXR call that can fail. Trouble with a pose, trigger, grip or stick is
// logged and the poll goes on; a failed sync or face button ends it.
bool InputVR::Poll(InputData& out, const XrFrameState& frame, const XrView views[2]) {
    // Later steps write only what is active, so without this an unused input would keep whatever
    // the caller's record held.
    std::memset(&out, 0, sizeof out);
    out.time = frame.predictedDisplayTime;
    for (int e = 0; e < 2; ++e)
        CopyPose(views[e].pose, out.eyePosition[e], out.eyeOrientation[e]);
    for (int e = 0; e < 2; ++e) {
        out.eyeFov[e][0] = views[e].fov.angleLeft;
        out.eyeFov[e][1] = views[e].fov.angleRight;
        out.eyeFov[e][2] = views[e].fov.angleUp;
        out.eyeFov[e][3] = views[e].fov.angleDown;
    }
    // The point on the floor midway between the eyes: x of 0.97 and 1.03 gives 1.00, and height is
    // set to 0.
    out.headFloor[0] = (out.eyePosition[0][0] + out.eyePosition[1][0]) / 2;
    out.headFloor[1] = 0;
    out.headFloor[2] = (out.eyePosition[0][2] + out.eyePosition[1][2]) / 2;

    // The null path activates the set for both hands at once.
    XrActiveActionSet active{m_set, XR_NULL_PATH};
    XrActionsSyncInfo sync{XR_TYPE_ACTIONS_SYNC_INFO};
    sync.countActiveActionSets = 1;
    sync.activeActionSets = &active;
    // Has to come before the state queries, which report the values of the latest sync. A session
    // without input focus is no failure here: the call returns a success code and the actions read
    // as inactive.
    XrResult r = xrSyncActions(m_session, &sync);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to sync actions"), false;

    PollPoses(out, frame);
    bool ok = false;
    // A failed trigger query skips this hand's grip value, but the other hand is still read.
    for (int h = 0; h < 2; ++h)
        if (GetFloat(trigger, h, out.hands[h].trigger, ok, "Failed to get trigger value state"))
            GetFloat(grip, h, out.hands[h].grip, ok, "Failed to get grip value state");
    for (int h = 0; h < 2; ++h) {
        XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO};
        get.action = m_actions[joystick];
        get.subactionPath = m_hands[h];
        XrActionStateVector2f stick{XR_TYPE_ACTION_STATE_VECTOR2F};
        r = xrGetActionStateVector2f(m_session, &get, &stick);
        if (XR_FAILED(r)) {
            VR_XR_ERROR(r, "Failed to get joystick state");
            // Skips this hand's stick click as well and goes on with the next hand.
            continue;
        }
        if (stick.isActive) {
            out.hands[h].joystick[0] = stick.currentState.x;
            out.hands[h].joystick[1] = stick.currentState.y;
        }
        // get is used again with its hand path, so the click comes from the same controller as the
        // stick.
        get.action = m_actions[joystickButton];
        XrActionStateBoolean click{XR_TYPE_ACTION_STATE_BOOLEAN};
        r = xrGetActionStateBoolean(m_session, &get, &click);
        if (XR_FAILED(r))
            VR_XR_ERROR(r, "Failed to get joystick button state");
        else if (click.isActive)
            out.hands[h].joystickPressed = click.currentState != 0;
    }
    const char* const buttonFailures[4] = {"Failed to get button A state", "Failed to get button B state",
                                           "Failed to get button X state", "Failed to get button Y state"};
    // Relies on the four button constants following each other as A, B, X, Y, the order of
    // out.buttons: b = 2 reads button X into buttons[2].
    for (int b = 0; b < 4; ++b) {
        // The sub-action path stays null because the button actions were created without any;
        // naming a hand would be an error.
        XrActionStateGetInfo get{XR_TYPE_ACTION_STATE_GET_INFO};
        get.action = m_actions[buttonA + b];
        XrActionStateBoolean state{XR_TYPE_ACTION_STATE_BOOLEAN};
        r = xrGetActionStateBoolean(m_session, &get, &state);
        if (XR_FAILED(r))
            return VR_XR_ERROR(r, buttonFailures[b]), false;
        // Stores 1 for a held button and 0 for a released or inactive one.
        out.buttons[b] = uint8_t(state.isActive && state.currentState);
    }
    return true;
}
