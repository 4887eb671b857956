#pragma once
// Shared edges of the surfaces an edge operation rebuilds, in the least form
// the offset loops read: the edge's place and sides, and for the offset kind
// its own segment and its slices of the operation's offset values.

#include <cstdint>

#include "foundation/ArrayHelpers.h"
#include "foundation/DynamicArray.h"
#include "foundation/IntrArr.h"
#include "foundation/SRef.h"
#include "geometry/curve/BaseSeg.h"
#include "geometry/mesh/Topo.h"

template <class T>
class SrcShaElem;

// A shared edge as one element uses it: its index in the operation's list,
// and 1 when the element runs against the edge's stored direction. Both -1
// for an edge that is not shared.
struct FwdEdgI {
    int32_t index = -1;
    int32_t reversed = -1;
};
static_assert(sizeof(FwdEdgI) == 8);

template <class T>
class ShaEdg {
public:
    ShaEdg() = default;
    ShaEdg(const ShaEdg&) = delete;
    ShaEdg& operator=(const ShaEdg&) = delete;
    virtual ~ShaEdg() = default;

    int32_t index = -1;  // position in the operation's list; -1 until linked
    SurfEtp sideA{-1, 0, 0, -1};
    SurfEtp sideB{-1, 0, 0, -1};
    SrcShaElem<T>* srcA = nullptr;  // not owned
    SrcShaElem<T>* srcB = nullptr;
};

// The offset edge: the edge's own segment and where its offset values sit
// in the operation's one value array (one value per true control point).
template <class T>
class OEdge : public ShaEdg<T> {
public:
    explicit OEdge(DynamicArray<T>* offs = nullptr) : offsets(offs) {}

    SObject<BaseSeg<T>> base;
    DynamicArray<T>* offsets = nullptr;  // the operation's; not owned
    int32_t spare0 = -1;
    int32_t spare1 = -1;
    Interval posOffsets{-1, 0};  // slice whose first value is positive
    Interval negOffsets{-1, 0};  // slice whose first value is negative

    // The first (positive) or second (negative) slice as a run of the value
    // array; an empty run without values or slice.
    IntrArr<T> OffsetsIntr(bool second) const {
        if (offsets == nullptr)
            return IntrArr<T>();
        return IntrArr<T>(*offsets, second ? negOffsets : posOffsets);
    }
};
