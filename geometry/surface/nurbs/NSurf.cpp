/*
 * Implements the life, copying, refreshing, predicates and loop access of an element that owns one
 * surface, mostly by forwarding to it. Methods that need the surface fetch it first and give a
 * neutral answer, such as false, null or an empty box, when there is none. The edge curves are a
 * cache filled on loop access; methods here that rewrite point references drop it, so the next
 * access builds the curves from the current net.
 */
#include "geometry/surface/nurbs/NSurf.h"

#include <cmath>
#include <memory>

#include "geometry/surface/nurbs/NurbsSurface.h"

NSurf::NSurf(Pnts& table) : surf(new Sur(&table)) {}

NSurf::NSurf(Pnts& table, const NSurf& other, bool noPnt) : Surf(other) {
    if (const Sur* s = other.surf.Get()) {
        // The unique_ptr owns the clone until MoveObj takes it, so an exception in between does
        // not leak it.
        std::unique_ptr<Sur> c(s->Clone(table));
        if (noPnt)
            c->ClearPnt();
        surf.MoveObj(c.release());
    }
}

// Defined here, where NurbsSurface.h is included, so that the owned surface is destroyed as a
// complete type.
NSurf::~NSurf() = default;

void NSurf::MoveNSurfGrid(Container<Surf>& out, ObjectGrid<SObject<Sur>>& grid) {
    const int nu = grid.CountU(), nv = grid.CountV();
    for (int u = 0; u < nu; ++u)
        for (int v = 0; v < nv; ++v) {
            std::unique_ptr<NSurf> e(new NSurf());
            e->surf.MoveObj(grid[u][v].ExcludeObj());
            // Add comes before release: if Add throws, e still owns the element and frees it;
            // afterwards out is the owner.
            out.Add(e.get(), nu * nv);
            e.release();
        }
}

void NSurf::DropEdgCache() {
    if (Sur* s = surf.GetM())
        s->edgSegs.Reset();
}

// ---- copies and refreshing

void NSurf::Copy(const Surf& other, bool noPnt) {
    // An element of another kind changes nothing here, not even the attributes.
    const auto* o = dynamic_cast<const NSurf*>(&other);
    if (!o)
        return;
    // Copying an element onto itself skips the surface copy, but noPnt still strips its point
    // references.
    if (o != this) {
        const Sur* src = o->surf.Get();
        if (!src) {
            surf.ResetObj();
        } else {
            if (surf.IsNull())
                surf.MoveObj(new Sur(src->points));
            Sur& s = *surf;
            s.Copy(*src);
            // The surface's own copy leaves the iso lists and the edge curves
            // of what it was (its projection tree follows its revision).
            s.isoU = src->isoU;
            s.isoV = src->isoV;
        }
    }
    if (noPnt && surf.GetM())
        surf->ClearPnt();
    DropEdgCache();
    CopyAttributes(other);
}

NSurf* NSurf::Clone(Pnts& table) const {
    return new NSurf(table, *this, false);
}

NSurf* NSurf::CloneNoPnt(Pnts& table) const {
    return new NSurf(table, *this, true);
}

void NSurf::RefreshNoPnt(Pnts& table) {
    if (Sur* s = surf.GetM()) {
        s->RefreshNoPnt(table);
        DropEdgCache();
    }
}

void NSurf::RefreshP_leg() {
    if (Sur* s = surf.GetM()) {
        s->RefreshP_leg();
        DropEdgCache();
    }
}

void NSurf::RefreshBoxRecur() {
    if (Sur* s = surf.GetM())
        s->RefreshBoxRecur();
}

void NSurf::RemapPntLegacy(Remap<double>& remap) {
    if (Sur* s = surf.GetM()) {
        s->RemapPntLegacy(remap);
        DropEdgCache();
    }
}

void NSurf::RemapElmPntToPnt(const Pnts& table) {
    Sur* s = surf.GetM();
    if (!s)
        return;
    for (int u = 0; u < s->net.CountU(); ++u)
        for (int v = 0; v < s->net.CountV(); ++v) {
            PntPw4<double>& c = s->NetM()[u][v];
            // An index that is no point of table stays as it is. Otherwise a control point naming
            // 12, whose srcIndex is 4, names 4 afterwards. The new indices no longer refer to
            // table's own slots, so a second run with the same table would remap them wrongly.
            if (!table.IsPnt(c.pnt))
                continue;
            const int slot = table[c.pnt].srcIndex;
            if (slot < 0)
                c.ResetId();
            else
                c.pnt = slot;
        }
    DropEdgCache();
}

void NSurf::DirtyPnt() {
    if (Sur* s = surf.GetM()) {
        s->DirtyPnt();
        DropEdgCache();
    }
}

// ---- edits

void NSurf::MergeEdg(const Seg& seg, const SIEO& edge) {
    if (Sur* s = surf.GetM()) {
        s->MergeEdg(edge.edge, seg);
        DropEdgCache();
    }
}

void NSurf::PntAddLegacy(int n) {
    Sur* s = surf.GetM();
    if (!s)
        return;
    // Negative indices mean no point and must stay so: with n = 100, index 5 becomes 105 and -1
    // remains -1.
    for (int u = 0; u < s->net.CountU(); ++u)
        for (int v = 0; v < s->net.CountV(); ++v)
            if (s->net[u][v].pnt >= 0)
                s->NetM()[u][v].pnt += n;
    DropEdgCache();
}

void NSurf::FlipSurf() {
    if (Sur* s = surf.GetM())
        s->FlipNormal();
}

bool NSurf::SubDivide(Container<Surf>& /*out*/, Pnts& /*table*/, Container<Segs>& /*shared*/,
                      const SurfTopo& /*topo*/, int /*count*/, double /*tol*/, int /*hint*/) {
    return false;
}

void NSurf::Move(const Vec3<double>& /*delta*/) {}

// ---- predicates

bool NSurf::IsNaN() const {
    const Sur* s = surf.Get();
    if (!s)
        return false;
    for (int u = 0; u < s->net.CountU(); ++u)
        for (int v = 0; v < s->net.CountV(); ++v) {
            // Tests the stored homogeneous values, so a weight that is NaN counts as well.
            const Vec4<double>& p = s->net[u][v].pw;
            if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z) || std::isnan(p.w))
                return true;
        }
    return false;
}

bool NSurf::IsEdgSingular(int /*loop*/, int edge) const {
    const Sur* s = surf.Get();
    // Wraps the edge number, so -1 means edge 3 and 5 means edge 1; numbers below -4 would stay
    // negative. The loop is not read.
    return s && IsPGridEdgSingularFnc(*s, e_AcwEdg4((edge + 4) % 4));
}

bool NSurf::IsEdgOuterNotSing(int loop, int edge) const {
    const Sur* s = surf.Get();
    return s && loop == 0 && s->IsEdgOuterNotSing(edge);
}

bool NSurf::IsLinear() const {
    const Sur* s = surf.Get();
    return s && s->IsLinear();
}

void NSurf::Log(const char* text, int n) const {
    if (const Sur* s = surf.Get())
        s->Log(text, n);
}

Surf::Pnts* NSurf::PointsC() const {
    const Sur* s = surf.Get();
    return s ? s->points : nullptr;
}

// ---- loops, edges, box and bubbles

const Surf::Segs& NSurf::operator[](int loop) const {
    static const Segs s_none;
    const Sur* s = surf.Get();
    return s && loop == 0 ? s->EdgDefer() : s_none;
}

Surf::Segs& NSurf::operator[](int loop) {
    Sur* s = surf.GetM();
    if (s && loop == 0) {
        // Called for its effect of filling edgSegs, the list returned next. Its curves are copies,
        // so a change made through this reference does not reach the net.
        s->EdgDefer();
        return s->edgSegs;
    }
    // A loop the element does not have: an empty list of the calling thread,
    // emptied again for every caller.
    thread_local Segs s_none;
    s_none.Reset();
    return s_none;
}

const Box3<double>& NSurf::Box() const {
    static const Box3<double> s_none;
    const Sur* s = surf.Get();
    return s ? s->box : s_none;
}

// Returns the bubble as last computed, whatever its axis; BubbleDEFER is the call that refreshes
// it for a given axis.
Bubble3<double> NSurf::Bubble(e_PAxis /*axis*/) const {
    const Sur* s = surf.Get();
    return s ? s->bubble : Bubble3<double>();
}

Bubble3<double> NSurf::BubbleDEFER(e_PAxis axis) {
    Sur* s = surf.GetM();
    if (!s)
        return Bubble3<double>();
    s->RefreshBubble(axis);
    return s->bubble;
}

Bubble3<double> NSurf::BubbleDEFER(int loop, int edge, e_PAxis axis) {
    Sur* s = surf.GetM();
    Seg* g = s ? s->EdgSegM(EdgTopo{-1, loop, edge}) : nullptr;
    if (!g)
        return Bubble3<double>();
    // The bubble is stored with the curve and set again from the curve's box only when another
    // axis is asked for.
    if (g->bubble.axis != axis)
        g->bubble.SetBox(g->box, axis);
    return g->bubble;
}

const Surf::Seg* NSurf::EdgSegC(int loop, int edge) const {
    const Sur* s = surf.Get();
    return s ? s->EdgSeg(EdgTopo{-1, loop, edge}) : nullptr;
}
