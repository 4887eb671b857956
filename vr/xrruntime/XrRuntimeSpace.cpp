// Spaces and views: the stage is the world; the head stands where the
// settings put it, the eyes half the eye distance to either side; hands are
// located through their pose actions.

#include <cmath>
#include <memory>

#include "vr/xrruntime/XrRuntime.h"

namespace xrrt {

namespace {

// A reference space or an action space in one type; reference counts only while action is null.
// The session is not owned: Drop removes its spaces before the session itself goes.
struct Space {
    Session* session = nullptr;
    XrReferenceSpaceType reference = XR_REFERENCE_SPACE_TYPE_STAGE;
    Action* action = nullptr;  // an action space when set
    // Null when the creator named no particular subaction path.
    XrPath subaction = XR_NULL_PATH;
    XrPosef pose{};  // in the reference space, or in the action's pose
};

Registry<Space> g_spaces;

XrVector3f Rotate(const XrQuaternionf& q, const XrVector3f& v) {
    // v + 2w (u x v) + 2 u x (u x v), u the vector part.
    const XrVector3f u{q.x, q.y, q.z};
    // t is 2 (u x v), worked out once because both remaining terms of the formula use it.
    const XrVector3f t{2 * (u.y * v.z - u.z * v.y), 2 * (u.z * v.x - u.x * v.z), 2 * (u.x * v.y - u.y * v.x)};
    // A quarter turn about y, q = (0, 0.707, 0, 0.707), takes v = (0, 0, -1) to (-1, 0, 0): t is
    // (-1.414, 0, 0), w * t adds -1 to x, and u x t adds 1 to z. A positive yaw thus turns forward
    // towards the left.
    return XrVector3f{v.x + q.w * t.x + (u.y * t.z - u.z * t.y), v.y + q.w * t.y + (u.z * t.x - u.x * t.z),
                      v.z + q.w * t.z + (u.x * t.y - u.y * t.x)};
}

// Compares the squared length, so the length itself may be off by about 0.0005: 1.0004 passes and
// 1.001 fails. An all-zero quaternion fails too, as do NaN and infinity.
bool IsUnit(const XrQuaternionf& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(n) && std::fabs(n - 1) < 1e-3f;
}

bool IsFinite(const XrVector3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The space in the stage; false when it cannot be located now.
bool SpaceInStage(const Space& sp, XrPosef& out) {
    // Only an action space can fail here, when ActionPose has no pose to give; reference spaces
    // are located at any time.
    if (sp.action) {
        XrPosef hand{};
        if (!ActionPose(*sp.session, sp.action, sp.subaction, hand))
            return false;
        // The space's own pose is applied inside the hand's frame, so its offset turns with the
        // hand.
        out = PoseMultiply(hand, sp.pose);
        return true;
    }
    // LOCAL and STAGE share the identity and so coincide; only VIEW follows the head.
    const XrPosef base = sp.reference == XR_REFERENCE_SPACE_TYPE_VIEW ? HeadPose(sp.session->instance->config)
                                                                      : PoseIdentity();
    out = PoseMultiply(base, sp.pose);
    return true;
}

// Position and orientation are reported as valid and tracked together; a space that cannot be
// located gets 0 instead.
constexpr XrSpaceLocationFlags kLocated =
    XR_SPACE_LOCATION_ORIENTATION_VALID_BIT | XR_SPACE_LOCATION_POSITION_VALID_BIT |
    XR_SPACE_LOCATION_ORIENTATION_TRACKED_BIT | XR_SPACE_LOCATION_POSITION_TRACKED_BIT;

}  // namespace

// Zero initialisation alone would leave w at 0, which is no rotation at all.
XrPosef PoseIdentity() {
    XrPosef p{};
    p.orientation.w = 1;
    return p;
}

// Applies b first and then a, so b is read as a pose within a's frame. The order matters: with a
// at (1, 0, 0) turned a quarter to the left and b at (0, 0, -1), the result lies at the origin.
XrPosef PoseMultiply(const XrPosef& a, const XrPosef& b) {
    const XrQuaternionf& q = a.orientation;
    const XrQuaternionf& r = b.orientation;
    XrPosef out;
    out.orientation = XrQuaternionf{
        q.w * r.x + q.x * r.w + q.y * r.z - q.z * r.y, q.w * r.y - q.x * r.z + q.y * r.w + q.z * r.x,
        q.w * r.z + q.x * r.y - q.y * r.x + q.z * r.w, q.w * r.w - q.x * r.x - q.y * r.y - q.z * r.z};
    const XrVector3f t = Rotate(q, b.position);
    out.position = XrVector3f{a.position.x + t.x, a.position.y + t.y, a.position.z + t.z};
    return out;
}

// The conjugate is the inverse only for a unit quaternion, which is why the create functions check
// IsUnit. The position is turned back and negated: an unrotated pose at (0, 1.6, 0) becomes (0,
// -1.6, 0).
XrPosef PoseInverse(const XrPosef& a) {
    XrPosef out;
    out.orientation = XrQuaternionf{-a.orientation.x, -a.orientation.y, -a.orientation.z, a.orientation.w};
    const XrVector3f t = Rotate(out.orientation, a.position);
    out.position = XrVector3f{-t.x, -t.y, -t.z};
    return out;
}

// headYaw is in radians, and a quaternion holds half the angle: a yaw of pi/2 gives y and w of
// about 0.707. There is no pitch or roll.
XrPosef HeadPose(const Config& c) {
    XrPosef p;
    p.orientation = XrQuaternionf{0, std::sin(c.headYaw / 2), 0, std::cos(c.headYaw / 2)};
    p.position = XrVector3f{c.head[0], c.head[1], c.head[2]};
    return p;
}

// Eye 0 is the left one. With ipd 0.064 the offsets are -0.032 and 0.032 along the head's own x
// axis, so the eyes swing round with the yaw.
XrPosef EyePose(const Config& c, int eye) {
    XrPosef offset = PoseIdentity();
    offset.position.x = (eye == 0 ? -0.5f : 0.5f) * c.ipd;
    return PoseMultiply(HeadPose(c), offset);
}

// Runs from the end, because Remove changes the list being walked.
void DestroySessionSpaces(const Session* s) {
    for (size_t i = g_spaces.live.size(); i-- > 0;)
        if (g_spaces.live[i]->session == s)
            g_spaces.Remove(g_spaces.live[i].get());
}

XRRT_API EnumerateReferenceSpaces(XrSession session, uint32_t capacity, uint32_t* count,
                                  XrReferenceSpaceType* spaces) {
    XRRT_LOCK;
    if (!FindSession(session))
        return XR_ERROR_HANDLE_INVALID;
    constexpr XrReferenceSpaceType kTypes[] = {XR_REFERENCE_SPACE_TYPE_VIEW, XR_REFERENCE_SPACE_TYPE_LOCAL,
                                               XR_REFERENCE_SPACE_TYPE_STAGE};
    // The count 3 has to match kTypes, which the callback indexes.
    return TwoCall(capacity, count, spaces, 3, [&](XrReferenceSpaceType& t, uint32_t i) { t = kTypes[i]; });
}

XRRT_API CreateReferenceSpace(XrSession session, const XrReferenceSpaceCreateInfo* info, XrSpace* space) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || !space || info->type != XR_TYPE_REFERENCE_SPACE_CREATE_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    if (info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_VIEW &&
        info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_LOCAL &&
        info->referenceSpaceType != XR_REFERENCE_SPACE_TYPE_STAGE)
        return XR_ERROR_REFERENCE_SPACE_UNSUPPORTED;
    // Poses are checked once here, since the later multiplying and inverting assume a unit
    // quaternion and finite numbers.
    if (!IsUnit(info->poseInReferenceSpace.orientation) || !IsFinite(info->poseInReferenceSpace.position))
        return XR_ERROR_POSE_INVALID;
    auto sp = std::make_unique<Space>();
    sp->session = s;
    sp->reference = info->referenceSpaceType;
    sp->pose = info->poseInReferenceSpace;
    *space = Registry<Space>::Handle<XrSpace>(g_spaces.Add(std::move(sp)));
    return XR_SUCCESS;
}

XRRT_API GetReferenceSpaceBoundsRect(XrSession session, XrReferenceSpaceType type, XrExtent2Df* bounds) {
    XRRT_LOCK;
    if (!FindSession(session))
        return XR_ERROR_HANDLE_INVALID;
    if (!bounds)
        return XR_ERROR_VALIDATION_FAILURE;
    // Without bounds the rectangle is zeroed before returning. For VIEW and LOCAL the result is
    // still a success code; only an unknown type is an error.
    if (type != XR_REFERENCE_SPACE_TYPE_STAGE) {
        *bounds = XrExtent2Df{0, 0};
        return type == XR_REFERENCE_SPACE_TYPE_VIEW || type == XR_REFERENCE_SPACE_TYPE_LOCAL
                   ? XR_SPACE_BOUNDS_UNAVAILABLE
                   : XR_ERROR_REFERENCE_SPACE_UNSUPPORTED;
    }
    *bounds = XrExtent2Df{4, 4};
    return XR_SUCCESS;
}

XRRT_API CreateActionSpace(XrSession session, const XrActionSpaceCreateInfo* info, XrSpace* space) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || !space || info->type != XR_TYPE_ACTION_SPACE_CREATE_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    Action* a = FindAction(info->action);
    if (!a)
        return XR_ERROR_HANDLE_INVALID;
    if (!IsPoseAction(a))
        return XR_ERROR_ACTION_TYPE_MISMATCH;
    // A null path is allowed and leaves the choice to ActionPose; a named one has to be among the
    // action's own subaction paths.
    if (info->subactionPath != XR_NULL_PATH && !ActionHasSubaction(a, info->subactionPath))
        return XR_ERROR_PATH_UNSUPPORTED;
    if (!IsUnit(info->poseInActionSpace.orientation) || !IsFinite(info->poseInActionSpace.position))
        return XR_ERROR_POSE_INVALID;
    auto sp = std::make_unique<Space>();
    sp->session = s;
    // Setting the action is what makes SpaceInStage treat this as an action space; reference then
    // keeps its unused default.
    sp->action = a;
    sp->subaction = info->subactionPath;
    sp->pose = info->poseInActionSpace;
    *space = Registry<Space>::Handle<XrSpace>(g_spaces.Add(std::move(sp)));
    return XR_SUCCESS;
}

XRRT_API LocateSpace(XrSpace space, XrSpace baseSpace, XrTime time, XrSpaceLocation* location) {
    XRRT_LOCK;
    Space* sp = g_spaces.Find(space);
    Space* base = g_spaces.Find(baseSpace);
    if (!sp || !base)
        return XR_ERROR_HANDLE_INVALID;
    if (!location || location->type != XR_TYPE_SPACE_LOCATION)
        return XR_ERROR_VALIDATION_FAILURE;
    // Only the sign of the time matters: the poses come from the settings and actions, so the
    // value itself is not used further.
    if (time <= 0)
        return XR_ERROR_TIME_INVALID;
    XrPosef a{}, b{};
    // A pose that is not to be had now is no error: the call succeeds with no flags set. Spaces of
    // different sessions are treated the same way.
    if (sp->session != base->session || !SpaceInStage(*sp, a) || !SpaceInStage(*base, b)) {
        location->locationFlags = 0;
        // Keeps the pose a proper rotation even for a caller that ignores the flags.
        location->pose = PoseIdentity();
        return XR_SUCCESS;
    }
    location->locationFlags = kLocated;
    // Both poses are in the stage, so the base is undone first and the space applied after: a at
    // (1, 1.6, 0) seen from an unrotated b at (0, 1.6, 0) lies at (1, 0, 0).
    location->pose = PoseMultiply(PoseInverse(b), a);
    return XR_SUCCESS;
}

XRRT_API DestroySpace(XrSpace space) {
    XRRT_LOCK;
    Space* sp = g_spaces.Find(space);
    if (!sp)
        return XR_ERROR_HANDLE_INVALID;
    g_spaces.Remove(sp);
    return XR_SUCCESS;
}

XRRT_API LocateViews(XrSession session, const XrViewLocateInfo* info, XrViewState* state, uint32_t capacity,
                     uint32_t* count, XrView* views) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_VIEW_LOCATE_INFO || !state || state->type != XR_TYPE_VIEW_STATE)
        return XR_ERROR_VALIDATION_FAILURE;
    if (info->viewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    if (info->displayTime <= 0)
        return XR_ERROR_TIME_INVALID;
    Space* sp = g_spaces.Find(info->space);
    // The space has to come from this same session; another session's space counts as a bad
    // handle.
    if (!sp || sp->session != s)
        return XR_ERROR_HANDLE_INVALID;
    // The whole array is checked before any view is written, including entries beyond the two that
    // exist.
    if (views && capacity > 0)
        for (uint32_t i = 0; i < capacity; ++i)
            if (views[i].type != XR_TYPE_VIEW)
                return XR_ERROR_VALIDATION_FAILURE;
    XrPosef base{};
    SpaceInStage(*sp, base);
    // Turns stage poses into poses in the asked space; worked out once and used for both eyes.
    const XrPosef toSpace = PoseInverse(base);
    const Config& c = s->instance->config;
    state->viewStateFlags = kLocated;
    return TwoCall(capacity, count, views, 2, [&](XrView& v, uint32_t i) {
        v.pose = PoseMultiply(toSpace, EyePose(c, int(i)));
        // The order is left, right, up, down, with left and down negative. Both eyes get the same
        // symmetric field, fovHalf to each side.
        v.fov = XrFovf{-c.fovHalf, c.fovHalf, c.fovHalf, -c.fovHalf};
    });
}

}  // namespace xrrt
