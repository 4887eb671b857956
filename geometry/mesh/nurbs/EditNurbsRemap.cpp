// The result of an edit onto its own tables: points and their UV entries
// from the source's table, UV maps renumbered by use, materials merged.

#include "geometry/mesh/nurbs/EditNurbs.h"
#include "geometry/mesh/RemapFast.h"

template <class T>
bool EditNurbs<T>::RemapPntUv(f_RemapFlag flags) {
    const Nurbs<T>* src = SrcNurbs();
    Remap<T> remap(this->pnts, src ? &src->pnts : nullptr, e_RemapMode_Fast, nullptr);
    const bool ok =
        remap.AllocRemapFast(this->elems, 0, src ? &src->elems : nullptr, src ? src->uvNames.Count() : 0,
                             f_RemapFlag(flags & ~f_RemapFlag_UvMap));
    this->pntBox.set = false;
    if (flags & f_RemapFlag_UvMap)
        RemapUvMap();
    return ok;
}

template <class T>
void EditNurbs<T>::RemapUvMap() {
    const Nurbs<T>* src = SrcNurbs();
    if (this->uvNames.Count() > 0 || !src || src->uvNames.Count() == 0)
        return;
    DynamicArray<PntUv<T>>& uvs = this->pnts.uvs;
    // Old map index -> new, grown as indices are met; -1 not met yet.
    DynamicArray<int> map;
    DynamicArray<int> oldOf;  // new index -> old
    for (int i = 0; i < uvs.Count(); ++i) {
        const int m = uvs[i].map;
        if (m < 0)
            continue;
        if (m >= map.Count()) {
            const int had = map.Count();
            map.ReAlloc(m + 1);
            for (int k = had; k <= m; ++k)
                map[k] = -1;
        }
        if (map[m] < 0) {
            map[m] = oldOf.Count();
            oldOf.Add(m, 4);
        }
        uvs[i].map = map[m];
    }
    for (int k = 0; k < oldOf.Count(); ++k) {
        const int m = oldOf[k];
        const DynamicString<char>* name = m < src->uvNames.Count() ? src->uvNames[m] : nullptr;
        this->uvNames.Add(name ? name->Clone() : new DynamicString<char>(), oldOf.Count());
    }
}

template <class T>
void EditNurbs<T>::RemapMat() {
    if (const Nurbs<T>* src = SrcNurbs())
        this->MergeMatNames(src->matNames, 0);
}

template bool EditNurbs<double>::RemapPntUv(f_RemapFlag);
template void EditNurbs<double>::RemapUvMap();
template void EditNurbs<double>::RemapMat();
