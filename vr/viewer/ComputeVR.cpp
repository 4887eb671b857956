#include "vr/viewer/ComputeVR.h"

#include <iostream>

#include "bridge/SceneBridge.h"

ComputeVR::ComputeVR(const DeviceVR& device, BuffersVR& buffers)
    : ComputeVR(device, buffers, SceneBridgeInstance()) {}

ComputeVR::ComputeVR(const DeviceVR& /*device*/, BuffersVR& buffers, ProcessBridge& bridge)
    : m_buffers(buffers), m_bridge(bridge) {}

bool ComputeVR::ReadOnce(int waitMs) {
    if (!m_bridge.IsUsable())
        return false;
    const BridgeRead r = m_bridge.BeginRead(waitMs);
    // A wake to stop brings the last payload again: it is not read twice.
    const bool got = r.view && running.load(std::memory_order_acquire);
    if (got)
        m_buffers.ReceivePayload(r.view, r.length);
    m_bridge.EndRead();
    return got;
}

void ComputeVR::Loop() {
    std::cout << "\U0001F3AE Starting Compute Loop...\n" << std::flush;
    while (running.load(std::memory_order_acquire)) {
        if (!m_bridge.IsUsable()) {
            // Nothing will ever arrive: the loop ends rather than spin.
            std::cerr << "\u274C The scene bridge cannot be used: the compute loop ends.\n";
            break;
        }
        ReadOnce(-1);
    }
}

void ComputeVR::Stop() {
    running.store(false, std::memory_order_release);
    m_bridge.Wake();
}
