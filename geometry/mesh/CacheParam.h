#pragma once
// The parameter cells a cached tool step keeps with its model: each lists
// edges of the cached model, so a restored step finds its edges again. The
// stairs' level marks are the first kind (StairsCacheParam). Bodies in
// CacheParam.cpp.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/DynamicString.h"
#include "foundation/MemBlock.h"
#include "foundation/Topo.h"

// An edge of the cached model with a value the parameter kind gives it (the
// stairs: the edge's level, -1 none).
struct IdEtp {
    EdgTopo etp{-1, 0, 0};
    int32_t id = -1;
};
static_assert(sizeof(IdEtp) == 16);

// What a parameter kind stands for, a bit per kind (FindParamP of the cache).
enum f_CacheParamFlag : uint32_t {
    f_CacheParam_None = 0,
    // The stairs' level marks: each record's id is a parameter-set index.
    f_CacheParam_StairLevels = 1,
};

// The plain list of edges; the kinds name it as their base.
class CacheParam : public Cell {
    CELL_DECLARE_KEYS(Cell, "CacheParam")
    static Cell* Create() { return new CacheParam; }

    // The kind's bits; none for the plain list.
    virtual uint32_t ParamFlag() const { return f_CacheParam_None; }
    // How many parameter sets the kind offers, and its kind number.
    virtual int MaxParamCnt() const { return 0; }
    virtual int Type() const { return 0; }
    // The message of that class is one of the kind's commands.
    virtual bool IsCmd(uint64_t /*key*/) const { return false; }
    // The name of entry i's parameter; null when it has none.
    virtual const char* EtpParamName(int /*i*/) const { return nullptr; }
    // A new cell of the same kind with no entries (the caller owns it).
    virtual CacheParam* CloneNoEtp() const { return new CacheParam; }

    // Another parameter cell's edges replace these.
    void Copy(const Cell& other) override;
    // An int32 count, then the raw records; a count the bytes left cannot
    // hold is refused before anything is sized, and a failed read leaves
    // the list as it was.
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    DynamicArray<IdEtp> etps;

protected:
    // Reads one list of raw records into out (replaced only on success):
    // int32 count, then count records, checked against the bytes left.
    template <class A>
    static bool ReadList(A& out, MemBlockR& in);
};

// The stairs' level marks: per edge of the stairs' source its level, with a
// list of 8-byte values kept before the edges. Entry ids are levels, -1
// none; level k is named "S" and k.
class StairsCacheParam : public CacheParam {
    CELL_DECLARE_KEYS(CacheParam, "StairsCacheParam")
    static Cell* Create() { return new StairsCacheParam; }

    // The stairs' command messages: set selected, set added, sets cleared.
    static constexpr uint64_t kCmdKeys[3] = {CellKeyOf("StairsSel"), CellKeyOf("StairsSelPlus"),
                                             CellKeyOf("StairsSelClr")};
    // Notes are made for levels below this only.
    static constexpr int kMaxNotes = 1024;

    double DataVer() const override { return 2025.0; }
    uint32_t ParamFlag() const override { return f_CacheParam_StairLevels; }
    int MaxParamCnt() const override { return 10; }
    int Type() const override { return 0; }
    bool IsCmd(uint64_t key) const override;
    const char* EtpParamName(int i) const override;
    CacheParam* CloneNoEtp() const override { return new StairsCacheParam; }

    // Note k ("S" and k), the list grown up to it on first use; null below 0
    // and from kMaxNotes on.
    const char* NoteDefer(int k) const;

    // Both lists of the other cell (an empty value list from a plain one).
    void Copy(const Cell& other) override;
    // The value list, then the edge list; all or nothing.
    bool Import(MemBlockR& in, double version) override;
    bool Export(MemBlockW& out) const override;

    DynamicArray<double> values;

private:
    mutable Container<DynamicString<char>> m_notes;
};

// Class keys are stored in cache blocks: they must never move.
static_assert(CacheParam::kCellKey == 0x368917A9AD0B084Dull);
static_assert(StairsCacheParam::kCellKey == 0xC8F951CD538BC2B7ull);
static_assert(StairsCacheParam::kCmdKeys[0] == 0x126C213C2380C5C5ull);
static_assert(StairsCacheParam::kCmdKeys[1] == 0x2555336F6D6157D2ull);
static_assert(StairsCacheParam::kCmdKeys[2] == 0xD4EA25E24B7871CDull);
