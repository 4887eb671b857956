/*
 * Builds an ordered chain of connected edge picks with a radius and an angle at its positions.
 * AddPick gets the segment from the object, AddEdgPickToChain joins it to a free end of the chain,
 * and RefreshPlacement then enables or disables the handles by the tool's setting. Chain picks
 * refer to positions held in m_positions, so a position must outlive the picks that use it. The
 * exports walk the chain from start to end, giving either rail segments turned to run that way or
 * radius and angle pairs with gaps interpolated.
 */
#include "tools/framework/zones/ProfileZone.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "data_structures/cell/Tag.h"
#include "data_structures/cell/ValueCells.h"
#include "geometry/base/PntPick.h"
#include "geometry/curve/segments/BaseSeg.h"
#include "geometry/polys/Polys.h"
#include "geometry/surface/Surf.h"
#include "objects/gobj/GObj.h"
#include "objects/gobj/GObjGeom.h"
#include "tools/framework/EditTool.h"
#include "tools/framework/Viewport.h"

namespace {

// Absolute limit per coordinate, not a distance, for two positions to count as the same.
constexpr double kSameEps = 1e-10;
// Joints turning less than this show no handle with "Placement" 1.
constexpr double kStraightJoint = std::numbers::pi / 180;

// A missing tag and a tag holding another kind of cell both read as 0; SetTagDouble leaves both
// untouched.
double TagDouble(const HCell& c, int i) {
    const Tag* t = i < c.TagCount() ? c.GetTagT(i) : nullptr;
    const auto* v = t ? dynamic_cast<const DblCell*>(t->Get()) : nullptr;
    return v ? v->Val() : 0;
}

void SetTagDouble(HCell& c, int i, double v) {
    Tag* t = i < c.TagCount() ? c.GetTagTM(i) : nullptr;
    if (auto* cell = t ? dynamic_cast<DblCell*>(t->GetDirt()) : nullptr)
        cell->m_val = v;
}

// The position pick at point i of the segment: a curve point pick for curve
// picks, a surface point pick otherwise.
PosHPick* MakePos(const PosHPick& prototype, const BaseSeg<double>& seg, int i,
                  const GeomPick<double>& pick) {
    // CloneRef is virtual, so the prototype decides the kind of position made. The caller owns the
    // result.
    Vec3<double> p;
    seg.CalcCp(p, i);
    const int pnt = seg.Pnt(i);
    if (pick.IsCurPick())
        return prototype.CloneRef(PntCurPick<double>(pnt), p);
    return prototype.CloneRef(PntSurPick<double>(pnt), p);
}

bool IsLockedOrClosed(const BaseSeg<double>& seg) {
    return seg.closed != 0 || seg.IsLocked();
}

}  // namespace

// ---- pick cells

HPick::HPick(const GeomPick<double>* pick) {
    // The cell keeps its own clone, so the caller's pick may go away.
    if (pick)
        m_pick.MoveObj(pick->Clone());
}

HPick::~HPick() {
    m_pick.ResetObj();
}

PosHPick* PosHPick::CloneRef(const GeomPick<double>& pick, const Vec3<double>& pos) const {
    return new PosHPick(&pick, pos);
}

bool PosHPick::operator==(const PosHPick& o) const {
    // Two surface points are the same when their item index is, whatever their coordinates. Every
    // other pairing, a surface point with a curve point included, goes by coordinates.
    if (IsSurfPnt() && o.IsSurfPnt())
        return Pick()->ItemI() == o.Pick()->ItemI();
    // Written as a negated <= so that a NaN coordinate makes the positions differ.
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(m_pos[k] - o.m_pos[k]) <= kSameEps))
            return false;
    return true;
}

ProfileHPick::ProfileHPick(Zone& zone, const GeomPick<double>* pick, const Vec3<double>& pos, Tag& valueType)
    : PosHPick(pick, pos), m_zone(&zone), m_valueType(&valueType) {
    // The tags must exist before one of them is bound to the handle below.
    ProfileHPick::AllocTags();
    m_type = TypeOf();
    // Without a pick this is only a prototype and gets no handle. Type 1 binds the handle to the
    // radius, type 2 to the angle, and any other type gives none.
    if (!pick || (m_type != 1 && m_type != 2))
        return;
    Vec3<double> at = pos;
    DynamicArray<Vec3<double>> pts;
    // The object's own position for the pick wins over pos when it supplies one; this moves the
    // handle only, not the stored position.
    if (const GObj* obj = zone.GObjC(); obj && obj->PickPntPos(pts, *pick) && pts.Count() > 0)
        at = pts[0];
    m_hnd.MoveObj(new HndLeg(at, *GetTagTM(m_type == 1 ? kRadius : kAngle), valueType));
    zone.AddHnd(*m_hnd.Get(), 16);
}

ProfileHPick::~ProfileHPick() {
    m_hnd.ResetObj();
}

void ProfileHPick::AllocTags() {
    // Safe to call again: with both tags present nothing happens, with one only the angle is
    // added. Radius goes in first, so the order of the two indices is fixed.
    if (TagCount() > 1)
        return;
    if (TagCount() == 0)
        AddTag("Radius", new DistCell);
    AddTag("Angle", new DblCell(0));
}

void ProfileHPick::DefaultTags() {
    SetTagDouble(*this, kAngle, 0);
    SetTagDouble(*this, kRadius, 0);
}

int ProfileHPick::TypeOf() const {
    // The type is the first tag of the value cell; 0 stands for no such cell or an empty one.
    const auto* set = dynamic_cast<const HCell*>(m_valueType->Get());
    return set && set->TagCount() > 0 ? set->GetTag(0)->Int() : 0;
}

PosHPick* ProfileHPick::CloneRef(const GeomPick<double>& pick, const Vec3<double>& pos) const {
    return new ProfileHPick(*m_zone, &pick, pos, *m_valueType);
}

void ProfileHPick::CopyTagValues(const PosHPick& src) {
    // A source that is a plain position has no radius or angle, so the present values stay.
    if (const auto* p = dynamic_cast<const ProfileHPick*>(&src)) {
        SetTagDouble(*this, kRadius, p->Radius());
        SetTagDouble(*this, kAngle, p->Angle());
    }
}

void ProfileHPick::Refresh() {
    const int type = TypeOf();
    // Rebinds an existing handle when the type switches between radius and angle. It never creates
    // one, so a position built under another type stays without a handle. Under such a type the
    // old binding and m_type are kept.
    if (HndLeg* h = m_hnd.GetM(); h && type != m_type && (type == 1 || type == 2)) {
        h->val.valTag = *GetTagTM(type == 1 ? kRadius : kAngle);
        m_type = type;
    }
    PosHPick::Refresh();
}

double ProfileHPick::Radius() const {
    return TagDouble(*this, kRadius);
}

double ProfileHPick::Angle() const {
    return TagDouble(*this, kAngle);
}

ChainHPick::ChainHPick(const GeomPick<double>& pick, const BaseSeg<double>& seg, PosHPick& start,
                       PosHPick& end)
    : HPick(&pick), m_seg(&seg), m_start(start), m_end(end) {}

ChainHPick::~ChainHPick() {
    m_start.ReleaseFromRef();
    m_end.ReleaseFromRef();
}

bool ChainHPick::IsClosed(const Container<ChainHPick>& chain) {
    if (chain.Count() == 0)
        return false;
    const PosHPick* f = chain[0]->Start();
    const PosHPick* l = chain.Last()->End();
    // Holds also for a chain of one closed or locked segment, whose two ends are the same
    // position.
    return f && l && *f == *l;
}

// Clones each segment and reverses the clone where needed, so that it runs from the pick's start
// to its end. The chain's own segments are not changed.
bool ChainHPick::ExportRailNSeg(Container<BaseSeg<double>>& out, const Container<ChainHPick>& chain) {
    for (int i = 0; i < chain.Count(); ++i) {
        const ChainHPick& c = *chain[i];
        const BaseSeg<double>& seg = c.Seg();
        BaseSeg<double>* copy = nullptr;
        // Both ends may be one position here, which tells nothing about direction, so the segment
        // is copied as it is.
        if (IsLockedOrClosed(seg)) {
            copy = seg.Clone();
        } else if (c.Start() && c.End()) {
            Vec3<double> p0;
            seg.CalcCp(p0, 0);
            // The positions are wrapped without a pick so that they compare by coordinates and not
            // by item index.
            const PosHPick at(nullptr, p0);
            if (at == PosHPick(nullptr, c.Start()->Pos())) {
                copy = seg.Clone();
            } else if (at == PosHPick(nullptr, c.End()->Pos())) {
                copy = seg.Clone();
                copy->Reverse();
            }
        }
        // A segment whose first point matches neither end is left out, so the result can be
        // shorter than the chain.
        if (!copy)
            continue;
        if (c.Pick() && c.Pick()->IsCurPick())
            copy->ClearPnt();
        out.Add(copy, 16);
    }
    return out.Count() > 0;
}

// ---- the chain

int AddEdgPickToChain(Container<ChainHPick>& chain, Container<PosHPick>& positions, const PosHPick& prototype,
                      const BaseSeg<double>& seg, const GeomPick<double>& pick) {
    // Appends the segment if one of its ends meets a free end of the chain and returns its index,
    // or -1 with the chain unchanged. New positions go to the list that owns them.
    const int last = seg.Count() - 1;
    if (last < 0)
        return -1;
    if (chain.Count() == 0) {
        PosHPick* s = MakePos(prototype, seg, 0, pick);
        positions.Add(s, 16);
        PosHPick* e = s;
        // A closed or locked segment gets one position for both ends. The chain then counts as
        // closed and takes no further picks.
        if (!IsLockedOrClosed(seg)) {
            e = MakePos(prototype, seg, last, pick);
            positions.Add(e, 16);
        }
        chain.Add(new ChainHPick(pick, seg, *s, *e), 16);
        return 0;
    }
    if (ChainHPick::IsClosed(chain) || IsLockedOrClosed(seg))
        return -1;
    // Both candidates are owned here until released into positions, so one that is not needed is
    // deleted on return.
    std::unique_ptr<PosHPick> S(MakePos(prototype, seg, 0, pick));
    std::unique_ptr<PosHPick> E(MakePos(prototype, seg, last, pick));
    const PosHPick* F = chain[0]->Start();
    const PosHPick* L = chain.Last()->End();
    if (!F || !L)
        return -1;
    std::unique_ptr<PosHPick>* nearP = nullptr;
    std::unique_ptr<PosHPick>* farP = nullptr;
    bool turn = false;
    // The chain's start is tried before its end. turn is set when the segment meets the start,
    // since new picks are only ever appended.
    if (*S == *F) {
        turn = true, nearP = &S, farP = &E;
    } else if (*S == *L) {
        nearP = &S, farP = &E;
    } else if (*E == *F) {
        turn = true, nearP = &E, farP = &S;
    } else if (*E == *L) {
        nearP = &E, farP = &S;
    } else {
        return -1;
    }
    // For a chain 1-2, 2-3 and a new segment 0-1, reversing gives 3-2, 2-1, and the new pick is
    // appended as 1-0.
    if (turn) {
        // The chain picks in reverse order, each one's ends swapped.
        std::reverse(chain.items, chain.items + chain.Count());
        for (int i = 0; i < chain.Count(); ++i)
            chain[i]->Swap();
    }
    // Both are read after the turn, which changes which picks are first and last. The far end then
    // takes its radius and angle from the end being extended.
    PosHPick* lastEnd = chain.Last()->End();
    PosHPick* first = chain[0]->Start();
    (*farP)->CopyTagValues(*lastEnd);
    PosHPick* start = nullptr;
    // At a surface point the two picks share one position, and so one pair of values. At any other
    // joint the new pick gets a position of its own.
    if (lastEnd->IsSurfPnt()) {
        start = lastEnd;
    } else {
        start = nearP->release();
        positions.Add(start, 16);
    }
    PosHPick* end = nullptr;
    // When the new segment closes the loop at a surface point, the chain's first position is used
    // again. Its values stay, and the far candidate is dropped together with the values just
    // copied to it.
    if (**farP == *first && first->IsSurfPnt()) {
        end = first;
    } else {
        end = farP->release();
        positions.Add(end, 16);
    }
    chain.Add(new ChainHPick(pick, seg, *start, *end), 16);
    return chain.Count() - 1;
}

// ---- the zone

ProfileZone::ProfileZone(EditTool& tool, int index, const GeomPick<double>& pick, Tag& valueType)
    : Zone(tool, index), m_valueType(&valueType) {
    // The result is not kept: a pick without a segment leaves the zone with an empty chain.
    ProfileZone::AddPick(pick);
}

ProfileZone::~ProfileZone() {
    // The chain goes first, because its picks refer to the positions and release them when
    // destroyed.
    m_chain.Reset();
    m_positions.Reset();
}

int ProfileZone::ToolInt(int tag) const {
    const EditTool& t = Tool();
    // A tool without this tag, or with no data in it, reads as 0, which for the placement means
    // that every handle is enabled.
    if (tag >= t.TagCount())
        return 0;
    const BTag* b = t.GetTag(tag);
    return b->IsData() ? b->Int() : 0;
}

int ProfileZone::AddPick(const GeomPick<double>& pick) {
    const GObj* obj = GObjC();
    const BaseSeg<double>* seg = obj ? obj->PickSeg(pick) : nullptr;
    if (!seg)
        return -1;
    // Having no pick, the prototype makes no handle; it only passes the zone and value type on to
    // the positions cloned from it.
    const ProfileHPick prototype(*this, nullptr, Vec3<double>(), *m_valueType);
    const int r = AddEdgPickToChain(m_chain, m_positions, prototype, *seg, pick);
    // Runs for a refused pick too. After an accepted one the ends and joints of the chain have
    // changed, so the enabled flags must be worked out again.
    RefreshPlacement();
    return r;
}

int ProfileZone::RemPick(const GeomPick<double>& pick) {
    e_Bool use = e_Bool_Unset;
    return CalcPickUsability(pick, use) == e_ZoneUse_Own ? 0 : -1;
}

int ProfileZone::CalcPickUsability(const GeomPick<double>& pick, e_Bool& /*use*/) const {
    const GObj* obj = GObjC();
    // The object decides whether two picks mean the same edge, so without an object nothing counts
    // as own.
    for (int i = 0; obj && i < m_chain.Count(); ++i)
        if (const GeomPick<double>* p = m_chain[i]->Pick(); p && obj->IsEqualPickEdg(pick, *p))
            return e_ZoneUse_Own;
    return e_ZoneUse_Other;
}

void ProfileZone::SetValues(double v) {
    if (ToolInt(kToolPlacement) != 2) {
        Zone::SetValues(v);
        return;
    }
    const int mode = ToolInt(kToolEndMode);
    const int n = HndCount();
    for (int i = 0; i < n; ++i) {
        // Mode 0 takes the first handle, mode 1 the last and mode 2 both: with 3 handles, mode 2
        // sets 0 and 2. A lone handle is first and last at once, so any of these modes sets it.
        const bool pick = (i == 0 && (mode == 0 || mode == 2)) || (i == n - 1 && (mode == 1 || mode == 2));
        if (HndLeg* h = HndM(i); h && pick)
            h->val.SetValLimitDirt(v);
    }
}

bool ProfileZone::ExportPicks(Container<GeomPick<double>>& out) const {
    for (int i = 0; i < m_chain.Count(); ++i)
        if (const GeomPick<double>* p = m_chain[i]->Pick())
            out.Add(p->Clone(), 16);
    return true;
}

bool ProfileZone::ExportRailNSeg(Container<BaseSeg<double>>& out, int viewAxis) const {
    // Segments already in out lie before this index and must not be turned below.
    const int first = out.Count();
    if (!ChainHPick::ExportRailNSeg(out, m_chain))
        return false;
    const GeomPick<double>* p0 = m_chain.Count() > 0 ? m_chain[0]->Pick() : nullptr;
    GObj* obj = Tool().ObjM();
    GObjGeom* g = obj ? obj->Geom() : nullptr;
    // Turning the rail needs a valid view axis, a surface edge as first pick and the object's
    // geometry. Otherwise the rail keeps the chain's direction, which is still a successful
    // export.
    if (viewAxis < 0 || viewAxis > 5 || !p0 || !p0->IsSurfEdgI() || !g || out.Count() <= first)
        return true;
    // The view's depth axis with its sign.
    static constexpr int kAxis[] = {0, 1, 2, 0, 1, 2};
    Vec3<double> vd;
    // View axis 4, for example, sets component 1 to -1.
    vd[kAxis[viewAxis]] = viewAxis < 3 ? 1 : -1;
    const BaseSeg<double>& rail0 = *out[first];
    // Must come before the incidence query, which works on this topology.
    g->polys.surfTopo.AllocIfMissing();
    DynamicArray<SIEO> incid;
    g->polys.surfTopo.EdgPntIncidNurbs(incid, rail0);
    // The incident surface most facing along the depth axis.
    const SIEO* best = nullptr;
    double bestDot = 0;
    for (int i = 0; i < incid.Count(); ++i) {
        const int si = incid[i].elem;
        const Surf* s = si >= 0 && si < g->polys.surfs.Count() ? g->polys.surfs[si] : nullptr;
        Vec3<double> n;
        if (!s || !s->CalcNorm(n))
            continue;
        // The first surface with a normal is taken even if it faces away, so bestDot counts only
        // once best is set.
        if (!best || n.Dot(vd) > bestDot) {
            best = &incid[i];
            bestDot = n.Dot(vd);
        }
    }
    if (!best)
        return true;
    const Surf& surf = *g->polys.surfs[best->elem];
    const BaseSeg<double>* edge = surf[best->loop][best->edge];
    if (!edge)
        return true;
    Vec3<double> t;
    rail0.CalcTan(t, rail0.StartT());
    const Vec3<double> n = t.Cross(vd);
    BRay3<double> o;
    // orient selects the end of the surface edge at which the perpendicular is taken; the rail's
    // tangent above is taken at its start.
    const double at = best->orient == 0 ? edge->StartT() : edge->EndT();
    const e_CwAcw turn = surf.CalcOrient(best->loop) == 0 ? e_CwAcw_Cw : e_CwAcw_Acw;
    if (!surf.CalcEdgPerpOut(o, turn, IhEdgT{best->loop, best->edge, at}))
        return true;
    // Example: tangent (1, 0, 0) and depth (0, 0, 1) give n = (0, -1, 0). If the edge
    // perpendicular is (0, 1, 0), the angle is 180 degrees and the rail is turned.
    if (n.Angle(o.d) > std::numbers::pi / 2) {
        // The order of the segments and the direction of each one change together; doing only one
        // would break the head-to-tail run.
        std::reverse(out.items + first, out.items + out.Count());
        for (int i = first; i < out.Count(); ++i)
            out[i]->Reverse();
    }
    return true;
}

bool ProfileZone::ExportCP(VectorArray<Vec3<double>, double>& out) const {
    Container<BaseSeg<double>> rail;
    ExportRailNSeg(rail);
    const int before = out.Count();
    for (int i = 0; i < rail.Count(); ++i)
        rail[i]->ExportChainCp(out, false);
    // Compares with the count on entry, so points already in out do not pass for a result.
    return out.Count() > before;
}

// Gives one pair per position along the chain, the first start and then each end, so 3 picks give
// 4 pairs. A radius of 0 marks a gap to be filled from the set pairs on both sides.
bool ProfileZone::ExportRadAng(VectorArray<Vec2<double>, double>& out) const {
    out.Reset();
    if (m_chain.Count() == 0)
        return false;
    auto pair = [](const PosHPick* p) {
        const auto* ph = dynamic_cast<const ProfileHPick*>(p);
        if (!ph)
            return Vec2<double>(0, 0);
        const ProfileHPick& h = *ph;
        // A missing or disabled handle gives radius 0 and so becomes a gap, whose angle is
        // interpolated as well.
        const bool live = h.Hnd() && h.Hnd()->enabled;
        return Vec2<double>(live ? h.Radius() : 0, h.Angle());
    };
    out.Add(pair(m_chain[0]->Start()), m_chain.Count() + 1);
    for (int j = 0; j < m_chain.Count(); ++j)
        out.Add(pair(m_chain[j]->End()), m_chain.Count() + 1);
    const int n = out.Count();
    // Interpolation needs a set pair before every gap, so an unset first pair fails the export and
    // empties out.
    if (out[0].x == 0) {
        out.Reset();
        return false;
    }
    int prev = 0;
    for (int i = 1; i < n; ++i) {
        if (out[i].x == 0)
            continue;
        // With (2, 0) at index 0, (8, 30) at index 3 and gaps between, f is 1/3 and 2/3, giving
        // (4, 10) and (6, 20).
        for (int k = prev + 1; k < i; ++k) {
            const double f = double(k - prev) / double(i - prev);
            out[k] = out[prev] + (out[i] - out[prev]) * f;
        }
        prev = i;
    }
    // The last set pair is not the last position, so the gaps after it have no right-hand value.
    if (prev != n - 1) {
        out.Reset();
        return false;
    }
    return true;
}

// Placement 0 enables every handle, 2 only those at the chain's ends, and 1 those at joints that
// turn enough. Any other value leaves the flags as they are.
void ProfileZone::RefreshPlacement() {
    auto hndOf = [](PosHPick* p) -> HndLeg* {
        auto* ph = dynamic_cast<ProfileHPick*>(p);
        return ph ? ph->HndM() : nullptr;
    };
    const int placement = ToolInt(kToolPlacement);
    if (placement == 0) {
        for (int i = 0; i < m_positions.Count(); ++i)
            if (HndLeg* h = hndOf(m_positions[i]))
                h->enabled = true;
        return;
    }
    if (placement == 2) {
        // All are switched off first, so a former end that is now inside the chain loses its
        // handle.
        for (int i = 0; i < m_positions.Count(); ++i)
            if (HndLeg* h = hndOf(m_positions[i]))
                h->enabled = false;
        if (m_chain.Count() == 0)
            return;
        if (HndLeg* h = hndOf(m_chain[0]->Start()))
            h->enabled = true;
        // In a closed chain the last end coincides with the start, whose handle is already on.
        if (!ChainHPick::IsClosed(m_chain))
            if (HndLeg* h = hndOf(m_chain.Last()->End()))
                h->enabled = true;
        return;
    }
    if (placement != 1)
        return;
    Container<BaseSeg<double>> rail;
    ExportRailNSeg(rail);
    const int n = m_chain.Count();
    // Rail and chain are read with the same index below, so a segment left out of the rail would
    // pair tangents with the wrong joint. Fewer than two picks have no joint.
    if (rail.Count() != n || n < 2)
        return;
    for (int j = 0; j + 1 < n; ++j) {
        Vec3<double> a, b;
        rail[j]->CalcTan(a, rail[j]->EndT());
        rail[j + 1]->CalcTan(b, rail[j + 1]->StartT());
        // Tangents (1, 0, 0) and (0, 1, 0) meet at 90 degrees and enable the handle; a straight
        // run gives 0 and disables it.
        if (HndLeg* h = hndOf(m_chain[j]->End()))
            h->enabled = a.Angle(b) >= kStraightJoint;
    }
}

void ProfileZone::Draw(Vpt<double>& vpt, f_DrawZoneFlag /*flags*/, int /*index*/) const {
    auto* view = dynamic_cast<Viewport*>(&vpt);
    const GObj* obj = GObjC();
    // Pick segments can only be drawn by a Viewport, so on any other target the zone draws
    // nothing.
    if (!view || !obj)
        return;
    for (int i = 0; i < m_chain.Count(); ++i)
        if (const GeomPick<double>* p = m_chain[i]->Pick())
            view->DRAW_PICKSEG(*obj, *p, e_Col(3));
}

void ProfileZone::Refresh() {
    // Positions go first, so their handles are bound to the current value type before the base
    // class refreshes.
    for (int i = 0; i < m_positions.Count(); ++i)
        if (m_positions[i])
            m_positions[i]->Refresh();
    Zone::Refresh();
}
