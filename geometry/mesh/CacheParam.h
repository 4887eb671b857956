#pragma once
// The parameter cells a cached tool step keeps with its model: each lists
// edges of the cached model, so a restored step finds its edges again. Built
// ahead of the stairs, whose level marks are the first kind; the kinds
// complete it.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/DynamicArray.h"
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

// Not registered itself: it answers the identity of Cell, while its kinds
// name "CacheParam" as their base.
class CacheParam : public Cell {
public:
    using CellBaseClass = Cell;
    static constexpr uint64_t kCellKey = CellKeyOf("CacheParam");

    // The kind's bits; none for the plain list.
    virtual uint32_t ParamFlag() const { return f_CacheParam_None; }

    // Another parameter cell's edges replace these.
    void Copy(const Cell& other) override {
        const auto* o = dynamic_cast<const CacheParam*>(&other);
        if (o && o != this)
            etps = o->etps;
    }
    // An int32 count, then the raw records; a count the bytes left cannot
    // hold is refused before anything is sized.
    bool Import(MemBlockR& in, double /*version*/) override { return ArrayImport(etps, etps.data, in); }
    bool Export(MemBlockW& out) const override { return ArrayExport(etps, out); }

    DynamicArray<IdEtp> etps;
};
