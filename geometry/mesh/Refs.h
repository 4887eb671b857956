#pragma once
// Copies of elements of an element set, collected before they are written:
// the copies' points and, per copied element, its source element and its
// corners in those points. Moves, turns, arrays and the clone tools gather
// copies here, take them to world if they were made in a frame, and write
// them in one go so that each new polygon has its source's kind and surface.

#include <cstdint>

#include "foundation/CSys.h"
#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "foundation/ObjectArray.h"
#include "foundation/RunLists.h"
#include "foundation/Vec.h"

class Elements;

class Refs {
public:
    using V3 = Vec3<double>;

    // One copied element: its source and its corners in the copies' points.
    struct Ref {
        int32_t src = -1;
        DynamicArray<int> idx;
    };

    Elements& set;
    VectorArray<V3, double> points;
    Container<Ref> items;

    explicit Refs(Elements& elems) : set(elems) {}
    Refs(Elements& elems, const VectorArray<V3, double>& pts, const RunLists<int>& lists);
    Refs(const Refs&) = delete;
    Refs& operator=(const Refs&) = delete;
    virtual ~Refs() = default;

    // Appends pts, and for list j a copy of element j with the list's
    // indices shifted behind the points held before. The item count before
    // the call in the low half, the lists added in the high half.
    int64_t AddRefs(const VectorArray<V3, double>& pts, const RunLists<int>& lists);
    // Points given in cs taken to world.
    void TransfCStoWORLD(const CSys<double>& cs);
    // Every point (WritePnt), then each copy over them (WriteElem), then the
    // read points' vertex-map values onto the copies when there are items.
    void Write();
};
