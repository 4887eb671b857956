// Copying elements, edges and whole models into a model: the copies are made
// on this model's point table still naming the source points, then one fast
// remap brings every source point they use over once.

#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/RemapFast.h"

namespace {

// The sketch colour a curve made from an element's edge takes: -1 (none)
// becomes 1000.
int EdgCurSketch(int c) {
    // The remainder in C++ keeps the sign of c, so 1001 is added before the second one; the result
    // lies in 0 to 1000. For -1: -1 + 1001 = 1000; for 5: 1006 % 1001 = 5.
    return ((c % 1001) + 1001) % 1001;
}

}  // namespace

template <class T>
void Nurbs<T>::AddElems(const Points<T>& src, const Container<Element<T>>& add, bool reindex,
                        f_SegFlag flags) {
    Touch();
    const int first = elems.Count();
    const int n = add.Count();  // add may be this model's own list
    for (int i = 0; i < n; ++i) {
        const Element<T>* e = add[i];
        if (!e)
            continue;
        if (flags != 0) {
            // The edge count is tested first because the filter reads edge 0 of loop 0 just below;
            // a curve without edges is skipped.
            if (!(e->Flag() & 3u) || e->EdgCount(0) == 0)
                continue;
            const BaseSeg<T>* s = e->EdgSeg(EdgTopo{e->elemIndex, 0, 0});
            if (!s || !(s->flags & flags))
                continue;
        }
        if (Element<T>* c = e->CloneDirtyNonRemapPnt(pnts))
            elems.Add(c, n);
    }
    // Only the copies from first onwards are renumbered, and this has to happen before the remap
    // reads their point references.
    if (reindex)
        Element<T>::ReIndexNewPnt(elems, first, unsigned(src.Count()));
    Remap<T> remap(pnts, &src, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(elems, first, nullptr, 0, f_RemapFlag_None);
}

template <class T>
void Nurbs<T>::AddEdgCurs(const Nurbs& src, const DynamicArray<EdgTopo>& edges) {
    Touch();
    const int first = elems.Count();
    for (int i = 0; i < edges.Count(); ++i) {
        const EdgTopo& e = edges[i];
        const Element<T>* el = src.ElemAt(e.elem);
        if (!el || !el->IsEtpValid(e))
            continue;
        BaseSeg<T>* seg = el->CalcEtpSeg(e);
        if (!seg)
            continue;
        // The segment still names points of src, so it is marked before the remap, like the clones
        // of whole elements.
        seg->DirtyPnt();
        // Either condition alone closes the curve.
        const bool closedCur = seg->IsLocked() || seg->closed != 0;
        auto* cur = new NurbsCurve<T>(pnts, seg, closedCur);
        cur->sketch = EdgCurSketch(el->sketch);
        elems.Add(cur, edges.Count());
    }
    // The remap can bring new points into the table, so the cached box is dropped and PntBoxDefer
    // computes it again.
    pntBox.set = false;
    Remap<T> remap(pnts, &src.pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(elems, first, &src.elems, src.uvNames.Count(), f_RemapFlag_None);
    // Names are taken over only when this model has none; an existing list stays as it is.
    if (uvNames.Count() == 0) {
        uvNames.Reset();
        CloneContToCont(uvNames, src.uvNames);
    }
}

template <class T>
void Nurbs<T>::AddUntouchedElem(const Nurbs& src, const DynamicArray<int>& touched) {
    Touch();
    const int ns = src.elems.Count();
    // This compares the number of entries, repeated or out-of-range ones included, so the caller
    // must pass distinct, valid indices. It also covers an empty src.
    if (touched.Count() >= ns)
        return;
    SSlave<SMBuff<DynamicArray<bool>>> buff = BoolBuff_GetScopeSL();
    DynamicArray<bool>& used = buff.Get()->buff;
    // The array is shared by users on this thread, so every entry is cleared before the marks are
    // set.
    used.ReAlloc(ns);
    for (int i = 0; i < ns; ++i)
        used[i] = false;
    for (int i = 0; i < touched.Count(); ++i)
        if (touched[i] >= 0 && touched[i] < ns)
            used[touched[i]] = true;
    const int first = elems.Count();
    for (int i = 0; i < ns; ++i) {
        if (used[i] || !src.elems[i])
            continue;
        if (Element<T>* c = src.elems[i]->CloneDirtyPnt(pnts))
            elems.Add(c, ns);
    }
    // The copies still name src's points (marked changed), so they need the
    // first-use table over src's points to come across.
    Remap<T> remap(pnts, &src.pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(elems, first, &src.elems, src.uvNames.Count(), f_RemapFlag_None);
}

template <class T>
Interval Nurbs<T>::AddNurbs(const Nurbs& src, const DynamicArray<int>* subset, const CSys<T>* cs) {
    Touch();
    const int first = elems.Count();
    const int n = subset ? subset->Count() : src.elems.Count();
    // An upper bound: null elements, list indices outside src and failed clones add nothing.
    elems.ReAllocMem(first + n);
    for (int k = 0; k < n; ++k) {
        const Element<T>* e = src.ElemAt(subset ? (*subset)[k] : k);
        if (!e)
            continue;
        Element<T>* c = nullptr;
        if (cs) {
            // The transformed clone is marked in a separate step; both branches must hand the
            // remap elements that name src's points and are marked changed.
            c = e->CloneCsToWorld(pnts, *cs, e_CloneP_Pnt);
            if (c)
                c->DirtyPntModif();
        } else {
            c = e->CloneDirtyPnt(pnts);
        }
        if (c)
            elems.Add(c, n);
    }
    pntBox.set = false;
    Remap<T> remap(pnts, &src.pnts, e_RemapMode_Fast, nullptr);
    remap.AllocRemapFast(elems, first, &src.elems, src.uvNames.Count(), f_RemapFlag_None);

    if (src.uvNames.Count() > 0 && uvNames.Count() == 0)
        CloneContToCont(uvNames, src.uvNames);

    // Runs after the clones are appended, since their materials are still indices into src's list
    // and are renumbered from first onwards.
    if (src.matNames.Count() > 0)
        MergeMatNames(src.matNames, first);
    return Interval(first, elems.Count() - first);
}

template <class T>
void Nurbs<T>::MergeMatNames(const Container<DynamicString<char>>& names, int first) {
    // With the whole list copied in order, the elements' indices already fit, so no renumbering is
    // needed.
    if (matNames.Count() == 0) {
        CloneContToCont(matNames, names);
        return;
    }
    // map[i] is the place of names[i] in this model's list. With own names steel, glass and
    // incoming glass, wood, glass is found at 1 and wood appended at 2, so material 0 becomes 1
    // and 1 becomes 2.
    DynamicArray<int> map;
    map.ReAlloc(names.Count());
    bool same = true;
    for (int i = 0; i < names.Count(); ++i) {
        const DynamicString<char>* name = names[i];
        int at = -1;
        // The first match wins, names appended earlier in this loop included; a null entry matches
        // nothing and is appended as an empty name.
        for (int j = 0; j < matNames.Count() && at < 0; ++j)
            if (name && matNames[j] && *matNames[j] == *name)
                at = j;
        if (at < 0) {
            matNames.Add(name ? name->Clone() : new DynamicString<char>(), names.Count());
            at = matNames.Count() - 1;
        }
        map[i] = at;
        same &= at == i;
    }
    // A longer own list also clears same; if the map is then the identity, the loop below rewrites
    // equal values.
    same &= matNames.Count() == names.Count();
    if (same)
        return;
    // Elements before first already index this model's own list and must not be mapped; a negative
    // first means all elements.
    for (int i = first < 0 ? 0 : first; i < elems.Count(); ++i) {
        Element<T>* e = elems[i];
        if (e && e->mat >= 0 && e->mat < map.Count())
            e->mat = map[e->mat];
    }
}

// The bodies are in this source file and the header declares the double instantiation extern, so a
// member template added here needs its own line for other files to link against.
template void Nurbs<double>::AddElems(const Points<double>&, const Container<Element<double>>&, bool,
                                      f_SegFlag);
template void Nurbs<double>::AddEdgCurs(const Nurbs<double>&, const DynamicArray<EdgTopo>&);
template void Nurbs<double>::AddUntouchedElem(const Nurbs<double>&, const DynamicArray<int>&);
template void Nurbs<double>::MergeMatNames(const Container<DynamicString<char>>&, int);
template Interval Nurbs<double>::AddNurbs(const Nurbs<double>&, const DynamicArray<int>*,
                                          const CSys<double>*);
