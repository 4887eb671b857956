// Finding and deleting degenerate edges of islands.

#include <memory>

#include "geometry/mesh/faces/PolygonIsland.h"

template <class T>
bool PolygonIsland<T>::CalcElemEdgErr(DynamicArray<bool>& flags) const {
    const int n = corners.Count();
    bool any = false;
    auto flag = [&](int k) {
        // A list of another size would be read past: start afresh.
        if (flags.Count() != n) {
            flags.ReAlloc(n);
            for (int i = 0; i < n; ++i)
                flags[i] = false;
        }
        flags[k] = true;
        any = true;
    };
    for (const Interval& l : loops)
        for (int e = 0; e < l.count; ++e) {
            const PntPos<T>& a = corners[l.start + e];
            const PntPos<T>& b = corners[l.start + WrapIndex((long long)e + 1, l.count)];
            if (a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state)
                flag(l.start + e);
        }
    if (any)
        // A loop of two edges or fewer encloses nothing.
        for (const Interval& l : loops) {
            int kept = 0;
            for (int e = 0; e < l.count; ++e)
                kept += flags[l.start + e] ? 0 : 1;
            if (kept <= 2)
                for (int e = 0; e < l.count; ++e)
                    flags[l.start + e] = true;
        }
    return flags.Count() > 0;
}

template <class T>
Element<T>* PolygonIsland<T>::CloneDelEdg(Points<T>& table, const DynamicArray<bool>& delFlags,
                                          MergePnts<T>* merge) const {
    const int n = corners.Count();
    const int nFlags = delFlags.Count() < n ? delFlags.Count() : n;
    bool any = false;
    for (int k = 0; k < nFlags && !any; ++k)
        any = delFlags[k];
    if (!any)
        return Clone(table);
    SSlave<SMBuff<DynamicArray<bool>>> buff = Elem::BoolBuff_GetScopeSL();
    DynamicArray<bool>& dropped = buff.Get()->buff;
    dropped.ReAlloc(n);
    for (int k = 0; k < n; ++k)
        dropped[k] = false;
    // A real edge loses both corners, a collapsed one (one point, or two the
    // merge joins) only its end.
    auto isReal = [&](const PntPos<T>& a, const PntPos<T>& b) {
        if (a.pnt >= 0 && a.pnt == b.pnt && a.state == b.state)
            return false;
        if (!merge || a.pnt < 0 || merge->GroupOf(a.pnt) < 0)
            return true;
        return b.pnt < 0 || merge->Representative(a.pnt) != merge->Representative(b.pnt);
    };
    for (const Interval& l : loops)
        for (int e = 0; e < l.count; ++e) {
            const int ka = l.start + e, kb = l.start + WrapIndex((long long)e + 1, l.count);
            if (ka >= nFlags || !delFlags[ka])
                continue;
            dropped[kb] = true;
            if (isReal(corners[ka], corners[kb]))
                dropped[ka] = true;
        }
    Container<Container<PRef<T>>> kept;
    for (int li = 0; li < loops.Count(); ++li) {
        const Interval& l = loops[li];
        auto loop = std::make_unique<Container<PRef<T>>>();
        for (int e = 0; e < l.count; ++e)
            if (!dropped[l.start + e])
                *loop += new PntPos<T>(corners[l.start + e]);
        if (loop->Count() > 2)
            kept += loop.release();
        else if (li == 0)
            return nullptr;  // the outline is gone
    }
    std::unique_ptr<PolygonIsland> isl(new PolygonIsland(table, this->hostPol, kept, -1));
    isl->mat = this->mat;
    isl->sketch = this->sketch;
    isl->elemIndex = this->elemIndex;
    Vec3<T> norm;
    if (CalcSurfNorm(norm)) {
        isl->AlignNorm(norm, true);
        return isl.release();
    }
    // The deleted edge may be what left this island without a normal (a
    // doubled first corner): keep the face when what is left has one.
    if (!isl->FixDegeneratedNorm(norm))
        return nullptr;
    isl->RefreshBox();
    return isl.release();
}

template bool PolygonIsland<double>::CalcElemEdgErr(DynamicArray<bool>&) const;
template Element<double>* PolygonIsland<double>::CloneDelEdg(Points<double>&, const DynamicArray<bool>&,
                                                             MergePnts<double>*) const;
