/*
 * Resolves a pick, which names geometry by item, loop, edge and point numbers, into a segment, a
 * point index or positions. PickSeg finds the curve or surface-loop segment, and the other methods
 * build on it. Curves keep their points in a table apart from that of polygons and surfaces, so an
 * index means something only together with the kind of pick it came from. A pick that resolves to
 * nothing gives null, -1 or an empty list.
 */
#include "foundation/ArrayHelpers.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/curve/CurPick.h"
#include "geometry/loops/Cur.h"
#include "geometry/mesh/SurfElemIds.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "view/PolPick.h"

namespace {

const Surf* SurfAt(const GObjGeom& g, int i) {
    return i >= 0 && i < g.polys.surfs.Count() ? g.polys.surfs[i] : nullptr;
}
const Pol* PolAt(const GObjGeom& g, int i) {
    return i >= 0 && i < g.polys.pols.Count() ? g.polys.pols[i] : nullptr;
}

// A table index outside the table gives nothing rather than a stray read.
bool AddPnt(DynamicArray<Vec3<double>>& out, const Points<double>* table, int k) {
    if (!table || k < 0 || k >= table->Count())
        return false;
    out.Add(table->Pos(k), 16);
    return true;
}

// A control point named by the pick, else the point at its parameter.
bool AddSegPnt(DynamicArray<Vec3<double>>& out, const BaseSeg<double>& seg, const GeomPick<double>& pick) {
    // An index outside the control points, such as -1, falls through to the parameter.
    const int k = pick.EdgPntI();
    if (k >= 0 && k < seg.Count()) {
        out.Add(seg.PC(k).CalcCp(), 16);
        return true;
    }
    if (!pick.IsEdgT())
        return false;
    Vec3<double> p;
    seg.CalcPnt(p, seg.CalcValidT(pick.EdgT()));
    out.Add(p, 16);
    return true;
}

// An edge pick gives one point at most, tried in order: a named corner, the point at a parameter,
// then the position stored in the pick. Any other pick gives the outline's corners.
void AddPolPnts(DynamicArray<Vec3<double>>& out, const Pol& pol, const PolPick<double>& pick) {
    const int n = pol.Count();
    if (n == 0)
        return;
    if (pick.IsPolEdgI()) {
        // The sum is widened before the addition so that it can't overflow int; edge 2 with end 1
        // asks for corner 3.
        if (pick.IsPolEdgPntI())
            AddPnt(out, pol.points, pol.At((long long)pick.EdgI() + pick.EdgPntI()));
        else if (pick.IsPolEdgT()) {
            // Straight interpolation between the edge's corners: a parameter of 0.25 lands a
            // quarter of the way from a to b.
            const Vec3<double> a = pol.CornerPos(WrapIndex(pick.EdgI(), n));
            const Vec3<double> b = pol.CornerPos(WrapIndex(pick.EdgI() + 1LL, n));
            out.Add(a + (b - a) * pick.EdgT(), 16);
        } else if (pick.IsPos())
            out.Add(pick.pos, 16);
        return;
    }
    // A face: its outline; the holes come after it in the corner list.
    Container<DynamicArray<int>> loops;
    pol.SeparateIh(loops, false, false);
    if (loops.Count() > 0 && loops[0])
        for (int k = 0; k < loops[0]->Count(); ++k)
            AddPnt(out, pol.points, (*loops[0])[k]);
}

// The order of the cases matters: a segment wins, and an edge pick without one adds nothing
// instead of falling through to the points of the whole surface.
void AddSurfPnts(DynamicArray<Vec3<double>>& out, const Surf& s, const GeomPick<double>& pick,
                 const BaseSeg<double>* seg) {
    if (seg) {
        AddSegPnt(out, *seg, pick);
        return;
    }
    if (pick.IsSurfEdgI())
        return;  // an edge the surface lacks
    if (pick.IsSurfFoot() || pick.IsSurfIsoU() || pick.IsSurfIsoV()) {
        Vec3<double> p;
        if (s.CalcPnt(p, pick))
            out.Add(p, 16);
        return;
    }
    DynamicArray<int> idx;
    s.ExportPnt(idx, 0);
    for (int k = 0; k < idx.Count(); ++k)
        AddPnt(out, s.PointsC(), idx[k]);
}

}  // namespace

// Gives null for a polygon pick even when it names an edge, since polygon edges have no segment
// object; callers handle those apart. The pointer leads into the object's own geometry and must
// not outlive it.
const BaseSeg<double>* GObj::PickSeg(const GeomPick<double>& pick) const {
    if (!m_geom || !pick.IsEdgI())
        return nullptr;
    if (pick.IsCurPick()) {
        const Cur* c = m_geom->curs.CurAt(pick.ItemI());
        return c ? c->SegAt(pick.EdgI()) : nullptr;
    }
    const bool surf = pick.IsESurfPick() || pick.IsFSurfPick() || pick.IsGSurfPick();
    const Surf* s = surf ? SurfAt(*m_geom, pick.ItemI()) : nullptr;
    if (!s || pick.Ih() < 0 || pick.Ih() >= s->IhCount())
        return nullptr;
    const Surf::Segs& loop = (*s)[pick.Ih()];
    return pick.EdgI() >= 0 && pick.EdgI() < loop.Count() ? loop[pick.EdgI()] : nullptr;
}

// The index refers to the curves' point table for a curve pick and to the polygons' table
// otherwise; -1 means no point. A curve pick must name a control point, not just a segment.
int GObj::PickPnt(const GeomPick<double>& pick) const {
    if (!m_geom)
        return -1;
    if (!pick.IsCurPick())
        return m_geom->polys.PickPnt(pick);
    const BaseSeg<double>* seg = pick.IsCurSegPntI() ? PickSeg(pick) : nullptr;
    const int k = pick.EdgPntI();
    return seg && k >= 0 && k < seg->Count() ? seg->Pnt(k) : -1;
}

// Returns a pointer into the table itself, so it is good only while that table stays in place.
const Pnt<double>* GObj::PickPntPos(const GeomPick<double>& pick) const {
    if (!m_geom)
        return nullptr;
    const Points<double>* curTable = m_geom->curs.PntStore;
    const Points<double>& table = m_geom->polys.pnts;
    if (pick.IsCurPick() || pick.IsPntCurPick()) {
        // A curve pick's item is its curve, so the point is looked up through the segment; for the
        // other kind the item is already the point's index.
        const int k = pick.IsCurPick() ? PickPnt(pick) : pick.ItemI();
        return curTable && curTable->IsPnt(k) ? &(*curTable)[k] : nullptr;
    }
    // A surface control point's item is its surface: the point comes from
    // the surface, as a polygon corner from its face.
    const int k = pick.IsPntPick() ? pick.ItemI() : PickPnt(pick);
    // PickPnt may have given -1, so the check has to come before the read.
    return table.IsPnt(k) ? &table[k] : nullptr;
}

// Empties out first, so a false result always comes with an empty list.
bool GObj::PickPntPos(DynamicArray<Vec3<double>>& out, const GeomPick<double>& pick) const {
    out.Reset();
    if (!m_geom)
        return false;
    if (pick.IsCurPick()) {
        if (const BaseSeg<double>* seg = PickSeg(pick))
            AddSegPnt(out, *seg, pick);
    } else if (pick.IsPolPick()) {
        // The cast is unchecked and must stay behind the IsPolPick test.
        if (const Pol* pol = PolAt(*m_geom, pick.ItemI()))
            AddPolPnts(out, *pol, static_cast<const PolPick<double>&>(pick));
    } else if (pick.IsESurfPick() || pick.IsFSurfPick() || pick.IsGSurfPick()) {
        if (const Surf* s = SurfAt(*m_geom, pick.ItemI()))
            AddSurfPnts(out, *s, pick, PickSeg(pick));
    }
    return out.Count() > 0;
}
