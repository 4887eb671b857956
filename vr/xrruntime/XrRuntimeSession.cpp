// Sessions: made on the application's Vulkan device and ready at once, so
// the application may begin right away; begun, they are focused. The
// session asks the application to stop once its scripted frames are done
// (or on its request), ends and then exits.

#include <cstdio>
#include <memory>

#include "vr/xrruntime/XrRuntime.h"
#include "vr/xrruntime/XrRuntimeVulkan.h"

namespace xrrt {

namespace {

// Owns each session from CreateSession until Drop removes it.
Registry<Session> g_sessions;

// The binding may sit anywhere in the next chain, behind structures of other types. A null chain
// gives null.
const XrGraphicsBindingVulkanKHR* FindBinding(const void* next) {
    for (auto* n = static_cast<const XrBaseInStructure*>(next); n; n = n->next)
        if (n->type == XR_TYPE_GRAPHICS_BINDING_VULKAN_KHR)
            return reinterpret_cast<const XrGraphicsBindingVulkanKHR*>(n);
    return nullptr;
}

// Takes a session apart in order of dependence: swapchains and spaces refer to the session, so
// they go while it and its Vulkan part still exist.
void Drop(Session* s, bool withDevice) {
    // Set before the reset below, because DeleteVulkanSession reads it to decide whether Vulkan
    // may still be called.
    if (s->vulkan)
        s->vulkan->deviceAlive = withDevice;
    DestroySessionSwapchains(s, withDevice);
    DestroySessionSpaces(s);
    s->vulkan.reset();
    g_sessions.Remove(s);
}

}  // namespace

// With deviceAlive false the fence and pool are left alone, as their device may be gone; the
// struct itself is freed either way. The device is the application's and is not destroyed here.
void DeleteVulkanSession(VulkanSession* v) {
    if (v && v->deviceAlive && v->device != VK_NULL_HANDLE) {
        if (v->fence != VK_NULL_HANDLE)
            vkDestroyFence(v->device, v->fence, nullptr);
        if (v->pool != VK_NULL_HANDLE)
            vkDestroyCommandPool(v->device, v->pool, nullptr);
    }
    delete v;
}

Session* FindSession(XrSession handle) {
    // Callers such as WaitFrame hold the lock already, so it has to allow a second take on the
    // same thread.
    XRRT_LOCK;
    return g_sessions.Find(handle);
}

// Changes the state and queues the matching event together. The transition itself is not checked;
// that is left to the callers.
void SetState(Session& s, XrSessionState state) {
    s.state = state;
    XrEventDataSessionStateChanged e{XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED};
    e.session = Registry<Session>::Handle<XrSession>(&s);
    e.state = state;
    // The time of the next frame to be waited for: with waited at 3, three periods after
    // kFirstDisplayTime.
    e.time = kFirstDisplayTime + s.waited * kDisplayPeriod;
    // A program that never polls keeps a bounded queue: the oldest go.
    if (s.instance->events.size() >= 64)
        s.instance->events.pop_front();
    s.instance->events.push_back(e);
}

// The open frame, or else the last one waited for: begun -1 and waited 5 give 4. With no frame
// open and waited at 0 the result is -1.
int64_t CurrentFrame(const Session& s) {
    return s.begun >= 0 ? s.begun : s.waited - 1;
}

// Passes false, so that no Vulkan call is made for the fence and pool. Counting down keeps the
// indexes still to come right while Drop removes entries.
void DestroyInstanceSessions(const Instance* inst) {
    for (size_t i = g_sessions.live.size(); i-- > 0;)
        if (g_sessions.live[i]->instance == inst)
            Drop(g_sessions.live[i].get(), false);
}

XRRT_API CreateSession(XrInstance instance, const XrSessionCreateInfo* info, XrSession* session) {
    XRRT_LOCK;
    if (!FindInstance(instance))
        return XR_ERROR_HANDLE_INVALID;
    if (!info || !session || info->type != XR_TYPE_SESSION_CREATE_INFO || info->createFlags != 0)
        return XR_ERROR_VALIDATION_FAILURE;
    Instance* inst = nullptr;
    const XrResult r = CheckSystem(instance, info->systemId, &inst);
    if (r != XR_SUCCESS)
        return r;
    const XrGraphicsBindingVulkanKHR* b = FindBinding(info->next);
    if (!inst->vulkanEnable || !b)
        return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    // The graphics requirements have to be asked for before a session is made; this flag enforces
    // that order.
    if (!inst->requirementsAsked)
        return XR_ERROR_GRAPHICS_REQUIREMENTS_CALL_MISSING;
    // The physical device has to be the one recorded for this instance, so another GPU is refused
    // even if its handle is good.
    if (b->instance == VK_NULL_HANDLE || b->device == VK_NULL_HANDLE || b->physicalDevice == VK_NULL_HANDLE ||
        b->physicalDevice != inst->namedDevice)
        return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    // A null array makes Vulkan return just the count. With 3 families, index 2 is the last one
    // accepted.
    uint32_t families = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(b->physicalDevice, &families, nullptr);
    if (b->queueFamilyIndex >= families)
        return XR_ERROR_GRAPHICS_DEVICE_INVALID;
    // One session per instance: the old one has to be destroyed before another can be made.
    for (const auto& s : g_sessions.live)
        if (s->instance == inst)
            return XR_ERROR_LIMIT_REACHED;
    auto s = std::make_unique<Session>();
    s->instance = inst;
    s->vulkan =
        std::unique_ptr<VulkanSession, void (*)(VulkanSession*)>(new VulkanSession, DeleteVulkanSession);
    // These handles are borrowed, so the application must keep its device until the session is
    // destroyed.
    s->vulkan->instance = b->instance;
    s->vulkan->physicalDevice = b->physicalDevice;
    s->vulkan->device = b->device;
    s->vulkan->queueFamily = b->queueFamilyIndex;
    vkGetDeviceQueue(b->device, b->queueFamilyIndex, b->queueIndex, &s->vulkan->queue);
    // s is empty after the move; made points at the session the registry now owns.
    Session* made = g_sessions.Add(std::move(s));
    // Both steps are queued as events, and READY is the state BeginSession asks for.
    SetState(*made, XR_SESSION_STATE_IDLE);
    SetState(*made, XR_SESSION_STATE_READY);
    *session = Registry<Session>::Handle<XrSession>(made);
    return XR_SUCCESS;
}

XRRT_API DestroySession(XrSession session) {
    XRRT_LOCK;
    Session* s = g_sessions.Find(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    Drop(s, true);
    return XR_SUCCESS;
}

XRRT_API BeginSession(XrSession session, const XrSessionBeginInfo* info) {
    XRRT_LOCK;
    Session* s = g_sessions.Find(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_SESSION_BEGIN_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    // Tested before the state, so a second begin reports a running session and not an unready one.
    if (s->running)
        return XR_ERROR_SESSION_RUNNING;
    if (info->primaryViewConfigurationType != XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO)
        return XR_ERROR_VIEW_CONFIGURATION_TYPE_UNSUPPORTED;
    if (s->state != XR_SESSION_STATE_READY)
        return XR_ERROR_SESSION_NOT_READY;
    s->running = true;
    // The session passes through all three states without waiting for a frame, and stays in
    // FOCUSED.
    SetState(*s, XR_SESSION_STATE_SYNCHRONIZED);
    SetState(*s, XR_SESSION_STATE_VISIBLE);
    SetState(*s, XR_SESSION_STATE_FOCUSED);
    return XR_SUCCESS;
}

XRRT_API EndSession(XrSession session) {
    XRRT_LOCK;
    Session* s = g_sessions.Find(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!s->running)
        return XR_ERROR_SESSION_NOT_RUNNING;
    // STOPPING comes from RequestExitSession or from the scripted count in EndFrame.
    if (s->state != XR_SESSION_STATE_STOPPING)
        return XR_ERROR_SESSION_NOT_STOPPING;
    s->running = false;
    // Drops a frame that was begun but not ended.
    s->begun = -1;
    // The state stays EXITING, so this session cannot be begun again; a new one has to be made.
    SetState(*s, XR_SESSION_STATE_IDLE);
    SetState(*s, XR_SESSION_STATE_EXITING);
    return XR_SUCCESS;
}

XRRT_API RequestExitSession(XrSession session) {
    XRRT_LOCK;
    Session* s = g_sessions.Find(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!s->running)
        return XR_ERROR_SESSION_NOT_RUNNING;
    s->exitRequested = true;
    // A stop already under way queues no second event.
    if (s->state != XR_SESSION_STATE_STOPPING)
        SetState(*s, XR_SESSION_STATE_STOPPING);
    return XR_SUCCESS;
}

}  // namespace xrrt
