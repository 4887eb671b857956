/*
 * Implements what curves share over a chain of segments and builds the concrete NurbsCurve that
 * holds such a chain. Many queries pick one segment through SegAt and answer false, zero or an
 * empty value when it yields null. Boxes are layered: each segment keeps its own and RefreshBox
 * only joins them, so the segments must be up to date first. The closed flag is stored, either
 * given by the caller or derived from the end references by RefreshClosed. Export and Import share
 * one layout: a fixed part with the segment count, then a kind word and body per segment.
 */
#pragma once
// Curves: construction, closing, boxes, simple queries and the stored form.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "foundation/PlaneGeom.h"
#include "foundation/ReadAhead.h"
#include "geometry/curve/segments/BSplineSegment.h"
#include "geometry/curve/segments/LineSegment.h"
#include "geometry/curve/NurbsCurve.h"
#include "geometry/curve/segments/NurbsSegment.h"
#include "geometry/curve/segments/SegFit.h"

// ---- closing

template <class T>
T BaseCurve<T>::CalcLength() const {
    T len = 0;
    const Chain& chain = Seg();
    for (int j = 0; j < chain.Count(); ++j)
        if (chain[j] != nullptr)
            len += chain[j]->CalcLength();
    return len;
}

// Turns an arc length into a position: the chain walk finds the segment and its parameter, then
// that segment is evaluated. A chain with a null slot is refused before the walk. A NaN length
// fails the s > 0 test as well and is measured from the start.
template <class T>
bool BaseCurve<T>::CalcLengthPnt(Vec3<T>& pos, T s, const DynamicArray<T>* cum) const {
    const Chain& chain = Seg();
    if (chain.Count() == 0)
        return false;
    for (int j = 0; j < chain.Count(); ++j)
        if (chain[j] == nullptr)
            return false;
    // Before the start the chain walk would ask the first segment for a
    // negative length.
    if (!(s > T(0)))
        s = T(0);
    // Starts out of range, so a walk that picks no segment is answered with false.
    int i = -1;
    T t = T(0);
    SegT::CalcLengthSegISegT(chain, i, t, s, cum);
    if (i < 0 || i >= chain.Count())
        return false;
    chain[i]->CalcPnt(pos, t);
    return true;
}

// Compares references, not positions. Ends that both name point 7 in the same state close the
// chain; ends without a point (negative index) leave it open even where they coincide. The first
// and last slots must not be null.
template <class T>
bool BaseCurve<T>::CalcClosedLocked() const {
    const int n = SegCount();
    if (n == 0)
        return false;
    const Chain& c = Seg();
    // A single segment decides by itself, since its end may be locked to its start or its control
    // points may wrap.
    if (n == 1)
        return c[0]->IsLocked() || c[0]->closed != 0;
    const Ref& first = c[0]->PC(0);
    const Ref& last = LastP();
    return last.pnt >= 0 && last.pnt == first.pnt && last.state == first.state;
}

// Overwrites whatever flag a caller set. Needed after segments are appended or end references
// change, because the flag does not follow by itself.
template <class T>
void BaseCurve<T>::RefreshClosed() {
    closed = CalcClosedLocked() ? 1 : 0;
}

template <class T>
void BaseCurve<T>::RefreshOverlapP() {
    if (closed && SegCount() == 1)
        SegM()[0]->RefreshOverlapP();
}

// The chain must hold at least one segment and the last one at least one reference; nothing is
// checked here. Callers such as CalcClosedLocked test the count first.
template <class T>
const PRef<T>& BaseCurve<T>::LastP() const {
    const SegT* s = Seg()[SegCount() - 1];
    return s->PC(s->Count() - 1);
}

template <class T>
PRef<T>& BaseCurve<T>::LastPM() {
    SegT* s = SegM()[SegCount() - 1];
    return s->PM(s->Count() - 1);
}

// ---- boxes and bubbles

template <class T>
void BaseCurve<T>::RefreshBox() {
    // Joins the boxes the segments hold now and recomputes none of them. An empty chain, or a null
    // first slot, leaves the curve's old box in place.
    const int n = SegCount();
    if (n == 0)
        return;
    const Chain& c = Seg();
    if (!c[0])
        return;
    this->box = c[0]->box;
    // The joined box starts with the first segment's set flag, so a stale first segment does not
    // pass for a fresh box.
    this->box.set = c[0]->box.set;
    for (int i = 1; i < n; ++i)
        if (c[i])
            this->box.AddBoxFast(c[i]->box);
}

namespace curve_detail {

// Every segment's box and bubble marked stale and its query tree dropped.
template <class T>
void ResetSegBB(Container<BaseSeg<T>>& chain) {
    for (int i = 0; i < chain.Count(); ++i) {
        BaseSeg<T>* s = chain[i];
        if (!s)
            continue;
        s->box.set = false;
        s->bubble.axis = e_PAxis_None;
        s->DropQueryCache();
    }
}

}  // namespace curve_detail

// For use after control points moved. Boxes, bubbles and query trees are all dropped first, then
// each segment rebuilds its box, and the join comes last because it reads those results. Bubbles
// stay unset until RefreshBubble.
template <class T>
void BaseCurve<T>::RefreshBoxRecur() {
    Chain& c = SegM();
    curve_detail::ResetSegBB(c);
    for (int i = 0; i < SegCount(); ++i)
        if (c[i])
            c[i]->RefreshBox();
    RefreshBox();
}

// Only marks things stale; nothing is rebuilt. Edits that test box.set, such as the two transforms
// below, then leave the curve's box alone until someone refreshes it.
template <class T>
void BaseCurve<T>::ResetBBRecur() {
    curve_detail::ResetSegBB(SegM());
    this->box.set = false;
    this->bubble.axis = e_PAxis_None;
}

// Bubbles are derived from the boxes, so the boxes of the curve and its segments have to be
// current before this call.
template <class T>
void BaseCurve<T>::RefreshBubble(e_PAxis axis) {
    if (SegCount() == 0)
        return;
    this->bubble.SetBox(this->box, axis);
    Chain& c = SegM();
    for (int i = 0; i < SegCount(); ++i)
        if (c[i])
            c[i]->bubble.SetBox(c[i]->box, axis);
}

// ---- edits over the chain

template <class T>
void BaseCurve<T>::RemapPntLegacy(Remap<T>& remap) {
    Chain& c = SegM();
    for (int i = 0; i < SegCount(); ++i)
        if (c[i])
            c[i]->RemapPLegacy(remap);
}

template <class T>
void BaseCurve<T>::FixShaP_leg() {
    SegT::FixShaP_leg(SegM(), closed != 0);
}

template <class T>
bool BaseCurve<T>::EditEdg(const RemEdgTopo& remEdg) {
    return SegT::EditEdg(SegM(), closed != 0, remEdg);
}

template <class T>
void BaseCurve<T>::ShrinkNullEdg() {
    SegT::ShrinkNullChain(SegM());
}

// The segments move in place, so pointers to them held by callers stay
// valid; their point references, flags and tags are kept.
template <class T>
void BaseCurve<T>::TransfWorldToIjk(const CSys<T>& cs) {
    for (int i = 0; i < SegCount(); ++i)
        if (SegT* s = SegM()[i])
            s->TransfWorldToIjk(cs, false);
    // A box that was not set stays unset. Otherwise the join relies on each segment's transform
    // having updated its own box.
    if (this->box.set)
        RefreshBox();
}

template <class T>
void BaseCurve<T>::TransfIjkToWorld(const CSys<T>& cs) {
    for (int i = 0; i < SegCount(); ++i)
        if (SegT* s = SegM()[i])
            s->TransfIjkToWorld(cs);
    if (this->box.set)
        RefreshBox();
}

template <class T>
void BaseCurve<T>::NormalizeKnot() {
    Chain& c = SegM();
    for (int i = 0; i < SegCount(); ++i)
        if (c[i])
            c[i]->NormalizeKnot();
}

template <class T>
void BaseCurve<T>::NormalizeKnot(const EdgTopo& edge) {
    if (SegT* s = SegAtM(edge.edge))
        s->NormalizeKnot();
}

// ---- queries

template <class T>
int BaseCurve<T>::CalcPRefCount() const {
    int n = 0;
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i))
            n += s->Count();
    return n;
}

// The parameter comes from CalcNewtonIsoT, whereas CalcEdgIsoT and CalcEdgIsoTan use Calc5IsoT, so
// results of the two routes should not be assumed to agree exactly. Without such a segment, pos is
// left untouched.
template <class T>
void BaseCurve<T>::CalcIsoPnt(Vec3<T>& pos, const PntTopo& topo) const {
    if (const SegT* s = SegAt(topo.edge))
        s->CalcPnt(pos, s->CalcNewtonIsoT(topo.pnt));
}

// The result is a fresh clone that the caller has to free, or null when there is no such segment.
template <class T>
BaseSeg<T>* BaseCurve<T>::CalcSEtpSeg(const SurfEtp& etp) const {
    const SegT* s = SegAt(etp.edge);
    return s ? s->Clone() : nullptr;
}

// A missing segment gives 0, which cannot be told from a real parameter of 0; check the edge first
// where that matters.
template <class T>
T BaseCurve<T>::CalcEdgIsoT(const PntTopo& topo) const {
    const SegT* s = SegAt(topo.edge);
    return s ? s->Calc5IsoT(topo.pnt) : T(0);
}

template <class T>
Range<T> BaseCurve<T>::CalcEdgRangeT(const EdgTopo& edge) const {
    const SegT* s = SegAt(edge.edge);
    return s ? Range<T>(s->StartT(), s->EndT()) : Range<T>();
}

template <class T>
bool BaseCurve<T>::CalcEdgTan(BRay3<T>& ray, const SurfEtp& etp, T t) const {
    const SegT* s = SegAt(etp.edge);
    if (!s)
        return false;
    // The last argument is true when the requested orientation equals the curve's own, and false
    // asks for the opposite sense.
    s->CalcTanDir(ray, t, etp.orient == Orient());
    return true;
}

template <class T>
bool BaseCurve<T>::CalcEdgTan(BRay3<T>& ray, const EdgTopo& edge, e_TanPos where) const {
    const SegT* s = SegAt(edge.edge);
    if (!s)
        return false;
    s->CalcTan(ray, where);
    return true;
}

template <class T>
bool BaseCurve<T>::CalcEdgIsoTan(BRay3<T>& ray, const PntTopo& topo) const {
    const SegT* s = SegAt(topo.edge);
    if (!s)
        return false;
    s->CalcTan(ray, s->Calc5IsoT(topo.pnt));
    return true;
}

template <class T>
bool BaseCurve<T>::CalcEdgMidPerpIn(BRay3<T>& ray, const EdgTopo& edge) const {
    const SegT* s = SegAt(edge.edge);
    if (!s)
        return false;
    s->CalcPnt(ray.o, s->MidT());
    ray.d = Vec3<T>();
    return true;
}

// Takes the first segment's point at its middle parameter, however long the chain is. It is
// neither a centroid nor the halfway point by length.
template <class T>
void BaseCurve<T>::CalcCenter(Vec3<T>& pos) const {
    if (const SegT* s = SegAt(0))
        s->CalcPnt(pos, s->MidT());
}

template <class T>
bool BaseCurve<T>::IsEdgClosed(const EdgTopo& edge) const {
    const SegT* s = SegAt(edge.edge);
    return s && s->closed;
}

template <class T>
bool BaseCurve<T>::IsEdgClosedLocked(const EdgTopo& edge) const {
    const SegT* s = SegAt(edge.edge);
    return s && (s->IsLocked() || s->closed);
}

template <class T>
bool BaseCurve<T>::IsEdgKnot(const EdgTopo& edge) const {
    const SegT* s = SegAt(edge.edge);
    return s && !s->IsLSEG();
}

template <class T>
int BaseCurve<T>::EdgPntCount(const EdgTopo& edge) const {
    const SegT* s = SegAt(edge.edge);
    return s ? s->Count() : 0;
}

template <class T>
int BaseCurve<T>::EdgDegree(const EdgTopo& edge) const {
    const SegT* s = SegAt(edge.edge);
    return s ? s->Degree() : 0;
}

// The end tangent is turned round so that the ray starts at the curve's end and points back along
// it. For an empty curve SegAt is asked for index -1 and must answer null; the ray then keeps its
// old value.
template <class T>
void BaseCurve<T>::CalcEnd_InnerRay(BRay3<T>& ray) const {
    const SegT* s = SegAt(SegCount() - 1);
    if (!s)
        return;
    s->CalcTan(ray, s->EndT());
    ray.d = -ray.d;
}

// With three segments, the last holding two references, only loop 0, edge 2, pnt 1 qualifies.
template <class T>
bool BaseCurve<T>::IsLastPnt(const PntTopo& pt) const {
    const int n = SegCount();
    const SegT* s = n > 0 ? SegAt(n - 1) : nullptr;
    return s && pt.loop == 0 && pt.edge == n - 1 && pt.pnt == s->Count() - 1;
}

template <class T>
void BaseCurve<T>::CalcLoopCp2dBuff(DynamicArray<Vec2<T>>& out, const CSys<T>* cs) const {
    out.ReAllocMem(out.Count() + CalcPRefCount());
    if (SegCount() == 0)
        return;
    // The do-while visits the first topo before any test, which is why the empty curve returns
    // above.
    PntTopo t = this->FirstTopo();
    do {
        Vec3<T> p;
        PC(t).CalcCp(p);
        if (cs) {
            const Vec3<T> d = p - cs->O;
            out.Add(Vec2<T>(d.Dot(cs->I), d.Dot(cs->J)), 16);
        } else {
            out.Add(Vec2<T>(p.x, p.y), 16);
        }
    } while (IterElemLpEdgPnt(t));
}

template <class T>
uint8_t BaseCurve<T>::CalcLoopCp2dOrient(const CSys<T>* cs) const {
    // The buffer is borrowed for this scope and may hold an earlier user's points, so it is reset
    // before filling. CalcLoopCp2dBuff appends, and leftovers would change the orientation found.
    auto sl = Base::Vec2Buff_GetScopeSL();
    DynamicArray<Vec2<T>>& buf = sl->buff;
    buf.Reset();
    CalcLoopCp2dBuff(buf, cs);
    return CalcAcwOrient2dFnc(buf) ? 1 : 0;
}

// Decides by the number of references, not by the segment's kind: any single segment with two
// counts as a line here, and one with more counts as a curve in IsSingleCurve. The slot must not
// be null.
template <class T>
bool BaseCurve<T>::IsSingleLine() const {
    return SegCount() == 1 && Seg()[0]->Count() == 2;
}

template <class T>
bool BaseCurve<T>::IsSingleCurve() const {
    return SegCount() == 1 && Seg()[0]->Count() > 2;
}

template <class T>
bool BaseCurve<T>::IsNaN() const {
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i); s && s->IsNaN())
            return true;
    return false;
}

// The order matters: the empty chain and null slots are ruled out first, so the base check and the
// edge walk, which starts on edge 0 without a test, have real segments to look at.
template <class T>
bool BaseCurve<T>::IsValid() const {
    const int n = SegCount();
    if (n == 0)
        return false;
    for (int i = 0; i < n; ++i)
        if (!SegAt(i))
            return false;
    if (!Base::IsValid())
        return false;
    EdgTopo e{this->elemIndex, 0, 0};
    do
        if (this->IsEdgNone(e))
            return false;
    while (IterElemEdgFwd(e));
    return true;
}

template <class T>
bool BaseCurve<T>::IsValidShaP() const {
    return SegT::IsConnectedValidShaP(Seg(), closed != 0);
}

template <class T>
bool BaseCurve<T>::IsRefInTable(int nPnt, int nUv) const {
    for (const SegT* s : Seg())
        if (s && !s->IsRefInTable(nPnt, nUv, false))
            return false;
    return true;
}

// Compares material, closed flag and segments in chain order. Boxes, the element index and the
// host are left out, so equal curves may sit at different places in a model.
template <class T>
bool BaseCurve<T>::IsEqual(const Element<T>& other) const {
    if (other.Type() != e_ElemType_Curve)
        return false;
    const auto* o = dynamic_cast<const BaseCurve*>(&other);
    if (!o)
        return false;
    return this->mat == o->mat && closed == o->closed && IsEqualArray(Seg(), o->Seg());
}

template <class T>
void BaseCurve<T>::WangSumF32_Pw(uint32_t& hash) const {
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i))
            s->WangSumF32_Pw(hash);
}

template <class T>
void BaseCurve<T>::Log(const char* prefix, int /*index*/) const {
    for (int i = 0; i < SegCount(); ++i)
        if (const SegT* s = SegAt(i))
            s->Log(prefix, i);
}

// The earliest reference standing on the same point: a closed segment's
// repeated points name its first ones, a closed chain's last point the
// first segment's start, a segment's start the previous segment's end.
template <class T>
bool BaseCurve<T>::CalcPrevShaPnt(PntEdgI& out, int edge, int pnt, bool wrap) const {
    const int n = SegCount();
    const SegT* s = SegAt(edge);
    if (!s || pnt < 0 || pnt >= s->Count())
        return false;
    if (wrap && n == 1) {
        // In a closed segment, indices from TpCount on repeat the first ones: with 4 true points,
        // index 5 stands on 5 % 4 = 1.
        const int tp = s->TpCount();
        if (s->closed) {
            if (tp > 0 && pnt >= tp) {
                out = PntEdgI{edge, pnt % tp};
                return true;
            }
        } else if (s->IsLocked() && pnt == s->Count() - 1) {
            out = PntEdgI{0, 0};
            return true;
        }
        // A chain of one has no previous segment, so its remaining references have no earlier
        // partner.
        return false;
    }
    // Only a closed chain's last point stands on its first.
    if (wrap && closed && edge == n - 1 && pnt == s->Count() - 1) {
        out = PntEdgI{0, 0};
        return true;
    }
    // Without the wrap, just a segment's first reference can have an earlier one. For edge 2, pnt
    // 0 after an edge 1 with four references, the answer is edge 1, pnt 3.
    if (pnt != 0 || edge < 1)
        return false;
    out = PntEdgI{edge - 1, Seg()[edge - 1]->Count() - 1};
    return true;
}

template <class T>
void BaseCurve<T>::CalcPnt(Vec3<T>& pos, int edge, T t) const {
    if (const SegT* s = SegAt(edge))
        s->CalcPnt(pos, t);
}

template <class T>
bool BaseCurve<T>::CalcSurfNorm(Vec3<T>& n) const {
    if (SegCount() == 0)
        return false;
    return SegT::CalcSurfNorm(n, Seg());
}

// Builds the frame from the first two control points of the first segment and the normal of the
// whole chain. The normal is computed first, so a failure leaves cs unchanged.
template <class T>
bool BaseCurve<T>::CalcCSys(CSys<T>& cs) const {
    if (SegCount() == 0)
        return false;
    Vec3<T> n;
    if (!CalcSurfNorm(n))
        return false;
    const SegT* s = Seg()[0];
    Vec3<T> a, b;
    s->PC(0).CalcCp(a);
    s->PC(s->Count() > 1 ? 1 : 0).CalcCp(b);
    cs.Alloc2PntIKleg(a, b, n);
    return true;
}

// ---- stored form

namespace curcore_detail {

// Segments whose parts the element's stages ask for; further ones the
// curve's own walk asks for, this many ahead.
constexpr int kSegsAhead = 8;

// The fixed part (ExportElemFixed) and each segment with its kind word. The
// walk asks for the segment kSegsAhead ahead and for the arrays of the one
// half as far: the first kSegsAhead came with the element's stages.
template <bool withKind, class T>
bool ExportCurve(const BaseCurve<T>& c, MemBlockW& w) {
    const int32_t n = c.SegCount();
    if (!ExportElemFixed<withKind>(c, w, {n}))
        return false;
    const auto& chain = c.Seg();
    constexpr int kHalf = kSegsAhead / 2;
    for (int i = 0; i < n; ++i) {
        const BaseSeg<T>* s = chain[i];
        // A null slot stops the export after the fixed part and the earlier segments were written,
        // so a caller that gets false must discard what the block received.
        if (!s)
            return false;
        // At i = 0 this asks for segment 8, and at i = 4 the next step asks for the arrays of that
        // same segment, four turns later, when its object can be read to find them. Segments 4 to
        // 7 are skipped there, as stage 2 of PrefetchExport covers them.
        if (i + kSegsAhead < n)
            ReadAhead(chain[i + kSegsAhead], BaseSeg<T>::kExportObjectBytes);
        if (i >= kHalf && i + kHalf < n && chain[i + kHalf])
            chain[i + kHalf]->PrefetchExport();
        if (!s->ExportWithKind(w))
            return false;
    }
    return true;
}

}  // namespace curcore_detail

template <class T>
bool BaseCurve<T>::Export(MemBlockW& w) const {
    return curcore_detail::ExportCurve<false>(*this, w);
}

template <class T>
bool BaseCurve<T>::ExportWithKind(MemBlockW& w) const {
    return curcore_detail::ExportCurve<true>(*this, w);
}

// Call with stages 0, 1, 2 in that order and other work between: the pointer list, then the
// segment objects, then their arrays. Each stage reads memory the one before asked for, so running
// them out of order would wait on it. Other stage values do nothing.
template <class T>
void BaseCurve<T>::PrefetchExport(int stage) const {
    const Chain& chain = Seg();
    const int k = std::min(chain.Count(), curcore_detail::kSegsAhead);
    if (k <= 0)
        return;
    if (stage == 0) {
        ReadAhead(&chain.items[0], size_t(k) * sizeof(chain.items[0]));
    } else if (stage == 1) {
        for (int i = 0; i < k; ++i)
            ReadAhead(chain.items[i], SegT::kExportObjectBytes);
    } else if (stage == 2) {
        for (int i = 0; i < k; ++i)
            if (const SegT* s = chain.items[i])
                s->PrefetchExport();
    }
}

// Appends to segments already held; only an empty chain takes the fast path. On false, the
// segments read so far stay in the chain and the closed flag and box are not brought up to date,
// so the curve should not be used.
template <class T>
bool BaseCurve<T>::Import(MemBlockR& r, double version) {
    // Cleared first, so neither a failed read nor an append leaves an old answer about the
    // references.
    m_readRefs = 0;
    int32_t count[1] = {0};
    if (!ImportElemFixed(*this, r, version, count))
        return false;
    const int32_t n = count[0];
    // Every segment takes at least its kind word: a count the bytes left
    // cannot hold is refused before anything is allocated for it.
    if (n < 0 || !r.HasRecords<sizeof(int32_t)>(uint64_t(n)))
        return false;
    Chain& chain = SegM();
    const bool fresh = chain.Count() == 0;
    const int growth = n < 64 ? n : 64;
    // A fresh chain's list is sized once from the count (a pointer for
    // each kind word left) and filled in place.
    if (fresh)
        chain.ReAllocMem(n);
    // Each object still to come in the read takes at least a kind word of
    // what is left now: one bound for the segments' blocks of the curve.
    const long long bound = (long long)(r.GetRestSize() / sizeof(int32_t));
    typename SegT::ReadBlocks* blocks = SegT::ThreadReadBlocks();
    const Points<T>* store = this->points;
    // Gathered as the segments come, as RefreshBox and the table check
    // would find them after: the box, and the lowest and highest point of
    // the lines (the other kinds' are not).
    Box3<T> box;
    // Opposite extremes, so the first line read replaces both.
    int32_t lo = INT32_MAX, hi = INT32_MIN;
    bool linesOnly = true;
    for (int i = 0; i < n; ++i) {
        // A fresh chain takes its runs of lines in one call each.
        if (fresh) {
            if (!LineSegment<T>::ReadRun(r, store, blocks, bound, chain.items, chain.count, n, box, lo, hi))
                return false;
            // The run filled the list itself, so the index jumps to the new count; what follows is
            // read singly from there.
            i = chain.count;
            if (i == n)
                break;
        }
        int32_t kind = -1;
        if (!r.ReadNext(kind))
            return false;
        // A UV run outside the store's entries would be clamped by every
        // later lookup: it is refused here.
        std::unique_ptr<SegT> s;
        if (kind == e_SegType_Line) {
            LineSegment<T>* l = LineSegment<T>::ReadNew(r, store, blocks, bound);
            if (!l)
                return false;
            s.reset(l);
            lo = std::min(lo, std::min(l->a.pnt, l->b.pnt));
            hi = std::max(hi, std::max(l->a.pnt, l->b.pnt));
        } else {
            s.reset(SegT::CreateReadSeg(e_SegType(kind), bound));
            if (!s || !s->Import(r, version) || !s->ReadRefresh(store))
                return false;
            linesOnly = false;
        }
        // The box starts here only if no run came before; after a run, i is above 0 and the box
        // already holds its lines.
        if (i == 0) {
            box = s->box;
        } else {
            box.AddBoxFast(s->box);
        }
        if (fresh)
            chain.items[chain.count++] = s.get();
        else
            chain.Add(s.get(), growth);
        // Released only once the chain holds the pointer; every failing return above still frees
        // the segment.
        s.release();
    }
    // A fresh chain of lines answers CalcClosedLocked from its first and
    // last line directly (no line is locked or closed by itself).
    if (fresh && linesOnly) {
        closed = 0;
        if (n > 1) {
            const PntPos<T>& a = static_cast<const LineSegment<T>*>(chain.items[0])->a;
            const PntPos<T>& b = static_cast<const LineSegment<T>*>(chain.items[n - 1])->b;
            closed = b.pnt >= 0 && b.pnt == a.pnt && b.state == a.state;
        }
    } else {
        RefreshClosed();
    }
    // After an append the gathered box lacks the older segments, so all of them are joined again.
    // With no segments there is no gathered box to take.
    if (!fresh || n == 0) {
        RefreshBox();
        return true;
    }
    this->box = box;
    // 2 means every reference names an entry of the table, 1 that some have no point (-1), 0 that
    // nothing is known. With 10 points, a range of 0 to 9 gives 2, -1 to 9 gives 1 and 0 to 10
    // gives 0. Other segment kinds are not covered by lo and hi, so they keep it at 0.
    if (store && linesOnly && lo >= -1 && hi < store->Count())
        m_readRefs = lo >= 0 ? 2 : 1;
    return true;
}

// ---- the concrete curve: construction

template <class T>
NurbsCurve<T>::NurbsCurve(Points<T>& table, SegT* seg, bool closedFlag) : Base(&table) {
    if (seg)
        MoveSegBB(seg, 1);
    closed = closedFlag ? 1 : 0;
}

template <class T>
NurbsCurve<T>::NurbsCurve(Points<T>& table, Chain& chain) : Base(&table) {
    // The false is provisional: RefreshClosed needs the segments in place before it can derive the
    // flag from their end references.
    MoveSegsBB(chain, false);
    this->RefreshClosed();
}

// Takes the flag as given without comparing the ends, which suits chains whose references have no
// points yet.
template <class T>
NurbsCurve<T>::NurbsCurve(Points<T>& table, Chain& chain, bool closedFlag) : Base(&table) {
    MoveSegsBB(chain, closedFlag);
}

template <class T>
NurbsCurve<T>::NurbsCurve(Points<T>& table, const DynamicArray<int>& idx, bool closedFlag) : Base(&table) {
    AllocPolyLine(idx, closedFlag);
}

// Takes over seg, which must not be null, and returns its index. The curve's box grows along, but
// the closed flag does not change.
template <class T>
int NurbsCurve<T>::MoveSegBB(SegT* seg, int growth) {
    this->box += seg->box;
    m_chain.Add(seg, growth);
    return m_chain.Count() - 1;
}

// Each slot is nulled as its segment moves, so the two chains never hold the same segment. The
// caller's chain keeps its count, now of null slots; null slots in it are dropped here.
template <class T>
void NurbsCurve<T>::MoveSegsBB(Chain& chain, bool closedFlag) {
    for (int i = 0; i < chain.Count(); ++i) {
        SegT* s = chain.items[i];
        chain.items[i] = nullptr;
        if (s)
            m_chain.Add(s, chain.Count());
    }
    closed = closedFlag ? 1 : 0;
    this->RefreshBox();
}

// Appends clones only. Box and closed flag are the caller's part, as Clone sets them before this
// call.
template <class T>
void NurbsCurve<T>::CopyNCur(const BaseCurve<T>& src) {
    for (int i = 0; i < src.SegCount(); ++i)
        if (const SegT* s = src.SegAt(i))
            m_chain.Add(s->Clone(), src.SegCount());
}

// The test for self comes before the reset, which would otherwise destroy the segments to be
// copied. An element that is no curve leaves this one unchanged.
template <class T>
void NurbsCurve<T>::Copy(const Element<T>& other) {
    const auto* src = dynamic_cast<const BaseCurve<T>*>(&other);
    if (!src || src == this)
        return;
    // Copying onto a curve that already holds segments replaces them.
    m_chain.Reset();
    static_cast<BaseCurve<T>&>(*this) = *src;
    CopyNCur(*src);
}

template <class T>
NurbsCurve<T>* NurbsCurve<T>::Reverse() {
    const int n = m_chain.Count();
    for (int i = 0, j = n - 1; i < j; ++i, --j) {
        SegT* s = m_chain.items[i];
        m_chain.items[i] = m_chain.items[j];
        m_chain.items[j] = s;
    }
    for (int i = 0; i < n; ++i)
        if (m_chain[i])
            m_chain[i]->Reverse();
    return this;
}

template <class T>
void NurbsCurve<T>::AllocPolyLine(const DynamicArray<int>& idx, bool closedFlag) {
    closed = closedFlag ? 1 : 0;
    const int n = idx.Count();
    const int lines = n < 1 ? 0 : (closedFlag ? n : n - 1);
    // In a reader's blocks when one set them (a layer read).
    typename SegT::ReadBlocks* blocks = SegT::ThreadReadBlocks();
    for (int j = 0; j < lines; ++j) {
        const int a = idx[j], b = idx[j + 1 < n ? j + 1 : 0];
        if (this->points) {
            m_chain.Add(ObjBlockNew<LineSegment<T>>(blocks, 0, *this->points, a, b), lines);
        } else {
            PntPos<T> pa(Vec3<T>(), a), pb(Vec3<T>(), b);
            m_chain.Add(ObjBlockNew<LineSegment<T>>(blocks, 0, pa, pb), lines);
        }
    }
    this->RefreshBox();
}

template <class T>
void NurbsCurve<T>::AllocPolyLine(const DynamicArray<V3>& pos, bool closedFlag) {
    closed = closedFlag ? 1 : 0;
    const int n = pos.Count();
    const int lines = n < 1 ? 0 : (closedFlag ? n : n - 1);
    for (int j = 0; j < lines; ++j)
        m_chain.Add(new LineSegment<T>(pos[j], pos[(j + 1) % n]), lines);
    this->RefreshBox();
}

template <class T>
void NurbsCurve<T>::AllocInterp(const DynamicArray<V3>& pos, bool closedFlag, bool endTangents) {
    closed = closedFlag ? 1 : 0;
    std::unique_ptr<SegT> s;
    if (!closedFlag && endTangents && pos.Count() >= 4) {
        // InterpolateEndTangents changes the points it is given, so it works on a copy. The
        // parameters are computed from the changed copy, since they must match the points passed
        // to the segment.
        DynamicArray<V3> q(pos);
        InterpolateEndTangents(q);
        auto sl = SegT::KnotTBuff_GetScopeSL();
        DynamicArray<T>& u = sl->buff;
        u.Reset();
        CalcParamUkEq95(u, q, false);
        s.reset(new BSplineSegment<T>(q, false, e_p(3), &u));
    } else {
        s.reset(new BSplineSegment<T>(pos, closedFlag, e_p(3), nullptr));
    }
    // A fit that could not be made leaves the segment without control points;
    // such a segment would break every walk, so nothing is appended.
    if (s->Count() >= 2)
        m_chain.Add(s.release(), 1);
    this->RefreshBox();
}

template <class T>
NurbsCurve<T>* NurbsCurve<T>::CreateLine(Points<T>& table, const DynamicArray<V3>& pos, bool closedFlag) {
    auto* c = new NurbsCurve(&table);
    c->AllocPolyLine(pos, closedFlag);
    return c;
}

// Null when the fit made no segment, so callers never receive an empty spline curve.
template <class T>
NurbsCurve<T>* NurbsCurve<T>::CreateSpl(Points<T>& table, const DynamicArray<V3>& pos, bool closedFlag,
                                        bool endTangents) {
    std::unique_ptr<NurbsCurve> c(new NurbsCurve(&table));
    c->AllocInterp(pos, closedFlag, endTangents);
    return c->SegCount() > 0 ? c.release() : nullptr;
}

// Picks the simplest kind that fits: two points make a line, whatever the degree and weights.
// Weights 1, 1, 1 make a B-spline and 1, 0.7, 1 a rational segment; the comparison is exact, and a
// NaN weight counts as rational.
template <class T>
NurbsCurve<T>* NurbsCurve<T>::CreateCurve(Points<T>& table, const DynamicArray<V3>& pos,
                                          const DynamicArray<T>* weights, e_p degree, bool closedFlag) {
    const int n = pos.Count();
    if (n < 2)
        return nullptr;
    SegT* s = nullptr;
    if (n == 2) {
        s = new LineSegment<T>(pos[0], pos[1]);
    } else {
        bool rational = false;
        if (weights && weights->Count() > 0)
            for (int i = 0; i < weights->Count() && !rational; ++i)
                rational = !((*weights)[i] == T(1));
        if (rational)
            s = new NurbsSegment<T>(pos, weights, degree, closedFlag);
        else
            s = new BSplineSegment<T>(pos, degree, closedFlag);
    }
    return new NurbsCurve(table, s, closedFlag);
}

template <class T>
NurbsCurve<T>* NurbsCurve<T>::CreateFreezeCur(Points<T>& table, NewPntCnt* cnt, const BaseCurve<T>& src,
                                              int level) {
    Chain chain;
    for (int i = 0; i < src.SegCount(); ++i)
        if (const SegT* s = src.SegAt(i))
            s->FreezeFixed(chain, level);
    if (chain.Count() == 0)
        return nullptr;
    // A source it cannot evaluate (an infinite knot or weight) gives no
    // finite chain: nothing stands in for it.
    for (int i = 0; i < chain.Count(); ++i)
        for (int k = 0; chain.items[i] && k < chain.items[i]->Count(); ++k) {
            V3 p;
            chain.items[i]->CalcCp(p, k);
            if (!p.IsFinite())
                return nullptr;
        }
    auto* c = new NurbsCurve(&table);
    for (int i = 0; i < chain.Count(); ++i) {
        SegT* s = chain.items[i];
        chain.items[i] = nullptr;
        if (s)
            c->m_chain.Add(s, chain.Count());
    }
    c->hostPol = src.hostPol;
    c->closed = src.closed;
    c->mat = -1;
    // Brings the value into 0 to 1000: 5 stays 5 and -1 becomes 1000.
    c->sketch = (src.sketch + 1001) % 1001;
    // Numbering comes after the segments are moved and closed is set, because it works on both.
    // The box is refreshed last, since welding ends that did not quite meet can move them.
    if (cnt)
        SegT::AllocNewPntNoPntCur(*cnt, c->m_chain, c->closed != 0);
    else
        c->ClearPnt();
    c->RefreshBox();
    return c;
}

// ---- closing and appending

template <class T>
bool NurbsCurve<T>::CloseCurve() {
    const int n = m_chain.Count();
    // A single two-point segment is refused because the closing line would only run back over it.
    if (closed || n == 0 || (n == 1 && m_chain[0]->Count() == 2))
        return false;
    closed = 1;
    // The closing line takes copies of the two end references, so both new
    // joints name their points with the same state and UV run as the
    // references they join.
    const SegT* last = m_chain[n - 1];
    // The box is not rebuilt: the new line joins two points the chain already has and stays inside
    // a box that holds them.
    m_chain.Add(new LineSegment<T>(last->PC(last->Count() - 1), m_chain[0]->PC(0)), 1);
    return true;
}

template <class T>
int NurbsCurve<T>::AddLineSeg(int a, int b, int growth) {
    SegT* s;
    if (this->points) {
        s = new LineSegment<T>(*this->points, a, b);
    } else {
        PntPos<T> pa(Vec3<T>(), a), pb(Vec3<T>(), b);
        s = new LineSegment<T>(pa, pb);
    }
    const int i = MoveSegBB(s, growth);
    // Rechecked with each added line from the second on: 1-2, 2-3, 3-1 becomes closed at the third
    // if the states agree, and a further 1-4 opens it again. A first line leaves the flag as it
    // was.
    if (m_chain.Count() >= 2)
        this->RefreshClosed();
    return i;
}
