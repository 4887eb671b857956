/*
 * Collects picked edges into a net of U and V curves and completes that net for a patch surface.
 * PatchTool holds the options, mode and direction and passes picks to one PatchZone per group; the
 * zone copies each edge into a PatchEdg, intersects it with the edges it has and places it as U or
 * V. A crossing is known to both its edges by one id, and its place in an edge's list stands for a
 * row or column of the net. CalcPatchSeg then adds missing border curves and fills the grid of
 * crossings.
 */
#include "modify/smart/PatchTool.h"

#include <cmath>
#include <cstdio>

#include "data_structures/cell/EnumCells.h"
#include "data_structures/cell/Tag.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "modify/smart/SmartOpt.h"
#include "options/drawing/PatchOpt.h"
#include "view/Vpt.h"

namespace {

using PatchCut = Cut<double, Vec3<double>>;

constexpr double kPatchCrossTol = double(float(1e-5));
// Serves both as a distance per coordinate and as a parameter difference. The parameter use relies
// on AddPick normalizing the knots of each stored segment, which gives the edges a common scale.
constexpr double kSameSegTol = 1e-10;

bool NearV(const Vec3<double>& a, const Vec3<double>& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

// The same control points, forwards or backwards, within tol.
bool IsSameSeg(const BaseSeg<double>& a, const BaseSeg<double>& b) {
    // Only control points are compared. For points A, B, C against C, B, A the forward test fails
    // at the first point while the backward one holds to the end; the loop stops as soon as both
    // have failed.
    const int n = a.Count();
    if (n != b.Count())
        return false;
    bool fwd = true, rev = true;
    for (int i = 0; i < n && (fwd || rev); ++i) {
        Vec3<double> p, q, r;
        a.CalcCp(p, i);
        b.CalcCp(q, i);
        b.CalcCp(r, n - 1 - i);
        fwd = fwd && NearV(p, q, kSameSegTol);
        rev = rev && NearV(p, r, kSameSegTol);
    }
    return fwd || rev;
}

// Puts e at index i of the list, the later entries moving up.
void InsertAt(Container<PatchEdg>& list, PatchEdg* e, int i) {
    // Appends first and then swaps the new entry down: inserting e at 1 into A, B, C gives A, B,
    // C, e, then A, B, e, C, then A, e, B, C. The index must not exceed the old count, which
    // IsPatchEdgU and IsPatchEdgV check before they return it.
    list.Add(e, 8);
    for (int k = list.Count() - 1; k > i; --k) {
        PatchEdg* t = list.items[k];
        list.items[k] = list.items[k - 1];
        list.items[k - 1] = t;
    }
}

// A NURBS copy of a segment off the model's points.
BaseSeg<double>* NurbsCopy(const BaseSeg<double>& s) {
    BaseSeg<double>* c = NurbsSegment<double>::CloneNSeg(s);
    if (c)
        c->DirtyPnt();
    return c;
}

// A cubic through the positions (null for fewer than two).
BaseSeg<double>* CubicThrough(const DynamicArray<Vec3<double>>& pos) {
    if (pos.Count() < 2)
        return nullptr;
    // The point table and the curve live only in this function, so the result has to be a copy
    // that no longer uses the table. The caller owns it.
    Points<double> table;
    NurbsCurve<double> cur(&table);
    cur.AllocInterp(pos, false, false);
    const BaseSeg<double>* s = cur.SegCount() == 1 ? cur.SegAt(0) : nullptr;
    return s ? NurbsCopy(*s) : nullptr;
}

// The frame at a rail point: K along the tangent, I towards p, J completing.
bool RailFrame(CSys<double>& cs, const Vec3<double>& o, const Vec3<double>& tan, const Vec3<double>& p) {
    Vec3<double> k = tan;
    if (!k.Normalize())
        return false;
    // Taking away the part along k leaves the direction square to the rail. With k = (1, 0, 0) and
    // p - o = (3, 4, 0), i becomes (0, 4, 0) and then (0, 1, 0), and J is k x i = (0, 0, 1).
    Vec3<double> i = p - o;
    i = i - k * i.Dot(k);
    if (!i.Normalize()) {
        // Towards the point along the tangent itself: any perpendicular.
        i = std::fabs(k.x) < 0.9 ? Vec3<double>(1, 0, 0) : Vec3<double>(0, 1, 0);
        // The chosen axis is well away from k: below 0.9 in x, at least 0.43 of the x axis remains
        // after the projection, and otherwise k has little y, so most of the y axis remains.
        i = i - k * i.Dot(k);
        if (!i.Normalize())
            return false;
    }
    cs = CSys<double>(i, k.Cross(i), k, o);
    return true;
}

}  // namespace

// ---- PatchEdg

PatchEdg::PatchEdg(GeomPick<double>* pick, BaseSeg<double>* seg)
    : m_pick(pick), m_seg(seg), m_cuts(new SegCutEdg<double>(seg)) {}

PatchEdg::~PatchEdg() {
    // The cut list was built on the segment's raw pointer, so it goes while the segment still
    // exists.
    m_cuts.reset();
}

// Returns the place of the crossing in this edge's list, not its id. The placement tests compare
// these places between edges, which is why the lists must hold no leftover crossings.
int PatchEdg::FindCut(int id) const {
    for (int i = 0; i < m_cuts->cuts.Count(); ++i)
        if (const PatchCut* c = m_cuts->cuts[i])
            if (c->shaPnt.index == id)
                return i;
    return -1;
}

bool PatchEdg::AtStart(const PatchCut& c) const {
    return std::fabs(c.t - m_seg->StartT()) <= kSameSegTol;
}

bool PatchEdg::AtEnd(const PatchCut& c) const {
    return std::fabs(c.t - m_seg->EndT()) <= kSameSegTol;
}

void PatchEdg::Reverse() {
    const double s = m_seg->StartT(), e = m_seg->EndT();
    m_seg->Reverse();
    Container<PatchCut>& cuts = m_cuts->cuts;
    for (int i = 0; i < cuts.Count(); ++i)
        if (cuts[i])
            cuts[i]->t = s + e - cuts[i]->t;
    cuts.Reverse();
}

// The pick's parameter belongs to the source segment, so it is compared with the middle of src and
// not with the normalized copy. A pick in the second half flips the edge, making the end nearer
// the pick its start.
void PatchEdg::AlignToPick(const BaseSeg<double>& src) {
    if (m_pick && m_pick->IsEdgT() && m_pick->EdgT() > src.MidT())
        Reverse();
}

// Moves a copy of this edge from the rail's last crossing to the rail's end. Both frames have the
// world axes, so the result is a pure shift: with the crossing at (1, 0, 0) and the rail's end at
// (1, 5, 0), each point moves by (0, 5, 0). Null when the rail's last crossing is not on this
// edge; the caller owns the copy.
BaseSeg<double>* PatchEdg::CloneAlongRail(const PatchEdg& rail) const {
    const PatchCut* last = rail.m_cuts->LastCut();
    const int at = last ? FindCut(last->shaPnt.index) : -1;
    if (at < 0)
        return nullptr;
    Vec3<double> end;
    rail.m_seg->CalcCp(end, rail.m_seg->Count() - 1);
    BaseSeg<double>* c = NurbsCopy(*m_seg);
    if (!c)
        return nullptr;
    const CSys<double> from(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1),
                            m_cuts->cuts[at]->pnt);
    const CSys<double> to(Vec3<double>(1, 0, 0), Vec3<double>(0, 1, 0), Vec3<double>(0, 0, 1), end);
    c->TransfWorldToIjk(from, false);
    c->TransfIjkToWorld(to);
    return c;
}

// Carries a copy of this edge along the rail from t0 to t1, turning it with the rail's tangent and
// scaling it so that its point a heads for b. The frames point from the rail towards a and b, so
// the copy follows the second side as well. The caller owns the result, which is null when no
// frame or scale can be formed.
BaseSeg<double>* PatchEdg::CloneAlong2Rail(const BaseSeg<double>& rail, double t0, double t1,
                                           const Vec3<double>& a, const Vec3<double>& b) const {
    Vec3<double> p0, p1;
    rail.CalcPnt(p0, t0);
    rail.CalcPnt(p1, t1);
    BaseSeg<double>* c = NurbsCopy(*m_seg);
    if (!c)
        return nullptr;
    if (NearV(p1, b, kSameSegTol)) {
        // The far side is one point: the edge collapses onto it.
        const CSys<double> to(Vec3<double>(), Vec3<double>(), Vec3<double>(), b);
        c->TransfIjkToWorld(to);
        return c;
    }
    const double d0 = (a - p0).Length(), d1 = (b - p1).Length();
    Vec3<double> tan0, tan1;
    rail.CalcTan(tan0, t0);
    rail.CalcTan(tan1, t1);
    CSys<double> from, to;
    // No scale from a zero first distance: nothing is made.
    if (!(d0 > 0) || !std::isfinite(d1 / d0) || !RailFrame(from, p0, tan0, a) ||
        !RailFrame(to, p1, tan1, b)) {
        delete c;
        return nullptr;
    }
    // Only the target frame is scaled, so the factor acts once: distances of 2 at t0 and 3 at t1
    // enlarge the copy by 1.5 about the rail point.
    const double s = d1 / d0;
    to.I = to.I * s;
    to.J = to.J * s;
    to.K = to.K * s;
    c->TransfWorldToIjk(from, false);
    c->TransfIjkToWorld(to);
    return c;
}

// Uses only the rails' end points, in list order, so the order of the V edges fixes the run of the
// curve.
BaseSeg<double>* PatchEdg::CloneAlongNRail(const Container<PatchEdg>& rails) {
    DynamicArray<Vec3<double>> ends;
    for (const PatchEdg* r : rails)
        if (r) {
            Vec3<double> p;
            r->m_seg->CalcCp(p, r->m_seg->Count() - 1);
            ends.Add(p, rails.Count());
        }
    return CubicThrough(ends);
}

// ---- PatchZone

PatchZone::PatchZone(const PatchTool& tool, int group) : Zone(tool, group) {}

PatchZone::~PatchZone() {
    m_u.Reset();
    m_v.Reset();
}

// The edge itself is passed as self because it holds the crossing too and would otherwise be found
// as its own partner.
int PatchZone::OwnerOf(const Container<PatchEdg>& list, int id, const PatchEdg* self) const {
    for (int j = 0; j < list.Count(); ++j)
        if (list[j] && list[j] != self && list[j]->FindCut(id) >= 0)
            return j;
    return -1;
}

// Clears crossings whose other edge is gone after a removal or a refused pick. A leftover would
// shift the places of the later crossings and make the placement tests reject or misplace an edge.
// Indices are gathered first and deleted together, so they stay valid during the scan.
void PatchZone::DropUnsharedCuts() {
    Container<PatchEdg>* lists[] = {&m_u, &m_v};
    for (Container<PatchEdg>* list : lists)
        for (PatchEdg* e : *list) {
            if (!e)
                continue;
            Container<PatchCut>& cuts = e->CutsM().cuts;
            DynamicArray<int> gone;
            for (int i = 0; i < cuts.Count(); ++i) {
                const int id = cuts[i] ? cuts[i]->shaPnt.index : -1;
                if (id < 0 || (OwnerOf(m_u, id, e) < 0 && OwnerOf(m_v, id, e) < 0))
                    gone.Add(i, cuts.Count());
            }
            if (gone.Count() > 0)
                cuts.Delete(gone);
        }
}

// A section may join a loft when it is closed or open like the first one and either meets no other
// edge or meets one at the start of both, as sections fanning out from a common point do. The
// first U edge has nothing to cross and passes.
bool PatchZone::IsLoftEdgU(const PatchEdg& e) const {
    if (m_u.Count() > 0 && (e.Seg().closed != 0) != (m_u[0]->Seg().closed != 0))
        return false;
    if (e.CutCount() == 0)
        return true;
    if (e.CutCount() != 1 || !e.AtStart(*e.CutAt(0)))
        return false;
    const int id = e.CutAt(0)->shaPnt.index;
    const int j = OwnerOf(m_u, id, &e);
    if (j < 0)
        return false;
    const PatchEdg& u = *m_u[j];
    return u.AtStart(*u.CutAt(u.FindCut(id)));
}

// Returns the index at which the edge belongs among the V edges. If U0 and U1 are each crossed by
// V0 and V1, and the new edge crosses both between them, it is found at place 1 in both lists and
// goes in at 1. Different places would mean that the V edges change order from one U edge to the
// next, so that is refused.
int PatchZone::IsPatchEdgV(const PatchEdg& e, bool& rev) const {
    rev = false;
    if (m_u.Count() == 0)
        return -1;
    // Each crossing with a U edge of its own; every U edge crossed at the
    // same place in its list as the first.
    DynamicArray<bool> seen;
    seen.ReAlloc(m_u.Count());
    for (int j = 0; j < m_u.Count(); ++j)
        seen[j] = false;
    for (int k = 0; k < e.CutCount(); ++k) {
        const int j = OwnerOf(m_u, e.CutAt(k)->shaPnt.index, &e);
        if (j < 0 || seen[j])
            return -1;
        seen[j] = true;
    }
    int firstId = -1, i = -1;
    for (int j = 0; j < m_u.Count(); ++j) {
        int at = -1;
        for (int k = 0; k < e.CutCount() && at < 0; ++k)
            if (m_u[j]->FindCut(e.CutAt(k)->shaPnt.index) >= 0) {
                at = m_u[j]->FindCut(e.CutAt(k)->shaPnt.index);
                if (j == 0)
                    firstId = e.CutAt(k)->shaPnt.index;
            }
        if (at < 0 || (j > 0 && at != i))
            return -1;
        if (j == 0)
            i = at;
    }
    // A V edge has to begin on U0. It fits as it is when its start lies there, and reversed when
    // its end does; any other position is refused.
    const PatchCut* first = e.CutAt(0);
    const PatchCut* last = e.CutAt(e.CutCount() - 1);
    if (first && first->shaPnt.index == firstId && e.AtStart(*first))
        rev = false;
    else if (last && last->shaPnt.index == firstId && e.AtEnd(*last))
        rev = true;
    else
        return -1;
    return i <= m_v.Count() ? i : -1;
}

// Mirrors IsPatchEdgV with the roles exchanged: the new edge must cross every V edge once, at the
// same place in each list, and that place becomes its U index.
int PatchZone::IsPatchEdgU(const PatchEdg& e, bool& rev) const {
    rev = false;
    if (m_u.Count() == 0 || m_v.Count() == 0)
        return -1;
    DynamicArray<bool> seen;
    seen.ReAlloc(m_v.Count());
    for (int j = 0; j < m_v.Count(); ++j)
        seen[j] = false;
    for (int k = 0; k < e.CutCount(); ++k) {
        const int j = OwnerOf(m_v, e.CutAt(k)->shaPnt.index, &e);
        if (j < 0 || seen[j])
            return -1;
        seen[j] = true;
    }
    int i = -1, firstK = -1;
    for (int j = 0; j < m_v.Count(); ++j) {
        int at = -1;
        for (int k = 0; k < e.CutCount() && at < 0; ++k) {
            const int f = m_v[j]->FindCut(e.CutAt(k)->shaPnt.index);
            if (f >= 0) {
                at = f;
                if (j == 0)
                    firstK = k;
            }
        }
        if (j == 0 && at < 0)
            return -1;
        // A V edge that is not crossed fails here too: its place is -1, while i is at least 0 once
        // the first V edge has been handled.
        if (j > 0 && at != i)
            return -1;
        if (j == 0)
            i = at;
    }
    if (m_v.Count() >= 2) {
        if (firstK == 0)
            rev = false;
        else if (firstK == e.CutCount() - 1)
            rev = true;
        else
            return -1;
    } else {
        // With a single V edge the order of crossings tells nothing about direction, so the new
        // edge is matched to U0. If U0 ends on the V edge and the new one starts on it, the new
        // one is reversed and both end there.
        const PatchEdg& u0 = *m_u[0];
        const PatchCut* c = e.CutAt(firstK);
        const bool newStarts = c && e.AtStart(*c);
        const bool newEnds = c && e.AtEnd(*c);
        const PatchCut* u0last = u0.CutAt(u0.CutCount() - 1);
        const PatchCut* u0first = u0.CutAt(0);
        const bool u0Ends = u0last && u0.AtEnd(*u0last) && m_v[0]->FindCut(u0last->shaPnt.index) >= 0;
        const bool u0Starts = u0first && u0.AtStart(*u0first) && m_v[0]->FindCut(u0first->shaPnt.index) >= 0;
        rev = (newStarts && u0Ends) || (newEnds && u0Starts);
    }
    return i <= m_u.Count() ? i : -1;
}

// Tells whether every V edge ends on this edge, in which case it already closes the net and
// CalcPatchSeg need not make a closing U curve.
bool PatchZone::IsPatchEndSeg(const PatchEdg& e) const {
    if (m_v.Count() == 0)
        return true;
    for (const PatchEdg* v : m_v) {
        const PatchCut* last = v ? v->CutAt(v->CutCount() - 1) : nullptr;
        if (!last || !v->AtEnd(*last) || e.FindCut(last->shaPnt.index) < 0)
            return false;
    }
    return true;
}

bool PatchZone::IsSameEdge(const GeomPick<double>& pick) const {
    const Nurbs<double>* m = SnapNurbsC();
    if (!m)
        return false;
    for (const Container<PatchEdg>* list : {&m_u, &m_v})
        for (const PatchEdg* e : *list)
            if (e && m->IsSharedEdg(pick, e->Pick()))
                return true;
    return false;
}

int PatchZone::AddPick(const GeomPick<double>& pick) {
    const Nurbs<double>* m = SnapNurbsC();
    const Element<double>* el = m ? m->ElemAt(pick.ItemI()) : nullptr;
    std::unique_ptr<BaseSeg<double>> src(el ? el->CalcEtpSeg(pick) : nullptr);
    if (!src)
        return -1;
    std::unique_ptr<BaseSeg<double>> seg(NurbsCopy(*src));
    if (!seg)
        return -1;
    seg->NormalizeKnot();
    for (const Container<PatchEdg>* list : {&m_u, &m_v})
        for (const PatchEdg* e : *list)
            if (e && IsSameSeg(e->Seg(), *seg))
                return -1;
    // The made-up curves belong to the last net computed, which a new edge makes out of date.
    m_madeUp.Reset();
    auto* e = new PatchEdg(pick.Clone(), seg.release());
    e->AlignToPick(*src);
    // Crossings with all present edges must exist before placement, because the tests below read
    // nothing else. The new edge is in neither list yet, so it is not intersected with itself.
    for (Container<PatchEdg>* list : {&m_u, &m_v})
        for (PatchEdg* o : *list)
            if (o)
                e->CutsM().IntersectSeg_leg(m_cnt, o->CutsM(), false, e_PAxis(6), kPatchCrossTol);

    const auto& tool = static_cast<const PatchTool&>(Tool());
    const int mode = tool.Mode();
    int placed = -1;
    // Sections of a loft drop their crossings with each other. Two sections sharing a start would
    // otherwise hold that point at place 0, and the first V edge crossing them would be found at
    // place 1 instead of 0.
    auto asU = [&](bool loft) {
        if (loft) {
            for (PatchEdg* u : m_u)
                if (u)
                    u->CutsM().cuts.Reset();
            e->CutsM().cuts.Reset();
            m_u.Add(e, 8);
            return m_u.Count() - 1;
        }
        bool rev = false;
        const int i = IsPatchEdgU(*e, rev);
        if (i < 0)
            return -1;
        if (rev)
            e->Reverse();
        InsertAt(m_u, e, i);
        return i;
    };
    // The returned number counts the U edges first and then the V edges, the order ExportPicks
    // uses: with 3 U edges, a V edge placed at 1 gives 4.
    auto asV = [&]() {
        bool rev = false;
        const int i = IsPatchEdgV(*e, rev);
        if (i < 0)
            return -1;
        if (rev)
            e->Reverse();
        InsertAt(m_v, e, i);
        return m_u.Count() + i;
    };
    // Mode 1 chooses by itself: a loft section while there is no V edge, else a V edge, else a
    // further U edge of the net. Mode 0 follows the tool's direction, and in any other mode the
    // pick is refused.
    if (mode == 1) {
        if (m_v.Count() == 0 && IsLoftEdgU(*e))
            placed = asU(true);
        else if ((placed = asV()) < 0)
            placed = asU(false);
    } else if (mode == 0) {
        placed = tool.Dir() == 0 ? asU(true) : asV();
    }
    if (placed < 0) {
        // The edge entered no list, so it is still owned here, and the crossings it left on the
        // others have to go with it.
        delete e;
        DropUnsharedCuts();
    }
    return placed;
}

int PatchZone::RemPick(const GeomPick<double>& pick) {
    const Nurbs<double>* m = SnapNurbsC();
    if (!m)
        return -1;
    m_madeUp.Reset();
    for (int j = 0; j < m_v.Count(); ++j)
        if (m_v[j] && m->IsSharedEdg(pick, m_v[j]->Pick())) {
            DynamicArray<int> one;
            one.Add(j, 1);
            m_v.Delete(one);
            DropUnsharedCuts();
            return m_u.Count() + m_v.Count();
        }
    for (int j = 0; j < m_u.Count(); ++j)
        if (m_u[j] && m->IsSharedEdg(pick, m_u[j]->Pick())) {
            // The other edges were placed and oriented against the first U edge, so removing it
            // empties the zone. Other removals return the number of edges left.
            if (j == 0) {
                m_u.Reset();
                m_v.Reset();
                return 0;
            }
            DynamicArray<int> one;
            one.Add(j, 1);
            m_u.Delete(one);
            DropUnsharedCuts();
            return m_u.Count() + m_v.Count();
        }
    return -1;
}

int PatchZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& /*use*/) const {
    return IsSameEdge(pick) ? e_ZoneUse_Own : e_ZoneUse_Other;
}

bool PatchZone::ExportPicks(Container<GeomPick<double>>& out) const {
    for (const Container<PatchEdg>* list : {&m_u, &m_v})
        for (const PatchEdg* e : *list)
            if (e)
                out.Add(e->Pick().Clone(), 8);
    return true;
}

bool PatchZone::ExportCP(VectorArray<Vec3<double>, double>& out) const {
    for (const Container<PatchEdg>* list : {&m_u, &m_v})
        for (const PatchEdg* e : *list)
            if (e)
                for (int i = 0; i < e->Seg().Count(); ++i) {
                    Vec3<double> p;
                    e->Seg().CalcCp(p, i);
                    out.Add(p, 16);
                }
    return out.Count() > 0;
}

void PatchZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag flags, int /*index*/) const {
    char text[16];
    const bool lists[] = {true, false};
    for (bool isU : lists) {
        const Container<PatchEdg>& list = isU ? m_u : m_v;
        for (int j = 0; j < list.Count(); ++j) {
            const PatchEdg* e = list[j];
            if (!e)
                continue;
            const BaseSeg<double>& s = e->Seg();
            s.Draw(vpt, e_Col(3));
            for (int k = 0; k < e->CutCount(); ++k)
                vpt.DRAW_PNT(e->CutAt(k)->pnt, e_BrushSize(3), e_Col(3));
            // Bit 1 asks for the index labels and bit 2 for the direction arrows, as DrawZoneFlag
            // sets them.
            if (flags & 1) {
                Vec3<double> end;
                s.CalcCp(end, s.Count() - 1);
                std::snprintf(text, sizeof text, isU ? "U%d" : "V%d", j);
                vpt.DRAW_TEXT_SCR(end, text, e_Col(3), e_Cage9(8));
            }
            if (flags & 2) {
                Vec3<double> o, t;
                s.CalcCp(o, 0);
                s.CalcTan(t, s.StartT());
                if (t.Normalize())
                    vpt.DRAW_ARROW3D(BRay3<double>(o, t), 30, 10, e_Col(3));
            }
        }
    }
    for (const BaseSeg<double>* s : m_madeUp)
        if (s)
            s->Draw(vpt, e_Col(2));
}

// Gives copies of the picked curves, completed to a closed border, with the grid of their
// crossings. On failure u and v are emptied, so a caller cannot take half a net. A net needs at
// least one U and one V edge; after step 2 there are at least two U curves.
bool PatchZone::CalcPatchSeg(Container<BaseSeg<double>>& u, Container<BaseSeg<double>>& v,
                             DynamicGrid<Vec3<double>>& grid) {
    u.Reset();
    v.Reset();
    m_madeUp.Reset();
    auto fail = [&]() {
        u.Reset();
        v.Reset();
        return false;
    };
    if (m_u.Count() < 1 || m_v.Count() < 1)
        return fail();
    // 1. The U curves.
    for (const PatchEdg* e : m_u)
        if (BaseSeg<double>* c = e ? NurbsCopy(e->Seg()) : nullptr)
            u.Add(c, m_u.Count() + 1);
    // A missing copy would shift the later curves to wrong columns, since column j is filled from
    // U edge j below.
    if (u.Count() != m_u.Count())
        return fail();
    const PatchEdg& lastU = *m_u[m_u.Count() - 1];
    // 2. The closing U curve.
    if (m_u.Count() == 1 || !IsPatchEndSeg(lastU)) {
        // The number of V edges decides: one shifts the last U edge to the rail's end, two turn
        // and scale it between both rails, and three or more give a cubic through their ends.
        BaseSeg<double>* c = nullptr;
        if (m_v.Count() == 1) {
            c = lastU.CloneAlongRail(*m_v[0]);
        } else if (m_v.Count() == 2) {
            const PatchEdg& v0 = *m_v[0];
            const PatchEdg& v1 = *m_v[1];
            const PatchCut* c0 = v0.CutAt(v0.CutCount() - 1);
            const PatchCut* c1 = v1.CutAt(v1.CutCount() - 1);
            Vec3<double> b;
            v1.Seg().CalcCp(b, v1.Seg().Count() - 1);
            if (c0 && c1)
                c = lastU.CloneAlong2Rail(v0.Seg(), c0->t, v0.Seg().EndT(), c1->pnt, b);
        } else {
            c = PatchEdg::CloneAlongNRail(m_v);
        }
        if (!c)
            return fail();
        u.Add(c, 8);
        // The zone keeps its own copy for drawing, because c goes to the caller in u.
        m_madeUp.Add(c->Clone(), 4);
    }
    const PatchEdg& u0 = *m_u[0];
    const PatchCut* u0first = u0.CutAt(0);
    const PatchCut* u0last = u0.CutAt(u0.CutCount() - 1);
    // 3. The first V curve, through the starts of the U curves.
    const bool madeFirst = !u0first || !u0.AtStart(*u0first);
    if (madeFirst) {
        BaseSeg<double>* c = nullptr;
        // Two U curves fix only two start points, so the first V edge is carried along U0 back to
        // its start instead. From three curves on, a cubic through all starts is used.
        if (u.Count() < 3) {
            Vec3<double> a, b;
            m_v[0]->Seg().CalcCp(a, m_v[0]->Seg().Count() - 1);
            u[u.Count() - 1]->CalcCp(b, 0);
            if (u0first)
                c = m_v[0]->CloneAlong2Rail(u0.Seg(), u0first->t, u0.Seg().StartT(), a, b);
        } else {
            DynamicArray<Vec3<double>> starts;
            for (const BaseSeg<double>* s : u) {
                Vec3<double> p;
                s->CalcCp(p, 0);
                starts.Add(p, u.Count());
            }
            c = CubicThrough(starts);
        }
        if (!c)
            return fail();
        v.Add(c, 8);
        m_madeUp.Add(c->Clone(), 4);
    }
    // 4. The V edges.
    for (const PatchEdg* e : m_v)
        if (BaseSeg<double>* c = e ? NurbsCopy(e->Seg()) : nullptr)
            v.Add(c, 8);
    // 5. The last V curve, through the ends of the U curves.
    if (!u0last || !u0.AtEnd(*u0last)) {
        BaseSeg<double>* c = nullptr;
        const PatchEdg& lv = *m_v[m_v.Count() - 1];
        if (u.Count() < 3) {
            Vec3<double> a, b;
            lv.Seg().CalcCp(a, lv.Seg().Count() - 1);
            u[u.Count() - 1]->CalcCp(b, u[u.Count() - 1]->Count() - 1);
            if (u0last)
                c = lv.CloneAlong2Rail(u0.Seg(), u0last->t, u0.Seg().EndT(), a, b);
        } else {
            DynamicArray<Vec3<double>> ends;
            for (const BaseSeg<double>* s : u) {
                Vec3<double> p;
                s->CalcCp(p, s->Count() - 1);
                ends.Add(p, u.Count());
            }
            c = CubicThrough(ends);
        }
        if (!c)
            return fail();
        v.Add(c, 8);
        m_madeUp.Add(c->Clone(), 4);
    }
    // 6. One knot vector each way.
    if (u.Count() > 1)
        BaseSeg<double>::UnifyKnots(u);
    if (v.Count() > 1)
        BaseSeg<double>::UnifyKnots(v);
    // 7-8. The crossings by row (V curve) and column (U curve); a U edge
    // with more crossings than rows gives no net.
    const int rows = v.Count(), cols = u.Count();
    grid.Alloc(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid[r][c] = Vec3<double>();
    // A made first V curve takes row 0, so crossing k of a U edge goes to row k + 1. Two V edges
    // with a made curve before them and none after give three rows.
    const int shift = madeFirst ? 1 : 0;
    for (int j = 0; j < m_u.Count(); ++j) {
        const PatchEdg& e = *m_u[j];
        const PatchCut* f = e.CutAt(0);
        if (!f || e.AtStart(*f) == madeFirst)
            continue;
        if (e.CutCount() + shift > rows)
            return fail();
        for (int k = 0; k < e.CutCount(); ++k)
            grid[k + shift][j] = e.CutAt(k)->pnt;
    }
    // The border is taken from the curves' own end points, after the crossings, so that grid and
    // curves agree there. Corners are written twice and keep the value of the V curves.
    for (int j = 0; j < cols; ++j) {
        u[j]->CalcCp(grid[0][j], 0);
        u[j]->CalcCp(grid[rows - 1][j], u[j]->Count() - 1);
    }
    for (int k = 0; k < rows; ++k) {
        v[k]->CalcCp(grid[k][0], 0);
        v[k]->CalcCp(grid[k][cols - 1], v[k]->Count() - 1);
    }
    return true;
}

// ---- PatchTool

PatchTool::PatchTool(Nurbs<double>& model, Tag& opt, Tag* mode) : EditTool(model) {
    // The tags must exist before they can be forwarded. A null mode leaves "Mode" unbound, which
    // Mode() reads as 1.
    PatchTool::AllocTags();
    if (auto* t = dynamic_cast<ExTag*>(GetTagM(kTagOpt)))
        t->SetForward(opt);
    if (auto* t = mode ? dynamic_cast<ExTag*>(GetTagM(kTagMode)) : nullptr)
        t->SetForward(*mode);
    PatchTool::DefaultTags();
}

PatchTool::~PatchTool() = default;

void PatchTool::AllocTags() {
    if (TagCount() < 6)
        EditTool::AllocTags();
    // Adding happens only on exactly six tags, so a second call changes nothing and the three new
    // tags take indices 6, 7 and 8.
    if (TagCount() != 6)
        return;
    AddExTag("Opt");
    AddExTag("Mode");
    AddTag("Dir", new ec_UV);
}

void PatchTool::DefaultTags() {
    if (TagCount() > kTagDir)
        if (int* d = GetTagM(kTagDir)->IntM())
            *d = 0;
    if (TagCount() > 0)
        if (int* fix = GetTagM(0)->IntM())
            *fix = 0;
}

const PatchOpt* PatchTool::Opt() const {
    if (TagCount() <= kTagOpt || !GetTag(kTagOpt)->IsData())
        return nullptr;
    return dynamic_cast<const PatchOpt*>(GetTag(kTagOpt)->Get());
}

int PatchTool::Mode() const {
    return TagCount() > kTagMode && GetTag(kTagMode)->IsData() ? GetTag(kTagMode)->Int() : 1;
}

void PatchTool::Refresh() {
    if (Mode() != m_shownMode)
        ShowButtons();
    EditTool::Refresh();
}

// The buttons show in mode 0 alone, the mode in which AddPick asks for the direction.
void PatchTool::ShowButtons() {
    m_shownMode = Mode();
    for (ButGroup<double>* g : ButtonsM().groups)
        if (g)
            g->visible = m_shownMode == 0;
}

int PatchTool::Dir() const {
    return TagCount() > kTagDir ? GetTag(kTagDir)->Int() : 0;
}

uint32_t PatchTool::PickMask() const {
    const PatchOpt* o = Opt();
    const bool cur = smart::OptOn(o, PatchOpt::kCurSeg, true);
    const bool sur = smart::OptOn(o, PatchOpt::kSurfEdg, true);
    // Without options both kinds are on and the mask is 0x1C00; with both switched off it is 0.
    return (cur ? 0x1000u : 0u) | (sur ? 0xC00u : 0u);
}

f_DrawZoneFlag PatchTool::DrawZoneFlag() const {
    const PatchOpt* o = Opt();
    return (smart::OptOn(o, PatchOpt::kShowIndex, true) ? 1u : 0u) |
           (smart::OptOn(o, PatchOpt::kShowOrient, true) ? 2u : 0u);
}

const PatchZone* PatchTool::ZoneOf(int group) const {
    if (group < 0 || group >= ZoneGroupCount() || Group(group).Count() == 0)
        return nullptr;
    // The first zone stands for the whole group, since AddPickToZones sends later picks to it
    // rather than adding another.
    return dynamic_cast<const PatchZone*>(Group(group)[0]);
}

PatchZone* PatchTool::ZoneOfM(int group) {
    if (group < 0 || group >= ZoneGroupCount() || GroupM(group).Count() == 0)
        return nullptr;
    return dynamic_cast<PatchZone*>(GroupM(group)[0]);
}

int PatchTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& /*use*/, int growth) {
    const Nurbs<double>* m = Model();
    if (!m || group < 0 || group >= ZoneGroupCount())
        return -1;
    const Element<double>* el = m->ElemAt(pick.ItemI());
    if (smart::OptOn(Opt(), PatchOpt::kOpenEdg, false) && el && el->Type() >= e_ElemType_Triangle &&
        !m->IsOpenEdg(pick.ItemI(), pick.Ih(), pick.EdgI()))
        return 0;
    ZonesChanged();
    if (PatchZone* z = ZoneOfM(group))
        return z->AddPick(pick) < 0 ? 2 : 0;
    // The new zone joins the group only after it has accepted the pick; until then it is owned
    // here and deleted on refusal.
    auto* z = new PatchZone(*this, group);
    if (z->AddPick(pick) < 0) {
        delete z;
        return -1;
    }
    GroupM(group).Add(z, growth > 0 ? growth : 1);
    return GroupM(group).Count() - 1;
}
