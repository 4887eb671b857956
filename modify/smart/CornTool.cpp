/*
 * Turns picks near a corner into zones that each carry one handle, and exports those zones as
 * sorted corner selections. CalcEtpRangeT finds the two edges meeting at the picked corner and
 * TurnAngle measures the turn between them. The tool runs both before it creates a zone, and the
 * zone's constructor runs them again to store its own edges, ranges and turn. Later picks are
 * matched against the stored ranges, while Refresh holds the stored turn against the threshold.
 * Angles are in radians throughout.
 */
#include "modify/smart/CornTool.h"

#include <algorithm>
#include <cmath>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "foundation/Sort.h"
#include "geometry/curve/NurbsCurve.h"
#include "modify/smart/ZoneTools.h"
#include "view/Vpt.h"

namespace {

// The pick's parameter on its edge: its own when it has one, else the
// start of the edge.
double PickT(const GeomPick<double>& pick, const Range<double>& r) {
    return pick.IsEdgT() ? pick.EdgT() : r.low;
}

}  // namespace

// ---- CornTool

CornTool::CornTool(Nurbs<double>& model) : EditTool(model) {
    CornTool::AllocTags();
    CornTool::DefaultTags();
}

CornTool::~CornTool() = default;

void CornTool::AllocTags() {
    smart::AllocDistValTags(*this);
}

void CornTool::DefaultTags() {
    smart::DefaultDistValTags(*this, 1);
}

double CornTool::Threshold() const {
    // The count is checked before the tag is fetched. An unbound, non-double or non-finite value
    // also ends as 0, and a bound of 0 still refuses a perfectly straight joint.
    if (TagCount() <= kTagAngleThresh)
        return 0;
    const BTag* t = GetTag(kTagAngleThresh);
    const auto* c = t->IsData() ? dynamic_cast<const DblCell*>(t->Get()) : nullptr;
    return c && std::isfinite(c->m_val) ? c->m_val : 0.0;
}

int CornTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& /*use*/, int growth) {
    const Nurbs<double>* m = Model();
    if (!m || group < 0 || group >= ZoneGroupCount() || TagCount() <= kTagDistValType)
        return -1;
    EdgTopo in, out;
    Range<double> ri, ro;
    if (!CornZone::CalcEtpRangeT(*m, in, out, ri, ro, pick))
        return -1;
    // Written as a negated "greater than" so that a NaN turn is refused too. With a threshold of
    // 0.5, a right angle (about 1.571) passes, while 0.5 itself does not.
    if (!(CornZone::TurnAngle(*m, in, out) > Threshold()))
        return -1;
    ZoneGroup& g = GroupM(group);
    g.Add(new CornZone(*this, group, pick, *GetTagTM(kTagDistValType)), growth > 0 ? growth : 16);
    ZonesChanged();
    return g.Count() - 1;
}

void CornTool::Refresh() {
    // m_lastThresh starts at -1, so the first refresh with a threshold of 0 or more already sweeps
    // the zones. Lowering the threshold later does not bring dropped zones back.
    const double thresh = Threshold();
    if (thresh != m_lastThresh) {
        m_lastThresh = thresh;
        for (int gi = 0; gi < ZoneGroupCount(); ++gi) {
            ZoneGroup& g = GroupM(gi);
            // Counts down because a removal puts the last zone into the freed slot: removing 2 of
            // 5 zones moves zone 4 there, which has already been tested.
            for (int z = g.Count() - 1; z >= 0; --z) {
                const auto* cz = dynamic_cast<const CornZone*>(g[z]);
                if (cz && !(cz->Turn() > thresh))
                    smart::RemoveZoneSwapLast(g, z);
            }
        }
        ZonesChanged();
    }
    EditTool::Refresh();
}

void CornTool::ExportPt0ParamSel(int group, Pt0ParamSel<double>& sel) const {
    sel.pts.Reset();
    if (group < 0 || group >= ZoneGroupCount())
        return;
    const ZoneGroup& g = Group(group);
    for (int z = 0; z < g.Count(); ++z) {
        const auto* cz = dynamic_cast<const CornZone*>(g[z]);
        // Zones that never resolved a corner hold -1 indices and must not reach the selection.
        if (!cz || !cz->IsValid())
            continue;
        const EdgTopo& o = cz->Out();
        sel.pts.Add(PtParam<double>{PntTopo{o.elem, o.loop, o.edge, 0, 0, 0, -1}, cz->Value()}, g.Count());
    }
    if (sel.pts.Count() > 1)
        SortArray(&sel.pts[0], 0, sel.pts.Count() - 1);
}

// ---- CornZone

CornZone::CornZone(const CornTool& tool, int group, const GeomPick<double>& pick, Tag& valueType)
    : Zone(tool, group) {
    // The tags must exist before the handle is made below, since the handle is bound to the
    // kTagCornVal tag.
    CornZone::AllocTags();
    const Nurbs<double>* m = tool.Model();
    Vec3<double> corner;
    if (m && CalcEtpRangeT(*m, m_in, m_out, m_inRange, m_outRange, pick)) {
        m_valid = true;
        m_turn = TurnAngle(*m, m_in, m_out);
        // The corner point is the start of the outgoing edge. The handle is created even when no
        // corner was found, so Value() has one to read.
        const int pnt = m->EdgStartPnt(m_out);
        if (pnt >= 0 && pnt < m->pnts.Count())
            corner = m->pnts[pnt].pos;
    }
    m_hnd.MoveObj(new HndLeg(corner, *GetTagTM(kTagCornVal), valueType));
    AddHnd(*m_hnd.Get(), 4);
}

CornZone::~CornZone() {
    m_hnd.ResetObj();
}

void CornZone::AllocTags() {
    // The count test keeps a repeated call from adding a second tag.
    if (TagCount() == 0)
        AddTag("CornVal", new DblCell(0.0));
}

void CornZone::DefaultTags() {
    if (auto* c = dynamic_cast<DblCell*>(GetTagTM(kTagCornVal)->GetDirt()))
        c->m_val = 0;
}

// Reads through the handle rather than the tag, and falls back to 0 for a missing, unreadable or
// non-finite value.
double CornZone::Value() const {
    double v = 0;
    const HndLeg* h = m_hnd.Get();
    return h && h->val.Value(v) && std::isfinite(v) ? v : 0.0;
}

bool CornZone::CalcEtpRangeT(const Nurbs<double>& model, EdgTopo& in, EdgTopo& out, Range<double>& inRange,
                             Range<double>& outRange, const GeomPick<double>& pick) {
    const int elem = pick.ItemI();
    const Element<double>* el = model.ElemAt(elem);
    if (!el)
        return false;
    // A curve needs a segment pick and at least two edges to have a corner; faces need a plain
    // edge pick on one of the accepted element types.
    const bool curSeg = pick.IsCurSegI() && el->Type() == e_ElemType_Curve && el->EdgCount(0) >= 2;
    const bool faceEdg = !pick.IsCurSegI() && pick.IsEdgI() && el->Type() >= e_ElemType_Triangle &&
                         el->Type() <= e_ElemType_FlatSurface;
    if (!curSeg && !faceEdg)
        return false;
    const int loop = curSeg ? 0 : pick.Ih();
    const int e = pick.EdgI();
    if (loop < 0 || loop >= el->IhCount())
        return false;
    const int n = el->EdgCount(loop);
    if (e < 0 || e >= n || n < 2)
        return false;
    const EdgTopo picked{elem, loop, e};
    const Range<double> r = el->CalcEdgRangeT(picked);
    const double p = PickT(pick, r);
    // The end edges of an open curve have a corner at one end only, so the pick's parameter is
    // ignored and the whole edge counts. The neighbour gives just its near half, as its far half
    // belongs to the next corner. With 4 edges, a pick on edge 3 gives in 2 (upper half) and out 3
    // (whole). With 2 edges there is a single corner, which takes both whole.
    if (curSeg && !el->IsIhClosedLocked()) {
        if (e == n - 1) {
            in = EdgTopo{elem, loop, n - 2};
            const Range<double> ri = el->CalcEdgRangeT(in);
            inRange = n > 2 ? Range<double>((ri.low + ri.high) / 2, ri.high) : ri;
            out = picked;
            outRange = r;
            return true;
        }
        if (e == 0) {
            in = picked;
            inRange = r;
            out = EdgTopo{elem, loop, 1};
            const Range<double> ro = el->CalcEdgRangeT(out);
            outRange = n > 2 ? Range<double>(ro.low, (ro.low + ro.high) / 2) : ro;
            return true;
        }
    }
    // Elsewhere the half of the edge decides: on a range of 0 to 1, a pick at 0.3 means the corner
    // at the edge's start and 0.8 the one at its end. The modulo closes the loop, so the start
    // corner of edge 0 in a loop of 4 has edge 3 coming in.
    const double mid = (r.low + r.high) / 2;
    if (r.low <= p && p <= mid) {
        out = picked;
        in = EdgTopo{elem, loop, (e + n - 1) % n};
    } else if (mid < p && p <= r.high) {
        in = picked;
        out = EdgTopo{elem, loop, (e + 1) % n};
    } else {
        // Reached when the parameter lies outside the edge's range or is NaN.
        return false;
    }
    const Range<double> ri = el->CalcEdgRangeT(in);
    const Range<double> ro = el->CalcEdgRangeT(out);
    inRange = Range<double>((ri.low + ri.high) / 2, ri.high);
    outRange = Range<double>(ro.low, (ro.low + ro.high) / 2);
    return true;
}

double CornZone::TurnAngle(const Nurbs<double>& model, const EdgTopo& in, const EdgTopo& out) {
    const Element<double>* el = model.ElemAt(in.elem);
    BRay3<double> a, b;
    if (!el || !el->CalcEdgTan(a, in, e_TanPos_End) || !el->CalcEdgTan(b, out, e_TanPos_Start))
        return -1;
    const double la = a.d.Length(), lb = b.d.Length();
    if (!(la > 0) || !(lb > 0))
        return -1;
    // Rounding can push the cosine of parallel tangents slightly past 1, where acos would give
    // NaN.
    const double c = std::clamp(a.d.Dot(b.d) / (la * lb), -1.0, 1.0);
    return std::acos(c);
}

bool CornZone::IsUsedPick(const GeomPick<double>& pick) const {
    if (!m_valid || !pick.IsEdgI())
        return false;
    // Must name the loop as CalcEtpRangeT does, 0 for curve segments, or the comparison with m_in
    // and m_out would fail.
    const EdgTopo e{pick.ItemI(), pick.IsCurSegI() ? 0 : pick.Ih(), pick.EdgI()};
    const Nurbs<double>* m = SnapNurbsC();
    const Element<double>* el = m ? m->ElemAt(e.elem) : nullptr;
    if (!el || !el->IsEtpValid(e))
        return false;
    const double p = PickT(pick, el->CalcEdgRangeT(e));
    if (e == m_in && m_inRange.low <= p && p <= m_inRange.high)
        return true;
    return e == m_out && m_outRange.low <= p && p <= m_outRange.high;
}

int CornZone::RemPick(const GeomPick<double>& pick) {
    return IsUsedPick(pick) ? 0 : -1;
}

int CornZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& /*use*/) const {
    if (IsUsedPick(pick))
        return e_ZoneUse_Own;
    // The pick is not on this corner, so it is judged as AddPickToZones would judge it: only a
    // corner that turns enough is offered as another zone.
    const Nurbs<double>* m = SnapNurbsC();
    EdgTopo in, out;
    Range<double> ri, ro;
    if (!m || !CalcEtpRangeT(*m, in, out, ri, ro, pick))
        return e_ZoneUse_OwnStop;
    const auto& tool = static_cast<const CornTool&>(Tool());
    return TurnAngle(*m, in, out) > tool.Threshold() ? e_ZoneUse_Other : e_ZoneUse_OwnStop;
}

void CornZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag /*flags*/, int /*index*/) const {
    const Nurbs<double>* m = SnapNurbsC();
    const Element<double>* el = m && m_valid ? m->ElemAt(m_out.elem) : nullptr;
    if (!el)
        return;
    // A length in screen pixels keeps the strokes equally long on screen at any zoom.
    const double len = 10 * vpt.ScrPixSizeUnits();
    BRay3<double> a, b;
    if (el->CalcEdgTan(b, m_out, e_TanPos_Start) && b.d.Length() > 0)
        vpt.DRAW_LINE(b.o, b.o + b.d.Normalized() * len, e_Col(3));
    // Drawn against the incoming tangent, so that both strokes leave the corner along their own
    // edges.
    if (el->CalcEdgTan(a, m_in, e_TanPos_End) && a.d.Length() > 0)
        vpt.DRAW_LINE(a.o, a.o - a.d.Normalized() * len, e_Col(3));
}
