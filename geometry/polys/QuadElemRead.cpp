// The quad element set's read side: the UVs of its groups read into a
// polygon set, per point of each group's faces.

#include "geometry/mesh/pol/Pol.h"
#include "geometry/polys/Polys.h"
#include "geometry/polys/QuadElem.h"

// Within a group each point gets one UV entry, taken from the first face that reaches it, so faces
// of the group that disagree at a shared point end up with the same UV. Polygons whose elem names
// no group are skipped.
void QuadElem::ReadUv(Polys& set) const {
    const int np = PntCount(), nPol = set.pols.Count();
    // at: per input point its UV entry in the map being read, -1 none.
    DynamicArray<int> at, touched;
    at.ReAlloc(np);
    for (int k = 0; k < np; ++k)
        at[k] = -1;
    for (int i = 0; i < inMaps.Count(); ++i) {
        const QuadMap<double>* src = inMaps[i];
        if (!src)
            continue;
        // A map already in the set is extended: its entries stay in front and new ones go behind
        // them, so indices stored earlier still hold.
        int j = set.uvMaps.FindMap(src->Name());
        if (j < 0)
            j = set.uvMaps.AddEmptyMap(src->Name(), nPol);
        Polys::Map& map = *set.uvMaps[j];
        while (map.pols.Count() < nPol)
            map.pols.Add(new DynamicArray<int>, nPol);
        for (int f = 0; f < nPol; ++f) {
            const Pol* pol = set.pols[f];
            const DynamicArray<int>* g =
                pol && pol->elem >= 0 && pol->elem < groups.Count() ? groups[pol->elem] : nullptr;
            if (!g)
                continue;
            touched.Reset();
            for (int x = 0; x < g->Count(); ++x) {
                const int face = (*g)[x];
                // A map with fewer quads than there are faces gives no UVs for the rest; corners
                // that no other face covers then get -1.
                if (face < 0 || face >= inFaces.Count() || face >= src->Count())
                    continue;
                const PlatfQuad& q = inFaces[face];
                for (int c = 0; c < q.Corners(); ++c) {
                    const int k = q.pnts[c];
                    if (k < 0 || k >= np || at[k] >= 0)
                        continue;
                    map.uvs.Add(src->quads[face].uv[c], 64);
                    at[k] = map.uvs.Count() - 1;
                    touched.Add(k, 16);
                }
            }
            if (!map.pols[f])
                map.pols.Replace(new DynamicArray<int>, f);
            DynamicArray<int>& list = *map.pols[f];
            list.ReAlloc(pol->Count());
            for (int c = 0; c < pol->Count(); ++c) {
                const int p = pol->corners[c];
                // Only a host point carries an input index that at can be asked for; corners on
                // other points get -1.
                const int k =
                    set.pnts.IsPnt(p) && set.pnts[p].state == e_PntState_Host ? set.pnts[p].srcIndex : -1;
                list[c] = k >= 0 && k < np ? at[k] : -1;
            }
            // Cleared before the next polygon, which may share these points and must not pick up
            // this group's entries. Going through touched keeps the cost to the points used
            // instead of all np.
            for (int t = 0; t < touched.Count(); ++t)
                at[touched[t]] = -1;
        }
    }
}
