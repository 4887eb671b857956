/*
 * Builds loops of offset elements, one source at a time: a copy of a usable segment becomes an
 * element's base, offset values are attached, and the offset is computed at once. Place links the
 * element in, OffsetPlaced offsets it and tells where the next one goes, and KeepBuilt drops a
 * loop that stayed empty. Unusable sources are skipped, so neighbours in the loop need not be
 * neighbours in the input.
 */
#pragma once
// Bodies of the offset loop's builders (OffsetLoop.h): from a curve, a
// region loop, the offset edges of a flat surface and two segments.
// Included only by OffsetLoop.cpp.

#include "geometry/curve/Element.h"
#include "geometry/loops/Loops.h"
#include "geometry/offset/loops/OffsetLoop.h"
#include "geometry/offset/loops/OffsetLoopParam.h"
#include "geometry/offset/ShaEdg.h"

namespace oloop_detail {

// The offset of segment j: one for all, or one each (0 past the list).
template <class T>
T OffsetAt(const T& d, int /*j*/) {
    return d;
}
template <class T>
T OffsetAt(const DynamicArray<T>& d, int j) {
    return j >= 0 && j < d.Count() ? d[j] : T(0);
}

}  // namespace oloop_detail

// Takes over o in every case: as the head of an empty loop, after last, or after the tail when
// last is null. With nothing to attach to, o is deleted, and the null link returned tells the
// caller not to touch it.
template <class T>
typename OffsetLoop<T>::Link OffsetLoop<T>::Place(const Link& last, OS* o) {
    Link self;
    if (head.IsNull()) {
        PREV_NEXT_ConnectFirst(head, o, closed != 0);
        self = head;
        return self;
    }
    Link at = last;
    if (at.IsNull())
        at = LinkOf(Last());
    if (at.IsNull()) {
        delete o;
        return self;
    }
    self = PREV_NEXT_ConnectNext(at, o);
    return self;
}

// The creators return through here, so their caller gets either a loop with at least one element
// or null.
template <class T>
OffsetLoop<T>* OffsetLoop<T>::KeepBuilt(OffsetLoop* loop) {
    if (loop != nullptr && loop->head.IsNull()) {
        delete loop;
        return nullptr;
    }
    return loop;
}

// The next source must follow last, not self: when the offset fails, DivInvOffsetSeg can put
// several pieces in self's place and remove it. After two inserted pieces, last is the second.
template <class T>
void OffsetLoop<T>::OffsetPlaced(Link& last, const Link& self, bool fixTan, T tol) {
    if (self->AllocOffsetSeg(fixTan, tol))
        last = self;
    else
        last = DivInvOffsetSeg(self, fixTan, tol);
}

template <class T>
template <class D>
OffsetLoop<T>* OffsetLoop<T>::CreateFromCur(const Container<Seg>& chain, bool isClosed, const D& d,
                                            bool fixTan, T refine, T tol, const CSys<T>& cs) {
    auto* loop = new OffsetLoop(cs, isClosed);
    Link last;
    for (int j = 0; j < chain.Count(); ++j) {
        const Seg* src = chain[j];
        if (src == nullptr)
            continue;
        const Link self = loop->Place(last, new OS());
        if (self.IsNull())
            break;
        Seg* copy = src->Clone();
        if (copy != nullptr) {
            // The id is the slot in chain, null slots counted, and the same j picks the distance.
            // With only slots 0 and 2 filled, a list of distances is read at 0 and 2.
            copy->id = j;
            copy->flags = f_OSegOrigin_Src;
        }
        self->AllocBaseSeg(copy, e_FwdRev(0), refine, loop->cs);
        self->AllocOIsoVal(oloop_detail::OffsetAt(d, j));
        loop->OffsetPlaced(last, self, fixTan, tol);
    }
    return KeepBuilt(loop);
}

template <class T>
OffsetLoop<T>* OffsetLoop<T>::CreateFromLoop(const Container<Element<T>>& elems,
                                             const OffsetLoopParam<T>& param, const Loops<T>& loops,
                                             int loopI, bool fixTan, T refine, T tol, const CSys<T>& cs) {
    const Loop<T>* rl = loops.LoopAt(loopI);
    if (rl == nullptr)
        return nullptr;
    auto* loop = new OffsetLoop(cs, !rl->IsOpen());
    const uint32_t sideFlags = rl->Orientation() == 1 ? f_OSegOrigin_Src | f_OSegOrigin_LoopAcw
                                                      : f_OSegOrigin_Src | f_OSegOrigin_LoopCw;
    Link last;
    for (int j = 0; j < rl->Count(); ++j) {
        const LoopBranch<T>& lb = *rl->Branch(j);
        const SrcBranch<T>* sb = loops.SrcBranchOf(lb);
        if (sb == nullptr)
            continue;
        // The branch's own edge wins; a negative element index there falls back to the source
        // branch's edge. An index still outside elems skips the branch before anything is linked.
        const EdgTopo edge = lb.edge.elem >= 0 ? lb.edge : sb->edge;
        const Element<T>* el = edge.elem >= 0 && edge.elem < elems.Count() ? elems[edge.elem] : nullptr;
        Seg* seg = el != nullptr ? el->CalcEtpSeg(edge) : nullptr;
        if (seg == nullptr)
            continue;
        seg->DirtyPnt();
        seg->id = lb.index;
        uint32_t f = sideFlags;
        if ((sb->flags & f_SrcBranch_OnAcw) != 0 && (sb->flags & f_SrcBranch_OnCw) != 0)
            f |= f_OSegOrigin_Both;
        if (lb.reversed == 1)
            f |= f_OSegOrigin_Rev;
        seg->flags = f;
        const Link self = loop->Place(last, new OS());
        // Place has already deleted the element, but seg was not yet handed to it, so it is freed
        // here.
        if (self.IsNull()) {
            delete seg;
            break;
        }
        self->AllocBaseSeg(seg, lb.reversed == 1 ? e_FwdRev(1) : e_FwdRev(0), refine, loop->cs);
        param.CalcAllocOsegOIso(*self, lb, *sb);
        loop->OffsetPlaced(last, self, fixTan, tol);
    }
    return KeepBuilt(loop);
}

template <class T>
void OffsetLoop<T>::AllocFromFSur(const DynamicArray<FwdEdgI>& edgs, const Interval& intr, e_CwAcw orient,
                                  const Container<ShaEdg<T>>& oedgs, bool fixTan, T refine, T tol) {
    Link last = LinkOf(Last());
    for (int j = 0; j < intr.count; ++j) {
        const int k = intr.start + j;
        if (k < 0 || k >= edgs.Count())
            continue;
        const FwdEdgI& fe = edgs[k];
        if (fe.index < 0 || fe.index >= oedgs.Count())
            continue;
        const auto* oe = dynamic_cast<const OEdge<T>*>(oedgs[fe.index]);
        if (oe == nullptr || oe->base.IsNull())
            continue;
        Seg* seg = oe->base->Clone();
        if (seg == nullptr)
            continue;
        // k is the place in edgs, not the index fe.index that looks up oedgs.
        seg->id = k;
        seg->flags = f_OSegOrigin_FSur;
        const bool back = fe.reversed != 0;
        // Which side's values the surface keeps follows its orientation
        // and the direction it uses the edge in.
        const bool second = orient != 0 ? back : !back;
        const Link self = Place(last, new OS());
        if (self.IsNull()) {
            delete seg;
            break;
        }
        self->AllocBaseSeg(seg, e_FwdRev(back ? 1 : 0), refine, cs);
        self->AllocOIsoEdgParam(oe->OffsetsIntr(second), back ? e_OIso_RevNeg : e_OIso_Keep);
        OffsetPlaced(last, self, fixTan, tol);
    }
}

template <class T>
bool OffsetLoop<T>::AllocFrom2Seg(const Seg& a, const Seg& b, T da, T db, T refine, T tol) {
    if (!head.IsNull())
        return false;
    auto* oa = new OS();
    PREV_NEXT_ConnectFirst(head, oa, closed != 0);
    oa->AllocBaseSeg(a.Clone(), e_FwdRev(0), refine, cs);
    oa->AllocOIsoVal(da);
    Link la;
    la = head;
    auto* ob = new OS();
    PREV_NEXT_ConnectNext(la, ob);
    ob->AllocBaseSeg(b.Clone(), e_FwdRev(0), refine, cs);
    ob->AllocOIsoVal(db);
    // Both offsets are computed before the answer, so a failure of the first does not skip the
    // second. On false the loop still holds both elements.
    const bool okA = oa->AllocOffsetSeg(false, tol);
    const bool okB = ob->AllocOffsetSeg(false, tol);
    return okA && okB;
}
