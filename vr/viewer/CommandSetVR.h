#pragma once
// A command pool of the device's queue family (buffers reset one by one)
// with one primary command buffer and one fence (made unsignalled) per
// slot, for the upload (one slot) and the eyes' drawing (two). Made only on
// a valid device; a step that fails is told and ends the making, so that
// Begin then fails. Submit ends, submits each slot alone with its fence,
// then waits for and resets the fences, in slot order.

#include "vr/viewer/DeviceVR.h"

class CommandSetVR {
public:
    CommandSetVR(const DeviceVR& device, uint32_t slots);
    CommandSetVR(const CommandSetVR&) = delete;
    CommandSetVR& operator=(const CommandSetVR&) = delete;
    // The fences, then the buffers and the pool.
    ~CommandSetVR();

    // Resets every buffer, then begins every one for one-time submission.
    bool Begin();
    bool Submit();
    VkCommandBuffer Cmd(uint32_t slot) const { return m_cmd[slot]; }

private:
    const DeviceVR& m_device;
    uint32_t m_slots;
    VkCommandPool m_pool = VK_NULL_HANDLE;
    VkCommandBuffer m_cmd[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};
    VkFence m_fence[2] = {VK_NULL_HANDLE, VK_NULL_HANDLE};
};
