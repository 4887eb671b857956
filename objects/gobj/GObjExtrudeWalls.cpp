// Side walls of a solid extrusion: quads on the faces' open edges, ruled
// NURBS surfaces on the surfaces' open edges.

#include <memory>

#include "geometry/polys/Polys.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "objects/gobj/GObjExtrude.h"

namespace gobjextrude {

void AddFaceWalls(Polys& m, int faceCount) {
    DynamicArray<int> quad;
    quad.ReAlloc(4);
    for (int i = 0; i < faceCount; ++i) {
        const Pol* b = m.pols[i];
        const Pol* t = m.pols[faceCount + i];
        if (!b || !t || b->Count() < 3)
            continue;
        const int cnt = b->Count() < t->Count() ? b->Count() : t->Count();
        for (int k = 0; k < cnt; ++k) {
            // A bridge into a hole is walked both ways by its own face: no wall.
            if (b->IsJumperEdg(k) || !m.IsPolEdgOpen(i, k, true))
                continue;
            // The bottom faces away from the extrusion, so its edge walked
            // backwards closes the solid whichever way its first corner turns.
            quad[0] = b->At(k + 1LL);
            quad[1] = b->At(k);
            quad[2] = t->At(k);
            quad[3] = t->At(k + 1LL);
            if (!m.AddPol(quad, 16))
                continue;
            Pol* w = m.pols.Last();
            w->sketch = b->sketch;
            w->mat = b->mat;
            for (int j = 0; j < m.uvMaps.Count(); ++j)
                if (Polys::Map* map = m.uvMaps[j])
                    map->AddEmptyUVPol(4, 16);
        }
    }
}

void AddSurfWalls(Polys& m, int surfCount) {
    for (int j = 0; j < surfCount; ++j) {
        const Surf* b = m.surfs[j];
        const Surf* t = m.surfs[surfCount + j];
        if (!b || !t)
            continue;
        const bool flat = b->IsFSurf();
        for (int l = 0; l < b->IhCount() && l < t->IhCount(); ++l) {
            const int edges = b->EdgCount(l) < t->EdgCount(l) ? b->EdgCount(l) : t->EdgCount(l);
            for (int e = 0; e < edges; ++e) {
                if (b->IsEdgSingular(l, e) || !m.IsSurfEdgOpen(j, l, e, true))
                    continue;
                const BaseSeg<double>* sb = (*b)[l][e];
                const BaseSeg<double>* st = (*t)[l][e];
                if (!sb || !st)
                    continue;
                // The wall walks the bottom's edge backwards and faces out:
                // a flat surface's loops turn about its normal the other way
                // round from a NURBS surface's, so its edge comes first.
                const BaseSeg<double>& first = flat ? *sb : *st;
                const BaseSeg<double>& second = flat ? *st : *sb;
                std::unique_ptr<NSurf> w(new NSurf(m.pnts));
                if (!w->surf->Alloc2SegU(first, second, Vec2<double>(0, 1)))
                    continue;
                w->CopyAttributes(*b);
                w->elemIndex = -1;
                m.surfs.Add(w.release(), 16);
            }
        }
    }
}

}  // namespace gobjextrude
