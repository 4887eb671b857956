/*
 * Divides each segment at its own record's cuts, after checking every record, so a refused call
 * leaves out untouched.
 */
#include "geometry/intersect/SegCutEdgDivideIso.h"

#include "geometry/base/DivideSegCuts.h"
#include "geometry/intersect/CutPtrList.h"

template <class T>
void DivideGSurIsoCuts(Container<Container<BaseSeg<T>>>& out, const Container<BaseSeg<T>>& segs,
                       const Container<SegCutEdg<T>>& recs) {
    using Seg = BaseSeg<T>;
    using CutT = typename SegCutEdg<T>::CutT;
    const int m = segs.Count();
    if (m == 0 || recs.Count() != m)
        return;
    // The pass at i = 0 rejects a null recs[0] before its count is read.
    for (int i = 0; i < m; ++i)
        if (recs[i] == nullptr || recs[i]->cuts.Count() != recs[0]->cuts.Count())
            return;
    for (int i = 0; i < m; ++i) {
        // A null segment still gets an empty list, keeping the lists in step.
        auto* c = new Container<Seg>;
        out.Add(c, m);
        if (segs[i] != nullptr)
            DivideSegCutsFnc(*c, *segs[i], CutPtrList<CutT>{&recs[i]->cuts}, e_SegDivMode_All, T(0));
    }
}

STAVORA_DIVIDEGSURISOEDG_INSTANCE(, double)
STAVORA_DIVIDEGSURISOEDG_INSTANCE(, float)
