// The frame of both eyes (RenderVR.h).

#include "vr/viewer/RenderVR.h"

#include <exception>
#include <iostream>

#include "vr/viewer/ViewerLog.h"

RenderVR::RenderVR(const DeviceVR& device, BuffersVR& buffers, std::string shaderFolder)
    : m_device(device),
      m_buffers(buffers),
      m_pair(std::make_unique<SwapChainPair>()),
      m_dispatch(std::make_unique<DispatchVR>(device, buffers)),
      m_draw(std::make_unique<DrawVR>(device, buffers, kSwapchainImages, std::move(shaderFolder))) {}

RenderVR::~RenderVR() {
    m_draw.reset();
    m_dispatch.reset();
    m_pair.reset();
}

// The shaders find an object's head by a search that ends at the first head
// of size 0, so the heads not yet received must read as zero.
bool RenderVR::ClearHeads() {
    // Borrows the dispatch's command pool, so this must run while no upload is being recorded;
    // Init calls it before the first Frame.
    CmdPoolCompute& pool = m_dispatch->Pool();
    if (!pool.Begin())
        return false;
    vkCmdFillBuffer(pool.Cmd(), m_buffers.m_head_buff.pair.local.Buffer(), 0, VK_WHOLE_SIZE, 0);
    // Makes the zeros visible to both later users of the head buffer: transfers that write heads
    // over them, and the vertex shader's search. Without the transfer stage on the receiving side,
    // a later copy would not be ordered after the fill.
    VkMemoryBarrier barrier{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT | VK_ACCESS_SHADER_READ_BIT;
    vkCmdPipelineBarrier(pool.Cmd(), VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_TRANSFER_BIT | VK_PIPELINE_STAGE_VERTEX_SHADER_BIT, 0, 1, &barrier,
                         0, nullptr, 0, nullptr);
    return pool.Submit();
}

// The order matters: the pipelines are built against the swapchain pair, so that is created first,
// and the heads are cleared last, once everything else has succeeded.
bool RenderVR::Init(XrSession session) {
    if (!m_pair->Create(m_device, session))
        return false;
    m_draw->CreateDescriptorSets();
    try {
        if (!m_draw->pipelines.CreatePipelines(*m_pair, m_draw->setLayout))
            return false;
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        return false;
    }
    return ClearHeads();
}

// Both images are acquired before any work is recorded, because one Record call draws the two
// eyes. A failing step returns at once, leaving held set for images not yet released, which is how
// the pair knows what to give back when it is destroyed.
bool RenderVR::Frame(const DrawData& draw) {
    SwapChainPair& pair = *m_pair;
    for (int e = 0; e < 2; ++e) {
        uint32_t index = 0;
        VkImage image = VK_NULL_HANDLE;
        if (!pair.Eye(e).Acquire(index, image))
            return false;
        pair.held[e] = image;
        pair.imageIndex[e] = index;
    }
    // Uploads go ahead of the drawing, so that this frame's draw follows the data that has just
    // come in.
    if (!m_dispatch->Dispatch())
        return false;
    if (!m_draw->Record(pair, draw))
        return false;
    for (int e = 0; e < 2; ++e) {
        XrSwapchainImageReleaseInfo release{XR_TYPE_SWAPCHAIN_IMAGE_RELEASE_INFO};
        const XrResult r = xrReleaseSwapchainImage(pair.Eye(e).Swapchain(), &release);
        if (XR_FAILED(r))
            return VR_XR_ERROR(r, "Failed to release swapchain image!"), false;
        // Cleared only after the runtime has accepted the release, so the pair does not release
        // the same image twice.
        pair.held[e] = VK_NULL_HANDLE;
    }
    return true;
}
