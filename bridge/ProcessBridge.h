#pragma once
// One end point of the scene bridge: the channel from the modeller to the
// viewer on one machine. A double buffer in named shared memory, the newest
// payload wins: the writer fills the slot the reader is not reading,
// publishes it and signals the event; the reader wakes, reads the newest
// published slot in place and releases it. Nothing flows back.
//
// Named objects: the 28-byte header (BridgeHeader.h), two slots named
// <base>_<index>_<size> (a slot of another size is another object), a robust
// mutex and an auto-reset event (BridgeSync.h). Whoever comes first creates
// them; the other opens them and the header keeps its content. The objects
// outlive the processes (their names are never removed here), so a payload
// published while no reader runs waits for the next one; a slot renewed under
// a new size has its old name removed.
//
// The header comes from the other process: a slot index outside 0 and 1, or a
// length beyond the slot's capacity or mapping, is refused (the reader reads
// length 0). A busy mark a dead reader left is cleared after staleBusyMs, and
// told once. Payloads of 2^32 bytes or more are refused.

#include <cstdint>
#include <string>

#include "bridge/BridgeHeader.h"
#include "bridge/BridgeSync.h"
#include "bridge/ShmMapping.h"

// The four names of one bridge.
struct BridgeNames {
    std::string header;
    std::string bufferBase;
    std::string mutex;
    std::string event;
};

// What BeginRead hands the reader: the slot's view and its payload length
// (null and 0 when there is nothing to read).
struct BridgeRead {
    const uint8_t* view = nullptr;
    uint32_t length = 0;
};

class ProcessBridge {
public:
    // Creates or opens the named objects; an end point whose header, mutex
    // or event failed is unusable (told on the error stream).
    ProcessBridge(const std::string& headerName, const std::string& bufferBaseName,
                  const std::string& mutexName, const std::string& eventName);
    explicit ProcessBridge(const BridgeNames& names)
        : ProcessBridge(names.header, names.bufferBase, names.mutex, names.event) {}
    ProcessBridge(const ProcessBridge&) = delete;
    ProcessBridge& operator=(const ProcessBridge&) = delete;
    // Closes this process's handles; the named objects stay.
    virtual ~ProcessBridge();

    bool IsUsable() const { return m_header && m_mutex.IsOpen() && m_event.IsOpen(); }

    // ---- writer

    // Waits for the write slot (polling every millisecond while the reader
    // reads it), makes its mapping hold n bytes and returns its view; the
    // mutex stays held until Commit. Null, without waiting, on an unusable
    // end point; null after the wait when the slot cannot be opened, the
    // header's write index is not a slot or n is 2^32 or more.
    uint8_t* AcquireWrite(uint64_t n);
    // Publishes bytes of the write slot and signals the event, or with
    // overflow (or bytes beyond the slot) only releases the slot.
    void Commit(uint64_t bytes, bool overflow);
    // The slot AcquireWrite answered for, and its size in this process.
    int WriteSlot() const { return m_writeSlot; }

    // ---- reader

    // Waits for a publish (without time-out for waitMs -1, else at most that
    // many milliseconds), marks the newest slot busy and returns its view and
    // length. At once with nothing on an unusable end point; nothing after a
    // wait that timed out.
    BridgeRead BeginRead(int waitMs = -1);
    // Clears the busy mark BeginRead set.
    void EndRead();
    // Wakes a reader waiting in BeginRead (to stop it); it then finds the
    // slot published last.
    void Wake() { m_event.Signal(); }

    // ---- slots

    bool OpenSlot(int i, uint32_t size);
    void CloseSlot(int i);
    std::string SlotName(int i, uint32_t size) const;
    uint32_t OwnCapacity(int i) const { return IsBridgeSlot(i) ? m_own[i] : 0; }
    const uint8_t* SlotView(int i) const { return IsBridgeSlot(i) ? m_slot[i].View() : nullptr; }

    // The header's bytes as mapped (null on an unusable end point).
    BridgeHeader* Header() const { return m_header; }

    // Removes the four names and both slots the header names, so that the
    // next end point starts afresh (tests, and a user clearing a bridge).
    static void Unlink(const BridgeNames& names);

    // How long the writer waits for a busy slot before it takes the mark for
    // one a dead reader left.
    int staleBusyMs = 5000;

private:
    bool LockWrite();

    std::string m_base;
    ShmMapping m_headerMap;
    BridgeHeader* m_header = nullptr;
    ShmMapping m_slot[2];
    uint32_t m_own[2] = {0, 0};
    BridgeMutex m_mutex;
    BridgeEvent m_event;
    bool m_writeLocked = false;
    int m_writeSlot = -1;
    int m_readSlot = -1;
};
