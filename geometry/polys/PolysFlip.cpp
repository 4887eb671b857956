// Polygon sets: turning faces over with their UV lists.

#include "geometry/mesh/pol/PolPredicates.h"
#include "geometry/polys/Polys.h"

void Polys::Reset2D() {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->Reset2D();
}

void Polys::FlipPolysUV() {
    for (int i = 0; i < pols.Count(); ++i)
        if (pols[i])
            pols[i]->FlipPol();
    for (int m = 0; m < uvMaps.Count(); ++m)
        if (uvMaps[m])
            uvMaps[m]->FlipPolygons();
    // Every corner moved: the table is rebuilt on next use.
    if (polTopo.IsBuilt())
        polTopo.Reset();
}

// A face listed twice is turned twice and ends as it began; indices out of range and empty slots
// are passed over.
void Polys::FlipPolysUV(const DynamicArray<int>& list) {
    for (int j = 0; j < list.Count(); ++j)
        FlipPolygonUV(list[j]);
}

void Polys::FlipPolygonUV(int face) {
    Pol* f = face >= 0 && face < pols.Count() ? pols[face] : nullptr;
    if (!f)
        return;
    const bool built = polTopo.IsBuilt();
    // The table records where each corner sits in its face, so the face is taken out while its old
    // corner order still stands and put back after the flip. A table that was not built is left
    // unbuilt.
    if (built)
        polTopo.RemovePol(face);
    f->FlipPol();
    uvMaps.FlipPolygonUV(face);
    if (built)
        polTopo.AddPolPntPolI(face);
}

void Polys::Flip() {
    FlipPolysUV();
    for (int i = 0; i < surfs.Count(); ++i)
        if (surfs[i])
            surfs[i]->FlipSurf();
}
