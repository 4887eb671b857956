#pragma once
// Offset surface records, in the least form the grid record needs: the
// shared-edge entries of an element, its source, and the record's kind.
// The choice of records for a selection, the output phases and the rounding
// slots come with the edge offsets.

#include <cstdint>

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/mesh/Element.h"
#include "geometry/mesh/ShaEdg.h"

// The shared edges of one element: one entry per edge, numbered flat over
// its loops (outline first, then each hole).
template <class T>
class ShaElem {
public:
    Container<ShaEdg<T>>* shaEdgs = nullptr;  // the operation's; not owned
    DynamicArray<FwdEdgI> shaEdgI;

    // n entries of (-1, -1) when n is not 0.
    ShaElem(Container<ShaEdg<T>>* edgs, int n) : shaEdgs(edgs) {
        if (n > 0)
            AllocShaEdgNull(n);
    }
    ShaElem(const ShaElem&) = delete;
    ShaElem& operator=(const ShaElem&) = delete;
    virtual ~ShaElem() = default;

    virtual bool IsFlatSur() const { return false; }
    virtual bool IsGridSur() const { return false; }

    void AllocShaEdgNull(int n) {
        shaEdgI.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            shaEdgI[i] = FwdEdgI{};
    }
};

// A record made for one element of the model.
template <class T>
class SrcShaElem : public ShaElem<T> {
public:
    const Element<T>* srcElem = nullptr;  // the model's; not owned

    SrcShaElem(Container<ShaEdg<T>>* edgs, const Element<T>* src, int n)
        : ShaElem<T>(edgs, n), srcElem(src) {}
};

// The offset record of a surface.
template <class T>
class OSur : public SrcShaElem<T> {
public:
    OSur(Container<ShaEdg<T>>* edgs, const Element<T>* src, int n) : SrcShaElem<T>(edgs, src, n) {}

    // Turns the output surfaces to agree with the source; grid records have
    // nothing to do.
    virtual void AlignSurfOut(Container<Element<T>>& /*out*/) {}
};
