/*
 * Turns each regular grid of four-corner faces found in a polygon set into one NURBS surface and
 * lists the faces it replaces. Polys fills two parallel lists, face indices and point indices, and
 * both are read at the same position. New surfaces go to the caller's container; removing the
 * listed faces is left to the caller.
 */
#include "modify/smart/QuadToPatch.h"

#include <memory>

#include "foundation/ObjectArray.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"

int QuadGridSurfaces(Polys& polys, e_QuadPatchMode mode, Points<double>& table, Container<Surf>& out,
                     DynamicArray<int>& gone) {
    DynamicArray<int> quads;
    Container<DynamicGrid<int>> polGrids, pntGrids;
    polys.CalculateQuadGrids(quads, polGrids, pntGrids);
    int made = 0;
    for (int g = 0; g < pntGrids.Count() && g < polGrids.Count(); ++g) {
        const DynamicGrid<int>* pnt = pntGrids[g];
        const DynamicGrid<int>* pol = polGrids[g];
        if (!pnt || !pol || pol->CountU() < 1 || pol->CountV() < 1)
            continue;
        auto ns = std::make_unique<NSurf>(table);
        NurbsSurface<double>* s = ns->surf.GetM();
        const bool ok = s && (mode == e_QuadPatchMode_Interpolated ? s->AddInterp(table, *pnt)
                                                                   : s->AllocGrid(*pnt, nullptr));
        // A refused grid leaves here before anything is appended or listed, so its faces stay and
        // the unique_ptr frees the surface.
        if (!ok)
            continue;
        const int first = (*pol)[0][0];
        if (const Pol* f = first >= 0 && first < polys.pols.Count() ? polys.pols[first] : nullptr) {
            ns->elemIndex = f->elem;
            ns->mat = f->mat;
        }
        ns->RefreshBoxRecur();
        out.Add(ns.release(), pntGrids.Count());
        for (int u = 0; u < pol->CountU(); ++u)
            for (int v = 0; v < pol->CountV(); ++v)
                gone.Add((*pol)[u][v], pol->CountU() * pol->CountV());
        ++made;
    }
    return made;
}
