// Paths and the action system with one interaction profile, the touch
// controller: suggested bindings are checked against its inputs, and the
// states come from the settings' scripted controller values at the frame of
// the last sync.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "vr/xrruntime/XrRuntime.h"

namespace xrrt {

// A named group of actions that belongs to one instance and is held by g_sets.
// AttachSessionActionSets raises attached, and from then on CreateAction refuses to add to the
// set, so a session's set of actions cannot grow under it.
struct ActionSet {
    Instance* instance = nullptr;
    std::string name, localized;
    uint32_t priority = 0;
    bool attached = false;
};

// One action of a set. It points at its set without owning it, so it has to be removed before the
// set is; the instance is reached through the set. subactions holds distinct hand paths, as
// CreateAction refuses other paths and repeats.
struct Action {
    ActionSet* set = nullptr;
    std::string name, localized;
    XrActionType type = XR_ACTION_TYPE_BOOLEAN_INPUT;
    std::vector<XrPath> subactions;
};

namespace {

// The registries own the live records. Handles from the application are looked up here before use,
// so a stale or foreign handle ends in XR_ERROR_HANDLE_INVALID and is not dereferenced.
Registry<ActionSet> g_sets;
Registry<Action> g_actions;

constexpr const char* kTouchProfile = "/interaction_profiles/oculus/touch_controller";
const char* const kHands[2] = {"/user/hand/left", "/user/hand/right"};

// What an input delivers, which decides the action types it may be bound to (see Compatible).
enum class Kind { pose, value, click, touch, stick, haptic };

// One row of the profile's table. Hand 0 is left and 1 is right, the same indices as in kHands and
// in the per-hand arrays of Config.
struct Input {
    const char* path;  // after /user/hand/<hand>
    Kind kind;
    int hand;  // -1 both
};

// The touch controller's inputs and output.
const Input kTouchInputs[] = {
    {"/input/squeeze/value", Kind::value, -1},    {"/input/trigger/value", Kind::value, -1},
    {"/input/trigger/touch", Kind::touch, -1},    {"/input/thumbstick", Kind::stick, -1},
    {"/input/thumbstick/x", Kind::value, -1},     {"/input/thumbstick/y", Kind::value, -1},
    {"/input/thumbstick/click", Kind::click, -1}, {"/input/thumbstick/touch", Kind::touch, -1},
    {"/input/thumbrest/touch", Kind::touch, -1},  {"/input/grip/pose", Kind::pose, -1},
    {"/input/aim/pose", Kind::pose, -1},          {"/output/haptic", Kind::haptic, -1},
    {"/input/x/click", Kind::click, 0},           {"/input/x/touch", Kind::touch, 0},
    {"/input/y/click", Kind::click, 0},           {"/input/y/touch", Kind::touch, 0},
    {"/input/menu/click", Kind::click, 0},        {"/input/a/click", Kind::click, 1},
    {"/input/a/touch", Kind::touch, 1},           {"/input/b/click", Kind::click, 1},
    {"/input/b/touch", Kind::touch, 1},           {"/input/system/click", Kind::click, 1},
};

// The input a binding path names, and its hand; null when it is none.
const Input* TouchInput(const std::string& path, int& hand) {
    // Splits the path into a hand prefix and a remainder that must equal a table entry in full.
    // "/user/hand/left/input/x/click" has a prefix of 15 characters and leaves "/input/x/click",
    // found for hand 0; the same remainder after the right hand's prefix gives null, as x belongs
    // to the left. The hand argument is written on success alone.
    for (int h = 0; h < 2; ++h) {
        const size_t n = std::strlen(kHands[h]);
        if (path.compare(0, n, kHands[h]) != 0)
            continue;
        // The prefix matched, so the path has at least n characters and compare may start at n; on
        // a shorter string it would throw.
        for (const Input& in : kTouchInputs)
            if ((in.hand < 0 || in.hand == h) && path.compare(n, std::string::npos, in.path) == 0) {
                hand = h;
                return &in;
            }
    }
    return nullptr;
}

// Analog values and on/off inputs serve boolean and float actions alike: a boolean reads an analog
// value through the 0.5 threshold in GetActionStateBoolean, and a float reads a click as 0 or 1.
// Sticks, poses and haptics each fit one action type.
bool Compatible(XrActionType type, Kind kind) {
    switch (type) {
        case XR_ACTION_TYPE_POSE_INPUT:
            return kind == Kind::pose;
        case XR_ACTION_TYPE_VECTOR2F_INPUT:
            return kind == Kind::stick;
        case XR_ACTION_TYPE_FLOAT_INPUT:
        case XR_ACTION_TYPE_BOOLEAN_INPUT:
            return kind == Kind::value || kind == Kind::click || kind == Kind::touch;
        case XR_ACTION_TYPE_VIBRATION_OUTPUT:
            return kind == Kind::haptic;
        default:
            return false;
    }
}

// Capitals and '/' are not in the set. WellFormedPath handles the slashes itself, while
// WellFormedName thereby refuses them.
bool IsPathChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// Accepts '/' followed by components, with no slash at the end and room for the terminator within
// XR_MAX_PATH_LENGTH. The shortest valid path has two characters, such as "/a".
bool WellFormedPath(const char* text) {
    const size_t n = std::strlen(text);
    if (n < 2 || n >= XR_MAX_PATH_LENGTH || text[0] != '/' || text[n - 1] == '/')
        return false;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] == '/') {
            // No empty, "." or ".." component.
            size_t j = i + 1;
            // Finds the end of the component that starts after this slash. "/a/../b" fails at its
            // second slash, where the part is "..", while "/a..b" passes because dots are allowed
            // inside a longer component.
            while (j < n && text[j] != '/')
                ++j;
            const std::string part(text + i + 1, j - i - 1);
            if (part.empty() || part == "." || part == "..")
                return false;
        } else if (!IsPathChar(text[i])) {
            return false;
        }
    }
    return true;
}

// The name sits in a fixed array of the caller's struct, so the search for its end stops at most
// characters. Reaching that limit means there is no terminator, and the name is refused before
// anything reads it as a C string.
bool WellFormedName(const char* text, size_t most) {
    const size_t n = strnlen(text, most);
    if (n == 0 || n >= most)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!IsPathChar(text[i]))
            return false;
    return true;
}

// A path's number is its index plus one, which keeps 0 free for XR_NULL_PATH: the first string
// becomes 1. Equal strings get equal numbers, so paths can be compared as numbers elsewhere, and
// entries must not be moved or removed while the instance lives.
XrPath Intern(Instance& inst, const std::string& text) {
    for (size_t i = 0; i < inst.paths.size(); ++i)
        if (inst.paths[i] == text)
            return XrPath(i + 1);
    inst.paths.push_back(text);
    return XrPath(inst.paths.size());
}

// One source's value at a frame; active is false for a hand that is off.
struct Sample {
    bool active = false;
    float x = 0, y = 0;
};

// Reads the scripted settings for one input. Stick values depend on the frame; the others are the
// same at each frame. An input without a setting, such as the menu click or a pose, is active with
// the value 0 as long as its hand is on.
Sample SampleInput(const Config& c, const Input& in, int hand, int64_t frame) {
    Sample s;
    s.active = c.handOn[hand];
    if (!s.active)
        return s;
    const std::string p = in.path;
    if (p == "/input/squeeze/value") {
        s.x = c.squeeze[hand];
    } else if (p == "/input/trigger/value") {
        s.x = c.trigger[hand];
    } else if (p == "/input/trigger/touch") {
        // There is no separate setting for touch: a trigger pulled at all counts as touched, so
        // 0.1 gives 1 here although a boolean action bound to its value still reads false.
        s.x = c.trigger[hand] > 0 ? 1.0f : 0.0f;
    } else if (p == "/input/thumbstick") {
        StickAt(c, hand, frame, s.x, s.y);
    } else if (p == "/input/thumbstick/x" || p == "/input/thumbstick/y") {
        float x = 0, y = 0;
        StickAt(c, hand, frame, x, y);
        // The last character of the path tells the axis, x or y.
        s.x = p.back() == 'x' ? x : y;
    } else if (p == "/input/thumbstick/click") {
        s.x = c.stickClick[hand] ? 1.0f : 0.0f;
    } else if (p == "/input/a/click" || p == "/input/b/click" || p == "/input/x/click" ||
               p == "/input/y/click") {
        s.x = c.buttons[std::strchr("abxy", p[7]) - "abxy"] ? 1.0f : 0.0f;
    }
    return s;
}

// Tells whether the last sync covered this set for the hand asked about. A null path on either
// side stands for both hands, so a set synced for the left alone answers a query for the left or
// for no particular hand, but not one for the right.
bool SetIsActive(const Session& s, const ActionSet* set, XrPath subaction) {
    for (const auto& a : s.active)
        if (a.first == set &&
            (a.second == XR_NULL_PATH || subaction == XR_NULL_PATH || a.second == subaction))
            return true;
    return false;
}

// The action's sources for the session's last sync, combined: the largest
// magnitude wins (booleans: any held). XR_SUCCESS or why there is no state.
XrResult Combine(Session& s, const XrActionStateGetInfo* info, XrActionType want, Sample& now,
                 Sample& before) {
    if (!info || info->type != XR_TYPE_ACTION_STATE_GET_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    // The action must belong to the session's own instance, since its bindings and paths are
    // looked up in that instance below.
    Action* a = g_actions.Find(info->action);
    if (!a || a->set->instance != s.instance)
        return XR_ERROR_HANDLE_INVALID;
    if (a->type != want)
        return XR_ERROR_ACTION_TYPE_MISMATCH;
    bool attached = false;
    for (const ActionSet* set : s.attached)
        attached = attached || set == a->set;
    if (!attached)
        return XR_ERROR_ACTIONSET_NOT_ATTACHED;
    // A state may be asked for a hand only if the action was created with that hand among its
    // subaction paths.
    if (info->subactionPath != XR_NULL_PATH && !ActionHasSubaction(a, info->subactionPath))
        return XR_ERROR_PATH_UNSUPPORTED;
    // With -1 the bindings of both hands are combined; otherwise those of the other hand are
    // passed over.
    const int onlyHand =
        info->subactionPath == XR_NULL_PATH ? -1 : HandOfPath(*s.instance, info->subactionPath);
    // Both samples start inactive. Without focus at the last sync, or with the set not synced,
    // they stay so and the call still succeeds: the application sees isActive false, not an error.
    now = before = Sample();
    if (!s.focusedSync || !SetIsActive(s, a->set, info->subactionPath))
        return XR_SUCCESS;
    for (const auto& b : s.instance->touchBindings) {
        if (b.first != a)
            continue;
        int hand = -1;
        // The index is valid because SuggestInteractionProfileBindings stores a binding only after
        // PathString has found its path.
        const Input* in = TouchInput(s.instance->paths[b.second - 1], hand);
        if (!in || (onlyHand >= 0 && hand != onlyHand))
            continue;
        // Each source is read twice, at the synced frame and at the frame before it; the getters
        // derive their change flags from the two.
        for (int k = 0; k < 2; ++k) {
            Sample& out = k == 0 ? now : before;
            const Sample v = SampleInput(s.instance->config, *in, hand, s.syncFrame - k);
            if (!v.active)
                continue;
            // The first active source is taken even at 0, and a later one replaces it only when
            // strictly larger in magnitude. The sign survives: of 0.5 and -0.8 the result is -0.8,
            // and on a tie the earlier binding stays.
            if (!out.active || std::hypot(v.x, v.y) > std::hypot(out.x, out.y))
                out = v;
            out.active = true;
        }
    }
    return XR_SUCCESS;
}

// The display time of the synced frame: frame 3 gives the first display time plus three periods. A
// negative frame counts as 0, so the time does not fall before the first one.
XrTime SyncTime(const Session& s) {
    return kFirstDisplayTime + (s.syncFrame < 0 ? 0 : s.syncFrame) * kDisplayPeriod;
}

}  // namespace

Action* FindAction(XrAction handle) {
    return g_actions.Find(handle);
}

bool IsPoseAction(const Action* a) {
    return a->type == XR_ACTION_TYPE_POSE_INPUT;
}

bool ActionHasSubaction(const Action* a, XrPath path) {
    for (XrPath p : a->subactions)
        if (p == path)
            return true;
    return false;
}

// The path must be exactly a hand's top-level path. A null or unknown path, or a longer one such
// as "/user/hand/left/input/aim/pose", gives -1, which callers use as their check for a valid
// hand.
int HandOfPath(const Instance& inst, XrPath path) {
    const std::string* s = PathString(inst, path);
    for (int h = 0; h < 2; ++h)
        if (s && *s == kHands[h])
            return h;
    return -1;
}

// Undoes the numbering of Intern; 0 and numbers past the end give null. The pointer goes into the
// instance's path vector, so it must not be kept across an Intern, which may reallocate the
// vector.
const std::string* PathString(const Instance& inst, XrPath path) {
    return path >= 1 && path <= inst.paths.size() ? &inst.paths[path - 1] : nullptr;
}

// Finds where a pose action's hand is, for the same sync state that Combine uses. The first
// binding that is a pose input of a wanted, switched-on hand decides, and pose is left untouched
// when the result is false.
bool ActionPose(const Session& s, const Action* a, XrPath subaction, XrPosef& pose) {
    if (!s.focusedSync || !SetIsActive(s, a->set, subaction))
        return false;
    const int onlyHand = subaction == XR_NULL_PATH ? -1 : HandOfPath(*s.instance, subaction);
    const Config& c = s.instance->config;
    for (const auto& b : s.instance->touchBindings) {
        int hand = -1;
        const Input* in = b.first == a ? TouchInput(s.instance->paths[b.second - 1], hand) : nullptr;
        if (!in || in->kind != Kind::pose || (onlyHand >= 0 && hand != onlyHand) || !c.handOn[hand])
            continue;
        // Hands before the body, half a metre below the head; the grip a
        // little below the aim.
        const bool grip = std::strcmp(in->path, "/input/grip/pose") == 0;
        XrPosef offset = PoseIdentity();
        offset.position = XrVector3f{hand == 0 ? -0.2f : 0.2f, grip ? -0.55f : -0.5f, -0.3f};
        // The hand's place is derived from the configured head pose. The left grip's offset, for
        // example, is (-0.2, -0.55, -0.3), and the aim differs from it in height alone.
        pose = PoseMultiply(HeadPose(c), offset);
        return true;
    }
    return false;
}

// Actions go first, since finding their instance reads through their set. The loops run from the
// end so that a removal does not shift entries still to be visited.
void DestroyInstanceActions(const Instance* inst) {
    for (size_t i = g_actions.live.size(); i-- > 0;)
        if (g_actions.live[i]->set->instance == inst)
            g_actions.Remove(g_actions.live[i].get());
    for (size_t i = g_sets.live.size(); i-- > 0;)
        if (g_sets.live[i]->instance == inst)
            g_sets.Remove(g_sets.live[i].get());
}

XRRT_API StringToPath(XrInstance instance, const char* text, XrPath* path) {
    XRRT_LOCK;
    Instance* inst = FindInstance(instance);
    if (!inst)
        return XR_ERROR_HANDLE_INVALID;
    if (!text || !path)
        return XR_ERROR_VALIDATION_FAILURE;
    if (!WellFormedPath(text))
        return XR_ERROR_PATH_FORMAT_INVALID;
    // Intern searches the table from the start for each string, so the limit bounds the cost of a
    // lookup as well as the memory.
    if (inst->paths.size() >= 4096)
        return XR_ERROR_PATH_COUNT_EXCEEDED;
    *path = Intern(*inst, text);
    return XR_SUCCESS;
}

XRRT_API PathToString(XrInstance instance, XrPath path, uint32_t capacity, uint32_t* count, char* buffer) {
    XRRT_LOCK;
    Instance* inst = FindInstance(instance);
    if (!inst)
        return XR_ERROR_HANDLE_INVALID;
    const std::string* s = PathString(*inst, path);
    if (!s)
        return XR_ERROR_PATH_INVALID;
    // The count includes the terminating zero, written as the last item: "/user/hand/left" has 15
    // characters and reports 16.
    return TwoCall(capacity, count, buffer, uint32_t(s->size() + 1),
                   [&](char& c, uint32_t i) { c = i < s->size() ? (*s)[i] : '\0'; });
}

XRRT_API CreateActionSet(XrInstance instance, const XrActionSetCreateInfo* info, XrActionSet* set) {
    XRRT_LOCK;
    Instance* inst = FindInstance(instance);
    if (!inst)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || !set || info->type != XR_TYPE_ACTION_SET_CREATE_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    if (!WellFormedName(info->actionSetName, XR_MAX_ACTION_SET_NAME_SIZE))
        return XR_ERROR_NAME_INVALID;
    // Same bound as for the name: an empty text or one without a terminator in its array is
    // refused, which makes the string comparisons and copies below sound.
    const size_t ln = strnlen(info->localizedActionSetName, XR_MAX_LOCALIZED_ACTION_SET_NAME_SIZE);
    if (ln == 0 || ln >= XR_MAX_LOCALIZED_ACTION_SET_NAME_SIZE)
        return XR_ERROR_LOCALIZED_NAME_INVALID;
    // Names have to be unique within one instance; another instance may use the same ones.
    for (const auto& s : g_sets.live)
        if (s->instance == inst) {
            if (s->name == info->actionSetName)
                return XR_ERROR_NAME_DUPLICATED;
            if (s->localized == info->localizedActionSetName)
                return XR_ERROR_LOCALIZED_NAME_DUPLICATED;
        }
    auto s = std::make_unique<ActionSet>();
    s->instance = inst;
    s->name = info->actionSetName;
    s->localized = info->localizedActionSetName;
    s->priority = info->priority;
    *set = Registry<ActionSet>::Handle<XrActionSet>(g_sets.Add(std::move(s)));
    return XR_SUCCESS;
}

XRRT_API DestroyActionSet(XrActionSet set) {
    XRRT_LOCK;
    ActionSet* s = g_sets.Find(set);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    // The set's actions hold a pointer to it and are reached through it, so they are removed along
    // with it and before it.
    for (size_t i = g_actions.live.size(); i-- > 0;)
        if (g_actions.live[i]->set == s)
            g_actions.Remove(g_actions.live[i].get());
    g_sets.Remove(s);
    return XR_SUCCESS;
}

XRRT_API CreateAction(XrActionSet set, const XrActionCreateInfo* info, XrAction* action) {
    XRRT_LOCK;
    ActionSet* s = g_sets.Find(set);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || !action || info->type != XR_TYPE_ACTION_CREATE_INFO ||
        (info->countSubactionPaths > 0 && !info->subactionPaths))
        return XR_ERROR_VALIDATION_FAILURE;
    // Once a session has the set, its actions are fixed.
    if (s->attached)
        return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    if (!WellFormedName(info->actionName, XR_MAX_ACTION_NAME_SIZE))
        return XR_ERROR_NAME_INVALID;
    const size_t ln = strnlen(info->localizedActionName, XR_MAX_LOCALIZED_ACTION_NAME_SIZE);
    if (ln == 0 || ln >= XR_MAX_LOCALIZED_ACTION_NAME_SIZE)
        return XR_ERROR_LOCALIZED_NAME_INVALID;
    switch (info->actionType) {
        case XR_ACTION_TYPE_BOOLEAN_INPUT:
        case XR_ACTION_TYPE_FLOAT_INPUT:
        case XR_ACTION_TYPE_VECTOR2F_INPUT:
        case XR_ACTION_TYPE_POSE_INPUT:
        case XR_ACTION_TYPE_VIBRATION_OUTPUT:
            break;
        default:
            return XR_ERROR_VALIDATION_FAILURE;
    }
    // Uniqueness holds within the set, so two sets may each have an action of the same name.
    for (const auto& a : g_actions.live)
        if (a->set == s) {
            if (a->name == info->actionName)
                return XR_ERROR_NAME_DUPLICATED;
            if (a->localized == info->localizedActionName)
                return XR_ERROR_LOCALIZED_NAME_DUPLICATED;
        }
    // The record stays local until it is complete. A bad subaction path returns early and frees
    // it, and nothing half-built reaches g_actions.
    auto a = std::make_unique<Action>();
    for (uint32_t i = 0; i < info->countSubactionPaths; ++i) {
        const XrPath p = info->subactionPaths[i];
        // Subaction paths are limited to the two hands, each at most once; the list being built
        // serves as the record of what was seen.
        if (HandOfPath(*s->instance, p) < 0 || ActionHasSubaction(a.get(), p))
            return XR_ERROR_PATH_UNSUPPORTED;
        a->subactions.push_back(p);
    }
    a->set = s;
    a->name = info->actionName;
    a->localized = info->localizedActionName;
    a->type = info->actionType;
    *action = Registry<Action>::Handle<XrAction>(g_actions.Add(std::move(a)));
    return XR_SUCCESS;
}

XRRT_API DestroyAction(XrAction action) {
    XRRT_LOCK;
    Action* a = g_actions.Find(action);
    if (!a)
        return XR_ERROR_HANDLE_INVALID;
    // Bindings refer to actions by address. Left in place, they would point at a freed record, and
    // a later action allocated at the same address would inherit them. Going backwards keeps the
    // remaining indices right while erasing.
    auto& b = a->set->instance->touchBindings;
    for (size_t i = b.size(); i-- > 0;)
        if (b[i].first == a)
            b.erase(b.begin() + long(i));
    g_actions.Remove(a);
    return XR_SUCCESS;
}

XRRT_API SuggestInteractionProfileBindings(XrInstance instance,
                                           const XrInteractionProfileSuggestedBinding* suggested) {
    XRRT_LOCK;
    Instance* inst = FindInstance(instance);
    if (!inst)
        return XR_ERROR_HANDLE_INVALID;
    if (!suggested || suggested->type != XR_TYPE_INTERACTION_PROFILE_SUGGESTED_BINDING ||
        suggested->countSuggestedBindings == 0 || !suggested->suggestedBindings)
        return XR_ERROR_VALIDATION_FAILURE;
    const std::string* profile = PathString(*inst, suggested->interactionProfile);
    if (!profile)
        return XR_ERROR_PATH_INVALID;
    if (*profile != kTouchProfile)
        return XR_ERROR_PATH_UNSUPPORTED;
    // After any session of the instance has attached its sets, the bindings are frozen.
    if (inst->anySessionAttached)
        return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    // The suggestion is checked as a whole into a local list. One bad entry returns an error and
    // leaves the earlier bindings in force.
    std::vector<std::pair<const void*, XrPath>> bindings;
    for (uint32_t i = 0; i < suggested->countSuggestedBindings; ++i) {
        const XrActionSuggestedBinding& b = suggested->suggestedBindings[i];
        Action* a = g_actions.Find(b.action);
        if (!a || a->set->instance != inst)
            return XR_ERROR_HANDLE_INVALID;
        const std::string* path = PathString(*inst, b.binding);
        if (!path)
            return XR_ERROR_PATH_INVALID;
        int hand = -1;
        const Input* in = TouchInput(*path, hand);
        // The path must name an input the controller has on that hand, and of a kind the action's
        // type can read.
        if (!in || !Compatible(a->type, in->kind))
            return XR_ERROR_PATH_UNSUPPORTED;
        bindings.emplace_back(a, b.binding);
    }
    // A suggestion replaces the profile's earlier one.
    inst->touchBindings = bindings;
    return XR_SUCCESS;
}

XRRT_API AttachSessionActionSets(XrSession session, const XrSessionActionSetsAttachInfo* info) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_SESSION_ACTION_SETS_ATTACH_INFO || info->countActionSets == 0 ||
        !info->actionSets)
        return XR_ERROR_VALIDATION_FAILURE;
    // A session attaches once, with its sets in one call; a second call is refused even for other
    // sets.
    if (!s->attached.empty())
        return XR_ERROR_ACTIONSETS_ALREADY_ATTACHED;
    // Handles are resolved first and the flags set afterwards, so a bad handle late in the list
    // leaves no set marked as attached.
    std::vector<const ActionSet*> sets;
    for (uint32_t i = 0; i < info->countActionSets; ++i) {
        ActionSet* set = g_sets.Find(info->actionSets[i]);
        if (!set || set->instance != s->instance)
            return XR_ERROR_HANDLE_INVALID;
        sets.push_back(set);
    }
    for (const ActionSet* set : sets)
        const_cast<ActionSet*>(set)->attached = true;
    s->attached = sets;
    s->instance->anySessionAttached = true;
    return XR_SUCCESS;
}

XRRT_API GetCurrentInteractionProfile(XrSession session, XrPath topLevel, XrInteractionProfileState* state) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!state || state->type != XR_TYPE_INTERACTION_PROFILE_STATE)
        return XR_ERROR_VALIDATION_FAILURE;
    if (s->attached.empty())
        return XR_ERROR_ACTIONSET_NOT_ATTACHED;
    const int hand = HandOfPath(*s->instance, topLevel);
    if (hand < 0)
        return XR_ERROR_PATH_UNSUPPORTED;
    // XR_NULL_PATH is the answer for a hand that is off or when nothing has been bound; neither is
    // an error.
    state->interactionProfile = XR_NULL_PATH;
    // Bindings exist only after a suggestion that named this profile, so its path is already in
    // the table and Intern just finds its number.
    if (!s->instance->touchBindings.empty() && s->instance->config.handOn[hand])
        state->interactionProfile = Intern(*s->instance, kTouchProfile);
    return XR_SUCCESS;
}

// Fixes what the state getters will see until the next sync: the active sets, the frame, and
// whether the session had focus. The getters work from these fields and do not look at the current
// frame.
XRRT_API SyncActions(XrSession session, const XrActionsSyncInfo* info) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_ACTIONS_SYNC_INFO ||
        (info->countActiveActionSets > 0 && !info->activeActionSets))
        return XR_ERROR_VALIDATION_FAILURE;
    // Collected apart from the session, so an error in any entry keeps the result of the previous
    // sync intact.
    std::vector<std::pair<const ActionSet*, XrPath>> active;
    for (uint32_t i = 0; i < info->countActiveActionSets; ++i) {
        const XrActiveActionSet& a = info->activeActionSets[i];
        ActionSet* set = g_sets.Find(a.actionSet);
        if (!set || set->instance != s->instance)
            return XR_ERROR_HANDLE_INVALID;
        bool attached = false;
        for (const ActionSet* at : s->attached)
            attached = attached || at == set;
        if (!attached)
            return XR_ERROR_ACTIONSET_NOT_ATTACHED;
        // An active set may be narrowed to one hand; a null path leaves it open to both.
        if (a.subactionPath != XR_NULL_PATH && HandOfPath(*s->instance, a.subactionPath) < 0)
            return XR_ERROR_PATH_UNSUPPORTED;
        active.emplace_back(set, a.subactionPath);
    }
    s->active = active;
    s->syncFrame = CurrentFrame(*s);
    // Without focus the sync is still stored, but Combine and ActionPose then report everything as
    // inactive. XR_SESSION_NOT_FOCUSED is a success code in OpenXR, not a failure.
    s->focusedSync = s->running && s->state == XR_SESSION_STATE_FOCUSED;
    return s->focusedSync ? XR_SUCCESS : XR_SESSION_NOT_FOCUSED;
}

XRRT_API GetActionStateBoolean(XrSession session, const XrActionStateGetInfo* info,
                               XrActionStateBoolean* state) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!state || state->type != XR_TYPE_ACTION_STATE_BOOLEAN)
        return XR_ERROR_VALIDATION_FAILURE;
    Sample now, before;
    const XrResult r = Combine(*s, info, XR_ACTION_TYPE_BOOLEAN_INPUT, now, before);
    if (r != XR_SUCCESS)
        return r;
    state->isActive = now.active;
    // Strictly above one half: a trigger at 0.5 reads as not pressed, at 0.6 as pressed.
    state->currentState = now.active && now.x > 0.5f;
    // A change needs both frames active and on different sides of the threshold; moving from 0.6
    // to 0.9 is none. Without a change the time is 0.
    state->changedSinceLastSync = now.active && before.active && (now.x > 0.5f) != (before.x > 0.5f);
    state->lastChangeTime = state->changedSinceLastSync ? SyncTime(*s) : 0;
    return XR_SUCCESS;
}

XRRT_API GetActionStateFloat(XrSession session, const XrActionStateGetInfo* info, XrActionStateFloat* state) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!state || state->type != XR_TYPE_ACTION_STATE_FLOAT)
        return XR_ERROR_VALIDATION_FAILURE;
    Sample now, before;
    const XrResult r = Combine(*s, info, XR_ACTION_TYPE_FLOAT_INPUT, now, before);
    if (r != XR_SUCCESS)
        return r;
    state->isActive = now.active;
    state->currentState = now.active ? now.x : 0.0f;
    // Exact comparison is enough, as the values are scripted and not measured: an unchanged
    // setting gives the identical float.
    state->changedSinceLastSync = now.active && before.active && now.x != before.x;
    state->lastChangeTime = state->changedSinceLastSync ? SyncTime(*s) : 0;
    return XR_SUCCESS;
}

XRRT_API GetActionStateVector2f(XrSession session, const XrActionStateGetInfo* info,
                                XrActionStateVector2f* state) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!state || state->type != XR_TYPE_ACTION_STATE_VECTOR2F)
        return XR_ERROR_VALIDATION_FAILURE;
    Sample now, before;
    const XrResult r = Combine(*s, info, XR_ACTION_TYPE_VECTOR2F_INPUT, now, before);
    if (r != XR_SUCCESS)
        return r;
    state->isActive = now.active;
    state->currentState = now.active ? XrVector2f{now.x, now.y} : XrVector2f{0, 0};
    // With "lstick=0,1@10-20" as the stick's one script, a sync at frame 10 compares (0, 1) with
    // (0, 0) from frame 9 and reports a change; at frame 11 both are (0, 1) and it does not.
    state->changedSinceLastSync = now.active && before.active && (now.x != before.x || now.y != before.y);
    state->lastChangeTime = state->changedSinceLastSync ? SyncTime(*s) : 0;
    return XR_SUCCESS;
}

XRRT_API GetActionStatePose(XrSession session, const XrActionStateGetInfo* info, XrActionStatePose* state) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!state || state->type != XR_TYPE_ACTION_STATE_POSE)
        return XR_ERROR_VALIDATION_FAILURE;
    Sample now, before;
    // Pose samples carry no position. Combine is used for its checks and for whether a bound hand
    // is on; the pose itself comes from ActionPose.
    const XrResult r = Combine(*s, info, XR_ACTION_TYPE_POSE_INPUT, now, before);
    if (r != XR_SUCCESS)
        return r;
    state->isActive = now.active;
    return XR_SUCCESS;
}

XRRT_API EnumerateBoundSourcesForAction(XrSession session, const XrBoundSourcesForActionEnumerateInfo* info,
                                        uint32_t capacity, uint32_t* count, XrPath* sources) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_BOUND_SOURCES_FOR_ACTION_ENUMERATE_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    Action* a = g_actions.Find(info->action);
    if (!a || a->set->instance != s->instance)
        return XR_ERROR_HANDLE_INVALID;
    if (s->attached.empty())
        return XR_ERROR_ACTIONSET_NOT_ATTACHED;
    // Lists the binding paths as suggested, so an action bound on both hands gives two sources. An
    // action without bindings gives a count of 0 and success.
    std::vector<XrPath> bound;
    for (const auto& b : s->instance->touchBindings)
        if (b.first == a)
            bound.push_back(b.second);
    return TwoCall(capacity, count, sources, uint32_t(bound.size()),
                   [&](XrPath& p, uint32_t i) { p = bound[i]; });
}

XRRT_API GetInputSourceLocalizedName(XrSession session, const XrInputSourceLocalizedNameGetInfo* info,
                                     uint32_t capacity, uint32_t* count, char* buffer) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_INPUT_SOURCE_LOCALIZED_NAME_GET_INFO || info->whichComponents == 0)
        return XR_ERROR_VALIDATION_FAILURE;
    const std::string* path = PathString(*s->instance, info->sourcePath);
    if (!path)
        return XR_ERROR_PATH_INVALID;
    // The path text itself serves as the name, whichever components were asked for, as long as at
    // least one was.
    const std::string name = *path;
    return TwoCall(capacity, count, buffer, uint32_t(name.size() + 1),
                   [&](char& c, uint32_t i) { c = i < name.size() ? name[i] : '\0'; });
}

// Checks the arguments and the action's type and does nothing more: there is no motor to drive, so
// a valid request simply succeeds.
XRRT_API ApplyHapticFeedback(XrSession session, const XrHapticActionInfo* info,
                             const XrHapticBaseHeader* feedback) {
    XRRT_LOCK;
    if (!FindSession(session))
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_HAPTIC_ACTION_INFO || !feedback)
        return XR_ERROR_VALIDATION_FAILURE;
    Action* a = g_actions.Find(info->action);
    if (!a)
        return XR_ERROR_HANDLE_INVALID;
    return a->type == XR_ACTION_TYPE_VIBRATION_OUTPUT ? XR_SUCCESS : XR_ERROR_ACTION_TYPE_MISMATCH;
}

XRRT_API StopHapticFeedback(XrSession session, const XrHapticActionInfo* info) {
    // The same checks apply to stopping. The info pointer also fills the feedback argument, which
    // is merely tested for null, so its contents are not read as a haptic header; a null info is
    // refused as usual.
    return ApplyHapticFeedback(session, info, reinterpret_cast<const XrHapticBaseHeader*>(info));
}

}  // namespace xrrt
