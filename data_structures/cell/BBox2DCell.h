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
    BBox2DCell() : min(), max(), set(false) {}

    bool Export(MemBlockW& out) const override {
        return out.WriteNextRaw(&set, 1) && min.Export(out) && max.Export(out);
    }
    // Stops at the first missing item; the items read so far stay. The flag
    // byte is read as a number: any byte other than 0 means set, so stored
    // data can never put an invalid value into the bool.
    bool Import(MemBlockR& in, double version) override {
        uint8_t flag;
        if (!in.ReadNext(flag))
            return false;
        set = flag != 0;
        return min.Import(in, version) && max.Import(in, version);
    }

    Vec2<T> min, max;
    bool set;
};
