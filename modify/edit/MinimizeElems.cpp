// The minimise of curves and of groups of flat pieces.

#include <cmath>
#include <memory>

#include "geometry/curve/NurbsCurve.h"
#include "geometry/loops/FSurLoops.h"
#include "geometry/loops/NurbsSrcObj.h"
#include "geometry/mesh/Surface.h"
#include "geometry/surface/flat/FlatSurface.h"
#include "modify/edit/MinimizeNurbs.h"
#include "view/Vpt.h"

namespace {

// Segments of picked edges carry their pick, so the result's edges can be
// traced back to the picks.
template <class T>
void TagSeg(BaseSeg<T>* s, const ShaEtpI* rec) {
    if (!s)
        return;
    s->id = -1;
    s->flags = 0;
    if (rec && rec->pick >= 0) {
        s->id = rec->pick;
        s->flags = kSegFlagOutEtp;
    }
}

// Angle between the two surface normals in radians. A missing surface or normal gives 1e300, which
// fails the caller's "below the limit" test and so keeps the pieces apart.
template <class T>
double NormalAngle(const Element<T>* a, const Element<T>* b) {
    const auto* sa = dynamic_cast<const Surface<T>*>(a);
    const auto* sb = dynamic_cast<const Surface<T>*>(b);
    Vec3<T> na, nb;
    if (!sa || !sb || !sa->CalcSurfNorm(na) || !sb->CalcSurfNorm(nb))
        return 1e300;
    return std::acos(Vec3<T>::AngleCos(na, nb));
}

}  // namespace

// Works on a copy placed over the operation's own points. Picks are tagged on that copy before the
// minimise because the result is derived from it. For a source that is no NurbsCurve, result stays
// null and the source is kept.
template <class T>
CurOptimElem<T>::CurOptimElem(MinimizeNurbs<T>& o, int elem) : MinElem<T>(o, o.SrcNurbs()->ElemAt(elem)) {
    const auto* src = dynamic_cast<const NurbsCurve<T>*>(this->srcElem);
    this->AllocNonRemovableUnSelEdgPnt(elem);
    if (!src)
        return;
    std::unique_ptr<Element<T>> copyElem(src->Clone(o.pnts));
    auto* copy = dynamic_cast<NurbsCurve<T>*>(copyElem.get());
    if (!copy)
        return;
    for (int s = 0; s < copy->SegCount(); ++s)
        TagSeg(copy->SegAtM(s), o.EtpI(EdgTopo{elem, 0, s}));
    DynamicArray<KnotTopo> removed;
    result.reset(copy->CloneMinimizeDirtyPnt(o.pnts, o.pntFlags, removed, o.CornAngle(), o.KnotThresh()));
    if (result)
        result->elemIndex = elem;
    for (int k = 0; k < removed.Count(); ++k) {
        const KnotTopo& kt = removed[k];
        // The element goes in the high 32 bits and the edge in the low ones, so element 2, edge 5
        // gives 0x0000000200000005. The casts through uint32_t stop a negative edge from spreading
        // its sign bits over the element half.
        const uint64_t key = (uint64_t(uint32_t(kt.etp.elem)) << 32) | uint32_t(kt.etp.edge);
        // A new entry starts at 0, so this counts how many knots were removed at the same
        // parameter; Draw passes that count on.
        ++knots[key][T(kt.t)];
    }
}

template <class T>
void CurOptimElem<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    if (!this->srcElem)
        return;
    for (const auto& [key, values] : knots)
        for (const auto& [t, count] : values) {
            KnotTopo kt;
            kt.etp = EdgTopo{int32_t(key >> 32), 0, int32_t(key & 0xffffffffu)};
            kt.t = double(t);
            this->srcElem->DrawKnot(vpt, kt, e_KnotDraw_Val, count, 4, e_Col(7), cs);
        }
}

// The order matters: the fixed points must be flagged before AllocFSur minimises, the group must
// be known before its outline is collected, and AllocShaEdg comes last because it reads the
// finished result through OutElemM().
template <class T>
FSurOptimElem<T>::FSurOptimElem(MinimizeNurbs<T>& o, int seed) : MinElem<T>(o, o.SrcNurbs()->ElemAt(seed)) {
    const double angle = o.CornAngle();
    this->AllocNonRemovableUnSelEdgPnt(seed);
    AllocNonRemovableCornPnt(seed);
    AllocFSurGrp(angle, seed);
    AllocFSur(angle, o.KnotThresh());
    this->AllocShaEdg(this->srcElem ? this->srcElem->Orient() : -1);
}

// Fixes a point of the seed where three or more groups meet, or two groups beside an open edge. It
// runs before AllocFSurGrp, so groupOf holds the groups of earlier seeds and the seed itself is
// still at -1.
template <class T>
void FSurOptimElem<T>::AllocNonRemovableCornPnt(int seed) {
    const Nurbs<T>* src = this->op.SrcNurbs();
    const Element<T>* el = src->ElemAt(seed);
    if (!el || !el->IsPt())
        return;
    PntTopo pt = el->FirstTopo();
    do {
        const int p = el->PC(pt).pnt;
        if (p < 0 || p >= this->op.pntFlags.Count())
            continue;
        Vec2<int> two;
        const int n = src->pnts.CalcIncidGrpCntMax3(two, this->op.groupOf, p);
        bool fixed = n >= 3;
        if (n == 2) {
            // Where two earlier groups meet beside a free boundary edge.
            const Interval run = src->pnts.CornerRun(p);
            for (int k = run.start; k < run.start + run.count && !fixed; ++k) {
                const PntTopo& c = src->pnts.topo[k];
                const auto* s = dynamic_cast<const Surface<T>*>(src->ElemAt(c.elem));
                SurfEtp other;
                if (s && !s->CalcIncidSEtp(other, src->elems, SurfEtp{c.elem, c.loop, c.edge, s->Orient()}))
                    fixed = true;
            }
        }
        if (fixed)
            this->op.pntFlags[p] |= kRemPntFixed;
    } while (el->IterElemShaP(pt));
}

// Floods outward from the seed over picked, shared edges. group is both the result and the work
// queue: it grows while the loop runs, and its count is read again on each pass.
template <class T>
void FSurOptimElem<T>::AllocFSurGrp(double angle, int seed) {
    const Nurbs<T>* src = this->op.SrcNurbs();
    DynamicArray<int>& groupOf = this->op.groupOf;
    // Elements are marked when they are queued, not when they are visited, so one reached over
    // several edges enters the group once. AllocReduce also skips marked elements as later seeds.
    groupOf[seed] = seed;
    group.Add(seed, 8);
    for (int m = 0; m < group.Count(); ++m) {
        const int i = group[m];
        const auto* s = dynamic_cast<const Surface<T>*>(src->ElemAt(i));
        if (!s || s->CalcElemEdgCount() == 0)
            continue;
        EdgTopo e{i, 0, 0};
        do {
            const ShaEtpI* rec = this->op.EtpI(e);
            if (!rec || rec->group < 0)
                continue;
            SurfEtp other;
            if (!s->CalcIncidSEtp(other, src->elems, SurfEtp{e.elem, e.loop, e.edge, s->Orient()}))
                continue;
            const int k = other.elem;
            const Element<T>* ek = src->ElemAt(k);
            // The angle is taken between direct neighbours, not against the seed: with a limit of
            // 0.2, three pieces each tilted 0.15 from the last all join, though the outer two
            // differ by 0.3. The negated test also rejects a NaN angle, and a limit of 0 admits no
            // neighbour.
            if (!ek || k == i || k >= this->op.etpI.Count() || !this->op.etpI[k] || groupOf[k] != -1 ||
                !(ek->Flag() & 0x3c) || !(NormalAngle(s, ek) < angle))
                continue;
            groupOf[k] = seed;
            group.Add(k, 8);
        } while (s->IterElemEdgFwd(e));
    }
}

// Rebuilds the group as one flat surface in the seed's coordinate system, then minimises it. On an
// early return result stays null, WriteOutElem gives nothing and AllocReduce leaves the sources in
// place.
template <class T>
void FSurOptimElem<T>::AllocFSur(double angle, double knot) {
    const Nurbs<T>* src = this->op.SrcNurbs();
    const auto* first = dynamic_cast<const Surface<T>*>(src->ElemAt(group[0]));
    CSys<T> cs;
    if (!first || !first->CalcSurfRCSys(cs))
        return;
    const DynamicArray<int>& groupOf = this->op.groupOf;
    DynamicArray<EdgTopo> edges;
    for (int m = 0; m < group.Count(); ++m) {
        const int i = group[m];
        const auto* s = dynamic_cast<const Surface<T>*>(src->ElemAt(i));
        if (!s || i >= this->op.etpI.Count() || !this->op.etpI[i] || s->CalcElemEdgCount() == 0)
            continue;
        EdgTopo e{i, 0, 0};
        do {
            SurfEtp other;
            const bool shared =
                s->CalcIncidSEtp(other, src->elems, SurfEtp{e.elem, e.loop, e.edge, s->Orient()});
            // Keeps only the outline: an edge drops out when its neighbour is in the same group.
            // Two squares sharing one side have 8 edges, of which 2 drop and 6 remain.
            if (!shared || other.elem < 0 || other.elem >= groupOf.Count() ||
                groupOf[other.elem] != groupOf[i])
                edges.Add(e, 16);
        } while (s->IterElemEdgFwd(e));
    }
    FSurLoops<T> loops(new NurbsSrcObj<T, EdgTopo>(*src, &edges), &cs, true, e_LoopsMode_RemoveScratch,
                       T(this->op.tol));
    // An outline that yields no surface, or several, can't stand in for the group as one element,
    // so the merge is given up.
    if (loops.SurfCount() != 1)
        return;
    merged.reset(loops.template CalcFlatSur<NurbsCurve<T>, FlatSurface<T>>(this->op.pnts, src->elems, 0));
    if (!merged)
        return;
    merged->hostPol = first->hostPol;
    merged->mat = first->mat;
    merged->sketch = first->sketch;
    merged->elemIndex = group[0];
    // Edges lying on exactly one picked source edge carry its pick.
    DynamicArray<EdgTopo> on;
    for (int l = 0; l < merged->IhCount(); ++l)
        for (int k = 0; k < merged->EdgCount(l); ++k) {
            const EdgTopo me{merged->elemIndex, l, k};
            BaseSeg<T>* seg = merged->LoopCurM(l).SegAtM(k);
            if (!seg)
                continue;
            seg->id = -1;
            seg->flags = 0;
            // With no source edge, or more than one, there is no single pick to carry, so the
            // segment stays untagged.
            if (src->pnts.CalcElemEdgPnt_ShaEtp(on, group, *merged, me) == 1)
                TagSeg(seg, this->op.EtpI(on[0]));
        }
    merged->edgSegs.Reset();
    // merged is kept beside the result because the removed knots collected here are drawn on it.
    result.reset(merged->CloneMinimizeDirtyPnt(this->op.pnts, this->op.pntFlags, knots, angle, knot));
    if (result)
        result->elemIndex = group[0];
}

template <class T>
const Element<T>* FSurOptimElem<T>::OutElem() const {
    return result.get();
}

template <class T>
Element<T>* FSurOptimElem<T>::OutElemM() {
    return result.get();
}

// Hands ownership to the caller. Where result itself is released, OutElemM() returns null
// afterwards, so the shared edges have to be welded before this call.
template <class T>
Element<T>* FSurOptimElem<T>::WriteOutElem() {
    if (!result)
        return nullptr;
    if (result->IsLinear()) {
        // The straight result is written as a face; the flat one stays here.
        face.reset(result->CloneToLSur());
        if (face) {
            face->hostPol = result->hostPol;
            face->mat = result->mat;
            face->sketch = result->sketch;
            face->elemIndex = result->elemIndex;
            return face.release();
        }
    }
    return result.release();
}

// Draws on merged, which still stands after WriteOutElem has given the result away.
template <class T>
void FSurOptimElem<T>::Draw(Vpt<T>& vpt, const CSys<T>* cs) const {
    const FlatSurface<T>* on = merged.get();
    if (!on)
        return;
    for (int k = 0; k < knots.Count(); ++k) {
        // A copy is used because the element index is overwritten with that of merged.
        KnotTopo kt = knots[k];
        kt.etp.elem = on->elemIndex;
        on->DrawKnot(vpt, kt, e_KnotDraw_Val, 1, 10, e_Col(7), cs);
    }
}

template class CurOptimElem<double>;
template class FSurOptimElem<double>;
