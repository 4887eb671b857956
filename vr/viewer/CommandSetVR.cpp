// Command pools, buffers and fences of the upload and the drawing
// (CommandSetVR.h).

#include "vr/viewer/CommandSetVR.h"

#include "vr/viewer/ViewerLog.h"

// At most two slots, the size of the handle arrays. The device is kept by reference and must
// outlive this object, whose destructor still uses it.
CommandSetVR::CommandSetVR(const DeviceVR& device, uint32_t slots)
    : m_device(device), m_slots(slots < 2 ? slots : 2) {
    if (!device.IsValid())
        return;
    const VkDevice d = device.Device();
    VkCommandPoolCreateInfo pi{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    // Without this flag Begin could not reset the buffers one by one.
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
    ai.commandBufferCount = m_slots;
    r = vkAllocateCommandBuffers(d, &ai, m_cmd);
    if (r != VK_SUCCESS) {
        // An empty first handle tells both Begin and the destructor that there are no buffers.
        m_cmd[0] = m_cmd[1] = VK_NULL_HANDLE;
        VR_VK_ERROR(r, "");
        return;
    }
    for (uint32_t i = 0; i < m_slots; ++i) {
        VkFenceCreateInfo fi{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
        r = vkCreateFence(d, &fi, nullptr, &m_fence[i]);
        if (r != VK_SUCCESS) {
            // Fences are made in slot order and the first failure ends the loop, so the last
            // slot's fence is set only if all are.
            m_fence[i] = VK_NULL_HANDLE;
            VR_VK_ERROR(r, "");
            return;
        }
    }
}

// Copes with a half-made set: handles that were not made are empty and are passed over. The device
// must have finished with the buffers by then.
CommandSetVR::~CommandSetVR() {
    const VkDevice d = m_device.Device();
    for (VkFence f : m_fence)
        if (f != VK_NULL_HANDLE)
            vkDestroyFence(d, f, nullptr);
    if (m_pool != VK_NULL_HANDLE) {
        if (m_cmd[0] != VK_NULL_HANDLE)
            vkFreeCommandBuffers(d, m_pool, m_slots, m_cmd);
        vkDestroyCommandPool(d, m_pool, nullptr);
    }
}

bool CommandSetVR::Begin() {
    // Checking the first buffer and the last fence covers the whole set, as the constructor stops
    // at its first failure.
    if (m_slots == 0 || m_cmd[0] == VK_NULL_HANDLE || m_fence[m_slots - 1] == VK_NULL_HANDLE)
        return VR_VK_ERROR(VK_ERROR_INITIALIZATION_FAILED, ""), false;
    for (uint32_t i = 0; i < m_slots; ++i) {
        // Resetting requires that the device no longer runs the buffer, which the wait in Submit
        // ensures for the frame before.
        const VkResult r = vkResetCommandBuffer(m_cmd[i], 0);
        if (r != VK_SUCCESS)
            return VR_VK_ERROR(r, ""), false;
    }
    for (uint32_t i = 0; i < m_slots; ++i) {
        VkCommandBufferBeginInfo bi{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
        bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        const VkResult r = vkBeginCommandBuffer(m_cmd[i], &bi);
        if (r != VK_SUCCESS)
            return VR_VK_ERROR(r, ""), false;
    }
    return true;
}

// Call it after a successful Begin and the recording. It blocks until the device has finished, so
// on success the buffers can be begun again at once.
bool CommandSetVR::Submit() {
    // All buffers are ended before any is submitted, so a recording error in the second slot keeps
    // the first from running too.
    for (uint32_t i = 0; i < m_slots; ++i) {
        const VkResult r = vkEndCommandBuffer(m_cmd[i]);
        if (r != VK_SUCCESS)
            return VR_VK_ERROR(r, ""), false;
    }
    for (uint32_t i = 0; i < m_slots; ++i) {
        VkSubmitInfo si{VK_STRUCTURE_TYPE_SUBMIT_INFO};
        si.commandBufferCount = 1;
        si.pCommandBuffers = &m_cmd[i];
        const VkResult r = vkQueueSubmit(m_device.Queue(), 1, &si, m_fence[i]);
        if (r != VK_SUCCESS)
            return VR_VK_ERROR(r, ""), false;
    }
    for (uint32_t i = 0; i < m_slots; ++i) {
        // The wait has no time limit in practice; it returns when the slot's work is done or the
        // device reports an error.
        const VkResult r = vkWaitForFences(m_device.Device(), 1, &m_fence[i], VK_TRUE, UINT64_MAX);
        if (r != VK_SUCCESS)
            return VR_VK_ERROR(r, ""), false;
    }
    for (uint32_t i = 0; i < m_slots; ++i) {
        // A fence must be unsignalled when it is handed to vkQueueSubmit, so it is reset here for
        // the next round.
        const VkResult r = vkResetFences(m_device.Device(), 1, &m_fence[i]);
        if (r != VK_SUCCESS)
            return VR_VK_ERROR(r, ""), false;
    }
    return true;
}
