#pragma once
// The per-frame upload: DispatchVR records what BuffersVR::RecordUploads
// copies into CmdPoolCompute's one command buffer, submits it to the
// device's queue and waits on its fence; an empty buffer is submitted too.

#include "vr/viewer/BuffersVR.h"
#include "vr/viewer/DeviceVR.h"

class CmdPoolCompute {
public:
    // Nothing is made on a device that is not valid; Begin then fails.
    explicit CmdPoolCompute(const DeviceVR& device);
    CmdPoolCompute(const CmdPoolCompute&) = delete;
    CmdPoolCompute& operator=(const CmdPoolCompute&) = delete;
    ~CmdPoolCompute();

    bool Begin();
    // End, submit with the fence, wait without time-out, reset the fence.
    bool Submit();
    VkCommandBuffer Cmd() const { return m_cmd; }

private:
    const DeviceVR& m_device;
    VkCommandPool m_pool = VK_NULL_HANDLE;
    VkCommandBuffer m_cmd = VK_NULL_HANDLE;
    VkFence m_fence = VK_NULL_HANDLE;
};

class DispatchVR {
public:
    DispatchVR(const DeviceVR& device, BuffersVR& buffers) : m_buffers(buffers), m_pool(device) {}
    virtual ~DispatchVR() = default;

    bool Dispatch();
    CmdPoolCompute& Pool() { return m_pool; }

private:
    BuffersVR& m_buffers;
    CmdPoolCompute m_pool;
};
