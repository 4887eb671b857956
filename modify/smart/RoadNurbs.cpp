/*
 * Builds a road from picked centre lines and their half widths: its edges as curves or a surface,
 * then lane and side-lane lines. ProcessObj stores the selection and options; AllocRoad clears the
 * old result, makes the edges, splits the selection by colour through CalcLaneSel and offsets each
 * part with RunOffset. The option set m_curOpt is shared by all these offsets and changed between
 * steps, so their order matters. The operators stay as members after the build, and Draw reads
 * them.
 */
#include "modify/smart/RoadNurbs.h"

#include <algorithm>
#include <cmath>

#include "data_structures/cell/Tag.h"
#include "modify/smart/FlatPatchNurbs.h"
#include "modify/smart/OffsetCurNurbs.h"
#include "modify/smart/SmartOpt.h"
#include "modify/smart/SmartVault.h"

// ---- the selection

void RoadEtpParamSel::Copy(const Cell& other) {
    if (&other != this && other.IsInherited(kCellKey))
        sel.Copy(static_cast<const RoadEtpParamSel&>(other).sel);
}

bool RoadEtpParamSel::IsEqual(const Cell& other) const {
    return other.CellSKey() == CellSKey() && sel.IsEqual(static_cast<const RoadEtpParamSel&>(other).sel);
}

// ---- the road

RoadNurbs::RoadNurbs() = default;
RoadNurbs::~RoadNurbs() = default;

SSlave<Cell> RoadNurbs::ProcessObj(const Cell& message) {
    if (message.IsInherited(RoadEtpParamSel::kCellKey)) {
        m_sel.Copy(message);
        return SSlave<Cell>();
    }
    if (message.IsInherited(RoadOpt::kCellKey)) {
        m_opt = message;
        return SSlave<Cell>();
    }
    return EditNurbs<double>::ProcessObj(message);
}

namespace {

void SetTagInt(HCell& set, int tag, int v) {
    if (BTag* t = tag < set.TagCount() ? set.GetTagM(tag) : nullptr)
        if (int* p = t->IntM())
            *p = v;
}

// The values of entry e of sel.
double* RunValues(EtpParamSel<double>& sel, int e, int& count) {
    // The pointer leads into sel.values, where runs of all entries lie, so fetch it again after
    // each AddEtp.
    const Interval run = sel.entries[e].run;
    count = run.count;
    return sel.values.Data() + run.start;
}

}  // namespace

// Sorts the picked edges into selections by colour and scales their half widths to line distances.
// The count is the number of lines across the road, not of strips: n lines cut it into n + 1.
void RoadNurbs::CalcLaneSel(RoadLaneSel& out) const {
    const Nurbs<double>* src = SrcNurbs();
    const RoadOpt* o = Opt();
    const RoadLanesCell* lanes = o ? o->At<RoadLanesCell>(RoadOpt::kRoadLanes) : nullptr;
    if (!src || !lanes)
        return;
    const bool sideOn = smart::OptOn(o, RoadOpt::kSLanesBool, false);
    const EtpParamSel<double>& sel = m_sel.sel;
    for (int i = 0; i < sel.edges.Count() && i < sel.entries.Count(); ++i) {
        const EdgTopo& e = sel.edges[i];
        const Element<double>* el = src->ElemAt(e.elem);
        if (!el)
            continue;
        // Elements without a sketch colour use lane 0.
        const int c = IsSketchColorLwIndex(el->sketch) ? el->sketch : 0;
        const RoadLane* lane = lanes->Lane(c);
        int n = lane ? lane->count : 1;
        double b = lane ? lane->width : 0.2;
        if (n > RoadLane::kMaxCount) {
            n = RoadLane::kMaxCount;
            ++out.heldCounts;
        }
        n = std::max(n, 0);
        // A width that is not finite counts as zero, so it neither narrows the lanes nor gives a
        // side line.
        if (!std::isfinite(b))
            b = 0;
        // An odd count puts one line on the picked curve itself, which needs no offset; the others
        // come in pairs, one offset per pair.
        if (n % 2 == 1)
            out.centre.Add(e, sel.edges.Count());
        Container<EtpParamSel<double>>& list = out.lanes[c];
        for (int k = 0; k < n / 2; ++k) {
            // Selection k gathers the k-th pair of every edge of this colour. An edge with four
            // lines joins selections 0 and 1, one with two lines only selection 0.
            while (list.Count() <= k)
                list.Add(new EtpParamSel<double>, n / 2);
            EtpParamSel<double>& to = *list[k];
            const int at = to.AddEtp(sel, i);
            if (at < 0)
                continue;
            // With n = 4, m is 1 and 3, so a half width of 5 gives lines at 1 and 3. With n = 3, m
            // is 2, and the pair lies at half of 5, or 2.5, beside the centre line.
            const int m = n % 2 == 1 ? 2 * k + 2 : 2 * k + 1;
            const double f = double(m) / double(n + 1);
            int count = 0;
            double* v = RunValues(to, at, count);
            // With side lanes on, the lanes share only what is left inside them: half width 5 and
            // side width 1 spread the lines over 4.
            for (int j = 0; j < count; ++j)
                v[j] = (sideOn ? std::max(v[j] - b, 0.0) : v[j]) * f;
        }
        if (b > 0) {
            EtpParamSel<double>& to = out.sides[c];
            const int at = to.AddEtp(sel, i);
            int count = 0;
            double* v = at >= 0 ? RunValues(to, at, count) : nullptr;
            // A side lane wider than the half width puts its line on the centre line instead of
            // crossing over.
            for (int j = 0; j < count; ++j)
                v[j] = std::max(v[j] - b, 0.0);
        }
    }
}

// Offsets the source by one selection and adds the result to the road. It uses m_curOpt as it
// stands and needs a source, which AllocRoad checks. The caller owns the returned operator; a
// negative colour leaves the elements' colours alone.
OffsetCurNurbs* RoadNurbs::RunOffset(const EtpParamSel<double>& sel, int colour) {
    auto* op = new OffsetCurNurbs;
    op->tol = tol;
    op->ProcessObj(*SrcNurbs()).ReleaseFromRef();
    op->ProcessObj(m_curOpt).ReleaseFromRef();
    op->ProcessObj(sel).ReleaseFromRef();
    op->Alloc();
    if (colour >= 0)
        for (Element<double>* e : op->elems)
            if (e)
                e->sketch = colour;
    AddNurbs(*op, nullptr, nullptr);
    return op;
}

void RoadNurbs::ResetParts() {
    m_edges.reset();
    m_surface.reset();
    for (int c = 0; c < kColours; ++c) {
        m_lanes[c].Reset();
        m_sides[c].reset();
    }
    m_heldCounts = 0;
}

// The old result goes first, so without a source, options or picks the road ends up empty.
void RoadNurbs::AllocRoad() {
    ResetParts();
    elems.Reset();
    delSrcElems.Reset();
    const Nurbs<double>* src = SrcNurbs();
    const RoadOpt* o = Opt();
    if (!src || !o || m_sel.sel.edges.Count() == 0)
        return;
    const int axis = smart::OptInt(o, RoadOpt::kAxis, 1);
    const int geom = smart::OptInt(o, RoadOpt::kGeomType, 1);

    // 1. The offsets' options: the road's plane, both sides.
    m_curOpt.DefaultTags();
    SetTagInt(m_curOpt, OCurOpt::kAxis, axis);
    SetTagInt(m_curOpt, OCurOpt::kSide, 1);

    // 2-4. The edges at the half widths, as curves or as the surface they
    // bound. An open centre line gives two open edges, which bound nothing
    // unless their ends are joined.
    if (geom != 0) {
        SetTagInt(m_curOpt, OCurOpt::kConnect, geom == 2 ? 1 : 0);
        m_edges = std::make_unique<OffsetCurNurbs>();
        m_edges->tol = tol;
        m_edges->ProcessObj(*src).ReleaseFromRef();
        m_edges->ProcessObj(m_curOpt).ReleaseFromRef();
        m_edges->ProcessObj(m_sel.sel).ReleaseFromRef();
        m_edges->Alloc();
        // Only the edge offset sets the source elements to delete; with geometry type 0 the list
        // stays empty.
        delSrcElems = m_edges->delSrcElems;
        // For a surface the edges serve just as its boundary and are not added to the road.
        if (geom == 1)
            AddNurbs(*m_edges, nullptr, nullptr);
        if (geom == 2 && m_edges->elems.Count() > 0) {
            m_patchOpt.DefaultTags();
            m_patchOpt.SetForRoad(axis);
            m_surface = std::make_unique<FlatPatchNurbs>();
            m_surface->tol = tol;
            m_surface->ProcessObj(*m_edges).ReleaseFromRef();
            m_surface->ProcessObj(m_patchOpt).ReleaseFromRef();
            m_surface->AllocSelEtp();
            m_surface->Alloc();
            AddNurbs(*m_surface, nullptr, nullptr);
        }
    }
    // 5. The lines are open offsets.
    SetTagInt(m_curOpt, OCurOpt::kConnect, 0);

    // 6-8. The picks by lanes, then the lane and the side-lane lines.
    RoadLaneSel lanes;
    CalcLaneSel(lanes);
    m_heldCounts = lanes.heldCounts;
    if (smart::OptOn(o, RoadOpt::kLanesBool, false)) {
        if (lanes.centre.Count() > 0)
            AddEdgCurs(*src, lanes.centre);
        for (int c = 0; c < kColours; ++c)
            for (EtpParamSel<double>* sel : lanes.lanes[c])
                if (sel)
                    m_lanes[c].Add(RunOffset(*sel, c), lanes.lanes[c].Count());
    }
    if (smart::OptOn(o, RoadOpt::kSLanesBool, false))
        for (int c = 0; c < kColours; ++c)
            if (lanes.sides[c].edges.Count() > 0)
                m_sides[c].reset(RunOffset(lanes.sides[c], c));
    // The parts were added one after another, so each element gets its position in the whole road;
    // empty slots still use up a number.
    for (int i = 0; i < elems.Count(); ++i)
        if (elems[i])
            elems[i]->elemIndex = i;
}

void RoadNurbs::Draw(Vpt<double>& vpt, const CSys<double>* cs) const {
    if (m_edges)
        m_edges->Draw(vpt, cs);
    for (int c = 0; c < kColours; ++c) {
        for (const OffsetCurNurbs* lane : m_lanes[c])
            if (lane)
                lane->Draw(vpt, cs);
        if (m_sides[c])
            m_sides[c]->Draw(vpt, cs);
    }
}

const Cell* RoadNurbs::Vault() const {
    return smart::VaultOf(*this, kCellKey, m_opt.Get(), m_sel.Clone());
}
