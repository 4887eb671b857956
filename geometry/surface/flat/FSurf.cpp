// Flat surface element: construction, copies, refreshing, queries, loops
// and boxes.

#include "geometry/surface/flat/FSurf.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "foundation/ArrayHelpers.h"
#include "foundation/PlaneGeom.h"
#include "foundation/PntList.h"
#include "geometry/intersect/CurveLoops.h"
#include "geometry/curve/FSurPick.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/mesh/nurbs/Nurbs.h"
#include "geometry/mesh/pol/Pol.h"
#include "geometry/curve/segments/SegSingular.h"
#include "geometry/surface/SurfTopo.h"

// ---- construction

FSurf::FSurf(Pnts& table, const FSurf& other, bool noPnt) : Surf(other), pnts(&table) {
    // Null loops are skipped, so the copy's loops are packed: with a null at index 1, the source's
    // loop 2 becomes loop 1 here, and loop indices carry over unchanged only when the source has
    // no gaps.
    loops.ReAllocMem(other.loops.Count());
    for (int i = 0; i < other.loops.Count(); ++i) {
        const Cur* c = other.loops[i];
        if (!c)
            continue;
        Cur* k = noPnt ? c->CloneNoPnt(table) : static_cast<Cur*>(c->Clone(table));
        loops.Add(k, other.loops.Count());
    }
}

FSurf::FSurf(Pnts& table, const Segs& segs) : pnts(&table) {
    Cur* c = AddEmptyCurM(1);
    c->SegM().Reset();
    CloneContToCont(c->SegM(), segs);
    c->RefreshBox();
    // The flag is set without testing whether the ends of segs meet, so the caller must pass a
    // chain that closes.
    c->closed = 1;
}

// The loop belongs to the container from here on and the returned pointer is only for filling it.
// A growth below 1 is raised to 1.
FSurf::Cur* FSurf::AddEmptyCurM(int growth) {
    Cur* c = new Cur(pnts);
    loops.Add(c, growth < 1 ? 1 : growth);
    return c;
}

void FSurf::AddHole(const Segs& segs, int growth) {
    Cur* c = AddEmptyCurM(growth);
    c->SegM().Reset();
    CloneContToCont(c->SegM(), segs);
}

void FSurf::AllocPolygon(const DynamicArray<int>& idx) {
    loops.Add(new Cur(*pnts, idx, true), 1);
}

// A null list adds no loop, so the loops after it move down by one index.
void FSurf::AllocPolygon(const Container<DynamicArray<int>>& lists, const SurfTopo& topo) {
    const int nl = lists.Count();
    for (int b = 0; b < nl; ++b) {
        const DynamicArray<int>* list = lists[b];
        if (!list)
            continue;
        Cur* c = AddEmptyCurM(nl);
        const int n = list->Count();
        // Each list repeats its first point at the end, so n entries give n - 1 edges. For {4, 7,
        // 9, 4} the edges are 4-7, 7-9 and 9-4, the last one taking its end from entry 0.
        for (int k = 1; k < n; ++k) {
            const int a = (*list)[k - 1], e = (*list)[k == n - 1 ? 0 : k];
            // This line lives on the stack only as the key for the topology lookup. The loop
            // receives either the segment exported from the topology or a new line, the line also
            // when the export yields nothing.
            LineSegment<double> probe(*pnts, a, e);
            const IdxItem<e_FwdRev> hit = topo.FindEdg(probe);
            Seg* s = hit.i >= 0 ? topo.ExportEdgNSeg(hit) : nullptr;
            if (!s)
                s = new LineSegment<double>(*pnts, a, e);
            c->MoveSegBB(s, n - 1);
        }
        c->RefreshClosed();
    }
}

bool FSurf::AllocPolygon(const Pol& pol, const SurfTopo& topo) {
    if (pol.Count() < 3)
        return false;
    Container<DynamicArray<int>> lists;
    pol.SeparateIh(lists, true, false);
    // Every bridge stands for two corners of the host list; anything else
    // (a spike, a second outline, a point repeated without a bridge) is no
    // face with holes.
    int corners = 2 * (lists.Count() - 1);
    for (int i = 0; i < lists.Count(); ++i) {
        const int n = lists[i]->Count() - 1;
        if (n < 3)
            return false;
        // The copy is cut to n entries to drop the closing repeat, which would otherwise be found
        // as a duplicate. Sorting then brings equal indices together, and the original list keeps
        // its order for building the loop.
        DynamicArray<int> sorted(*lists[i]);
        sorted.ReAlloc(n);
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return false;
        corners += n;
    }
    // A square with one square hole must have 10 host corners: 4 for the outline, 4 for the hole
    // and 2 for the bridge. All tests come before the first loop is added, so a refusal leaves the
    // element unchanged.
    if (lists.Count() == 0 || corners != pol.Count())
        return false;
    AllocPolygon(lists, topo);
    return true;
}

bool FSurf::AllocPatchRemap(Remap<double>& remap, const Segs& segs) {
    const int n = segs.Count();
    // A single segment with two control points is a straight line and bounds no area.
    if (n == 0 || (n == 1 && segs[0] && segs[0]->Count() == 2))
        return false;
    for (int i = 0; i < n; ++i)
        if (!segs[i])
            return false;
    // Closure is measured on the source segments, before their points are remapped. The result
    // decides both how the clones are refreshed and whether CloseCurve has to run at the end.
    const bool closedChain = IsClosedLocked(segs, 1e-10);
    Cur* c = AddEmptyCurM(1);
    for (int i = 0; i < n; ++i) {
        Seg* s = segs[i]->Clone();
        s->RemapPLegacy(remap);
        c->MoveSegBB(s, n);
    }
    c->closed = closedChain ? 1 : 0;
    Seg::RefreshNoPntCur(remap.target, c->SegM(), closedChain);
    c->RefreshBoxRecur();
    if (!closedChain)
        c->CloseCurve();
    return true;
}

// Only the two ends of the chain are compared. Joints between neighbouring segments inside it are
// not tested, so a true result does not prove that the chain is connected.
bool FSurf::IsClosedLocked(const Segs& segs, double tol) {
    const int n = segs.Count();
    if (n == 0 || !segs[0] || !segs[n - 1])
        return false;
    if (n == 1)
        return segs[0]->closed != 0 || Seg::IsLock(*segs[0], *segs[0], tol);
    return Seg::IsLock(*segs[n - 1], *segs[0], tol);
}

bool FSurf::IsPntInsideFSurf(const Vec3<double>& p, e_PAxis axis, double tol) const {
    return IsPntInsideCurLoopsFnc_leg(p, loops, axis, tol);
}

// ---- life, copies, refreshing

void FSurf::Copy(const Surf& other, bool noPnt) {
    const auto* o = dynamic_cast<const FSurf*>(&other);
    // A surface of another kind is ignored. So is the element itself, since the loop below would
    // append a second copy of each of its loops.
    if (!o || o == this)
        return;
    const int n = o->loops.Count();
    for (int i = 0; i < n; ++i)
        if (const Cur* c = o->loops[i])
            loops.Add(noPnt ? c->CloneNoPnt(*pnts) : static_cast<Cur*>(c->Clone(*pnts)), n);
    CopyAttributes(*o);
}

FSurf* FSurf::Clone(Pnts& table) const {
    return new FSurf(table, *this, false);
}

FSurf* FSurf::CloneNoPnt(Pnts& table) const {
    return new FSurf(table, *this, true);
}

// Every loop is marked closed, whatever it was before. This is where a loop made by AddHole gets
// its flag.
void FSurf::RefreshNoPnt(Pnts& table) {
    for (int i = 0; i < loops.Count(); ++i)
        if (Cur* c = loops[i]) {
            c->closed = 1;
            Seg::RefreshNoPntCur(table, c->SegM(), true);
        }
}

void FSurf::RefreshP_leg() {
    for (int i = 0; i < loops.Count(); ++i) {
        Cur* c = loops[i];
        // The points come from the loop's own table, so a loop without one is left as it is.
        if (!c || !c->points)
            continue;
        for (int j = 0; j < c->SegCount(); ++j)
            if (Seg* s = c->SegAtM(j))
                s->RefreshP(*c->points);
    }
}

void FSurf::RefreshBoxRecur() {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i])
            loops[i]->RefreshBoxRecur();
}

void FSurf::RemapPntLegacy(Remap<double>& remap) {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i])
            loops[i]->RemapPntLegacy(remap);
}

// Replaces each point index by the srcIndex stored at that entry of the table: a reference to
// point 12 whose srcIndex is 3 becomes 3. Indices that are not points of the table stay. Run it
// once per remap, because a second pass would look up the new 3 as if it were still an index into
// the table.
void FSurf::RemapElmPntToPnt(const Pnts& table) {
    for (int i = 0; i < loops.Count(); ++i) {
        Cur* c = loops[i];
        for (int j = 0; c && j < c->SegCount(); ++j) {
            Seg* s = c->SegAtM(j);
            for (int k = 0; s && k < s->Count(); ++k) {
                PRef<double>& r = s->PM(k);
                if (table.IsPnt(r.pnt))
                    r.pnt = table[r.pnt].srcIndex;
            }
        }
    }
}

void FSurf::DirtyPnt() {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i])
            loops[i]->DirtyPnt();
}

void FSurf::MergeEdg(const Seg& seg, const SIEO& edge) {
    Seg* s = SegAtM(edge.loop, edge.edge);
    if (s && pnts)
        s->MergeP(*pnts, seg);
}

void FSurf::PntAddLegacy(int n) {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i])
            loops[i]->PntAddLegacy(n);
}

// Holes are flipped along with the outline, so their direction relative to it is kept.
void FSurf::FlipSurf() {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i])
            loops[i]->FlipNorm();
}

void FSurf::Move(const Vec3<double>& delta) {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i])
            loops[i]->MoveCp(delta);
}

// ---- evaluation

bool FSurf::CalcPnt(Vec3<double>& pos, const Pick& pick) const {
    if (!pick.IsSurfEdgT())
        return false;
    const Seg* s = SegAt(pick.Ih(), pick.EdgI());
    if (!s)
        return false;
    s->CalcPnt(pos, pick.EdgT());
    return true;
}

// The origin is either a point on an edge or the foot stored in the pick. A pick that reports a
// foot but is not an FSurPick is refused, as there is no foot to read.
bool FSurf::CalcPntNorm(BRay3<double>& ray, const Pick& pick) const {
    Vec3<double> o;
    if (pick.IsSurfEdgT()) {
        const Seg* s = SegAt(pick.Ih(), pick.EdgI());
        if (!s)
            return false;
        s->CalcPnt(o, pick.EdgT());
    } else if (pick.IsSurfFoot()) {
        const auto* f = dynamic_cast<const FSurPick<double>*>(&pick);
        if (!f)
            return false;
        o = f->foot;
    } else {
        return false;
    }
    Vec3<double> n;
    CalcNorm(n);
    ray.o = o;
    ray.d = n;
    return true;
}

bool FSurf::CalcNorm(Vec3<double>& n) const {
    const Cur* c = LoopAt(0);
    if (!c || !c->CalcSurfNorm(n))
        return false;
    // That is the first corner's normal, which points the other way where
    // the outline turns back there: the winding of its control chain picks
    // the side.
    VectorArray<Vec3<double>, double> chain;
    BaseSeg<double>::ExportChainCp(chain, c->Seg(), true);
    // The sum of cross products around a closed chain is twice its area vector and does not depend
    // on where the origin lies. For the unit square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1,
    // 1, 0, which gives 2 along +z.
    Vec3<double> w;
    for (int i = 0; i < chain.Count(); ++i)
        w += chain[i].Cross(chain[i + 1 < chain.Count() ? i + 1 : 0]);
    // A zero dot product, as from a chain that encloses no area, keeps the corner's normal.
    if (w.Dot(n) < 0)
        n = -n;
    return true;
}

bool FSurf::CalcCSys(CSys<double>& cs) const {
    const Cur* c = LoopAt(0);
    return c && c->CalcCSys(cs);
}

bool FSurf::CalcEdgPnt(Vec3<double>& pos, const IhEdgT& at) const {
    const Seg* s = SegAt(at.loop, at.edge);
    if (!s)
        return false;
    s->CalcPnt(pos, at.t);
    return true;
}

bool FSurf::CalcEdgTan(BRay3<double>& ray, const IhEdgT& at) const {
    const Seg* s = SegAt(at.loop, at.edge);
    if (!s)
        return false;
    s->CalcTan(ray, at.t);
    return true;
}

// The face is flat, so one normal serves all its edges. The edge is not looked up, and an index
// the element does not have still gets the normal.
bool FSurf::CalcEdgNorm(Vec3<double>& n, const IhEdgT& /*at*/) const {
    return CalcNorm(n);
}

bool FSurf::CalcEdgPerpOut(BRay3<double>& ray, e_CwAcw orient, const IhEdgT& at) const {
    BRay3<double> t;
    if (!CalcEdgTan(t, at))
        return false;
    // Reversing the tangent turns the result to the other side of the edge. With normal +z and
    // tangent +x the cross product is +y, and with orient 0 it is -y.
    if (orient == 0)
        t.d = -t.d;
    Vec3<double> n;
    if (!CalcNorm(n))
        return false;
    ray.o = t.o;
    ray.d = n.Cross(t.d);
    ray.d.Normalize();  // a zero length leaves the zero vector
    return true;
}

// All records of the element carry the same normal. Only their origins differ, each being the
// curve point at the parameter paired with its control point.
void FSurf::CalcIsoPntNorm(IsoPntNorms& recs, int elem) const {
    Vec3<double> n;
    CalcNorm(n);
    DynamicArray<double> ts;
    for (int i = 0; i < loops.Count(); ++i) {
        const Cur* c = loops[i];
        for (int k = 0; c && k < c->SegCount(); ++k) {
            const Seg* s = c->SegAt(k);
            if (!s)
                continue;
            ts.Reset();
            s->CalcNewtonIsoDivT(ts, 1, true);
            // Parameter l belongs to control point l, so the walk stops at the shorter of the two
            // counts.
            for (int l = 0; l < ts.Count() && l < s->Count(); ++l) {
                const int p = s->Pnt(l);
                // Records go to the list of the control point's point; a
                // point outside the records has no list to take them.
                if (p < 0 || p >= recs.Count())
                    continue;
                // The unique_ptr owns the record while it is filled in, and release then hands it
                // to the list.
                auto rec = std::make_unique<PairObj<SIEP, BRay3<double>>>();
                rec->first = SIEP{elem, i, k, p};
                s->CalcPnt(rec->second.o, ts[l]);
                rec->second.d = n;
                auto* list = recs.GetDeferM(p);
                list->Add(rec.release(), list->Count() > 0 ? list->Count() : 1);
            }
        }
    }
}

bool FSurf::CalculateOppositeEdgPick(ESurPick<double>& /*out*/, const ESurPick<double>& /*in*/) const {
    return false;
}

// Returns 1 for a positive signed sum, 0 for a negative one, and -1 when the loop or the
// coordinate system is missing or the sum is zero.
int FSurf::CalcOrient(int loop) const {
    const Cur* c = LoopAt(loop);
    if (!c)
        return -1;
    DynamicArray<Vec3<double>> pts;
    Seg::CalcSpanDivPoints(pts, c->Seg(), 4, true, true);
    // The axes come from the outline whichever loop is asked for, so the results for a hole and
    // for the outline can be compared directly.
    CSys<double> cs;
    if (!CalcCSys(cs))
        return -1;
    DynamicArray<Vec2<double>> p2;
    cs.CalcPntsWorldToCs(p2, pts);
    const double sum = CalculateArrayACWvalue(p2);
    return sum > 0 ? 1 : (sum < 0 ? 0 : -1);
}

// The box centre of a tilted face can lie off its plane. For the triangle (2,0,0), (0,2,0),
// (0,0,2) it is (1,1,1), which projects to (2/3, 2/3, 2/3). Without a coordinate system the box
// centre itself is returned.
void FSurf::_CalcCenter(Vec3<double>& pos) const {
    const Box3<double>& b = Box();
    pos = b.Center();
    CSys<double> cs;
    if (CalcCSys(cs))
        ProjectionPntToPlane(pos, b.Center(), cs.O, cs.K);
}

void FSurf::ExportPnt(DynamicArray<int>& out, int loop) const {
    if (const Cur* c = LoopAt(loop))
        c->ExportPnt(out);
}

// Loops are appended to out in order. The result is true even when there was nothing to append, so
// callers must look at out.
bool FSurf::ExportCP(VectorArray<Vec3<double>, double>& out) const {
    for (int i = 0; i < loops.Count(); ++i) {
        const Cur* c = loops[i];
        if (c && c->SegCount() > 0)
            Seg::ExportChainCp(out, c->Seg(), c->closed != 0);
    }
    return true;
}

// ---- predicates and point queries

bool FSurf::IsValid() const {
    // Only the outline is tested; empty or null holes do not make the element invalid.
    return loops.Count() > 0 && loops[0] && loops[0]->SegCount() > 0;
}

bool FSurf::IsNaN() const {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i] && loops[i]->IsNaN())
            return true;
    return false;
}

bool FSurf::IsEdgSingular(int loop, int edge) const {
    const Seg* s = SegAt(loop, edge);
    return s && IsSingularPntFnc(*s);
}

// Not the plain opposite of IsEdgSingular: both are false for an edge the element does not have.
bool FSurf::IsEdgOuterNotSing(int loop, int edge) const {
    const Seg* s = SegAt(loop, edge);
    return s && !IsSingularPntFnc(*s);
}

// An element without loops counts as linear.
bool FSurf::IsLinear() const {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i] && !loops[i]->IsPolyLine())
            return false;
    return true;
}

// Compares outlines only; holes play no part. The other outline may start at a different segment
// and may run the other way round.
bool FSurf::IsEqual(const Surf& other) const {
    if (!other.IsFSurf())
        return false;
    const auto* o = dynamic_cast<const FSurf*>(&other);
    const Cur* a = LoopAt(0);
    const Cur* b = o ? o->LoopAt(0) : nullptr;
    if (!a || !b)
        return false;
    const int n = a->SegCount();
    if (n == 0 || b->SegCount() != n)
        return false;
    const Segs& sa = a->Seg();
    const Segs& sb = b->Seg();
    for (int j = 0; j < n; ++j) {
        const bool fwd = IsEqualOpArrayFwd(*sa[0], *sb[j]);
        const bool rev = !fwd && IsEqualOpArrayRev(*sa[0], *sb[j]);
        if (!fwd && !rev)
            continue;
        bool all = true;
        // With n = 4 and the first segment found at j = 1, segments 1, 2, 3 are compared with 2,
        // 3, 0 going forward, or with 0, 3, 2 in reverse. Adding n before subtracting k keeps the
        // index from going negative.
        for (int k = 1; k < n && all; ++k)
            all = fwd ? IsEqualOpArrayFwd(*sa[k], *sb[(j + k) % n])
                      : IsEqualOpArrayRev(*sa[k], *sb[(j + n - k) % n]);
        return all;
    }
    return false;
}

void FSurf::Log(const char* text, int /*n*/) const {
    for (int i = 0; i < loops.Count(); ++i)
        if (loops[i])
            loops[i]->Log(text, i);
}

const PRef<double>* FSurf::PickRef(const Pick& pick) const {
    const Seg* s = SegAt(pick.Ih(), pick.EdgI());
    const int i = pick.EdgPntI();
    return s && i >= 0 && i < s->Count() ? &s->PC(i) : nullptr;
}

int FSurf::PickPnt(const Pick& pick) const {
    const PRef<double>* r = PickRef(pick);
    return r ? r->pnt : -1;
}

// A result of -1.0 means that the pick names no control point.
double FSurf::PickPntWght(const Pick& pick) const {
    const Seg* s = SegAt(pick.Ih(), pick.EdgI());
    const int i = pick.EdgPntI();
    return s && i >= 0 && i < s->Count() ? s->Weight(i) : -1.0;
}

// ---- loops, edges, box and bubbles

const Surf::Segs& FSurf::operator[](int loop) const {
    static const Segs s_none;
    const Cur* c = LoopAt(loop);
    return c ? c->Seg() : s_none;
}

// The fallback list can be written to, so each thread has its own. The const version can share a
// single one, as it is handed out read-only.
Surf::Segs& FSurf::operator[](int loop) {
    // A loop the element does not have reads as an empty list; whatever a
    // caller puts there is dropped on the next such call.
    thread_local Segs s_none;
    Cur* c = LoopAtM(loop);
    if (c)
        return c->SegM();
    s_none.Reset();
    return s_none;
}

// This is the outline's stored box. Nothing is recomputed here, so RefreshBoxRecur has to run
// first after the geometry has changed.
const Box3<double>& FSurf::Box() const {
    static const Box3<double> s_none;
    const Cur* c = LoopAt(0);
    return c ? c->box : s_none;
}

// The axis is ignored and the stored bubble is returned as last built. Use BubbleDEFER to have it
// refreshed for a given axis.
Bubble3<double> FSurf::Bubble(e_PAxis /*axis*/) const {
    const Cur* c = LoopAt(0);
    return c ? c->bubble : Bubble3<double>();
}

Bubble3<double> FSurf::BubbleDEFER(e_PAxis axis) {
    Cur* c = LoopAtM(0);
    if (!c)
        return Bubble3<double>();
    c->RefreshBubble(axis);
    return c->bubble;
}

Bubble3<double> FSurf::BubbleDEFER(int loop, int edge, e_PAxis axis) {
    Seg* s = SegAtM(loop, edge);
    if (!s)
        return Bubble3<double>();
    // The segment's bubble is rebuilt from its stored box only when it was made for another axis.
    if (s->bubble.axis != axis)
        s->bubble.SetBox(s->box, axis);
    return s->bubble;
}
