/*
 * Turns edge picks into offset zones and reads them back as a parameter selection. AddPickToZones
 * passes a pick through IsPickUsable and builds an OffsetZone, which finds its edge, the partner
 * side, the angles between the two and a handle at the edge's middle. Refresh later drops zones
 * that a changed angle threshold no longer admits, and ExportParamSel collects the remaining edges
 * with their distances. The tool's tags must exist before a zone is built, because the zone's
 * handle is given the tool's value type tag.
 */
#include "modify/smart/OffsetTool.h"

#include <cmath>
#include <limits>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "modify/smart/ZoneTools.h"
#include "view/Vpt.h"

namespace {

// Bound of an empty angle range: a zone starts with low at +max and high at -max, so an edge
// without a partner fails any ordinary threshold test in Refresh.
constexpr double kNoAngle = std::numeric_limits<double>::max();

// The edge a pick names: (item, 0, segment) on a curve, (item, loop, edge)
// on a surface or polygon; false for any other pick.
bool OffsetPickEdge(EdgTopo& out, const GeomPick<double>& pick) {
    if (pick.IsCurSegI()) {
        out = EdgTopo{pick.ItemI(), 0, pick.EdgI()};
        return true;
    }
    if (!pick.IsEdgI())
        return false;
    out = EdgTopo{pick.ItemI(), pick.Ih(), pick.EdgI()};
    return true;
}

}  // namespace

// ---- OffsetTool

OffsetTool::OffsetTool(Nurbs<double>& model, uint32_t pickMask, uint32_t ctrlPickMask, int valueRange)
    : EditTool(model), m_pickMask(pickMask), m_ctrlPickMask(ctrlPickMask), m_range(valueRange) {
    OffsetTool::AllocTags();
    OffsetTool::DefaultTags();
}

OffsetTool::~OffsetTool() = default;

void OffsetTool::AllocTags() {
    smart::AllocDistValTags(*this);
}

void OffsetTool::DefaultTags() {
    smart::DefaultDistValTags(*this, m_range);
}

// Leaves out untouched on false, so callers set their own start value. A tag that holds something
// other than a double cell counts as unbound.
bool OffsetTool::Threshold(double& out) const {
    if (TagCount() <= kTagAngleThresh)
        return false;
    const BTag* t = GetTag(kTagAngleThresh);
    if (!t->IsData())
        return false;
    const auto* c = dynamic_cast<const DblCell*>(t->Get());
    if (!c)
        return false;
    out = c->m_val;
    return true;
}

bool OffsetTool::IsPickUsable(const GeomPick<double>& pick) const {
    const Nurbs<double>* m = Model();
    if (!m)
        return false;
    double thresh = 0;
    if (Threshold(thresh))
        return OffsetZone::IsShaEdgPickUsable(*m, thresh, pick);
    EdgTopo e;
    if (!OffsetPickEdge(e, pick))
        return false;
    const Element<double>* el = m->ElemAt(e.elem);
    return el && el->IsEtpValid(e) && !el->IsEdgNone(e);
}

int OffsetTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& use, int growth) {
    if (group < 0 || group >= ZoneGroupCount() || TagCount() <= kTagDistValType)
        return -1;
    // The flag says whether the pick is refused, so e_Bool_False lets it through. A use already
    // decided by the caller is kept and the rule is not run again.
    if (use == e_Bool_Unset)
        use = IsPickUsable(pick) ? e_Bool_False : e_Bool_True;
    if (use != e_Bool_False)
        return -1;
    ZoneGroup& g = GroupM(group);
    g.Add(new OffsetZone(*this, group, pick, *GetTagTM(kTagDistValType)), growth > 0 ? growth : 16);
    ZonesChanged();
    return g.Count() - 1;
}

void OffsetTool::Refresh() {
    double thresh = 0;
    if (Threshold(thresh) && thresh != m_lastThresh) {
        m_lastThresh = thresh;
        for (int gi = 0; gi < ZoneGroupCount(); ++gi) {
            ZoneGroup& g = GroupM(gi);
            // Counting down is needed because a removal moves the last zone into the freed place:
            // of zones 0 to 4, removing 2 puts 4 there, and 4 has already been tested.
            for (int z = g.Count() - 1; z >= 0; --z) {
                const auto* oz = dynamic_cast<const OffsetZone*>(g[z]);
                // The negated comparison also drops a zone whose angle is NaN.
                if (oz && !(oz->Angles().high >= thresh))
                    smart::RemoveZoneSwapLast(g, z);
            }
        }
        ZonesChanged();
    }
    EditTool::Refresh();
}

void OffsetTool::ExportParamSel(int group, EtpParamSel<double>& sel) const {
    sel.edges.Reset();
    sel.entries.Reset();
    sel.values.Reset();
    if (group < 0 || group >= ZoneGroupCount())
        return;
    const ZoneGroup& g = Group(group);
    int sum = 0;
    for (int z = 0; z < g.Count(); ++z) {
        const auto* oz = dynamic_cast<const OffsetZone*>(g[z]);
        if (oz && oz->Seg())
            sum += oz->Seg()->TpCount();
    }
    sel.AllocEtpMem(g.Count(), g.Count(), sum);
    for (int z = 0; z < g.Count(); ++z) {
        const auto* oz = dynamic_cast<const OffsetZone*>(g[z]);
        if (!oz || !oz->HasEdge() || !oz->Seg())
            continue;
        const SurfEtp& e = oz->Edge();
        const int n = oz->Seg()->TpCount();
        const double d = oz->Distance();
        EtpParamEntry entry;
        // Both counts are read before anything is added, so they are the places the edge and its
        // first value will get. Segments of 4 and 3 points give the runs (0, 4) and (4, 3) over
        // seven values.
        entry.etp = sel.edges.Count();
        entry.run = Interval(sel.values.Count(), n);
        sel.edges.Add(EdgTopo{e.elem, e.loop, e.edge}, g.Count());
        sel.entries.Add(entry, g.Count());
        for (int k = 0; k < n; ++k)
            sel.values.Add(d, sum);
    }
}

// ---- OffsetZone

OffsetZone::OffsetZone(const OffsetTool& tool, int group, const GeomPick<double>& pick, Tag& valueType)
    : Zone(tool, group) {
    OffsetZone::AllocTags();
    m_angles = Range<double>(kNoAngle, -kNoAngle);
    EdgTopo e;
    const Nurbs<double>* m = tool.Model();
    if (!m || !OffsetPickEdge(e, pick))
        return;
    const Element<double>* el = m->ElemAt(e.elem);
    if (!el || !el->IsEtpValid(e))
        return;
    // From here on HasEdge is true; the earlier returns leave elem at -1 and the zone without
    // partner, segment or handle.
    m_edge = SurfEtp{e.elem, e.loop, e.edge, -1};
    if (ElemFlagOfType(el->Type()) > 3) {
        if (el->IsOrient())
            m_edge.orient = el->Orient();
        SurfEtp other;
        if (m->CalcEdgIncidSEtp(other, m_edge)) {
            m_partner = other;
            m_angles = m->CalcShaEdgesAngleRange(m_edge, m_partner);
        }
    }
    m_seg.reset(el->CalcEtpSeg(e));
    Vec3<double> mid;
    if (m_seg)
        m_seg->CalcPnt(mid, m_seg->MidT());
    m_hnd.MoveObj(new HndLeg(mid, *GetTagTM(kTagOffset), valueType));
    AddHnd(*m_hnd.Get(), 4);
}

OffsetZone::~OffsetZone() {
    m_hnd.ResetObj();
}

void OffsetZone::AllocTags() {
    if (TagCount() == 0)
        AddTag("Offset", new DblCell(0.0));
}

void OffsetZone::DefaultTags() {
    if (auto* c = dynamic_cast<DblCell*>(GetTagTM(kTagOffset)->GetDirt()))
        c->m_val = 0;
}

double OffsetZone::Distance() const {
    double v = 0;
    const HndLeg* h = m_hnd.Get();
    // A missing handle, an unreadable value and an infinite or NaN value all give 0, so the export
    // gets finite numbers.
    return h && h->val.Value(v) && std::isfinite(v) ? v : 0.0;
}

bool OffsetZone::IsOwnEdge(const GeomPick<double>& pick) const {
    EdgTopo e;
    if (!HasEdge() || !OffsetPickEdge(e, pick))
        return false;
    // A shared edge can be picked from either surface, so both sides count as this zone's own.
    // Orientation is not compared, and the elem test skips a partner that was not found.
    for (const SurfEtp* s : {&m_edge, &m_partner})
        if (s->elem >= 0 && s->elem == e.elem && s->loop == e.loop && s->edge == e.edge)
            return true;
    return false;
}

int OffsetZone::RemPick(const GeomPick<double>& pick) {
    return IsOwnEdge(pick) ? 0 : -1;
}

int OffsetZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& use) const {
    if (IsOwnEdge(pick))
        return e_ZoneUse_Own;
    if (use != e_Bool_Unset)
        return e_ZoneUse_Other;
    const auto& tool = static_cast<const OffsetTool&>(Tool());
    use = tool.IsPickUsable(pick) ? e_Bool_False : e_Bool_True;
    return use == e_Bool_False ? e_ZoneUse_Other : e_ZoneUse_OwnStop;
}

int OffsetZone::CalcSketchColor() const {
    const Nurbs<double>* m = SnapNurbsC();
    const Element<double>* el = m && HasEdge() ? m->ElemAt(m_edge.elem) : nullptr;
    return el ? el->sketch : -1;
}

bool OffsetZone::ExportCP(VectorArray<Vec3<double>, double>& out) const {
    if (!IsNurbs() || !m_seg)
        return false;
    for (int i = 0; i < m_seg->TpCount(); ++i) {
        Vec3<double> p;
        m_seg->CalcPnt(p, m_seg->Calc5IsoT(i));
        out.Add(p, 16);
    }
    return true;
}

void OffsetZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag /*flags*/, int /*index*/) const {
    if (m_seg)
        m_seg->Draw(vpt, e_Col(3));
}

bool OffsetZone::IsShaEdgPickUsable(const Nurbs<double>& model, double thresh, const GeomPick<double>& pick) {
    if (!pick.IsEdgI() || pick.IsCurSegI())
        return false;
    const EdgTopo e{pick.ItemI(), pick.Ih(), pick.EdgI()};
    const Element<double>* el = model.ElemAt(e.elem);
    if (!el || !el->IsEtpValid(e) || model.IsOpenEdg(e.elem, e.loop, e.edge))
        return false;
    SurfEtp a{e.elem, e.loop, e.edge, el->Orient()};
    SurfEtp b{-1, -1, -1, -1};
    if (el->IsEdgNone(e) || !model.CalcEdgIncidSEtp(b, a))
        return false;
    const Range<double> r = model.CalcShaEdgesAngleRange(a, b);
    // The largest angle decides: with a threshold of 0.5 and angles from 0.2 to 0.9 along the edge
    // the pick passes.
    return r.high >= thresh;
}
