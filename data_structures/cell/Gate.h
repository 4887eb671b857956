#pragma once
// Gates: channels through which cells are stored and loaded as bytes, named
// by gate keys. The file gate reads or writes one file. On top of the raw
// byte operations a gate moves whole block chains, with a CRC-64/WE check on
// reading, and writes and reads chunked cell files.

#include <cstdint>
#include <cstdio>

#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/DynamicString.h"
#include "foundation/MemBlock.h"
#include "foundation/system/SysIO.h"

class Chunk;

// Names a gate. Abstract: creating one by key yields no cell.
class GateKey : public Cell {
    CELL_DECLARE_KEYS(Cell, "GateKey")
    static Cell* Create() { return nullptr; }

    // Class key of the gate class that serves keys of this kind.
    virtual uint64_t GateNameShortKey() const { return 0; }
    // A 64-bit hash of the key, for hash tables of keys.
    virtual uint64_t ShortHashKey() const { return 0; }
};

// The path of a file.
class HddGateKey : public GateKey {
    CELL_DECLARE_KEYS(GateKey, "HddGateKey")
    static HddGateKey* Create() { return new HddGateKey; }

    // Names a new file "documentNN.kemdo" from the process-wide counter.
    HddGateKey();
    // Takes the path; the counter is not touched.
    explicit HddGateKey(const DynamicString<char>& path) : m_path(path) {}
    HddGateKey(const HddGateKey& src) : GateKey(src), m_path(src.m_path) {}

    void Copy(const Cell& other) override;
    // Same class and byte-equal paths.
    bool IsEqual(const Cell& other) const override;
    bool Export(MemBlockW& out) const override;
    // Fails on a count that is unreadable, negative or above half the bytes
    // left, and on a path with a zero character inside, keeping the path it
    // had; a unit that cannot be read empties the path.
    bool Import(MemBlockR& in, double version) override;
    uint64_t GateNameShortKey() const override;
    // Gate key XOR class key XOR the FNV-1a hash of the path's bytes.
    uint64_t ShortHashKey() const override;

    const Path<char>& PathName() const { return m_path; }
    void SetPath(const DynamicString<char>& path) { m_path.SetString(path); }

    // Numbers the default names; incremented before each use, never reset.
    static int file_idx;

private:
    Path<char> m_path;
};

// 64-bit FNV-1a of bytes taken as signed characters.
uint64_t GateFnv1a64(const char* bytes, int n);

// An abstract channel. Creating one by key yields no cell. The base is a
// channel that never opens.
class VirtualGate : public Cell {
    CELL_DECLARE_KEYS(Cell, "VirtualGate")
    static Cell* Create() { return nullptr; }

    static constexpr uint64_t kReadBlockSize = 1u << 20;

    virtual void IniKey(const GateKey& /*key*/) {}
    virtual bool Open(e_RW /*mode*/) { return false; }
    virtual bool Close() { return true; }
    // Exactly size bytes, or false.
    virtual bool Write(const void* /*data*/, uint64_t /*size*/) { return false; }
    virtual bool Read(void* /*data*/, uint64_t /*size*/) { return false; }
    virtual bool IsOpenGate() const { return false; }
    virtual const GateKey* Key() const { return nullptr; }
    // Tells the channel that what was written since it was opened is not to
    // be kept; the next Close discards it where the channel can.
    virtual void MarkFailed() {}

    // Reads size bytes into the block, which must hold nothing; blocks of at
    // most 1 MiB. A check other than 0 must equal the CRC-64/WE of the bytes.
    bool ReadMemBlock(MemBlock& block, uint64_t size, uint64_t check);
    // Writes every byte the block holds; a failed write closes the gate.
    bool WriteMemBlock(const MemBlock& block);

    // Chunked cell files. Both leave the gate closed, whatever the result,
    // unless they could not open it.
    bool SaveChunks(const Container<Chunk>& chunks);
    // Appends the file's chunks to the list. On failure the chunks read so
    // far stay (the last one possibly incomplete); callers discard the list.
    bool LoadChunks(Container<Chunk>& chunks);
    // One cell as a file of one chunk, with the cell's data version.
    bool SaveCell(const Cell& cell);
    // One cell from a file of exactly one chunk, imported with the chunk's
    // version; false when the file does not read whole, holds another
    // number of chunks or the cell refuses the data.
    bool LoadCell(Cell& cell);
};

// A gate on one file. Writing goes to a temporary file beside the target,
// which replaces the target only when the whole file was written and closed,
// so a failed save never damages the file that was there.
class HddGate : public VirtualGate {
    CELL_DECLARE_KEYS(VirtualGate, "HddGate")

    explicit HddGate(const DynamicString<char>& path) : m_key(path) {}
    HddGate(const HddGate&) = delete;
    HddGate& operator=(const HddGate&) = delete;
    ~HddGate() override;

    // The path of the key when it is a file key; others are ignored.
    void IniKey(const GateKey& key) override;
    // False when already open (the open file stays) or the file cannot be
    // opened; folders missing on the way of a written file are created.
    bool Open(e_RW mode) override;
    // True unless a written file could not be completed and put in place.
    bool Close() override;
    bool Write(const void* data, uint64_t size) override;
    bool Read(void* data, uint64_t size) override;
    bool IsOpenGate() const override { return m_file != nullptr; }
    const GateKey* Key() const override { return &m_key; }
    void MarkFailed() override { m_failed = m_mode == e_RWWrite; }

    int Mode() const { return m_mode; }
    // The file written while the gate is open for writing.
    Path<char> TempPath() const;

private:
    HddGateKey m_key;
    int m_mode = -1;
    FILE* m_file = nullptr;
    // A write failed since the gate was opened for writing.
    bool m_failed = false;
};

static_assert(HddGate::kCellKey == 0xF82F227A353DFFF7ull);
static_assert(HddGateKey::kCellKey == 0xFE90B757AED0B450ull);
