// Marking passes of the legacy remap that copies only what was picked: every
// control point of each picked curve, polygon or surface element is marked,
// so that the remap copies exactly those points and keeps shared ones shared.

#include "geometry/base/Remap.h"
#include "geometry/loops/Cur.h"
#include "geometry/loops/Curs.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/surface/nurbs/NSurf.h"
#include "geometry/surface/nurbs/NurbsSurface.h"
#include "geometry/surface/Surf.h"
#include "view/GeomPick.h"

namespace {

// Null segments are skipped. Consecutive segments that share an end point pass its index to
// MarkLeg once for each segment, so the same index can arrive several times in one pass.
template <class T>
void MarkSegs(Remap<T>& remap, const Container<BaseSeg<T>>& segs) {
    for (int s = 0; s < segs.Count(); ++s)
        if (const BaseSeg<T>* seg = segs[s])
            for (int k = 0; k < seg->Count(); ++k)
                remap.MarkLeg(seg->Pnt(k));
}

}  // namespace

template <class T>
void Remap<T>::IniCursLeg(const Curs& curs, const Container<GeomPick<T>>& picks) {
    for (int i = 0; i < picks.Count(); ++i) {
        // Null picks and picks of another kind are skipped, so a mixed pick list can go through
        // all three passes, each one taking its own kind.
        const GeomPick<T>* pk = picks[i];
        const Cur* c = pk && pk->IsCurPick() ? curs.CurAt(pk->ItemI()) : nullptr;
        if (c)
            MarkSegs(*this, c->Seg());
    }
}

template <class T>
void Remap<T>::IniPolysLeg(const Container<Pol>& pols, const Container<GeomPick<T>>& picks) {
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomPick<T>* pk = picks[i];
        if (!pk || !pk->IsPolPick())
            continue;
        const int k = pk->ItemI();
        const Pol* p = k >= 0 && k < pols.Count() ? pols[k] : nullptr;
        if (!p)
            continue;
        // The corners are point indices, so a point used by two picked polygons is marked under
        // one index from both.
        for (int c = 0; c < p->Count(); ++c)
            MarkLeg(p->corners[c]);
    }
}

template <class T>
void Remap<T>::IniNurbsLeg(const Container<Surf>& surfs, const Container<GeomPick<T>>& picks) {
    for (int i = 0; i < picks.Count(); ++i) {
        const GeomPick<T>* pk = picks[i];
        if (!pk || !pk->IsESurfPick())
            continue;
        const int k = pk->ItemI();
        const Surf* s = k >= 0 && k < surfs.Count() ? surfs[k] : nullptr;
        if (!s)
            continue;
        // The flag has to be tested before the downcast, because surf exists only in NSurf. Such a
        // surface goes through its grid of control points and never reaches the segment loops
        // below.
        if (s->IsNSurf()) {
            // Every control point of every row of the grid.
            const NurbsSurface<double>* g = static_cast<const NSurf*>(s)->surf.Get();
            if (!g || !g->IsPt())
                continue;
            // The do loop marks the first element before it asks for the next one, so the IsPt
            // test above has to come first.
            PntTopo pt = g->FirstTopo();
            do
                MarkLeg(g->PC(pt).pnt);
            while (g->IterElemP(pt));
            continue;
        }
        for (int l = 0; l < s->IhCount(); ++l)
            MarkSegs(*this, (*s)[l]);
    }
}

// The template bodies stand in this source file, so other files link only against the types
// instantiated here.
template void Remap<double>::IniCursLeg(const Curs&, const Container<GeomPick<double>>&);
template void Remap<double>::IniPolysLeg(const Container<Pol>&, const Container<GeomPick<double>>&);
template void Remap<double>::IniNurbsLeg(const Container<Surf>&, const Container<GeomPick<double>>&);
