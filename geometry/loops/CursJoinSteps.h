#pragma once
// Steps of joining a curve set (Curs::Join) that need no faster form and
// that the plain order of the join tests takes as they are: curves split at
// their branches, and curves whose ends alone meet chained into one. Both
// keep the topology up to date and flag every curve entry they change.

#include <cstdint>

#include "foundation/DynamicArray.h"
#include "geometry/loops/CurTopo.h"
#include "geometry/loops/Curs.h"

namespace cursjoin {

using Topo = CurTopo<Cur, BaseSeg<double>>;

// Per-call state of a join: a changed flag per curve present on entry.
struct JoinFlags {
    DynamicArray<uint8_t> changed;
    bool any = false;

    explicit JoinFlags(int n) {
        changed.ReAlloc(n);
        for (int i = 0; i < n; ++i)
            changed[i] = 0;
    }
    void Set(int i) {
        if (i >= 0 && i < changed.Count())
            changed[i] = 1;
        any = true;
    }
    int Sum() const {
        int s = 0;
        for (int i = 0; i < changed.Count(); ++i)
            s += changed[i];
        return s;
    }
};

// The segment of a curve of one segment, else null.
inline const BaseSeg<double>* SingleSeg(const Cur* c) {
    return c && c->SegCount() == 1 ? c->SegAt(0) : nullptr;
}

// Curve k dropped, from the list and the topology, when it is one segment on
// the same points as s, either way round; true when it went.
bool DropDuplicateOf(Container<Cur>& list, Topo& topo, JoinFlags& f, const BaseSeg<double>& s, int k);

// Curves broken at branches, unshared joints and turn-backs into one curve
// per path.
void SplitAtBranches(Points<double>& store, Container<Cur>& list, Topo& topo, JoinFlags& f);

// Curves whose ends alone meet at a point chained into one, point by point;
// the topology follows, so a chain grows through several points in one pass.
void ChainEnds(Points<double>& store, Container<Cur>& list, Topo& topo, JoinFlags& f);

// The join's end: the emptied entries deleted (untouched curves keep their
// order ahead of the new ones), closed flags refreshed; the count of changed
// curves, 0 when none changed.
int Finish(Container<Cur>& list, const JoinFlags& f);

}  // namespace cursjoin
