// Picks compared, moved to an edge's end and joined through the points of
// the faces and surfaces they name.

#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/segments/SegRefsEqual.h"
#include "geometry/polys/Polys.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "view/GeomPick.h"

namespace {

// A pick on one edge of a surface loop.
bool IsSurfEdgPick(const GeomPick<double>& p) {
    return p.IsESurfPick() && p.IsSurfEdgI();
}

// Two surface-edge picks on edges over the same points, either way round.
bool IsSameSurfEdg(const GObj& obj, const GeomPick<double>& a, const GeomPick<double>& b) {
    if (!IsSurfEdgPick(a) || !IsSurfEdgPick(b))
        return false;
    const BaseSeg<double>* sa = obj.PickSeg(a);
    const BaseSeg<double>* sb = obj.PickSeg(b);
    return sa && sb && SegPntOrder(*sa, *sb) >= 0;
}

}  // namespace

bool GObj::IsEqualPick(const GeomPick<double>& a, const GeomPick<double>& b) const {
    // Two surfaces meeting at an edge pick it from either side.
    if (!a.IsEqualItem(b))
        return IsSameSurfEdg(*this, a, b);
    if (a.IsCurPick())
        return a.EdgI() == b.EdgI() && a.EdgPntI() == b.EdgPntI();
    if (IsSurfEdgPick(a) && IsSurfEdgPick(b))
        return a.EdgPntI() == b.EdgPntI() && a.EdgI() == b.EdgI() && a.Ih() == b.Ih();
    if (a.IsPolPick())
        return a.EdgI() == b.EdgI();
    return false;
}

bool GObj::IsEqualPickEdg(const GeomPick<double>& a, const GeomPick<double>& b) const {
    if (!a.IsEdgI() || !b.IsEdgI())
        return false;
    if (IsSurfEdgPick(a) && IsSurfEdgPick(b))
        return IsSameSurfEdg(*this, a, b);
    // Curve segments and polygon edges by item and edge.
    return (a.IsCurPick() || a.IsPolPick()) && a.IsEqualItemEdg(b);
}

bool GObj::FlipEndSegPntI(GeomPick<double>& pick) const {
    if (!pick.IsCurPick() || !pick.IsCurSegPntI())
        return false;
    const BaseSeg<double>* seg = PickSeg(pick);
    if (!seg || seg->Count() < 1)
        return false;
    pick.SetEdgPntI(pick.EdgPntI() == 0 ? seg->Count() - 1 : 0);
    return true;
}

bool GObj::AlignToEndSegPntI(GeomPick<double>& pick) const {
    const BaseSeg<double>* seg = PickSeg(pick);
    if (!seg)
        return false;
    if (pick.IsCurPick())
        return seg->CalcPickAlignToEnd(pick);
    if (!IsSurfEdgPick(pick) || seg->Count() < 1)
        return false;
    Geom()->polys.AlignToEndSegPntI(pick);
    return true;
}

namespace {

// The point-table indices of a face's corners or a surface's loop segment
// ends; false for a pick of neither or an item the object lacks.
bool FacePnts(DynamicArray<int>& out, const GObjGeom& g, const GeomPick<double>& p) {
    const int i = p.ItemI();
    if (p.IsPolPick()) {
        const Pol* pol = i >= 0 && i < g.polys.pols.Count() ? g.polys.pols[i] : nullptr;
        for (int k = 0; pol && k < pol->Count(); ++k)
            out.AddUnique(pol->At(k), 16);
        return pol != nullptr;
    }
    if (!p.IsESurfPick() && !p.IsFSurfPick() && !p.IsGSurfPick())
        return false;
    const Surf* s = i >= 0 && i < g.polys.surfs.Count() ? g.polys.surfs[i] : nullptr;
    for (int l = 0; s && l < s->IhCount(); ++l)
        for (int e = 0; e < s->EdgCount(l); ++e)
            if (const BaseSeg<double>* seg = (*s)[l][e]; seg && seg->Count() > 0) {
                out.AddUnique(seg->Pnt(0), 16);
                out.AddUnique(seg->Pnt(seg->Count() - 1), 16);
            }
    return s != nullptr;
}

}  // namespace

bool GObj::IsSurfPicksConnected(const GeomPick<double>& a, const GeomPick<double>& b) const {
    DynamicArray<int> pa, pb;
    if (!m_geom || !FacePnts(pa, *m_geom, a) || !FacePnts(pb, *m_geom, b))
        return false;
    for (int i = 0; i < pa.Count(); ++i)
        for (int j = 0; j < pb.Count(); ++j)
            if (pa[i] >= 0 && pa[i] == pb[j])
                return true;
    return false;
}
