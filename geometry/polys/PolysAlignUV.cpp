// Polygon sets: turning faces to a normal or to their neighbours, with the
// UV lists and the incidence table kept in step.

#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/polys/Polys.h"

bool Polys::AlignPolygonUV(int face, const Pos3& normal) {
    Pol* f = face >= 0 && face < pols.Count() ? pols[face] : nullptr;
    if (!f || !f->points)
        return false;
    int shift = -1;
    const bool flipped = _AlignPolWind(shift, *f->points, f->corners, normal);
    // No corner gave a normal: the rotations brought the list back.
    if (shift < 0)
        return false;
    // The records name corner positions, which moved.
    if (polTopo.IsBuilt() && (shift > 0 || flipped)) {
        polTopo.RemovePol(face);
        polTopo.AddPolPntPolI(face);
    }
    uvMaps.ShiftPolygonUV(face, shift);
    if (flipped)
        uvMaps.FlipPolygonUV(face);
    if (shift > 0 || flipped)
        f->Reset2D();
    return true;
}

void Polys::AlignPolysUV(const DynamicArray<int>& list) {
    const int n = pols.Count();
    if (n == 0)
        return;
    if (!polTopo.IsBuilt()) {
        polTopo.Reset();
        polTopo.AllocPntPolI();
    }
    DynamicArray<char> marked;
    marked.ReAlloc(n);
    for (int i = 0; i < n; ++i)
        marked[i] = 0;
    DynamicArray<int> queue;
    for (int j = 0; j < list.Count(); ++j) {
        const int i = list[j];
        if (i >= 0 && i < n && pols[i] && !marked[i]) {
            marked[i] = 1;
            queue.Add(i, list.Count());
        }
    }
    DynamicArray<SIEP> recs;
    // Each face enters the queue once, so the walk ends.
    for (int q = 0; q < queue.Count(); ++q) {
        const int qi = queue[q];
        Pol* f = pols[qi];
        const int m = f->Count();
        if (m < 3)
            continue;
        if (!f->Is2D())
            f->Alloc2d();
        for (int e = 0; e < m; ++e) {
            recs.ReAlloc(0);
            polTopo.TwoPntIncidPolys(f->At(e), f->At(e + 1LL), recs, true);
            for (int r = 0; r < recs.Count(); ++r) {
                const int ni = recs[r].elem;
                if (ni == qi || ni < 0 || ni >= n || marked[ni])
                    continue;
                Pol* g = pols[ni];
                if (!g->Is2D())
                    g->Alloc2d();
                if (g->AlignPolToPol(*f, recs[r].edge, e)) {
                    g->Alloc2d();
                    uvMaps.FlipPolygonUV(ni);
                    // The search reads the table while faces turn: the
                    // flipped face's records must name its new positions.
                    polTopo.RemovePol(ni);
                    polTopo.AddPolPntPolI(ni);
                }
                marked[ni] = 1;
                queue.Add(ni, n);
            }
        }
    }
}
