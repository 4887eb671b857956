// The polygon commands' rebuilds of a polygon set, and the model flip.

#include <climits>

#include "geometry/loops/Curs.h"
#include "geometry/polys/Polys.h"
#include "modify/edit/PolysConvert.h"

namespace {

// Merged points, closed cracks and a start with a normal; true when the
// face's corner count changed.
bool RepairFace(Polys& polys, int k) {
    const Pol* f = polys.pols[k];
    const int before = f ? f->Count() : 0;
    polys.MergePolyPointsUV(k, kPolysConvertTol);
    polys.FixPolygonCracksUV(k);
    bool degenerate = false;
    polys.FixDegeneratePolyUV(k, degenerate);
    f = polys.pols[k];
    return (f ? f->Count() : 0) != before;
}

}  // namespace

int ConvertPolys(Polys& polys, e_PolysConvert kind) {
    const int n = polys.pols.Count();
    int replaced = 0;
    DynamicArray<int> made;
    if (kind == e_PolysConvert_Convex) {
        for (int k = 0; k < n; ++k)
            if (polys.pols[k])
                RepairFace(polys, k);
        polys.ResetTopo();
        polys.polTopo.AllocPntPolI();
    } else {
        polys.polTopo.AllocPntPolI();
    }
    for (int k = 0; k < n; ++k) {
        if (!polys.pols[k])
            continue;
        int pieces = 0;
        if (kind == e_PolysConvert_Triple) {
            if (RepairFace(polys, k)) {
                polys.ResetTopo();
                polys.polTopo.AllocPntPolI();
            }
            pieces = polys.TriplePolygonUV(k);
        } else {
            made.ReAlloc(0);
            pieces = polys._ConvertPolygonUV(made, k, kind == e_PolysConvert_Quad ? 4 : INT_MAX, 0);
        }
        replaced += pieces > 0 && !polys.pols[k];
    }
    if (kind == e_PolysConvert_Quad)
        polys.ShrinkNull();
    return replaced;
}

void FlipModel(Polys& polys, Curs& curs) {
    polys.FlipPolysUV();
    for (int i = 0; i < polys.surfs.Count(); ++i)
        if (Surf* s = polys.surfs[i])
            s->FlipSurf();
    // Items j and n - 1 - j swapped, then every curve reversed.
    curs.CurList.Reverse();
    for (int j = 0; j < curs.CurList.Count(); ++j)
        if (Cur* c = curs.CurList[j])
            c->Reverse();
}
