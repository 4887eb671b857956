#pragma once
// The viewer's OpenXR session over the device: the session (begun as soon
// as it is made), the STAGE reference space and the scene's buffers.
// RenderFrame is the session thread: input, rendering and the compute
// thread, then one fixed sequence a frame (wait, begin, locate views, poll
// input, navigate, render, end, count) until a step fails or the runtime
// stops the session; then the compute loop is stopped and joined.

#include <atomic>
#include <memory>

#include <string>

#include "vr/viewer/AppCore.h"
#include "vr/viewer/BuffersVR.h"
#include "vr/viewer/DeviceVR.h"
#include "vr/viewer/InputVR.h"
#include "vr/viewer/RenderVR.h"

struct FrameScope {
    // Waits for and begins the frame and locates its views; failures are
    // told and the frame goes on (views stay zero).
    FrameScope(XrSession session, XrSpace space);

    XrFrameState frameState{XR_TYPE_FRAME_STATE};
    XrView views[2] = {{XR_TYPE_VIEW}, {XR_TYPE_VIEW}};
};

// Ends the frame with one projection layer of both eyes; false, told, on
// failure.
bool EndFrame(const FrameScope& frame, XrSession session, SwapChainPair& pair, XrSpace space);

class SessionVR : public DeviceVR {
public:
    explicit SessionVR(const BuffersVRCapacity& capacity = BuffersVRCapacity());
    // The space, the session's end and the session (each call made and
    // told), the buffers, then the device.
    ~SessionVR() override;

    bool IsValid() const;
    // The session thread's body; returns when the loop has ended.
    void RenderFrame();

    const XrSession& Session() const { return m_session; }
    const XrSpace& Space() const { return m_space; }
    BuffersVR& Buffers() { return *m_buffers; }
    int FrameCounter() const { return m_frameCounter; }

    std::atomic<bool> running{true};

private:
    bool CreateSession();
    bool CreateSpace();
    // Whether the runtime has asked the session to stop (or is gone).
    bool StopRequested();

    XrSession m_session = XR_NULL_HANDLE;
    XrSpace m_space = XR_NULL_HANDLE;
    std::unique_ptr<BuffersVR> m_buffers;
    int m_frameCounter = 0;
};

// The render thread's own objects over a session, made in the loop's order
// (input, then rendering; the second only when the first is ready), and one
// frame of the loop. Goes rendering first, then input.
class FrameLoop {
public:
    explicit FrameLoop(SessionVR& session, std::string shaderFolder = ShaderFolder());
    ~FrameLoop();

    bool Ok() const { return m_render != nullptr; }
    // Wait, begin and locate, poll, navigate, render, end: false ends the
    // loop (the failing step has told why).
    bool Step();
    RenderVR& Render() { return *m_render; }
    const InputData& LastInput() const { return m_input; }

private:
    SessionVR& m_session;
    std::unique_ptr<InputVR> m_inputVR;
    std::unique_ptr<RenderVR> m_render;
    AppCore m_core;
    InputData m_input{};
};
