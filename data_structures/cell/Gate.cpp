/*
 * Stores and loads bytes through a file named by a key. Block chains are moved piece by piece over
 * the gate's virtual Read and Write, so that part works for any gate class. The file gate writes
 * to a temporary file, and Close decides whether it replaces the target or is removed. A failure
 * seen in between is remembered in a flag until then.
 */
#include "data_structures/cell/Gate.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/Crc64.h"

// --- gate keys -------------------------------------------------------------------

int HddGateKey::file_idx = 0;

HddGateKey::HddGateKey() {
    // Counts up before use, so the first default name is document01.kemdo; two digits are a
    // minimum, and the hundredth is document100.kemdo.
    ++file_idx;
    m_path.Printf(64, "document%02i.kemdo", file_idx);
}

void HddGateKey::Copy(const Cell& other) {
    if (&other != this && other.IsInherited(HddGateKey::kCellKey))
        m_path.SetString(static_cast<const HddGateKey&>(other).m_path);
}

bool HddGateKey::IsEqual(const Cell& other) const {
    if (other.CellSKey() != CellSKey())
        return false;
    const Path<char>& o = static_cast<const HddGateKey&>(other).m_path;
    const int n = m_path.Length();
    // The length test comes first, so memcmp never runs past the shorter path, and two empty paths
    // are equal without looking at their pointers.
    return o.Length() == n && (n == 0 || std::memcmp(o.GetString(), m_path.GetString(), size_t(n)) == 0);
}

bool HddGateKey::Export(MemBlockW& out) const {
    return WriteStoredText(out, m_path);
}

bool HddGateKey::Import(MemBlockR& in, double /*version*/) {
    return ReadStoredText(in, m_path);
}

uint64_t HddGateKey::GateNameShortKey() const {
    return CellKeyOf("HddGate");
}

uint64_t GateFnv1a64(const char* bytes, int n) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (int i = 0; i < n; ++i) {
        // The sign is extended to 64 bits, so a byte such as 0x80 also flips the upper 56 bits.
        // Non-ASCII paths therefore hash differently than with unsigned bytes.
        h ^= uint64_t(int64_t(static_cast<signed char>(bytes[i])));
        h *= 0x100000001B3ull;
    }
    return h;
}

uint64_t HddGateKey::ShortHashKey() const {
    return GateNameShortKey() ^ CellSKey() ^ GateFnv1a64(m_path.GetString(), m_path.Length());
}

// --- block transfers ------------------------------------------------------------------

bool VirtualGate::ReadMemBlock(MemBlock& block, uint64_t size, uint64_t check) {
    if (size == 0)
        return true;
    if (block.GetBlockCount() != 0)
        return false;
    // A size of 2.5 MiB gives pieces of 1, 1 and 0.5 MiB, while 300 bytes give a single block of
    // 300.
    const uint64_t bs = size < kReadBlockSize ? size : kReadBlockSize;
    block.SetBlockSize(bs);
    // The transfer buffer has the block size, and every block holds bs
    // bytes, so each piece fills exactly the rest of one block. The check runs
    // over the pieces as they come, which is the chain in order.
    std::vector<unsigned char> buf(static_cast<size_t>(bs));
    MemBlockW w(block);
    uint64_t reg = kCrc64Init;
    for (uint64_t done = 0; done < size;) {
        const uint64_t n = size - done < bs ? size - done : bs;
        if (!Read(buf.data(), n))
            return false;
        w.WriteNextRaw(buf.data(), n);
        if (check != 0)
            reg = Crc64UpdateFast(reg, buf.data(), size_t(n));
        done += n;
    }
    return check == 0 || Crc64Final(reg) == check;
}

bool VirtualGate::WriteMemBlock(const MemBlock& block) {
    const uint64_t total = block.GetSize();
    if (total == 0)
        return true;
    const uint64_t bs = block.GetBlockSize();
    uint64_t left = total;
    for (const MemBlock::Block* b = block.GetFirstBlock(); b && left > 0; b = b->next) {
        // The last block may be only partly used: 2500 bytes in blocks of 1000 are written as
        // 1000, 1000 and 500.
        const uint64_t n = left < bs ? left : bs;
        if (!Write(b->data, n)) {
            // Must come before Close, which would otherwise put the incomplete file in place of
            // the target.
            MarkFailed();
            Close();
            return false;
        }
        left -= n;
    }
    return true;
}

// --- the file gate ------------------------------------------------------------------------

HddGate::~HddGate() {
    // Destroying a gate still open for writing completes the save, unless a failure was marked.
    Close();
}

void HddGate::IniKey(const GateKey& key) {
    if (key.IsInherited(HddGateKey::kCellKey))
        m_key.SetPath(static_cast<const HddGateKey&>(key).PathName());
}

// Built afresh from the key by both Open and Close, so the key must not change while a file is
// being written.
Path<char> HddGate::TempPath() const {
    Path<char> p(m_key.PathName());
    p.AddString(".~save");
    return p;
}

bool HddGate::Open(e_RW mode) {
    if (m_file)
        return false;
    const e_RW rw = mode == e_RWRead ? e_RWRead : e_RWWrite;
    if (rw == e_RWRead) {
        m_file = OsSys::OpenFileRecur(m_key.PathName().GetString(), e_RWRead);
    } else {
        // A path naming nothing cannot be replaced; the file is opened as it
        // would be without the temporary step, and fails the same way.
        if (m_key.PathName().Length() == 0)
            return false;
        m_file = OsSys::OpenFileRecur(TempPath().GetString(), e_RWWrite);
    }
    if (!m_file)
        return false;
    m_mode = int(rw);
    m_failed = false;
    return true;
}

bool HddGate::Close() {
    if (!m_file)
        return true;
    const bool writing = m_mode == e_RWWrite;
    // fclose writes out what is still buffered, so a write error may show only here; its result
    // counts like a failed Write.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    m_mode = -1;
    if (!writing)
        return true;
    const Path<char> tmp = TempPath();
    if (m_failed || !closed) {
        // The old file stays as it was.
        std::remove(tmp.GetString());
        m_failed = false;
        return false;
    }
    if (std::rename(tmp.GetString(), m_key.PathName().GetString()) != 0) {
        std::remove(tmp.GetString());
        return false;
    }
    return true;
}

bool HddGate::Write(const void* data, uint64_t size) {
    if (!m_file || m_mode != e_RWWrite)
        return false;
    // fwrite returns 0 for a size of 0, which would otherwise be taken as a failure.
    if (size == 0)
        return true;
    const bool ok = std::fwrite(data, size_t(size), 1, m_file) == 1;
    if (!ok)
        m_failed = true;
    return ok;
}

bool HddGate::Read(void* data, uint64_t size) {
    if (!m_file || m_mode != e_RWRead)
        return false;
    if (size == 0)
        return true;
    // Asks for one item of the full size, so a short read returns 0 and becomes false.
    return std::fread(data, size_t(size), 1, m_file) == 1;
}
