#pragma once
// A cell holding a 2D box: minimum corner, maximum corner and set flag. Its
// stored form is the set flag (one byte), then the minimum and the maximum
// corner as raw components.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/MemBlock.h"
#include "foundation/Vec.h"

template <class T>
class BBox2DCell : public Cell {
public:
    BBox2DCell() : min(), max(), set(0) {}

    bool Export(MemBlockW& out) const override {
        return out.WriteNextRaw(&set, 1) && min.Export(out) && max.Export(out);
    }
    // Stops at the first missing item; the items read so far stay. The flag
    // byte is kept as stored (a 2 stays 2), so it writes back unchanged.
    bool Import(MemBlockR& in, double version) override {
        uint8_t flag;
        if (!in.ReadNext(flag))
            return false;
        set = flag;
        return min.Import(in, version) && max.Import(in, version);
    }

    Vec2<T> min, max;
    // The set flag as one byte: 0 not set, anything else set.
    uint8_t set;
};
