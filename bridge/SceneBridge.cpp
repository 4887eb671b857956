/*
 * Names the process's scene bridge, creates its single end point on demand, and wraps one write in
 * a scope. The scope's constructor acquires the slot, Write adds records, and the destructor
 * commits, so every Write must have returned before the scope ends.
 */
#include "bridge/SceneBridge.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "bridge/AddObjLowSC.h"

namespace {

// The session tag of the names: letters and digits only, so that it cannot
// change what the names are.
std::string SceneBridgeTag() {
    const char* tag = std::getenv("STAVORA_SCENE_BRIDGE");
    if (!tag || !*tag)
        return std::string();
    const size_t n = std::strlen(tag);
    bool good = n <= 32;
    for (size_t i = 0; good && i < n; ++i) {
        const char c = tag[i];
        good = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    if (!good) {
        std::cerr << "\u26A0\uFE0F STAVORA_SCENE_BRIDGE is not 1 to 32 letters and digits: left out."
                  << std::endl;
        return std::string();
    }
    return tag;
}

}  // namespace

BridgeNames SceneBridgeNames() {
    const std::string stem = "/StavoraSceneBridge" + SceneBridgeTag();
    return BridgeNames{stem + "_Header", stem + "_Buffer", stem + "_Mutex", stem + "_Event"};
}

SceneBridge& SceneBridgeInstance() {
    // The names are taken from the environment once, on the first call; changing the variable
    // later has no effect.
    static SceneBridge s_bridge(SceneBridgeNames());
    return s_bridge;
}

BridgeWriteScope::BridgeWriteScope(ProcessBridge& bridge, uint64_t n) : m_bridge(bridge) {
    m_view = m_bridge.AcquireWrite(n);
    // The limit is the slot's real size, which can exceed n when a larger slot is reused.
    m_capacity = m_view ? m_bridge.OwnCapacity(m_bridge.WriteSlot()) : 0;
}

BridgeWriteScope::~BridgeWriteScope() {
    // Commit runs even without a view, because AcquireWrite can fail with the mutex held.
    m_bridge.Commit(Offset(), Overflow() || !m_view);
}

bool BridgeWriteScope::Write(const AddObjLowSC& record) {
    if (!m_view || !record.Write(m_view, m_offset, m_capacity)) {
        // The mark is never reset, so a single refused record keeps the whole payload from being
        // published.
        m_overflow.store(true, std::memory_order_release);
        return false;
    }
    return true;
}
