#pragma once
// Picked corners with their values, as the corner tools hand them to an
// operation: one sorted list of records, each a corner's point reference
// (element and loop first) and its value. Stored as an int32 count and 40
// bytes a record: the seven words of the reference, four zero bytes and the
// value.

#include <cstdint>

#include "data_structures/cell/Cell.h"
#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/MemBlock.h"
#include "geometry/offset/curves/PtParam.h"

template <class T>
class Pt0ParamSel : public Cell {
    CELL_DECLARE_KEYS(Cell, "PT0SELD")
    static Cell* Create() { return new Pt0ParamSel; }
    double DataVer() const override { return 2020.0; }

    static constexpr int kRecordSize = 40;

    DynamicArray<PtParam<T>> pts;  // sorted by element, loop and edge

    // The (element, loop) pairs of the sorted list: 0 when empty, else one
    // more than the neighbouring pairs whose second record starts a new pair.
    int CalcElemIhCnt() const;
    // The run of records from first on that share its element and loop;
    // false (run unchanged) for a first outside the list.
    bool CalcElemIhIntr(Interval& run, int first) const;

    bool Export(MemBlockW& w) const override;
    // False, the list kept, on short data, a count the bytes left cannot
    // hold, a negative element or loop, or records out of order.
    bool Import(MemBlockR& r, double version) override;
    void Copy(const Cell& other) override;
    bool IsEqual(const Cell& other) const override;
};

extern template class Pt0ParamSel<double>;

// The class key is stored in files: it must never move.
static_assert(Pt0ParamSel<double>::kCellKey == 0x6fb30ee767489258ull);
