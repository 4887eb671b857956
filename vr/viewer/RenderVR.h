#pragma once
// One frame for both eyes: acquire both images, upload what came, draw,
// release. Owns the swapchain pair, the upload dispatch and the drawing.
// Init's failures, thrown ones too, are a false result: the render loop
// then does not start.

#include <string>

#include "vr/viewer/DispatchVR.h"
#include "vr/viewer/DrawVR.h"

class RenderVR {
public:
    RenderVR(const DeviceVR& device, BuffersVR& buffers, std::string shaderFolder = ShaderFolder());
    RenderVR(const RenderVR&) = delete;
    RenderVR& operator=(const RenderVR&) = delete;
    // The drawing, the dispatch, then the pair (which releases held images).
    virtual ~RenderVR();

    bool Init(XrSession session);
    bool Frame(const DrawData& draw);

    SwapChainPair& Pair() { return *m_pair; }

private:
    bool ClearHeads();

    const DeviceVR& m_device;
    BuffersVR& m_buffers;
    std::unique_ptr<SwapChainPair> m_pair;
    std::unique_ptr<DispatchVR> m_dispatch;
    std::unique_ptr<DrawVR> m_draw;
};
