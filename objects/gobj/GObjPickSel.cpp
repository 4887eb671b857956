// Picks of what the host has selected: the segments of the selected curves
// and the edges of the selected surfaces, each shared edge once.

#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/Elements.h"
#include "geometry/surface/Surf.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "view/ESurPick.h"

namespace {

// An item read from no element is never selected; the set checks its own
// range.
bool IsItemSel(const Elements& es, int e) {
    return e >= 0 && es.IsElemSel(e);
}

}  // namespace

void GObj::CalcSelCurSegPics(Container<GeomPick<double>>& picks) const {
    const GObjGeom* g = Geom();
    const Elements* es = GeomSet();
    if (!g || !es)
        return;
    const Curs& cs = g->curs;
    int curs = 0, sel = 0;
    for (int i = 0; i < cs.CurCount(); ++i)
        if (const Cur* c = cs.CurAt(i)) {
            ++curs;
            sel += IsItemSel(*es, c->hostElem) ? 1 : 0;
        }
    // Every curve selected reads as a selection of nothing in particular.
    if (sel == 0 || sel == curs)
        return;
    for (int i = 0; i < cs.CurCount(); ++i) {
        const Cur* c = cs.CurAt(i);
        if (!c || !IsItemSel(*es, c->hostElem))
            continue;
        for (int s = 0; s < c->SegCount(); ++s)
            picks.Add(new CurPick<double>(i, s, -1, CurPick<double>::kUnsetT), 16);
    }
}

void GObj::CalcSelSurfEdgPics(Container<GeomPick<double>>& picks) const {
    GObjGeom* g = Geom();
    const Elements* es = GeomSet();
    if (!g || !es)
        return;
    const Container<Surf>& surfs = g->polys.surfs;
    int count = 0, sel = 0;
    for (int i = 0; i < surfs.Count(); ++i)
        if (const Surf* s = surfs[i]) {
            ++count;
            sel += IsItemSel(*es, s->elemIndex) ? 1 : 0;
        }
    if (sel == 0 || sel == count)
        return;
    SurfTopo& topo = g->polys.surfTopo;
    topo.AllocIfMissing();
    DynamicArray<bool> picked;
    picked.ReAlloc(topo.EdgCount());
    for (int k = 0; k < picked.Count(); ++k)
        picked[k] = false;
    for (int i = 0; i < surfs.Count(); ++i) {
        const Surf* s = surfs[i];
        if (!s || !IsItemSel(*es, s->elemIndex))
            continue;
        for (int l = 0; l < s->IhCount(); ++l) {
            const Surf::Segs& loop = (*s)[l];
            for (int e = 0; e < loop.Count(); ++e) {
                if (!loop[e] || !s->IsEdgOuterNotSing(l, e))
                    continue;
                const int k = topo.FindEdg(*loop[e]).i;
                if (k < 0 || k >= picked.Count() || picked[k])
                    continue;
                picked[k] = true;
                picks.Add(new ESurPick<double>(i, l, e, -1, ESurPick<double>::kUnsetT), 16);
            }
        }
    }
}
