#pragma once
// The project's headless OpenXR runtime: what its entry points share. One
// head-mounted system with two equal views and no display; Vulkan through
// XR_KHR_vulkan_enable, on the CPU device (lavapipe). Records are plain
// objects whose addresses are their handles; every handle passed in is
// checked against the live ones, all under one lock.
//
// STAVORA_XR_RUNTIME, for tests and the main job: items separated by ';'
// (XrRuntimeConfig.cpp lists them): the headset, the view sizes, the head
// pose, the controllers' scripted values, the swapchain formats and image
// count, the frame count after which the session ends, and the frames whose
// images are written as PNG files.

#include <openxr/openxr.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace xrrt {

inline constexpr XrSystemId kHmdSystem = 1;
inline constexpr const char* kRuntimeName = "Stavora headless runtime";
inline constexpr const char* kSystemName = "Stavora headless headset";
inline constexpr XrTime kFirstDisplayTime = 1000000000;  // 1 s
inline constexpr XrDuration kDisplayPeriod = 11111111;   // 90 Hz

// A stick's value over a range of frames (to -1: to the end).
struct StickScript {
    float x = 0, y = 0;
    int64_t from = 0, to = -1;
};

// What the environment asks of the runtime, read once per instance.
struct Config {
    bool hmd = true;
    uint32_t viewWidth[2] = {512, 512};
    uint32_t viewHeight[2] = {512, 512};
    // The session ends (stopping) after this many frames; 0: never.
    int64_t frames = 0;
    // Frames whose two eye images are written into pngFolder.
    std::vector<int64_t> shots;
    std::string pngFolder;
    float head[3] = {0, 1.6f, 0};
    float headYaw = 0;  // radians about +y
    float ipd = 0.064f;
    float fovHalf = 0.785398163f;  // 45 degrees each way
    bool handOn[2] = {true, true};
    std::vector<StickScript> sticks[2];
    float trigger[2] = {0, 0}, squeeze[2] = {0, 0};
    bool stickClick[2] = {false, false};
    bool buttons[4] = {false, false, false, false};   // A, B, X, Y
    std::vector<int64_t> formats = {43, 50, 44, 37};  // Vulkan formats, preferred first
    uint32_t images = 3;
    int64_t failAcquire = 0;  // the n-th image acquire of a session fails (1 = first)
};
// The settings; an item not understood is told on the error stream.
Config ReadConfig();
// The stick of a hand at a frame: the last item that covers it.
void StickAt(const Config& c, int hand, int64_t frame, float& x, float& y);

struct Session;
struct ActionSet;

struct Instance {
    Config config;
    bool vulkanEnable = false;       // XR_KHR_vulkan_enable was enabled
    bool systemAsked = false;        // xrGetSystem answered the system
    bool requirementsAsked = false;  // xrGetVulkanGraphicsRequirementsKHR was called
    std::vector<std::string> paths;  // XrPath n is paths[n - 1]
    std::deque<XrEventDataSessionStateChanged> events;
    // The interaction profile bindings suggested, per action: (action, path).
    std::vector<std::pair<const void*, XrPath>> touchBindings;
    bool anySessionAttached = false;
    const void* namedDevice = nullptr;  // the physical device xrGetVulkanGraphicsDeviceKHR named
};

// The one lock of the runtime's records, held by every entry for its whole call.
std::recursive_mutex& Lock();
#define XRRT_LOCK std::lock_guard<std::recursive_mutex> xrrtLock(Lock())

// Records by handle: the live ones of each kind.
template <class T>
struct Registry {
    std::vector<std::unique_ptr<T>> live;

    T* Add(std::unique_ptr<T> p) {
        live.push_back(std::move(p));
        return live.back().get();
    }
    template <class H>
    T* Find(H handle) const {
        if (handle == XR_NULL_HANDLE)
            return nullptr;
        for (const auto& p : live)
            if (reinterpret_cast<H>(p.get()) == handle)
                return p.get();
        return nullptr;
    }
    void Remove(const T* t) {
        for (size_t i = 0; i < live.size(); ++i)
            if (live[i].get() == t) {
                live.erase(live.begin() + long(i));
                return;
            }
    }
    template <class H>
    static H Handle(T* t) {
        return reinterpret_cast<H>(t);
    }
};

// The live instance of a handle, or null.
Instance* FindInstance(XrInstance handle);
// The instance and system checked together: XR_SUCCESS or the error to
// answer.
XrResult CheckSystem(XrInstance handle, XrSystemId system, Instance** out);

// ---- sessions (XrRuntimeSession.cpp, XrRuntimeFrame.cpp)

struct VulkanSession;  // the application's device and the capture objects
struct Swapchain;

struct Session {
    Instance* instance = nullptr;
    XrSessionState state = XR_SESSION_STATE_UNKNOWN;
    bool running = false;
    bool exitRequested = false;
    std::unique_ptr<VulkanSession, void (*)(VulkanSession*)> vulkan{nullptr, nullptr};
    int64_t waited = 0;  // frames waited for; the frame in hand is waited - 1
    int64_t begun = -1;  // the frame begun and not yet ended, -1 for none
    int64_t lastBegun = -1;
    int64_t ended = 0;
    int64_t acquires = 0;
    std::vector<const ActionSet*> attached;
    std::vector<std::pair<const ActionSet*, XrPath>> active;  // of the last sync
    int64_t syncFrame = -1;
    bool focusedSync = false;
};

Session* FindSession(XrSession handle);
// Queues a state change and sets it.
void SetState(Session& s, XrSessionState state);
// The frame the session is in: the one begun, else the last waited.
int64_t CurrentFrame(const Session& s);

// ---- swapchains (XrRuntimeSwapchain.cpp): what the frame end asks of them
Swapchain* FindSwapchain(XrSwapchain handle);
Session* SwapchainSession(const Swapchain* sc);
bool SwapchainReleased(const Swapchain* sc);
void SwapchainExtent(const Swapchain* sc, int32_t& width, int32_t& height, uint32_t& arraySize);
// Copies the last released image on the application's queue and writes it
// as a PNG file; false, told on the error stream, when it cannot.
bool CaptureSwapchain(Swapchain* sc, const std::string& path);
void DestroySessionSwapchains(Session* s, bool withDevice);
// Every session of an instance, without Vulkan calls.
void DestroyInstanceSessions(const Instance* inst);
// Writes 8-bit BGRA rows as a PNG file (XrRuntimePng.cpp).
bool WritePngBgra(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels,
                  uint32_t rowBytes);

// ---- poses and spaces (XrRuntimeSpace.cpp)
XrPosef PoseIdentity();
XrPosef PoseMultiply(const XrPosef& a, const XrPosef& b);  // a then b in a's frame
XrPosef PoseInverse(const XrPosef& a);
// The head and the eyes in the stage space.
XrPosef HeadPose(const Config& c);
XrPosef EyePose(const Config& c, int eye);
void DestroySessionSpaces(const Session* s);

// ---- actions (XrRuntimeAction.cpp): what the spaces ask of them
struct Action;
Action* FindAction(XrAction handle);
bool IsPoseAction(const Action* a);
bool ActionHasSubaction(const Action* a, XrPath path);
// Whether the pose action is bound and active for the hand of path (null:
// its first bound hand), and that hand's pose in the stage space.
bool ActionPose(const Session& s, const Action* a, XrPath subaction, XrPosef& pose);
// The hand (0 left, 1 right) of a top-level user path, -1 for another.
int HandOfPath(const Instance& inst, XrPath path);
const std::string* PathString(const Instance& inst, XrPath path);
void DestroyInstanceActions(const Instance* inst);

// Fills a two-call array: XR_ERROR_SIZE_INSUFFICIENT when the capacity is
// neither 0 nor enough, else the count (and the items when asked).
template <class V, class F>
XrResult TwoCall(uint32_t capacity, uint32_t* count, V* items, uint32_t n, F fill) {
    if (!count)
        return XR_ERROR_VALIDATION_FAILURE;
    *count = n;
    if (capacity == 0)
        return XR_SUCCESS;
    if (capacity < n || !items)
        return capacity < n ? XR_ERROR_SIZE_INSUFFICIENT : XR_ERROR_VALIDATION_FAILURE;
    for (uint32_t i = 0; i < n; ++i)
        fill(items[i], i);
    return XR_SUCCESS;
}

// The runtime's functions by name (XrRuntimeEntry.cpp); null for one it
// does not have.
PFN_xrVoidFunction FindFunction(const char* name);

#define XRRT_API XRAPI_ATTR XrResult XRAPI_CALL

// ---- instance and system (XrRuntimeInstance.cpp, XrRuntimeSystem.cpp)
XRRT_API EnumerateInstanceExtensionProperties(const char* layerName, uint32_t capacity, uint32_t* count,
                                              XrExtensionProperties* props);
XRRT_API CreateInstance(const XrInstanceCreateInfo* info, XrInstance* instance);
XRRT_API DestroyInstance(XrInstance instance);
XRRT_API GetInstanceProperties(XrInstance instance, XrInstanceProperties* props);
XRRT_API PollEvent(XrInstance instance, XrEventDataBuffer* event);
XRRT_API ResultToString(XrInstance instance, XrResult value, char buffer[XR_MAX_RESULT_STRING_SIZE]);
XRRT_API StructureTypeToString(XrInstance instance, XrStructureType value,
                               char buffer[XR_MAX_STRUCTURE_NAME_SIZE]);
XRRT_API GetSystem(XrInstance instance, const XrSystemGetInfo* info, XrSystemId* system);
XRRT_API GetSystemProperties(XrInstance instance, XrSystemId system, XrSystemProperties* props);
XRRT_API EnumerateViewConfigurations(XrInstance instance, XrSystemId system, uint32_t capacity,
                                     uint32_t* count, XrViewConfigurationType* types);
XRRT_API GetViewConfigurationProperties(XrInstance instance, XrSystemId system, XrViewConfigurationType type,
                                        XrViewConfigurationProperties* props);
XRRT_API EnumerateViewConfigurationViews(XrInstance instance, XrSystemId system, XrViewConfigurationType type,
                                         uint32_t capacity, uint32_t* count, XrViewConfigurationView* views);
XRRT_API EnumerateEnvironmentBlendModes(XrInstance instance, XrSystemId system, XrViewConfigurationType type,
                                        uint32_t capacity, uint32_t* count, XrEnvironmentBlendMode* modes);

// ---- sessions and frames
XRRT_API CreateSession(XrInstance instance, const XrSessionCreateInfo* info, XrSession* session);
XRRT_API DestroySession(XrSession session);
XRRT_API BeginSession(XrSession session, const XrSessionBeginInfo* info);
XRRT_API EndSession(XrSession session);
XRRT_API RequestExitSession(XrSession session);
XRRT_API WaitFrame(XrSession session, const XrFrameWaitInfo* info, XrFrameState* state);
XRRT_API BeginFrame(XrSession session, const XrFrameBeginInfo* info);
XRRT_API EndFrame(XrSession session, const XrFrameEndInfo* info);
XRRT_API LocateViews(XrSession session, const XrViewLocateInfo* info, XrViewState* state, uint32_t capacity,
                     uint32_t* count, XrView* views);

// ---- spaces
XRRT_API EnumerateReferenceSpaces(XrSession session, uint32_t capacity, uint32_t* count,
                                  XrReferenceSpaceType* spaces);
XRRT_API CreateReferenceSpace(XrSession session, const XrReferenceSpaceCreateInfo* info, XrSpace* space);
XRRT_API GetReferenceSpaceBoundsRect(XrSession session, XrReferenceSpaceType type, XrExtent2Df* bounds);
XRRT_API CreateActionSpace(XrSession session, const XrActionSpaceCreateInfo* info, XrSpace* space);
XRRT_API LocateSpace(XrSpace space, XrSpace baseSpace, XrTime time, XrSpaceLocation* location);
XRRT_API DestroySpace(XrSpace space);

// ---- swapchains
XRRT_API EnumerateSwapchainFormats(XrSession session, uint32_t capacity, uint32_t* count, int64_t* formats);
XRRT_API CreateSwapchain(XrSession session, const XrSwapchainCreateInfo* info, XrSwapchain* swapchain);
XRRT_API DestroySwapchain(XrSwapchain swapchain);
XRRT_API EnumerateSwapchainImages(XrSwapchain swapchain, uint32_t capacity, uint32_t* count,
                                  XrSwapchainImageBaseHeader* images);
XRRT_API AcquireSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageAcquireInfo* info,
                               uint32_t* index);
XRRT_API WaitSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageWaitInfo* info);
XRRT_API ReleaseSwapchainImage(XrSwapchain swapchain, const XrSwapchainImageReleaseInfo* info);

// ---- paths and actions
XRRT_API StringToPath(XrInstance instance, const char* text, XrPath* path);
XRRT_API PathToString(XrInstance instance, XrPath path, uint32_t capacity, uint32_t* count, char* buffer);
XRRT_API CreateActionSet(XrInstance instance, const XrActionSetCreateInfo* info, XrActionSet* set);
XRRT_API DestroyActionSet(XrActionSet set);
XRRT_API CreateAction(XrActionSet set, const XrActionCreateInfo* info, XrAction* action);
XRRT_API DestroyAction(XrAction action);
XRRT_API SuggestInteractionProfileBindings(XrInstance instance,
                                           const XrInteractionProfileSuggestedBinding* suggested);
XRRT_API AttachSessionActionSets(XrSession session, const XrSessionActionSetsAttachInfo* info);
XRRT_API GetCurrentInteractionProfile(XrSession session, XrPath topLevel, XrInteractionProfileState* state);
XRRT_API GetActionStateBoolean(XrSession session, const XrActionStateGetInfo* info,
                               XrActionStateBoolean* state);
XRRT_API GetActionStateFloat(XrSession session, const XrActionStateGetInfo* info, XrActionStateFloat* state);
XRRT_API GetActionStateVector2f(XrSession session, const XrActionStateGetInfo* info,
                                XrActionStateVector2f* state);
XRRT_API GetActionStatePose(XrSession session, const XrActionStateGetInfo* info, XrActionStatePose* state);
XRRT_API SyncActions(XrSession session, const XrActionsSyncInfo* info);
XRRT_API EnumerateBoundSourcesForAction(XrSession session, const XrBoundSourcesForActionEnumerateInfo* info,
                                        uint32_t capacity, uint32_t* count, XrPath* sources);
XRRT_API GetInputSourceLocalizedName(XrSession session, const XrInputSourceLocalizedNameGetInfo* info,
                                     uint32_t capacity, uint32_t* count, char* buffer);
XRRT_API ApplyHapticFeedback(XrSession session, const XrHapticActionInfo* info,
                             const XrHapticBaseHeader* feedback);
XRRT_API StopHapticFeedback(XrSession session, const XrHapticActionInfo* info);

}  // namespace xrrt
