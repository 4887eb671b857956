#pragma once
// Body of the replacement of an offset loop element whose offset turns over
// by offsets of the valid pieces of its base (OffsetLoop.h); included only
// by OffsetLoop.cpp.

#include "geometry/offset/loops/OffsetLoop.h"

namespace oloop_detail {

// Pieces tried for one failed element at most: every division shrinks its
// piece, but the cap keeps a run of tiny shrinks from going on and on.
inline constexpr int kDivInvMaxPieces = 256;

}  // namespace oloop_detail

template <class T>
typename OffsetLoop<T>::Link OffsetLoop<T>::DivInvOffsetSeg(const Link& link, bool fixTan, T tol) {
    OS* cur = link.Get();
    if (cur == nullptr)
        return Link();
    // The work list runs from its back: the back is the front piece, and
    // the pieces of a failed piece are pushed to come right after it.
    Container<Seg> work;
    {
        Container<Seg> first;
        cur->CalcDivOffsetSegmnets(first, tol);
        for (int i = first.Count() - 1; i >= 0; --i)
            work.Add(first.ExcludeItemSwapLast(i), first.Count() + 1);
    }
    if (work.Count() == 0 && !cur->offset.IsNull())
        return link;
    const bool isFirst = cur == head.Get();
    OS* pred = isFirst ? nullptr : cur->prev.Get();
    Link at = link;
    Link lastIns;
    int tried = 0;
    while (work.Count() > 0) {
        Seg* piece = work.ExcludeItemSwapLast(work.Count() - 1);
        if (piece == nullptr)
            continue;
        auto* o = new OS();
        o->fwdRev = cur->fwdRev;
        o->base.MoveObj(piece);
        if (fixTan && !cur->base.IsNull())
            o->FixBaseSegTan(*cur->base);
        o->AllocOIsoInterp(*cur);
        if (o->AllocOffsetSeg(fixTan, tol)) {
            lastIns = PREV_NEXT_ConnectNext(at, o);
            at = lastIns;
            continue;
        }
        if (++tried <= oloop_detail::kDivInvMaxPieces) {
            Container<Seg> sub;
            o->CalcDivOffsetSegmnets(sub, tol);
            for (int i = sub.Count() - 1; i >= 0; --i)
                work.Add(sub.ExcludeItemSwapLast(i), sub.Count() + 1);
        }
        delete o;
    }
    RemoveOSeg(cur);
    if (!lastIns.IsEmpty())
        return lastIns;
    return pred != nullptr ? LinkOf(pred) : Link();
}
