// The session, its space, the frame scope and end, and the render loop
// (SessionVR.h).

#include "vr/viewer/SessionVR.h"

#include <iostream>
#include <memory>
#include <thread>

#include "vr/viewer/ComputeVR.h"
#include "vr/viewer/ViewerLog.h"

// The buffers can take *this because the DeviceVR base is already built. Nothing is thrown for a
// failed session or space; the object stays usable enough to be asked, and IsValid gives the
// outcome.
SessionVR::SessionVR(const BuffersVRCapacity& capacity) {
    m_buffers = std::make_unique<BuffersVR>(*this, capacity);
    if (CreateSession() && CreateSpace())
        std::cout << "\u2705 OpenXR session initialized successfully.\n";
}

bool SessionVR::CreateSession() {
    const XrInstance instance = Xr().Instance();
    if (instance == XR_NULL_HANDLE || !DeviceVR::IsValid())
        return false;
    // An extension function has to be fetched through the instance. The call itself is compulsory:
    // OpenXR refuses xrCreateSession with a Vulkan binding until the graphics requirements have
    // been queried for that system. The version limits returned in req are not compared with the
    // device here.
    PFN_xrGetVulkanGraphicsRequirementsKHR requirements = nullptr;
    XrResult r = xrGetInstanceProcAddr(instance, "xrGetVulkanGraphicsRequirementsKHR",
                                       reinterpret_cast<PFN_xrVoidFunction*>(&requirements));
    if (XR_FAILED(r) || !requirements)
        return VR_XR_ERROR(r, "Failed to load `xrGetVulkanGraphicsRequirementsKHR` function!"), false;
    XrGraphicsRequirementsVulkanKHR req{XR_TYPE_GRAPHICS_REQUIREMENTS_VULKAN_KHR};
    r = requirements(instance, Xr().System(), &req);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to get Vulkan graphics requirements!"), false;
    std::cout << "\u2705 Vulkan Graphics Requirements retrieved successfully.\n";
    const XrGraphicsBindingVulkanKHR binding = GetGraphicsBinding();
    XrSessionCreateInfo info{XR_TYPE_SESSION_CREATE_INFO};
    // The binding is chained by address, so it must stay in scope until xrCreateSession has
    // returned.
    info.next = &binding;
    info.systemId = Xr().System();
    r = xrCreateSession(instance, &info, &m_session);
    if (XR_FAILED(r)) {
        // Put back to null so that IsValid and the destructor can rely on the handle. When only
        // the begin below fails, the handle is kept: the space is then never made, IsValid is
        // false, and the destructor still destroys the session.
        m_session = XR_NULL_HANDLE;
        return VR_XR_ERROR(r, "Failed to create OpenXR session"), false;
    }
    XrSessionBeginInfo begin{XR_TYPE_SESSION_BEGIN_INFO};
    begin.primaryViewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
    r = xrBeginSession(m_session, &begin);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "Failed to begin OpenXR session! Error: "), false;
    return true;
}

bool SessionVR::CreateSpace() {
    XrReferenceSpaceCreateInfo info{XR_TYPE_REFERENCE_SPACE_CREATE_INFO};
    info.referenceSpaceType = XR_REFERENCE_SPACE_TYPE_STAGE;
    // A quaternion and its negative describe the same rotation, so (0, 0, 0, -1) is the identity,
    // just as (0, 0, 0, 1) is. With the position left at zero, the space coincides with the
    // runtime's STAGE space.
    info.poseInReferenceSpace.orientation = XrQuaternionf{0, 0, 0, -1};
    const XrResult r = xrCreateReferenceSpace(m_session, &info, &m_space);
    if (XR_FAILED(r)) {
        m_space = XR_NULL_HANDLE;
        return VR_XR_ERROR(r, "\u274C Failed to create reference space!"), false;
    }
    return true;
}

bool SessionVR::IsValid() const {
    // The base's test must be named in full, since a plain IsValid() would call this method again
    // without end.
    return DeviceVR::IsValid() && m_buffers && m_buffers->IsValid() && m_session != XR_NULL_HANDLE &&
           m_space != XR_NULL_HANDLE;
}

SessionVR::~SessionVR() {
    // A handle never made is not passed (the validation layer would refuse
    // it); its call is told as the runtime answers a null handle.
    if (m_space != XR_NULL_HANDLE)
        xrDestroySpace(m_space);
    XrResult r = m_session != XR_NULL_HANDLE ? xrEndSession(m_session) : XR_ERROR_HANDLE_INVALID;
    if (XR_FAILED(r))
        std::cerr << "Failed to end XR session: " << r << "\n";
    else
        std::cout << "XR session ended successfully.\n";
    r = m_session != XR_NULL_HANDLE ? xrDestroySession(m_session) : XR_ERROR_HANDLE_INVALID;
    if (XR_FAILED(r))
        std::cerr << "Failed to destroy XR session: " << r << "\n";
    else
        std::cout << "XR session destroyed successfully.\n";
    // The buffers refer to the device, which is the base class and is torn down after this body,
    // so they must go now.
    m_buffers.reset();
}

bool SessionVR::StopRequested() {
    XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
    // Drains the queue until a stop is found. An empty queue answers XR_EVENT_UNAVAILABLE, which
    // is a success code but not XR_SUCCESS, so the comparison is exact instead of using XR_FAILED.
    while (xrPollEvent(Xr().Instance(), &event) == XR_SUCCESS) {
        if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED) {
            const auto& changed = reinterpret_cast<const XrEventDataSessionStateChanged&>(event);
            if (changed.state == XR_SESSION_STATE_STOPPING || changed.state == XR_SESSION_STATE_EXITING ||
                changed.state == XR_SESSION_STATE_LOSS_PENDING)
                return true;
        }
        if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING)
            return true;
        // The runtime overwrote type with that of the event delivered; it must be the buffer type
        // again before the next poll.
        event = XrEventDataBuffer{XR_TYPE_EVENT_DATA_BUFFER};
    }
    return false;
}

FrameScope::FrameScope(XrSession session, XrSpace space) {
    XrFrameWaitInfo wait{XR_TYPE_FRAME_WAIT_INFO};
    XrResult r = xrWaitFrame(session, &wait, &frameState);
    if (XR_FAILED(r))
        VR_XR_ERROR(r, "");
    XrFrameBeginInfo begin{XR_TYPE_FRAME_BEGIN_INFO};
    r = xrBeginFrame(session, &begin);
    if (XR_FAILED(r))
        VR_XR_ERROR(r, "");
    XrViewLocateInfo locate{XR_TYPE_VIEW_LOCATE_INFO};
    locate.viewConfigurationType = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;
    // The views are predicted for the moment this frame will be shown. EndFrame submits the same
    // time, so the wait above has to come first.
    locate.displayTime = frameState.predictedDisplayTime;
    locate.space = space;
    XrViewState state{XR_TYPE_VIEW_STATE};
    uint32_t count = 0;
    r = xrLocateViews(session, &locate, &state, 2, &count, views);
    if (XR_FAILED(r))
        VR_XR_ERROR(r, "\u274C Failed to locate views!");
}

// The pose and field of view submitted are those located at the frame's start. The compositor
// corrects for head movement relative to them, so they must describe the views the images were
// drawn from. Both eye images must have been released by then, which RenderVR::Frame does before
// it returns true.
bool EndFrame(const FrameScope& frame, XrSession session, SwapChainPair& pair, XrSpace space) {
    XrCompositionLayerProjectionView views[2] = {{XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW},
                                                 {XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW}};
    for (int e = 0; e < 2; ++e) {
        SwapchainVR& eye = pair.Eye(e);
        views[e].pose = frame.views[e].pose;
        views[e].fov = frame.views[e].fov;
        views[e].subImage.swapchain = eye.Swapchain();
        views[e].subImage.imageRect = XrRect2Di{{0, 0}, {int32_t(eye.Width()), int32_t(eye.Height())}};
        views[e].subImage.imageArrayIndex = 0;
    }
    XrCompositionLayerProjection layer{XR_TYPE_COMPOSITION_LAYER_PROJECTION};
    layer.layerFlags = 0;
    layer.space = space;
    layer.viewCount = 2;
    layer.views = views;
    const XrCompositionLayerBaseHeader* layers[1] = {
        reinterpret_cast<const XrCompositionLayerBaseHeader*>(&layer)};
    XrFrameEndInfo end{XR_TYPE_FRAME_END_INFO};
    end.displayTime = frame.frameState.predictedDisplayTime;
    end.environmentBlendMode = XR_ENVIRONMENT_BLEND_MODE_OPAQUE;
    end.layerCount = 1;
    end.layers = layers;
    const XrResult r = xrEndFrame(session, &end);
    if (XR_FAILED(r))
        return VR_XR_ERROR(r, "\u274C Failed to end OpenXR frame!"), false;
    return true;
}

// InputVR keeps references to the session's handles, not copies, so the SessionVR must outlive
// this object. If either part fails to initialise, both pointers end up null and Ok is false; Step
// may only be called when Ok is true.
FrameLoop::FrameLoop(SessionVR& session, std::string shaderFolder) : m_session(session) {
    m_inputVR = std::make_unique<InputVR>(session, session.Session(), session.Space());
    if (!m_inputVR->Init()) {
        m_inputVR.reset();
        return;
    }
    m_render = std::make_unique<RenderVR>(session, session.Buffers(), std::move(shaderFolder));
    if (!m_render->Init(session.Session())) {
        m_render.reset();
        m_inputVR.reset();
    }
}

FrameLoop::~FrameLoop() {
    m_render.reset();
    m_inputVR.reset();
}

bool FrameLoop::Step() {
    const FrameScope frame(m_session.Session(), m_session.Space());
    if (!m_inputVR->Poll(m_input, frame.frameState, frame.views))
        return false;
    // Starts from zero each frame, while m_core and m_input persist from one frame to the next.
    DrawData draw{};
    m_core.Update(draw, m_input);
    if (!m_render->Frame(draw))
        return false;
    return EndFrame(frame, m_session.Session(), m_render->Pair(), m_session.Space());
}

void SessionVR::RenderFrame() {
    FrameLoop loop(*this);
    if (!loop.Ok())
        return;
    auto compute = std::make_unique<ComputeVR>(*this, *m_buffers);
    std::thread computeThread;
    // Without a valid device no thread is started; joinable() is then false and the loop below
    // does not run a single frame.
    if (DeviceVR::IsValid())
        computeThread = std::thread([&compute] { compute->Loop(); });
    std::cout << "\U0001F3AE Starting VR Render Loop...\n";
    // The runtime's stop ends the loop before the next frame is waited for.
    bool stopped = false;
    // The tests run left to right and stop at the first that fails. A cleared running flag
    // therefore skips the event poll and leaves stopped false, which is the case that requests an
    // exit below. A runtime stop sets stopped, and a failed Step leaves running true; neither
    // requests one.
    while (running && computeThread.joinable() && !(stopped = StopRequested()) && loop.Step()) {
        std::cout << "\u2705 SessionVR::RenderFrame() frame " << m_frameCounter
                  << " completed successfully.\n";
        ++m_frameCounter;
    }
    // A stop asked of the viewer asks the runtime in turn, so that the
    // session can end at exit.
    if (!running && !stopped)
        xrRequestExitSession(m_session);
    std::cout << std::flush;
    if (computeThread.joinable()) {
        // Stop comes before the join, which would otherwise wait on a loop that has not been told
        // to end.
        compute->Stop();
        computeThread.join();
    }
    // Only after the join, because the thread's lambda uses compute by reference. The FrameLoop,
    // declared first, is destroyed after it on return.
    compute.reset();
}
