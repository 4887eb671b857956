/*
 * Saves and loads a list of chunks through a gate: a count, then per chunk a fixed row of fields,
 * the version text and the data. SaveCell and LoadCell wrap a single cell as a list of one chunk.
 * The gate is opened if needed, and once open it is closed before either list function returns, on
 * failure too. LoadChunks must read the fields in the order and widths that SaveChunks writes.
 */
#include "data_structures/cell/ChunkFile.h"

#include "data_structures/cell/CellFormat.h"
#include "data_structures/cell/Crc64.h"

Chunk::Chunk(uint64_t key_, const DynamicString<char>& version, uint64_t reservedA_, uint32_t reservedB_)
    : key(key_), ver(version), reservedA(reservedA_), reservedB(reservedB_) {}

Chunk::Chunk(uint64_t key_, double version, uint64_t reservedA_, uint32_t reservedB_)
    : key(key_), reservedA(reservedA_), reservedB(reservedB_) {
    // A version of 0.0 gives "0.0000", which Version() turns into kCellMissingVersion because of
    // the leading zero.
    ver.Printf(16, "%.4f", version);
}

double Chunk::Version() const {
    return ParseVersionText(ver);
}

uint64_t MemBlockCrc64(const MemBlock& block) {
    uint64_t left = block.GetSize();
    if (left == 0)
        return 0;
    const uint64_t bs = block.GetBlockSize();
    uint64_t reg = kCrc64Init;
    for (const MemBlock::Block* b = block.GetFirstBlock(); b && left > 0; b = b->next) {
        // The last block may be partly filled: 2500 bytes in blocks of 1000 count as 1000, 1000
        // and 500.
        const uint64_t n = left < bs ? left : bs;
        reg = Crc64UpdateFast(reg, b->data, size_t(n));
        left -= n;
    }
    return Crc64Final(reg);
}

namespace {

// The argument's type sets the width in the file, so changing a field's type changes the stored
// form.
template <class T>
bool WriteRaw(VirtualGate& g, T v) {
    return g.Write(&v, sizeof(T));
}

template <class T>
bool ReadRaw(VirtualGate& g, T& v) {
    return g.Read(&v, sizeof(T));
}

}  // namespace

bool VirtualGate::SaveChunks(const Container<Chunk>& chunks) {
    if (!IsOpenGate() && !Open(e_RWWrite))
        return false;
    // Every failure closes the gate; the file gate then keeps the old file.
    auto fail = [this]() {
        MarkFailed();
        Close();
        return false;
    };
    // Empty slots are not chunks; the count names those written.
    uint32_t count = 0;
    for (int i = 0; i < chunks.count; ++i)
        if (chunks.items[i])
            ++count;
    if (!WriteRaw(*this, count))
        return fail();
    for (int i = 0; i < chunks.count; ++i) {
        const Chunk* c = chunks.items[i];
        if (!c)
            continue;
        // The version text gets a block of its own because its size is written ahead of it;
        // "2025.2031" takes 4 + 18 = 22 bytes.
        MemBlock verBlock;
        MemBlockW vw(verBlock);
        WriteStoredText(vw, c->ver);
        if (!WriteRaw(*this, c->key) || !WriteRaw(*this, kChunkMarker) || !WriteRaw(*this, c->reservedA) ||
            !WriteRaw(*this, c->reservedB) || !WriteRaw(*this, c->data.GetSize()) ||
            !WriteRaw(*this, MemBlockCrc64(c->data)) || !WriteRaw(*this, verBlock.GetSize()))
            return fail();
        // WriteMemBlock closes the gate itself when it fails.
        if (!WriteMemBlock(verBlock) || !WriteMemBlock(c->data))
            return false;
    }
    return Close();
}

bool VirtualGate::LoadChunks(Container<Chunk>& chunks) {
    if (!IsOpenGate() && !Open(e_RWRead))
        return false;
    auto fail = [this]() {
        Close();
        return false;
    };
    uint32_t count = 0;
    if (!ReadRaw(*this, count))
        return fail();
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t key = 0, reservedA = 0, size = 0, check = 0;
        uint32_t marker = 0, reservedB = 0;
        // One chunk of an unregistered class fails the whole load, so the class table must be
        // filled first.
        if (!ReadRaw(*this, key) || !Cell::FindDesc(key))
            return fail();
        if (!ReadRaw(*this, marker) || !ReadRaw(*this, reservedA) || !ReadRaw(*this, reservedB) ||
            !ReadRaw(*this, size) || !ReadRaw(*this, check))
            return fail();
        DynamicString<char> ver;
        if (marker >= kChunkMarker) {
            uint64_t verSize = 0;
            if (!ReadRaw(*this, verSize))
                return fail();
            MemBlock verBlock;
            if (!ReadMemBlock(verBlock, verSize, 0))
                return fail();
            MemBlockR vr(verBlock);
            if (verSize == 0 || !ver.Import(vr, 0.0))
                return fail();
            // The stored text is read even when it is replaced, to bring the gate to the start of
            // the data.
            if (marker == kChunkMarkerOldVersion)
                ver.SetString(kChunkOldVersionText);
        } else {
            ver.SetString(kChunkOldVersionText);
        }
        // The list grows with what the file delivers, never by the announced
        // count alone: a few bytes must not reserve room for billions of chunks.
        const uint32_t rest = count - i;
        const int grow = chunks.count < 16 ? 16 : chunks.count;
        // The remaining count can exceed an int, so it is compared in 64 bits and converted only
        // when smaller than grow.
        const int step = uint64_t(rest) < uint64_t(grow) ? int(rest) : grow;
        Chunk* c = new Chunk(key, ver, reservedA, reservedB);
        // Added before its data is read, so after a failed read the list holds this chunk too.
        chunks.Add(c, step);
        if (!ReadMemBlock(c->data, size, check))
            return fail();
    }
    return Close();
}

bool VirtualGate::SaveCell(const Cell& cell) {
    Container<Chunk> list;
    Chunk* c = new Chunk(cell.CellSKey(), cell.DataVer(), 0, 0);
    list.Add(c, 1);
    MemBlockW w(c->data);
    // The cell is exported to memory first; if that fails, SaveChunks is not called and nothing is
    // written to the gate.
    if (!cell.Export(w))
        return false;
    return SaveChunks(list);
}

bool VirtualGate::LoadCell(Cell& cell) {
    Container<Chunk> list;
    if (!LoadChunks(list) || list.Count() != 1 || !list[0])
        return false;
    MemBlockR r(list[0]->data);
    return cell.Import(r, list[0]->Version());
}
