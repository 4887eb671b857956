#pragma once
// The per-frame upload: DispatchVR records what BuffersVR::RecordUploads
// copies into CmdPoolCompute's one command buffer, submits it to the
// device's queue and waits on its fence; an empty buffer is submitted too.

#include "vr/viewer/BuffersVR.h"
#include "vr/viewer/CommandSetVR.h"

// One command buffer and one fence.
class CmdPoolCompute : public CommandSetVR {
public:
    explicit CmdPoolCompute(const DeviceVR& device) : CommandSetVR(device, 1) {}
    VkCommandBuffer Cmd() const { return CommandSetVR::Cmd(0); }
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
