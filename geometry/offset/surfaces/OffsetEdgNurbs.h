#pragma once
// The offset-edge and round-edge operations on a NURBS model, in the least
// form the shared edges need: their values, their records and shared
// edges, and the kind of edge each creates. The edge tools complete them.

#include "foundation/Container.h"
#include "foundation/DynamicArray.h"
#include "geometry/base/RemEdgTopo.h"
#include "geometry/offset/surfaces/GrpNewPntCnt.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/round/REdg.h"
#include "geometry/offset/round/RPnt.h"
#include "geometry/offset/ShaEdg.h"

template <class T>
class OffsetEdgNurbs {
public:
    DynamicArray<T> offsets;           // the offset values of every edge
    Container<ShaEdg<T>> shaEdgs;      // owned
    Container<SrcShaElem<T>> records;  // per element of the source; null for none

    OffsetEdgNurbs() = default;
    OffsetEdgNurbs(const OffsetEdgNurbs&) = delete;
    OffsetEdgNurbs& operator=(const OffsetEdgNurbs&) = delete;
    virtual ~OffsetEdgNurbs() = default;

    // A new offset edge over the values, owned by the caller.
    virtual OEdge<T>* CreateEdg() { return new OEdge<T>(&offsets); }
};

template <class T>
class RoundEdgNurbs : public OffsetEdgNurbs<T> {
public:
    Container<RCorn<T>> corners;  // one per iso point of every rounded edge
    Container<RPnt<T>> rpnts;     // per model point; null where no edge ends
    Container<Element<T>> out;    // the build's elements; null where one was removed
    DynamicArray<int> touched;    // elements with a record, in creation order
    GrpNewPntCnt cnt;             // new points of the build, from 0

    OEdge<T>* CreateEdg() override { return new REdg<T>(&this->offsets, &corners); }
    // The calling thread's edge-removal list, emptied.
    static DynamicArray<RemEdgTopo>& EditEtpBuffM_Reset() {
        thread_local DynamicArray<RemEdgTopo> s_buff;
        s_buff.ReAlloc(0);
        return s_buff;
    }

    // The whole Round Edge over the model's picked edges, value i for pick
    // i along its whole edge: records, setbacks, the faces cut back, rails,
    // corner rounds, strips, corner patches and the edge edits. Everything
    // of an earlier build is dropped first. False for a value list shorter
    // than the picks (RoundEdgNurbs.cpp).
    bool AllocRound(Nurbs<T>& model, const DynamicArray<EdgTopo>& picks, const DynamicArray<T>& values,
                    e_RoundMode mode, const RoundOpt& opt, T tol);
};
