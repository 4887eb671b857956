#pragma once
// The curve of a region loop, built from the model's edge segments. Kept out
// of Loops.h so that the loop records do not pull in the element headers.

#include "geometry/curve/Element.h"
#include "geometry/loops/Loops.h"

template <class T>
template <class C>
C* Loops<T>::CalcLoopCur(Points<T>& table, const Container<Element<T>>& elems, const Loop<T>& loop) {
    using Seg = BaseSeg<T>;
    Container<Seg> chain;
    for (int i = 0; i < loop.Count(); ++i) {
        const LoopBranch<T>& b = loop.branches[i];
        const int e = b.edge.elem;
        if (e < 0 || e >= elems.Count() || !elems[e] || !elems[e]->IsEtpValid(b.edge))
            continue;
        Seg* s = elems[e]->CalcEtpSeg(b.edge);
        if (!s)
            continue;
        if (int(b.reversed) != 0)
            s->Reverse();
        chain.Add(s, loop.Count());
    }
    const int n = chain.Count();
    if (n == 0)
        return nullptr;
    // A joint keeps the UV run of the edge it leads into.
    for (int i = 0; i < n; ++i) {
        Seg& a = *chain[i];
        const Seg& b = *chain[i + 1 < n ? i + 1 : 0];
        if (a.Count() > 0 && b.Count() > 0)
            a.PM(a.Count() - 1).uv = b.PC(0).uv;
    }
    return new C(table, chain);
}
