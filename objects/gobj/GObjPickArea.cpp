// Area picks of an object: every edge of the mask's kinds, and those whose
// box meets the event's box or lasso.

#include <limits>

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "view/ESurPick.h"
#include "view/PolPick.h"

// Appends to picks without clearing them, one new pick per edge, so a caller can gather several
// objects into one list. The result tells whether this call added anything, not whether the list
// holds something.
bool GObj::PickGeomEvery(Container<GeomPick<double>>& picks, f_SnapMask mask) const {
    const GObjGeom* g = m_geom;
    if (!g)
        return false;
    const int before = picks.Count();
    constexpr double kNoT = std::numeric_limits<double>::max();
    if (HasSnapBits(mask, f_SnapMask_CurSeg))
        for (int c = 0; c < g->curs.CurCount(); ++c)
            if (const Cur* cur = g->curs.CurAt(c))
                for (int s = 0; s < cur->SegCount(); ++s)
                    picks.Add(new CurPick<double>(c, s, -1, kNoT), 64);
    if (HasSnapBits(mask, f_SnapMask_PolEdg))
        for (int p = 0; p < g->polys.pols.Count(); ++p)
            if (const Pol* pol = g->polys.pols[p])
                for (int e = 0; e < pol->Count(); ++e)
                    picks.Add(new PolPick<double>(p, 0, e, -1, kNoT), 64);
    if (HasSnapBits(mask, f_SnapMask_SurfEdg))
        for (int s = 0; s < g->polys.surfs.Count(); ++s)
            if (const Surf* surf = g->polys.surfs[s])
                for (int l = 0; l < surf->IhCount(); ++l)
                    for (int e = 0; e < (*surf)[l].Count(); ++e)
                        picks.Add(new ESurPick<double>(s, l, e, -1, kNoT), 64);
    return picks.Count() > before;
}

// Boxes the control points of a curve or surface-loop segment, or the two corners of a polygon
// edge. PickSeg gives null for a polygon pick, which is what leads on to the polygon part. The box
// is reset first, so a false result leaves no earlier extent in it.
bool GObj::CalcPickEdgBox(Box3<double>& box, const GeomPick<double>& pick) const {
    box = Box3<double>();
    if (const BaseSeg<double>* seg = PickSeg(pick)) {
        for (int i = 0; i < seg->Count(); ++i) {
            Vec3<double> p;
            seg->CalcCp(p, i);
            box += p;
        }
        return box.set;
    }
    const int item = pick.ItemI();
    const Pol* pol = m_geom && pick.IsPolEdgI() && item >= 0 && item < m_geom->polys.pols.Count()
                         ? m_geom->polys.pols[item]
                         : nullptr;
    const int e = pick.EdgI();
    if (!pol || e < 0 || e >= pol->Count())
        return false;
    box += pol->CornerPos(e);
    // The edge after the last corner closes to corner 0: with four corners, edge 3 runs from 3 to
    // 0.
    box += pol->CornerPos(e + 1 < pol->Count() ? e + 1 : 0);
    return true;
}

// Takes the candidates from PickGeomEvery and keeps those whose box passes the view's test. The
// edge itself is not tested, so a long diagonal can be picked where the area meets only an empty
// corner of its box.
bool GObj::PickGeomArea(Container<GeomPick<double>>& picks, f_SnapMask mask, const Event<double>& ev) {
    Container<GeomPick<double>> all;
    PickGeomEvery(all, mask);
    const int before = picks.Count();
    for (int i = 0; i < all.Count(); ++i) {
        Box3<double> box;
        if (!CalcPickEdgBox(box, *all[i]))
            continue;
        const bool in = IsPAxisView(ev.axis) ? ev.IsIntersectInOrtho(box, 0)
                                             : ev.IsIntersectInPersp(Bubble3<double>(), &box, 0);
        // The candidates live in a local list that ends with this call, so the caller gets clones.
        if (in)
            picks.Add(all[i]->Clone(), 64);
    }
    return picks.Count() > before;
}
