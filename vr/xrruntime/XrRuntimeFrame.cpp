// Frames: wait, begin and end, without pacing (nothing is shown). The frame
// end checks its projection layer, writes the eye images of the chosen
// frames, and asks the application to stop after the scripted count.

#include <algorithm>
#include <cstdio>
#include <string>

#include "vr/xrruntime/XrRuntime.h"

namespace xrrt {

namespace {

// Frames count from 0: frame 0 is shown at kFirstDisplayTime and frame 3 three periods later.
// EndFrame compares times exactly, so it and WaitFrame have to share this formula.
XrTime DisplayTime(int64_t frame) {
    return kFirstDisplayTime + frame * kDisplayPeriod;
}

// XR_SUCCESS or why the layer cannot be shown.
XrResult CheckProjection(const Session& s, const XrCompositionLayerBaseHeader* base) {
    // EndFrame relies on this type test when it later casts the first layer without looking again.
    if (!base || base->type != XR_TYPE_COMPOSITION_LAYER_PROJECTION)
        return XR_ERROR_LAYER_INVALID;
    const auto* p = reinterpret_cast<const XrCompositionLayerProjection*>(base);
    if (p->viewCount != 2 || !p->views)
        return XR_ERROR_VALIDATION_FAILURE;
    (void)s;
    for (uint32_t i = 0; i < 2; ++i) {
        const XrCompositionLayerProjectionView& v = p->views[i];
        if (v.type != XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW)
            return XR_ERROR_VALIDATION_FAILURE;
        Swapchain* sc = FindSwapchain(v.subImage.swapchain);
        // The swapchain has to belong to the very session that ends the frame.
        if (!sc || SwapchainSession(sc) != &s)
            return XR_ERROR_HANDLE_INVALID;
        if (!SwapchainReleased(sc))
            return XR_ERROR_LAYER_INVALID;
        int32_t w = 0, h = 0;
        uint32_t layers = 0;
        SwapchainExtent(sc, w, h, layers);
        const XrRect2Di& r = v.subImage.imageRect;
        // The extent is compared with the room left after the offset, which avoids an overflowing
        // sum: at width 1000 and offset 200, 800 fits and 801 does not.
        if (r.offset.x < 0 || r.offset.y < 0 || r.extent.width <= 0 || r.extent.height <= 0 ||
            r.extent.width > w - r.offset.x || r.extent.height > h - r.offset.y)
            return XR_ERROR_SWAPCHAIN_RECT_INVALID;
        if (v.subImage.imageArrayIndex >= layers)
            return XR_ERROR_VALIDATION_FAILURE;
    }
    return XR_SUCCESS;
}

}  // namespace

// Hands out the next frame number, kept in waited, as a display time. BeginFrame then takes waited
// - 1 as its frame.
XRRT_API WaitFrame(XrSession session, const XrFrameWaitInfo* info, XrFrameState* state) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if ((info && info->type != XR_TYPE_FRAME_WAIT_INFO) || !state || state->type != XR_TYPE_FRAME_STATE)
        return XR_ERROR_VALIDATION_FAILURE;
    if (!s->running)
        return XR_ERROR_SESSION_NOT_RUNNING;
    state->predictedDisplayTime = DisplayTime(s->waited);
    state->predictedDisplayPeriod = kDisplayPeriod;
    // Other running states, such as STOPPING, still get a time but are told not to draw.
    state->shouldRender = s->state == XR_SESSION_STATE_VISIBLE || s->state == XR_SESSION_STATE_FOCUSED;
    // Counted only after the checks, so a refused wait uses up no frame number.
    ++s->waited;
    return XR_SUCCESS;
}

// Begins the newest waited frame. With waited 3 and lastBegun 2 the call is refused, as frame 2
// was begun already; one more wait makes waited 4, and frame 3 can begin.
XRRT_API BeginFrame(XrSession session, const XrFrameBeginInfo* info) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (info && info->type != XR_TYPE_FRAME_BEGIN_INFO)
        return XR_ERROR_VALIDATION_FAILURE;
    if (!s->running)
        return XR_ERROR_SESSION_NOT_RUNNING;
    // Each begin needs a wait of its own.
    if (s->waited - 1 <= s->lastBegun)
        return XR_ERROR_CALL_ORDER_INVALID;
    // A begun of 0 or more means a frame is still open. It is replaced, and the application learns
    // of it through XR_FRAME_DISCARDED, which is a success code.
    const bool discarded = s->begun >= 0;
    s->begun = s->lastBegun = s->waited - 1;
    return discarded ? XR_FRAME_DISCARDED : XR_SUCCESS;
}

// The checks come before the frame is closed, so a refused call leaves it open and the application
// can end it again with corrected input.
XRRT_API EndFrame(XrSession session, const XrFrameEndInfo* info) {
    XRRT_LOCK;
    Session* s = FindSession(session);
    if (!s)
        return XR_ERROR_HANDLE_INVALID;
    if (!info || info->type != XR_TYPE_FRAME_END_INFO || (info->layerCount > 0 && !info->layers))
        return XR_ERROR_VALIDATION_FAILURE;
    if (!s->running)
        return XR_ERROR_SESSION_NOT_RUNNING;
    if (s->begun < 0)
        return XR_ERROR_CALL_ORDER_INVALID;
    if (info->displayTime != DisplayTime(s->begun))
        return XR_ERROR_TIME_INVALID;
    if (info->environmentBlendMode != XR_ENVIRONMENT_BLEND_MODE_OPAQUE)
        return XR_ERROR_ENVIRONMENT_BLEND_MODE_UNSUPPORTED;
    if (info->layerCount > XR_MIN_COMPOSITION_LAYERS_SUPPORTED)
        return XR_ERROR_LAYER_LIMIT_EXCEEDED;
    // With no layers the loop passes: the frame counts as ended but has no images to write.
    for (uint32_t i = 0; i < info->layerCount; ++i) {
        const XrResult r = CheckProjection(*s, info->layers[i]);
        if (r != XR_SUCCESS)
            return r;
    }
    // Kept because begun is reset next, while the capture still needs the number.
    const int64_t frame = s->begun;
    s->begun = -1;
    ++s->ended;
    const Config& c = s->instance->config;
    if (!c.pngFolder.empty() && info->layerCount > 0 &&
        std::find(c.shots.begin(), c.shots.end(), frame) != c.shots.end()) {
        // Only the first layer is written, even when more were accepted.
        const auto* p = reinterpret_cast<const XrCompositionLayerProjection*>(info->layers[0]);
        for (int eye = 0; eye < 2; ++eye) {
            // With folder "out" and frame 12 the files are out/frame12_left.png and
            // out/frame12_right.png.
            const std::string path =
                c.pngFolder + "/frame" + std::to_string(frame) + (eye == 0 ? "_left.png" : "_right.png");
            CaptureSwapchain(FindSwapchain(p->views[eye].subImage.swapchain), path);
        }
    }
    // Equality makes the stop come once: with frames at 3 it fires when ended goes from 2 to 3. A
    // count of 0 or less means no scripted stop.
    if (c.frames > 0 && s->ended == c.frames && s->state != XR_SESSION_STATE_STOPPING)
        SetState(*s, XR_SESSION_STATE_STOPPING);
    return XR_SUCCESS;
}

}  // namespace xrrt
