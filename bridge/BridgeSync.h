#pragma once
// The two named objects the bridge's processes wait on, each a small shared
// memory object of its own:
// - BridgeMutex: a process-shared robust mutex. A holder that died leaves
//   it to the next locker, which takes it over.
// - BridgeEvent: an auto-reset event on one futex word. Several signals
//   before a wait wake it once; a signal with nobody waiting stays until
//   the next wait. It keeps no waiter state, so a waiter that is killed
//   leaves nothing behind.

#include <cstdint>
#include <string>

#include "bridge/ShmMapping.h"

class BridgeMutex {
public:
    BridgeMutex() = default;
    BridgeMutex(const BridgeMutex&) = delete;
    BridgeMutex& operator=(const BridgeMutex&) = delete;

    // Creates or opens the named mutex; false when that failed.
    bool Open(const std::string& name);
    bool IsOpen() const { return m_mutex != nullptr; }
    // Waits without time-out; false when the mutex cannot be had (not open,
    // or left unusable).
    bool Lock();
    void Unlock();

    // How long an opener waits for the creator to finish the set-up.
    static constexpr int kInitWaitMs = 1000;

private:
    ShmMapping m_map;
    void* m_mutex = nullptr;  // the pthread mutex inside the mapping
};

class BridgeEvent {
public:
    BridgeEvent() = default;
    BridgeEvent(const BridgeEvent&) = delete;
    BridgeEvent& operator=(const BridgeEvent&) = delete;

    // Creates (not signalled) or opens the named event; false when that
    // failed.
    bool Open(const std::string& name);
    bool IsOpen() const { return m_word != nullptr; }
    void Signal();
    // Waits without time-out for a signal and takes it.
    void Wait();
    // Takes a signal if there is one, waiting at most ms milliseconds.
    bool WaitFor(int ms);

private:
    ShmMapping m_map;
    uint32_t* m_word = nullptr;
};
