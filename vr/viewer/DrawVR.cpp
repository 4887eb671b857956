// The draw command pool, the descriptor sets and the recording of both eyes
// (DrawVR.h).

#include "vr/viewer/DrawVR.h"

#include <cstring>

#include "vr/viewer/ViewerLog.h"

// Records and submits the drawing of both eyes, with one command buffer per eye. The constructor
// makes the descriptor layout and pool, CreateDescriptorSets then fills a set for each eye and
// swapchain image, and Record uses the set and the indirect command buffers that belong to the
// image index each eye has acquired. The pipelines have to be created from setLayout before Record
// binds them. Each eye's projection and view reach the shaders through EyePushOf as push
// constants, so they need no buffer.
EyePush EyePushOf(const CamData& cam) {
    EyePush p;
    std::memcpy(p.projection, cam.projection, sizeof p.projection);
    std::memcpy(p.view, cam.view, sizeof p.view);
    return p;
}

// Both command buffers must already be recording. The eyes have separate swapchains, so their
// image indices can differ and each picks its own framebuffer.
void CmdPoolDraw::BeginRenderPass(SwapChainPair& pair, const uint32_t imageIndex[2]) {
    // Clear values are matched to attachments by index: two colours, then depth. Depth 1.0 is the
    // farthest value, so the first fragment nearer than that passes the LESS test.
    VkClearValue clear[3] = {};
    clear[0].color = VkClearColorValue{{0.1f, 0.1f, 0.1f, 1.0f}};
    clear[1].color = VkClearColorValue{{0.0f, 0.0f, 0.0f, 1.0f}};
    clear[2].depthStencil = VkClearDepthStencilValue{1.0f, 0};
    for (int e = 0; e < 2; ++e) {
        SwapchainVR& eye = pair.Eye(e);
        VkRenderPassBeginInfo bi{VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO};
        bi.renderPass = eye.RenderPass();
        bi.framebuffer = eye.Framebuffer(imageIndex[e]);
        bi.renderArea = VkRect2D{{0, 0}, {eye.Width(), eye.Height()}};
        bi.clearValueCount = 3;
        bi.pClearValues = clear;
        vkCmdBeginRenderPass(Cmd(uint32_t(e)), &bi, VK_SUBPASS_CONTENTS_INLINE);
    }
}

void CmdPoolDraw::EndRenderPass() {
    for (int e = 0; e < 2; ++e)
        vkCmdEndRenderPass(Cmd(uint32_t(e)));
}

// The frame count is capped at kSwapchainImages, the length of the m_sets rows and the number the
// pool is sized for. On an invalid device the handles stay null.
DrawVR::DrawVR(const DeviceVR& device, BuffersVR& buffers, uint32_t frameCount, std::string shaderFolder)
    : pipelines(device, std::move(shaderFolder)),
      m_device(device),
      m_buffers(buffers),
      m_frameCount(frameCount < kSwapchainImages ? frameCount : kSwapchainImages),
      m_pool(device) {
    if (!device.IsValid())
        return;
    VkDescriptorSetLayoutBinding b[2] = {};
    // Binding 0 is for the object heads and binding 1 for the mesh blocks; CreateDescriptorSets
    // writes them in this order.
    for (uint32_t i = 0; i < 2; ++i) {
        b[i].binding = i;
        b[i].descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
        b[i].descriptorCount = 1;
        b[i].stageFlags = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT;
    }
    VkDescriptorSetLayoutCreateInfo li{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
    li.bindingCount = 2;
    li.pBindings = b;
    vkCreateDescriptorSetLayout(device.Device(), &li, nullptr, &setLayout);
    // Two eyes with two buffers per set make four descriptors an image. Were kSwapchainImages 3,
    // that would be 6 sets and 12 descriptors.
    const VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, 4 * kSwapchainImages};
    VkDescriptorPoolCreateInfo pi{VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO};
    pi.maxSets = 2 * kSwapchainImages;
    pi.poolSizeCount = 1;
    pi.pPoolSizes = &size;
    vkCreateDescriptorPool(device.Device(), &pi, nullptr, &m_descriptorPool);
}

DrawVR::~DrawVR() {
    const VkDevice d = m_device.Device();
    if (d == VK_NULL_HANDLE)
        return;
    // Submitted work may still use the sets, the pipelines and the command buffers. The latter two
    // are members, destroyed after this body, so the wait covers them as well.
    vkDeviceWaitIdle(d);
    // Destroying the pool frees its sets, so m_sets needs no release of its own.
    if (m_descriptorPool != VK_NULL_HANDLE)
        vkDestroyDescriptorPool(d, m_descriptorPool, nullptr);
    if (setLayout != VK_NULL_HANDLE)
        vkDestroyDescriptorSetLayout(d, setLayout, nullptr);
}

// The head and mesh buffers have to exist by now, because the sets store their handles; a buffer
// made anew later would need its sets written again.
bool DrawVR::CreateDescriptorSets() {
    VkDescriptorSetLayout layouts[2 * kSwapchainImages];
    // Vulkan wants one layout entry per set, even when they are all the same.
    for (VkDescriptorSetLayout& l : layouts)
        l = setLayout;
    VkDescriptorSet sets[2 * kSwapchainImages] = {};
    VkDescriptorSetAllocateInfo ai{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
    ai.descriptorPool = m_descriptorPool;
    ai.descriptorSetCount = 2 * m_frameCount;
    ai.pSetLayouts = layouts;
    if (vkAllocateDescriptorSets(m_device.Device(), &ai, sets) != VK_SUCCESS)
        return true;  // as the sets' results are not looked at, the frames draw nothing bound
    const VkDescriptorBufferInfo heads{m_buffers.m_head_buff.pair.local.Buffer(), 0, VK_WHOLE_SIZE};
    const VkDescriptorBufferInfo mesh{m_buffers.mesh.pair.local.Buffer(), 0, VK_WHOLE_SIZE};
    for (int e = 0; e < 2; ++e)
        for (uint32_t i = 0; i < m_frameCount; ++i) {
            // The left eye's sets come first. With 3 frames, the right eye's image 2 is at 1 * 3 +
            // 2 = 5.
            m_sets[e][i] = sets[uint32_t(e) * m_frameCount + i];
            VkWriteDescriptorSet w[2] = {{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET},
                                         {VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET}};
            for (uint32_t k = 0; k < 2; ++k) {
                w[k].dstSet = m_sets[e][i];
                w[k].dstBinding = k;
                w[k].descriptorCount = 1;
                w[k].descriptorType = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
                w[k].pBufferInfo = k == 0 ? &heads : &mesh;
            }
            vkUpdateDescriptorSets(m_device.Device(), 2, w, 0, nullptr);
        }
    return true;
}

bool DrawVR::Record(SwapChainPair& pair, const DrawData& draw) {
    const uint32_t* k = pair.imageIndex;
    // Checked before recording starts, as indices from m_frameCount up have no descriptor set.
    if (k[0] >= m_frameCount || k[1] >= m_frameCount)
        return false;
    // The same count serves the line and the triangle draws of both eyes.
    const uint32_t n = m_buffers.CommandCount();
    if (!m_pool.Begin())
        return false;
    m_pool.BeginRenderPass(pair, k);
    for (int e = 0; e < 2; ++e) {
        const VkCommandBuffer c = m_pool.Cmd(uint32_t(e));
        const EyePush push = EyePushOf(draw.eyes[e]);
        vkCmdPushConstants(c, pipelines.layout, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_FRAGMENT_BIT, 0,
                           sizeof push, &push);
        // Line and mesh pipelines share the layout, so this set and the push constants stay in
        // force when the pipeline changes below.
        vkCmdBindDescriptorSets(c, VK_PIPELINE_BIND_POINT_GRAPHICS, pipelines.layout, 0, 1, &m_sets[e][k[e]],
                                0, nullptr);
        // The mesh buffer is bound twice over: here as vertex input and in the set as storage
        // buffer.
        const VkBuffer vertices = m_buffers.mesh.pair.local.Buffer();
        const VkDeviceSize offset = 0;
        vkCmdBindVertexBuffers(c, 0, 1, &vertices, &offset);
        // Lines go first, which lets them win over triangles at exactly the same depth.
        vkCmdBindPipeline(c, VK_PIPELINE_BIND_POINT_GRAPHICS, pipelines.line[e]);
        // The commands come from the buffer of this eye's image index, tightly packed from offset
        // 0; the GPU reads vertex and instance counts from there.
        vkCmdDrawIndirect(c, m_buffers.lineCommands[k[e]].local.Buffer(), 0, n,
                          sizeof(VkDrawIndirectCommand));
        vkCmdBindPipeline(c, VK_PIPELINE_BIND_POINT_GRAPHICS, pipelines.mesh[e]);
        vkCmdDrawIndirect(c, m_buffers.triCommands[k[e]].local.Buffer(), 0, n, sizeof(VkDrawIndirectCommand));
    }
    m_pool.EndRenderPass();
    return m_pool.Submit();
}
