/*
 * Finds the edge for a snap point's ruler: the kind of snap decides whether the pick's item index
 * is looked up among curves, polygons or surfaces, and a missing item gives false.
 */
#include "tools/snap/SnapRuler.h"

#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"

bool SnapRuler::Alloc(const CSnap& snap, const SnapRes& res, int k) {
    // A null seg makes the accessors use the line from a to b, so a reused ruler must not keep its
    // old segment.
    seg = nullptr;
    if (k < 0 || k >= res.Count() || !res.At(k).Pick())
        return false;
    const GeomPick<double>& p = *res.At(k).Pick();
    const int i = p.ItemI();
    if (res.IsCurSegSnap(k)) {
        const Cur* c = snap.CursM() ? snap.CursM()->CurAt(i) : nullptr;
        seg = c ? c->SegAt(p.EdgI()) : nullptr;
        return seg != nullptr;
    }
    const Polys* ps = snap.PolysM();
    if (!ps)
        return false;
    if (res.IsPolEdgSnap(k)) {
        const Pol* f = i >= 0 && i < ps->pols.Count() ? ps->pols[i] : nullptr;
        if (!f || f->Count() < 2)
            return false;
        a = f->CornerPos(p.EdgI());
        // The last edge of a polygon with 4 corners runs from corner 3 to corner 0.
        b = f->CornerPos((p.EdgI() + 1) % f->Count());
        return true;
    }
    if (res.IsSurfEdgSnap(k)) {
        const Surf* s = i >= 0 && i < ps->surfs.Count() ? ps->surfs[i] : nullptr;
        if (!s || p.Ih() < 0 || p.Ih() >= s->IhCount() || p.EdgI() < 0 || p.EdgI() >= s->EdgCount(p.Ih()))
            return false;
        seg = (*s)[p.Ih()][p.EdgI()];
        return seg != nullptr;
    }
    return false;
}
