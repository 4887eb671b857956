#pragma once
// The compute loop: on its own thread, waits on the scene bridge, parses
// each published payload into the buffers and releases the slot. It runs
// while its flag is set; Stop clears the flag and wakes the reader, so the
// thread that started the loop can join it.

#include <atomic>

#include "bridge/ProcessBridge.h"
#include "vr/viewer/BuffersVR.h"

class ComputeVR {
public:
    // Over the process's scene bridge, or a given one (tests).
    ComputeVR(const DeviceVR& device, BuffersVR& buffers);
    ComputeVR(const DeviceVR& device, BuffersVR& buffers, ProcessBridge& bridge);

    // The thread body: until Stop, or until the bridge proves unusable.
    void Loop();
    // One payload, waiting at most waitMs (-1: without time-out); false when
    // none came or the bridge is unusable.
    bool ReadOnce(int waitMs);
    void Stop();

    std::atomic<bool> running{true};

private:
    BuffersVR& m_buffers;
    ProcessBridge& m_bridge;
};
