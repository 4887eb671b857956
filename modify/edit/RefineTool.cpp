/*
 * Gathers from clicks which edges to refine and which knots to insert or remove. A zone takes its
 * edges from a single pick; after that, clicks only change its knots and rems lists, as the tool's
 * mode says. Parameters and indices refer to the segments of the unrefined model, which is not
 * changed here. ExportRefData then flattens one group of zones into the arrays of a data cell, the
 * input of a refinement run.
 */
#include "modify/edit/RefineTool.h"

#include <cmath>
#include <memory>

#include "data_structures/cell/Tag.h"
#include "geometry/curve/BKnot.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "tools/framework/ButKinds.h"
#include "view/Vpt.h"

namespace {

// Compares axis by axis, so the tolerance region is a box: an offset of 0.9 tol on all three axes
// passes, although the distance is about 1.56 tol.
bool IsNear(const Vec3<double>& a, const Vec3<double>& b, double tol) {
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

}  // namespace

// The clone belongs to the same tool and index and gets its own lists; the caller takes ownership.
Zone* RefineZone::Clone() const {
    auto* z = new RefineZone(Tool(), Index());
    z->EdgesM() = Edges();
    z->recs = recs;
    z->knots = knots;
    z->rems = rems;
    return z;
}

int RefineZone::AddPick(const GeomPick<double>& pick) {
    EdgTopo e;
    // A zone that has edges refuses further picks, which makes AddPickToZones go on to open a new
    // zone.
    if (Edges().Count() > 0 || !PickEtp(e, pick))
        return -1;
    const Nurbs<double>* m = SnapNurbsC();
    const Element<double>* el = m ? m->ElemAt(e.elem) : nullptr;
    if (!el || !el->IsEtpValid(e))
        return -1;
    // Types ordered before the triangle are handled as curves: one segment, with orient -1 because
    // there is no row direction to follow.
    if (el->Type() < e_ElemType_Triangle) {
        EdgesM().Add(e, kGrowth);
        recs.Add(SurfEtp{e.elem, e.loop, e.edge, -1}, 4);
        return 0;
    }
    DynamicArray<SurfEtp> row;
    m->CalcSurEtpRow(row, SurfEtp{e.elem, e.loop, e.edge, 1});
    // Without a row the picked edge stands alone, again with orient -1.
    if (row.Count() == 0)
        row.Add(SurfEtp{e.elem, e.loop, e.edge, -1}, 1);
    // recs and the zone's edges are filled in step, so one index means the same edge in both.
    for (int i = 0; i < row.Count(); ++i) {
        recs.Add(row[i], row.Count());
        EdgesM().Add(EdgTopo{row[i].elem, row[i].loop, row[i].edge}, kGrowth);
    }
    return 0;
}

int RefineZone::RemPick(const GeomPick<double>& pick) {
    EdgTopo e;
    if (!PickEtp(e, pick))
        return -1;
    // Only answers whether the pick lies on the zone; no edge is taken out.
    for (int i = 0; i < Edges().Count(); ++i)
        if (Edges()[i] == e)
            return 0;
    return -1;
}

void RefineZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag /*flags*/, int /*index*/) const {
    const Nurbs<double>* m = SnapNurbsC();
    // Edges are checked against the model at each draw, and one that is not valid there is
    // skipped.
    for (int i = 0; m && i < Edges().Count(); ++i)
        if (const Element<double>* el = m->ElemAt(Edges()[i].elem); el && el->IsEtpValid(Edges()[i]))
            el->DrawEdg(vpt, Edges()[i], e_Col(7), nullptr, nullptr);
}

bool RefineZone::CalcPickEtpIOrderKnotT(int& zoneEdge, double& t, const GeomPick<double>& pick) const {
    EdgTopo e;
    if (!pick.IsEdgT() || !PickEtp(e, pick))
        return false;
    for (int i = 0; i < Edges().Count(); ++i)
        if (Edges()[i] == e) {
            // The outputs are written only on success; callers must not read them after false.
            zoneEdge = i;
            t = pick.EdgT();
            return true;
        }
    return false;
}

const BaseSeg<double>* RefineZone::EdgeAt(int zoneEdge, double t, Vec3<double>& p, double& tol) const {
    const Nurbs<double>* m = SnapNurbsC();
    // zoneEdge must be a valid index, as CalcPickEtpIOrderKnotT delivers it. p and tol are set
    // only when a segment is returned.
    const EdgTopo& e = Edges()[zoneEdge];
    const Element<double>* el = m ? m->ElemAt(e.elem) : nullptr;
    const BaseSeg<double>* seg = el && el->IsEtpValid(e) ? el->EdgSeg(e) : nullptr;
    if (!seg)
        return nullptr;
    const BEvent* ev = Tool().EventLink();
    tol = ev ? ev->CalcVptSelThresh() : 1.0 / 630000.0;
    seg->CalcPnt(p, t);
    return seg;
}

int RefineZone::InsertKnot(const GeomPick<double>& pick) {
    int ze = -1;
    double t = 0, tol = 0;
    Vec3<double> p;
    if (!CalcPickEtpIOrderKnotT(ze, t, pick))
        return 0;
    const BaseSeg<double>* seg = EdgeAt(ze, t, p, tol);
    if (!seg || seg->IsLSEG())
        return 0;
    const BKnot<double>& k = seg->Knot();
    const int deg = seg->Degree();
    // Covers the domain with both ends: for degree 3 and 9 knots, j runs from 3 to 5. Nearness is
    // measured between points on the curve, because the same parameter step can span very
    // different lengths.
    for (int j = deg; j <= k.Count() - deg - 1; ++j) {
        Vec3<double> q;
        seg->CalcPnt(q, k[j]);
        if (!IsNear(q, p, tol))
            continue;
        // A knot of full multiplicity cannot take another copy: at degree 3, a count of 4 refuses
        // the click.
        if (ArrayFindNeighbourRedundantCount(k, j) > deg)
            return 0;
        // Snaps to the exact knot value, so the click raises that knot's multiplicity instead of
        // placing a new knot a hair beside it.
        t = k[j];
    }
    // A second click at the same place is refused, so a zone lists one insertion per spot.
    for (int i = 0; i < knots.Count(); ++i) {
        Vec3<double> q;
        seg->CalcPnt(q, knots[i]);
        if (IsNear(q, p, tol))
            return 0;
    }
    knots.Add(t, 8);
    return 1;
}

int RefineZone::RemoveKnot(const GeomPick<double>& pick) {
    int ze = -1;
    double t = 0, tol = 0;
    Vec3<double> p;
    if (!CalcPickEtpIOrderKnotT(ze, t, pick))
        return 0;
    const BaseSeg<double>* seg = EdgeAt(ze, t, p, tol);
    if (!seg)
        return 0;
    // Pending insertions come first: a click on one takes it back before any knot of the model is
    // considered.
    for (int i = 0; i < knots.Count(); ++i) {
        Vec3<double> q;
        seg->CalcPnt(q, knots[i]);
        if (IsNear(q, p, tol)) {
            knots.Delete(i);
            return 1;
        }
    }
    const BKnot<double>& k = seg->Knot();
    const int deg = seg->Degree();
    // Interior knots only, from the high end: for degree 3 and 10 knots, j takes 5 and then 4. End
    // knots are not offered for removal.
    for (int j = k.Count() - deg - 2; j >= deg + 1; --j) {
        Vec3<double> q;
        seg->CalcPnt(q, k[j]);
        if (!IsNear(q, p, tol))
            continue;
        bool listed = false;
        for (int r = 0; r < rems.Count() && !listed; ++r)
            listed = rems[r] == j;
        // Goes on to the next copy of a multiple knot. If knots 4 and 5 are equal, the first click
        // lists 5, the second 4, and a third changes nothing.
        if (listed)
            continue;
        rems.Add(j, 8);
        return 1;
    }
    return 0;
}

RefineTool::RefineTool(Nurbs<double>& model) : EditTool(model) {
    // The tags have to exist before the button below, which is bound to the mode tag. Named with
    // its class because a virtual call in a constructor would not reach a derived override anyway.
    RefineTool::AllocTags();
    if (Tag* t = kTagMode < TagCount() ? GetTagTM(kTagMode) : nullptr) {
        ButGroup<double>& grp = ButtonsM().AddGrpM(1, e_Cage9(4), e_Cage9(6), Vec2<int>(0, -30));
        grp.Add(new PopChoiceBut(*t, Vec2<int>(0, 0)), 4);
    }
}

void RefineTool::AllocTags() {
    // Can be called repeatedly: once Mode exists it returns at once. Mode is added only at a count
    // of exactly kTagMode, so that it lands on the index the other methods read.
    if (TagCount() > kTagMode)
        return;
    if (TagCount() < kTagMode)
        EditTool::AllocTags();
    if (TagCount() == kTagMode) {
        auto* mode = new ec_RefToolMode;
        mode->m_val = e_RefToolMode_Select;
        AddTag("Mode", mode);
    }
}

int RefineTool::Mode() const {
    const Tag* t = kTagMode < TagCount() ? GetTagT(kTagMode) : nullptr;
    // A missing or non-data tag reads as 0, which is select mode.
    return t && t->IsData() ? t->Int() : 0;
}

void RefineTool::SetMode(int mode) {
    if (Tag* t = kTagMode < TagCount() ? GetTagTM(kTagMode) : nullptr)
        if (int* v = t->IntDirt())
            *v = WrapIndex(mode, ec_RefToolMode::kCnt);
}

void RefineTool::ShowButtons(bool on) {
    Container<ButGroup<double>>& groups = ButtonsM().groups;
    for (int g = 0; g < groups.Count(); ++g)
        if (groups[g])
            groups[g]->visible = on;
}

bool RefineTool::EditZoneMode() const {
    const int m = Mode();
    return m == e_RefToolMode_Add || m == e_RefToolMode_Remove;
}

bool RefineTool::EditPickInZone(int group, const GeomPick<double>& pick, int zone, int phase) {
    // Indices are checked before the zone is fetched, and any phase but the press is ignored.
    if (phase != 0 || group < 0 || group >= ZoneGroupCount() || zone < 0 || zone >= Group(group).Count())
        return false;
    auto* z = dynamic_cast<RefineZone*>(GroupM(group)[zone]);
    if (!z)
        return false;
    if (Mode() == e_RefToolMode_Add)
        return z->InsertKnot(pick) != 0;
    if (Mode() == e_RefToolMode_Remove)
        return z->RemoveKnot(pick) != 0;
    return false;
}

int RefineTool::AddPickToZones(int group, const GeomPick<double>& pick, e_Bool& /*use*/, int /*growth*/) {
    if (group < 0 || group >= ZoneGroupCount())
        return -1;
    ZoneGroup& grp = GroupM(group);
    for (int z = 0; z < grp.Count(); ++z)
        if (grp[z] && grp[z]->AddPick(pick) >= 0)
            return z;
    // The smart pointer frees the new zone if it refuses the pick; the group takes it over only
    // after it has accepted.
    auto zone = std::make_unique<RefineZone>(*this, group);
    if (zone->AddPick(pick) < 0)
        return -1;
    grp.Add(zone.release(), 16);
    return grp.Count() - 1;
}

void RefineTool::ExportRefData(int list, RefineDataCell<double>& out) const {
    // Emptied before the range check, so an invalid list yields an empty cell and not the previous
    // content.
    out.recs.Reset();
    out.etps.Reset();
    out.knots.Reset();
    out.rems.Reset();
    if (list < 0 || list >= ZoneGroupCount())
        return;
    const ZoneGroup& grp = Group(list);
    // The first pass only counts, so that the shared arrays can be reserved in one go.
    int ne = 0, nk = 0, nr = 0;
    for (int z = 0; z < grp.Count(); ++z)
        if (const auto* r = dynamic_cast<const RefineZone*>(grp[z])) {
            ne += r->recs.Count();
            nk += r->knots.Count();
            nr += r->rems.Count();
        }
    out.AllocMem(grp.Count(), ne, nk, nr);
    for (int z = 0; z < grp.Count(); ++z) {
        const auto* r = dynamic_cast<const RefineZone*>(grp[z]);
        if (!r)
            continue;
        RefineEdg rec;
        // The start is read before the zone's entries are appended, and is -1 for an empty range.
        // After a zone with 2 edges, a zone with 3 edges and no knots gets edge start 2, count 3,
        // and knot start -1, count 0.
        rec.etps = Interval(r->recs.Count() ? out.etps.Count() : -1, r->recs.Count());
        for (int i = 0; i < r->recs.Count(); ++i)
            out.etps.Add(r->recs[i], ne);
        rec.knots = Interval(r->knots.Count() ? out.knots.Count() : -1, r->knots.Count());
        for (int i = 0; i < r->knots.Count(); ++i)
            out.knots.Add(r->knots[i], nk);
        rec.rems = Interval(r->rems.Count() ? out.rems.Count() : -1, r->rems.Count());
        for (int i = 0; i < r->rems.Count(); ++i)
            out.rems.Add(r->rems[i], nr);
        out.recs.Add(rec, grp.Count());
    }
}
