/*
 * Moves payloads between processes through two shared memory slots and a small shared header. The
 * writer calls AcquireWrite, fills the returned view and calls Commit, holding the mutex
 * throughout; the reader calls BeginRead, reads in place and calls EndRead, holding only a busy
 * mark. The header's capacity is part of a slot's object name, so each side compares it with m_own
 * to learn whether its mapping is still the current one.
 */
#include "bridge/ProcessBridge.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

namespace {

// The header is a plain struct in shared memory, so its fields are accessed atomically through
// this wrapper.
template <class T>
std::atomic_ref<T> Shared(T& field) {
    return std::atomic_ref<T>(field);
}

}  // namespace

ProcessBridge::ProcessBridge(const std::string& headerName, const std::string& bufferBaseName,
                             const std::string& mutexName, const std::string& eventName)
    : m_base(bufferBaseName) {
    // A header of another size is another program's object, or a damaged
    // one: refused rather than read past its end.
    if (!m_headerMap.Open(headerName, kBridgeHeaderSize, ShmMapping::kRefuseShort))
        return;
    m_header = reinterpret_cast<BridgeHeader*>(m_headerMap.View());
    // Only the creator clears the header, as an opener would wipe a published payload. All zeros
    // means that both indices name slot 0 and neither slot has a mapping yet.
    if (m_headerMap.Created())
        std::memset(m_header, 0, kBridgeHeaderSize);
    if (!m_mutex.Open(mutexName)) {
        std::cerr << "Failed to create/open mutex";
        return;
    }
    if (!m_event.Open(eventName))
        std::cerr << "Failed to create/open event";
}

// A write still open is dropped unpublished, and a read still open gives up its busy mark, so the
// other process is not left waiting for this one.
ProcessBridge::~ProcessBridge() {
    if (m_writeLocked)
        m_mutex.Unlock();
    EndRead();
    // The header keeps naming the slots: their objects outlive this process,
    // so a payload published and not yet read stays readable.
    for (int i = 0; i < 2; ++i) {
        m_slot[i].Close();
        m_own[i] = 0;
    }
}

// With base "/Buf", slot 1 and size 4096 this gives "/Buf_1_4096". Unlink builds the same pattern
// by hand, so the two must change together.
std::string ProcessBridge::SlotName(int i, uint32_t size) const {
    std::string name = m_base;
    name += '_';
    name += std::to_string(i);
    name += '_';
    name += std::to_string(size);
    return name;
}

bool ProcessBridge::OpenSlot(int i, uint32_t size) {
    if (!m_header || !IsBridgeSlot(i) || size == 0)
        return false;
    // The capacity goes into the header only after the mapping exists, so a failed open never
    // announces a size.
    if (!m_slot[i].Open(SlotName(i, size), size))
        return false;
    Shared(m_header->capacity[i]).store(size, std::memory_order_relaxed);
    m_own[i] = size;
    return true;
}

void ProcessBridge::CloseSlot(int i) {
    if (!IsBridgeSlot(i))
        return;
    m_slot[i].Close();
    if (m_header)
        Shared(m_header->capacity[i]).store(0, std::memory_order_relaxed);
    m_own[i] = 0;
}

bool ProcessBridge::LockWrite() {
    m_writeLocked = m_mutex.Lock();
    return m_writeLocked;
}

uint8_t* ProcessBridge::AcquireWrite(uint64_t n) {
    m_writeSlot = -1;
    if (!IsUsable() || m_writeLocked || !LockWrite())
        return nullptr;
    if (n > kBridgeMaxPayload) {
        std::cerr << "\u274C A scene payload of " << n << " bytes is more than the bridge can hold ("
                  << kBridgeMaxPayload << " bytes)." << std::endl;
        // The mutex is still held here, as it is when the slot index is refused or OpenSlot fails.
        // Commit must therefore follow a null result too; it then publishes nothing and unlocks.
        return nullptr;
    }
    int32_t b = Shared(m_header->write).load(std::memory_order_relaxed);
    for (int waited = 0; IsBridgeSlot(b) && Shared(m_header->busy[b]).load(std::memory_order_acquire);
         ++waited) {
        if (waited >= staleBusyMs) {
            // A reader that was stopped while reading never clears its mark.
            Shared(m_header->busy[b]).store(0, std::memory_order_release);
            std::cerr << "\u26A0\uFE0F Scene bridge slot " << b
                      << " was left busy by a reader that is gone: taken back." << std::endl;
            break;
        }
        // The mutex is released while sleeping so that other processes can use the header. The
        // write index is read again afterwards because another writer may have published
        // meanwhile.
        m_mutex.Unlock();
        m_writeLocked = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!LockWrite())
            return nullptr;
        b = Shared(m_header->write).load(std::memory_order_relaxed);
    }
    if (!IsBridgeSlot(b)) {
        std::cerr << "\u274C Scene bridge header names slot " << b << " to write: refused." << std::endl;
        return nullptr;
    }
    // OpenSlot refuses size 0, so an empty payload still gets a one-byte slot.
    const uint32_t need = n == 0 ? 1 : uint32_t(n);
    const uint32_t cap = Shared(m_header->capacity[b]).load(std::memory_order_relaxed);
    // A slot that is large enough and mapped here is reused: 600 bytes fit an existing 1000. For
    // 1500 bytes, a new object is opened and the 1000-byte name removed. A capacity differing from
    // m_own means this process does not have the current object mapped.
    if (cap < need || cap != m_own[b]) {
        CloseSlot(b);
        if (!OpenSlot(b, need))
            return nullptr;
        // The slot now goes by its new size: nobody opens the old name again.
        if (cap != 0 && cap != need)
            ShmMapping::Unlink(SlotName(b, cap));
    }
    m_writeSlot = b;
    return m_slot[b].View();
}

void ProcessBridge::Commit(uint64_t bytes, bool overflow) {
    if (!m_writeLocked)
        return;
    const int b = m_writeSlot;
    const bool publish = !overflow && IsBridgeSlot(b) && m_slot[b].View() && bytes <= m_own[b];
    if (publish) {
        // The length is stored before front, whose release store pairs with the acquire load in
        // BeginRead. Turning write to the other slot keeps the next payload off the one just
        // published; without a publish, the same slot is filled again.
        Shared(m_header->length[b]).store(uint32_t(bytes), std::memory_order_relaxed);
        Shared(m_header->front).store(b, std::memory_order_release);
        Shared(m_header->write).store(1 - b, std::memory_order_relaxed);
    }
    m_writeSlot = -1;
    m_writeLocked = false;
    m_mutex.Unlock();
    // Signalled after unlocking, so the woken reader does not run straight into a held mutex.
    if (publish)
        m_event.Signal();
}

BridgeRead ProcessBridge::BeginRead(int waitMs) {
    EndRead();
    if (!IsUsable())
        return {};
    if (waitMs < 0)
        m_event.Wait();
    else if (!m_event.WaitFor(waitMs))
        return {};
    if (!m_mutex.Lock())
        return {};
    // Choosing the slot and marking it busy happen under the mutex, under which AcquireWrite also
    // tests the mark, so a writer cannot take the slot in between.
    const int32_t a = Shared(m_header->front).load(std::memory_order_acquire);
    if (IsBridgeSlot(a))
        Shared(m_header->busy[a]).store(1, std::memory_order_release);
    m_mutex.Unlock();
    if (!IsBridgeSlot(a)) {
        std::cerr << "\u274C Scene bridge header names slot " << a << " to read: refused." << std::endl;
        return {};
    }
    // Recorded before the mapping is tried, so that EndRead clears the mark even when nothing can
    // be read.
    m_readSlot = a;
    const uint32_t cap = Shared(m_header->capacity[a]).load(std::memory_order_relaxed);
    if (m_own[a] != cap) {
        // The writer's mapping of the slot, by the size the header names; a
        // name that is gone gives nothing to read.
        m_slot[a].Close();
        m_own[a] = 0;
        if (cap != 0 &&
            m_slot[a].Open(SlotName(a, cap), cap, ShmMapping::kOpenOnly | ShmMapping::kRefuseShort))
            m_own[a] = cap;
    }
    const uint8_t* view = m_slot[a].View();
    uint32_t length = Shared(m_header->length[a]).load(std::memory_order_relaxed);
    if (!view)
        return {};
    if (length > cap || length > m_own[a]) {
        std::cerr << "\u274C Scene bridge header gives slot " << a << " " << length << " bytes, beyond its "
                  << m_own[a] << ": refused." << std::endl;
        length = 0;
    }
    return {view, length};
}

// Needs no mutex: the release store pairs with the writer's acquire load of the mark. Repeated
// calls do nothing, as m_readSlot is then -1.
void ProcessBridge::EndRead() {
    if (m_header && IsBridgeSlot(m_readSlot))
        Shared(m_header->busy[m_readSlot]).store(0, std::memory_order_release);
    m_readSlot = -1;
}

void ProcessBridge::Unlink(const BridgeNames& names) {
    ShmMapping header;
    // The header must be read before its name is removed, since only its capacities tell the
    // slots' full names.
    if (header.Open(names.header, kBridgeHeaderSize, ShmMapping::kOpenOnly | ShmMapping::kRefuseShort)) {
        const auto* h = reinterpret_cast<const BridgeHeader*>(header.View());
        for (int i = 0; i < 2; ++i) {
            const uint32_t cap = h->capacity[i];
            if (cap != 0)
                ShmMapping::Unlink(names.bufferBase + "_" + std::to_string(i) + "_" + std::to_string(cap));
        }
    }
    ShmMapping::Unlink(names.header);
    ShmMapping::Unlink(names.mutex);
    ShmMapping::Unlink(names.event);
}
