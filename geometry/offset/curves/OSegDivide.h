#pragma once
// Body of the division of an offset segment's base at the places where its
// offset turns over (OSeg.h); included only by OSeg.cpp.

#include "foundation/Sort.h"
#include "geometry/base/DivideSegCuts.h"
#include "geometry/offset/curves/OSeg.h"

template <class T>
bool OSeg<T>::CalcDivOffsetSegmnets(Container<Seg>& out, T tol) const {
    using Cut2 = Cut<T, Vec2<T>>;
    if (base.IsNull())
        return out.Count() > 0;
    const Seg& b = *base;
    const int n = isos.Count();
    DynamicArray<Cut2> cuts;
    Cut2 c;
    for (int j = 0; j + 1 < n; ++j) {
        c = Cut2();
        if (Iso::IterSegCut(c, isos[j], isos[j + 1], b))
            cuts.Add(c, n);
    }
    if (b.closed && n > 1) {
        c = Cut2();
        if (Iso::IterSegCut(c, isos[n - 1], isos[0], b))
            cuts.Add(c, n);
        if (cuts.Count() > 1)
            SortArray(cuts.Data(), 0, cuts.Count() - 1);
    }
    if (cuts.Count() == 0)
        return out.Count() > 0;
    const int first = out.Count();
    DivideSegCutsFnc(out, b, cuts, e_SegDivMode_Orient, tol);
    // Empty crops go; so does a piece as long as the base, whose offset
    // would fail again the same way.
    const T whole = b.EndT() - b.StartT();
    DynamicArray<int> drop;
    for (int i = first; i < out.Count(); ++i) {
        const Seg* s = out[i];
        if (s == nullptr || !(s->EndT() - s->StartT() < whole - T(1e-10)))
            drop.Add(i, 2);
    }
    if (drop.Count() > 0)
        out.Delete(drop);
    return out.Count() > 0;
}
