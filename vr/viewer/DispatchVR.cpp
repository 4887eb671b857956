// The upload command pool and the per-frame dispatch (DispatchVR.h).

#include "vr/viewer/DispatchVR.h"

#include "vr/viewer/ViewerLog.h"

CmdPoolCompute::CmdPoolCompute(const DeviceVR& device) : m_device(device) {
    if (!device.IsValid())
        return;
    const VkDevice d = device.Device();
    VkCommandPoolCreateInfo pi{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    pi.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    pi.queueFamilyIndex = device.QueueFamily();
    VkResult r = vkCreateCommandPool(d, &pi, nullptr, &m_pool);
    if (r != VK_SUCCESS) {
        m_pool = VK_NULL_HANDLE;
        VR_VK_ERROR(r, "");
        return;
    }
    VkCommandBufferAllocateInfo ai{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    ai.commandPool = m_pool;
    ai.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    ai.commandBufferCount = 1;
    r = vkAllocateCommandBuffers(d, &ai, &m_cmd);
    if (r != VK_SUCCESS) {
        m_cmd = VK_NULL_HANDLE;
        VR_VK_ERROR(r, "");
        return;
    }
    VkFenceCreateInfo fi{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    r = vkCreateFence(d, &fi, nullptr, &m_fence);
    if (r != VK_SUCCESS) {
        m_fence = VK_NULL_HANDLE;
        VR_VK_ERROR(r, "");
    }
}

CmdPoolCompute::~CmdPoolCompute() {
    const VkDevice d = m_device.Device();
    if (m_fence != VK_NULL_HANDLE)
        vkDestroyFence(d, m_fence, nullptr);
    if (m_pool != VK_NULL_HANDLE) {
        if (m_cmd != VK_NULL_HANDLE)
            vkFreeCommandBuffers(d, m_pool, 1, &m_cmd);
        vkDestroyCommandPool(d, m_pool, nullptr);
    }
}

bool CmdPoolCompute::Begin() {
    if (m_cmd == VK_NULL_HANDLE || m_fence == VK_NULL_HANDLE)
        return VR_VK_ERROR(VK_ERROR_INITIALIZATION_FAILED, ""), false;
    VkResult r = vkResetCommandBuffer(m_cmd, 0);
    if (r != VK_SUCCESS)
        return VR_VK_ERROR(r, ""), false;
    VkCommandBufferBeginInfo bi{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    r = vkBeginCommandBuffer(m_cmd, &bi);
    if (r != VK_SUCCESS)
        return VR_VK_ERROR(r, ""), false;
    return true;
}

bool CmdPoolCompute::Submit() {
    VkResult r = vkEndCommandBuffer(m_cmd);
    if (r != VK_SUCCESS)
        return VR_VK_ERROR(r, ""), false;
    VkSubmitInfo si{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    si.commandBufferCount = 1;
    si.pCommandBuffers = &m_cmd;
    r = vkQueueSubmit(m_device.Queue(), 1, &si, m_fence);
    if (r != VK_SUCCESS)
        return VR_VK_ERROR(r, ""), false;
    r = vkWaitForFences(m_device.Device(), 1, &m_fence, VK_TRUE, UINT64_MAX);
    if (r != VK_SUCCESS)
        return VR_VK_ERROR(r, ""), false;
    r = vkResetFences(m_device.Device(), 1, &m_fence);
    if (r != VK_SUCCESS)
        return VR_VK_ERROR(r, ""), false;
    return true;
}

bool DispatchVR::Dispatch() {
    if (!m_pool.Begin())
        return false;
    m_buffers.RecordUploads(m_pool.Cmd());
    return m_pool.Submit();
}
