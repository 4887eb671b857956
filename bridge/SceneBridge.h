#pragma once
// The scene bridge of this process: one end point, made on first use with the
// bridge's names and closed at exit; and the writer's scoped guard that
// places records into the slot it acquired and publishes them at its end.

#include <atomic>
#include <cstdint>

#include "bridge/ProcessBridge.h"

class AddObjLowSC;

// The one end point of a process; adds nothing to ProcessBridge.
class SceneBridge : public ProcessBridge {
public:
    explicit SceneBridge(const BridgeNames& names) : ProcessBridge(names) {}
    ~SceneBridge() override = default;
};

// The names both programs open: "/StavoraSceneBridge_Header",
// "/StavoraSceneBridge_Buffer" (the slots' base), "_Mutex" and "_Event".
// STAVORA_SCENE_BRIDGE, when set to 1 to 32 letters and digits, goes after
// "StavoraSceneBridge" in each, so that separate sessions on one machine
// (tests, several checkouts) do not share a bridge; any other value is told
// and left out.
BridgeNames SceneBridgeNames();

// The process's end point, made on first use (thread-safe) and destroyed at
// exit.
SceneBridge& SceneBridgeInstance();

// The writer's guard: acquires the write slot for n bytes, places records at
// an atomic offset, and at its end publishes what was placed, or only
// releases the slot when a record did not fit (or there was no slot).
class BridgeWriteScope {
public:
    explicit BridgeWriteScope(uint64_t n) : BridgeWriteScope(SceneBridgeInstance(), n) {}
    BridgeWriteScope(ProcessBridge& bridge, uint64_t n);
    BridgeWriteScope(const BridgeWriteScope&) = delete;
    BridgeWriteScope& operator=(const BridgeWriteScope&) = delete;
    ~BridgeWriteScope();

    // Places one record; false, with the overflow set, when it does not fit
    // what is left of the slot (nothing of it is written).
    bool Write(const AddObjLowSC& record);

    bool HasView() const { return m_view != nullptr; }
    uint64_t Offset() const { return m_offset.load(std::memory_order_acquire); }
    bool Overflow() const { return m_overflow.load(std::memory_order_acquire); }

private:
    ProcessBridge& m_bridge;
    uint8_t* m_view = nullptr;
    uint64_t m_capacity = 0;
    std::atomic<uint64_t> m_offset{0};
    std::atomic<bool> m_overflow{false};
};
