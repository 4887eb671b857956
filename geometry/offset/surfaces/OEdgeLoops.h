#pragma once
// The body of CreateOEdgFromLoops (ShaEdg.h), included where the operation
// kinds it is built for live: their classes' type data stays with them.

#include "geometry/loops/Loops.h"
#include "geometry/offset/surfaces/OSur.h"
#include "geometry/offset/ShaEdg.h"

template <class Op, class T>
void CreateOEdgFromLoops(Op& op, Container<ShaEdg<T>>& edges, const Container<SrcShaElem<T>>& records,
                         const Container<Element<T>>& elems, const Loops<T>& loops) {
    auto rec = [&](int e) -> SrcShaElem<T>* {
        return e >= 0 && e < records.Count() && e < elems.Count() && elems[e] ? records[e] : nullptr;
    };
    int reserve = 0;
    for (int i = 0; i < records.Count(); ++i)
        if (records[i] && records[i]->srcElem)
            reserve += records[i]->srcElem->CalcElemEdgCount();
    edges.ReAllocMem(edges.Count() + reserve);
    auto make = [&](const EdgTopo& e) {
        OEdge<T>* oe = op.CreateEdg();
        const int idx = edges.Count();
        edges.Add(oe, reserve > 0 ? reserve : 1);
        oe->AllocOSur(records, elems, e, idx);
    };
    for (int l = 0; l < loops.LoopCount(); ++l) {
        const Loop<T>* lp = loops.LoopAt(l);
        for (int k = 0; lp && k < lp->Count(); ++k) {
            const EdgTopo& e = lp->branches[k].edge;
            // An edge between two loops (picked on both sides) is walked
            // twice: one shared edge is enough.
            SrcShaElem<T>* r = rec(e.elem);
            const FwdEdgI* f = r ? r->EntryAt(r->FlatEdgI(SurfEtp{e.elem, e.loop, e.edge, -1})) : nullptr;
            if (r && (f == nullptr || f->index < 0))
                make(e);
        }
    }
    // Every free edge of a touched element gets a record too.
    for (int i = 0; i < records.Count(); ++i) {
        SrcShaElem<T>* r = rec(i);
        if (!r || !r->srcElem)
            continue;
        const Element<T>& el = *r->srcElem;
        for (int k = 0; k < el.CalcElemEdgCount() && k < r->shaEdgI.Count(); ++k) {
            const SurfEtp s = el.CalcElemEdgEtp(k);
            const EdgTopo e{i, s.loop, s.edge};
            if (r->shaEdgI[k].index < 0 && !el.IsEdgInner(e))
                make(e);
        }
    }
}
