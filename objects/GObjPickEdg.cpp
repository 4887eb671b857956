/*
 * Compares picks by edge and tests whether two picked faces or surfaces touch. The touch test
 * gathers the point indices of each pick and looks for a common one, so corners at the same
 * position but with different indices do not connect.
 */
#include "geometry/curve/BaseSeg.h"
#include "geometry/polys/Polys.h"
#include "objects/GObj.h"
#include "objects/GObjGeom.h"
#include "view/GeomPick.h"

bool GObj::IsEqualPickEdg(const GeomPick<double>& a, const GeomPick<double>& b) const {
    return a.IsEdgI() && b.IsEdgI() && a.IsEqualItemEdg(b);
}

namespace {

// The point-table indices of a face's corners or a surface's loop segment
// ends; false for a pick of neither or an item the object lacks.
bool FacePnts(DynamicArray<int>& out, const GObjGeom& g, const GeomPick<double>& p) {
    // Faces and surfaces index the same point table, so a face can be tested against a surface.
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
                // Only the segment's two ends are gathered, not its inner control points; a
                // one-point segment gives the same index twice and AddUnique keeps one.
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
    // Corners {0, 1, 2} and {2, 3, 4} meet at index 2; negative indices are passed over, so two
    // corners of -1 do not count as shared.
    for (int i = 0; i < pa.Count(); ++i)
        for (int j = 0; j < pb.Count(); ++j)
            if (pa[i] >= 0 && pa[i] == pb[j])
                return true;
    return false;
}
